#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace visage {

// The editing state of a text field, without any drawing: UTF-32 text, a caret and a selection
// anchor (both code-point indices), and an undo history.
class TextEditing {
public:
    static constexpr std::size_t kMaxUndo = 1000;

    const std::u32string& text() const { return text_; }
    int caret() const { return caret_; }
    int anchor() const { return anchor_; }
    int selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    int selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool hasSelection() const { return caret_ != anchor_; }
    std::u32string selectedText() const;
    int length() const { return static_cast<int>(text_.size()); }

    // Replaces everything: caret at the end, no selection; the history is kept.
    void setText(std::u32string text);
    // Moves the caret; with extend the anchor stays, otherwise it follows.
    void moveCaret(int position, bool extend);
    void select(int anchor, int caret);
    void selectAll() { select(0, length()); }
    void collapseToCaret() { anchor_ = caret_; }

    // Edits answer whether the text changed.
    bool insert(const std::u32string& text);
    bool deleteSelection();
    bool deleteBackward(bool whole_word);
    bool deleteForward(bool whole_word);
    bool undo();
    bool redo();

    // Word boundaries around an index (a word is letters, digits and '_').
    int wordStartBefore(int position) const;
    int wordEndAfter(int position) const;
    static bool isWordCharacter(char32_t c);

    void setMaxLength(int max_length) { max_length_ = max_length; }
    int maxLength() const { return max_length_; }

private:
    struct Snapshot {
        std::u32string text;
        int caret = 0;
        int anchor = 0;
    };
    void remember();
    // Goes back to the newest snapshot of from, keeping the state it leaves in keep.
    bool restore(std::deque<Snapshot>& from, std::deque<Snapshot>& keep);
    int clampIndex(int i) const { return i < 0 ? 0 : (i > length() ? length() : i); }

    std::u32string text_;
    int caret_ = 0;
    int anchor_ = 0;
    int max_length_ = 0;
    std::deque<Snapshot> undo_;
    std::deque<Snapshot> redo_;
};

} // namespace visage
