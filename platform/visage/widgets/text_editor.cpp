/*
 * A frame that edits one line of text, wrapping a TextEditing model and drawing it. Mouse, key and
 * text-input handlers turn events into TextEditing calls and pass the result to edited. edited
 * refreshes the cached text_, fires on_text_change_ only when the text changed, and then scrolls
 * the caret into view through scroll_. textLeft fixes where the text starts; draw, indexAt and
 * makeCaretVisible all measure from it, so hit-testing matches what is shown. Colours, margins and
 * rounding come from the palette unless they are set on the editor.
 */
#include "visage/widgets/text_editor.h"

#include "visage/graphics/canvas.h"
#include "visage/ui/clipboard.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace visage {

namespace {

// Depth-first, parent before children; an invisible frame hides its whole subtree. The order gives
// Tab its cycle.
void collectTextFrames(Frame* frame, std::vector<Frame*>& out) {
    if (!frame->isVisible()) return;
    if (frame->receivesTextInput()) out.push_back(frame);
    for (Frame* child : frame->children()) collectTextFrames(child, out);
}

} // namespace

TextEditor::TextEditor(const std::string& name) : Frame(name) {
    // Without this the frame would not take keystrokes, and keyPress would not be reached.
    setAcceptsKeystrokes(true);
}

TextEditor::~TextEditor() = default;

void TextEditor::setText(const String& text) {
    editing_.setText(text.toUtf32());
    // setText goes around edited, so on_text_change_ does not fire for it.
    synced();
    makeCaretVisible();
    redraw();
}

void TextEditor::setDefaultText(const String& text) {
    default_text_ = text;
    redraw();
}

void TextEditor::setFont(const Font& font) {
    font_ = font;
    // Also resets the placeholder font, so setDefaultTextFont has to come after this to differ.
    default_font_ = font;
    redraw();
}

void TextEditor::setDefaultTextFont(const Font& font) {
    default_font_ = font;
    redraw();
}

void TextEditor::setJustification(int justification) {
    justification_ = justification;
    makeCaretVisible();
    redraw();
}

void TextEditor::setMargin(float x, float y) {
    margin_x_ = x;
    margin_y_ = y;
    makeCaretVisible();
    redraw();
}

void TextEditor::setFilteredCharacters(const std::string& utf8) {
    // Filtered characters are stripped from typed and pasted text, but not from setText.
    filtered_ = String::convertToUtf32(utf8);
}

float TextEditor::marginX() const {
    // A margin of 0 or less falls back to the palette value.
    return margin_x_ > 0.0f ? margin_x_ : paletteValue(TextEditorMarginX);
}

float TextEditor::marginY() const {
    return margin_y_ > 0.0f ? margin_y_ : paletteValue(TextEditorMarginY);
}

bool TextEditor::horizontalMarginApplies() const {
    // Only left- or right-justified text gets a horizontal margin; centred text uses none.
    return justification_ & (Font::kLeft | Font::kRight);
}

void TextEditor::synced() {
    // text_ is the copy draw shows, so it has to follow every change made to editing_.
    text_ = String(editing_.text());
}

void TextEditor::edited(bool changed) {
    if (changed) {
        synced();
        // Caret-only changes skip the callback but still scroll and redraw.
        on_text_change_.callback();
    }
    makeCaretVisible();
    redraw();
}

void TextEditor::selectAll() {
    editing_.selectAll();
    redraw();
}

void TextEditor::deselect() {
    editing_.collapseToCaret();
    redraw();
}

void TextEditor::enterPressed() {
    if (multi_line_) {
        // In multi-line mode Return inserts a newline. Otherwise it only fires on_enter_key_ and
        // leaves the text alone.
        edited(editing_.insert(U"\n"));
        return;
    }
    on_enter_key_.callback();
}

void TextEditor::escapePressed() {
    deselect();
    on_escape_key_.callback();
}

float TextEditor::textWidth(int from, int to) const {
    if (to <= from || !font_.isValid()) return 0.0f;
    // password_ is passed so that masked text is measured as it is drawn.
    return font_.stringWidth(editing_.text().data() + from, to - from, password_);
}

