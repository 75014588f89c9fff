// The files the sheet is written through: the sheet itself and the scratch file of its sections.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text.h"

namespace korvane::sheet {

// A failure of a file: its name for %1, the system's reason for %2.
inline constexpr Text kFileFailed = KORVANE_TEXT("sheet", "%1: %2");

// A file written through a buffer; a failure throws SheetError naming the file and the reason.
class SheetFile {
  public:
    // Takes `fd` over; `failed` with `name` is how a failure names the file.
    SheetFile(int fd, std::string name, Text failed = kFileFailed);
    ~SheetFile();
    SheetFile(const SheetFile&) = delete;
    SheetFile& operator=(const SheetFile&) = delete;

    void write(std::string_view bytes);
    void flush();
    // Everything `from` holds, from its first byte, after this file's own bytes.
    void append(SheetFile& from);
    void close();

  private:
    static constexpr std::size_t kSize = std::size_t{1} << 16;

    [[noreturn]] void fail() const;
    void put(std::string_view bytes);

    int m_fd;
    std::string m_name;
    Text m_failed;
    std::string m_buf;
};

}  // namespace korvane::sheet
