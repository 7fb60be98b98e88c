#pragma once
// SoundLibrary: the game's sound assets by name, made from the content's sound definitions.
//
// Every clip is made once, when its sound is first played (a WAV/OGG file under the asset root, a synthesised
// tone, or note tracks rendered together), and shared by the asset, so `Get("slash")` costs a lookup and the
// game starts without rendering sounds it may not play for minutes.
// The assets keep their addresses for the library's life: the scene holds plain pointers to them, so the
// library must outlive every scene built from it.

#include <memory>
#include <string_view>
#include <vector>

#include "audio/SoundAsset.h"
#include "content/ContentRecords.h"

namespace jb {

class SoundLibrary {
 public:
  SoundLibrary() = default;
  // Builds an asset for each definition, in order.
  explicit SoundLibrary(const std::vector<SoundDefinition>& definitions);
  SoundLibrary(SoundLibrary&&) = default;
  SoundLibrary& operator=(SoundLibrary&&) = default;

  // Adds one asset, its clips to be made when first needed (SoundAsset::Clips); a later definition of a name
  // already present replaces what Get finds. Clips that cannot be made are then warned about and left out.
  const SoundAsset& Add(const SoundDefinition& definition);
  // The asset of that name; none, with a warning naming it, when the library has no such sound.
  const SoundAsset* Get(std::string_view name) const;
  // The assets of these names in order; unknown names warn and are left out.
  std::vector<const SoundAsset*> GetAll(const std::vector<std::string>& names) const;
  size_t size() const { return assets_.size(); }

  // The clip a definition describes: its file when it names one that loads, else its synthesised form.
  // Null, with a warning, when neither gives a sound.
  static std::shared_ptr<AudioClip> MakeClip(const SoundClipDefinition& clip, std::string_view soundName);

 private:
  std::vector<std::unique_ptr<SoundAsset>> assets_;
};

}  // namespace jb
