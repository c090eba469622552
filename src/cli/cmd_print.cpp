// print-list: the address list the device dialog prints, as a PDF file.
#include <QDateTime>
#include <QGuiApplication>
#include <memory>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "address_list_report.h"
#include "cli_database.h"
#include "cli_reporter.h"
#include "commands.h"
#include "device_memory.h"
#include "marked_entries.h"

using namespace cp1251_literals;

namespace {

// The first letter of "cписка" is the Latin c, as the program shows it.
constexpr const char* kNothingToPrint = "Нет данных для печати cписка адресов!";

// Fonts and painting need a GUI application; the tool needs no display.
class OffscreenGui {
public:
    OffscreenGui() {
        if (!QCoreApplication::instance()) app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }

private:
    int argc_ = 3;
    char name_[13] = "vestorin-cli", option_[10] = "-platform", platform_[10] = "offscreen";
    char* argv_[4] = {name_, option_, platform_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace

int RunPrintListCommand(const CliRequest& request, CliContext& io) {
    CliReporter report(io);
    DatabaseModel model(report);
    const std::string& path = request.Value("--db");
    if (const int status = OpenForCommand(model, path, io); status != kExitOk) return status;
    if (!MarkAddresses(model, request.marks, io)) return kExitBadArguments;
    std::vector<BaseRecord> entries;
    CollectMarkedEntries(model, entries, kDeviceKeyCells);
    if (entries.empty()) {
        PrintError(io, cp1251::FromUtf8(kNothingToPrint));
        return kExitBadArguments;
    }
    const OffscreenGui gui;
    // The window's caption is the file's path as it was opened.
    const AddressListDocument document =
        MakeAddressList(entries, QString::fromStdString(path), QDateTime::currentDateTime());
    const std::string& pdf = request.Value("--pdf");
    QString error;
    if (!WriteAddressListPdf(document, QString::fromStdString(pdf), error)) {
        PrintError(
            io, "Ошибка при записи файла! "_cp + cp1251::FromUtf8(pdf) + ": " + cp1251::FromUtf8(error.toStdString()));
        return kExitWriteFailed;
    }
    return kExitOk;
}
