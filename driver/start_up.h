// The console dialogue and the opening of both files: the run from the
// banner to the exit status.
#pragma once

#include <cstdio>

// Asks for the two names, opens both files, converts, and gives the exit
// status. The console is state.consoleIn and state.consoleOut.
int runConverter();

// With both files open: converts, closes both, reports what failed on the
// error output, and gives the exit status.
int convertOpenFiles();

// Converts inside another program, without the dialogue: `dxf`, open for
// reading at its start, into `dat`, a file open for writing (written
// unbuffered, so not a stream in memory); the console copy of the records
// goes to `console`. The names are those of the messages on
// `errors`. Both files are closed. Gives the status the program would
// give, except that a value that is not finite does not end the process:
// the conversion goes on, and the status is then exitFloatingPointError.
int convertStreams(FILE* dxf, FILE* dat, FILE* console, FILE* errors,
                   const char* dxfName, const char* datName);
