#pragma once
// How a sound asset repeats. Stored as a 32-bit integer in the authored data, so the values are fixed.

#include <cstdint>

namespace jb {

enum class SoundLoop : int32_t {
  NoLoop = 0,        // plays once; the audio manager forgets it when it has finished
  Random = 1,        // plays once, and the audio manager plays it again after a pause, drawn anew
  LoopSelected = 2,  // the clip chosen when configuring loops on the source until stopped
};

}  // namespace jb
