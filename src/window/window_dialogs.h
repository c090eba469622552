#pragma once
// The dialogs of the database windows that live for the whole run: made once
// at start-up, reused, each holding only the window it serves at the moment.
// The main window owns them. How a modal dialog is run goes through the
// hooks here, so that tests answer instead of a user.

#include <functional>
#include <string>

class CfgClass;
class QFileDialog;
class QString;
class QWidget;
class Reporter;
class TAddStreetsDlg;
class TExportDlg;
class TPrintListDlg;
class TQuestionDlg;
namespace platform {
class SerialPortList;
}

struct WindowDialogs {
    TQuestionDlg* QuestionDlg = nullptr;  // asks whether to save a modified window that closes
    TPrintListDlg* PrintListDlg = nullptr;
    TExportDlg* ExportDlg = nullptr;  // writes to and reads from the device
    // Addresses and keys typed and edited, streets renamed.
    TAddStreetsDlg* AddStreetsDlg = nullptr;

    // Runs the save question; its modal result: mrOk "Сохранить", mrYes
    // "Сохранить как", mrNo "Нет", mrCancel "Отмена" (also Esc and closing it).
    std::function<int(TQuestionDlg& dialog)> runQuestion;
    // Runs a prepared file dialog; the chosen file as a native path, "" when cancelled.
    std::function<std::string(QFileDialog& dialog)> runFileDialog;
    // Runs the device dialog, set up for a window; its modal result is not used.
    std::function<void(TExportDlg& dialog)> runExportDlg;
    // Asks a confirmation: question icon, Yes and No, caption "Сообщение";
    // true for Yes. `text` is shown as it is.
    std::function<bool(QWidget* parent, const QString& text)> confirm;
    // Runs the address dialog, prepared for a window; its modal result: mrOk
    // (Enter) or mrCancel (Esc, closing it).
    std::function<int(TAddStreetsDlg& dialog)> runAddStreets;
};

// Makes the dialogs with `owner` as their parent and fills in the hooks left
// empty with the real thing. The device dialog keeps its settings in
// `config`, reports on `status` and looks for the device on `ports`.
void CreateWindowDialogs(WindowDialogs& dialogs, QWidget* owner, CfgClass& config, Reporter& status,
                         platform::SerialPortList& ports);
