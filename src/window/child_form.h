#pragma once
// TChildForm: the database window. It owns the rows of one database and
// shows them in two grids: the addresses on the left, the keys of the
// current address on the right. The derived lists, the selection rules and
// the command states live below it (DatabaseViews, AddressSelection,
// ComputeCommandStates); the form translates grid events into them and
// paints what they say.
//
// While it works through a long loop that lets messages run (loading,
// ordering), the window is busy: its controls take no input, its commands do
// nothing, and a request to close it is carried out once the work is done.

#include <QFont>
#include <QIcon>
#include <QSet>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FileIdentity.h"
#include "address_dialog_owner.h"
#include "address_dialog_rules.h"
#include "address_selection.h"
#include "command_states.h"
#include "database_views.h"
#include "device_dialog_source.h"
#include "duplicate_index.h"
#include "filter_search.h"
#include "painters.h"
#include "paste_checks.h"
#include "records.h"
#include "undo_history.h"

class DatabaseWindowHost;
class QAction;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class RowsEdit;
class StringGrid;
class TGradientCheck;
class TShadowLabel;
class TXpButton;

// How a save went. A window may close after kSaved and kNothingToSave only.
enum class SaveOutcome { kSaved, kFailed, kCancelled, kNothingToSave };

class TChildForm : public QWidget, public DeviceDialogSource, public AddressDialogOwner {
    Q_OBJECT
public:
    explicit TChildForm(DatabaseWindowHost& host, QWidget* parent = nullptr);
    ~TChildForm() override;

    // The refresh every command ends with: with `resort` the rows are first
    // put into the program's order; then the filtered rows, the address
    // lines, both grids, the counters and the command states.
    void UpdateViews(bool resort);
    // An unsaved change: "*" after the caption.
    void SetModified();
    // The caption is the file name again, without "*".
    void SetSaved();
    bool Modified() const { return modified_; }

    // The key database file (native path), "" while never saved.
    const std::string& FileName() const { return fileName_; }
    // Binds the window to a file; the caption shows it.
    void SetFileName(const std::string& path);
    // True when `path` reaches the file this window shows, by whatever path.
    bool ShowsFile(const std::string& path) const;
    // Reads the file into the rows, gives every address one default key and
    // puts the rows in order: 1, or 0 (unreadable) or -1 (not a key
    // database), reported on the status line. The window is busy meanwhile.
    int LoadFile(const std::string& path);

    bool Busy() const { return busyDepth_ > 0; }

    SaveOutcome ActMenu_SaveExecute();
    SaveOutcome ActMenu_SaveAsExecute();
    void ActMenu_CloseExecute();
    void ActMenu_ExportToNBX4Execute();
    // The device dialog, in write or read mode, for this window.
    void ActMenu_ExportToDeviceExecute();
    void ActMenu_ReadMemoryDeviceExecute();
    // Sizes the MDI frame the window was put into and follows its activation.
    void AttachFrame(QMdiSubWindow* frame);
    // Each time the window becomes active: the designed width of a restored
    // window and of the address panel.
    void FormActivate();

    // DeviceDialogSource.
    DatabaseModel& Model() override { return model_; }
    QString Caption() const override { return windowTitle(); }
    // Keys read from the device were added: one default per address, the
    // rows in order, the window modified.
    void RowsChanged() override;

    const DatabaseViews& Views() const { return views_; }
    const AddressSelection& Selection() const { return selection_; }
    DatabaseWindowHost& Host() { return host_; }

