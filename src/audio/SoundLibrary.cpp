#include "audio/SoundLibrary.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "platform/device/Resources.h"

namespace jb {
namespace {

Wave ToWave(SynthWave wave) {
  switch (wave) {
    case SynthWave::Sine: return Wave::Sine;
    case SynthWave::Square: return Wave::Square;
    case SynthWave::Triangle: return Wave::Triangle;
    case SynthWave::Saw: return Wave::Saw;
    case SynthWave::Noise: return Wave::Noise;
  }
  // Reached only by a value outside the enumerators, which then sounds as a sine.
  return Wave::Sine;
}

SoundLoop ToLoop(SoundDefinition::Loop loop) {
  switch (loop) {
    case SoundDefinition::Loop::NoLoop: return SoundLoop::NoLoop;
    case SoundDefinition::Loop::Random: return SoundLoop::Random;
    case SoundDefinition::Loop::LoopSelected: return SoundLoop::LoopSelected;
  }
  return SoundLoop::NoLoop;
}

SoundDef ToSoundDef(const SynthTone& tone, std::string_view name) {
  return SoundDef{
      .name = std::string(name),
      .wave = ToWave(tone.wave),
      .attack = tone.attack,
      .decay = tone.decay,
      .sustain = tone.sustain,
      .release = tone.release,
      .duration = tone.duration,
      .frequency = tone.frequency,
      .slide = tone.slide,
      .vibratoDepth = tone.vibratoDepth,
      .vibratoRate = tone.vibratoRate,
      .noiseMix = tone.noise,
      .volume = tone.volume,
  };
}

// Each track a line of its own, played together; made as it plays, since a piece of music lasts minutes.
std::shared_ptr<AudioClip> RenderTracks(const SoundClipDefinition& clip, std::string_view name) {
  std::vector<PatternVoice> lines;
  for (const NoteTrack& track : clip.tracks) {
    PatternVoice& line = lines.emplace_back();
    line.instrument = ToSoundDef(track.instrument, name);
    for (const std::string& note : track.notes) line.notes.push_back({.pitch = note, .beats = track.beats});
  }
  return Synth::Stream(std::string(name), clip.tempo, lines);
}

// A recorded clip under the asset root; none, with the reason in `why`, for a path that leaves it or a file
// that does not load.
std::shared_ptr<AudioClip> LoadFile(const std::string& file, std::string& why) {
  const std::filesystem::path relative(file);
  std::string extension = relative.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension != ".wav" && extension != ".ogg") {
    why = "it is neither .wav nor .ogg";
    return nullptr;
  }
  if (!Resources::IsInside(file)) {
    why = "it is outside the asset folder";
    return nullptr;
  }
  const std::string path = Resources::Path(file);
  return extension == ".wav" ? AudioClip::LoadWav(path, &why) : AudioClip::LoadOgg(path, &why);
}

}  // namespace

std::shared_ptr<AudioClip> SoundLibrary::MakeClip(const SoundClipDefinition& clip, std::string_view soundName) {
  if (!clip.file.empty()) {
    std::string why;
    if (std::shared_ptr<AudioClip> loaded = LoadFile(clip.file, why)) return loaded;
    Log::Warning("audio: sound '", soundName, "': file \"", clip.file, "\" cannot be played (", why,
                 "); using the synthesised form instead");
  }
  if (clip.IsPattern()) return RenderTracks(clip, soundName);
  return Synth::Render(ToSoundDef(clip.tone, soundName));
}

SoundLibrary::SoundLibrary(const std::vector<SoundDefinition>& definitions) {
  assets_.reserve(definitions.size());
  for (const SoundDefinition& definition : definitions) Add(definition);
}

const SoundAsset& SoundLibrary::Add(const SoundDefinition& definition) {
  auto asset = std::make_unique<SoundAsset>(SoundAsset{
      .name = definition.name,
      .clips = {},
      .volume = definition.volume,
      .pitch = definition.pitch,
      .randomizePitch = definition.randomizePitch,
      .pitchRange = definition.pitchRange,
      .loop = ToLoop(definition.loop),
      .waitBeforeNextRandom = definition.waitBeforeNextRandom,
      .interruptible = definition.interruptible,
      .stopOnPause = definition.stopOnPause,
  });
  // The name and clip definitions are copied, since this may run long after the caller's
  // definition is gone. MakeClip is static, so no pointer to the library is kept and the library
  // can be moved.
  asset->makeClips = [name = definition.name, clipDefinitions = definition.clips] {
    std::vector<std::shared_ptr<AudioClip>> clips;
    // Null clips are left out, so the random draw in ConfigureAudioSource lands on a clip that was
    // made.
    for (const SoundClipDefinition& clip : clipDefinitions)
      if (std::shared_ptr<AudioClip> made = MakeClip(clip, name)) clips.push_back(std::move(made));
    if (clips.empty()) Log::Warning("audio: sound '", name, "' has no clip that plays; it is silent");
    return clips;
  };
  // Growing the vector moves the unique_ptrs, not the assets, so references handed out earlier
  // stay valid.
  assets_.push_back(std::move(asset));
  return *assets_.back();
}

const SoundAsset* SoundLibrary::Get(std::string_view name) const {
  // From the newest, so a later definition of a name wins.
  for (auto it = assets_.rbegin(); it != assets_.rend(); ++it)
    if ((*it)->name == name) return it->get();
  Log::Warning("audio: no sound named '", name, "'");
  return nullptr;
}

std::vector<const SoundAsset*> SoundLibrary::GetAll(const std::vector<std::string>& names) const {
  std::vector<const SoundAsset*> out;
  for (const std::string& name : names)
    if (const SoundAsset* asset = Get(name)) out.push_back(asset);
  return out;
}

}  // namespace jb
