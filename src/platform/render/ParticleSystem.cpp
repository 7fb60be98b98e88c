#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/core/Accessibility.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace jb {
namespace {

constexpr float kGravity = 9.81f;

// Particles draw from their own generator: effects must not shift the game's seeded random sequence.
std::minstd_rand& ParticleRandom() {
  // The fixed seed gives the same sequence in each process, shared by all particle systems, so the
  // order in which they emit affects their values.
  static std::minstd_rand engine(12345u);
  return engine;
}
float RandomRange(float a, float b) {
  // An empty or reversed range gives its first bound and draws no random number; the distribution
  // requires a <= b.
  if (b <= a) return a;
  return std::uniform_real_distribution<float>(a, b)(ParticleRandom());
}

const Texture& DiscTexture() {
  static const Texture disc = [] {
    PixelImage image;
    image.width = image.height = 64;
    image.pixels.resize(64 * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - 32, dy = static_cast<float>(y) + 0.5f - 32;
        // A pixel centre 31.5 from the middle gets alpha 0.5; from 32 outwards it is clear.
        const float a = Clamp01(32 - std::sqrt(dx * dx + dy * dy));  // one pixel of soft edge
        image.pixels[static_cast<size_t>(y * 64 + x)] = 0xFFFFFF00u | static_cast<uint32_t>(std::lround(a * 255));
      }
    return Texture::FromPixels(std::move(image), "particle disc");
  }();
  return disc;
}

}  // namespace

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

// Particles still alive from an earlier run are kept; only the clock, the emission debt and the
// burst position start again.
void ParticleSystem::Play() {
  playing_ = true;
  emitting_ = true;
  runTime_ = 0;
  emitDebt_ = 0;
  nextBurst_ = 0;
  // Simulate walks the bursts with one index and stops at the first that is not yet due, so they
  // must be in ascending time.
  std::sort(bursts.begin(), bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Emit(int n) {
  const Vector2 origin = transform().position().xy();
  for (int i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    p.position = origin;
    const float angle = (direction + RandomRange(-coneAngle, coneAngle)) * kDeg2Rad;
    const float speed = RandomRange(startSpeedMin, startSpeedMax);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The floor keeps the division by lifetime in Draw away from zero.
    p.lifetime = std::max(1e-3f, RandomRange(startLifetimeMin, startLifetimeMax));
    p.size = RandomRange(startSizeMin, startSizeMax);
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::EmitBurst(int n) {
  // A steady rate stays as it is: reduced motion only spares the player the sudden sprays.
  Emit(Accessibility::reducedMotion ? std::min(n, Accessibility::kReducedBurst) : n);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= kGravity * gravityModifier * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_) {
    const float from = runTime_;
    runTime_ += dt;
    float until = runTime_;
    if (!loop) until = std::min(until, duration);
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= until) EmitBurst(bursts[nextBurst_++].count);
    if (rateOverTime > 0 && until > from) {
      emitDebt_ += rateOverTime * (until - from);
      const int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
    }
    if (runTime_ >= duration) {
      if (loop && duration > 0) {
        runTime_ = std::fmod(runTime_, duration);
        nextBurst_ = 0;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= runTime_) EmitBurst(bursts[nextBurst_++].count);
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() {
  // Particles from a direct Emit must move and die even when the system is not playing.
  if (playing_ || !particles_.empty()) Simulate(Time::deltaTime());
}

void ParticleSystem::Draw(RenderSystem& renderer, const Camera& camera) {
  if (particles_.empty()) return;
  const Texture& tex = sprite.valid() ? sprite.texture : DiscTexture();
  const Vector2 natural = tex.size();
  const float aspect = natural.y > 0 ? natural.x / natural.y : 1.0f;
  const float k = camera.pixelsPerUnit();
  for (const Particle& p : particles_) {
    const float t = p.age / p.lifetime;
    const float size = p.size * sizeOverLifetime.Evaluate(t) * k;
    if (size <= 0.01f) continue;
    const Color c = p.color * colorOverLifetime.Evaluate(t);
    if (c.a <= 0) continue;
    const Vector2 s = camera.WorldToScreenPoint(p.position).xy();
    renderer.DrawTexture({.texture = tex,
                          .source = sprite.valid() ? sprite.region : Rect{},
                          .dest = {s.x - size * aspect / 2, s.y - size / 2, size * aspect, size},
                          .rotation = p.rotation,
                          .tint = c});
  }
}

}  // namespace jb
