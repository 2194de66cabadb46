/*
 * Test helpers that turn a frame tree's input and painting into data to check. RecordingFrame
 * appends "name event" strings to a log vector it does not own and keeps the last mouse event.
 * HeadlessEditor shows an ApplicationWindow in a HeadlessWindow sized from the editor. Tree builds
 * the panel, a and b layout on one editor and paints it once. Tree declares host before log and
 * the frames, so the frames are destroyed before the log they write to and before the editor.
 */
#pragma once

#include <visage/app.h>

#include <string>
#include <vector>

// A frame that writes every pointer, focus and draw call it gets into a shared log.
class RecordingFrame : public visage::Frame {
public:
    // log must outlive the frame, since every event writes through it.
    RecordingFrame(std::string name, std::vector<std::string>* log)
        : visage::Frame(name), log_(log) {}

    // draws counts each draw; the fill covers the frame's whole area in color.
    void draw(visage::Canvas& canvas) override {
        ++draws;
        canvas.setColor(color);
        canvas.fill(0, 0, width(), height());
    }
    void mouseEnter(const visage::MouseEvent& e) override { record("enter", e); }
    void mouseExit(const visage::MouseEvent& e) override { record("exit", e); }
    void mouseDown(const visage::MouseEvent& e) override { record("down", e); }
    void mouseUp(const visage::MouseEvent& e) override { record("up", e); }
    void mouseMove(const visage::MouseEvent& e) override { record("move", e); }
    void mouseDrag(const visage::MouseEvent& e) override { record("drag", e); }
    // Returning takes_wheel lets a test choose whether the wheel stops here or moves on to the
    // parent.
    bool mouseWheel(const visage::MouseEvent& e) override {
        record("wheel", e);
        return takes_wheel;
    }
    void focusChanged(bool focused, bool) override {
        log_->push_back(name() + (focused ? " focus" : " blur"));
    }
    // takes_keys decides whether the key stops here or bubbles up.
    bool keyPress(const visage::KeyEvent&) override {
        log_->push_back(name() + " key");
        return takes_keys;
    }

    visage::MouseEvent last;
    int draws = 0;
    // The same grey as Tree::kGrey.
    unsigned int color = 0xff808080;
    bool takes_wheel = false;
    bool takes_keys = false;

private:
    void record(const char* what, const visage::MouseEvent& e) {
        last = e;
        log_->push_back(name() + " " + what);
    }

    std::vector<std::string>* log_;
};

// An editor shown in an off-screen window of the given logical size.
struct HeadlessEditor {
    // The scale is set first, and the window is sized afterwards from the editor's nativeWidth and
    // nativeHeight.
    explicit HeadlessEditor(int width = 200, int height = 100, float dpi = 1.0f) {
        editor.setDpiScale(dpi);
        editor.setBounds(0, 0, static_cast<float>(width), static_cast<float>(height));
        auto w = std::make_unique<visage::HeadlessWindow>(editor.nativeWidth(),
                                                          editor.nativeHeight(), dpi);
        // The raw pointer is kept before ownership of the window moves into show.
        window = w.get();
        editor.show(std::move(w));
    }

    visage::ApplicationWindow editor;
    visage::HeadlessWindow* window = nullptr;
};

// root (the editor, 200 x 100) > panel (0, 0, 200, 100) > a (10, 10, 50, 50), b (40, 40, 50, 50)
// over a; painted once in the given colours.
struct Tree {
    struct Colours {
        unsigned int panel, a, b;
    };
    static constexpr unsigned int kGrey = 0xff808080;

    // Frames are added before their bounds are set, and the single paint at the end leaves each
    // frame with draws at 1.
    explicit Tree(float dpi = 1.0f, Colours colours = {kGrey, kGrey, kGrey}) : host(200, 100, dpi) {
        host.editor.addChild(panel);
        panel.setBounds(0, 0, 200, 100);
        panel.color = colours.panel;
        panel.addChild(a);
        panel.addChild(b);
        a.setBounds(10, 10, 50, 50);
        a.color = colours.a;
        b.setBounds(40, 40, 50, 50);
        b.color = colours.b;
        host.window->paint();
    }

    HeadlessEditor host;
    std::vector<std::string> log;
    RecordingFrame panel{"panel", &log};
    RecordingFrame a{"a", &log};
    RecordingFrame b{"b", &log};
    visage::HeadlessWindow& window() { return *host.window; }
};
