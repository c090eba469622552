#pragma once
// What the address dialog needs of the database window it serves: the
// streets to choose from, the duplicate check, and a place for the rows it
// adds. The database window implements it; the dialog holds no more of it.

#include <string>
#include <vector>

#include "records.h"

class AddressDialogOwner {
public:
    virtual ~AddressDialogOwner() = default;

    // The distinct streets of the window's rows, first spelling first.
    virtual const std::vector<std::string>& StreetChoice() const = 0;
    // A row with the address and key of `row` exists; unless quiet the status line says so.
    virtual bool IsDuplicateRow(const BaseRecord& row, bool quiet) = 0;
    // Appends `row` to the window's rows; the window shows it on the next refresh.
    virtual void AppendRow(const BaseRecord& row) = 0;
    // The dialog's Add button has put `row` in (`appended`) or found it there
    // already, and stays open: the window shows the rows and that address.
    virtual void RowAddedByDialog(const BaseRecord& row, bool appended) = 0;
};
