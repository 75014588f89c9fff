// A file replacement's steps once the file is written, the same on every system: the rename, or
// the temporary removed when it fails or is never reached.
#include <cerrno>

#include "system_io.h"

namespace korvane::sys {

FileReplacement::~FileReplacement() {
    discard();
}

bool FileReplacement::putInPlace() {
    if (!m_pending) return true;
    if (!moveOver(m_temporary, m_target)) {
        const int error = errno;
        discard();
        errno = error;
        return false;
    }
    m_pending = false;
    publish(nullptr);
    return true;
}

void FileReplacement::discard() {
    if (!m_pending) return;
    m_pending = false;
    remove(m_temporary);
    publish(nullptr);
}

}  // namespace korvane::sys
