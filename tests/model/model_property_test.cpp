// The converter against the plain model, through the real program: each
// generated drawing is converted by both, and the console, the DAT file, the
// error output and the exit status must agree byte for byte. The drawing is
// a file, read through its descriptor as users' drawings are, or a named
// pipe written in pieces of odd sizes, so that every read ends somewhere
// else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "model/conversion_model.h"
#include "model/drawing_generator.h"
#include "test_kit/run_program.h"
#include "test_kit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string prompts =
    " This program is:convert .dxf of AUTOCAD to .dat of TREVA\r\n\r\n"
    " input  DXF  filename :  input  DAT  filename : ";

enum class Delivery { file, pipeInPieces };

class ModelAgreement : public testing::Test {
 protected:
  void SetUp() override {
    folder = scratchFolder();
    fs::create_directory(folder / "run");
    // The writer of a pipe whose reader stopped at a Ctrl-Z gets an error,
    // not a signal.
    std::signal(SIGPIPE, SIG_IGN);
  }

  // Converts `drawing` with the program and the model; on a difference the
  // drawing is kept beside the run as failed-<label>.dxf.
  void expectAgreement(const std::string& drawing, const std::string& label,
                       Delivery delivery = Delivery::file,
                       std::uint64_t pieceSeed = 0) {
    fs::path run = folder / "run";
    fs::remove(run / "p.dxf");
    fs::remove(run / "p.dat");
    std::thread writer;
    if (delivery == Delivery::file) {
      writeBytes(run / "p.dxf", drawing);
    } else {
      ASSERT_EQ(mkfifo((run / "p.dxf").c_str(), 0600), 0);
      writer = std::thread(writeInPieces, run / "p.dxf", drawing, pieceSeed);
    }
    ProgramRun program = runProgram(DXF2DAT_PATH, run, "p p\n");
    if (writer.joinable()) {
      writer.join();
    }
    ModelRun model = runConversionModel(drawing, true);
    std::string dat = readBytes(run / "p.dat");
    bool agree = !program.hung && program.status == model.status &&
                 program.errors == model.errors && dat == model.records &&
                 program.console == prompts + model.records;
    if (!agree) {
      writeBytes(folder / ("failed-" + label + ".dxf"), drawing);
    }
    ASSERT_FALSE(program.hung) << label;
    ASSERT_EQ(program.status, model.status) << label;
    ASSERT_EQ(program.errors, model.errors) << label;
    ASSERT_EQ(dat, model.records) << label << ": DAT file\n"
                                  << describeDifference(model.records, dat);
    ASSERT_EQ(program.console, prompts + model.records)
        << label << ": console\n"
        << describeDifference(prompts + model.records, program.console);
  }

  // Writes the drawing into the pipe in pieces of 1 byte to 200 b.
  static void writeInPieces(fs::path pipe, std::string drawing,
                            std::uint64_t seed) {
    int descriptor = open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
      return;
    }
    std::mt19937_64 random(seed);
    std::size_t at = 0;
    while (at < drawing.size()) {
      std::size_t piece =
          random() % 4 == 0 ? 1 + random() % 64 : 1 + random() % 200000;
      piece = std::min(piece, drawing.size() - at);
      ssize_t written = write(descriptor, drawing.data() + at, piece);
      if (written <= 0) {
        break;  // the program stopped reading, at a Ctrl-Z
      }
      at += static_cast<std::size_t>(written);
    }
    close(descriptor);
  }

  fs::path folder;
};

TEST_F(ModelAgreement, SmallDrawings) {
  std::mt19937_64 sizes(1);
  for (std::uint64_t seed = 1; seed <= 1500; ++seed) {
    std::size_t size = sizes() % 3 == 0 ? sizes() % 64 : sizes() % 6000;
    expectAgreement(generateDrawing(seed, size),
                    "small-" + std::to_string(seed));
  }
}

TEST_F(ModelAgreement, DrawingsOfSeveralBlocks) {
  std::mt19937_64 sizes(2);
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    std::size_t size = 100000 + sizes() % 600000;
    expectAgreement(generateDrawing(10000 + seed, size),
                    "blocks-" + std::to_string(seed));
  }
}

TEST_F(ModelAgreement, DrawingsOfSeveralMegabytes) {
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    expectAgreement(generateDrawing(20000 + seed, seed * 2500000),
                    "megabytes-" + std::to_string(seed));
  }
}

TEST_F(ModelAgreement, LinesOfEveryLengthAfterEveryOtherLength) {
  for (std::size_t shift : {0u, 1u, 7u, 15u, 16u, 17u, 31u, 63u}) {
    expectAgreement(generateLengthPairs(shift + 1, shift),
                    "pairs-" + std::to_string(shift));
  }
}

TEST_F(ModelAgreement, DrawingsThroughAPipeInPieces) {
  std::mt19937_64 sizes(3);
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    std::size_t size =
        seed % 3 == 0 ? 400000 + sizes() % 800000 : sizes() % 20000;
    expectAgreement(generateDrawing(30000 + seed, size),
                    "pipe-" + std::to_string(seed), Delivery::pipeInPieces,
                    seed);
  }
  expectAgreement(generateLengthPairs(99, 5), "pipe-pairs",
                  Delivery::pipeInPieces, 99);
}

}  // namespace
