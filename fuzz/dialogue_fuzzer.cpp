// Fuzz target: the whole run, dialogue included. The input is split at its
// first byte 0xFF: what comes before is typed at the console, what comes
// after is the drawing "a.dxf". The run happens in a private folder that
// also holds a DAT link to the drawing, a DAT link to /dev/full and a folder
// named like a drawing; typed names with a "/" are not tried, so nothing
// outside that folder is ever opened. The drawing must come out unchanged.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "driver/converter_state.h"
#include "driver/start_up.h"

namespace {

char runFolder[] = "/tmp/dxf2dat-fuzz-XXXXXX";

void removeRunFolder() {
  std::filesystem::remove_all(runFolder);
}

std::string makeRunFolder() {
  if (mkdtemp(runFolder) == nullptr || chdir(runFolder) != 0) {
    std::abort();
  }
  std::atexit(removeRunFolder);
  return runFolder;
}

// Leaves the folder as each run starts: the drawing, two links, a folder.
void resetRunFolder(const std::uint8_t* drawing, std::size_t size) {
  DIR* dir = opendir(".");
  for (dirent* entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 &&
        std::strcmp(name, "folder.dxf") != 0) {
      unlink(name);
    }
  }
  closedir(dir);
  FILE* file = fopen("a.dxf", "wb");
  fwrite(drawing, 1, size, file);
  fclose(file);
  if (symlink("a.dxf", "same.dat") != 0 ||
      symlink("/dev/full", "full.dat") != 0) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const std::uint8_t nothing = 0;
  if (size == 0) {
    data = &nothing;  // the library calls below want a real pointer
  }
  static const std::string folder = makeRunFolder();
  static const int folderMade = mkdir("folder.dxf", 0755);
  (void)folderMade;

  const std::uint8_t* split =
      static_cast<const std::uint8_t*>(std::memchr(data, 0xFF, size));
  std::size_t typedSize =
      split == nullptr ? size : static_cast<std::size_t>(split - data);
  if (std::memchr(data, '/', typedSize) != nullptr) {
    return -1;  // such names could lead out of the run folder
  }
  const std::uint8_t* drawing = split == nullptr ? data + size : split + 1;
  resetRunFolder(drawing, static_cast<std::size_t>(data + size - drawing));

  resetConverterState();
  std::string typed;
  if (typedSize > 0) {
    typed.assign(reinterpret_cast<const char*>(data), typedSize);
  }
  typed.reserve(typed.size() + 1);
  state.consoleIn = fmemopen(typed.data(), typed.size(), "r");
  state.consoleOut = fopen("/dev/null", "w");
  state.errorOut = state.consoleOut;
  int status = runConverter();
  fclose(state.consoleIn);
  fclose(state.consoleOut);
  if (status != 0 && status != 21 && status != 255) {
    std::abort();
  }
  // Whatever was typed, the drawing is never emptied or changed.
  FILE* file = fopen("a.dxf", "rb");
  std::string after;
  for (int c = getc(file); c != EOF; c = getc(file)) {
    after += static_cast<char>(c);
  }
  fclose(file);
  if (after.size() != static_cast<std::size_t>(data + size - drawing) ||
      std::memcmp(after.data(), drawing, after.size()) != 0) {
    std::abort();
  }
  return 0;
}
