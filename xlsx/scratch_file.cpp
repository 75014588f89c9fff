// The folder is the one the C library's own temporary files use: TMP or TEMP on Windows, TMPDIR
// elsewhere, then the system's default.
#include "scratch_file.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <random>

namespace korvane::xlsx {
namespace {

#ifdef _WIN32
// Composes a path for a scratch file from the first folder variable that is set, a fixed prefix,
// 16 random hex digits and the workbook suffix; it creates no file.
constexpr const char* kFolderVariables[] = {"TMP", "TEMP"};
constexpr const char* kDefaultFolder = ".";
constexpr char kSeparator = '\\';
#else
constexpr const char* kFolderVariables[] = {"TMPDIR"};
constexpr const char* kDefaultFolder = "/tmp";
constexpr char kSeparator = '/';
#endif
constexpr const char* kPrefix = "korvane-workbook-";
constexpr const char* kSuffix = ".xlsx";

std::string folder() {
    // A variable that is set but empty counts as unset, so the result is never empty and
    // scratchFileName() may call back() on it.
    for (const char* variable : kFolderVariables)
        if (const char* value = std::getenv(variable); value && *value) return value;
    return kDefaultFolder;
}

std::string randomPart() {
    static std::atomic<std::uint64_t> counter{0};
    std::random_device device;
    // The counter keeps names within one process apart even if the device repeats its values.
    const std::uint64_t random = (std::uint64_t{device()} << 32) ^ device() ^ ++counter;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    // Sixteen steps of four bits, leading zeros kept, so the length is fixed.
    for (int shift = 60; shift >= 0; shift -= 4) text += kDigits[(random >> shift) & 0xF];
    return text;
}

}  // namespace

std::string scratchFileName() {
    std::string name = folder();
    if (name.back() != kSeparator && name.back() != '/') name += kSeparator;
    return name + kPrefix + randomPart() + kSuffix;
}

}  // namespace korvane::xlsx