// Logical x of the first character: placed by the justification while the text fits, else
// scrolled from the left margin.
float TextEditor::textLeft() const {
    const float mx = horizontalMarginApplies() ? marginX() : 0.0f;
    const float available = width() - 2.0f * mx;
    const float total = textWidth(0, editing_.length());
    // With width 100, margin 5 and text 40 wide, left justification gives 5 and right gives 100 -
    // 5 - 40 = 55. Centred text has no margin and gives 30. Text 120 wide exceeds the 90 available
    // and starts at 5 - scroll_ whatever the justification.
    if (total <= available) {
        if (justification_ & Font::kLeft) return mx;
        if (justification_ & Font::kRight) return width() - mx - total;
        return (width() - total) * 0.5f;
    }
    return mx - scroll_;
}

int TextEditor::indexAt(float x) const {
    if (!font_.isValid()) return editing_.length();
    // The x is made relative to textLeft, so a click maps through the same offset that drawing
    // uses.
    return font_.characterAt(editing_.text().data(), editing_.length(), x - textLeft(), password_);
}

void TextEditor::makeCaretVisible() {
    // With no size or font, scroll_ is left as it is; resized calls this again once a size exists.
    if (width() <= 0.0f || height() <= 0.0f || !font_.isValid()) return;
    const float mx = horizontalMarginApplies() ? marginX() : 0.0f;
    const float available = std::max(0.0f, width() - 2.0f * mx);
    const float total = textWidth(0, editing_.length());
    if (total <= available) {
        scroll_ = 0.0f;
    } else {
        const float caret = textWidth(0, editing_.caret());
        // The scroll moves only as far as needed. With 90 available, text 200 wide, the caret at
        // 150 and scroll 0, scroll becomes 60, which puts the caret at the right edge. The clamp
        // then keeps it within 0..110.
        if (caret - scroll_ > available) scroll_ = caret - available;
        if (caret - scroll_ < 0.0f) scroll_ = caret;
        scroll_ = std::clamp(scroll_, 0.0f, total - available);
    }
    redraw();
}

void TextEditor::resized() {
    // The rounding is read from the palette here only, so a palette change shows after the next
    // resize.
    rounding_ = paletteValue(TextEditorRounding);
    makeCaretVisible();
}

void TextEditor::draw(Canvas& canvas) {
    const float w = width();
    const float h = height();
    canvas.setColor(paletteColor(TextEditorBackground));
    canvas.roundedRectangle(0, 0, w, h, rounding_);
    canvas.setColor(paletteColor(TextEditorBorder));
    canvas.roundedRectangleBorder(0, 0, w, h, rounding_, 2.0f);

    const bool focused = hasKeyboardFocus();
    const float mx = horizontalMarginApplies() ? marginX() : 0.0f;
    const float my = (justification_ & Font::kTop) ? marginY() : 0.0f;
    const int vertical = justification_ & (Font::kTop | Font::kBottom);
    canvas.saveState();
    // Clipping to the margins keeps scrolled text out of the margins.
    canvas.setClipRect(mx, 0, std::max(0.0f, w - 2.0f * mx), h);

    if (editing_.length() == 0) {
        const bool centred = !horizontalMarginApplies();
        // The placeholder stays visible while focused unless the field is centred.
        if (!(focused && centred) && !default_text_.isEmpty() && default_font_.isValid()) {
            canvas.setColor(paletteColor(TextEditorDefaultText));
            canvas.text(default_text_, default_font_, justification_, mx, my, w - 2.0f * mx,
                        h - 2.0f * my);
        }
    }

    const float left = textLeft();
    const float line = font_.isValid() ? font_.lineHeight() : h;
    // Top justification puts the line at the top margin. Any other justification centres it
    // vertically, and the selection and caret use the same line_top.
    const float line_top = (justification_ & Font::kTop) ? my : (h - line) * 0.5f;
    if (focused && editing_.hasSelection()) {
        const float x0 = left + textWidth(0, editing_.selectionStart());
        const float x1 = left + textWidth(0, editing_.selectionEnd());
        canvas.setColor(paletteColor(TextEditorSelection));
        canvas.fill(x0, line_top, x1 - x0, line);
    }
    if (editing_.length() > 0 && font_.isValid()) {
        canvas.setColor(paletteColor(TextEditorText));
        const String shown =
            password_ ? String(std::u32string(editing_.text().size(), password_)) : text_;
        const float span = textWidth(0, editing_.length()) + 2.0f * font_.size();
        // The text is always laid out left-justified from left, so it matches the widths used for
        // the selection and the caret; only the field's vertical justification is kept.
        canvas.text(shown, font_, Font::kLeft | vertical, left, my, span, h - 2.0f * my);
    }
    if (focused) {
        canvas.setColor(paletteColor(TextEditorCaret));
        // The caret is a 1-pixel bar placed after the measured width of the text before it.
        canvas.fill(left + textWidth(0, editing_.caret()), line_top, 1.0f, line);
    }
    canvas.restoreState();
}

