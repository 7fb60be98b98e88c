/*
 * Picks a background by the day unless an index was set beforehand, and puts it on the renderer
 * once; a missing renderer or an index outside the list is logged and leaves the picture alone.
 */
#include "customers/BackgroundChooser.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "session/GameManager.h"

namespace jb {

int32_t BackgroundChooser::IndexForDay(int32_t day) {
  if (day <= 60) return 0;
  if (day <= 120) return 1;
  return 2;
}

void BackgroundChooser::Start() {
  // The choice is stored in index, so it is no longer -1 and a later day does not change it.
  if (index == -1) index = IndexForDay(GameManager::Instance().Day());
  if (!backgroundImage) {
    Log::Warning("background chooser on '", gameObject().name, "': no backgroundImage set");
    return;
  }
  // A forced index the list does not hold keeps the picture the renderer already shows.
  if (index < 0 || static_cast<size_t>(index) >= backgrounds.size()) {
    Log::Warning("background chooser on '", gameObject().name, "': no background ", index, " among ",
                 backgrounds.size());
    return;
  }
  backgroundImage->sprite = backgrounds[static_cast<size_t>(index)];
}

}  // namespace jb
