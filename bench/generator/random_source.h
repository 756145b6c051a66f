// The generator's one source of random numbers, the same on every machine.
#pragma once

#include <cstdint>
#include <span>

// A small deterministic generator (xoshiro256** seeded through splitmix64).
// The standard distributions differ between libraries, so every draw here is
// integer arithmetic: the same seed gives the same drawing everywhere.
class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed) {
    for (auto& word : state_) {
      seed += 0x9E3779B97F4A7C15ULL;
      std::uint64_t mixed = seed;
      mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
      mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
      word = mixed ^ (mixed >> 31);
    }
  }

  std::uint64_t next() {
    const std::uint64_t result = rotate(state_[1] * 5, 7) * 9;
    const std::uint64_t shifted = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= shifted;
    state_[3] = rotate(state_[3], 45);
    return result;
  }

  // A whole number from low to high, both included. The modulo bias is far
  // below anything a drawing could show.
  std::int64_t between(std::int64_t low, std::int64_t high) {
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int64_t>(next() % span);
  }

  bool percentChance(int percent) {
    return between(0, 99) < percent;
  }

  template <typename T>
  const T& pick(std::span<const T> choices) {
    const auto last = static_cast<std::int64_t>(choices.size()) - 1;
    return choices[static_cast<std::size_t>(between(0, last))];
  }

 private:
  static std::uint64_t rotate(std::uint64_t value, int bits) {
    return (value << bits) | (value >> (64 - bits));
  }

  std::uint64_t state_[4] = {};
};
