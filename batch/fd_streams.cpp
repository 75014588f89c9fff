// Reads and writes that go on after an interruption by a signal.
#include "fd_streams.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "system_io.h"

namespace korvane::batch {

std::size_t FdSource::read(char* dest, std::size_t capacity) {
    // This stands outside the loop so that a read retried after a signal does not run the action
    // twice; the first read skips it, as m_emptied starts false.
    if (m_emptied && m_beforeWaiting) m_beforeWaiting();
    for (;;) {
        const std::ptrdiff_t n = sys::readSome(m_fd, dest, capacity);
        if (n >= 0) {
            const auto bytes = static_cast<std::size_t>(n);
            // With 4096 bytes asked, 100 set this, while a full 4096 or the 0 of the input's end
            // clear it.
            m_emptied = bytes > 0 && bytes < capacity;
            return bytes;
        }
        if (errno != EINTR) throw std::system_error(errno, std::generic_category());
    }
}

bool FdSource::paused() {
    return sys::inputPauses(m_fd, kPauseMilliseconds);
}

void FdSink::write(const char* bytes, std::size_t size) {
    while (size > 0) {
        const std::ptrdiff_t n = sys::writeSome(m_fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw OutputError(std::strerror(errno));
        }
        // A short write, say 4 of 10 bytes, leaves the last 6 for the next pass.
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace korvane::batch
