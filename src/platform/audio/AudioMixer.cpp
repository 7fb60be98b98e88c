#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace jb {
namespace {
float Unit(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as 0
}  // namespace

// The caller must already hold mutex_, which is not recursive and so cannot be taken again here.
// The pointer leads into voices_, so it is good only until a voice is added or removed.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

VoiceId AudioMixer::AddVoice() {
  std::lock_guard lock(mutex_);
  Voice v;
  v.id = nextId_++;
  // The unsigned counter wraps to 0 after its largest value, and 0 must stay free to mean no
  // voice.
  if (nextId_ == 0) nextId_ = 1;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void AudioMixer::RemoveVoice(VoiceId id) {
  std::shared_ptr<const AudioClip> last;  // released after the lock, so freeing a clip never stalls the device
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    last = std::move(it->clip);
    voices_.erase(it);
  }
}

void AudioMixer::SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (!v || v->clip == clip) return;
  // After the swap the parameter holds the old clip. Parameters outlive the local lock, so that
  // reference is dropped with the mutex already free.
  v->clip.swap(clip);
  v->state = State::Stopped;
  v->position = 0;
}

void AudioMixer::SetSettings(VoiceId id, const VoiceSettings& settings) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->settings = settings;
}

void AudioMixer::Play(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  // An empty clip must never reach MixVoice, which reads a sample before it checks for the end.
  if (!v || !v->clip || v->clip->frames() == 0) return;
  // Stop, a finished clip and a new clip all leave position at 0, so a stopped voice starts
  // elsewhere only after SetPosition.
  if (v->state != State::Stopped) v->position = 0;
  v->state = State::Playing;
}

void AudioMixer::Stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) {
    v->state = State::Stopped;
    v->position = 0;
  }
}

void AudioMixer::Pause(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (v && v->state == State::Playing) v->state = State::Paused;
}

void AudioMixer::UnPause(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (v && v->state == State::Paused) v->state = State::Playing;
}

bool AudioMixer::IsPlaying(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v && v->state == State::Playing;
}

bool AudioMixer::IsPaused(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v && v->state == State::Paused;
}

double AudioMixer::Position(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v && v->clip ? v->position / v->clip->sampleRate() : 0.0;
}

void AudioMixer::SetPosition(VoiceId id, double seconds) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (!v || !v->clip) return;
  // For an empty clip frames - 1 is -1, which the inner max lifts to 0. Negative or NaN seconds
  // fail the at > 0 test and give 0 too.
  const double frames = static_cast<double>(v->clip->frames());
  const double at = seconds * v->clip->sampleRate();
  // The last whole frame at most: a position at the very end would end the clip before a sample is heard.
  v->position = at > 0 ? std::min(at, std::max(0.0, frames - 1)) : 0.0;
}

size_t AudioMixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void AudioMixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  masterVolume_ = Unit(volume);
}

float AudioMixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return masterVolume_;
}

void AudioMixer::Mix(float* out, int64_t frames) {
  if (frames <= 0) return;
  std::fill(out, out + frames * channels, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.state != State::Playing || !v.clip) continue;
    // A muted voice still goes through MixVoice with gain 0, because that is where its position
    // advances and its end is noticed.
    const float gain = v.settings.mute ? 0.0f : Unit(v.settings.volume) * masterVolume_;
    MixVoice(v, gain, out, frames);
  }
  // Clamping waits until all voices are summed: 0.8 and 0.7 add up to 1.5 and come out as 1, while
  // 1.5 and -0.7 still give 0.8.
  for (int64_t i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

namespace {

// The samples of a clip made whole.
struct WholeSamples {
  const float* s;
  float operator[](int64_t i) const { return s[i]; }
};

// The samples of a streamed clip, reached through the block that holds them; a new block only at a seam.
struct StreamedSamples {
  const AudioClip& clip;
  int64_t valuesPerBlock;
  int64_t index = -1;
  const float* values = nullptr;
  float operator[](int64_t i) {
    const int64_t block = i / valuesPerBlock;
    if (block != index) {
      values = clip.Block(block);
      index = block;
    }
    return values[i - block * valuesPerBlock];
  }
};

// Adds the voice's clip, resampled by its pitch, to `out` (stereo) and moves the voice on.
template <class Samples>
void MixFrames(Samples& s, const AudioClip& clip, const VoiceSettings& settings, double& position, bool& stopped,
               float gain, float* out, int64_t frames, int outputRate) {
  const int64_t length = clip.frames();
  const bool stereo = clip.channels() == 2;
  const bool loop = settings.loop;
  const double pitch = settings.pitch > 0 ? static_cast<double>(settings.pitch) : 0.0;
  const double step = pitch * clip.sampleRate() / outputRate;
  const double end = static_cast<double>(length);
  double pos = position;
  for (int64_t i = 0; i < frames; ++i) {
    const int64_t a = static_cast<int64_t>(pos);
    int64_t b = a + 1;
    if (b >= length) b = loop ? 0 : length - 1;
    const float t = static_cast<float>(pos - static_cast<double>(a));
    if (stereo) {
      const float la = s[2 * a], ra = s[2 * a + 1];
      const float lb = s[2 * b], rb = s[2 * b + 1];
      out[2 * i] += gain * (la + (lb - la) * t);
      out[2 * i + 1] += gain * (ra + (rb - ra) * t);
    } else {
      const float ma = s[a], mb = s[b];
      const float m = gain * (ma + (mb - ma) * t);
      out[2 * i] += m;
      out[2 * i + 1] += m;
    }
    pos += step;
    if (pos >= end) {
      if (!loop) {
        stopped = true;
        pos = 0;
        break;
      }
      pos = std::fmod(pos, end);
    }
  }
  position = pos;
}

}  // namespace

void AudioMixer::MixVoice(Voice& v, float gain, float* out, int64_t frames) {
  const AudioClip& clip = *v.clip;
  bool stopped = false;
  if (clip.streamed()) {
    StreamedSamples s{.clip = clip, .valuesPerBlock = AudioClip::blockFrames * clip.channels()};
    MixFrames(s, clip, v.settings, v.position, stopped, gain, out, frames, sampleRate);
  } else {
    WholeSamples s{clip.samples().data()};
    MixFrames(s, clip, v.settings, v.position, stopped, gain, out, frames, sampleRate);
  }
  if (stopped) v.state = State::Stopped;
}

}  // namespace jb
