// The lines dat2svg writes on standard error, each after the program's
// name, gathered and written in large pieces: a file of millions of bad
// lines must not cost a system call for each.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

class Messages {
 public:
  // The lines go to `out`: standard error but where another program runs
  // dat2svg's work inside itself.
  explicit Messages(std::FILE* out = stderr) : out_(out) {}
  Messages(const Messages&) = delete;
  Messages& operator=(const Messages&) = delete;
  ~Messages();

  // One line; the pieces are joined as given.
  void line(std::initializer_list<std::string_view> pieces);
  void flush();

 private:
  std::FILE* out_;
  std::string pending_;
};
