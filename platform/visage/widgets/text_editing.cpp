/*
 * Implements TextEditing's edits. Every change to the text goes through insert: it trims the piece
 * to the length limit, snapshots the state with remember, and replaces the selection. Deletions
 * only set the anchor to span the characters and then insert an empty string. undo and redo move
 * snapshots between two deques through restore.
 */
#include "visage/widgets/text_editing.h"

namespace visage {

std::u32string TextEditing::selectedText() const {
    // Relies on caret and anchor lying within the text, which the setters keep by clamping.
    return text_.substr(static_cast<std::size_t>(selectionStart()),
                        static_cast<std::size_t>(selectionEnd() - selectionStart()));
}

void TextEditing::setText(std::u32string text) {
    // A limit of 0 or less means no limit. With a limit of 5, "abcdefg" is kept as "abcde". No
    // undo snapshot is taken.
    if (max_length_ > 0 && static_cast<int>(text.size()) > max_length_)
        text.resize(static_cast<std::size_t>(max_length_));
    text_ = std::move(text);
    caret_ = anchor_ = length();
}

void TextEditing::moveCaret(int position, bool extend) {
    caret_ = clampIndex(position);
    if (!extend) anchor_ = caret_;
}

void TextEditing::select(int anchor, int caret) {
    anchor_ = clampIndex(anchor);
    caret_ = clampIndex(caret);
}

void TextEditing::remember() {
    undo_.push_back({text_, caret_, anchor_});
    // The history is capped at kMaxUndo by dropping the oldest snapshot, and any new edit discards
    // the redo history.
    if (undo_.size() > kMaxUndo) undo_.pop_front();
    redo_.clear();
}

bool TextEditing::insert(const std::u32string& text) {
    std::u32string piece = text;
    // kept is the number of characters that survive the replacement. With limit 10, length 8 and 3
    // selected, kept is 5, so an 8-character piece is cut to 5.
    const int kept = length() - (selectionEnd() - selectionStart());
    if (max_length_ > 0 && kept + static_cast<int>(piece.size()) > max_length_)
        piece.resize(static_cast<std::size_t>(kept < max_length_ ? max_length_ - kept : 0));
    // An empty piece with no selection changes nothing and records no snapshot. An empty piece
    // over a selection still deletes it.
    if (piece.empty() && !hasSelection()) return false;
    remember();
    const int start = selectionStart();
    text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(selectionEnd() - start),
                  piece);
    // The caret ends just after the inserted piece, with no selection.
    caret_ = anchor_ = start + static_cast<int>(piece.size());
    return true;
}

bool TextEditing::deleteSelection() {
    if (!hasSelection()) return false;
    return insert(U"");
}

bool TextEditing::deleteBackward(bool whole_word) {
    if (hasSelection()) return deleteSelection();
    if (caret_ == 0) return false;
    // The span becomes a selection ending at the caret. In "ab cd" with the caret at 5, a word
    // delete sets the anchor to 3 and removes "cd".
    anchor_ = whole_word ? wordStartBefore(caret_) : caret_ - 1;
    return deleteSelection();
}

bool TextEditing::deleteForward(bool whole_word) {
    if (hasSelection()) return deleteSelection();
    if (caret_ == length()) return false;
    // caret_ + 1 stays within the text because caret_ < length here.
    anchor_ = whole_word ? wordEndAfter(caret_) : caret_ + 1;
    return deleteSelection();
}

bool TextEditing::undo() {
    return restore(undo_, redo_);
}

bool TextEditing::redo() {
    return restore(redo_, undo_);
}

bool TextEditing::restore(std::deque<Snapshot>& from, std::deque<Snapshot>& keep) {
    if (from.empty()) return false;
    // The state being left is pushed onto the other deque, so undo followed by redo lands back on
    // the same text, caret and anchor.
    keep.push_back({text_, caret_, anchor_});
    Snapshot s = std::move(from.back());
    from.pop_back();
    text_ = std::move(s.text);
    caret_ = s.caret;
    anchor_ = s.anchor;
    return true;
}

bool TextEditing::isWordCharacter(char32_t c) {
    // Only ASCII letters, digits and '_' count; every other code point separates words.
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
           c == U'_';
}

int TextEditing::wordStartBefore(int position) const {
    int i = clampIndex(position);
    while (i > 0 && !isWordCharacter(text_[static_cast<std::size_t>(i - 1)])) --i;
    while (i > 0 && isWordCharacter(text_[static_cast<std::size_t>(i - 1)])) --i;
    return i;
}

int TextEditing::wordEndAfter(int position) const {
    int i = clampIndex(position);
    while (i < length() && !isWordCharacter(text_[static_cast<std::size_t>(i)])) ++i;
    while (i < length() && isWordCharacter(text_[static_cast<std::size_t>(i)])) ++i;
    return i;
}

} // namespace visage
