/*
 * Loads the content from the source tree's assets and builds the sound library from it, giving
 * each caller its own new set.
 */
#include "support/ShippedAssets.h"

#include <gtest/gtest.h>

#include "content/ContentLoader.h"
#include "platform/device/Resources.h"

namespace jb::test {

std::shared_ptr<GameAssets> ShippedAssets() {
  Resources::SetAssetRoot(JUICEBAR_SOURCE_ASSETS);
  ContentResult loaded = ContentLoader().Load();
  EXPECT_TRUE(loaded) << loaded.error;
  auto assets = std::make_shared<GameAssets>();
  // EXPECT_TRUE records the failure but does not stop the function, so this return keeps the
  // content of a failed load from being dereferenced below.
  if (!loaded) return assets;
  assets->content = std::move(loaded.content);
  assets->sounds = SoundLibrary(assets->content->sounds);
  return assets;
}

}  // namespace jb::test
