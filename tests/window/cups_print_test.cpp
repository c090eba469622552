// A real print queue: a private CUPS server of its own (configuration,
// socket, spool and log in a temporary folder, jobs run as the user lp), with
// a queue that writes what it prints to a PDF file. The device dialog prints
// the address list to it by name, two copies, through QPrinter; the file is
// read back. The machine's own CUPS configuration and queues are not touched.
// Runs as root, or with sudo; skipped, with the reason, when cupsd cannot run.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "SerialPortList.h"
#include "ValidateEdit.h"
#include "config.h"
#include "db_fixtures.h"
#include "device_dialog_source.h"
#include "device_fixtures.h"
#include "export_dialog.h"
#include "pdf_text.h"
#include "print_list_dialog.h"
#include "recording_reporter.h"
#include "temp_dir.h"

namespace {

constexpr const char* kQueue = "VestorinTest";
constexpr const char* kPdfModel = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

// Runs a program to its end; its standard output, or nothing when it failed.
bool Run(const QString& program, const QStringList& args, QString* output = nullptr, int timeoutMs = 30000) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output) *output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

class PrivateCups {
public:
    PrivateCups() {
        root_ = ::geteuid() == 0;
        if (!root_ && !Run(QStringLiteral("sudo"), {QStringLiteral("-n"), QStringLiteral("true")})) {
            reason_ = "cupsd has to start as root to run jobs as lp: run as root or with sudo";
            return;
        }
        if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd")) || !QFile::exists(QString::fromLatin1(kPdfModel))) {
            reason_ = "cupsd or the generic PDF printer model is not installed (cups-daemon, cups-filters)";
            return;
        }
        Lay();
        if (!Start()) return;
        if (!Run(QStringLiteral("lpadmin"),
                 {QStringLiteral("-h"), socket_, QStringLiteral("-p"), QString::fromLatin1(kQueue),
                  QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("file://") + output_, QStringLiteral("-P"),
                  QString::fromLatin1(kPdfModel)})) {
            reason_ = "lpadmin could not add the queue";
            return;
        }
        // Every use of CUPS in this process from now on reaches this server.
        qputenv("CUPS_SERVER", socket_.toLocal8Bit());
        ready_ = true;
    }
    ~PrivateCups() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(10000)) server_.kill();
            server_.waitForFinished(5000);
        }
        // Files the server and its jobs made belong to root and lp.
        if (!root_)
            Run(QStringLiteral("sudo"), {QStringLiteral("-n"), QStringLiteral("rm"), QStringLiteral("-rf"), folder_});
    }

    bool Ready() const { return ready_; }
    const std::string& Reason() const { return reason_; }
    const QString& Socket() const { return socket_; }

    // The file the queue wrote, once no job is left; empty when none came in time.
    QString Printed(int timeoutMs = 60000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            QString jobs;
            if (Run(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket_, QStringLiteral("-o")}, &jobs) &&
                jobs.trimmed().isEmpty() && Readable())
                return QString::fromStdString(dir_.File("printed-copy.pdf"));
            QThread::msleep(200);
        }
        return {};
    }

