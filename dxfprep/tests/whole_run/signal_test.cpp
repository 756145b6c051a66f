// A run ended by a signal while it waits for more of its drawing (read
// from a FIFO that the test writes): the temporary file it was writing must
// be gone and an existing output left as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "dxfprep_run.h"

namespace {

const std::string earlier = "a drawing made earlier\n";

// The size of the file in `folder` that is neither of `known`; -1 if none.
long long temporaryFileSize(const fs::path& folder,
                            const std::vector<std::string>& known) {
  for (const std::string& name : namesIn(folder)) {
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      std::error_code error;
      auto size = fs::file_size(folder / name, error);
      return error ? -1 : static_cast<long long>(size);
    }
  }
  return -1;
}

TEST(EndingSignal, LeavesNoTemporaryFile) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    SCOPED_TRACE(strsignal(signal));
    fs::path folder = scratchFolder();
    ASSERT_EQ(mkfifo((folder / "drawing.fifo").c_str(), 0600), 0);
    writeBytes(folder / "out.dxf", earlier);
    // Only with the doubles kept is an entity written as soon as it is
    // made.
    RunSetup setup =
        setupIn(folder, {"--keep-doubles", "drawing.fifo", "out.dxf"});
    pid_t child = startProgram(setup);
    // Opening blocks until the run has opened its end.
    int drawing = open((folder / "drawing.fifo").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(drawing, 0);
    // The start of a drawing long enough that part of the output has been
    // written to the temporary file; the rest never comes.
    std::string start = "  0\nSECTION\n  2\nENTITIES\n" + lineGroups(5000);
    ASSERT_EQ(write(drawing, start.data(), start.size()),
              static_cast<ssize_t>(start.size()));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (temporaryFileSize(folder, {"drawing.fifo", "out.dxf"}) < 64 * 1024 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(temporaryFileSize(folder, {"drawing.fifo", "out.dxf"}),
              64 * 1024);
    kill(child, signal);
    ProgramRun run = finishProgram(child, setup);
    close(drawing);
    EXPECT_TRUE(run.signalled);
    EXPECT_EQ(run.status, 128 + signal);
    EXPECT_EQ(namesIn(folder),
              (std::vector<std::string>{"drawing.fifo", "out.dxf"}));
    EXPECT_EQ(readBytes(folder / "out.dxf"), earlier);
  }
}

}  // namespace
