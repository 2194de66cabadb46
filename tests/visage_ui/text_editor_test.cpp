/*
 * Drives a visage::TextEditor inside a headless host window and checks its text, caret, selection,
 * callbacks, pointer shape and painted pixels. Each test sends keys, typed text and mouse clicks
 * through the host window. Each test builds a fresh Field, which places one editor in a
 * HeadlessEditor, counts its Enter, Escape and text-change callbacks, gives it keyboard focus and
 * paints once. Tests of layout and drawing load a system TrueType font and skip when none is
 * found, because caret positions depend on real glyph advances.
 */
#include "recording_frame.h"

#include <visage/widgets.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using visage::KeyCode;

// Modifier bits passed with key presses; they are combined with | for shortcuts such as
// Ctrl+Shift+Left.
constexpr int kCtrl = visage::kModifierRegCtrl;
constexpr int kShift = visage::kModifierShift;

// Any TrueType font of the system; the field's layout tests need real advances.
std::vector<unsigned char> systemFont() {
    // The paths are tried in order and the first readable file wins.
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}) {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file as raw bytes through stream iterators.
        if (in) return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // An empty vector makes the callers skip their test rather than fail it.
    return {};
}

// One focused editor at (10,10), 200 by 30, in a 300 by 60 host; the counters record how often
// each callback ran.
struct Field {
    Field() : host(300, 60) {
        host.editor.addChild(field);
        field.setBounds(10, 10, 200, 30);
        // The lambdas capture this, so a Field must stay where it was built: a copy or move would
        // leave them pointing at the old object.
        field.onEnterKey() += [this] { ++enters; };
        field.onEscapeKey() += [this] { ++escapes; };
        field.onTextChange() += [this] { ++changes; };
        // Every test sends keys to the field, so it takes the keyboard focus before the first
        // paint.
        field.requestKeyboardFocus();
        host.window->paint();
    }

    std::string text() const { return field.text().toUtf8(); }
    void type(const std::string& t) { host.window->typeText(t); }
    // Returns whether the window reports the key as used; tests check this to tell the field's
    // keys from keys left for the host.
    bool key(KeyCode k, int modifiers = 0) { return host.window->keyPress(k, modifiers); }

    HeadlessEditor host;
    visage::TextEditor field;
    int enters = 0;
    int escapes = 0;
    int changes = 0;
};

// Trace: "helo", then Left puts the caret at 3 and "l" goes in there. End plus Backspace drops the
// o, and Home plus Delete drops the h. The four changes are the two typed strings, the Backspace
// and the Delete, so one typeText call notifies once however many characters it adds.
TEST(TextEditor, TypingEditsAtTheCaret) {
    Field f;
    f.type("helo");
    f.key(KeyCode::Left);
    f.type("l");
    EXPECT_EQ(f.text(), "hello");
    EXPECT_EQ(f.field.caretPosition(), 4);
    f.key(KeyCode::End);
    f.key(KeyCode::Backspace);
    f.key(KeyCode::Home);
    f.key(KeyCode::Delete);
    EXPECT_EQ(f.text(), "ell");
    EXPECT_EQ(f.changes, 4);
    // Neither of these inputs may add anything to the text.
    f.type("\x1b");
    f.type("");
    EXPECT_EQ(f.text(), "ell") << "control characters are dropped";
}

// One keyboard scenario: key and modifier pairs pressed in order after typing, then the caret and
// selection bounds expected.
struct KeyCase {
    const char* what;
    std::vector<std::pair<KeyCode, int>> keys;
    int caret, selection_start, selection_end;
};

