#include "driver/start_up.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "driver/entity_scanner.h"
#include "driver/exit_status.h"
#include "driver/failure_report.h"
#include "driver/white_space.h"
#include "output/dat_writer.h"

namespace {

using namespace std::string_view_literals;

constexpr std::string_view banner =
    " This program is:convert .dxf of AUTOCAD to .dat of TREVA\r\n\r\n"sv;
constexpr std::string_view dxfPrompt = " input  DXF  filename : "sv;
constexpr std::string_view datPrompt = " input  DAT  filename : "sv;
constexpr std::string_view cannotOpenMessage = "cannot  open  file  \a"sv;

void writeConsole(std::string_view text) {
  fwrite(text.data(), 1, text.size(), state.consoleOut);
}

// Reads one white-space separated word and appends the extension. False
// when the name does not fit the buffer or holds a NUL byte, which would cut
// the name short: the whole word is still taken from the console, and no
// file of that name could be opened.
bool readFileName(char* name, std::string_view extension) {
  int c = getc(state.consoleIn);
  while (c != EOF && isWhiteSpace(c)) {
    c = getc(state.consoleIn);
  }
  std::size_t length = 0;
  bool fits = true;
  for (; c != EOF && !isWhiteSpace(c); c = getc(state.consoleIn)) {
    if (c == '\0') {
      fits = false;
    } else if (length + extension.size() + 1 < nameBufferChars) {
      name[length++] = static_cast<char>(c);
    } else {
      fits = false;
    }
  }
  if (c != EOF) {
    ungetc(c, state.consoleIn);  // the next read skips it
  }
  std::memcpy(name + length, extension.data(), extension.size());
  name[length + extension.size()] = '\0';
  return fits;
}

// Opens the drawing NAME.dxf, or NAME.DXF when there is no NAME.dxf: older
// programs saved drawings with the extension in capitals, and on a file
// system where case matters they could not be reached otherwise. A folder
// is not a drawing, and opens as none. Gives null when none opens.
FILE* openDxfFile() {
  FILE* dxf = fopen(state.dxfName, "r");
  if (dxf == nullptr && errno == ENOENT) {
    char* extension = state.dxfName + std::strlen(state.dxfName) - 4;
    std::memcpy(extension, ".DXF", 4);
    dxf = fopen(state.dxfName, "r");
    if (dxf == nullptr) {
      std::memcpy(extension, ".dxf", 4);
    }
  }
  if (dxf == nullptr) {
    return nullptr;
  }
  struct stat opened;
  if (fstat(fileno(dxf), &opened) != 0 || S_ISDIR(opened.st_mode)) {
    fclose(dxf);
    return nullptr;
  }
  return dxf;
}

// Opens the DAT file for writing, created or emptied. A name that leads to
// the drawing being read, `dxf`, is refused before anything is emptied.
// Gives null when it cannot be opened.
FILE* openDatFile(FILE* dxf) {
  int fd = open(state.datName, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    return nullptr;
  }
  struct stat datStatus;
  struct stat dxfStatus;
  if (fstat(fd, &datStatus) != 0 || fstat(fileno(dxf), &dxfStatus) != 0 ||
      (datStatus.st_dev == dxfStatus.st_dev &&
       datStatus.st_ino == dxfStatus.st_ino)) {
    close(fd);
    return nullptr;
  }
  // Devices and pipes cannot be emptied; only a regular file holds old data.
  // An empty file is left as it is: emptying it would change nothing, and
  // some file systems take a file emptied and rewritten for a replaced one
  // and write all its data out at the close.
  if (S_ISREG(datStatus.st_mode) && datStatus.st_size != 0 &&
      ftruncate(fd, 0) != 0) {
    close(fd);
    return nullptr;
  }
  FILE* dat = fdopen(fd, "w");
  if (dat == nullptr) {
    close(fd);
  }
  return dat;
}

int refuseFile() {
  writeConsole(cannotOpenMessage);
  fflush(state.consoleOut);
  return exitCannotOpenFile;
}

}  // namespace

void startConversion(FILE* dxf, FILE* dat) {
  std::memset(state.currentLine, 0, sizeof state.currentLine);
  state.currentLineLength = 0;
  state.dxfFile = dxf;
  // Blocks go straight into the reader's own buffer.
  setvbuf(state.dxfFile, nullptr, _IONBF, 0);
  startDxfInput();
  state.datFile = dat;
  startDatOutput();
}

int runConverter() {
  writeConsole(banner);

  writeConsole(dxfPrompt);
  fflush(state.consoleOut);
  FILE* dxf = readFileName(state.dxfName, ".dxf"sv) ? openDxfFile() : nullptr;
  if (dxf == nullptr) {
    return refuseFile();
  }

  writeConsole(datPrompt);
  fflush(state.consoleOut);
  FILE* dat =
      readFileName(state.datName, ".dat"sv) ? openDatFile(dxf) : nullptr;
  if (dat == nullptr) {
    fclose(dxf);  // opened but never read
    return refuseFile();
  }

  startConversion(dxf, dat);
  return convertOpenFiles();
}

int convertOpenFiles() {
  int dxfClosed = scanDxfFile();
  int dxfCloseError = errno;
  fflush(state.consoleOut);

  int status = exitConverted;
  if (state.dxfReadError != 0) {
    reportFileFailure("read", state.dxfName, state.dxfReadError);
    status = exitFileFailure;
  }
  if (state.datWriteError != 0) {
    reportFileFailure("write", state.datName, state.datWriteError);
    status = exitFileFailure;
  }
  if (dxfClosed != 0) {
    reportFileFailure("close", state.dxfName, dxfCloseError);
    status = exitFileFailure;
  }
  return status;
}

int convertStreams(FILE* dxf, FILE* dat, FILE* console, FILE* errors,
                   const char* dxfName, const char* datName) {
  resetConverterState();
  state.consoleOut = console;
  state.errorOut = errors;
  std::snprintf(state.dxfName, sizeof state.dxfName, "%s", dxfName);
  std::snprintf(state.datName, sizeof state.datName, "%s", datName);
  startConversion(dxf, dat);
  int status = convertOpenFiles();
  return state.floatingPointFaultSeen ? exitFloatingPointError : status;
}
