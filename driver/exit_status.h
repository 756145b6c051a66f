// The process exit statuses, each named once.
#pragma once

constexpr int exitConverted = 0;
// The number of characters of the message written in that case.
constexpr int exitCannotOpenFile = 21;
constexpr int exitFloatingPointError = 3;
// Reading the drawing, writing the DAT file or closing a file failed.
constexpr int exitFileFailure = 255;
