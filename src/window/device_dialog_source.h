#pragma once
// What the device dialog needs of the database window that opened it: the
// rows (the marked addresses to write, the database the keys read go into),
// the caption the printed list takes its name from, and the refresh after
// rows were added. The database window implements it; tests use a fake.

#include <QString>

class DatabaseModel;

class DeviceDialogSource {
public:
    virtual ~DeviceDialogSource() = default;

    virtual DatabaseModel& Model() = 0;
    // The window's caption as shown: the file's path, or "Новая база N", with "*" while modified.
    virtual QString Caption() const = 0;
    // Rows are about to be appended to the model (so that the window can take
    // them back as one step).
    virtual void RowsChanging() {}
    // Rows were appended to the model: give every address one default key,
    // refresh the views with the rows put in order, and mark the window modified.
    virtual void RowsChanged() = 0;
};
