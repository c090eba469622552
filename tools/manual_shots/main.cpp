// Takes the manual's pictures from the real windows: a main window over a
// small key database in a scratch start folder, the emulated ORB-31 on COM1.
// Message boxes the device commands show are answered as a user would.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <memory>

#include "Cp1251.h"
#include "EmulatedSerialPort.h"
#include "ExtMaskEdit.h"
#include "SerialPortList.h"
#include "ValidateEdit.h"
#include "add_streets_dialog.h"
#include "child_form.h"
#include "config.h"
#include "control_types.h"
#include "export_dialog.h"
#include "key_database.h"
#include "key_text.h"
#include "main_form.h"
#include "question_dialog.h"
#include "reporter.h"

namespace {

struct SampleAddress {
    const char* street;
    const char* house;
    int corpus;
    int entrance;
    int keys;
    const char* comment;
};

// Streets of a small town's service round; a few keys per entrance.
const SampleAddress kAddresses[] = {
    {"Ленина", "12а", 0, 1, 2, "у консьержа"},
    {"Ленина", "12а", 0, 2, 1, ""},
    {"Ленина", "14", 0, 1, 1, ""},
    {"Ленина", "14", 0, 3, 2, "новый замок с мая"},
    {"Мира", "5", 1, 2, 3, ""},
    {"Мира", "5", 2, 1, 1, ""},
    {"Мира", "7/1", 0, 4, 1, "код 34К"},
    {"Садовая", "3", 0, 1, 2, ""},
    {"Садовая", "18б", 0, 2, 1, ""},
    {"Советская", "41", 0, 1, 1, "председатель ТСЖ"},
    {"Советская", "41", 0, 2, 2, ""},
    {"Тихая", "9", 0, 0, 1, "частный дом"},
    {"Школьная", "2", 3, 1, 1, ""},
    {"Школьная", "2", 3, 2, 1, ""},
};

std::string WriteSampleDatabase(const std::string& path) {
    NullReporter report;
    DatabaseModel model(report);
    int n = 0;
    for (const SampleAddress& a : kAddresses)
        for (int k = 0; k < a.keys; ++k) {
            BaseRecord row;
            row.Street = cp1251::FromUtf8(a.street);
            row.House = cp1251::FromUtf8(a.house);
            row.Corpus = a.corpus;
            row.Entrance = a.entrance;
            // Serial numbers of the kind door keys carry, family code 01 last.
            char key[17];
            ++n;
            const unsigned serial = 0x2F41A3u * static_cast<unsigned>(n) + 0x1C07u;
            std::snprintf(key, sizeof key, "000000%06X%02X01", serial & 0xFFFFFF, (n * 0x5B) & 0xFF);
            row.KeyHex = key;
            SetKeyCrc(row.KeyHex, false);
            row.Report = k == 0 ? cp1251::FromUtf8(a.comment) : std::string();
            row.KeyDef = k == 0;
            model.Rows.push_back(row);
        }
    SaveKeyDatabase(model, path);
    return path;
}

// Lets the event loop run for `ms` milliseconds.
void Wait(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Types `text` into whatever has the keyboard, key by key, as the keyboard would.
void Type(const QString& text) {
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        if (!target) return;
        const int key = c.isDigit()                         ? Qt::Key_0 + c.digitValue()
                        : c == QLatin1Char('/')             ? Qt::Key_Slash
                        : c == QLatin1Char('-')             ? Qt::Key_Minus
                        : c == QLatin1Char(' ')             ? Qt::Key_Space
                        : c.isLetter() && c.unicode() < 128 ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                                                            : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        QApplication::processEvents();
    }
}

bool Save(QWidget& widget, const QString& folder, const char* name,
          const QRect& part = QRect(QPoint(0, 0), QSize(-1, -1))) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (widget.grab(part).save(path)) {
        std::printf("%s\n", path.toLocal8Bit().constData());
        return true;
    }
    std::fprintf(stderr, "could not save %s\n", path.toLocal8Bit().constData());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QTemporaryDir start;
    QDir::setCurrent(start.path());
    CfgClass config(start.path().toStdString());
    const auto device = std::make_shared<EmulatedDevice>();  // the port list holds it weakly
    AddEmulatedPort(platform::SerialPortList::System(), 1, device);