    // Controls of the form.
    QToolBar* tbtlbr1 = nullptr;  // the window's tool bar
    QSplitter* SPL_Grids = nullptr;
    QWidget* PNL_Streets = nullptr;
    QWidget* PNL_Keys = nullptr;
    QToolBar* TBToolbar1 = nullptr;  // over the addresses
    QToolBar* TBToolbar2 = nullptr;  // over the keys
    StringGrid* SG_Streets = nullptr;
    StringGrid* SG_Keys = nullptr;
    TGradientCheck* CHG_Status = nullptr;
    TShadowLabel* SL_CountFilterRecords = nullptr;
    TShadowLabel* SL_CountAllRecords = nullptr;
    TShadowLabel* SL_CountSelected = nullptr;
    QLabel* SL_FilterStreets = nullptr;
    QLabel* SL_FilterSelected = nullptr;
    QMenu* PM_StreetsGridMenu = nullptr;
    QMenu* PM_KeysGridMenu = nullptr;
    QFileDialog* DLG_SaveAs = nullptr;  // made when first needed

    // Commands. Those whose feature this build lacks stay disabled.
    QAction* ActMenu_Close = nullptr;
    QAction* ActMenu_Save = nullptr;
    QAction* ActMenu_SaveAs = nullptr;
    QAction* ActMenu_ExportToDevice = nullptr;
    QAction* ActMenu_ExportToNBX4 = nullptr;
    QAction* ActMenu_ReadMemoryDevice = nullptr;
    QAction* ActMenu_NewRecord = nullptr;
    QAction* ActMenu_EditRecord = nullptr;
    QAction* ActMenu_DeleteRecord = nullptr;
    QAction* ActMenu_RenameStreet = nullptr;
    QAction* ActMenu_NewKey = nullptr;
    QAction* ActMenu_EditKey = nullptr;
    QAction* ActMenu_DeleteKey = nullptr;
    QAction* ActMenu_KeyDefault = nullptr;
    QAction* ActMenu_Select = nullptr;
    QAction* ActMenu_Unselect = nullptr;
    QAction* ActMenu_DeleteSelect = nullptr;
    QAction* ActMenu_DeleteUnselect = nullptr;
    QAction* ActMenu_Copy = nullptr;
    QAction* ActMenu_Paste = nullptr;
    QAction* ActMenu_CopyClipboard = nullptr;
    QAction* ActMenu_CopyKey = nullptr;
    QAction* ActMenu_PasteKey = nullptr;
    QAction* ActMenu_CopyClipboardKeys = nullptr;

    // Column colours and fonts as set at creation; ApplyRowColors varies
    // them per line.
    std::array<QColor, 5> StreetColColors;
    std::array<QFont, 5> StreetColFonts;
    std::array<QColor, 5> StreetFontColors;
    std::array<QColor, 3> KeyColColors;
    std::array<QFont, 3> KeyColFonts;
    std::array<QColor, 3> KeyFontColors;

    // The styles of one address grid line: false when the line shows no address.
    bool ApplyRowColors(int line, std::array<CellStyle, 5>& styles) const;

    // Repaints with the current selection and updates the commands that
    // need exactly one selected line.
    void UpdateSingleAddressCommands();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class BusyScope;

    void CreateLayout();
    void CreateStatusPanel(QWidget* parent);
    void SetUpStreetsGrid();
    void SetUpKeysGrid();
    void CreateActions();
    void CreateToolBars();
    void CreatePopupMenus();
    QAction* MakeAction(int picture, const QString& caption, const QString& hint);
    // A command whose handler exists; the others stay disabled.
    void Build(QAction* action) { built_.insert(action); }
    void SetCommandEnabled(QAction* action, bool enabled);

    void FillStreetsGrid();
    void BuildKeyRows(int line);
    void FillKeysGrid();
    void UpdateCommandStates();
    void SelectCurrentLine(int line = -1);

    // Grid handlers.
    void SG_StreetsDrawCell(int col, int row, QPainter& canvas, const QRect& rect, unsigned state);
    void SG_KeysDrawCell(int col, int row, QPainter& canvas, const QRect& rect, unsigned state);
    void SG_StreetsSelectCell(int col, int row, bool& canSelect);
    void SG_StreetsMouseDown(Qt::MouseButton button, unsigned shift, int x, int y);
    void SG_StreetsMouseMove(unsigned shift, int x, int y);
    void SG_StreetsMouseWheel(bool down, bool& handled);
    void SG_StreetsKeyDown(int& key, unsigned shift);
    void SG_StreetsKeyPress(char& key);
    void SG_KeysMouseDown(Qt::MouseButton button, unsigned shift, int x, int y);
    void SG_KeysMouseMove(unsigned shift, int x, int y);
    void SG_KeysKeyDown(int& key, unsigned shift);
    void SG_KeysKeyPress(char& key);
    void SG_KeysDblClick();
    void SPL_GridsMoved();

