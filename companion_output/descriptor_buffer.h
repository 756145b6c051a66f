// The stream buffer of every output of the companions: their bytes reach a
// descriptor through it alone.
#pragma once

#include <streambuf>
#include <string>
#include <vector>

namespace companion {

// A stream buffer that hands its bytes to a descriptor in blocks with
// write(2), retrying interrupted and partial writes. The first failure
// throws OutputError naming the output; so does every later write.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(size_t blockSize = 64 * 1024);

  void attach(int descriptor, std::string displayName);
  // Writes out every buffered byte; throws OutputError.
  void drain();
  // Drops the buffered bytes; nothing more is written.
  void discard();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

 private:
  void writeAll(const char* data, size_t size);

  std::vector<char> block_;
  int descriptor_ = -1;
  std::string displayName_;
  int failure_ = 0;  // the error number of the first failed write
};

}  // namespace companion
