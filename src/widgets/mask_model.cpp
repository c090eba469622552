/*
 * Text model behind a masked edit box. Mask characters 'D', 'A' and 'H' mark input positions that
 * take only fitting characters, 'X' marks positions copied without a check, and any other
 * character is shown as a literal. SetTextWithMask builds display_ from raw_, and the editing
 * methods then change display_ in place. Positions are 1-based for the caret, the selection ends
 * and the caret bounds, with 0 in selStart_ or selEnd_ meaning the end is unset. In key mode,
 * PostProcessKey runs after each change and copies two characters computed by SetKeyCrc into the
 * front of the display.
 */
#include "mask_model.h"

#include <algorithm>

#include "Cp1251.h"
#include "key_text.h"
#include "text_helpers.h"

bool IsEditableMaskChar(char maskChar) {
    return maskChar == 'D' || maskChar == 'A' || maskChar == 'H';
}

bool FitsMaskChar(char maskChar, char c) {
    switch (maskChar) {
        case 'D':
            return IsDigitChar(c);
        case 'A':
            return IsLayoutLetter(c);
        case 'H':
            return IsHexChar(c);
        default:
            return false;
    }
}

void MaskModel::SetMask(std::string_view mask) {
    mask_ = std::string(mask);
    SetTextWithMask();
}

void MaskModel::SetBlankSymbol(char blank) {
    blank_ = blank;
    SetTextWithMask();
}

void MaskModel::SetText(std::string_view text) {
    raw_ = std::string(text);
    SetTextWithMask();
    PostProcessKey();
}

// Counts every position that takes a character from the text, including 'X' ones; literals are not
// counted.
int MaskModel::GetRealMaskLength() const {
    return static_cast<int>(
        std::count_if(mask_.begin(), mask_.end(), [](char m) { return IsEditableMaskChar(m) || m == 'X'; }));
}

// Rebuilding literals_ here keeps isSeparator in step with the current mask. For example, mask
// "DD.DD" with raw "1" and blank '_' gives "1_.__", and a character that does not fit its position
// is also shown as blank.
void MaskModel::SetTextWithMask() {
    literals_.clear();
    std::string raw = raw_;
    // The resize pads a short text with blanks and also cuts a text that is longer than the input
    // positions.
    raw.resize(static_cast<std::size_t>(GetRealMaskLength()), blank_);
    raw = cp1251::ToUpper(raw);
    display_.clear();
    std::size_t k = 0;
    for (char m : mask_) {
        if (IsEditableMaskChar(m)) {
            const char c = raw[k++];
            display_ += c == blank_ || !FitsMaskChar(m, c) ? blank_ : c;
        } else if (m == 'X') {
            display_ += raw[k++];
        } else {
            display_ += m;
            literals_ += m;
        }
    }
}

bool MaskModel::isSeparator(char c) const {
    return literals_.find(c) != std::string::npos;
}

std::string MaskModel::GetSelText(int from, int to, bool skipSeparators) const {
    std::string out;
    // Positions are clipped to 1..Length(). In key mode a blank is read as '0'. With
    // skipSeparators, any character that occurs among the literals is dropped.
    for (int pos = std::max(from, 1); pos <= std::min(to, Length()); ++pos) {
        const char c = display_[static_cast<std::size_t>(pos - 1)];
        if (skipSeparators && isSeparator(c)) continue;
        out += KeyMode() && c == blank_ ? '0' : c;
    }
    return out;
}

std::string MaskModel::Text() const {
    return GetSelText(1, Length(), true);
}

bool MaskModel::PostProcessKey() {
    if (!KeyMode()) return false;
    std::string key = Text();
    // Only a complete key gets a check byte; anything else would overwrite
    // two shown characters with digits of the text.
    if (key.empty() || !SetKeyCrc(key, false) || display_.size() < 2) return false;
    display_[0] = key[0];
    display_[1] = key[1];
    return true;
}

void MaskModel::SetSelection(int start, int end) {
    selStart_ = start;
    selEnd_ = end;
}

// Returns true only when a forward move should leave the field. A negative direction moves to the
// nearest input position on the left and stays put if there is none. A positive one moves right
// and returns exitAtEnd_ when it is at the end, at endCaretPos_, or has no input position ahead.
// Zero snaps to the nearest input position: in "DD.DD" a caret at 3 has distance 1 both ways, and
// ties go left, to 2.
bool MaskModel::CheckCaretPos(int direction) {
    const int length = Length();
    if (direction < 0) {
        for (int pos = std::min(caret_, length + 1) - 1; pos >= 1; --pos) {
            if (EditableAt(pos)) {
                caret_ = pos;
                break;
            }
        }
        return false;
    }
    if (direction > 0) {
        if (caret_ >= length || caret_ == endCaretPos_) return exitAtEnd_;
        for (int pos = caret_ + 1; pos <= length; ++pos) {
            if (EditableAt(pos)) {
                caret_ = pos;
                return false;
            }
        }
        return exitAtEnd_;
    }
    const int from = std::clamp(caret_, 1, std::max(length, 1));
    int after = from;
    while (after <= length && !EditableAt(after)) ++after;
    int before = from;
    while (before >= 1 && !EditableAt(before)) --before;
    const bool hasAfter = after <= length, hasBefore = before >= 1;
    // With no input position in the mask at all, the caret is hidden and left where it was.
    caretVisible_ = hasAfter || hasBefore;
    if (hasAfter && hasBefore)
        caret_ = after - from < from - before ? after : before;
    else if (hasAfter)
        caret_ = after;
    else if (hasBefore)
        caret_ = before;
    return false;
}

