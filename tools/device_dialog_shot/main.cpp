// The device dialog in write mode on an emulated ORB-31 at COM1, serving a
// small database with some addresses marked; saves what the screen shows,
// and the address list the dialog would print as a PDF file.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "Cp1251.h"
#include "EmulatedSerialPort.h"
#include "SerialPortList.h"
#include "address_list_report.h"
#include "config.h"
#include "device_dialog_source.h"
#include "export_dialog.h"
#include "key_text.h"
#include "print_list_dialog.h"
#include "reporter.h"

namespace {

// Stands in for a database window as the dialog's source. It owns a model of thirty rows, six
// streets with five rows each, and every row is a marked default key.
class SampleWindow : public DeviceDialogSource {
public:
    explicit SampleWindow(Reporter& reporter) : model_(reporter) {
        const char* streets[] = {"Ленина", "Мира", "Садовая", "Советская", "Тихая", "Школьная"};
        const char* houses[] = {"12а", "5", "7/1", "41", "3", "18б"};
        int n = 0;
        for (const char* street : streets)
            for (int h = 0; h < 5; ++h) {
                BaseRecord row;
                row.Street = cp1251::FromUtf8(street);
                row.House = cp1251::FromUtf8(houses[(h + n) % 6]);
                // Counting rows from zero, rows 3, 10, 17 and so on get corpus 2, and rows 4, 9,
                // 14 and so on get entrance 0.
                row.Corpus = n % 7 == 3 ? 2 : 0;
                row.Entrance = n % 5 == 4 ? 0 : h + 1;
                char key[17];
                ++n;
                // n is raised before the key is formed, so house, corpus and entrance use the old
                // count and the key uses the new one. The first row gets house 12а, corpus 0 and
                // entrance 1, and its key is 000700000A014B01, from 1*7 = 0x07 and 331 = 0x014B.
                std::snprintf(key, sizeof key, "00%02X00000A%04X01", (n * 7) & 0xFF, (n * 331) & 0xFFFF);
                row.KeyHex = key;
                SetKeyCrc(row.KeyHex, false);
                row.KeyDef = true;
                row.Marked = true;
                model_.Rows.push_back(row);
            }
    }
    DatabaseModel& Model() override { return model_; }
    QString Caption() const override { return QStringLiteral("/home/user/Базы/город.dbf"); }
    void RowsChanged() override {}

private:
    DatabaseModel model_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DIALOG.png LIST.pdf\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    CfgClass config(QDir::tempPath().toStdString());
    NullReporter status;
    platform::SerialPortList ports("", "");
    const auto device = std::make_shared<EmulatedDevice>();  // the list holds it weakly
    AddEmulatedPort(ports, 1, device);
    TPrintListDlg printList;
    TExportDlg dialog(config, status, ports, printList);
    SampleWindow window(status);
    dialog.PrepareMode(window, true);
    dialog.MEMO_Report->setPlainText(QStringLiteral("Домофоны ул. Ленина и Мира, ключи от 12.03"));
    QString error;
    // The PDF is built from the dialog's entries after PrepareMode, before the dialog is shown. If
    // writing it fails, the program exits with 1 and takes no screenshot.
    if (!WriteAddressListPdf(MakeAddressList(dialog.Entries(), window.Caption(), QDateTime::currentDateTime()),
                             QString::fromLocal8Bit(argv[2]), error)) {
        std::fprintf(stderr, "could not write %s: %s\n", argv[2], error.toLocal8Bit().constData());
        return 1;
    }
    dialog.show();
    // Stays 1 unless the timer's save succeeds, so a loop that ends without taking the shot still
    // reports failure.
    int status_ = 1;
    // The delay lets the shown dialog lay out and paint before it is captured.
    QTimer::singleShot(1500, &dialog, [&] {
        QPixmap shot = dialog.screen()->grabWindow(dialog.winId());
        // A screen grab can come back null or empty; in that case the widget renders itself
        // instead.
        if (shot.isNull() || shot.size().isEmpty()) shot = dialog.grab();
        status_ = shot.save(output) ? 0 : 1;
        if (status_ != 0) std::fprintf(stderr, "could not save %s\n", argv[1]);
        dialog.reject();
        app.quit();
    });
    app.exec();
    return status_;
}
