// The streamed form of AudioClip: a few blocks kept, the rest made again from the stream when reached.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace jb {
namespace {
std::atomic<bool> gKeepEveryBlock{false};
}

void AudioClip::SetKeepEveryStreamedBlock(bool keep) { gKeepEveryBlock = keep; }

struct AudioClip::Stream {
  struct Kept {
    int64_t index = -1;
    uint64_t used = 0;
    std::vector<float> values;
  };
  std::unique_ptr<ClipStream> source;
  int64_t frames = 0;
  // The mixer reads one block at a time and its neighbour at the seam; a few more let two voices share a clip.
  std::array<Kept, 4> kept{};
  std::vector<std::vector<float>> every;  // by block, when every block made is kept
  uint64_t uses = 0;
  std::mutex mutex;  // one render at a time: the mixer's Block and a caller's Read may come from two threads
};

std::shared_ptr<AudioClip> AudioClip::Streamed(std::string name, int64_t frames, int channels, int sampleRate,
                                               std::unique_ptr<ClipStream> stream) {
  if (channels != 1 && channels != 2) {
    Log::Warning("audio: clip '", name, "' has ", channels, " channels; only 1 or 2 are played");
    return nullptr;
  }
  if (sampleRate <= 0 || frames < 0 || !stream) {
    Log::Warning("audio: streamed clip '", name, "' has sample rate ", sampleRate, " and ", frames, " frames");
    return nullptr;
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), {}, channels, sampleRate));
  clip->stream_ = std::make_shared<Stream>();
  clip->stream_->source = std::move(stream);
  clip->stream_->frames = frames;
  return clip;
}

int64_t AudioClip::frames() const {
  return stream_ ? stream_->frames : static_cast<int64_t>(samples_.size()) / channels_;
}

void AudioClip::Read(int64_t first, int64_t count, float* out) const {
  first = std::max<int64_t>(first, 0);
  count = std::min(count, frames() - first);
  if (count <= 0) return;
  if (!stream_) {
    std::memcpy(out, samples_.data() + first * channels_, static_cast<size_t>(count * channels_) * sizeof(float));
    return;
  }
  std::lock_guard lock(stream_->mutex);
  stream_->source->Render(first, count, out);
}

const float* AudioClip::Block(int64_t index) const {
  Stream& s = *stream_;
  std::lock_guard lock(s.mutex);
  const int64_t first = index * blockFrames;
  const int64_t count = std::clamp<int64_t>(s.frames - first, 0, blockFrames);
  auto make = [&](std::vector<float>& values) {
    // Always a whole block of values, so a read just past the clip's end stays inside the buffer.
    values.assign(static_cast<size_t>(blockFrames * channels_), 0.0f);
    if (count > 0) s.source->Render(first, count, values.data());
  };
  if (gKeepEveryBlock && index >= 0 && count > 0) {
    if (s.every.empty()) s.every.resize(static_cast<size_t>((s.frames + blockFrames - 1) / blockFrames));
    std::vector<float>& values = s.every[static_cast<size_t>(index)];
    if (values.empty()) make(values);
    return values.data();
  }
  ++s.uses;
  Stream::Kept* oldest = &s.kept[0];
  for (Stream::Kept& k : s.kept) {
    if (k.index == index) {
      k.used = s.uses;
      return k.values.data();
    }
    if (k.used < oldest->used) oldest = &k;
  }
  make(oldest->values);
  oldest->index = index;
  oldest->used = s.uses;
  return oldest->values.data();
}

}  // namespace jb
