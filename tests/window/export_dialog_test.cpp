// The device dialog driven as a user drives it, headless, on the emulated
// ORB-31: both modes, the commands and what they leave in the device, the
// report text's limit, import, the port poll, closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include "ComboBoxPng.h"
#include "GradientCheck.h"
#include "PngCheckBox.h"
#include "ShadowLabel.h"
#include "XpButton.h"
#include "db_fixtures.h"
#include "device_fixtures.h"
#include "device_memory.h"
#include "export_dialog_rig.h"
#include "string_grid.h"

using namespace cp1251_literals;

namespace {

using Memory = Orb31Emulator::Memory;

// `n` addresses "Улица i" 1-1, each with its default key (the key number i)
// and a second key that is not the default; the first `marked` are marked.
std::vector<BaseRecord> Addresses(int n, int marked) {
    // Each street i gives two rows, the default key first, so rows.size() - 2 is always the
    // default row. With n=2 and marked=1 the rows are: street 1 default (marked), street 1 second
    // key, street 2 default, street 2 second key; only the first is marked.
    std::vector<BaseRecord> rows;
    for (int i = 1; i <= n; ++i) {
        rows.push_back(Row("Улица " + std::to_string(i), "1", 0, 1, SoundKey(i).KeyHex, true));
        rows.push_back(Row("Улица " + std::to_string(i), "1", 0, 1, SoundKey(1000 + i).KeyHex, false));
        rows[rows.size() - 2].Marked = i <= marked;
    }
    return rows;
}

// Each test gets a fresh rig, so ports, device memory and recorded boxes do not carry over between
// tests.
class ExportDialog : public ::testing::Test, protected ExportDialogRig {
protected:
    void OpenForWriting(std::vector<BaseRecord> rows) {
        window.model.Rows = std::move(rows);
        // Write mode. PrepareMode can be called again on the same dialog to reload the grid from
        // the model's current rows.
        dialog.PrepareMode(window, true);
        dialog.show();
    }
    void OpenForReading() {
        dialog.PrepareMode(window, false);
        dialog.show();
    }
    // Typed one character at a time, Cyrillic too.
    void TypeReport(const QString& text) {
        dialog.MEMO_Report->setFocus();
        // Each character is sent as a key event that carries its text, so Cyrillic letters reach
        // the memo as typed input and pass through the dialog's length check.
        for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, dialog.MEMO_Report, Qt::Key_unknown, QString(ch), {});
    }
};

TEST_F(ExportDialog, WriteModeShowsTheEntriesOfTheMarkedAddresses) {
    std::vector<BaseRecord> rows = {
        Row("Мира", "0", 0, 0, SoundKey(1).KeyHex, true), Row("Мира", "12а", 2, 3, SoundKey(2).KeyHex, true),
        Row("Садовая", "", 0, 4, SoundKey(3).KeyHex, true), Row("Тихая", "5", 0, 0, SoundKey(4).KeyHex, true)};
    // The fourth row stays unmarked, so the grid holds the header and three lines.
    for (std::size_t i = 0; i < 3; ++i) rows[i].Marked = true;
    OpenForWriting(rows);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Загрузка данных в прибор ORB-31");
    EXPECT_TRUE(dialog.SG_Address->isVisible());
    EXPECT_TRUE(dialog.BTN_ExportToDevice->isVisible() && dialog.BTN_PrintList->isVisible());
    EXPECT_FALSE(dialog.SG_Keys->isVisible() || dialog.BTN_ReadMemory->isVisible() || dialog.BTN_Import->isVisible());
    EXPECT_TRUE(dialog.BTN_ClearMemory->isVisible());
    EXPECT_FALSE(dialog.MEMO_Report->isReadOnly());
    const StringGrid& grid = *dialog.SG_Address;
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(Line(grid, 0), (std::vector<std::string>{"№", "Улица", "Дом", "Корпус", "Подъезд"}));
    EXPECT_EQ(Line(grid, 1), (std::vector<std::string>{"1", "Мира", "-", "-", "-"})) << "house 0 shows as -";
    EXPECT_EQ(Line(grid, 2), (std::vector<std::string>{"2", "Мира", "12а", "2", "3"}));
    EXPECT_EQ(Line(grid, 3), (std::vector<std::string>{"3", "Садовая", "", "-", "4"})) << "no house shows empty";
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.Row(), 1);
    // With an empty report the counter shows the full 224 characters.
    EXPECT_EQ(cp1251::ToUtf8(dialog.SL_RestChars->Caption()), "224");
    // The house 12а as the database window shows it: the letter in dark red.
    const QImage shown = dialog.SG_Address->viewport()->grab().toImage();
    auto darkRedIn = [&shown](const QRect& cell) {
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (shown.pixelColor(x, y) == QColor(0xC8, 0, 0)) return true;
        return false;
    };
    EXPECT_TRUE(darkRedIn(grid.CellRect(2, 2)));
    EXPECT_FALSE(darkRedIn(grid.CellRect(2, 3)));

    // Marked addresses without a default key: only the header.
    for (auto& row : rows) row.KeyDef = false;
    OpenForWriting(rows);
    EXPECT_EQ(grid.RowCount(), 1);
    // Without data lines the header is not kept as a fixed row.
    EXPECT_EQ(grid.FixedRows(), 0);
    EXPECT_EQ(Line(grid, 0)[1], "Улица");
}

