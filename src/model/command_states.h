#pragma once
// Which commands of a database window may run, and the counters of its
// status panel, from what the lists hold. The window applies these to its
// actions and controls after every refresh.

#include <cstddef>

struct ViewFacts {
    std::size_t rows = 0;           // Rows
    std::size_t filteredRows = 0;   // FilteredRows
    std::size_t addressLines = 0;   // AddressRows
    std::size_t keyLines = 0;       // KeyRows
    std::size_t markedRows = 0;     // rows of Rows with Marked
    std::size_t selectedLines = 0;  // selected address lines
    bool marksFilterOn = false;
    bool streetFilterOn = false;
};

struct CommandStates {
    bool NewRecord = false;
    bool Save = false, SaveAs = false, FilterStreets = false;
    // Need an address line.
    bool SearchStreets = false, NewKey = false, Copy = false, CopyClipboard = false, Select = false;
    // Need exactly one selected address line.
    bool EditRecord = false, DeleteRecord = false, RenameStreet = false;
    // Need a key line.
    bool SearchKeys = false, EditKey = false, DeleteKey = false, KeyDefault = false, CopyKey = false,
         CopyClipboardKeys = false;
    // Need a marked row.
    bool Unselect = false, DeleteSelect = false, DeleteUnselect = false, ExportToDevice = false, ExportToNBX4 = false;
    // A marked row, or the marks filter on: a filter that is on can always be switched off.
    bool FilterSelect = false;
};

CommandStates ComputeCommandStates(const ViewFacts& facts);

// The commands that act on one address: enabled exactly while one line is
// selected, whatever else holds.
bool SingleAddressCommandsEnabled(std::size_t selectedLines);

// What the status panel shows.
struct StatusCounters {
    std::size_t addresses = 0;  // "Записей:"
    std::size_t keys = 0;       // "Ключей: "
    std::size_t marked = 0;     // "Отмечено:"
    bool streetFilterShown = false;
    bool marksFilterShown = false;
};

StatusCounters ComputeCounters(const ViewFacts& facts);
