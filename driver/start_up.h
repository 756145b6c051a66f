// The console dialogue and the opening of both files: the run from the
// banner to the exit status.
#pragma once

// Asks for the two names, opens both files, converts, and gives the exit
// status. The console is state.consoleIn and state.consoleOut.
int runConverter();

// With both files open: converts, closes both, reports what failed on the
// error output, and gives the exit status.
int convertOpenFiles();
