// Runs one whole-run case: a folder of data that says what is typed, which
// files exist beforehand, and the exact bytes and status that must result.
//
//   stdin            the typed input (absent: none)
//   args             the program's arguments, one per line (absent: none)
//   files/           copied into a fresh folder where the program runs; a
//                    relative symlink that leads out of the case (to the
//                    example drawing, kept once) is copied as the file it
//                    leads to, any other symlink stays a symlink
//   expected.out     the standard-output bytes (absent: none)
//   expected.err     the error-output bytes (absent: none)
//   expected.status  the exit status
//   expected/        every file that must exist after the run with these
//                    bytes; any other file must be as files/ had it, and no
//                    other file may appear
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "test_kit/run_program.h"
#include "test_kit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

int failures = 0;

void check(const std::string& what, const std::string& expected,
           const std::string& actual) {
  std::string difference = describeDifference(expected, actual);
  if (!difference.empty()) {
    ++failures;
    std::cout << "MISMATCH in " << what << ": " << difference << "\n";
  }
}

std::string optionalFile(const fs::path& path) {
  return fs::exists(path) ? readBytes(path) : "";
}

// Copies the case's files into the run's folder. A link that leads out of
// the case stands for a file kept once in the repository.
void copyCaseFiles(const fs::path& caseDir, const fs::path& runDir) {
  fs::path filesDir = caseDir / "files";
  if (!fs::exists(filesDir)) {
    return;
  }
  fs::copy(filesDir, runDir,
           fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  std::string caseRoot = fs::canonical(caseDir).string() + "/";
  for (const fs::directory_entry& entry :
       fs::recursive_directory_iterator(filesDir)) {
    if (!entry.is_symlink() || fs::read_symlink(entry.path()).is_absolute()) {
      continue;  // a link to a device or the like stays a link
    }
    fs::path target = fs::weakly_canonical(entry.path().parent_path() /
                                           fs::read_symlink(entry.path()));
    if (target.string().rfind(caseRoot, 0) == 0) {
      continue;
    }
    fs::path copy = runDir / entry.path().lexically_relative(filesDir);
    fs::remove(copy);
    fs::copy_file(target, copy);
  }
}

void checkFolder(const fs::path& caseDir, const fs::path& runDir) {
  fs::path expectedDir = caseDir / "expected";
  fs::path filesDir = caseDir / "files";
  for (const fs::directory_entry& entry : fs::directory_iterator(runDir)) {
    std::string name = entry.path().filename().string();
    if (fs::exists(expectedDir / name)) {
      continue;  // compared below
    }
    if (entry.is_symlink() || entry.is_directory()) {
      continue;  // links and folders are only ever made by the case itself
    }
    if (!fs::exists(filesDir / name)) {
      ++failures;
      std::cout << "UNEXPECTED file after the run: " << name << "\n";
      continue;
    }
    check("file " + name + " (must be unchanged)", readBytes(filesDir / name),
          readBytes(entry.path()));
  }
  if (!fs::exists(expectedDir)) {
    return;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(expectedDir)) {
    std::string name = entry.path().filename().string();
    if (!fs::exists(runDir / name)) {
      ++failures;
      std::cout << "MISSING file after the run: " << name << "\n";
      continue;
    }
    check("file " + name, readBytes(entry.path()), readBytes(runDir / name));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: golden_runner PROGRAM CASE_DIR RUN_DIR\n";
    return 2;
  }
  fs::path program = argv[1];
  fs::path caseDir = argv[2];
  fs::path runDir = argv[3];

  fs::remove_all(runDir);
  fs::create_directories(runDir);
  copyCaseFiles(caseDir, runDir);
  RunSetup setup;
  setup.program = program;
  setup.folder = runDir;
  setup.typed = optionalFile(caseDir / "stdin");
  std::istringstream argumentLines(optionalFile(caseDir / "args"));
  for (std::string argument; std::getline(argumentLines, argument);) {
    setup.arguments.push_back(argument);
  }
  ProgramRun run = runProgram(setup);

  check("standard output", optionalFile(caseDir / "expected.out"), run.console);
  check("error output", optionalFile(caseDir / "expected.err"), run.errors);
  int expectedStatus = std::stoi(readBytes(caseDir / "expected.status"));
  if (run.status != expectedStatus) {
    ++failures;
    std::cout << "MISMATCH in exit status: expected " << expectedStatus
              << ", got " << run.status << "\n";
  }
  checkFolder(caseDir, runDir);
  if (failures == 0) {
    std::cout << "case " << caseDir.filename().string() << " passed\n";
  }
  return failures == 0 ? 0 : 1;
}