private:
    // The output belongs to root; a copy the test can read.
    bool Readable() {
        const QString copy = QString::fromStdString(dir_.File("printed-copy.pdf"));
        QFile::remove(copy);
        if (root_) return QFile::exists(output_) && QFile::copy(output_, copy);
        return Run(QStringLiteral("sudo"), {QStringLiteral("-n"), QStringLiteral("cp"), output_, copy}) &&
               Run(QStringLiteral("sudo"),
                   {QStringLiteral("-n"), QStringLiteral("chmod"), QStringLiteral("644"), copy});
    }

    void Lay() {
        folder_ = QString::fromStdString(dir_.Path());
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QDir folder(folder_);
        for (const char* sub : {"spool", "tmp", "cache", "state", "log", "out"}) folder.mkdir(QString::fromLatin1(sub));
        // The queue's output folder is written by the server, its temporary folder by the jobs (as lp).
        ::chmod(folder.filePath(QStringLiteral("tmp")).toLocal8Bit().constData(), 01777);
        ::chmod(folder.filePath(QStringLiteral("out")).toLocal8Bit().constData(), 0777);
        socket_ = folder.filePath(QStringLiteral("cups.sock"));
        output_ = folder.filePath(QStringLiteral("out/printed.pdf"));
        WriteFileBytes(dir_.File("cupsd.conf"),
                       "Listen " + socket_.toStdString() +
                           "\nLogLevel info\nPrintcap\nBrowsing No\nWebInterface No\n"
                           "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                           "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                           "  </Limit>\n</Policy>\n");
        const std::string f = folder_.toStdString();
        WriteFileBytes(dir_.File("cups-files.conf"), "ServerRoot " + f + "\nRequestRoot " + f + "/spool\nTempDir " + f +
                                                         "/tmp\nCacheDir " + f + "/cache\nStateDir " + f +
                                                         "/state\nErrorLog " + f + "/log/error_log\nAccessLog " + f +
                                                         "/log/access_log\nPageLog " + f +
                                                         "/log/page_log\nUser lp\nGroup lp\nSystemGroup root\n"
                                                         "FileDevice Yes\n");
    }

    bool Start() {
        QStringList args = {QStringLiteral("-f"), QStringLiteral("-c"), QString::fromStdString(dir_.File("cupsd.conf")),
                            QStringLiteral("-s"), QString::fromStdString(dir_.File("cups-files.conf"))};
        if (root_) {
            server_.start(QStringLiteral("/usr/sbin/cupsd"), args);
        } else {
            args.prepend(QStringLiteral("/usr/sbin/cupsd"));
            args.prepend(QStringLiteral("-n"));
            server_.start(QStringLiteral("sudo"), args);
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000) {
            if (QFile::exists(socket_) &&
                Run(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket_, QStringLiteral("-r")}))
                return true;
            if (server_.state() == QProcess::NotRunning) break;
            QThread::msleep(100);
        }
        reason_ = "cupsd did not start: " + server_.readAllStandardError().toStdString() +
                  ReadFileBytes(dir_.File("log/error_log"));
        return false;
    }

    TempDir dir_;
    QString folder_, socket_, output_;
    QProcess server_;
    bool root_ = false;
    bool ready_ = false;
    std::string reason_;
};

class FakeWindow : public DeviceDialogSource {
public:
    explicit FakeWindow(Reporter& reporter) : model(reporter) {}
    DatabaseModel& Model() override { return model; }
    QString Caption() const override { return QStringLiteral("/srv/Base/город.dbf"); }
    void RowsChanged() override {}
    DatabaseModel model;
};

TEST(PrintQueue, TheListIsPrintedTwiceToAPrivateQueueByName) {
    PrivateCups cups;
    if (!cups.Ready()) GTEST_SKIP() << cups.Reason();

    // Everything that asks CUPS for printers is made after the server is up.
    TPrintListDlg printList;
    QStringList items;
    for (int i = 0; i < printList.CB_Printer->count(); ++i) items << printList.CB_Printer->itemText(i);
    ASSERT_EQ(items, (QStringList{QStringLiteral("По умолчанию"), QString::fromLatin1(kQueue)}));

    TempDir dir;
    CfgClass config(dir.Path());
    RecordingReporter status;
    FakeWindow window(status);
    window.model.Rows = {Row("Мира", "5", 2, 0, SoundKey(1).KeyHex, true),
                         Row("Ленина", "12а", 0, 3, SoundKey(2).KeyHex, true)};
    for (auto& row : window.model.Rows) row.Marked = true;
    platform::SerialPortList ports("", "");
    ExportDlgHooks hooks;
    hooks.runPrintListDlg = [](TPrintListDlg& shown) {
        shown.CB_Printer->setCurrentIndex(shown.CB_Printer->findText(QString::fromLatin1(kQueue)));
        shown.ED_NumCopy->fSetText("2");
        return static_cast<int>(QDialog::Accepted);
    };
    TExportDlg dialog(config, status, ports, printList, hooks);
    dialog.PrepareMode(window, true);
    dialog.ActMenu_PrintListExecute();
    EXPECT_TRUE(status.messages.empty());

    const QString printed = cups.Printed();
    ASSERT_FALSE(printed.isEmpty()) << "the queue wrote nothing";
    EXPECT_EQ(PdfInfo(printed, QStringLiteral("Pages")), QStringLiteral("2")) << "two copies of one page";
    for (int page : {1, 2}) {
        const QString text = PdfText(printed, page, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Список адресов (город)"))) << page << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Мира 5/2-0"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Ленина 12а-3"))) << page;
    }
}

}  // namespace
