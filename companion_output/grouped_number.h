// How the companions write a count in their messages: its thousands set
// apart by commas (1,431), the one rule of both.
#pragma once

#include <string>

namespace companion {

std::string groupedNumber(long long value);

}  // namespace companion
