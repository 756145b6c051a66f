// The failures the converter reports on the error output. Nothing else
// writes there.
#pragma once

enum class FloatingPointFault { overflow, domain };

// Ends the run as a floating-point error: the records written so far reach
// the console and the DAT file, the DAT file is closed, the error output
// names the fault, and the process ends with status 3. Returns only while
// the trap is not armed: the fault is then remembered in
// floatingPointFaultSeen, and the value goes on as it is.
void endRunOnFloatingPointError(FloatingPointFault fault);

// One line on the error output: what failed, on which file, and why.
void reportFileFailure(const char* action, const char* fileName, int error);
