// vestorin-cli print-list: the address list as a PDF file, read back.
#include <gtest/gtest.h>

#include <QString>

#include "cli_common.h"
#include "cli_run.h"
#include "db_fixtures.h"
#include "key_database.h"
#include "pdf_text.h"
#include "reporter.h"
#include "temp_dir.h"

namespace {

class CliPrintList : public ::testing::Test {
protected:
    void SetUp() override {
        NullReporter report;
        DatabaseModel model(report);
        model.Rows = {Row("Мира", "5", 2, 0, "1400000000000000", true),
                      Row("Мира", "10", 0, 3, "0200000000000000", true),
                      Row("Ленина", "7", 0, 0, "0300000000000000", false)};
        ASSERT_TRUE(SaveKeyDatabase(model, keys));
    }
    QString Pdf() const { return QString::fromStdString(pdf); }

    TempDir dir;
    const std::string keys = dir.File("город.dbf");
    const std::string pdf = dir.File("список.pdf");
};

TEST_F(CliPrintList, MarkedAddressesAsTheDialogPrintsThem) {
    const CliRun run = RunArgs({"print-list", "--db", keys, "--mark", "Мира 5/2-0", "Ленина 7", "--pdf", pdf});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    const QString text = PdfText(Pdf());
    EXPECT_TRUE(text.contains(QStringLiteral("Список адресов (город)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Дата печати:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Мира 5/2-0")));
    EXPECT_FALSE(text.contains(QStringLiteral("Мира 10-3"))) << "not marked";
    EXPECT_TRUE(text.contains(QStringLiteral("Ленина 7"))) << "its only key is made its default on opening";

    ASSERT_EQ(RunArgs({"print-list", "--db", keys, "--all", "--pdf", pdf}).status, kExitOk);
    EXPECT_EQ(LeadingNumbers(PdfLeftHalf(Pdf(), 1)), (QStringList{"1", "2", "3"}));
}

TEST_F(CliPrintList, NothingToPrintOrNowhereToWrite) {
    NullReporter report;
    DatabaseModel empty(report);
    const std::string none = dir.File("пусто.dbf");
    ASSERT_TRUE(SaveKeyDatabase(empty, none));
    CliRun run = RunArgs({"print-list", "--db", none, "--all", "--pdf", pdf});
    EXPECT_EQ(run.status, kExitBadArguments);
    EXPECT_EQ(run.err, "vestorin-cli: Нет данных для печати cписка адресов!\n");
    EXPECT_TRUE(ReadFileBytes(pdf).empty()) << "no file";

    run = RunArgs({"print-list", "--db", keys, "--all", "--pdf", dir.File("no/such/folder/list.pdf")});
    EXPECT_EQ(run.status, kExitWriteFailed);
    EXPECT_NE(run.err.find("Ошибка при записи файла!"), std::string::npos) << run.err;
    EXPECT_EQ(RunArgs({"print-list", "--db", keys, "--all"}).status, kExitBadArguments) << "--pdf is required";
}

}  // namespace
