// What a file given as a DAT file is when its first bytes say it is none:
// a DXF drawing (ASCII or binary), a DWG drawing, or binary data. Such a
// file is refused at once, before its lines are read as records.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The reason to refuse, after "not a DAT file: ", or nothing for a file
// that may be a DAT file. head is the file's first bytes (a few hundred).
std::optional<std::string> foreignInput(std::string_view head);
