#pragma once
// NullAdNetwork: the network of a game without adverts. Never ready, shows nothing, reports nothing.

#include "platform/kits/ads/AdNetwork.h"

namespace jb {

class NullAdNetwork final : public AdNetwork {
 public:
  void Initialize(std::string_view, bool) override { initialized_ = true; }
  bool isInitialized() const override { return initialized_; }
  void AddListener(AdListener&) override {}
  void RemoveListener(AdListener&) override {}
  bool IsReady() const override { return false; }
  bool IsReady(std::string_view) const override { return false; }
  void Show() override {}
  void Show(std::string_view) override {}
  void ShowBanner(std::string_view) override {}
  void SetBannerPosition(BannerPosition) override {}
  void HideBanner(bool) override {}

  // The one every component without a network of its own talks to; it holds no state worth sharing.
  static NullAdNetwork& Shared();

 private:
  bool initialized_ = false;
};

}  // namespace jb
