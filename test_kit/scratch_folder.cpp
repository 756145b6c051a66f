/*
 * Gives the running test an empty folder of its own, and reads, writes, lists and examines the
 * files that tests put on disk.
 */
#include "test_kit/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

fs::path scratchFolder() {
  // GoogleTest gives null here outside a running test, so the call belongs in a test body or its
  // SetUp().
  const testing::TestInfo* test =
      testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // Parameterized tests have slashes in their names, which would nest folders: "A/Suite.Case/0"
  // becomes "A_Suite.Case_0".
  std::replace(name.begin(), name.end(), '/', '_');
  // Test binaries run side by side, so each has a folder of its own.
  fs::path binary = fs::read_symlink("/proc/self/exe").filename();
  fs::path folder = fs::path(SCRATCH_ROOT) / binary / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

mode_t permissionBits(const fs::path& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    return 0;
  }
  // The mask drops the file type: a regular file's 0100644 gives 0644.
  return status.st_mode & 07777;
}
