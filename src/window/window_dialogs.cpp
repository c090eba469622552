/*
 * Creates the run-long dialogs and fills in only the pointers and hooks a caller has not already
 * set, so tests can supply their own dialogs or answers first and keep them.
 */
#include "window_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "add_streets_dialog.h"
#include "export_dialog.h"
#include "print_list_dialog.h"
#include "question_dialog.h"

void CreateWindowDialogs(WindowDialogs& dialogs, QWidget* owner, CfgClass& config, Reporter& status,
                         platform::SerialPortList& ports) {
    if (!dialogs.QuestionDlg) dialogs.QuestionDlg = new TQuestionDlg(owner);
    if (!dialogs.PrintListDlg) dialogs.PrintListDlg = new TPrintListDlg(owner);
    // Created after the print-list dialog, because it is given a reference to that dialog.
    if (!dialogs.ExportDlg) dialogs.ExportDlg = new TExportDlg(config, status, ports, *dialogs.PrintListDlg, {}, owner);
    if (!dialogs.AddStreetsDlg) dialogs.AddStreetsDlg = new TAddStreetsDlg(owner);
    if (!dialogs.runAddStreets) dialogs.runAddStreets = [](TAddStreetsDlg& dialog) { return dialog.exec(); };
    if (!dialogs.runExportDlg) dialogs.runExportDlg = [](TExportDlg& dialog) { dialog.exec(); };
    if (!dialogs.runQuestion) dialogs.runQuestion = [](TQuestionDlg& dialog) { return dialog.exec(); };
    if (!dialogs.confirm)
        dialogs.confirm = [](QWidget* parent, const QString& text) {
            return QMessageBox::question(parent, QStringLiteral("Сообщение"), text,
                                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        };
    if (!dialogs.runFileDialog)
        dialogs.runFileDialog = [](QFileDialog& dialog) {
            // Any result other than acceptance, or an accepted dialog with no selection, gives the
            // empty string.
            if (dialog.exec() != QDialog::Accepted) return std::string();
            const QStringList files = dialog.selectedFiles();
            // QFile::encodeName gives the path in the local 8-bit file name encoding.
            return files.isEmpty() ? std::string() : QFile::encodeName(files.first()).toStdString();
        };
}
