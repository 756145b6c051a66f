// Where a named output ends up once its links are followed, and the name of
// its temporary file.
#pragma once

#include <string>

namespace companion {

// Where a file named by a path ends up: the path with every symlink of its
// last component followed (relative links from the folder of the link),
// split into its folder and its name in that folder. Throws OutputError for
// a loop of links or a link that cannot be read.
struct OutputTarget {
  std::string folder;  // "." when the path names no folder
  std::string name;    // empty when the path ends in '/'
};
OutputTarget resolveOutputTarget(const std::string& path,
                                 const std::string& displayName);

// A name for the temporary file of `finalName` that is no longer than
// `longestName` bytes: the final name (cut where it would not fit), ".tmp"
// and six characters from `random`.
std::string temporaryNameFor(const std::string& finalName, long longestName,
                             unsigned long random);

}  // namespace companion
