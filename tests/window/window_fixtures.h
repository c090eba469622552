#pragma once
// Databases on disk and small helpers for driving database windows.

#include <QMdiSubWindow>
#include <QString>
#include <string>
#include <vector>

#include "child_form.h"
#include "db_fixtures.h"
#include "records.h"
#include "string_grid.h"
#include "temp_dir.h"
#include "test_host.h"

// Writes a key database of these rows; the path.
std::string WriteDatabase(const std::string& path, std::vector<BaseRecord> rows);

// Three addresses with two keys each, as the program saves them: in order,
// one default per address.
std::vector<BaseRecord> ThreeAddresses();

// The cell texts of one grid line, UTF-8, joined by "|".
std::string LineText(const StringGrid& grid, int row);

// The database windows of the host, the first opened first.
std::vector<TChildForm*> Windows(TestHost& host);

QString Caption(const TChildForm& form);

// A database window test: a host, a temporary folder that is also the
// current directory, and one window open on three addresses.
class WindowTest : public ::testing::Test {
protected:
    TChildForm* Open(const std::string& path);
    TChildForm* OpenThree() { return Open(WriteDatabase(dir.File("keys.dbf"), ThreeAddresses())); }

    TempDir dir;
    ScopedCurrentDir cwd{dir.Path()};
    TestHost host;
};