TEST(TextEditor, CaretMovesAndSelectionsByKeyboard) {
    // Every case starts from "hello world" with the caret at 11. For example, two Shift+Left
    // presses move the caret to 9 and leave the selection 9..11, anchored where typing ended.
    const KeyCase cases[] = {
        {"home", {{KeyCode::Home, 0}}, 0, 0, 0},
        {"left twice", {{KeyCode::Left, 0}, {KeyCode::Left, 0}}, 9, 9, 9},
        {"right at end stays", {{KeyCode::Right, 0}}, 11, 11, 11},
        {"shift+left extends", {{KeyCode::Left, kShift}, {KeyCode::Left, kShift}}, 9, 9, 11},
        {"left collapses a selection to its start",
         {{KeyCode::Left, kShift}, {KeyCode::Left, kShift}, {KeyCode::Left, 0}},
         9,
         9,
         9},
        {"right collapses a selection to its end",
         {{KeyCode::Home, kShift}, {KeyCode::Right, 0}},
         11,
         11,
         11},
        {"ctrl+left to the word start", {{KeyCode::Left, kCtrl}}, 6, 6, 6},
        {"ctrl+left twice", {{KeyCode::Left, kCtrl}, {KeyCode::Left, kCtrl}}, 0, 0, 0},
        {"ctrl+right to the word end", {{KeyCode::Home, 0}, {KeyCode::Right, kCtrl}}, 5, 5, 5},
        {"shift+home selects to the start", {{KeyCode::Home, kShift}}, 0, 0, 11},
        {"up and down are home and end", {{KeyCode::Up, 0}, {KeyCode::Down, kShift}}, 11, 0, 11},
        {"ctrl+a selects all", {{KeyCode::A, kCtrl}}, 11, 0, 11},
    };
    // A fresh Field per case keeps the caret, selection and undo state of one case out of the
    // next.
    for (const KeyCase& c : cases) {
        Field f;
        f.type("hello world");
        // Every listed key must be reported as used by the field.
        for (auto [k, m] : c.keys) EXPECT_TRUE(f.key(k, m)) << c.what;
        EXPECT_EQ(f.field.caretPosition(), c.caret) << c.what;
        EXPECT_EQ(f.field.selectionStart(), c.selection_start) << c.what;
        EXPECT_EQ(f.field.selectionEnd(), c.selection_end) << c.what;
    }
}

// Ctrl+Shift+Left from the end selects "world", so the typed text replaces it. Ctrl+Backspace then
// removes the word before the caret but keeps the space. Ctrl+Z restores what Delete erased, and
// Ctrl+Shift+Z redoes the erase.
TEST(TextEditor, TypingReplacesTheSelectionAndWordDeletes) {
    Field f;
    f.type("hello world");
    f.key(KeyCode::Left, kCtrl | kShift);
    f.type("there");
    EXPECT_EQ(f.text(), "hello there");
    f.key(KeyCode::Backspace, kCtrl);
    EXPECT_EQ(f.text(), "hello ");
    f.key(KeyCode::A, kCtrl);
    f.key(KeyCode::Delete);
    EXPECT_EQ(f.text(), "");
    f.key(KeyCode::Z, kCtrl);
    EXPECT_EQ(f.text(), "hello ");
    f.key(KeyCode::Z, kCtrl | kShift);
    EXPECT_EQ(f.text(), "");
}

// Ctrl+A then Ctrl+C copies "abc", and End then Ctrl+V appends it. Shift+Home selects all six
// characters and Ctrl+X cuts them. Shift+Insert then pastes "abcabc", so the cut replaced the
// clipboard's earlier contents.
TEST(TextEditor, ClipboardCopyCutPaste) {
    Field f;
    f.type("abc");
    f.key(KeyCode::A, kCtrl);
    f.key(KeyCode::C, kCtrl);
    f.key(KeyCode::End);
    f.key(KeyCode::V, kCtrl);
    EXPECT_EQ(f.text(), "abcabc");
    f.key(KeyCode::Home, kShift);
    f.key(KeyCode::X, kCtrl);
    EXPECT_EQ(f.text(), "");
    f.key(KeyCode::Insert, kShift);
    EXPECT_EQ(f.text(), "abcabc");
}