void TextEditor::mouseEnter(const MouseEvent&) {
    setMouseCursor(MouseCursor::IBeam);
}

void TextEditor::mouseExit(const MouseEvent&) {
    setMouseCursor(MouseCursor::Arrow);
}

void TextEditor::mouseDown(const MouseEvent& e) {
    if (!active_) return;
    const int index = indexAt(e.position.x);
    // Counts 1, 4, 7… place the caret (Shift extends). Counts 2, 5… select a word. Counts 3, 6…
    // select everything, and so does a count of 0.
    switch (e.repeatClickCount() % 3) {
    case 2: {
        int start = index;
        int end = index;
        const auto& t = editing_.text();
        // The word grows in both directions from the click without skipping separators. A click
        // between two spaces leaves start == end, with no selection.
        while (start > 0 && TextEditing::isWordCharacter(t[static_cast<size_t>(start - 1)]))
            --start;
        while (end < editing_.length() && TextEditing::isWordCharacter(t[static_cast<size_t>(end)]))
            ++end;
        editing_.select(start, end);
        break;
    }
    case 0:
        editing_.selectAll();
        break;
    default:
        editing_.moveCaret(index, e.isShiftDown());
        break;
    }
    makeCaretVisible();
    redraw();
}

void TextEditor::mouseDrag(const MouseEvent& e) {
    if (!active_) return;
    // Dragging moves only the caret, so the anchor set by mouseDown stays.
    editing_.moveCaret(indexAt(e.position.x), true);
    makeCaretVisible();
    redraw();
}

void TextEditor::focusChanged(bool, bool) {
    redraw();
}

void TextEditor::textInput(const std::string& utf8) {
    // A control byte at the start drops the whole input, since such keys are handled in keyPress.
    if (!active_ || utf8.empty() || static_cast<unsigned char>(utf8[0]) < 32) return;
    std::u32string piece = String::convertToUtf32(utf8);
    if (!filtered_.empty())
        std::erase_if(piece, [&](char32_t c) { return filtered_.find(c) != std::u32string::npos; });
    if (piece.empty()) return;
    edited(editing_.insert(piece));
}

void TextEditor::copyToClipboard() {
    // Masked text is never copied or cut.
    if (password_ || !editing_.hasSelection()) return;
    writeClipboardText(String::convertToUtf8(editing_.selectedText()));
}

void TextEditor::cutToClipboard() {
    if (password_ || !editing_.hasSelection()) return;
    writeClipboardText(String::convertToUtf8(editing_.selectedText()));
    edited(editing_.deleteSelection());
}

void TextEditor::pasteFromClipboard() {
    std::u32string piece = String::convertToUtf32(readClipboardText());
    if (!filtered_.empty())
        std::erase_if(piece, [&](char32_t c) { return filtered_.find(c) != std::u32string::npos; });
    // An empty paste over a selection still deletes the selection, through insert.
    edited(editing_.insert(piece));
}

void TextEditor::undo() {
    edited(editing_.undo());
}

void TextEditor::redo() {
    edited(editing_.redo());
}

