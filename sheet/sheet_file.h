// The files the sheet is written through: the sheet itself and the scratch file of its sections.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane::sheet {

// A file written through a buffer; a failure throws SheetError naming the file and the reason.
class SheetFile {
  public:
    // Takes `fd` over; `name` is how a failure names the file.
    SheetFile(int fd, std::string name);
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

    [[noreturn]] static void fail(const std::string& name);
    void put(std::string_view bytes);

    int m_fd;
    std::string m_name;
    std::string m_buf;
};

}  // namespace korvane::sheet
