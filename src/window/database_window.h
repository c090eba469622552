#pragma once
// New and Open of the main window: a database window for a new database,
// or for a key database file.

#include <string>

class DatabaseWindowHost;
class TChildForm;

// An empty database window, "Новая база N" with N the number of MDI
// children with it. Null, after the red message, when the MDI area is full.
TChildForm* CreateDatabaseWindow(DatabaseWindowHost& host);

// Shows the database stored at `path`. A window that already shows that
// file, under whatever path, is brought forward and nothing is read (false).
// Otherwise a new window reads it (true); one whose file cannot be read, or
// is no key database, says so on the status line and closes again.
bool OpenDatabaseFile(DatabaseWindowHost& host, const std::string& path);
