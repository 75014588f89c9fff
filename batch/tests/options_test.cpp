// The command line read left to right: which answer each argument list gets, and what a run is
// given. The messages themselves are checked end to end in batch_tool_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "options.h"

namespace korvane::batch {
namespace {

// Turns lists of argument texts into what the parser takes, and compares what parseCommandLine
// makes of them with fixed expectations. One test reduces each result to a single string and runs
// through a table of command lines, so it covers which answer wins and the exact wording of
// errors. The other opens the result as RunOptions and reads its fields, which that string leaves
// out. The tests share no state, and each parse starts from a fresh argument list.
std::vector<sys::Argument> arguments(const std::vector<std::string>& texts) {
    std::vector<sys::Argument> args;
    for (const std::string& text : texts)
        args.push_back({text, sys::NativeString(text.begin(), text.end())});
    return args;
}

// What a command line comes to, in a word: "help", "version", "run", or the usage error's message.
std::string answer(const std::vector<std::string>& texts) {
    // The result holds one alternative at a time, so the order of the tests below does not matter.
    // The message is copied into the returned string before this local goes away.
    const CommandLine line = parseCommandLine(arguments(texts));
    if (std::holds_alternative<ShowHelp>(line)) return "help";
    if (std::holds_alternative<ShowVersion>(line)) return "version";
    if (const auto* error = std::get_if<UsageError>(&line)) return error->message;
    // Whatever is none of the three above counts as a run, so an alternative added to CommandLine
    // would also come out as "run" until it gets a branch here.
    return "run";
}

// Two kinds of error are told apart by order. One that an option causes by itself beats a later
// --help or --version: "--code=2011 --help" gives the error, "--code 2010 --help" the help. One
// that depends on another option has to wait for the end of the line, since "--bars 16 --sheet
// s.html" is a run although --sheet comes after --bars.
TEST(CommandLine, AnsweredWhereTheFirstAnswerStands) {
    // The whole message is compared, so a change of wording in the parser must be made here too.
    // An empty value still counts as given: "--project=" twice is a repeat, while "--sheet=" is
    // refused for want of a name.
    const struct {
        std::vector<std::string> args;
        std::string answer;
    } cases[] = {
        {{}, "run"},
        {{"--help", "--bogus"}, "help"},
        {{"--bogus", "--help"}, "unknown option '--bogus'"},
        {{"--jobs", "0", "--version"},
         "--jobs takes a whole number of threads from 1 to 256; not '0'"},
        {{"--version", "--help"}, "version"},
        {{"--", "--help"}, "run"},
        {{"--help=1"}, "unknown option '--help=1'"},
        {{"--check=1"}, "unknown option '--check=1'"},
        {{"--checks"}, "unknown option '--checks'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-", "--", "-x"}, "one schedule at a time; '-x' is extra"},
        {{"--sheet", "a.html", "--sheet=b.html"}, "one sheet at a time"},
        {{"--sheet", "a.html", "--sheet"}, "one sheet at a time"},
        {{"--sheet"}, "--sheet needs a file name"},
        {{"--sheet="}, "--sheet needs a file name"},
        {{"--jobs"}, "--jobs needs a number of threads"},
        {{"--check", "--bars"}, "--bars needs a list of diameters"},
        {{"--check", "--bars="},
         "--bars takes diameters in mm separated by commas, such as 16,20,25; not ''"},
        {{"--bars", "16"}, "--bars is for the checks: give --check or --sheet with it"},
        {{"--bars", "16", "--sheet", "s.html"}, "run"},
        {{"--title", "t"}, "--title is for the sheet: give --sheet with it"},
        {{"--project="}, "--project is for the sheet: give --sheet with it"},
        {{"--sheet", "s.html", "--title"}, "--title needs a text"},
        {{"--title=a", "--sheet=s.html", "--title", "a"}, "one --title at a time"},
        {{"--project=", "--project=", "--sheet=s.html"}, "one --project at a time"},
        {{"--sheet=s.html", "--title", "", "--project", "P"}, "run"},
        {{"--check", "--bars", "12,11.99"},
         "--bars takes main bars of at least 12 mm (GB 50010 9.3.1); not '11.99'"},
        {{"--check", "--bars", "x,10"},
         "--bars takes diameters in mm separated by commas, such as 16,20,25; not 'x,10'"},
        {{"--check", "--bars", "12"}, "run"},
        {{"--structure=other"}, "--structure is for the checks: give --check or --sheet with it"},
        {{"--check", "--structure=frames"}, "--structure takes frame or other; not 'frames'"},
        {{"--check", "--structure", "other"}, "run"},
        {{"--code", "2010"}, "run"},
        {{"--code"}, "--code needs the year of a code"},
        {{"--code=2011", "--help"},
         "--code takes 2010 for GB 50010-2010 (2015 edition); not '2011'"},
        {{"--code", "2010", "--help"}, "help"},
        // What the options cannot do together is answered once they are all read.
        {{"--code=2010", "--check", "--jobs", "x"},
         "--jobs takes a whole number of threads from 1 to 256; not 'x'"},
        {{"--check", "--code=2010"}, "run"},
        {{"--sheet", "s.html", "--code", "2010", "--structure", "other"}, "run"},
        {{"--code", "2010", "--bars", "16"},
         "--bars is for the checks: give --check or --sheet with it"},
        // The results file and the worksheet of a workbook schedule.
        {{"-o", "r.xlsx", "s.csv"}, "run"},
        {{"--output=r.csv"}, "run"},
        {{"-o"}, "-o needs a file name"},
        {{"--output="}, "--output needs a file name"},
        {{"--output", "a.csv", "-o", "b.xlsx"}, "one output file at a time"},
        {{"--sheet", "x.html", "-o", "x.html"}, "--output and --sheet name the same file"},
        {{"--worksheet", "柱表", "s.XLSX"}, "run"},
        {{"--worksheet"}, "--worksheet needs a worksheet name"},
        {{"--worksheet", "S", "s.csv"},
         "--worksheet is for a schedule that is an Excel workbook (.xlsx)"},
        {{"--worksheet", "S"}, "--worksheet is for a schedule that is an Excel workbook (.xlsx)"},
    };
    for (const auto& c : cases) {
        std::string args;
        // The brackets keep the arguments apart in a failure message and make an empty one
        // visible, as [].
        for (const std::string& arg : c.args) args += " [" + arg + "]";
        EXPECT_EQ(answer(c.args), c.answer) << args;
    }
}

TEST(CommandLine, WhatARunIsGiven) {
    // The result is kept in a named local because get_if returns a pointer into it, which the
    // checks below go on using.
    const CommandLine line =
        parseCommandLine(arguments({"--jobs=3", "--sheet", "--check", "--bars", "25,32",
                                    "--structure=other", "--jobs", "1", "--", "--help"}));
    const auto* run = std::get_if<RunOptions>(&line);
    // Stops the test here, since the lines after it dereference the pointer.
    ASSERT_NE(run, nullptr);
    // A value given as an argument of its own is taken whatever it looks like.
    ASSERT_TRUE(run->sheet);
    EXPECT_EQ(run->sheet->text, "--check");
    // The word --check was used up as the value of --sheet, so it must not switch the checks on as
    // well.
    EXPECT_FALSE(run->check);
    // Both diameters are whole numbers that a double holds exactly, so comparing with == is sound.
    EXPECT_EQ(run->bars, (std::vector<double>{25, 32}));
    EXPECT_EQ(run->structure, checks::Structure::Other);
    EXPECT_EQ(run->jobs, 1u);  // the last one given
    EXPECT_EQ(run->method, Method::Window);
    ASSERT_TRUE(run->schedule);
    // After "--" even --help is an operand, here the schedule's name.
    EXPECT_EQ(run->schedule->text, "--help");

    // With no arguments the result is still a run, with every field tested below unset or false.
    const CommandLine none = parseCommandLine({});
    const auto* plain = std::get_if<RunOptions>(&none);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->schedule || plain->sheet || plain->bars || plain->jobs || plain->check ||
                 plain->structure || plain->title || plain->project);
    // The method has a value without --code too: Window is the default.
    EXPECT_EQ(plain->method, Method::Window);

    // The title block's texts as given, a text that looks like an option too.
    const CommandLine titled = parseCommandLine(
        arguments({"--sheet=s.html", "--title", "--check", "--project=一号楼 = 主楼"}));
    const auto* block = std::get_if<RunOptions>(&titled);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->title, "--check");
    // The option ends at the first '='; the later one and the spaces around it belong to the
    // value.
    EXPECT_EQ(block->project, "一号楼 = 主楼");
    EXPECT_FALSE(block->check);

    const CommandLine code = parseCommandLine(arguments({"--code", "2010", "-"}));
    const auto* byCode = std::get_if<RunOptions>(&code);
    ASSERT_NE(byCode, nullptr);
    // Only --code moves the method away from the Window seen in the runs above.
    EXPECT_EQ(byCode->method, Method::Code2010);
}

}  // namespace
}  // namespace korvane::batch
