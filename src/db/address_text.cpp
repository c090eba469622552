/*
 * Turns a row into one line of text: either the address caption, built in full and rebuilt with a
 * shorter street when shortening asks for it, or the tab-separated clipboard lines.
 */
#include "address_text.h"

namespace {

std::string CaptionWith(const std::string& street, const BaseRecord& row) {
    std::string text = street + " " + row.House;
    // With a corpus the entrance is printed too, even when 0: corpus 2 and entrance 0 give "…
    // 5/2-0".
    if (row.Corpus != 0) return text + "/" + std::to_string(row.Corpus) + "-" + std::to_string(row.Entrance);
    if (row.Entrance != 0) return text + "-" + std::to_string(row.Entrance);
    return text;
}

}  // namespace

std::string AddressCaption(const BaseRecord& row, bool shortened) {
    const std::string text = CaptionWith(row.Street, row);
    if (!shortened || text.size() <= kShortCaptionLength) return text;
    const auto excess = static_cast<long>(text.size() - kShortCaptionLength);
    // The street loses exactly the excess: a 20-character caption with a 10-character street keeps
    // 4 characters of it. A 3-character street would give -3 and keeps 1, which leaves the caption
    // longer than 14.
    const long keep = static_cast<long>(row.Street.size()) - excess;
    return CaptionWith(row.Street.substr(0, keep > 0 ? static_cast<std::size_t>(keep) : 1), row);
}

namespace {

// Street, house, corpus and entrance, tab-separated, appended to `out`.
void AppendAddressCells(std::string& out, const BaseRecord& row) {
    out.append(row.Street).append(1, '\t').append(row.House).append(1, '\t');
    out.append(std::to_string(row.Corpus)).append(1, '\t').append(std::to_string(row.Entrance));
}

}  // namespace

std::string AddressListLine(const BaseRecord& row) {
    std::string line;
    AppendAddressCells(line, row);
    return line.append(1, '\n');
}

void AppendAddressTextLine(std::string& out, const BaseRecord& row) {
    AppendAddressCells(out, row);
    out.append(1, '\t').append(row.KeyHex).append(1, '\t').append(row.Report);
    // The default-key flag is written as 1 or 0.
    out.append(row.KeyDef ? "\t1\n" : "\t0\n");
}

std::string AddressTextLine(const BaseRecord& row) {
    std::string line;
    AppendAddressTextLine(line, row);
    return line;
}

std::string KeyTextLine(const BaseRecord& row) {
    return row.KeyHex + "\t" + row.Report + "\n";
}
