// dat2svg: draws the records of a DAT file as an SVG picture, so that a
// person can check by eye what the machine will get.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "dat_file.h"
#include "svg_writer.h"

namespace {

constexpr const char* programName = "dat2svg";

// These values are the process's exit status and are spelled out in printHelp, so the two must
// change together.
enum ExitStatus {
  statusDone = 0,
  statusUsage = 1,
  statusFileError = 2,
  statusBadLines = 3
};

void printHelp() {
  std::cout
      << "Usage: dat2svg PART.dat [OUT.svg]\n"
         "Draws the L, A and C records of a DAT file as an SVG picture with\n"
         "the Y axis up: lines black, arcs blue with a red mark where each\n"
         "starts pointing the way it runs, circles green. Each element shows\n"
         "its record as a tooltip. Without OUT.svg the picture goes to\n"
         "standard output.\n"
         "\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Exit status: 0 done; 1 usage error; 2 a file cannot be read or\n"
         "written; 3 some lines are not records (each is reported on\n"
         "standard error and left out of the picture).\n";
}

int usageError(const std::string& problem) {
  std::cerr << programName << ": " << problem << "\n"
            << "Usage: dat2svg PART.dat [OUT.svg] (see dat2svg --help)\n";
  return statusUsage;
}

// The reason is whatever errno holds at this point, so nothing that may set it belongs between the
// failure and this call.
int fileError(const std::string& action, const std::string& name) {
  std::cerr << programName << ": cannot " << action << ' ' << name << ": "
            << std::strerror(errno) << '\n';
  return statusFileError;
}

// "parts/a.dat" gives "a.dat"; a path without a slash comes back whole.
std::string baseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A null outName means standard output. Bad lines are reported but do not prevent the picture;
// they only change the final status to 3.
int convert(const std::string& inName, const std::string* outName) {
  std::ifstream in(inName, std::ios::binary);
  if (!in) {
    return fileError("open", inName);
  }
  DatContents contents = readDatFile(in);
  if (contents.readFailed) {
    return fileError("read", inName);
  }
  for (const BadLine& bad : contents.badLines) {
    std::cerr << programName << ": " << inName << ':' << bad.number << ": "
              << bad.problem << "; line left out\n";
  }
  std::ofstream file;
  if (outName) {
    // Opening truncates an existing file, so this waits until the input has been read in full; an
    // unreadable input leaves the old picture as it was.
    file.open(*outName, std::ios::binary);
    if (!file) {
      return fileError("create", *outName);
    }
  }
  std::ostream& out = outName ? file : std::cout;
  writeSvg(out, contents.records, baseName(inName));
  // Buffered text may fail only when it is pushed out, so the flush must come before the state of
  // the stream is tested.
  out.flush();
  if (!out) {
    return fileError("write", outName ? *outName : "standard output");
  }
  return contents.badLines.empty() ? statusDone : statusBadLines;
}

}  // namespace

// --help and --version act as soon as they are met, before the number of names is checked, but an
// unknown option further left is reported first.
int main(int argc, char** argv) {
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg(argv[i]);
    if (arg == "--help") {
      printHelp();
      return statusDone;
    }
    if (arg == "--version") {
      std::cout << programName << ' ' << DAT2SVG_VERSION << '\n';
      return statusDone;
    }
    // A lone "-" is not an option here and goes on as a file name.
    if (arg.size() > 1 && arg.front() == '-') {
      return usageError("unknown option " + std::string(arg));
    }
    names.emplace_back(arg);
  }
  if (names.empty() || names.size() > 2) {
    return usageError(names.empty() ? "no DAT file given"
                                    : "too many arguments");
  }
  // The pointer refers into names, which is no longer changed and outlives the call.
  return convert(names[0], names.size() == 2 ? &names[1] : nullptr);
}
