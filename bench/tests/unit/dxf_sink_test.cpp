/*
 * Checks the exact bytes that a DxfSink leaves in a file and the count it keeps of them. Each test
 * hands bytesOf a lambda that writes groups; bytesOf runs it on a temporary file and reads
 * everything back for comparison.
 */
#include "dxf_sink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Runs write against a sink on a temporary file and returns the bytes.
template <typename Write>
std::string bytesOf(Write write) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  {
    // The sink ends with this inner block, so what its destructor writes is in the file before
    // ftell measures it.
    DxfSink sink(file);
    write(sink);
  }
  std::string bytes(static_cast<std::size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::fclose(file);
  return bytes;
}

TEST(DxfSink, WritesGroupsAsAnR12Exporter) {
  const std::string bytes = bytesOf([](DxfSink& sink) {
    sink.text(0, "LINE");
    sink.handle();
    sink.text(8, "OUTLINE");
    sink.integer(62, 1);
    sink.integer(70, -1);
    // Coordinates are given in millionths, and one call writes three groups, with codes 11, 21 and
    // 31.
    sink.point(11, 2'500'000, -750'000);
    sink.handle();
  });
  EXPECT_EQ(bytes,
            "  0\r\nLINE\r\n"
            "  5\r\n30\r\n"
            "  8\r\nOUTLINE\r\n"
            " 62\r\n     1\r\n"
            " 70\r\n    -1\r\n"
            " 11\r\n2.500000\r\n"
            " 21\r\n-0.750000\r\n"
            " 31\r\n0.000000\r\n"
            "  5\r\n31\r\n");
}

TEST(DxfSink, CountsEveryByteAcrossBufferFlushes) {
  // 300 000 groups of 15 bytes overflow the buffer several times over.
  std::uint64_t counted = 0;
  const std::string bytes = bytesOf([&counted](DxfSink& sink) {
    for (int i = 0; i < 300'000; ++i) {
      sink.real(40, 1'000'000 + i % 9);
    }
    // Taken while the sink still lives, so the count must include bytes that are still buffered.
    // The last i is 299 999, which leaves 2 when divided by 9, hence the 1.000002 below.
    counted = sink.bytesWritten();
  });
  EXPECT_EQ(counted, 300'000u * 15u);
  EXPECT_EQ(bytes.size(), counted);
  EXPECT_EQ(bytes.substr(bytes.size() - 15), " 40\r\n1.000002\r\n");
}

}  // namespace