TEST(TextEditor, EnterAndEscapeRunTheirCallbacksAndKeepFocus) {
    Field f;
    f.type("name");
    EXPECT_TRUE(f.key(KeyCode::Return));
    EXPECT_EQ(f.enters, 1);
    EXPECT_EQ(f.text(), "name") << "single-line Return inserts nothing";
    EXPECT_TRUE(f.field.hasKeyboardFocus());
    f.key(KeyCode::Home, kShift);
    EXPECT_TRUE(f.key(KeyCode::Escape));
    EXPECT_EQ(f.escapes, 1);
    EXPECT_FALSE(f.field.hasSelection());
    EXPECT_EQ(f.text(), "name");
    // Keypad Enter is reported as used, yet the Enter callback does not run.
    EXPECT_TRUE(f.key(KeyCode::KPEnter));
    EXPECT_EQ(f.enters, 1) << "keypad Enter is swallowed";
    // A false return leaves the key to the host.
    EXPECT_FALSE(f.key(KeyCode::PageUp));
    EXPECT_FALSE(f.key(KeyCode::S, kCtrl)) << "unlisted shortcuts go to the host";
    EXPECT_TRUE(f.key(KeyCode::S)) << "plain keys stay in the field";
}

// setText replaces the text without running the change callback.
TEST(TextEditor, SetTextDoesNotNotifyAndPlacesTheCaretAtTheEnd) {
    Field f;
    f.field.setText("preset");
    EXPECT_EQ(f.changes, 0);
    EXPECT_EQ(f.field.caretPosition(), 6);
    EXPECT_FALSE(f.field.hasSelection());
    // A limit set later applies to the next setText: "toolong" is cut to its first four
    // characters. Typing at the limit adds nothing.
    f.field.setMaxNumberOfCharacters(4);
    f.field.setText("toolong");
    EXPECT_EQ(f.text(), "tool");
    f.type("x");
    EXPECT_EQ(f.text(), "tool");
}

// Each name is put in once as UTF-32 through setText and once as typed UTF-8, and must come back
// unchanged both ways.
TEST(TextEditor, Utf8RoundTrip) {
    const std::string names[] = {"Größe", "ümlaut ñ", "日本語の名前", "emoji 🚲 card", "  "};
    for (const std::string& name : names) {
        Field f;
        f.field.setText(visage::String::convertUtf8ToUtf32(name));
        EXPECT_EQ(visage::String::convertUtf32ToUtf8(f.field.text().toUtf32()), name);
        Field g;
        g.type(name);
        EXPECT_EQ(g.text(), name);
        g.key(KeyCode::Left, kShift);
        g.key(KeyCode::Backspace);
        // Shift+Left then Backspace removes the last character. The length counted by
        // visage::String drops by exactly one, even where that character needs several bytes.
        EXPECT_EQ(visage::String(g.text()).length() + 1, visage::String(name).length())
            << "one key removes one code point";
    }
}

// The text starts at x 18. x_of_b is 18 plus the width of "alpha ", so one pixel past it lies
// inside the b. The first click puts the caret at 6. Repeat clicks at the same spot then select
// the word and then the line.
TEST(TextEditor, MouseClicksPlaceTheCaretAndSelect) {
    const std::vector<unsigned char> data = systemFont();
    if (data.empty()) GTEST_SKIP() << "no TrueType font on this system";
    Field f;
    const visage::Font font(14.0f, data.data(), static_cast<int>(data.size()));
    f.field.setFont(font);
    f.field.setJustification(visage::Font::kLeft);
    f.field.setMargin(8, 0);
    f.field.setText("alpha beta");
    f.host.window->paint();
    const float left = 10 + 8; // field x + margin
    const float x_of_b = left + font.stringWidth(U"alpha ", 6);
    // Clicks count as repeats according to the time between them. Moving the clock forward here
    // and before the drag keeps those presses apart from the ones before them.
    f.host.window->advanceTime(1000);
    // y 25 is the vertical middle of the field: 10 + 30 / 2.
    f.host.window->click(x_of_b + 1, 25);
    EXPECT_EQ(f.field.caretPosition(), 6);
    f.host.window->click(x_of_b + 1, 25);
    EXPECT_EQ(f.field.selection().toUtf8(), "beta") << "double click selects the word";
    f.host.window->click(x_of_b + 1, 25);
    EXPECT_EQ(f.field.selection().toUtf8(), "alpha beta") << "triple click selects the line";
    f.host.window->advanceTime(1000);
    // Dragging from half a pixel into the first a to just inside the b selects exactly "alpha ".
    f.host.window->drag(left + 0.5f, 25, x_of_b + 1, 25);
    EXPECT_EQ(f.field.selection().toUtf8(), "alpha ");
}

