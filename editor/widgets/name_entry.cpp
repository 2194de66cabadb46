/*
 * Shows a themed popover with a single-line text editor for naming a save, and routes the editor's
 * Enter and Escape keys to commit and dismiss. open() places and themes the popover, loads the
 * start name and takes keyboard focus. place() can run again on resize without losing typed text.
 */
#include "editor/widgets/name_entry.h"

#include "editor/drawing.h"

namespace trovane {

NameEntry::NameEntry(Params& p, std::function<void(const std::string&)> commitTo)
    : params(&p), onCommit(std::move(commitTo)), editor("") {
    addChild(editor, true);
    // Single line, so that Enter runs the Enter callbacks instead of breaking the line.
    editor.setMultiLine(false);
    editor.setMargin(8.0f, 0.0f);
    editor.onEnterKey() += [this] { commit(); };
    editor.onEscapeKey() += [this] { dismiss(); };
}

void NameEntry::open(const std::string& name, float x, float y, float w, float h) {
    place(x, y, w, h);
    editor.setText(visage::String::convertUtf8ToUtf32(name));

    setVisible(true);
    editor.requestKeyboardFocus();
    redraw();
}

void NameEntry::place(float x, float y, float w, float h) {
    const Theme& theme = themeOf(*params);
    // Every size is in units of a 52-pixel-tall design, so an entry 104 pixels tall doubles the
    // 12-unit font.
    const float u = h / 52.0f;

    palette.initWithDefaults();
    palette.setColor(visage::TextEditor::TextEditorBackground,
                     toColor(tint(theme, theme.face, 0.06f)));
    palette.setColor(visage::TextEditor::TextEditorBorder, toColor(tint(theme, theme.line, 0.3f)));
    palette.setColor(visage::TextEditor::TextEditorText, toColor(theme.text));
    palette.setColor(visage::TextEditor::TextEditorDefaultText,
                     toColor(tint(theme, theme.dimText, 0.34f)));
    palette.setColor(visage::TextEditor::TextEditorCaret, toColor(theme.hot));
    palette.setColor(visage::TextEditor::TextEditorSelection,
                     toColor(Rgba::fromArgb(theme.accent).withAlpha(0.3f)));
    palette.setValue(visage::TextEditor::TextEditorRounding, 4.0f * u);
    editor.setPalette(&palette);

    // The font takes the editor's DPI scale before it is set. Line breaks and the caret are then
    // recomputed for the new font.
    const visage::Font font = interFont(12.0f * u).withDpiScale(editor.dpiScale());
    editor.setFont(font);
    editor.setDefaultTextFont(font);
    editor.setLineBreaks();
    editor.makeCaretVisible();

    setBounds(x, y, w, h);
    // The field sits 22 units down, under the caption, with 6 units of inset at each side and at
    // the bottom.
    editor.setBounds(6.0f * u, 22.0f * u, w - 12.0f * u, h - 28.0f * u);
}

void NameEntry::commit() {
    // The text is read before hiding. An empty name closes the popover without calling onCommit.
    std::string name = visage::String::convertUtf32ToUtf8(editor.text().toUtf32());
    if (isVisible()) setVisible(false);
    if (!name.empty() && onCommit) onCommit(name);
}

void NameEntry::dismiss() {
    if (isVisible()) setVisible(false);
}

void NameEntry::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const float w = width();
    const float h = height();
    const float u = h / 52.0f;

    popoverCard(canvas, theme, w, h, u);
    canvas.setColor(toColor(tint(theme, theme.dimText, 0.34f)));
    canvas.text("SAVE AS   (Enter keeps it, Esc drops it)", interFont(9.0f * u),
                visage::Font::kLeft, 8.0f * u, 4.0f * u, w - 12.0f * u, 16.0f * u);
}

} // namespace trovane
