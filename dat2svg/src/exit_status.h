// dat2svg's exit statuses, each named once.
#pragma once

constexpr int exitDone = 0;
constexpr int exitUsageError = 1;
// The DAT file cannot be read, or the picture cannot be written.
constexpr int exitFileError = 2;
// Some lines are not records: each is reported and left out of the picture.
constexpr int exitBadLines = 3;
// With --check: every line is a record, but the check found something.
constexpr int exitFound = 4;
