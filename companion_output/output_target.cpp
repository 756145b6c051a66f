/*
 * Finds the folder and name where an output really belongs, and makes up a temporary name to use
 * beside it. resolveOutputTarget follows symlinks by hand, one at a time, because the rename must
 * replace the final target and not the link. temporaryNameFor only builds text; whether the name
 * is free shows when the file is created.
 */
#include "companion_output/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "companion_output/output_error.h"

namespace companion {
namespace {

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int mostLinks = 40;
constexpr size_t randomCharacters = 6;
constexpr const char* temporaryMark = ".tmp";

// Gives "." for "a.dxf", "/" for "/a.dxf" and "x/y" for "x/y/a.dxf".
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string readLink(const std::string& path, const std::string& displayName) {
  std::vector<char> target(256);
  for (;;) {
    ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0) {
      throw outputError("cannot write", displayName, errno);
    }
    // readlink neither ends the text with a null nor reports a cut, so a completely filled buffer
    // may hold a shortened target and is retried at twice the size.
    if (static_cast<size_t>(length) < target.size()) {
      return std::string(target.data(), static_cast<size_t>(length));
    }
    target.resize(target.size() * 2);
  }
}

}  // namespace

OutputTarget resolveOutputTarget(const std::string& path,
                                 const std::string& displayName) {
  std::string current = path;
  for (int links = 0;; ++links) {
    struct stat status;
    // A path that cannot be examined ends the search too: a file yet to be made is a valid target.
    if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      break;
    }
    // Forty links are followed; one more is taken for a loop.
    if (links == mostLinks) {
      throw outputError("cannot write", displayName, ELOOP);
    }
    std::string target = readLink(current, displayName);
    // A relative target counts from the link's own folder: "out/a" pointing to "../b" becomes
    // "out/../b".
    current =
        target.starts_with('/') ? target : folderOf(current) + "/" + target;
  }
  size_t slash = current.find_last_of('/');
  std::string name =
      slash == std::string::npos ? current : current.substr(slash + 1);
  return {folderOf(current), name};
}

std::string temporaryNameFor(const std::string& finalName, long longestName,
                             unsigned long random) {
  static constexpr char alphabet[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr size_t alphabetSize = sizeof alphabet - 1;
  size_t added =
      std::char_traits<char>::length(temporaryMark) + randomCharacters;
  // The ending takes 10 characters, so a limit of 255 leaves 245 for the final name. Comparing
  // first keeps the unsigned subtraction from wrapping round.
  size_t room = longestName > static_cast<long>(added)
                    ? static_cast<size_t>(longestName) - added
                    : 0;
  std::string name = finalName.substr(0, room) + temporaryMark;
  for (size_t i = 0; i < randomCharacters; ++i) {
    // Takes the number's base-62 digits, lowest first: 63 gives "bbaaaa".
    name += alphabet[random % alphabetSize];
    random /= alphabetSize;
  }
  return name;
}

}  // namespace companion
