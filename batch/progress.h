// The progress line of a long run: the rows done, and the share of the input when its size is
// known, on the terminal line of standard error.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "system_io.h"

namespace korvane::batch {

// Shown only for runs that last longer than a second, and not when the results themselves scroll
// past on that terminal.
class Progress {
  public:
    explicit Progress(int inputFd);

    // `bytes`: the input read up to those rows.
    void update(std::uint64_t rows, std::uint64_t bytes);

    // Clears the progress line so that a message or the prompt starts on a clean line.
    void finish();

  private:
    using Clock = std::chrono::steady_clock;
    std::optional<sys::ProgressTerminal> m_terminal;
    bool m_enabled = false;
    bool m_shown = false;
    std::uint64_t m_total = 0;
    Clock::time_point m_start;
    Clock::time_point m_lastShown;
};

}  // namespace korvane::batch
