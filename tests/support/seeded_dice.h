// Small random choices for generated test inputs, from a seed, so that a failing input comes back
// the same on every run and every system: mt19937's output is fixed by the standard, the
// distributions' are not, and so only the engine is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace korvane {

class SeededDice {
  public:
    explicit SeededDice(std::uint32_t seed) : m_engine(seed) {}

    // 0 to n − 1.
    std::size_t below(std::size_t n) { return m_engine() % n; }
    bool oneIn(std::size_t n) { return below(n) == 0; }
    template <typename T, std::size_t n>
    const T& pick(const T (&items)[n]) {
        return items[below(n)];
    }

  private:
    std::mt19937 m_engine;
};

}  // namespace korvane