    std::string WindowName() const;
    std::string ChooseSaveFile(const QString& title);
    void BeginBusy();
    void EndBusy();

    DatabaseWindowHost& host_;
    DatabaseModel model_;
    DatabaseViews views_{model_};
    AddressSelection selection_;
    bool modified_ = false;
    std::string fileName_;
    platform::FileIdentity fileId_;  // of fileName_ when last read or written
    QSet<QAction*> built_;
    int busyDepth_ = 0;
    bool closeWanted_ = false;  // a close that came while busy

    // Editing: the commands of the address and key lists, the routines they
    // share, and the address dialog's owner (child_form_editing.cpp).
public:
    void ActMenu_NewRecordExecute();
    void ActMenu_EditRecordExecute();
    void ActMenu_DeleteRecordExecute();
    void ActMenu_RenameStreetExecute();
    void ActMenu_NewKeyExecute();
    void ActMenu_EditKeyExecute();
    void ActMenu_DeleteKeyExecute();
    void ActMenu_KeyDefaultExecute();
    // A row of Rows with the address and key of `row` exists; unless quiet
    // the status line says so. Answered from the views' address index, or
    // from an index of Rows while the views do not show every row.
    bool IsDuplicateRow(const BaseRecord& row, bool quiet) override;
    // The address line of `address` becomes current and the only selected
    // one; its index, or -1 when no line shows it.
    int FindAddedAddress(const BaseRecord& address);
    // Gives `address` a default key when none of its rows has one.
    void EnsureDefaultKey(const BaseRecord& address);

    // AddressDialogOwner.
    const std::vector<std::string>& StreetChoice() const override { return model_.Streets; }
    void AppendRow(const BaseRecord& row) override;
    void RowAddedByDialog(const BaseRecord& row, bool appended) override;

private:
    void ConnectEditingCommands();
    // The row of Rows behind the current address line or key line, or -1.
    int CurrentAddressRow() const;
    int CurrentKeyRow() const;
    // Prepares the address dialog for this window and runs it; its modal result.
    int RunAddressDialog(AddressDialogMode mode, const BaseRecord& row = {});
    bool Confirm(const std::string& text);
    // After a default key was deleted: the key on the current key line of its address, or else its first row.
    void PassDefaultOn(const BaseRecord& address);
    // The key on the current key line becomes its address's default; after a
    // deletion as the rest of that step.
    void ChooseDefaultKey(bool afterDelete);

    // Address and key of Rows for IsDuplicateRow while the views leave rows
    // out; dropped at every refresh, which every change of Rows ends with,
    // and made again when next asked.
    std::unique_ptr<DuplicateIndex> duplicates_;

    // Clipboard exchange and the spreadsheet import (child_form_clipboard.cpp).
public:
    void ActMenu_CopyExecute();
    void ActMenu_PasteExecute();
    void ActMenu_CopyClipboardExecute();
    void ActMenu_CopyKeyExecute();
    void ActMenu_PasteKeyExecute();
    void ActMenu_CopyClipboardKeysExecute();
    // The import of spreadsheet text; its button is never shown.
    void BTN_ImportExcelClick();
    // Paste and Paste keys from the clipboard's text, parsed again only when
    // the clipboard has changed.
    void UpdatePasteCommands();
    const PasteChecks& PasteCheck() const { return pasteChecks_; }

