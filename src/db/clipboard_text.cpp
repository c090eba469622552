/*
 * Builds clipboard text from rows and parses such text back into DatabaseModel.Rows. The copy
 * functions look each line up by Number and use AddressGroups to gather every row that shares its
 * address. The parsers scan the text byte by byte, split fields at tabs and commit a row at each
 * line feed, skipping duplicates through a DuplicateIndex over Rows. TextReader carries the
 * current line number into the TextFault a failure reports.
 */
#include "clipboard_text.h"

#include <optional>

#include "Cp1251.h"
#include "address_groups.h"
#include "address_text.h"
#include "duplicate_index.h"
#include "key_text.h"
#include "text_helpers.h"

using namespace cp1251_literals;

std::string CopyAddressesText(const DatabaseModel& model, const std::vector<BaseRecord>& addressLines, bool withKeys) {
    std::string text;
    const auto& rows = model.Rows;
    std::optional<AddressGroups> groups;
    // Only the keyed text needs the other rows of an address; the groups cover all of Rows, hidden
    // ones included.
    if (withKeys) groups.emplace(rows);
    for (const auto& line : addressLines) {
        if (!line.Selected) continue;
        const int master = model.FindRowByNumber(line.Number);
        // A line whose Number no longer matches a row is skipped.
        if (master < 0) continue;
        if (!withKeys) {
            text += AddressListLine(rows[master]);
            continue;
        }
        // The row found is itself in its group, so its own line is written together with the rest
        // of its address, in Rows order.
        for (uint32_t pos : groups->Find(rows[master])) AppendAddressTextLine(text, rows[pos]);
    }
    return text;
}

std::string CopyKeysText(const DatabaseModel& model, const std::vector<BaseRecord>& keyLines) {
    std::string text;
    const auto& rows = model.Rows;
    const AddressGroups groups(rows);
    for (const auto& line : keyLines) {
        const int master = model.FindRowByNumber(line.Number);
        if (master < 0) continue;
        for (uint32_t pos : groups.Find(rows[master]))
            if (rows[pos].KeyHex == rows[master].KeyHex) text += KeyTextLine(rows[pos]);
    }
    return text;
}

namespace {

// Reads a text line by line for the two parsers and keeps the fault.
class TextReader {
public:
    explicit TextReader(TextFault* fault) : fault_(fault) {}

    // Returns false so that a parser can return the call directly; without a fault target, only
    // that false is left.
    bool Fail(const std::string& reason) const {
        if (fault_) *fault_ = {line_, reason};
        return false;
    }
    void NextLine() { ++line_; }

private:
    TextFault* fault_;
    int line_ = 1;
};

std::string FieldCountText(int fields, int needed) {
    return "полей в строке: "_cp + std::to_string(fields) + ", нужно "_cp + std::to_string(needed);
}

std::string LineEndFault(int tabs, int neededTabs, const std::string& field) {
    // A line with no tabs and no bytes is reported as empty rather than as one field.
    if (tabs == 0 && field.empty()) return "пустая строка"_cp;
    return FieldCountText(tabs + 1, neededTabs + 1);
}

const std::string& IncompleteKeyText() {
    static const std::string text = "ключ неполный: нужно 16 шестнадцатеричных цифр"_cp;
    return text;
}

// Appends the row unless it is a duplicate, which is reported.
void AppendUnlessDuplicate(DatabaseModel& model, DuplicateIndex& index, BaseRecord row) {
    if (model.IsDuplicateRow(row, false, index)) return;
    // An appended row keeps none of the number or marks it arrived with.
    row.Number = 0;
    row.Marked = row.Selected = false;
    model.Rows.push_back(std::move(row));
}

}  // namespace

bool ParseAddressText(DatabaseModel& model, std::string_view text, bool checkOnly, TextFault* fault) {
    constexpr int kTabs = 6;
    TextReader reader(fault);
    std::vector<BaseRecord> none;
    // With checkOnly nothing is appended, so the index is built over an empty list instead of
    // Rows.
    DuplicateIndex index(checkOnly ? none : model.Rows);
    BaseRecord row;
    std::string field;
    int tabs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\t') {
            // Only an eighth tab fails here. A seventh passes through the default case, and the
            // line feed then rejects the line for its field count.
            if (tabs == kTabs + 1) return reader.Fail("полей в строке больше семи"_cp);
            switch (tabs + 1) {
                case 1:
                    row.Street = field;
                    break;
                case 2:
                    row.House = field;
                    break;
                case 3:
                    row.Corpus = StrToIntDef(field, 0);
                    break;
                case 4:
                    row.Entrance = StrToIntDef(field, 0);
                    break;
                case 5:
                    // NormalizeKeyText rewrites the field in place before it is stored.
                    if (!NormalizeKeyText(field)) return reader.Fail("поле 5: "_cp + IncompleteKeyText());
                    row.KeyHex = field;
                    break;
                case 6:
                    row.Report = field;
                    break;
                default:
                    break;  // the seventh tab stores nothing; the line end decides
            }
            ++tabs;
            field.clear();
        } else if (i + 1 == text.size() && tabs != kTabs) {
            // At the text's last byte, with the line short of six tabs: a final line feed ends the
            // last field, and any other byte is added to the field for the message.
            return reader.Fail(LineEndFault(tabs, kTabs, ch == '\n' ? field : field + ch));
        } else if (ch == '\n') {
            if (tabs != kTabs) return reader.Fail(LineEndFault(tabs, kTabs, field));
            row.KeyDef = StrToIntDef(field, 0) != 0;
            if (!checkOnly) AppendUnlessDuplicate(model, index, row);
            // Every field is reset so that nothing of this line carries into the next.
            row = BaseRecord();
            field.clear();
            tabs = 0;
            reader.NextLine();
        } else {
            field += ch;
        }
    }
    return true;
}

bool ParseKeyText(DatabaseModel& model, std::string_view text, const BaseRecord& address, bool checkOnly,
                  TextFault* fault) {
    TextReader reader(fault);
    std::vector<BaseRecord> none;
    DuplicateIndex index(checkOnly ? none : model.Rows);
    BaseRecord row;
    // The address comes from address and is the same for every line; KeyDef keeps its default.
    row.Street = address.Street;
    row.House = address.House;
    row.Corpus = address.Corpus;
    row.Entrance = address.Entrance;
    std::string field;
    int tabs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\t') {
            // The key check comes first, so a second tab also tests the comment as a key. A line
            // that passes that check still fails at the line feed, and the message about more than
            // two fields comes only at a third tab.
            if (!NormalizeKeyText(field)) return reader.Fail(IncompleteKeyText());
            if (tabs == 2) return reader.Fail("полей в строке больше двух"_cp);
            row.KeyHex = field;
            ++tabs;
            field.clear();
        } else if (i + 1 == text.size() && tabs != 1) {
            return reader.Fail(LineEndFault(tabs, 1, ch == '\n' ? field : field + ch));
        } else if (ch == '\n') {
            if (tabs != 1) return reader.Fail(LineEndFault(tabs, 1, field));
            row.Report = field;
            if (!checkOnly) AppendUnlessDuplicate(model, index, row);
            // Only key and comment are cleared; the address stays for the next line.
            row.KeyHex.clear();
            row.Report.clear();
            field.clear();
            tabs = 0;
            reader.NextLine();
        } else {
            field += ch;
        }
    }
    return true;
}
