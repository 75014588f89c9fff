// A test helper for code that reads a text a whole block at a time: room for bytes that end just
// before a page the process may not read, so that any read past their end faults.
#pragma once

#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <string_view>

namespace korvane {

class GuardPage {
  public:
    GuardPage() {
        m_page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        void* const map =
            mmap(nullptr, 2 * m_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) return;
        m_map = static_cast<char*>(map);
        if (mprotect(m_map + m_page, m_page, PROT_NONE) != 0) {
            munmap(m_map, 2 * m_page);
            m_map = nullptr;
        }
    }
    ~GuardPage() {
        if (m_map) munmap(m_map, 2 * m_page);
    }
    GuardPage(const GuardPage&) = delete;
    GuardPage& operator=(const GuardPage&) = delete;

    bool ready() const { return m_map != nullptr; }

    // A copy of `text` whose last byte is the last one before the unreadable page.
    char* place(std::string_view text) {
        char* const at = m_map + m_page - text.size();
        text.copy(at, text.size());
        return at;
    }

  private:
    std::size_t m_page = 0;
    char* m_map = nullptr;
};

}  // namespace korvane
#endif