    QPushButton* BTN_ImportExcel = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ConnectClipboardCommands();
    void PlaceImportButton();
    void FormPaint();
    std::vector<BaseRecord> SelectedAddressLines() const;
    // Adds the clipboard's text with `add`, which may let messages run, as
    // one undo step `stepName`, then refreshes; a malformed text is reported
    // (false).
    bool AddClipboardText(const std::string& stepName, const std::function<bool(std::string_view, RowsEdit&)>& add);
    // Each command's whole change of Rows.
    bool PasteAddressRows(std::string_view text, RowsEdit& edit);
    bool PasteKeyRows(std::string_view text, const BaseRecord& address, RowsEdit& edit);
    bool ImportSpreadsheetRows(std::string_view text, RowsEdit& edit);

    PasteChecks pasteChecks_;

    // Marks, filters and quick search (child_form_tools.cpp, child_form_marks.cpp) and
    // undo (child_form_undo.cpp).
public:
    QWidget* PNL_Tools = nullptr;
    TGradientCheck* CHG_FilterSelect = nullptr;
    TGradientCheck* CHG_FilterStreets = nullptr;
    QLineEdit* ED_FilterStreets = nullptr;
    TGradientCheck* CHG_SearchStreets = nullptr;
    QLineEdit* ED_SearchStreets = nullptr;
    TXpButton* BTN_SearchStreets = nullptr;
    TGradientCheck* CHG_SearchKeys = nullptr;
    QLineEdit* ED_SearchKeys = nullptr;
    TXpButton* BTN_SearchKeys = nullptr;
    QAction* ActMenu_Undo = nullptr;
    QAction* ActMenu_Redo = nullptr;

    void ActMenu_SelectExecute();
    void ActMenu_UnselectExecute();
    void ActMenu_DeleteSelectExecute();
    void ActMenu_DeleteUnselectExecute();
    void ActMenu_UndoExecute();
    void ActMenu_RedoExecute();

    // Makes line i of the address list current and its only selected line.
    void GoToAddressLine(int i);
    void GoToFirstAddress();

    // A command that changes stored data changes the rows in `change`, through
    // the edit (see RowsEdit), as one step that Undo takes back under
    // `stepName` (CP1251, "удаление ключа"). Rows appended through AppendRow
    // or after RowsChanging belong to it. When the rows changed the views are
    // refreshed without a reorder (the edit reorders where the command does)
    // and the caption's "*" follows; true then.
    bool ChangeRows(const std::string& stepName, const std::function<void(RowsEdit&)>& change);
    // The same without the refresh. With `join` the change is the rest of the
    // newest step (a command's follow-up after its refresh).
    bool RecordChange(const std::string& stepName, const std::function<void(RowsEdit&)>& change, bool join = false);
    const UndoHistory& History() const { return undo_; }
    // The device dialog is about to append keys read from the device.
    void RowsChanging() override;

private:
    void ConnectMarkCommands();
    void ConnectUndoCommands();
    void CreateToolsPanel();
    void PlaceUndoCommands();
    void UpdateToolStates(const CommandStates& states);
    FilterState CurrentFilter() const;
    void BuildFilteredRows();
    void CHG_FilterSelectClick();
    void CHG_FilterStreetsClick();
    void ED_FilterStreetsChange();
    void ED_SearchStreetsChange();
    void BTN_SearchStreetsClick();
    void BTN_SearchKeysClick();
    void SearchKeys(bool wrapped);
    void DeleteLines(bool marked, const QString& question, const std::string& stepName);
    void ShowModifiedState();
    void UpdateUndoCommands();
    void ShowUndoResult(bool done, const std::string& message);

    UndoHistory undo_;
    // Where the rows appended since the last step begin (the device dialog
    // and the address dialog append before the window records); SIZE_MAX none.
    std::size_t appendedFrom_ = SIZE_MAX;
};

// Makes the window busy for one scope.
class BusyScope {
public:
    explicit BusyScope(TChildForm& form) : form_(form) { form_.BeginBusy(); }
    ~BusyScope() { form_.EndBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TChildForm& form_;
};
