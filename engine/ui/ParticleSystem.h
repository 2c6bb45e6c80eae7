#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshProvider.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace Tavoro {

// A simple particle effect: textured quads emitted from the node's origin, moving in the node's
// local space (canvas units under a canvas, world units under a camera), fading and resizing
// over their life. Drawn by the renderer like any mesh.
class ParticleSystem : public Component, public IMeshProvider {
 public:
  std::shared_ptr<Sprite> sprite;
  bool playOnAwake = true;
  bool loop = true;
  float duration = 1;       // seconds of emission per cycle
  float rate = 20;          // particles per second while emitting
  int burst = 0;            // particles at the start of each cycle
  int maxParticles = 200;
  float lifetime = 1;
  float lifetimeVariation = 0.2f;
  float startSpeed = 300;
  float speedVariation = 0.3f;
  float angle = 90;         // emission direction in degrees (90: up)
  float spread = 360;       // cone width in degrees
  float startSize = 48;
  float endSize = 16;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  Vec2 gravity{0, 0};
  float rotationSpeed = 0;  // degrees per second, random sign
  float emitRadius = 0;
  bool unscaledTime = false;
  int sortingOrder = 0;

  void Play();
  void Stop(bool clear = false);
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  size_t particleCount() const { return particles_.size(); }

  void Awake() override;
  void Update() override;
  void CollectMeshes(std::vector<MeshBatch>& out) override;
  int MeshSortingOrder() const override { return sortingOrder; }

 private:
  struct Particle {
    Vec2 pos, vel;
    float age = 0, life = 1, rot = 0, spin = 0;
  };
  float Random01();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitCarry_ = 0;
};

}  // namespace Tavoro
