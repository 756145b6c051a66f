// What becomes of an output when its writes fail or a signal ends the run,
// and standard output as an output. Runs that end by a signal or write to
// standard output happen in a child process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <thread>

#include "companion_output/output_file.h"
#include "test_kit/scratch_folder.h"

namespace {

using companion::OutputError;
using companion::OutputFile;

constexpr int childFailed = 99;

// Runs `body` in a child whose standard output is `outputFile` (when given)
// and returns its wait status. The child ends with status 0 unless `body`
// throws or the process is ended by a signal.
int inChild(const std::function<void()>& body, const fs::path& outputFile = {},
            int outputFlags = O_WRONLY | O_CREAT | O_TRUNC) {
  pid_t child = fork();
  if (child == 0) {
    if (!outputFile.empty()) {
      int descriptor = open(outputFile.c_str(), outputFlags, 0644);
      dup2(descriptor, STDOUT_FILENO);
      close(descriptor);
    }
    try {
      body();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
      _exit(childFailed);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(OutputFailure, FailedWriteNamesTheOutputAndTheReason) {
  fs::path folder = scratchFolder();
  fs::path fifo = folder / "out.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct sigaction ignore {
  }, saved{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved);
  // The reader goes away at once: the first block written meets EPIPE.
  std::thread reader([&] { close(open(fifo.c_str(), O_RDONLY)); });
  OutputFile output(fifo.string(), std::nullopt);
  reader.join();
  std::string message;
  try {
    output.stream() << std::string(200 * 1024, 'x');
  } catch (const OutputError& error) {
    message = error.what();
  }
  sigaction(SIGPIPE, &saved, nullptr);
  EXPECT_EQ(message, "cannot write '" + fifo.string() + "': Broken pipe");
  EXPECT_THROW(output.commit(), OutputError);
}

TEST(OutputFailure, EndingSignalRemovesTheTemporaryFile) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    SCOPED_TRACE(strsignal(signal));
    fs::path folder = scratchFolder();
    writeBytes(folder / "out.dxf", "a drawing made earlier\n");
    int status = inChild([&] {
      OutputFile output((folder / "out.dxf").string(), std::nullopt);
      output.stream() << std::string(100 * 1024, 'x');
      raise(signal);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"out.dxf"});
    EXPECT_EQ(readBytes(folder / "out.dxf"), "a drawing made earlier\n");
  }
}

// nohup's way: an ignored signal stays ignored and the run goes on.
TEST(OutputFailure, IgnoredSignalStaysIgnored) {
  fs::path folder = scratchFolder();
  int status = inChild([&] {
    signal(SIGHUP, SIG_IGN);
    OutputFile output((folder / "out.dxf").string(), std::nullopt);
    output.stream() << "kept\n";
    raise(SIGHUP);
    output.commit();
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readBytes(folder / "out.dxf"), "kept\n");
}

// After commit or abandon the signals end the run without removing anything.
TEST(OutputFailure, SignalAfterCommitLeavesTheOutput) {
  fs::path folder = scratchFolder();
  int status = inChild([&] {
    OutputFile output((folder / "out.dxf").string(), std::nullopt);
    output.stream() << "kept\n";
    output.commit();
    raise(SIGTERM);
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(readBytes(folder / "out.dxf"), "kept\n");
}

TEST(OutputFailure, StandardOutputIsWritten) {
  fs::path folder = scratchFolder();
  int status = inChild(
      [] {
        OutputFile output("-", std::nullopt);
        if (output.displayName() != "standard output") {
          throw OutputError("named " + output.displayName());
        }
        output.stream() << "to standard output\n";
        output.commit();
      },
      folder / "captured");
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readBytes(folder / "captured"), "to standard output\n");
}

// `dxfprep in.dxf - >>in.dxf` would read its own output.
TEST(OutputFailure, StandardOutputThatIsTheInputIsRefused) {
  fs::path folder = scratchFolder();
  writeBytes(folder / "in.dxf", "the input\n");
  std::optional<companion::FileIdentity> input =
      companion::identityOfPath(folder / "in.dxf");
  ASSERT_TRUE(input);
  int wait = inChild(
      [&] {
        try {
          OutputFile output("-", input);
        } catch (const OutputError& error) {
          if (std::string(error.what()) ==
              "cannot write 'standard output': it is the input") {
            return;
          }
          throw;
        }
        throw OutputError("not refused");
      },
      folder / "in.dxf", O_WRONLY | O_APPEND);
  ASSERT_TRUE(WIFEXITED(wait)) << wait;
  EXPECT_EQ(WEXITSTATUS(wait), 0);
  EXPECT_EQ(readBytes(folder / "in.dxf"), "the input\n");
}

}  // namespace
