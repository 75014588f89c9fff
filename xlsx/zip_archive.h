// The zip archive a workbook is, unpacked by minizip from bytes in memory, with a budget on how
// much it may unpack: a small file that unpacks to gigabytes is refused before it fills memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "xlsx_error.h"

namespace korvane::xlsx {

class ZipArchive {
  public:
    // What a consumer of an entry's bytes says: go on, or stop here (it has failed).
    using Consumer = std::function<bool(std::string_view chunk)>;

    // The archive in `bytes`, which must outlive it; none when they are no zip archive.
    // `budget` bounds the bytes that all the entries read together may unpack to.
    static std::unique_ptr<ZipArchive> open(std::string_view bytes, std::uint64_t budget);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The bytes and the position that minizip's file calls move.
    struct Memory;

    // Whether an entry has this name, compared without regard to ASCII case, as the parts of a
    // workbook are named.
    bool contains(std::string_view name);

    // Hands the unpacked bytes of entry `name` to `consume`, chunk by chunk. An error for a
    // missing, encrypted or damaged entry, or one that would overrun the budget; none when the
    // consumer stops (its failure is its own to report).
    std::optional<Error> read(std::string_view name, const Consumer& consume);

  private:
    ZipArchive(std::unique_ptr<Memory> memory, void* handle, std::uint64_t budget);
    std::optional<Error> readCurrent(std::string_view name, const Consumer& consume);
    Error overBudget() const;

    std::unique_ptr<Memory> m_memory;
    void* m_handle;          // minizip's unzFile
    std::uint64_t m_limit;   // the budget at the start
    std::uint64_t m_budget;  // what is left of it
};

// The limit of a workbook's unpacked size, in words: "1 GiB".
std::string budgetText(std::uint64_t budget);

}  // namespace korvane::xlsx
