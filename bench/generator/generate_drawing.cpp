// generate_drawing: writes a large, realistic R12 ASCII drawing for
// benchmarks, the same bytes for the same seed and size.
//
//   generate_drawing [--seed N] [--dense] [--cad] --size BYTES OUT.dxf
//
// BYTES may end in k, M or G (powers of 1000). The file comes out within
// one entity (under 2 b) of the size asked for. --dense writes LINE, ARC,
// CIRCLE and POLYLINE entities only; --cad a drawing as CAD programs write
// it: a HEADER of some sixty variables, every table, a plant drawn 1:1.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "drawing_layout.h"
#include "dxf_sink.h"
#include "entity_mix.h"
#include "random_source.h"

namespace {

constexpr const char* usage =
    "usage: generate_drawing [--seed N] [--dense] [--cad] --size BYTES[k|M|G] "
    "OUT.dxf\n";

struct Options {
  std::uint64_t seed = 1;
  std::uint64_t size = 0;
  MixKind kind;
  const char* outPath = nullptr;
};

std::optional<std::uint64_t> parseCount(std::string_view text,
                                        bool allowSuffix) {
  std::uint64_t multiplier = 1;
  if (allowSuffix && !text.empty()) {
    const char suffix = text.back();
    multiplier = suffix == 'k'   ? 1'000
                 : suffix == 'M' ? 1'000'000
                 : suffix == 'G' ? 1'000'000'000
                                 : 1;
    if (multiplier != 1) {
      text.remove_suffix(1);
    }
  }
  std::uint64_t value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value * multiplier;
}

std::optional<Options> parseOptions(int argc, char** argv) {
  Options options;
  bool sizeGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--dense") {
      options.kind.dense = true;
    } else if (argument == "--cad") {
      options.kind.cad = true;
    } else if ((argument == "--seed" || argument == "--size") && hasValue) {
      const auto value = parseCount(argv[++i], argument == "--size");
      if (!value) {
        return std::nullopt;
      }
      (argument == "--seed" ? options.seed : options.size) = *value;
      sizeGiven = sizeGiven || argument == "--size";
    } else if (options.outPath == nullptr && !argument.starts_with("-")) {
      options.outPath = argv[i];
    } else {
      return std::nullopt;
    }
  }
  if (!sizeGiven || options.outPath == nullptr) {
    return std::nullopt;
  }
  return options;
}

// Returns false when the file could not be written completely.
bool writeDrawing(std::FILE* file, const Options& options) {
  DxfSink sink(file);
  RandomSource random(options.seed);
  // No entity is shorter than 64 bytes, so this seed is above every handle.
  const std::int64_t scale = options.kind.cad ? cadScale : 1;
  writeHeaderSection(sink, 0x1000 + options.size / 64, scale, options.kind.cad);
  writeTablesSection(sink, scale, options.kind.cad);
  writeBlocksSection(sink);
  beginEntitiesSection(sink);
  EntityMix entities(sink, random, options.kind);
  while (sink.bytesWritten() + trailerBytes < options.size) {
    entities.writeOne();
  }
  endEntitiesAndFile(sink);
  return sink.flush();
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parseOptions(argc, argv);
  if (!options) {
    std::fputs(usage, stderr);
    return 2;
  }
  std::FILE* file = std::fopen(options->outPath, "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "generate_drawing: cannot create %s: %s\n",
                 options->outPath, std::strerror(errno));
    return 1;
  }
  const bool written = writeDrawing(file, *options);
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "generate_drawing: cannot write %s: %s\n",
                 options->outPath, std::strerror(errno));
    return 1;
  }
  return 0;
}