    MainFormHooks hooks;
    hooks.checkSingleInstance = [](const std::string&) { return true; };
    TMainForm form(config, std::move(hooks));
    form.resize(1280, 800);
    form.show();
    // Device results come in message boxes; the user reads them and presses OK.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    answer.start(300);
    Wait(800);
    // The menu bar and the tool bar: an empty frame says nothing more.
    bool ok = Save(form, out, "main_window.png", QRect(0, 0, 480, form.ToolBarMain->geometry().bottom() + 6));

    QDir(start.path()).mkdir(QStringLiteral("Базы"));
    form.OpenDatabaseFile(WriteSampleDatabase(start.filePath(QStringLiteral("Базы/город.dbf")).toStdString()));
    auto* window = qobject_cast<TChildForm*>(form.ChildForms().value(0));
    if (!window) {
        std::fprintf(stderr, "the sample database did not open\n");
        return 1;
    }
    // The addresses of Ленина and Мира marked, as Space on their lines leaves them: the
    // mark of an address is on its first row.
    const BaseRecord* previous = nullptr;
    for (BaseRecord& row : window->Model().Rows) {
        const bool first = !previous || !SameAddress(*previous, row);
        if (first && (row.Street == cp1251::FromUtf8("Ленина") || row.Street == cp1251::FromUtf8("Мира")))
            row.Marked = true;
        previous = &row;
    }
    window->UpdateViews(false);
    Wait(500);
    ok = Save(form, out, "database_window.png") && ok;

    // "Добавить новый адрес", typed as the manual tells: the street, then 12/3-4 in the house field.
    bool dialogSaved = false;
    form.Dialogs().runAddStreets = [&](TAddStreetsDlg& addDialog) {
        addDialog.show();
        Wait(300);
        addDialog.CB_Streets->setFocus();
        addDialog.CB_Streets->lineEdit()->selectAll();
        Type(QStringLiteral("Садовая"));
        addDialog.ED_House->setFocus();
        Type(QStringLiteral("12/3-4"));
        addDialog.ME_KeyHex->setFocus();
        Type(QStringLiteral("1C3A9F2E"));
        addDialog.ED_Report->setFocus();
        Type(QStringLiteral("у консьержа"));
        Wait(300);
        dialogSaved = Save(addDialog, out, "address_dialog.png");
        addDialog.hide();
        return static_cast<int>(mrCancel);
    };
    window->ActMenu_NewRecord->trigger();
    ok = dialogSaved && ok;

    TQuestionDlg& question = *form.Dialogs().QuestionDlg;
    question.SetQuestion(cp1251::FromUtf8("город.dbf*"));
    question.show();
    Wait(300);
    ok = Save(question, out, "save_question.png") && ok;
    question.hide();

    TExportDlg& dialog = *form.Dialogs().ExportDlg;
    dialog.PrepareMode(*window, true);
    dialog.MEMO_Report->setPlainText(QStringLiteral("Ключи ул. Ленина и Мира, мастер Петров, 12.03"));
    dialog.show();
    Wait(3000);  // the first poll finds the device
    ok = Save(dialog, out, "device_write.png") && ok;
    dialog.ActMenu_ExportToDeviceExecute();
    Wait(500);
    dialog.hide();

    dialog.PrepareMode(*window, false);
    dialog.show();
    Wait(1000);
    dialog.BTN_ReadMemoryClick();
    Wait(500);
    ok = Save(dialog, out, "device_read.png") && ok;
    dialog.hide();
    return ok ? 0 : 1;
}
