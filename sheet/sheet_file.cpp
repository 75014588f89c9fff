/*
 * Gathers small writes in a buffer of at most kSize bytes and passes them to the descriptor in
 * order, with fail() turning errno into a SheetError.
 */
#include "sheet_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "sheet.h"
#include "system_io.h"

namespace korvane::sheet {

SheetFile::SheetFile(int fd, std::string name, Text failed)
    : m_fd(fd), m_name(std::move(name)), m_failed(failed) {
    m_buf.reserve(kSize);
}

SheetFile::~SheetFile() {
    // Does not flush: bytes still buffered are lost unless close() ran first.
    if (m_fd >= 0) sys::closeFile(m_fd);
}

void SheetFile::write(std::string_view bytes) {
    if (m_buf.size() + bytes.size() > kSize) flush();
    // The buffer is empty by now, flushed above or never filled, so writing past it keeps the
    // order.
    if (bytes.size() >= kSize) {
        put(bytes);
        return;
    }
    m_buf.append(bytes);
}

void SheetFile::flush() {
    put(m_buf);
    m_buf.clear();
}

void SheetFile::append(SheetFile& from) {
    from.flush();
    if (!sys::rewindFile(from.m_fd)) from.fail();
    flush();
    m_buf.resize(kSize);
    for (;;) {
        const std::ptrdiff_t n = sys::readSome(from.m_fd, m_buf.data(), kSize);
        if (n < 0) {
            if (errno == EINTR) continue;
            from.fail();
        }
        if (n == 0) break;
        put({m_buf.data(), static_cast<std::size_t>(n)});
    }
    m_buf.clear();
}

void SheetFile::close() {
    flush();
    const int fd = m_fd;
    // Given up before closing, so the destructor does not close the descriptor again when fail()
    // throws.
    m_fd = -1;
    if (!sys::closeFile(fd)) fail();
}

void SheetFile::fail() const {
    throw SheetError(Message(m_failed, {m_name, std::strerror(errno)}));
}

void SheetFile::put(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::ptrdiff_t n = sys::writeSome(m_fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail();
        }
        // A write may take only the first n bytes; the loop sends the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace korvane::sheet
