// dxfprep's name, which begins every line it writes on standard error. Its
// version is the project's, which the build gives main.cpp as
// DXFPREP_VERSION.
#pragma once

namespace dxfprep {

inline constexpr const char* program = "dxfprep";

}  // namespace dxfprep
