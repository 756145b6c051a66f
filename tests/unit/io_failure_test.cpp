// Every point where a file operation can fail: the n-th write to the DAT
// file, the n-th read of the drawing, the close of either. Each run must end
// by itself with status 255 and one line naming the file and the reason.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "driver/converter_state.h"
#include "driver/start_up.h"
#include "unit/converter_fixture.h"

namespace {

// A stream whose n-th read or write call, and every one after it, fails;
// reads hand out at most `chunk` bytes a call so that a drawing can take
// many.
struct FailingStream {
  std::string data;
  std::size_t position = 0;
  int calls = 0;
  int failAtCall = 0;  // 0: never
  bool failClose = false;
  std::size_t chunk = 7;
  std::string written;
};

bool failsNow(FailingStream* s) {
  ++s->calls;
  if (s->failAtCall != 0 && s->calls >= s->failAtCall) {
    errno = EIO;
    return true;
  }
  return false;
}

ssize_t readStream(void* cookie, char* buffer, std::size_t size) {
  auto* s = static_cast<FailingStream*>(cookie);
  if (failsNow(s)) {
    return -1;
  }
  std::size_t n = std::min({size, s->chunk, s->data.size() - s->position});
  std::memcpy(buffer, s->data.data() + s->position, n);
  s->position += n;
  return static_cast<ssize_t>(n);
}

ssize_t writeStream(void* cookie, const char* buffer, std::size_t size) {
  auto* s = static_cast<FailingStream*>(cookie);
  if (failsNow(s)) {
    return -1;
  }
  s->written.append(buffer, size);
  return static_cast<ssize_t>(size);
}

int closeStream(void* cookie) {
  auto* s = static_cast<FailingStream*>(cookie);
  if (s->failClose) {
    errno = EIO;
    return -1;
  }
  return 0;
}

FILE* openFailing(FailingStream* s, const char* mode) {
  FILE* stream =
      fopencookie(s, mode, {readStream, writeStream, nullptr, closeStream});
  setvbuf(stream, nullptr, _IONBF, 0);  // one call per block
  return stream;
}

const std::string smallDrawing =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n"
    "  0\nCIRCLE\n 10\n1\n 20\n2\n 40\n3\n"
    "  0\nARC\n 10\n1\n 20\n2\n 40\n3\n 50\n0\n 51\n90\n"
    "  0\nPOLYLINE\n 70\n1\n  0\nVERTEX\n 10\n0\n 20\n0\n 42\n1\n"
    "  0\nVERTEX\n 10\n1\n 20\n0\n  0\nSEQEND\n  0\nENDSEC\n  0\nEOF\n";

// Records reach the DAT file in large blocks: this drawing's take several.
std::string largeDrawing() {
  std::string text = "  0\nSECTION\n  2\nENTITIES\n";
  for (int i = 0; i < 20000; ++i) {
    text += "  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n";
  }
  return text + "  0\nENDSEC\n";
}

class IoFailure : public ConverterTest {
 protected:
  int convertWith(FailingStream* dxf, FailingStream* dat,
                  const std::string& drawing = smallDrawing) {
    fclose(state.datFile);
    std::strcpy(state.dxfName, "part.dxf");
    std::strcpy(state.datName, "part.dat");
    state.errorOut = console;
    dxf->data = drawing;
    startConversion(openFailing(dxf, "r"), openFailing(dat, "w"));
    return convertOpenFiles();
  }
  std::string errorLine(const std::string& action, const std::string& name) {
    return "dxf2dat: cannot " + action + " " + name + ": " +
           std::strerror(EIO) + "\r\n";
  }
  // The console minus the records: what went to the error output.
  std::string messages() {
    std::string text = consoleText();
    std::size_t at = text.find("dxf2dat:");
    return at == std::string::npos ? "" : text.substr(at);
  }
};

TEST_F(IoFailure, EveryWriteToTheDatFile) {
  const std::string drawing = largeDrawing();
  FailingStream clean;
  FailingStream cleanDat;
  clean.chunk = 1 << 20;
  ASSERT_EQ(convertWith(&clean, &cleanDat, drawing), 0);
  EXPECT_EQ(messages(), "");
  ASSERT_GT(cleanDat.calls, 2);
  for (int n = 1; n <= cleanDat.calls; ++n) {
    SCOPED_TRACE(n);
    TearDown();
    SetUp();
    FailingStream dxf;
    FailingStream dat;
    dxf.chunk = 1 << 20;
    dat.failAtCall = n;
    EXPECT_EQ(convertWith(&dxf, &dat, drawing), 255);
    EXPECT_EQ(messages(), errorLine("write", "part.dat"));
    // What reached the file before the failure is whole and in order.
    EXPECT_LT(dat.written.size(), cleanDat.written.size());
    EXPECT_EQ(cleanDat.written.compare(0, dat.written.size(), dat.written), 0);
  }
}

TEST_F(IoFailure, EveryReadOfTheDrawing) {
  FailingStream clean;
  FailingStream cleanDat;
  ASSERT_EQ(convertWith(&clean, &cleanDat), 0);
  EXPECT_EQ(messages(), "");
  for (int n = 1; n <= clean.calls; ++n) {
    SCOPED_TRACE(n);
    TearDown();
    SetUp();
    FailingStream dxf;
    FailingStream dat;
    dxf.failAtCall = n;
    EXPECT_EQ(convertWith(&dxf, &dat), 255);
    EXPECT_EQ(messages(), errorLine("read", "part.dxf"));
  }
}

TEST_F(IoFailure, CloseOfEitherFile) {
  FailingStream dxf;
  FailingStream dat;
  dat.failClose = true;
  EXPECT_EQ(convertWith(&dxf, &dat), 255);
  EXPECT_EQ(messages(), errorLine("write", "part.dat"));

  TearDown();
  SetUp();
  FailingStream dxf2;
  FailingStream dat2;
  dxf2.failClose = true;
  EXPECT_EQ(convertWith(&dxf2, &dat2), 255);
  EXPECT_EQ(messages(), errorLine("close", "part.dxf"));
}

}  // namespace
