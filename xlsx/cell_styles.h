// Which cells show a date or a time: the styles part's cell formats, each with its number format,
// built in or the workbook's own. A date is a number of days to Excel, and the number format alone
// tells that the number is a date.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "xml_parser.h"

namespace korvane::xlsx {

// Whether a number format shows a date or a time: the built-in formats of dates and times (those
// of Chinese, Japanese and Korean Excel among them), or a format code with a date or time letter
// (y, m, d, h, s) outside quotes, brackets and escapes.
bool isDateFormat(unsigned id, std::string_view code);

// The styles part: for each cell format, by its index (a cell's s attribute), whether it shows a
// date or a time.
class StylesReader : public XmlHandler {
  public:
    explicit StylesReader(std::vector<bool>& dateStyles) : m_out(&dateStyles) {}
    void start(std::string_view ns, std::string_view name,
               const XmlAttributes& attributes) override;
    void end(std::string_view ns, std::string_view name) override;
    void finishFormats();

  private:
    std::vector<bool>* m_out;
    std::vector<std::pair<unsigned, std::string>> m_codes;  // the workbook's own formats
    std::vector<unsigned> m_formatIds;                      // of the cell formats, in order
    bool m_inCellFormats = false;
};

// A date serial number as the worksheet holds it, in days from the workbook's epoch, as text:
// "2026-12-31", with the time of day when it has one ("2026-12-31 08:30:00"), or the time alone
// for a number below 1 ("08:30:00"). In the 1900 system, days before 1 March 1900 follow Excel's
// count, which takes 1900 as a leap year. None for a number outside years 1 to 9999.
std::string dateText(double serial, bool epoch1904);

}  // namespace korvane::xlsx
