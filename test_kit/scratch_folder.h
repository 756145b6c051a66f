// A fresh, empty folder for one test, and the few file helpers that the
// companions' tests of real files share.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// SCRATCH_ROOT/<test binary>/<suite>.<test>, emptied when it is made.
fs::path scratchFolder();

std::string readBytes(const fs::path& path);
void writeBytes(const fs::path& path, const std::string& bytes);
// The names in a folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder);
mode_t permissionBits(const fs::path& path);
