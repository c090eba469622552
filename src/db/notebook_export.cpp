/*
 * Exports the default keys of the marked addresses to a notebook table with exactly kNotebookSlots
 * records, always through a ReplacingFile. The entries are collected up to the slot count and
 * written in order, and blank filler records fill the remaining slots. The file is committed only
 * when every record is written. Each outcome is reported on the status line, and the previous file
 * stays untouched on any failure.
 */
#include "notebook_export.h"

#include <vector>

#include "Cp1251.h"
#include "address_text.h"
#include "file_replace.h"
#include "key_text.h"
#include "marked_entries.h"
#include "reporter.h"
#include "text_helpers.h"

using namespace cp1251_literals;

bool NBX4WriterDbf::add_notebook_fields() {
    // Declares the five fields in file order; write_record and read_record address them by name,
    // so their order there does not matter.
    return add_field('N', "TYPE_KEY", 3, 0) && add_field('N', "MODE", 3, 0) && add_field('C', "NAME", 14, 0) &&
           add_field('C', "KEY_HEX", 23, 0) && add_field('C', "OLD_KEY", 16, 0);
}

bool NBX4WriterDbf::write_record() {
    put_long("TYPE_KEY", TYPE_KEY);
    put_char("NAME", NAME);
    put_char("KEY_HEX", KEY_HEX);
    put_char("OLD_KEY", OLD_KEY);
    put_long("MODE", MODE);
    return write_buffer();
}

void NBX4WriterDbf::read_record() {
    // Cleared first so that a field get_long or get_char does not fill gives 0 or empty rather
    // than the previous record's value.
    TYPE_KEY = MODE = 0;
    NAME = KEY_HEX = OLD_KEY = "";
    get_long("TYPE_KEY", TYPE_KEY);
    get_char("NAME", NAME);
    get_char("KEY_HEX", KEY_HEX);
    get_char("OLD_KEY", OLD_KEY);
    get_long("MODE", MODE);
}

std::string NotebookEntryName(const BaseRecord& row) {
    // Upper-case letters without Щ, Ё, Ъ and Й, plus the listed signs and digits; every other
    // character is dropped.
    static const std::string kAllowed = "АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЫЬЭЮЯ.-/0123456789 "_cp;
    static const std::string kFrom[] = {"Щ"_cp, "Ё"_cp, "Ъ"_cp, "Й"_cp};
    static const std::string kTo[] = {"Ш"_cp, "Е"_cp, "Ь"_cp, "И"_cp};
    std::string street = cp1251::ToUpper(TrimText(row.Street));
    // Replaced before KeepOnly, so these letters turn into allowed ones instead of being dropped.
    for (std::size_t i = 0; i < std::size(kFrom); ++i) ReplaceAll(street, kFrom[i], kTo[i]);
    KeepOnly(street, kAllowed);
    BaseRecord copy = row;
    // Dropped characters can leave blanks at the ends, hence the second trim.
    copy.Street = TrimText(street);
    std::string name = AddressCaption(copy, true);
    if (name.size() > kShortCaptionLength) name.resize(kShortCaptionLength);
    return name;
}

namespace {

enum class WriteStep { kOpened, kOpenFailed, kWriteFailed };

WriteStep WriteNotebook(const std::vector<BaseRecord>& entries, const std::string& path, FileOps& ops) {
    NBX4WriterDbf table(path, DbfAccess::kReadWrite, ops);
    // A table that could not be declared or created is an open failure.
    if (!table.add_notebook_fields() || !table.create() || !table.open()) return WriteStep::kOpenFailed;
    if (table.record_count() != 0 && !table.go_top()) return WriteStep::kOpenFailed;
    table.set_bulk(true);  // the whole file in one write
    // Every slot gets a record. Slots beyond the entries become fillers with TYPE_KEY 255, MODE -1
    // and empty texts.
    for (int slot = 0; slot < kNotebookSlots; ++slot) {
        if (!table.append_blank()) return WriteStep::kWriteFailed;
        if (static_cast<std::size_t>(slot) < entries.size()) {
            const BaseRecord& entry = entries[static_cast<std::size_t>(slot)];
            table.NAME = NotebookEntryName(entry);
            table.TYPE_KEY = 0;
            table.MODE = 0;
            // KEY_HEX holds the spaced form of the key, while OLD_KEY keeps the stored text as it
            // is.
            table.KEY_HEX = SpaceKeyText(entry.KeyHex);
            table.OLD_KEY = entry.KeyHex;
        } else {
            table.NAME = "";
            table.KEY_HEX = "";
            table.OLD_KEY = "";
            table.TYPE_KEY = 255;
            table.MODE = -1;
        }
        if (!table.write_record()) return WriteStep::kWriteFailed;
    }
    return table.close() ? WriteStep::kOpened : WriteStep::kWriteFailed;
}

}  // namespace

NotebookExport ExportMarkedToNotebook(const DatabaseModel& model, const std::string& fileName, FileOps& ops) {
    Reporter& report = model.reporter();
    std::vector<BaseRecord> entries;
    // With the slot count as the limit, there are never more entries than slots; the capacity
    // message comes from CollectMarkedEntries.
    CollectMarkedEntries(model, entries, kNotebookSlots);
    if (entries.empty()) {
        report.ShowSystemMessage("Нет данных для экспорта!"_cp, "", kMessageError);
        return NotebookExport::kNothingToExport;
    }
    const std::string shownName = cp1251::FromUtf8(fileName);
    ReplacingFile file(fileName, ops);
    // A failed Prepare, such as a read-only target, is reported as an open failure, and nothing is
    // written.
    const WriteStep step = file.Prepare() ? WriteNotebook(entries, file.TempPath(), ops) : WriteStep::kOpenFailed;
    if (step == WriteStep::kOpenFailed) {
        report.ShowSystemMessage("Ошибка при открытии файла ... "_cp, shownName, kMessageError);
        return NotebookExport::kWriteFailed;
    }
    // On each failed return the ReplacingFile destructor deletes the temporary file, so the target
    // keeps its previous content.
    if (step == WriteStep::kWriteFailed || !file.Commit()) {
        report.ShowSystemMessage("Ошибка при записи файла"_cp, shownName, kMessageError);
        return NotebookExport::kWriteFailed;
    }
    report.ShowSystemMessage("Запись прошла успешно!"_cp, "", kMessageSuccess);
    return NotebookExport::kWritten;
}
