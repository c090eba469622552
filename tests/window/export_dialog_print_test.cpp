// Printing and previewing the address list from the device dialog; what is
// printed goes to a PDF file and is read back.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QTest>

#include <QToolButton>

#include "ValidateEdit.h"
#include "XpButton.h"
#include "db_fixtures.h"
#include "device_fixtures.h"
#include "export_dialog_rig.h"
#include "pdf_text.h"

using namespace cp1251_literals;

namespace {

// Fixture for printing from the device dialog. Every member used here other than OpenWith and
// Printed comes from ExportDialogRig: the dialog, its source window, the print-list dialog, the
// status reporter, the output file and the hooks that answer dialogs.
class ExportDialogPrint : public ::testing::Test, protected ExportDialogRig {
protected:
    // Fills the window's model with `entries` marked rows named "Улица 1" and so on, all with
    // house 5. Only the first row has corpus 2, so the tests can check the "5/2-0" form. The
    // dialog is then prepared from the window and shown; 0 entries leaves the list empty.
    void OpenWith(int entries) {
        window.model.Rows.clear();
        for (int i = 1; i <= entries; ++i) {
            window.model.Rows.push_back(
                Row("Улица " + std::to_string(i), "5", i == 1 ? 2 : 0, 0, SoundKey(i).KeyHex, true));
            window.model.Rows.back().Marked = true;
        }
        dialog.PrepareMode(window, true);
        dialog.show();
    }
    // Only tells whether the output file exists, so a case that must print nothing needs the file
    // removed beforehand.
    bool Printed() const { return QFile::exists(printedPdf); }
};

TEST_F(ExportDialogPrint, TheListGoesToThePrinterWithItsCopies) {
    OpenWith(15);
    QTest::mouseClick(dialog.BTN_PrintList, Qt::LeftButton);
    ASSERT_EQ(printCaptions.size(), 1u);
    EXPECT_EQ(printCaptions[0].toStdString(), "Печать Списка адресов");
    ASSERT_TRUE(Printed());
    EXPECT_EQ(PdfInfo(printedPdf, QStringLiteral("Pages")), QStringLiteral("1"));
    const QString text = PdfText(printedPdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Список адресов (город)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Дата печати:\\s+05\\.03\\.2026\\s+09:30"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Улица 1 5/2-0"))) << "corpus 2, entrance 0";
    // Fifteen entries fit on one page in two halves. The left half gets the odd one: 8 numbered
    // lines on the left and 7 on the right.
    EXPECT_EQ(LeadingNumbers(PdfLeftHalf(printedPdf, 1)).size(), 8);
    EXPECT_EQ(LeadingNumbers(PdfRightHalf(printedPdf, 1)).size(), 7);
    EXPECT_TRUE(status.messages.empty());
}

// A copy count emptied or not a number prints once; 0 prints nothing and
// says nothing; 3 prints three; Cancel prints nothing.
TEST_F(ExportDialogPrint, CopyCounts) {
    // pages is the page count expected in the PDF. Three entries fill one page, so it equals the
    // number of copies printed.
    const struct {
        std::string copies;
        int answer;
        int pages;  // 0: nothing printed
    } cases[] = {{"", QDialog::Accepted, 1},
                 {"abc", QDialog::Accepted, 1},
                 {"3", QDialog::Accepted, 3},
                 {"0", QDialog::Accepted, 0},
                 {"2", QDialog::Rejected, 0}};
    OpenWith(3);
    for (const auto& c : cases) {
        // Without this, a file left by the previous case would pass as printed by this one.
        QFile::remove(printedPdf);
        copies = c.copies;
        printAnswer = c.answer;
        dialog.ActMenu_PrintListExecute();
        EXPECT_EQ(Printed(), c.pages > 0) << "copies '" << c.copies << "'";
        if (c.pages > 0) {
            EXPECT_EQ(PdfInfo(printedPdf, QStringLiteral("Pages")), QString::number(c.pages)) << c.copies;
        }
    }
    EXPECT_TRUE(status.messages.empty());
}

TEST_F(ExportDialogPrint, NothingToPrint) {
    OpenWith(0);
    dialog.ActMenu_PrintListExecute();
    dialog.ActMenu_PreviewExecute();
    ASSERT_EQ(status.messages.size(), 2u);
    for (const auto& m : status.messages) {
        // The first letter of the second word is the Latin c.
        EXPECT_EQ(m.text, "Нет данных для печати "_cp + "c" + "писка адресов!"_cp);
        EXPECT_EQ(m.kind, kMessageInfo);
    }
    EXPECT_TRUE(printCaptions.empty());
    EXPECT_FALSE(Printed());
}

// The preview shows the list and exports it as a PDF file.
TEST_F(ExportDialogPrint, PreviewExportsAPdf) {
    OpenWith(2);
    // A caption ending in "*" should reach the title without the star, as "(Новая база 4)".
    window.caption = QStringLiteral("Новая база 4*");
    saveAs = dir.File("список.pdf");
    bool exported = false;
    // Runs while the preview is shown. It finds the export action by its object name and triggers
    // it, and the PDF is then expected at saveAs.
    onPreview = [&](QPrintPreviewDialog& preview) {
        QAction* pdf = preview.findChild<QAction*>(QStringLiteral("ExportPdf"));
        ASSERT_NE(pdf, nullptr);
        EXPECT_EQ(pdf->text().toStdString(), "Экспорт в PDF");
        pdf->trigger();
        exported = true;
    };
    dialog.ActMenu_PreviewExecute();
    ASSERT_TRUE(exported);
    const QString text = PdfText(QString::fromStdString(saveAs));
    EXPECT_TRUE(text.contains(QStringLiteral("Список адресов (Новая база 4)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Улица 2 5")));
    EXPECT_EQ(filters.back().toStdString(), "PDF (*.pdf)");
    EXPECT_EQ(LastMessage(), "Список адресов записан в файл");
}

TEST_F(ExportDialogPrint, PrintDialogStartsWithTheDefaultPrinterAndOneCopy) {
    EXPECT_EQ(printList.CB_Printer->itemText(0).toStdString(), "По умолчанию");
    EXPECT_EQ(printList.CB_Printer->currentIndex(), 0);
    EXPECT_EQ(printList.ED_NumCopy->Text(), "1");
    EXPECT_EQ(printList.Copies(), 1);
    // One click up takes the count from 1 to 2. The three clicks down then go 1, 0, 0, so the
    // count stops at zero instead of going negative.
    QTest::mouseClick(printList.UpDown_NumCopyUp, Qt::LeftButton);
    EXPECT_EQ(printList.Copies(), 2);
    for (int i = 0; i < 3; ++i) QTest::mouseClick(printList.UpDown_NumCopyDown, Qt::LeftButton);
    EXPECT_EQ(printList.ED_NumCopy->Text(), "0") << "no fewer than 0";
}

}  // namespace