void MaskModel::FocusIn() {
    // The caret starts at the begin bound and is then snapped onto an input position, so a bound
    // that falls on a literal still works.
    caret_ = beginCaretPos_;
    ClearSelection();
    CheckCaretPos(0);
}

void MaskModel::FocusOut() {
    // Blanks become "0" and the check byte is recomputed.
    if (KeyMode()) SetText(Text());
}

bool MaskModel::TypeChar(char c) {
    // A selection is blanked first, and the caret moves to its low end before the character is
    // placed.
    if (HasSelection()) {
        const int low = std::min(selStart_, selEnd_), high = std::max(selStart_, selEnd_);
        caret_ = low;
        CheckCaretPos(0);
        for (int pos = low; pos <= high; ++pos)
            if (EditableAt(pos)) display_[static_cast<std::size_t>(pos - 1)] = blank_;
        ClearSelection();
    }
    c = cp1251::ToUpper(c);
    bool leave = false;
    // A character that does not fit is dropped, and the caret stays where it is. PostProcessKey
    // still runs afterwards.
    if (EditableAt(caret_) && FitsMaskChar(mask_[static_cast<std::size_t>(caret_ - 1)], c)) {
        display_[static_cast<std::size_t>(caret_ - 1)] = c;
        leave = CheckCaretPos(+1);
    }
    PostProcessKey();
    return leave;
}

bool MaskModel::ArrowKey(int direction, bool shift) {
    if (!shift) {
        ClearSelection();
        return CheckCaretPos(direction);
    }
    // A selection that has not started yet begins at the caret.
    if (selStart_ == 0) selStart_ = caret_;
    if (selEnd_ == 0) selEnd_ = caret_;
    // The moving end is clipped to 1..max(Length(), 1), and the caret follows it and is then
    // snapped.
    selEnd_ = direction < 0 ? std::max(1, selEnd_ - 1) : std::min(std::max(Length(), 1), selEnd_ + 1);
    caret_ = selEnd_;
    CheckCaretPos(0);
    return false;
}

void MaskModel::PointerDown(int pos, bool leftButton) {
    // Only the left button clears the selection; other buttons still move the caret.
    if (leftButton) ClearSelection();
    caret_ = pos;
    CheckCaretPos(0);
}

void MaskModel::PointerDrag(int pos) {
    if (selStart_ == 0) selStart_ = pos;
    selEnd_ = pos;
    caret_ = pos;
    CheckCaretPos(0);
}

void MaskModel::Paste(std::string_view text) {
    std::string chars = cp1251::ToUpper(text);
    if (KeyMode()) NormalizeKeyText(chars);  // an incomplete key is pasted as far as it goes
    std::size_t k = 0;
    // Characters that do not fit the next input position are skipped, not placed. For example,
    // pasting "1A2" into "DD" gives "12". Pasting starts at the caret and stops at the mask's end
    // or when the characters run out.
    for (int pos = std::max(caret_, 1); pos <= Length() && k < chars.size(); ++pos) {
        const char m = mask_[static_cast<std::size_t>(pos - 1)];
        if (!IsEditableMaskChar(m)) continue;
        while (k < chars.size() && !FitsMaskChar(m, chars[k])) ++k;
        if (k < chars.size()) display_[static_cast<std::size_t>(pos - 1)] = chars[k++];
    }
    PostProcessKey();
}

std::string MaskModel::CopySelection() const {
    if (!HasSelection()) return {};
    return GetSelText(std::min(selStart_, selEnd_), std::max(selStart_, selEnd_), false);
}

std::string MaskModel::CopyAll() {
    // This replaces any current selection and leaves none afterwards. Separators are included
    // because CopySelection does not skip them.
    SetSelection(1, Length());
    std::string text = CopySelection();
    ClearSelection();
    return text;
}

// Maps a pixel x to a 1-based position. Points at or left of the frame map to 1, and points past
// the last character map to the last position. With frame 2 and widths {10, 10}, x = 15 gives 2
// and x = 30 gives 2 as well.
int MaskPositionAtX(const std::vector<int>& widths, int frame, int x) {
    if (x <= frame) return 1;
    int left = frame;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (x < left + widths[i]) return static_cast<int>(i) + 1;
        left += widths[i];
    }
    return std::max(static_cast<int>(widths.size()), 1);
}
