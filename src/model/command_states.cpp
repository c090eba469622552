/*
 * Each command group is enabled by one count of ViewFacts being above zero, and the one-address
 * group by exactly one selected line; NewRecord is on in every state.
 */
#include "command_states.h"

CommandStates ComputeCommandStates(const ViewFacts& facts) {
    CommandStates s;
    s.NewRecord = true;
    const bool rows = facts.rows > 0, addresses = facts.addressLines > 0, keys = facts.keyLines > 0,
               marked = facts.markedRows > 0;
    s.Save = s.SaveAs = s.FilterStreets = rows;
    s.SearchStreets = s.NewKey = s.Copy = s.CopyClipboard = s.Select = addresses;
    s.EditRecord = s.DeleteRecord = s.RenameStreet = SingleAddressCommandsEnabled(facts.selectedLines);
    s.SearchKeys = s.EditKey = s.DeleteKey = s.KeyDefault = s.CopyKey = s.CopyClipboardKeys = keys;
    s.Unselect = s.DeleteSelect = s.DeleteUnselect = s.ExportToDevice = s.ExportToNBX4 = marked;
    s.FilterSelect = marked || facts.marksFilterOn;
    return s;
}

bool SingleAddressCommandsEnabled(std::size_t selectedLines) {
    return selectedLines == 1;
}

StatusCounters ComputeCounters(const ViewFacts& facts) {
    // Positional, in StatusCounters order: the keys counter gets filteredRows, the rows passing
    // the filters, not keyLines.
    return {facts.addressLines, facts.filteredRows, facts.markedRows, facts.streetFilterOn, facts.marksFilterOn};
}