void TextEditor::moveFocus(bool forward) {
    Frame* root = this;
    while (root->parent()) root = root->parent();
    std::vector<Frame*> frames;
    collectTextFrames(root, frames);
    auto it = std::find(frames.begin(), frames.end(), this);
    // Nothing happens unless this editor is itself visible and takes text input and there is
    // another such frame.
    if (frames.size() < 2 || it == frames.end()) return;
    const auto n = static_cast<std::ptrdiff_t>(frames.size());
    // Adding n - 1 steps back with wrap: with 3 frames and this at 0, going backward gives (0 + 2)
    // % 3 = 2.
    const std::ptrdiff_t i = ((it - frames.begin()) + (forward ? 1 : n - 1)) % n;
    frames[static_cast<size_t>(i)]->requestKeyboardFocus();
}

bool TextEditor::handleNavigation(const KeyEvent& key) {
    const bool shift = key.isShiftDown();
    const bool mod = key.isMainModifier();
    const int caret = editing_.caret();
    switch (key.keyCode()) {
    case KeyCode::Left:
        // Left without Shift only collapses a selection to its start, without moving further.
        if (editing_.hasSelection() && !shift)
            editing_.moveCaret(editing_.selectionStart(), false);
        else
            editing_.moveCaret(mod ? editing_.wordStartBefore(caret) : caret - 1, shift);
        return true;
    case KeyCode::Right:
        if (editing_.hasSelection() && !shift)
            editing_.moveCaret(editing_.selectionEnd(), false);
        else
            editing_.moveCaret(mod ? editing_.wordEndAfter(caret) : caret + 1, shift);
        return true;
    case KeyCode::Home:
    // Up and Down act as Home and End.
    case KeyCode::Up:
        editing_.moveCaret(0, shift);
        return true;
    case KeyCode::End:
    case KeyCode::Down:
        editing_.moveCaret(editing_.length(), shift);
        return true;
    default:
        return false;
    }
}

bool TextEditor::keyPress(const KeyEvent& key) {
    if (!active_) return false;
    const bool mod = key.isMainModifier();
    const bool shift = key.isShiftDown();
    const KeyCode code = key.keyCode();

    // Navigation is tried first, so the main modifier with arrows moves by word.
    if (handleNavigation(key)) {
        makeCaretVisible();
        redraw();
        return true;
    }
    switch (code) {
    case KeyCode::Return:
        enterPressed();
        return true;
    case KeyCode::KPEnter:
        // Keypad Enter is consumed but does nothing.
        return true;
    case KeyCode::Escape:
        escapePressed();
        return true;
    case KeyCode::Tab:
        moveFocus(!shift);
        return true;
    case KeyCode::PageUp:
    case KeyCode::PageDown:
        // These are left unhandled so that another handler may take them.
        return false;
    case KeyCode::Backspace:
        edited(editing_.deleteBackward(mod));
        return true;
    case KeyCode::Delete:
        // Shift+Delete cuts; with the main modifier Delete removes a word forward.
        if (shift && !mod)
            cutToClipboard();
        else
            edited(editing_.deleteForward(mod));
        return true;
    case KeyCode::Insert:
        if (mod)
            copyToClipboard();
        else if (shift)
            pasteFromClipboard();
        // Insert alone is reported as unhandled.
        return mod || shift;
    default:
        break;
    }
    if (mod) {
        switch (code) {
        case KeyCode::A:
            selectAll();
            return true;
        case KeyCode::C:
            copyToClipboard();
            return true;
        case KeyCode::X:
            cutToClipboard();
            return true;
        case KeyCode::V:
            pasteFromClipboard();
            return true;
        case KeyCode::Z:
            // Shift with the main modifier and Z redoes, the same as the main modifier with Y.
            shift ? redo() : undo();
            return true;
        case KeyCode::Y:
            redo();
            return true;
        default:
            // Other keys with the main modifier are left unhandled.
            return false;
        }
    }
    // Unmodified, Shift-only and Alt keys are the field's: their characters come as text input.
    return true;
}

} // namespace visage
