// When the line is redrawn, and what it says.
#include "progress.h"

#include <cstdio>
#include <string>

#include "language.h"
#include "options.h"

namespace korvane::batch {
namespace {

// The line waits this long after the start, and at least this long between two drawings.
constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawInterval = std::chrono::milliseconds(200);

}  // namespace

Progress::Progress(int inputFd) {
    if (!sys::isTerminal(sys::kStdout)) m_terminal.emplace(sys::kStderr);
    m_enabled = m_terminal && m_terminal->active();
    m_total = sys::regularFileSize(inputFd).value_or(0);
    m_start = m_lastShown = Clock::now();
}

void Progress::update(std::uint64_t rows, std::uint64_t bytes) {
    if (!m_enabled) return;
    const auto now = Clock::now();
    if (now - m_start < kQuietStart || now - m_lastShown < kRedrawInterval) return;
    m_lastShown = now;
    std::string line = "\r";
    line += kToolName;
    line += ": ";
    line += say(Message(KORVANE_TEXT("batch", "%1 rows"), {std::to_string(rows)}));
    if (m_total > 0) {
        line += ", ";
        line += std::to_string(
            static_cast<int>(100.0 * static_cast<double>(bytes) / static_cast<double>(m_total)));
        line += '%';
    }
    sys::writeMessage(line);
    m_shown = true;
}

void Progress::finish() {
    if (m_shown) sys::writeMessage("\r\033[K");
    m_shown = false;
}

}  // namespace korvane::batch
