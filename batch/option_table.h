// The options of korvane-batch, one row each: the parser follows the table and the help is drawn
// from it, so an option cannot be parsed without being explained.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "language.h"

namespace korvane::batch::option_table {

enum class Option {
    Check,
    Sheet,
    Title,
    Project,
    Bars,
    Structure,
    Governing,
    Jobs,
    Lenient,
    Code,
    Output,
    Worksheet,
    Help,
    Version
};

struct OptionInfo {
    Option option;
    std::string_view name;
    // What the option takes, as the list of options names it; empty for an option on its own.
    std::string_view value;
    // The same on the usage line; nullopt for an option that the line leaves out.
    std::optional<std::string_view> usageValue;
    // What a missing value is said to be: "--NAME needs ...".
    Text valueNeeded;
    // Its lines in the help; a line of a list name in braces, such as "  {check columns}", stands
    // for that list, wrapped at its own indentation, and a word's name in braces, such as
    // "{standard bars}", for its text (kHelpLists and kHelpWords).
    Text help;
};

inline constexpr Text kNothing{"", ""};
inline constexpr Text kFileName = KORVANE_TEXT("batch", "a file name");

inline constexpr OptionInfo kOptions[] = {
    {Option::Check, "--check", "", "", kNothing,
     KORVANE_TEXT("help",
                  "add the code checks of each calculated row after fault:\n"
                  "  {check columns}\n"
                  "(minimum steel per face, one layer of bars along b, side bars, total steel\n"
                  "ratio, axial compression ratio, out-of-plane and in-plane capacity; check\n"
                  "is ok or the failures, for example \"rho 5.3% > 5%\"). A column\n"
                  "seismic_grade, empty or 1 to 4, sets the seismic minimum steel and the\n"
                  "limit of the axial compression ratio; a column position, empty, middle,\n"
                  "side or corner (corner and frame-supporting columns), sets the row of the\n"
                  "seismic minimum.")},
    {Option::Sheet, "--sheet", "SHEET", "SHEET.html", kFileName,
     KORVANE_TEXT("help",
                  "also write the calculation sheet of every row, with the checks, as one\n"
                  "HTML file SHEET (summary first, then a page a column)")},
    {Option::Title, "--title", "TEXT", "TEXT", KORVANE_TEXT("batch", "a text"),
     KORVANE_TEXT("help",
                  "the title of the sheet, in a title block on its summary page with the\n"
                  "project and the fields to sign (design, checking, approval, date)")},
    {Option::Project, "--project", "TEXT", "TEXT", KORVANE_TEXT("batch", "a text"),
     KORVANE_TEXT("help", "the project's name in the sheet's title block")},
    {Option::Bars, "--bars", "LIST", "LIST", KORVANE_TEXT("batch", "a list of diameters"),
     KORVANE_TEXT("help",
                  "the bar diameters to choose from, in mm, at least 12, for example\n"
                  "16,20,25 ({standard bars} when not given)")},
    {Option::Structure, "--structure", "KIND", "KIND", KORVANE_TEXT("batch", "frame or other"),
     KORVANE_TEXT("help",
                  "the structural system for the seismic checks: frame (a frame structure,\n"
                  "the default) or other (frames of frame-shear wall, frame-core tube and\n"
                  "tube-in-tube structures)")},
    {Option::Governing, "--governing", "COLUMN", "COLUMN",
     KORVANE_TEXT("batch", "the name of a column"),
     KORVANE_TEXT("help",
                  "the rows with the same text in the carried column COLUMN (the column\n"
                  "mark, say) are the load combinations of one column, anywhere in the\n"
                  "schedule: one layer of bars, the lightest that passes every check of\n"
                  "every combination, and one row a column, that of the governing\n"
                  "combination, with the checks (--check is implied), then combinations\n"
                  "(their count) and governing (its line). A fault of one combination\n"
                  "faults its column's row, naming the line. The sheet has a page a\n"
                  "column, with all its combinations.")},
    {Option::Jobs, "--jobs", "N", "N", KORVANE_TEXT("batch", "a number of threads"),
     KORVANE_TEXT("help",
                  "calculate on N threads (default: one a processor core available);\n"
                  "the output and the messages are the same, byte for byte, as with\n"
                  "--jobs 1, and at most about 64 MiB are in flight")},
    {Option::Lenient, "--lenient", "", "", kNothing,
     KORVANE_TEXT("help",
                  "read each cell as the window reads its box, as the tool did before:\n"
                  "\"3,000\" as 3, an empty cell or a text as 0, no test of N and M, and\n"
                  "blank rows calculated. Without it a cell holds a number only when all\n"
                  "of it is one (full-width digits read too), any other is its row's\n"
                  "fault; N must be above 0, M is taken by its magnitude, and rows with\n"
                  "every cell empty are skipped.")},
    {Option::Code, "--code", "YEAR", "YEAR", KORVANE_TEXT("batch", "the year of a code"),
     KORVANE_TEXT("help",
                  "design by the code of YEAR in place of the window's method; YEAR is\n"
                  "{code years}, whose schedule has the columns\n"
                  "  {code 2010 inputs}\n"
                  "(M1 may be left out, or a cell of it empty, for M1 = M2; M in place of M2\n"
                  "and M1 for equal end moments; concrete {concrete grades}; steel\n"
                  "{steel grades}).\n"
                  "After the other columns the output holds\n"
                  "  {code 2010 outputs}\n"
                  "in N, mm and N/mm2 (second_order yes or no; case large, large-2as or\n"
                  "small), then fault, and with --check the check columns.")},
    {Option::Output, "--output", "FILE", std::nullopt, kFileName,
     KORVANE_TEXT("help",
                  "write the results to FILE, as an Excel workbook when FILE ends in .xlsx\n"
                  "(units under the header, faults and failed checks filled), else as CSV")},
    {Option::Output, "-o", "FILE", std::nullopt, kFileName,
     KORVANE_TEXT("help", "the same as --output FILE")},
    {Option::Worksheet, "--worksheet", "NAME", std::nullopt,
     KORVANE_TEXT("batch", "a worksheet name"),
     KORVANE_TEXT("help",
                  "the worksheet of an Excel workbook schedule (.xlsx) to read (default:\n"
                  "the first one shown)")},
    {Option::Help, "--help", "", std::nullopt, kNothing,
     KORVANE_TEXT("help", "show this help and exit")},
    {Option::Version, "--version", "", std::nullopt, kNothing,
     KORVANE_TEXT("help", "show the version and exit")},
};

// "2010 for GB 50010-2010 (2015 edition)", each year that --code takes: for its usage error and
// the help.
std::string codeYears();

}  // namespace korvane::batch::option_table
