// Running dxfprep as a user or a script would: in a folder of its own, with
// chosen arguments, standard input and output, environment and limits,
// capturing what it writes and how it ended.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scratch_folder.h"

struct RunSetup {
  std::vector<std::string> arguments;
  fs::path folder;  // the working directory
  // Standard input: this descriptor if not -1, else this file if given,
  // else an empty file.
  int inputDescriptor = -1;
  fs::path inputFile;
  // Standard output: this file (appended to) if given, else captured.
  fs::path outputFile;
  std::vector<std::string> environment;  // added to LC_ALL=C
  unsigned long addressSpaceLimit = 0;   // bytes; 0: none
};

struct RunResult {
  int status = -1;  // exit status, or 128 + the signal that ended it
  bool signalled = false;
  std::string output;  // standard output, when captured
  std::string errors;
};

// The run of dxfprep with these arguments in `folder`, all else as usual.
RunSetup setupIn(const fs::path& folder, std::vector<std::string> arguments);

// Starts the run; the caller ends it with finishRun.
pid_t startRun(const RunSetup& setup);
RunResult finishRun(pid_t child, const RunSetup& setup);
RunResult runDxfprep(const RunSetup& setup);

// What dxfprep writes for a drawing of the given entity groups, laid out
// as its output always is: the header, the entities, the end.
std::string preparedDrawing(const std::string& entityGroups);
// The groups of LINE entities from (k, k + 1) to (k + 2, k + 4) for k from
// 0 to count - 1, as dxfprep writes them and as an input may hold them:
// parallel lines, none drawn over another.
std::string lineGroups(int count);
// A drawing of one ENTITIES section holding `entityGroups`.
std::string drawingOf(const std::string& entityGroups);
