// Excel workbooks on both sides of a run. A workbook schedule is read into the rows of cell texts
// that a CSV schedule gives, set down as CSV in memory, so that the rows go through the very
// reading, calculation and writing that a CSV schedule's rows go through. The results, written as
// CSV by the run, are turned into a workbook as they come.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "csv_reader.h"
#include "csv_writer.h"
#include "schedule_text.h"
#include "system_io.h"

namespace korvane::xlsx {
class WorkbookWriter;
}

namespace korvane::batch {

// Whether a file name names an Excel workbook: it ends in .xlsx or .xlsm, in any case.
bool namesWorkbook(std::string_view name);

// A worksheet as CSV: a record a row, an empty row as an empty line, so that the line of a record
// is its row's number, until a cell with a line end in it has moved the lines after it.
class WorkbookSchedule {
  public:
    // The worksheet `worksheet` (or the first visible one) of the workbook read from `fd`; the
    // message that says why it cannot be read.
    static std::variant<WorkbookSchedule, std::string> read(
        int fd, std::optional<std::string_view> worksheet);

    const std::string& csv() const { return m_csv; }
    // The worksheet row of the record that starts on CSV line `line`.
    std::int64_t rowOf(std::int64_t line) const;

  private:
    std::string m_csv;
    // Where the lines part from the rows: from each line on, rows run that much behind lines.
    std::vector<std::pair<std::int64_t, std::int64_t>> m_shifts;
};

// The bytes of a string, read as a schedule's source.
class MemorySource : public csv::ByteSource {
  public:
    explicit MemorySource(std::string_view bytes) : m_rest(bytes) {}
    std::size_t read(char* dest, std::size_t capacity) override;

  private:
    std::string_view m_rest;
};

// The results' CSV turned into a workbook of one worksheet, record by record as the bytes come:
// the header with the units under it, frozen; numbers as numeric cells; a fault and a failed check
// filled; the texts in UTF-8, whatever the schedule's encoding. The rows' verdicts in Chinese,
// which the results end in when asked for (kChineseCheckColumn), go after the check column. A
// cell that a worksheet cannot hold throws OutputError.
class WorkbookResults : public csv::ByteSink {
  public:
    WorkbookResults();
    ~WorkbookResults() override;
    void write(const char* bytes, std::size_t size) override;
    // The encoding of the schedule whose texts the results carry; UTF-8 until told.
    void setEncoding(TextEncoding encoding) { m_encoding = encoding; }

    // The workbook, completed, into the file `fd`; throws OutputError.
    void finish(int fd);

  private:
    void takeRecords(std::size_t end);
    void startWorkbook(const std::vector<std::string_view>& header);
    void addRow(const std::vector<std::string_view>& fields);
    // A record's cells in the worksheet's order and in UTF-8; valid until the next call.
    const std::vector<std::string_view>& cellsOf(const std::vector<std::string_view>& fields);

    std::string m_pending;
    std::int64_t m_line = 1;
    std::unique_ptr<xlsx::WorkbookWriter> m_writer;
    std::optional<std::size_t> m_fault;
    std::optional<std::size_t> m_check;
    std::optional<std::size_t> m_verdict;
    TextEncoding m_encoding = TextEncoding::Utf8;
    ShownRow m_shown;
    std::vector<std::string_view> m_cells;
};

}  // namespace korvane::batch
