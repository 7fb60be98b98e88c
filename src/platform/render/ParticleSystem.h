#pragma once
// ParticleSystem: particles emitted from its object's position, simulated in world space in game time
// (during Update), drawn as sprites or plain discs.
//
// Emission: bursts at times of the run, and a rate over time. A run lasts `duration`; not looping, the system
// stops emitting then and stops playing once its last particle has died.

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace jb {

struct ParticleBurst {
  float time = 0;  // seconds into the run
  int count = 10;
};

struct Particle {
  Vector2 position, velocity;
  float age = 0, lifetime = 1;
  float size = 0.2f;
  Color color = Color::white();
  float rotation = 0;
};

class ParticleSystem : public ComponentOf<ParticleSystem, Renderer> {
 public:
  float duration = 1;
  bool loop = false;
  bool playOnAwake = true;
  float rateOverTime = 0;  // particles per second while the run lasts
  std::vector<ParticleBurst> bursts;
  float startLifetimeMin = 1, startLifetimeMax = 1;
  float startSpeedMin = 2, startSpeedMax = 4;  // world units per second
  float direction = 90;      // degrees counter-clockwise from +x: the middle of the cone
  float coneAngle = 30;      // degrees either side of the direction
  float gravityModifier = 0;  // multiple of 9.81 units/s^2, downwards
  float startSizeMin = 0.2f, startSizeMax = 0.2f;  // world units (a disc's diameter, a sprite's height)
  Curve sizeOverLifetime;     // a factor of the start size
  Color startColor = Color::white();
  Gradient colorOverLifetime;  // multiplied with the start colour
  Sprite sprite;               // none: a plain disc
  int maxParticles = 500;

  void Play();  // restarts the run
  // Stops emitting; alive particles finish unless `clear`.
  void Stop(bool clear = false);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Emits n particles now, whether playing or not.
  void Emit(int n);
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Advances the simulation by dt seconds (Update calls it with Time::deltaTime()).
  void Simulate(float dt);

  void Awake() override;
  void Update() override;
  void Draw(RenderSystem& renderer, const Camera& camera) override;

 private:
  // A timed burst: with reduced motion, a few particles only.
  void EmitBurst(int n);
  std::vector<Particle> particles_;
  float runTime_ = 0;
  float emitDebt_ = 0;
  size_t nextBurst_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace jb
