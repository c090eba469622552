// The one parser of the command table: what a row declares is checked before
// its handler runs.
#include <gtest/gtest.h>

#include "Cp1251.h"
#include "cli_options.h"
#include "cli_run.h"

namespace {

const CliCommand kCommand{
    .name = "demo",
    .arguments = "IN",
    .minArgs = 1,
    .maxArgs = 1,
    .options = {{.name = "--db", .valueName = "FILE", .required = true},
                {.name = "--text", .valueName = "TEXT", .kind = OptionKind::kText},
                {.name = "--speed", .valueName = "1..20", .kind = OptionKind::kNumber, .low = 1, .high = 20}},
    .marks = true,
};

struct Case {
    CliArgs args;
    bool ok;
};

TEST(CliOptions, WhatARowDeclaresIsChecked) {
    const std::vector<Case> cases = {
        {{"in", "--db", "a.dbf", "--all"}, true},
        {{"--db=a.dbf", "in", "--mark", "Мира 2", "Ленина 5"}, true},
        {{"in", "--db", "a.dbf", "--mark", "Мира 2", "--speed", "20", "--text="}, true},
        {{"in", "--db", "a.dbf"}, false},                                           // neither --all nor --mark
        {{"in", "--db", "a.dbf", "--mark"}, false},                                 // --mark names nothing
        {{"in", "--db", "a.dbf", "--all", "--mark", "Мира 2"}, false},              // both
        {{"in", "--all"}, false},                                                   // --db is required
        {{"in", "--db=", "--all"}, false},                                          // a path is never empty
        {{"in", "--all", "--db"}, false},                                           // value missing
        {{"--db", "a.dbf", "--all"}, false},                                        // IN missing
        {{"in", "out", "--db", "a.dbf", "--all"}, false},                           // one positional too many
        {{"in", "--db", "a.dbf", "--mark", "Мира 2", "--speed", "3", "x"}, false},  // an option ends the list
        {{"in", "--db", "a.dbf", "--all", "--speed", "0"}, false},
        {{"in", "--db", "a.dbf", "--all", "--speed", "21"}, false},
        {{"in", "--db", "a.dbf", "--all", "--speed", "fast"}, false},
        {{"in", "--db", "a.dbf", "--all", "--speed", "-1"}, false},
        {{"in", "--db", "a.dbf", "--all=yes"}, false},
    };
    for (const auto& c : cases) {
        CliRequest request;
        std::string error;
        EXPECT_EQ(ParseCommandArgs(kCommand, c.args, request, error), c.ok) << ::testing::PrintToString(c.args);
        EXPECT_EQ(error, "");
    }
}

TEST(CliOptions, ValuesArriveConvertedOrAsGiven) {
    CliRequest request;
    std::string error;
    ASSERT_TRUE(ParseCommandArgs(
        kCommand,
        {"путь/вход", "--mark", "Мира 2", "--db=база.dbf", "--mark", "Ленина 5-3", "--text", "Дверь", "--speed=07"},
        request, error));
    EXPECT_EQ(request.positional, CliArgs{"путь/вход"});
    EXPECT_EQ(request.Value("--db"), "база.dbf") << "paths stay as given";
    EXPECT_EQ(request.Value("--text"), cp1251::FromUtf8("Дверь"));
    EXPECT_EQ(request.Number("--speed", 0), 7);
    EXPECT_FALSE(request.marks.all);
    EXPECT_EQ(request.marks.addresses,
              (std::vector<std::string>{cp1251::FromUtf8("Мира 2"), cp1251::FromUtf8("Ленина 5-3")}));

    CliRequest bare;
    ASSERT_TRUE(ParseCommandArgs(kCommand, {"in", "--db", "a", "--all"}, bare, error));
    EXPECT_FALSE(bare.Has("--text"));
    EXPECT_EQ(bare.Value("--text"), "");
    EXPECT_EQ(bare.Number("--speed", 10), 10);
}

TEST(CliOptions, DeviceOptionsAreTakenFirstAndSayWhatIsWrong) {
    const CliCommand command{.name = "dev", .deviceOptions = true};
    CliRequest request;
    std::string error;
    ASSERT_TRUE(
        ParseCommandArgs(command, {"--emulate-device=img", "--emulate-port", "3", "--trace", "t.vcd"}, request, error));
    EXPECT_TRUE(request.device.emulate);
    EXPECT_EQ(request.device.image, "img");
    EXPECT_EQ(request.device.port, 3);
    EXPECT_EQ(request.device.trace, "t.vcd");

    CliRequest bad;
    EXPECT_FALSE(ParseCommandArgs(command, {"--emulate-port", "3"}, bad, error));
    EXPECT_NE(error, "") << "a device option error comes with its own message";
}

TEST(CliOptions, UsageLinesComeFromTheRow) {
    EXPECT_EQ(CommandUsage(kCommand), "demo IN --db FILE (--all | --mark ADDRESS...) [--text TEXT] [--speed 1..20]");
    const CliRun help = RunArgs({"export-nbx4", "--help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_EQ(help.out, "usage: vestorin-cli export-nbx4 IN OUT (--all | --mark ADDRESS...)\n");
    const CliRun group = RunArgs({"device", "erase"});
    EXPECT_EQ(group.status, kExitBadArguments);
    EXPECT_NE(group.err.find("usage: vestorin-cli device write --db FILE"), std::string::npos) << group.err;
}

}  // namespace
