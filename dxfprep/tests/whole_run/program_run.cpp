/*
 * Runs the program in a child process and collects how it ended and what it wrote. startRun
 * prepares the files, arguments and environment, forks, and connects the child's standard streams
 * before it executes the program; finishRun waits for the child and reads the captures. The two
 * find the captures through the folder in the setup, so both must be given the same one. The
 * functions at the end build the drawings that tests feed in and expect back.
 */
#include "program_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Where the captures of a run go: beside its folder, not in it.
fs::path captureFolder(const RunSetup& setup) {
  // For a folder /tmp/a this is /tmp/a.run, so listing the folder shows only what the run itself
  // left there.
  return setup.folder.string() + ".run";
}

// Takes the result of open as it is: a failed open arrives as -1 and ends the child. _exit skips
// the exit handlers and stdio buffers copied from the parent.
void redirect(int descriptor, int target) {
  if (descriptor < 0 || dup2(descriptor, target) < 0) {
    _exit(127);
  }
  close(descriptor);
}

}  // namespace

RunSetup setupIn(const fs::path& folder, std::vector<std::string> arguments) {
  RunSetup setup;
  setup.arguments = std::move(arguments);
  setup.folder = folder;
  return setup;
}

pid_t startRun(const RunSetup& setup) {
  fs::path captures = captureFolder(setup);
  fs::create_directories(captures);
  writeBytes(captures / "stdin", "");
  // All strings and pointer arrays are built before the fork, because another thread may hold the
  // allocator's lock at that moment and the child could then wait for it forever. argv and envp
  // point into these strings, which must not change afterwards.
  std::vector<std::string> words{DXFPREP_PATH};
  words.insert(words.end(), setup.arguments.begin(), setup.arguments.end());
  // The program gets only these variables; nothing is inherited from the test's own environment.
  std::vector<std::string> environment{"LC_ALL=C"};
  environment.insert(environment.end(), setup.environment.begin(),
                     setup.environment.end());
  std::vector<char*> argv, envp;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  for (std::string& variable : environment) {
    envp.push_back(variable.data());
  }
  envp.push_back(nullptr);

  std::string input = setup.inputFile.empty() ? (captures / "stdin").string()
                                              : setup.inputFile.string();
  std::string output = (captures / "stdout").string();
  std::string errors = (captures / "stderr").string();
  std::string folder = setup.folder.string();

  pid_t child = fork();
  if (child != 0) {
    return child;
  }
  // The child, perhaps forked beside other threads: system calls only.
  if (setup.inputDescriptor >= 0) {
    dup2(setup.inputDescriptor, STDIN_FILENO);
  } else {
    redirect(open(input.c_str(), O_RDONLY), STDIN_FILENO);
  }
  if (setup.outputFile.empty()) {
    redirect(open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
             STDOUT_FILENO);
  } else {
    // Neither created nor emptied: the file must exist, and what it holds stays.
    redirect(open(setup.outputFile.c_str(), O_WRONLY | O_APPEND),
             STDOUT_FILENO);
  }
  redirect(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
           STDERR_FILENO);
  // Set as both soft and hard limit, and kept across execve.
  if (setup.addressSpaceLimit) {
    struct rlimit limit {
      setup.addressSpaceLimit, setup.addressSpaceLimit
    };
    setrlimit(RLIMIT_AS, &limit);
  }
  // Comes after the opens, so relative paths in the setup are taken from the caller's directory. A
  // relative program path would be looked up from the run's folder.
  if (chdir(folder.c_str()) != 0) {
    _exit(127);
  }
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

RunResult finishRun(pid_t child, const RunSetup& setup) {
  int wait = 0;
  waitpid(child, &wait, 0);
  RunResult result;
  result.signalled = WIFSIGNALED(wait);
  // An exit with 2 gives 2; an end by SIGTERM (15) gives 143, as a shell reports it.
  result.status = result.signalled ? 128 + WTERMSIG(wait) : WEXITSTATUS(wait);
  fs::path captures = captureFolder(setup);
  if (setup.outputFile.empty()) {
    result.output = readBytes(captures / "stdout");
  }
  result.errors = readBytes(captures / "stderr");
  return result;
}

RunResult runDxfprep(const RunSetup& setup) {
  return finishRun(startRun(setup), setup);
}

std::string preparedDrawing(const std::string& entityGroups) {
  return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
         "  0\nSECTION\n  2\nENTITIES\n" +
         entityGroups + "  0\nENDSEC\n  0\nEOF\n";
}

std::string lineGroups(int count) {
  std::string groups;
  for (int k = 0; k < count; ++k) {
    // Line k lies on y = 1.5x + 1 - k / 2, so no two of them overlap.
    groups += "  0\nLINE\n 10\n" + std::to_string(k) + "\n 20\n" +
              std::to_string(k + 1) + "\n 11\n" + std::to_string(k + 2) +
              "\n 21\n" + std::to_string(k + 4) + "\n";
  }
  return groups;
}

std::string drawingOf(const std::string& entityGroups) {
  return "  0\nSECTION\n  2\nENTITIES\n" + entityGroups +
         "  0\nENDSEC\n  0\nEOF\n";
}
