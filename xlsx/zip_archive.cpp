// minizip reads through a table of file calls; here they read a span of memory.
#include "zip_archive.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace korvane::xlsx {

// The bytes and the position that minizip's file calls move.
struct ZipArchive::Memory {
    std::string_view bytes;
    std::uint64_t position = 0;
};

namespace {

constexpr int kCaseInsensitive = 2;  // unzLocateFile's iCaseSensitivity
constexpr uLong kEncryptedFlag = 1;  // bit 0 of a zip entry's flags
constexpr std::size_t kChunkBytes = std::size_t{1} << 16;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

using Memory = ZipArchive::Memory;

Memory& memoryOf(voidpf stream) {
    return *static_cast<Memory*>(stream);
}

voidpf ZCALLBACK openMemory(voidpf opaque, const void*, int) {
    return opaque;
}

uLong ZCALLBACK readMemory(voidpf, voidpf stream, void* buf, uLong size) {
    Memory& memory = memoryOf(stream);
    const std::uint64_t left = memory.bytes.size() - memory.position;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(size, left));
    std::memcpy(buf, memory.bytes.data() + memory.position, count);
    memory.position += count;
    return static_cast<uLong>(count);
}

uLong ZCALLBACK writeMemory(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK tellMemory(voidpf, voidpf stream) {
    return memoryOf(stream).position;
}

long ZCALLBACK seekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    Memory& memory = memoryOf(stream);
    std::uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = memory.position;
    if (origin == ZLIB_FILEFUNC_SEEK_END) base = memory.bytes.size();
    if (offset > memory.bytes.size() - base) return -1;
    memory.position = base + offset;
    return 0;
}

int ZCALLBACK closeMemory(voidpf, voidpf) {
    return 0;
}
int ZCALLBACK errorMemory(voidpf, voidpf) {
    return 0;
}

unzFile handleOf(void* handle) {
    return static_cast<unzFile>(handle);
}

Error damaged(std::string_view name) {
    return Error{{KORVANE_TEXT("xlsx", "the workbook is damaged: its part %1 cannot be unpacked"),
                  {std::string(name)}}};
}

}  // namespace

std::string budgetText(std::uint64_t budget) {
    if (budget >= kGiB && budget % kGiB == 0) return std::to_string(budget / kGiB) + " GiB";
    if (budget >= kMiB && budget % kMiB == 0) return std::to_string(budget / kMiB) + " MiB";
    return std::to_string(budget) + " bytes";
}

std::unique_ptr<ZipArchive> ZipArchive::open(std::string_view bytes, std::uint64_t budget) {
    auto memory = std::make_unique<Memory>();
    memory->bytes = bytes;
    zlib_filefunc64_def calls{};
    calls.zopen64_file = openMemory;
    calls.zread_file = readMemory;
    calls.zwrite_file = writeMemory;
    calls.ztell64_file = tellMemory;
    calls.zseek64_file = seekMemory;
    calls.zclose_file = closeMemory;
    calls.zerror_file = errorMemory;
    calls.opaque = memory.get();
    unzFile handle = unzOpen2_64("workbook", &calls);
    if (!handle) return nullptr;
    return std::unique_ptr<ZipArchive>(new ZipArchive(std::move(memory), handle, budget));
}

ZipArchive::ZipArchive(std::unique_ptr<Memory> memory, void* handle, std::uint64_t budget)
    : m_memory(std::move(memory)), m_handle(handle), m_limit(budget), m_budget(budget) {}

Error ZipArchive::overBudget() const {
    return Error{{KORVANE_TEXT("xlsx",
                               "the workbook unpacks to more than %1, more than a schedule "
                               "holds: it is not read"),
                  {budgetText(m_limit)}}};
}

ZipArchive::~ZipArchive() {
    unzClose(handleOf(m_handle));
}

bool ZipArchive::contains(std::string_view name) {
    const std::string key(name);
    return unzLocateFile(handleOf(m_handle), key.c_str(), kCaseInsensitive) == UNZ_OK;
}

std::optional<Error> ZipArchive::read(std::string_view name, const Consumer& consume) {
    if (!contains(name))
        return Error{{KORVANE_TEXT("xlsx", "the workbook is damaged: it lacks its part %1"),
                      {std::string(name)}}};
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(handleOf(m_handle), &info, nullptr, 0, nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        return damaged(name);
    if (info.flag & kEncryptedFlag)
        return Error{{KORVANE_TEXT(
            "xlsx", "the workbook is encrypted: save it without a password as an Excel workbook")}};
    if (info.uncompressed_size > m_budget) return overBudget();
    if (unzOpenCurrentFile(handleOf(m_handle)) != UNZ_OK) return damaged(name);
    std::optional<Error> error = readCurrent(name, consume);
    // The check of the entry's CRC comes with the closing.
    const int closed = unzCloseCurrentFile(handleOf(m_handle));
    if (!error && closed != UNZ_OK) error = damaged(name);
    return error;
}

// The entry's declared size is only a claim: what is unpacked is counted as it comes.
std::optional<Error> ZipArchive::readCurrent(std::string_view name, const Consumer& consume) {
    std::vector<char> chunk(kChunkBytes);
    for (;;) {
        const int got = unzReadCurrentFile(handleOf(m_handle), chunk.data(),
                                           static_cast<unsigned>(chunk.size()));
        if (got < 0) return damaged(name);
        if (got == 0) return std::nullopt;
        const auto size = static_cast<std::uint64_t>(got);
        if (size > m_budget) return overBudget();
        m_budget -= size;
        if (!consume(std::string_view(chunk.data(), static_cast<std::size_t>(got))))
            return std::nullopt;
    }
}

}  // namespace korvane::xlsx
