// Micro-benchmarks of the converter's hot paths: the line reader, the
// value-line conversion and the real field. Built with BUILD_BENCHMARKS.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "driver/line_search.h"
#include "output/record_fields.h"
#include "translators/group_value.h"

namespace {

// Lines as exporters write them: codes, coordinates, names, CR LF.
std::string drawingText(std::size_t lines) {
  // The fixed seed gives the same text on every run, so timings of different builds compare like
  // with like.
  std::mt19937 random(3);
  std::string text;
  char value[32];
  for (std::size_t i = 0; i < lines; i += 2) {
    text += i % 8 == 0 ? "  0\r\nLINE\r\n" : " 10\r\n";
    // The values run from 0 to 99999.999, so the longest text, "99999.999000" with CR LF and the
    // closing null, takes 15 of the 32 characters.
    std::snprintf(value, sizeof value, "%.6f\r\n",
                  static_cast<double>(random() % 100000000) / 1000.0);
    text += value;
  }
  return text;
}

// Each iteration reads the whole text through a fresh memory stream, so no disk access is timed.
// The opening and closing are timed too, but spread over about a million lines.
void readLines(benchmark::State& bench) {
  std::string text = drawingText(1 << 20);
  std::size_t lines = 0;
  for (auto _ : bench) {
    resetConverterState();
    // The stream reads straight from the string's storage, so text must stay alive and unresized
    // until fclose.
    state.dxfFile = fmemopen(text.data(), text.size(), "r");
    startDxfInput();
    // Reading once before the first test makes dxfAtEnd speak of the read just made: the read that
    // meets the end is not counted as a line.
    for (readDxfLine(); !state.dxfAtEnd; readDxfLine()) {
      ++lines;
    }
    fclose(state.dxfFile);
  }
  bench.SetItemsProcessed(static_cast<std::int64_t>(lines));
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(readLines);

// The loops' way through the lines: on to each "  0" line.
void readUntilEntityStarts(benchmark::State& bench) {
  std::string text = drawingText(1 << 20);
  static constexpr LineText entityStart[] = {"  0\n"};
  for (auto _ : bench) {
    resetConverterState();
    state.dxfFile = fmemopen(text.data(), text.size(), "r");
    startDxfInput();
    // The search is itself the work being timed, so the body is empty; a negative result ends the
    // pass.
    while (readUntilOneOf(entityStart) >= 0) {
    }
    fclose(state.dxfFile);
  }
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(readUntilEntityStarts);

void parseValueLines(benchmark::State& bench) {
  std::mt19937 random(5);
  std::vector<std::string> values;
  for (int i = 0; i < 4096; ++i) {
    char text[32];
    // The remainder stays below 2 000 000 000, which an int can hold, and the values run from
    // -1000000.000 to 999999.999.
    std::snprintf(
        text, sizeof text, "%.6f\n",
        static_cast<double>(static_cast<int>(random() % 2000000000)) / 1000.0 -
            1e6);
    values.emplace_back(text);
  }
  std::size_t i = 0;
  for (auto _ : bench) {
    // The mask wraps the index because 4096 is a power of two: 4096 & 4095 is 0 again. The number
    // of values and the mask must change together.
    benchmark::DoNotOptimize(parseDxfReal(values[i++ & 4095].c_str()));
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(parseValueLines);

// The same values as the lookups read and convert them, from the block.
void convertValueLines(benchmark::State& bench) {
  // Seed and formula match those of parseValueLines, so the first 4096 lines hold the same values
  // as that benchmark parses.
  std::mt19937 random(5);
  std::string text;
  for (int i = 0; i < 1 << 16; ++i) {
    char value[32];
    std::snprintf(
        value, sizeof value, "%.6f\n",
        static_cast<double>(static_cast<int>(random() % 2000000000)) / 1000.0 -
            1e6);
    text += value;
  }
  std::int64_t values = 0;
  for (auto _ : bench) {
    resetConverterState();
    state.dxfFile = fmemopen(text.data(), text.size(), "r");
    startDxfInput();
    double value;
    while (readValueLine(&value)) {
      benchmark::DoNotOptimize(value);
      ++values;
      // The end is tested after the count, so a value converted from the last line is counted even
      // if reading it reached the end.
      if (state.dxfAtEnd) {
        break;
      }
    }
    fclose(state.dxfFile);
  }
  // One iteration converts a whole text, so the items are the values counted, not the iterations.
  bench.SetItemsProcessed(values);
}
BENCHMARK(convertValueLines);

// Coordinates of a drawing of a few metres, in millimetres.
std::vector<double> randomCoordinates() {
  std::mt19937_64 random(9);
  std::uniform_real_distribution<double> coordinates(-5000.0, 5000.0);
  std::vector<double> values(4096);
  for (double& value : values) {
    value = coordinates(random);
  }
  return values;
}

void writeRealFields(benchmark::State& bench) {
  std::vector<double> values = randomCoordinates();
  char out[maxRealFieldChars + 16];
  std::size_t i = 0;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(writeRealField(out, values[i++ & 4095]));
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(writeRealFields);

// The yardstick for writeRealFields: the same coordinates through snprintf, padded to at least 11
// characters, so 12.5 becomes three spaces and "12.50000".
void standardRealFields(benchmark::State& bench) {
  std::vector<double> values = randomCoordinates();
  char out[maxRealFieldChars + 16];
  std::size_t i = 0;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(
        std::snprintf(out, sizeof out, "%11.5f", values[i++ & 4095]));
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(standardRealFields);

}  // namespace

BENCHMARK_MAIN();
