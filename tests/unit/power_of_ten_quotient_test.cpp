// The division-free quotient against the plain division: whenever it gives a
// value, that value is the division's, to the bit.
#include "translators/power_of_ten_quotient.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "translators/powers_of_ten.h"

namespace {

// Both operands exact, so the division rounds correctly; above 2^53 the C
// library converts the decimal text.
double plainQuotient(std::uint64_t n, int p) {
  if (n <= (std::uint64_t{1} << 53)) {
    return static_cast<double>(n) / exactPowersOfTen[p];
  }
  std::string text = std::to_string(n) + "e-" + std::to_string(p);
  return std::strtod(text.c_str(), nullptr);
}

struct Tally {
  std::uint64_t answered = 0;
  std::uint64_t left = 0;
};

void expectPlain(std::uint64_t n, int p, Tally* tally) {
  double quotient;
  if (!quotientByPowerOfTen(n, p, &quotient)) {
    ++tally->left;
    return;
  }
  ++tally->answered;
  double plain = plainQuotient(n, p);
  ASSERT_EQ(std::bit_cast<std::uint64_t>(quotient),
            std::bit_cast<std::uint64_t>(plain))
      << n << " / 10^" << p << ": " << quotient << " vs " << plain;
}

// Every six-decimal value below 20 as exporters write them, and the same
// digits under every other power.
TEST(PowerOfTenQuotient, EveryWholeMillionthBelowTwenty) {
  Tally tally;
  for (std::uint64_t n = 1; n < 20'000'000; ++n) {
    expectPlain(n, 6, &tally);
  }
  for (int p = 0; p <= maxExactPower; ++p) {
    for (std::uint64_t n = 1; n < 200'000; ++n) {
      expectPlain(n, p, &tally);
    }
  }
  // The multiplication leaves few to the division.
  EXPECT_LT(tally.left * 200, tally.answered);
}

// Numbers of every length up to 20 digits under every power.
TEST(PowerOfTenQuotient, NumbersOfEveryLength) {
  std::mt19937_64 random(7);
  Tally tally;
  for (int round = 0; round < 200'000; ++round) {
    int digits = 1 + static_cast<int>(random() % 20);
    std::uint64_t n = 0;
    for (int i = 0; i < digits; ++i) {
      n = n * 10 + random() % 10;
    }
    if (n == 0) {
      continue;
    }
    for (int p = 0; p <= maxExactPower; ++p) {
      expectPlain(n, p, &tally);
    }
  }
  EXPECT_LT(tally.left * 200, tally.answered);
}

// Numbers next to the halves between two doubles, where the rounding is
// closest: the halves of doubles with few significant digits, times 10^p,
// and their neighbours.
TEST(PowerOfTenQuotient, NumbersNextToHalves) {
  Tally tally;
  std::mt19937_64 random(11);
  for (int round = 0; round < 100'000; ++round) {
    // n / 10^p near a double's half: n = 10^p * (k + 1/2) * 2^-j.
    int p = static_cast<int>(random() % 16);
    int j = 1 + static_cast<int>(random() % 3);
    std::uint64_t k = random() % 4096;
    auto power = static_cast<std::uint64_t>(exactPowersOfTen[p]);
    std::uint64_t centre = power * (2 * k + 1) >> j;
    for (std::uint64_t n = centre > 3 ? centre - 3 : 1; n <= centre + 3; ++n) {
      expectPlain(n, p, &tally);
    }
  }
  // Every exactly representable quotient: halves of the doubles in [1, 2^53).
  for (std::uint64_t n = 1; n < 1'000'000; n += 7) {
    expectPlain(n * 5, 1, &tally);
    expectPlain(n * 25, 2, &tally);
    expectPlain(n * 15625, 6, &tally);
  }
}

}  // namespace
