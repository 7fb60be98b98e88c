#pragma once
// What the game reaches outside itself, owned by the app and handed to the scene builder; each absent one is
// replaced by its null form (no adverts, no analytics).

namespace jb {

class AdNetwork;
class AnalyticsSink;

struct GameServices {
  AdNetwork* ads = nullptr;
  AnalyticsSink* analytics = nullptr;
};

}  // namespace jb
