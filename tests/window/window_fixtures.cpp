/*
 * Helpers for database window tests: they write key databases to disk, read grid lines back as
 * UTF-8 text and find the host's database windows. WindowTest::Open opens a file through the host,
 * lets it settle and takes the newest window the host lists.
 */
#include <gtest/gtest.h>

#include "window_fixtures.h"

#include "Cp1251.h"
#include "database_window.h"
#include "key_database.h"
#include "reporter.h"

std::string WriteDatabase(const std::string& path, std::vector<BaseRecord> rows) {
    NullReporter report;
    DatabaseModel model(report);
    model.Rows = std::move(rows);
    // EXPECT_TRUE records a failed save without stopping the test, so the path is returned either
    // way.
    EXPECT_TRUE(SaveKeyDatabase(model, path));
    return path;
}

std::vector<BaseRecord> ThreeAddresses() {
    return {Row("Ленина", "", 7, 3, "0100000000000001", true, "у двери"),
            Row("Ленина", "", 7, 3, "0200000000000001"),
            Row("Мира", "12а", 0, 2, "0300000000000001", true),
            Row("Мира", "12а", 0, 2, "0400000000000001", false, "запасной"),
            Row("Мира", "12/3", 1, 0, "0500000000000001"),
            Row("Мира", "12/3", 1, 0, "0600000000000001", true)};
}

std::string LineText(const StringGrid& grid, int row) {
    std::string out;
    // The separator goes before every cell but the first: cells a, b, c give "a|b|c", and a grid
    // with no columns gives an empty string.
    for (int c = 0; c < grid.ColCount(); ++c) out += (c ? "|" : "") + cp1251::ToUtf8(grid.Cell(c, row));
    return out;
}

std::vector<TChildForm*> Windows(TestHost& host) {
    std::vector<TChildForm*> forms;
    for (QWidget* widget : host.ChildForms())
        if (auto* form = qobject_cast<TChildForm*>(widget)) forms.push_back(form);
    return forms;
}

QString Caption(const TChildForm& form) {
    return form.windowTitle();
}

TChildForm* WindowTest::Open(const std::string& path) {
    if (!OpenDatabaseFile(host, path)) return nullptr;
    TestHost::Settle();
    const auto forms = Windows(host);
    return forms.empty() ? nullptr : forms.back();
}
