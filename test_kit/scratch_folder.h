// The one home of the tests' scratch folders (a fresh, empty folder for each
// test) and of the few file helpers that every test of real files shares.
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
