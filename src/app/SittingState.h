#pragma once
// SittingState: what of a sitting lives outside the scene and so must go into a recording's header for its
// replay to start where the sitting stood: the store's keys, the engine's generator and frame time, and the
// game's few values that outlive a return to the menu.
//
// Every key the game writes is listed in SittingState.cpp: a key the game starts writing must join that list,
// or a replay starts without it.

#include "app/ReplayFile.h"

namespace jb {

class KeyValueStore;

struct SittingState {
  // The listed keys `store` holds, each with its type.
  static std::map<std::string, ReplayHeader::StoredValue> CopyStore(const KeyValueStore& store);
  // Puts the recorded keys into `store` (which should hold none of the listed keys) and saves it; false, with
  // `error` saying which, when a value does not read as its type.
  static bool FillStore(const std::map<std::string, ReplayHeader::StoredValue>& keys, KeyValueStore& store,
                        std::string& error);
  // True when `store` holds any of the listed keys: a player's progress a replay must not write over.
  static bool HoldsProgress(const KeyValueStore& store);

  // The generator, the frame time and the game's process-wide values into `header`; Restore puts back all
  // but the frame time, which must be back before the scene is made (Time::Restore).
  static void Capture(ReplayHeader& header, double clockSeconds);
  static void Restore(const ReplayHeader& header);
};

}  // namespace jb
