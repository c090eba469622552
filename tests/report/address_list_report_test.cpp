// The printed address list, written to PDF and read back as text: its title,
// date line, header cells, columns, pages and address texts.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QPdfWriter>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "address_list_report.h"
#include "pdf_text.h"
#include "temp_dir.h"

using namespace cp1251_literals;

namespace {

// Text arrives as UTF-8 and is stored through cp1251::FromUtf8, the form the record fields hold
// here.
BaseRecord Entry(const std::string& street, const std::string& house, int corpus, int entrance) {
    BaseRecord row;
    row.Street = cp1251::FromUtf8(street);
    row.House = cp1251::FromUtf8(house);
    row.Corpus = corpus;
    row.Entrance = entrance;
    return row;
}

// Streets "Улица 1", "Улица 2", ... house 1.
std::vector<BaseRecord> Numbered(int n) {
    std::vector<BaseRecord> rows;
    // Each street name is distinct, so counting "Улица " and searching for "Улица N 1" both
    // identify single entries.
    for (int i = 1; i <= n; ++i) rows.push_back(Entry("Улица " + std::to_string(i), "1", 0, 0));
    return rows;
}

const QDateTime kWhen(QDate(2026, 3, 5), QTime(14, 7));

class AddressListPdf : public ::testing::Test {
protected:
    // A failed write reports its error text through the EXPECT; the path is returned either way.
    QString Write(const std::vector<BaseRecord>& entries, const QString& caption = QStringLiteral("/Base/город.dbf")) {
        QString error;
        EXPECT_TRUE(WriteAddressListPdf(MakeAddressList(entries, caption, kWhen), pdf, error)) << error.toStdString();
        return pdf;
    }
    static int Count(const QString& text, const QString& what) { return static_cast<int>(text.count(what)); }

    TempDir dir;
    // Every Write in a test goes to this one file, so a loop of writes replaces it each time.
    const QString pdf = QString::fromStdString(dir.File("list.pdf"));
};

TEST(AddressListReport, FileNameIsTheCaptionWithoutFolderModifiedMarkAndExtension) {
    const struct {
        const char* caption;
        const char* name;
    } cases[] = {
        {"C:\\Base\\город.dbf", "город"},
        {"/home/u/Base/город.dbf", "город"},
        {"/home/u/Base/город.dbf*", "город"},
        {"Новая база 3", "Новая база 3"},
        {"Новая база 3*", "Новая база 3"},
        {"/a/ключи.2024.dbf", "ключи"},
        {"/a/.dbf", ""},
    };
    // The folder is cut at either kind of separator and a trailing "*" is dropped. The name then
    // ends at its first dot, so "ключи.2024.dbf" gives "ключи" and "/a/.dbf" gives an empty name,
    // while a caption with no dot stays whole.
    for (const auto& c : cases)
        EXPECT_EQ(ReportFileName(QString::fromUtf8(c.caption)).toStdString(), c.name) << c.caption;
    // Date and time are separated by two blanks.
    EXPECT_EQ(PrintDateTimeText(kWhen).toStdString(), "05.03.2026  14:07");
}

TEST_F(AddressListPdf, TitleDateHeaderAndAddressTexts) {
    Write(
        {Entry("Мира", "5", 2, 0), Entry("Мира", "12а", 0, 3), Entry("Ленина", "0", 0, 0), Entry("Садовая", "", 0, 0)});
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_TRUE(PdfInfo(pdf, QStringLiteral("Page size")).contains(QStringLiteral("(A4)")));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Список адресов (город)"))) << text.toStdString();
    // pdftotext joins the two blanks between date and time.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Дата печати:\\s+05\\.03\\.2026\\s+14:07"))))
        << text.toStdString();
    EXPECT_EQ(Count(text, QStringLiteral("№")), 2) << "a header cell pair over each column";
    EXPECT_EQ(Count(text, QStringLiteral("Адрес")), 2);
    for (const char* address : {"Мира 5/2-0", "Мира 12а-3", "Ленина 0", "Садовая"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(address))) << address << "\n" << text.toStdString();
    // Only the left half of page 1 is read, so the numbers come from the single filled column, 1
    // to 4 in order.
    EXPECT_EQ(LeadingNumbers(PdfLeftHalf(pdf, 1)), (QStringList{"1", "2", "3", "4"})) << "the running line numbers";
    // Arial as designed reaches this system as its metric twin.
    for (const QString& font : PdfFonts(pdf))
        EXPECT_TRUE(font.contains(QStringLiteral("LiberationSans"))) << font.toStdString();
    // Without this check, a PDF with no fonts would pass the loop above.
    EXPECT_FALSE(PdfFonts(pdf).isEmpty());
}

TEST_F(AddressListPdf, CaptionWithoutADotKeepsItsWholeName) {
    Write(Numbered(1), QStringLiteral("Новая база 2*"));
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Список адресов (Новая база 2)")));
}

// 14 entries stay in the first column; 15 are split 8 + 7.
TEST_F(AddressListPdf, ColumnsOfFourteenAndFifteenEntries) {
    const struct {
        int entries;
        int left;
    } cases[] = {{14, 14}, {15, 8}, {99, 50}};
    for (const auto& c : cases) {
        Write(Numbered(c.entries));
        const QString left = PdfLeftHalf(pdf, 1), right = PdfRightHalf(pdf, 1);
        EXPECT_EQ(Count(left, QStringLiteral("Улица ")), c.left) << c.entries;
        EXPECT_EQ(Count(right, QStringLiteral("Улица ")), c.entries - c.left) << c.entries;
        // The last entry on the left and the first on the right follow each other, so the columns
        // are filled in order.
        EXPECT_TRUE(left.contains(QStringLiteral("Улица %1 1").arg(c.left))) << c.entries;
        if (c.entries > c.left) {
            EXPECT_TRUE(right.contains(QStringLiteral("Улица %1 1").arg(c.left + 1)));
        }
        EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    }
}

TEST_F(AddressListPdf, LongListsGoOnToNextPagesWithTheHeaderButNotTheTitle) {
    Write(Numbered(130));
    ASSERT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
    const QString second = PdfText(pdf, 2, 2);
    EXPECT_FALSE(second.contains(QStringLiteral("Список адресов")));
    EXPECT_EQ(Count(second, QStringLiteral("Адрес")), 2);
    // 130 entries break at 65. Page 1 holds 50 in its first column and entries 51 to 65 in its
    // second, which leaves 66 to 130, that is 65 entries, for page 2.
    EXPECT_EQ(Count(second, QStringLiteral("Улица ")), 65) << "50 + 15 on the first, the half from 66 on";
}

TEST_F(AddressListPdf, CopiesFollowEachOther) {
    {
        QPdfWriter writer(pdf);
        // The writer's scope ends before the file is read, so the PDF is complete by then; the 2
        // prints two copies.
        ASSERT_TRUE(PaintAddressList(writer, MakeAddressList(Numbered(3), QStringLiteral("a.dbf"), kWhen), 2));
    }
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
    // Each copy repeats the title, and the caption "a.dbf" is reduced to "a".
    for (int page : {1, 2}) EXPECT_TRUE(PdfText(pdf, page, page).contains(QStringLiteral("Список адресов (a)")));
}

TEST_F(AddressListPdf, AFileThatCannotBeWrittenLeavesAReason) {
    QString error;
    EXPECT_FALSE(WriteAddressListPdf(MakeAddressList(Numbered(1), QStringLiteral("a"), kWhen),
                                     QString::fromStdString(dir.File("no/such/folder.pdf")), error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
