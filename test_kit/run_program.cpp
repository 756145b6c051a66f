#include "run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

std::string readFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFileBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int waitForProgram(int pid, int limitSeconds, bool* hung) {
  *hung = false;
  int wait = 0;
  for (int tick = 0; waitpid(pid, &wait, WNOHANG) == 0; ++tick) {
    if (tick == limitSeconds * 1000) {
      *hung = true;
      kill(pid, SIGKILL);
      waitpid(pid, &wait, 0);
      break;
    }
    usleep(1000);
  }
  return wait;
}

ProgramRun runProgram(const fs::path& program, const fs::path& folder,
                      const std::string& typed, ConsoleOutput output,
                      int limitSeconds,
                      const std::vector<std::string>& arguments) {
  // The captures live beside the folder, so they are not files of the run.
  fs::path base = folder.string() + ".run";
  fs::create_directories(base);
  fs::path in = base / "stdin";
  fs::path out = base / "stdout";
  fs::path err = base / "stderr";
  writeFileBytes(in, typed);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  int brokenPipe[2] = {-1, -1};
  if (output == ConsoleOutput::captured) {
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  } else if (output == ConsoleOutput::closed) {
    posix_spawn_file_actions_addclose(&actions, 1);
  } else {
    if (pipe(brokenPipe) != 0) {
      throw std::runtime_error("cannot make a pipe");
    }
    close(brokenPipe[0]);
    posix_spawn_file_actions_adddup2(&actions, brokenPipe[1], 1);
  }
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

  std::string path = fs::absolute(program).string();
  std::vector<std::string> words = arguments;
  std::vector<char*> argv{path.data()};
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  char* envp[] = {const_cast<char*>("LC_ALL=C"), nullptr};
  pid_t pid = 0;
  int failed =
      posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  if (brokenPipe[1] >= 0) {
    close(brokenPipe[1]);
  }
  if (failed != 0) {
    throw std::runtime_error("cannot start " + path);
  }
  ProgramRun run;
  int wait = waitForProgram(pid, limitSeconds, &run.hung);
  run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
  run.console = output == ConsoleOutput::captured ? readFileBytes(out) : "";
  run.errors = readFileBytes(err);
  return run;
}

std::string visibleBytes(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    switch (c) {
      case '\n':
        text += "<LF>\n";
        break;
      case '\r':
        text += "<CR>";
        break;
      case '\a':
        text += "<BEL>";
        break;
      case 26:
        text += "<SUB>";
        break;
      case '\t':
        text += "<TAB>";
        break;
      case 0:
        text += "<NUL>";
        break;
      default:
        if (c < 32 || c >= 127) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "<%02X>", c);
          text += hex;
        } else {
          text += static_cast<char>(c);
        }
    }
  }
  return text;
}

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::string describeDifference(const std::string& expected,
                               const std::string& actual) {
  if (expected == actual) {
    return "";
  }
  std::vector<std::string> want = splitLines(visibleBytes(expected));
  std::vector<std::string> got = splitLines(visibleBytes(actual));
  std::size_t first = 0;
  while (first < want.size() && first < got.size() &&
         want[first] == got[first]) {
    ++first;
  }
  std::ostringstream report;
  report << "expected " << expected.size() << " bytes, got " << actual.size()
         << "; first difference on line " << first + 1 << "\n";
  std::size_t from = first >= 2 ? first - 2 : 0;
  for (std::size_t i = from; i < first + 4 && i < want.size(); ++i) {
    report << (i == first ? "- " : "  ") << want[i] << "\n";
  }
  report << "  ---- got:\n";
  for (std::size_t i = from; i < first + 4 && i < got.size(); ++i) {
    report << (i == first ? "+ " : "  ") << got[i] << "\n";
  }
  return report.str();
}
