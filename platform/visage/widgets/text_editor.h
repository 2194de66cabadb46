#pragma once

#include "visage/graphics/font.h"
#include "visage/graphics/text_string.h"
#include "visage/ui/frame.h"
#include "visage/widgets/text_editing.h"

#include <string>

namespace visage {

// A text field: caret, selection by keyboard and mouse, clipboard, undo, Enter and Escape
// callbacks. Single-line unless told otherwise. It takes the keyboard when clicked or when
// asked (requestKeyboardFocus) and draws in its palette's TextEditor colours.
class TextEditor : public Frame {
public:
    static inline const theme::ColorId TextEditorBackground =
        theme::ColorId::add("TextEditorBackground", 0xff2c3033);
    static inline const theme::ColorId TextEditorBorder =
        theme::ColorId::add("TextEditorBorder", 0x00000000);
    static inline const theme::ColorId TextEditorText =
        theme::ColorId::add("TextEditorText", 0xffeeeeee);
    static inline const theme::ColorId TextEditorDefaultText =
        theme::ColorId::add("TextEditorDefaultText", 0xff848789);
    static inline const theme::ColorId TextEditorCaret =
        theme::ColorId::add("TextEditorCaret", 0xffffffff);
    static inline const theme::ColorId TextEditorSelection =
        theme::ColorId::add("TextEditorSelection", 0x22ffffff);
    static inline const theme::ValueId TextEditorRounding =
        theme::ValueId::add("TextEditorRounding", 5.0f);
    static inline const theme::ValueId TextEditorMarginX =
        theme::ValueId::add("TextEditorMarginX", 9.0f);
    static inline const theme::ValueId TextEditorMarginY =
        theme::ValueId::add("TextEditorMarginY", 9.0f);

    explicit TextEditor(const std::string& name = "");
    ~TextEditor() override;

    // Replaces the text without running onTextChange: caret at the end, no selection.
    void setText(const String& text);
    const String& text() const { return text_; }
    void setDefaultText(const String& text);
    const String& defaultText() const { return default_text_; }

    // The font of the text and of the placeholder; setDefaultTextFont changes only the latter.
    void setFont(const Font& font);
    void setDefaultTextFont(const Font& font);
    const Font& font() const { return font_; }
    void setJustification(int justification);
    int justification() const { return justification_; }
    // Overrides the palette's margins; a margin of 0 keeps the palette's. The horizontal margin
    // applies to left or right justified text, the vertical one to top justified text.
    void setMargin(float x, float y);
    void setMultiLine(bool multi_line) { multi_line_ = multi_line; }
    bool isMultiLine() const { return multi_line_; }
    void setMaxNumberOfCharacters(int max) { editing_.setMaxLength(max); }
    // Characters typed or pasted that appear here are dropped.
    void setFilteredCharacters(const std::string& utf8);
    // Shows every character as this one (0: plain text); copy and cut are then disabled.
    void setPassword(char32_t character = U'*') {
        password_ = character;
        redraw();
    }
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }

    void selectAll();
    void deselect();
    bool hasSelection() const { return editing_.hasSelection(); }
    String selection() const { return String(editing_.selectedText()); }
    int caretPosition() const { return editing_.caret(); }
    int selectionStart() const { return editing_.selectionStart(); }
    int selectionEnd() const { return editing_.selectionEnd(); }

    // Single-line: Return runs onEnterKey and nothing else; Escape drops the selection and runs
    // onEscapeKey. Focus stays either way.
    void enterPressed();
    void escapePressed();
    void setLineBreaks() {}
    // Scrolls a single line so the caret lies within the margins.
    void makeCaretVisible();

    void copyToClipboard();
    void cutToClipboard();
    void pasteFromClipboard();
    void undo();
    void redo();

    auto& onTextChange() { return on_text_change_; }
    auto& onEnterKey() { return on_enter_key_; }
    auto& onEscapeKey() { return on_escape_key_; }

    void draw(Canvas& canvas) override;
    void resized() override;
    void mouseEnter(const MouseEvent& e) override;
    void mouseExit(const MouseEvent& e) override;
    void mouseDown(const MouseEvent& e) override;
    void mouseDrag(const MouseEvent& e) override;
    bool keyPress(const KeyEvent& key) override;
    bool receivesTextInput() override { return active_; }
    void textInput(const std::string& utf8) override;
    void focusChanged(bool is_focused, bool was_clicked) override;

private:
    float marginX() const;
    float marginY() const;
    bool horizontalMarginApplies() const;
    float textWidth(int from, int to) const;
    float textLeft() const;
    int indexAt(float x) const;
    void edited(bool changed);
    void synced();
    void moveFocus(bool forward);
    bool handleNavigation(const KeyEvent& key);

    TextEditing editing_;
    String text_;
    String default_text_;
    std::u32string filtered_;
    Font font_;
    Font default_font_;
    int justification_ = Font::kCenter;
    float margin_x_ = 0.0f;
    float margin_y_ = 0.0f;
    float rounding_ = 5.0f;
    float scroll_ = 0.0f;
    char32_t password_ = 0;
    bool multi_line_ = false;
    bool active_ = true;
    CallbackList<void()> on_text_change_;
    CallbackList<void()> on_enter_key_;
    CallbackList<void()> on_escape_key_;
};

} // namespace visage
