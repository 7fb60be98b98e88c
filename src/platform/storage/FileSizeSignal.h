#pragma once
// A write past the file-size limit (`ulimit -f`) ends the process with SIGXFSZ unless the signal is ignored;
// ignored, the write fails with EFBIG instead, and the store and the analytics file handle that as any other
// failing write: a warning, and the game plays on.

namespace jb {

// main(), first thing: for the whole process. Does nothing in the browser, which has no such limit.
void IgnoreFileSizeSignal();

}  // namespace jb
