#pragma once
// A main window under test: its hooks answered, in a fresh folder that is
// also the current directory.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "config.h"
#include "key_database.h"
#include "main_form.h"
#include "reporter.h"
#include "temp_dir.h"

// A key database of `rows` generated rows.
inline std::string WriteDatabase(const std::string& path, int rows = 3) {
    NullReporter report;
    DatabaseModel model(report);
    for (int i = 0; i < rows; ++i) {
        BaseRecord& row = model.Rows.emplace_back();
        row.Street = "Street " + std::to_string(i / 3000);
        row.House = std::to_string(1 + i / 3 % 1000);
        row.KeyHex = "01000000000000" + std::string(1, "0123456789ABCDEF"[i % 16]) + "1";
        row.KeyDef = i % 3 == 0;
    }
    EXPECT_TRUE(SaveKeyDatabase(model, path));
    return path;
}

// The environment the built program is started in by a test: headless, its
// single-instance lock in `runtimeDir`.
inline QProcessEnvironment HeadlessProgramEnvironment(const std::string& runtimeDir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtimeDir));
    return env;
}

// Deferred deletions and the queued updates after them.
inline void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class MainFormTest : public ::testing::Test {
protected:
    std::unique_ptr<TMainForm> Make() {
        MainFormHooks hooks;
        hooks.checkSingleInstance = [](const std::string&) { return true; };
        hooks.showRefusal = [](QWidget*) {};
        hooks.chooseDatabaseFile = [this](TMainForm&) { return chooser ? chooser() : std::string(); };
        auto form = std::make_unique<TMainForm>(config, std::move(hooks));
        form->resize(1000, 700);
        form->show();
        return form;
    }
    void WriteInterval(int seconds) {
        WriteFileBytes(dir.File(kConfigFileName), "[TIMER]\nSysMessInterval=" + std::to_string(seconds) + "\n");
    }
    std::string Cwd() const { return std::filesystem::current_path().string(); }

    TempDir dir;
    ScopedCurrentDir cwd{dir.Path()};
    CfgClass config{dir.Path()};
    std::function<std::string()> chooser;
};
