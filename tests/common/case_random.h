// Test helper: the generator of the tests that make their cases at random. It gives the same
// sequence on every system and library (the standard distributions do not), so a failing case
// can be found again from its seed.
#pragma once

#include <cstdint>

namespace varn_test {

// A 64-bit linear congruential generator with Knuth's MMIX multiplier and increment; `below`
// draws from the high bits, the well-mixed ones.
class CaseRandom {
 public:
  explicit CaseRandom(std::uint64_t seed) : state_(seed) {}

  // The next number in 0..n-1 (n > 0).
  std::uint32_t below(std::uint64_t n) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>((state_ >> 33) % n);
  }

 private:
  std::uint64_t state_;
};

}  // namespace varn_test
