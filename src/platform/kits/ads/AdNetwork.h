#pragma once
// AdNetwork: what the game asks of an advertising network — initialise once, ask whether an advert can be
// shown, show a full-screen or a placement's advert, show and hide a banner — and the listener through which
// the network answers. Reports arrive on the engine's thread, during a frame.
//
// Implementations: NullAdNetwork (never ready, shows nothing) and LocalAdNetwork (test adverts drawn over the
// scene, nothing sent anywhere). The app picks one and hands it to the scene.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace jb {

// Where the banner strip sits on screen.
enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

// How an advert ended. Listeners must expect other values too and ignore them.
enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

class AdListener {
 public:
  virtual ~AdListener() = default;
  // The placement can be shown now.
  virtual void OnAdReady(const std::string& placementId) = 0;
  // Something went wrong; the message says what, for the log.
  virtual void OnAdError(const std::string& message) = 0;
  virtual void OnAdStart(const std::string& placementId) = 0;
  // The advert of this placement is over: failed, skipped or watched to the end.
  virtual void OnAdFinish(const std::string& placementId, ShowResult result) = 0;
};

// The words on a test network's own screens, in the player's language. "[seconds]" in the countdowns is
// replaced by the seconds left. A real network draws its adverts itself and has no use for them.
struct AdTexts {
  std::string title = "TEST ADVERT";
  std::string rewarded = "Rewarded video";
  std::string fullScreen = "Full-screen advert";
  std::string notice = "A local test advert. Nothing is sent anywhere.";
  std::string rewardIn = "Reward in [seconds] s";
  std::string closesIn = "Closes in [seconds] s";
  std::string skip = "Skip";
  std::string banner = "TEST BANNER";
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // The words of the network's own screens, where it draws any; the next advert or banner shows them.
  virtual void SetTexts(const AdTexts& /*texts*/) {}

  // Once per run is enough; later calls only hand the network to the scene that is running now.
  virtual void Initialize(std::string_view gameId, bool testMode) = 0;
  virtual bool isInitialized() const = 0;

  // A listener is called until it is removed; adding one twice keeps one entry.
  virtual void AddListener(AdListener& listener) = 0;
  virtual void RemoveListener(AdListener& listener) = 0;

  // Whether the network can show its default full-screen advert (and a banner) now.
  virtual bool IsReady() const = 0;
  // Whether the advert of this placement can be shown now.
  virtual bool IsReady(std::string_view placementId) const = 0;
  // Shows the default full-screen advert, or a placement's advert; the end comes back as OnAdFinish.
  // Asked when not ready, the network reports an error and a failed finish.
  virtual void Show() = 0;
  virtual void Show(std::string_view placementId) = 0;

  virtual void ShowBanner(std::string_view placementId) = 0;
  virtual void SetBannerPosition(BannerPosition position) = 0;
  // Takes the banner off screen; `destroy` also drops it, so the next ShowBanner starts afresh.
  virtual void HideBanner(bool destroy) = 0;
};

// The listener list the networks share. A listener removed while a report is going out is not called, since
// it may be gone by then; one added meanwhile gets the next report.
class AdListeners {
 public:
  void Add(AdListener& listener) {
    if (!Contains(listener)) list_.push_back(&listener);
  }
  void Remove(AdListener& listener) { std::erase(list_, &listener); }
  bool Contains(const AdListener& listener) const {
    return std::find(list_.begin(), list_.end(), &listener) != list_.end();
  }
  size_t size() const { return list_.size(); }

  template <class F> void Notify(F&& report) {
    const std::vector<AdListener*> snapshot = list_;
    for (AdListener* l : snapshot)
      if (Contains(*l)) report(*l);
  }

 private:
  std::vector<AdListener*> list_;
};

}  // namespace jb
