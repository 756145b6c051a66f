// Writing the records built in recordBuffer, a block at a time, to the
// console and the DAT file. Once the records fill more than one block, a
// thread of their own writes each block while the conversion builds the
// next.
#pragma once

// The pending records go to be written; recordBuffer is then an empty
// block. `moreToCome` when the conversion goes on building records.
void passOnRecords(bool moreToCome);

// Waits until every record passed on is written; datWriteError is then
// final. No thread writes records afterwards.
void finishRecordBlocks();

// Keeps the first write failure of the DAT file, from errno.
void rememberDatWriteError();
