#pragma once

#include <cstddef>
#include <functional>

#include "core/io/progress.h"
#include "core/writers/text_output.h"

namespace vexlume {

// Records of the exports per chunk: a chunk's text (a few hundred
// kilobytes) stays in the processor's cache between its formatting and its
// writing.
constexpr std::size_t kRecordsPerChunk = 256;

// Formats `count` records into `out`, in order, the
// same bytes as formatting them one after another. A large count is cut
// into chunks of `chunk` records that spare processor cores format while
// this thread writes the finished ones in order and formats one itself
// whenever the next to write is not ready: the writing, which the system
// spends most of its time on, never waits for formatting it could have done.
// `format(first, last, to)` formats records [first, last) into `to` and may
// be called on any thread at once for different ranges. `progress` hears
// (records written, count), and a false answer throws Cancelled, when the
// records written pass a multiple of 4,096, and at the end. An exception of
// `format` or the sink ends every thread and is thrown here. The last bytes
// may stay in `out`: the caller flushes it.
using RecordFormatter = std::function<void(std::size_t first, std::size_t last, TextOutput& to)>;
void WriteRecordsInChunks(std::size_t count, std::size_t chunk, TextOutput& out,
                          const RecordFormatter& format, Progress* progress);

}  // namespace vexlume
