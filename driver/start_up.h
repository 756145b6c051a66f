// How a conversion run starts: the setting up of its files, the console
// dialogue and the opening of both files, and the run inside another
// program. No other place sets up a run.
#pragma once

#include <cstdio>

// Makes `dxf`, open for reading at its start, and `dat`, open for writing,
// the files of the run: the drawing is read from its first byte in the
// reader's own blocks, the DAT file is ready for records, the line is empty.
// Nothing is read or written yet. The rest of the state is as
// resetConverterState and the caller left it. Every run is set up by this:
// the program's, dxfprep's DAT file, the fuzz targets' and the tests'.
void startConversion(FILE* dxf, FILE* dat);

// Asks for the two names, opens both files, converts, and gives the exit
// status. The console is state.consoleIn and state.consoleOut.
int runConverter();

// With both files open: converts, closes both, reports what failed on the
// error output, and gives the exit status.
int convertOpenFiles();

// Converts inside another program, without the dialogue: `dxf`, open for
// reading at its start, into `dat`, open for writing; the console copy of
// the records goes to `console`. The names are those of the messages on
// `errors`. Both files are closed. Gives the status the program would
// give, except that a value that is not finite does not end the process:
// the conversion goes on, and the status is then exitFloatingPointError.
int convertStreams(FILE* dxf, FILE* dat, FILE* console, FILE* errors,
                   const char* dxfName, const char* datName);