// 0, 1 and 99 entries through the button: what the device holds afterwards
// and what the user is told.
TEST_F(ExportDialog, WritesZeroOneAndNinetyNineEntries) {
    for (int n : {0, 1, 99}) {
        boxes.clear();
        // The n=0 case still needs one marked address. Clearing its default key leaves Entries
        // empty, so the empty write is tested through the button as well.
        std::vector<BaseRecord> rows = Addresses(std::max(n, 1), std::max(n, 1));
        if (n == 0)
            for (auto& row : rows) row.KeyDef = false;  // a marked address without a default key
        OpenForWriting(rows);
        ASSERT_EQ(dialog.Entries().size(), static_cast<std::size_t>(n));
        TypeReport(QStringLiteral("Код подъезда %1").arg(n));
        const Memory before = Image();
        Click(dialog.BTN_ExportToDevice);
        // The device stores the report as CP1251 followed by a terminating zero byte.
        const std::string report = "Код подъезда "_cp + std::to_string(n) + '\0';
        // WrittenImage derives the expected memory from the image before the write, the cell list
        // of the entries and the report.
        EXPECT_EQ(Image(), WrittenImage(before, WriteCellList(dialog.Entries()), report)) << n << " entries";
        EXPECT_EQ(LastMessage(), "Запись в прибор успешна!") << n;
        ASSERT_EQ(boxes.size(), 1u) << n;
        EXPECT_EQ(boxes[0].caption, "Сообщение");
        // After the write the controls are enabled again, the device status gauge is hidden and no
        // override cursor is left.
        EXPECT_TRUE(dialog.BTN_ExportToDevice->isEnabled()) << "the controls come back";
        EXPECT_FALSE(dialog.CHG_DeviceStatus->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is gone";
    }
}

TEST_F(ExportDialog, MoreMarkedAddressesThanCellsTakeTheFirst99) {
    // 101 marked addresses give 99 entries and 100 grid rows, the header included.
    OpenForWriting(Addresses(101, 101));
    EXPECT_EQ(dialog.Entries().size(), 99u);
    EXPECT_EQ(dialog.SG_Address->RowCount(), 100);
    EXPECT_EQ(Messages().back(), "Размер отмеченных адресов только 99 ячеек!");
}

// At 224 characters the counter shows 0 and typing stops, Backspace too;
// Delete still shortens the text.
TEST_F(ExportDialog, ReportCounterAndItsLimit) {
    OpenForWriting(Addresses(1, 1));
    // 220 characters leave 4. Return costs 2, so 2 remain. Of "яяя" only two letters fit, which
    // brings the text to 220 + 2 + 2 = 224.
    TypeReport(QString(220, QLatin1Char('a')));
    EXPECT_EQ(cp1251::ToUtf8(dialog.SL_RestChars->Caption()), "4");
    QTest::keyClick(dialog.MEMO_Report, Qt::Key_Return);
    EXPECT_EQ(cp1251::ToUtf8(dialog.SL_RestChars->Caption()), "2") << "a line break is CR LF in the device";
    TypeReport(QStringLiteral("яяя"));
    EXPECT_EQ(dialog.ReportText().size(), 224u);
    EXPECT_EQ(cp1251::ToUtf8(dialog.SL_RestChars->Caption()), "0");
    // At the limit each of these keys leaves the length unchanged, Backspace included.
    for (int key : {Qt::Key_Backspace, Qt::Key_Return, Qt::Key_A}) {
        QTest::keyClick(dialog.MEMO_Report, static_cast<Qt::Key>(key));
        EXPECT_EQ(dialog.ReportText().size(), 224u) << "key " << key;
    }
    // Delete at the start removes one 'a' (223, counter 1), and then one more letter fits.
    dialog.MEMO_Report->moveCursor(QTextCursor::Start);
    QTest::keyClick(dialog.MEMO_Report, Qt::Key_Delete);
    EXPECT_EQ(cp1251::ToUtf8(dialog.SL_RestChars->Caption()), "1");
    QTest::keyClick(dialog.MEMO_Report, Qt::Key_B);
    EXPECT_EQ(cp1251::ToUtf8(dialog.SL_RestChars->Caption()), "0") << "below the limit typing works again";
    // setPlainText bypasses the key limit, so 230 characters show 224 − 230 = −6.
    dialog.MEMO_Report->setPlainText(QString(230, QLatin1Char('x')));
    EXPECT_EQ(cp1251::ToUtf8(dialog.SL_RestChars->Caption()), "-6") << "a longer text can be pasted";
}

TEST_F(ExportDialog, ClearThenReadOfTheClearedDevice) {
    Memory full = Image();
    // Fills all 99 cells, so the clear has something to erase.
    for (int c = 1; c < 100; ++c) PutKey(full, c, SoundKey(c).KeyHex);
    SetImage(full);
    OpenForReading();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Чтение памяти прибора ORB-31");
    EXPECT_TRUE(dialog.MEMO_Report->isReadOnly());
    EXPECT_FALSE(dialog.BTN_Import->isEnabled());
    Click(dialog.BTN_ClearMemory);
    EXPECT_EQ(LastMessage(), "Очищение памяти прибора успешно!");
    Memory cleared;
    // The cleared image the test expects: bytes before 800 are 0xFF, and from 800 on, where these
    // tests place the report text, they are zero.
    cleared.fill(0xFF);
    std::fill(cleared.begin() + 800, cleared.end(), 0);
    EXPECT_EQ(Image(), cleared);

    Click(dialog.BTN_ReadMemory);
    EXPECT_TRUE(dialog.Entries().empty());
    EXPECT_EQ(dialog.SG_Keys->RowCount(), 1);
    EXPECT_FALSE(dialog.BTN_Import->isEnabled()) << "nothing to import";
    EXPECT_TRUE(dialog.MEMO_Report->toPlainText().isEmpty());
    // The single box is the one from the clear; the read adds none.
    EXPECT_EQ(boxes.size(), 1u) << "the read of a cleared device says nothing";
}

// Five keys into a database without such rows: A1 … A5; twelve keys whose
// first the database holds as A01: B01 … B12. The dialog closes with OK.
TEST_F(ExportDialog, ReadThenImport) {
    const struct {
        int keys;
        std::vector<BaseRecord> rows;
        std::string first, last;
    } cases[] = {
        {5, {Row("Мира", "1", 0, 0, SoundKey(500).KeyHex, true)}, "A1", "A5"},
        {12, {Row("A01", "", 0, 0, SoundKey(1).KeyHex, true)}, "B01", "B12"},
    };
    for (const auto& c : cases) {
        Memory image;
        image.fill(0xFF);
        // Cells 1…keys get keys; the rest stay 0xFF.
        for (int k = 1; k <= c.keys; ++k) PutKey(image, k, SoundKey(k).KeyHex);
        const std::string report = "Подъезды с кодом"_cp;
        std::copy(report.begin(), report.end(), image.begin() + 800);
        // The report follows at 800 and ends with a zero byte, as the write test expects.
        image[800 + report.size()] = 0;
        SetImage(image);
        window.model.Rows = c.rows;
        // The window outlives each case, so the counter is reset before the next import.
        window.rowsChanged = 0;
        OpenForReading();
        Click(dialog.BTN_ReadMemory);
        ASSERT_EQ(dialog.Entries().size(), static_cast<std::size_t>(c.keys));
        EXPECT_EQ(dialog.SG_Keys->RowCount(), c.keys + 1);
        EXPECT_EQ(Line(*dialog.SG_Keys, 1), (std::vector<std::string>{"1", SpaceKeyText(SoundKey(1).KeyHex)}));
        EXPECT_EQ(dialog.MEMO_Report->toPlainText().toStdString(), "Подъезды с кодом");
        ASSERT_TRUE(dialog.BTN_Import->isEnabled());
        Click(dialog.BTN_Import);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(LastMessage(), "Импортировано " + std::to_string(c.keys) + " ключей");
        EXPECT_EQ(window.rowsChanged, 1);
        // The count the window saw equals the rows present before the import.
        EXPECT_EQ(window.rowsWhenChanging, c.rows.size()) << "the window is told before the keys come";
        std::vector<std::string> streets;
        for (const auto& row : window.model.Rows)
            if (row.Street.size() <= 3 && row.House.empty()) streets.push_back(row.Street);
        EXPECT_NE(std::find(streets.begin(), streets.end(), c.first), streets.end()) << c.first;
        EXPECT_NE(std::find(streets.begin(), streets.end(), c.last), streets.end()) << c.last;
        // Exactly one new row per key read.
        EXPECT_EQ(window.model.Rows.size(), c.rows.size() + static_cast<std::size_t>(c.keys));
    }
}

// While the window settles the default keys of the imported rows, the
// dialog takes no second import, no read and no Esc.
TEST_F(ExportDialog, NothingStartsWhileTheImportedRowsSettle) {
    Memory image;
    image.fill(0xFF);
    for (int k = 1; k <= 3; ++k) PutKey(image, k, SoundKey(k).KeyHex);
    SetImage(image);
    window.model.Rows = {Row("Мира", "1", 0, 0, SoundKey(500).KeyHex, true)};
    OpenForReading();
    Click(dialog.BTN_ReadMemory);
    ASSERT_TRUE(dialog.BTN_Import->isEnabled());
    // Each read reports "Чтение памяти...", so the count of that text shows whether a read ran.
    auto reads = [this] {
        const auto texts = Messages();
        return std::count(texts.begin(), texts.end(), "Чтение памяти...");
    };
    const auto readsBefore = reads();
    // Runs inside RowsChanged, so during the import. The flag keeps a nested import, if one did
    // start, from repeating the attempts.
    window.whileSettling = [this, tried = false]() mutable {
        if (tried) return;  // a nested import would otherwise try again, and again
        tried = true;
        Click(dialog.BTN_Import);
        Click(dialog.BTN_ReadMemory);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    Click(dialog.BTN_Import);
    EXPECT_EQ(window.rowsChanged, 1);
    // One original row plus the three keys.
    EXPECT_EQ(window.model.Rows.size(), 4u) << "the three keys once";
    EXPECT_EQ(reads(), readsBefore) << "no read ran";
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isEnabled()) << "ready for the next time";
}

TEST_F(ExportDialog, AFaultyCheckByteIsShownInABox) {
    Memory image;
    image.fill(0xFF);
    std::string bad = SoundKey(2).KeyHex;
    // Changes the first hex digit of key 2 in every case ('0' becomes '1', anything else becomes
    // '0'), so its check byte no longer matches.
    bad[0] = bad[0] == '0' ? '1' : '0';
    PutKey(image, 1, SoundKey(1).KeyHex);
    PutKey(image, 2, bad);
    SetImage(image);
    OpenForReading();
    Click(dialog.BTN_ReadMemory);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Возможна ошибка при чтении памяти прибора!\nОшибка CRC в ключе №: 2  [" + SpaceKeyText(bad) + "]");
    EXPECT_EQ(boxes[0].caption, "Ошибка");
    EXPECT_EQ(boxes[0].icon, MessageIcon::Error);
    // The faulty key is still listed and still importable.
    EXPECT_EQ(dialog.Entries().size(), 2u) << "the keys stay";
    EXPECT_TRUE(dialog.BTN_Import->isEnabled());
}

TEST_F(ExportDialog, AbsentDeviceForEachCommand) {
    // With the device disconnected, the poll clears the online box and each command only reports
    // on the status line.
    device->Access([](Orb31Emulator& e) { e.SetConnected(false); });
    OpenForWriting(Addresses(2, 2));
    dialog.TMR_OnlineComPortTimer();
    EXPECT_FALSE(dialog.CHB_ComOnLine->Checked());
    Click(dialog.BTN_ExportToDevice);
    EXPECT_EQ(LastMessage(), "Подключите прибор!");
    Click(dialog.BTN_ClearMemory);
    EXPECT_EQ(LastMessage(), "Подключите прибор!");
    OpenForReading();
    Click(dialog.BTN_ReadMemory);
    EXPECT_EQ(LastMessage(), "Подключите прибор!");
    EXPECT_TRUE(boxes.empty());
    // None of the recorded messages may be of the success kind.
    for (const auto& m : status.messages) EXPECT_NE(m.kind, kMessageSuccess) << cp1251::ToUtf8(m.text);
}

// Ports that come and go between two polls; only ports 1 and 2 are offered,
// and the configured one is chosen.
TEST_F(ExportDialog, PortsAppearAndDisappearBetweenPolls) {
    OpenForWriting(Addresses(1, 1));
    auto items = [this] {
        std::vector<std::string> texts;
        for (int i = 0; i < dialog.CB_ComPorts->count(); ++i)
            texts.push_back(dialog.CB_ComPorts->itemText(i).toStdString());
        return texts;
    };
    EXPECT_EQ(items(), std::vector<std::string>{"1"});
    EXPECT_TRUE(dialog.CHB_ComOnLine->Checked());
    EXPECT_EQ(dialog.CB_ComPorts->ListIndexesPng(), std::vector<std::string>{"1"});

    auto second = std::make_shared<EmulatedDevice>();
    // Port 2's device is absent and port 3's is present, yet only ports 1 and 2 are listed.
    second->Access([](Orb31Emulator& e) { e.SetConnected(false); });
    AddEmulatedPort(ports, 2, second);
    AddEmulatedPort(ports, 3, std::make_shared<EmulatedDevice>());
    config.ComPort = 2;
    dialog.TMR_OnlineComPortTimer();
    EXPECT_EQ(items(), (std::vector<std::string>{"1", "2"}));
    // Per item "1" for port 1, whose device answers, and "0" for port 2, whose device does not.
    EXPECT_EQ(dialog.CB_ComPorts->ListIndexesPng(), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(dialog.CB_ComPorts->currentText().toStdString(), "2");

    ports.RemovePort(1);
    dialog.TMR_OnlineComPortTimer();
    EXPECT_EQ(items(), std::vector<std::string>{"2"});
    EXPECT_FALSE(dialog.CHB_ComOnLine->Checked());
    ports.RemovePort(2);
    dialog.TMR_OnlineComPortTimer();
    // After both removals the list is empty.
    EXPECT_TRUE(items().empty());
    Click(dialog.BTN_ClearMemory);
    EXPECT_EQ(LastMessage(), "Подключите прибор!") << "the empty choice reads as port 1";
    // With nothing chosen, the clear uses port 1 and stores it in the configuration.
    EXPECT_EQ(config.ComPort, 1);
}

// The port of the last operation is in the configuration file once the
// dialog closes, Esc included.
TEST_F(ExportDialog, ClosingWritesTheConfiguration) {
    AddEmulatedPort(ports, 2, std::make_shared<EmulatedDevice>());
    OpenForReading();
    // Index 1 is port 2; the clear stores it in the configuration.
    dialog.CB_ComPorts->setCurrentIndex(1);
    Click(dialog.BTN_ClearMemory);
    EXPECT_EQ(config.ComPort, 2);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A new CfgClass reads the file, which shows the port was written to disk.
    CfgClass reread(dir.Path());
    ASSERT_TRUE(reread.ReadConfig());
    EXPECT_EQ(reread.ComPort, 2);
    // The emulated bus line is low once the dialog has closed its port.
    EXPECT_FALSE(dialog.Operations().Bus().DataLineHigh()) << "the port is closed";
}

TEST_F(ExportDialog, CopyAndSaveBothGrids) {
    OpenForWriting({Row("Мира", "5", 2, 0, SoundKey(1).KeyHex, true)});
    // The row was marked after the first open, so PrepareMode runs again to show it.
    window.model.Rows[0].Marked = true;
    dialog.PrepareMode(window, true);
    dialog.ActMenu_CopyClipboardExecute();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "№\tУлица\tДом\tКорпус\tПодъезд\t\n1\tМира\t5\t2\t-\t\n");
    saveAs = dir.File("адреса.txt");
    dialog.ActMenu_SaveToFileExecute();
    EXPECT_EQ(cp1251::ToUtf8(ReadFileBytes(saveAs)), "№\tУлица\tДом\tКорпус\tПодъезд\t\r\n1\tМира\t5\t2\t-\t\r\n");
    EXPECT_EQ(filters.back().toStdString(), "Текстовый файл (*.txt)");

    Memory image;
    image.fill(0xFF);
    PutKey(image, 1, SoundKey(7).KeyHex);
    SetImage(image);
    OpenForReading();
    Click(dialog.BTN_ReadMemory);
    dialog.ActMenu_CopyClipboardKeysExecute();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "№\tКлюч\t\n1\t" + SpaceKeyText(SoundKey(7).KeyHex) + "\t\n");
    saveAs = dir.File("ключи.txt");
    dialog.ActMenu_SaveToFileKeysExecute();
    EXPECT_EQ(cp1251::ToUtf8(ReadFileBytes(saveAs)), "№\tКлюч\t\r\n1\t" + SpaceKeyText(SoundKey(7).KeyHex) + "\t\r\n");
}

TEST_F(ExportDialog, RightPressOnADataLineOpensTheGridMenu) {
    OpenForWriting(Addresses(3, 3));
    StringGrid& grid = *dialog.SG_Address;
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, grid.CellRect(1, 0).center());
    EXPECT_FALSE(dialog.PM_AddressGridMenu->isVisible()) << "not on the header";
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, grid.CellRect(1, 2).center());
    EXPECT_TRUE(dialog.PM_AddressGridMenu->isVisible());
    // The menu is hidden so it does not stay open over the rest of the test.
    dialog.PM_AddressGridMenu->hide();
    QStringList captions;
    for (QAction* action : dialog.PM_AddressGridMenu->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(captions.join(QLatin1Char('|')).toStdString(),
              "Копировать в буфер|-|Сохранить в файл|-|Печать списка адресов|Предварительный просмотр|-|Записать "
              "информацию в прибор");
}

}  // namespace
