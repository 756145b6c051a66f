// Records built and written beside the conversion. The first buffer of
// records is built where the translators ask for them; after it, unless the
// console is a terminal that shows each record as it comes, a thread of
// their own builds and writes them from the translators' requests.
#pragma once

#include "driver/converter_state.h"

// Whether records are asked for as requests, built by the record thread.
inline bool recordThreadRuns() {
  return state.recordQueue.blocks.running;
}

// Passes the block of requests on to the record thread, and makes the next
// block the one filled once the thread is done with it.
void passOnRequests();

// The place of the next request; requestQueued() counts it once filled in.
inline RecordRequest* nextRecordRequest() {
  return state.recordQueue.nextRequest;
}

inline void requestQueued() {
  RecordQueue& queue = state.recordQueue;
  ++queue.nextRequest;
  if (++queue.requestsQueued == requestsPerBlock) {
    passOnRequests();
  }
}

// Writes the records built so far to the console and to datFile.
void writePendingRecords();

// Starts the record thread for the records still to come, unless the console
// is a terminal; without it, they go on being built where they are asked for.
void startRecordThread();

// Waits until every request is built and written but for the last records,
// which stay pending; no thread builds records afterwards.
void finishRecordQueue();

// Keeps the first write failure of the DAT file, from errno.
void rememberDatWriteError();
