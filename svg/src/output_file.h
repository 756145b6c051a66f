// The picture's destination: a file, or standard output for "-", written
// in large pieces. The first failure is kept and ends the writing.
#pragma once

#include <string>
#include <string_view>

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // "-" is standard output. False when the file cannot be created.
  bool open(const std::string& name);

  void write(std::string_view text);
  void write(char c) {
    write(std::string_view(&c, 1));
  }

  // Writes what is left and closes the file. False if any write or the
  // close failed.
  bool close();

  // What failed, naming the file and the reason.
  const std::string& error() const {
    return error_;
  }

 private:
  void flush();
  void fail(const char* action);

  std::string name_;
  std::string pending_;
  std::string error_;
  int fd_ = -1;
};
