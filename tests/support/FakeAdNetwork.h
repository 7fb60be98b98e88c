/*
 * Implements the AdNetwork interface with plain flags, a text log and a listener list. Calls made
 * through the interface only set state or append to the log, and none of them makes a listener
 * hear anything. Reports go out only when the test calls one of the Report methods, so a whole ad
 * run is a Show found in the log followed by the test's own ReportStart and ReportFinish. The
 * public fields serve both as the test's settings and as its record of what was asked.
 */
#pragma once
// FakeAdNetwork: an advertising network a test drives by hand. It is as ready as the test says, writes down
// every request, and sends the reports the test asks for to its listeners.

#include <set>
#include <string>
#include <vector>

#include "platform/kits/ads/AdNetwork.h"

namespace jb::test {

class FakeAdNetwork final : public AdNetwork {
 public:
  // Gates both readiness checks: while it is false, a placement listed in readyPlacements is not
  // ready either.
  bool ready = true;                    // IsReady()
  // Empty at first, so a named placement is not ready until the test inserts it, although ready
  // starts out true.
  std::set<std::string> readyPlacements;  // IsReady(placement)
  std::vector<std::string> requests;    // "Initialize 6902670 test", "Show", "Show rewardedVideo", ...
  bool bannerVisible = false;
  BannerPosition bannerPosition = BannerPosition::Center;

  void Initialize(std::string_view gameId, bool testMode) override {
    initialized_ = true;
    requests.push_back("Initialize " + std::string(gameId) + (testMode ? " test" : " live"));
  }
  bool isInitialized() const override { return initialized_; }
  void AddListener(AdListener& l) override { listeners_.Add(l); }
  void RemoveListener(AdListener& l) override { listeners_.Remove(l); }
  // Neither check looks at initialized_, so an ad can be ready before Initialize has been called.
  bool IsReady() const override { return ready; }
  bool IsReady(std::string_view placementId) const override {
    return ready && readyPlacements.count(std::string(placementId)) > 0;
  }
  void Show() override { requests.push_back("Show"); }
  void Show(std::string_view placementId) override { requests.push_back("Show " + std::string(placementId)); }
  void ShowBanner(std::string_view placementId) override {
    bannerVisible = true;
    requests.push_back("ShowBanner " + std::string(placementId));
  }
  void SetBannerPosition(BannerPosition position) override {
    bannerPosition = position;
    requests.push_back("SetBannerPosition");
  }
  void HideBanner(bool destroy) override {
    bannerVisible = false;
    requests.push_back(destroy ? "HideBanner destroy" : "HideBanner keep");
  }

  size_t listenerCount() const { return listeners_.size(); }
  void ReportReady(const std::string& placementId) {
    listeners_.Notify([&](AdListener& l) { l.OnAdReady(placementId); });
  }
  void ReportError(const std::string& message) {
    listeners_.Notify([&](AdListener& l) { l.OnAdError(message); });
  }
  void ReportStart(const std::string& placementId) {
    listeners_.Notify([&](AdListener& l) { l.OnAdStart(placementId); });
  }
  void ReportFinish(const std::string& placementId, ShowResult result) {
    listeners_.Notify([&](AdListener& l) { l.OnAdFinish(placementId, result); });
  }

 private:
  bool initialized_ = false;
  AdListeners listeners_;
};

}  // namespace jb::test