// Sets the palette's background, text and caret colours and a rounding of zero, then reads the
// painted pixels back.
TEST(TextEditor, DrawsBackgroundTextAndCaretInPaletteColours) {
    const std::vector<unsigned char> data = systemFont();
    if (data.empty()) GTEST_SKIP() << "no TrueType font on this system";
    Field f;
    visage::Palette palette;
    palette.initWithDefaults();
    palette.setColor(visage::TextEditor::TextEditorBackground, visage::Color(0xff102030));
    palette.setColor(visage::TextEditor::TextEditorText, visage::Color(0xffffffff));
    palette.setColor(visage::TextEditor::TextEditorCaret, visage::Color(0xffff0000));
    palette.setValue(visage::TextEditor::TextEditorRounding, 0.0f);
    f.field.setPalette(&palette);
    f.field.setBounds(10, 10, 201, 30); // rounding is read on resize
    f.field.setFont(visage::Font(16.0f, data.data(), static_cast<int>(data.size())));
    f.field.setJustification(visage::Font::kLeft);
    f.field.setText("WWW");
    f.host.window->paint();
    // x 200 is inside the 201-wide field but right of "WWW", so only background shows there.
    // (11,11) is one pixel inside the top-left corner, which a rounding of zero leaves square.
    EXPECT_EQ(f.host.window->pixel(200, 12), 0xff102030u) << "background";
    EXPECT_EQ(f.host.window->pixel(11, 11), 0xff102030u) << "square corner";
    // Counts pixels in the text colour over the start of the text area; more than ten means glyphs
    // were drawn there.
    int bright = 0;
    for (int x = 19; x < 80; ++x)
        for (int y = 12; y < 38; ++y) bright += f.host.window->pixel(x, y) == 0xffffffffu;
    EXPECT_GT(bright, 10) << "text";
    // The caret follows the last W: the field's x of 10, plus 9 taken here as the offset to the
    // start of the text, plus the width of "WWW".
    const float caret_x = 10 + 9 + f.field.font().stringWidth(U"WWW", 3);
    EXPECT_EQ(f.host.window->pixel(static_cast<int>(caret_x), 25), 0xffff0000u) << "caret";
    // The directory is created first because savePng writes to a path inside it.
    std::filesystem::create_directories(VISAGE_UI_SNAPSHOT_DIR);
    f.host.window->savePng(std::string(VISAGE_UI_SNAPSHOT_DIR) + "/text_editor.png");
}

// Tab moves the focus from the fixture's field to the second editor, which was added after it.
// Shift+Tab moves it back.
TEST(TextEditor, TabMovesFocusBetweenFields) {
    Field f;
    visage::TextEditor second;
    f.host.editor.addChild(second);
    second.setBounds(10, 45, 100, 10);
    EXPECT_TRUE(f.key(KeyCode::Tab));
    EXPECT_TRUE(second.hasKeyboardFocus());
    f.key(KeyCode::Tab, kShift);
    EXPECT_TRUE(f.field.hasKeyboardFocus());
}

} // namespace

namespace {

// (50,20) lies inside the field's 10..210 by 10..40 and must show the I-beam. (250,50) lies
// outside it, where the arrow returns.
TEST(TextEditor, ThePointerIsAnIBeamOverTheField) {
    Field f;
    f.host.window->mouseMove(50, 20);
    EXPECT_EQ(f.host.window->mouseCursor(), visage::MouseCursor::IBeam);
    f.host.window->mouseMove(250, 50);
    EXPECT_EQ(f.host.window->mouseCursor(), visage::MouseCursor::Arrow);
}

} // namespace
