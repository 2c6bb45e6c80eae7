/*
 * Emits, moves and draws short-lived textured quads on the CPU. Play restarts the emission clock
 * and fires the first burst; each Update then ages and moves the live particles, drops the expired
 * ones and adds new ones through Emit, the one place where particles are made. CollectMeshes turns
 * whatever is alive into a single batch. Stop ends emission only: particles already flying finish
 * their lives unless it is told to clear them.
 */
#include "engine/ui/ParticleSystem.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ResourceField.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Tavoro {

float ParticleSystem::Random01() {
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(World::Current().random());
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  cycleTime_ = 0;
  emitCarry_ = 0;
  Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

// The cap is tested before each particle, so whatever a burst or the rate asks beyond maxParticles
// is dropped, not saved for later.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    const float dir = (angle + (Random01() - 0.5f) * spread) * kDeg2Rad;
    const float speed = startSpeed * (1 + (Random01() * 2 - 1) * speedVariation);
    p.vel = {std::cos(dir) * speed, std::sin(dir) * speed};
    // The square root spreads the starts evenly over the disc; a plain random radius would crowd
    // them at the centre.
    const float r = emitRadius * std::sqrt(Random01());
    const float a = Random01() * 2 * kPi;
    p.pos = {std::cos(a) * r, std::sin(a) * r};
    // The floor keeps life above zero, since CollectMeshes divides by it.
    p.life = std::max(0.05f, lifetime * (1 + (Random01() * 2 - 1) * lifetimeVariation));
    p.rot = Random01() * 360;
    p.spin = rotationSpeed * (Random01() < 0.5f ? -1 : 1);
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    p.vel += gravity * dt;
    p.pos += p.vel * dt;
    p.rot += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  // Ageing comes before this test, so the particles of a stopped effect still fly out and expire.
  if (!playing_) return;
  cycleTime_ += dt;
  emitCarry_ += rate * dt;
  // Whole particles are emitted and the fraction is carried over: at rate 20 and 60 frames a
  // second each frame adds a third, which makes one particle about every third frame.
  const int n = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(n);
  Emit(n);
  if (cycleTime_ >= duration) {
    if (loop) {
      // Subtracting the duration instead of zeroing the clock keeps the overshoot, so cycles do
      // not drift with the frame rate.
      cycleTime_ -= duration;
      Emit(burst);
    } else {
      playing_ = false;
    }
  }
}

void ParticleSystem::CollectMeshes(std::vector<MeshBatch>& out) {
  if (!sprite || particles_.empty()) return;
  MeshBatch batch;
  batch.sprite = sprite;
  batch.vertices.reserve(particles_.size() * 4);
  batch.indices.reserve(particles_.size() * 6);
  const float aspect = sprite->height > 0 ? static_cast<float>(sprite->width) / sprite->height : 1.0f;
  for (const auto& p : particles_) {
    const float t = Clamp01(p.age / p.life);
    const float size = Lerp(startSize, endSize, t);
    const Color c = Lerp(startColor, endColor, t);
    const float hw = size * 0.5f * aspect, hh = size * 0.5f;
    const float cs = std::cos(p.rot * kDeg2Rad), sn = std::sin(p.rot * kDeg2Rad);
    auto corner = [&](float x, float y) { return Vec2{p.pos.x + x * cs - y * sn, p.pos.y + x * sn + y * cs}; };
    const int base = static_cast<int>(batch.vertices.size());
    // Corners go bottom left, top left, top right, bottom right, with v = 0 along the top edge;
    // the two triangles share the diagonal from corner 0 to corner 2.
    batch.vertices.push_back({corner(-hw, -hh), {0, 1}, c});
    batch.vertices.push_back({corner(-hw, hh), {0, 0}, c});
    batch.vertices.push_back({corner(hw, hh), {1, 0}, c});
    batch.vertices.push_back({corner(hw, -hh), {1, 1}, c});
    for (int k : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(base + k);
  }
  out.push_back(std::move(batch));
}

TAVORO_COMPONENT(ParticleSystem, "") {
  t.Field("sprite", &ParticleSystem::sprite);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("loop", &ParticleSystem::loop);
  t.Field("duration", &ParticleSystem::duration);
  t.Field("rate", &ParticleSystem::rate);
  t.Field("burst", &ParticleSystem::burst);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("lifetime", &ParticleSystem::lifetime);
  t.Field("lifetimeVariation", &ParticleSystem::lifetimeVariation);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("speedVariation", &ParticleSystem::speedVariation);
  t.Field("angle", &ParticleSystem::angle);
  t.Field("spread", &ParticleSystem::spread);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("endSize", &ParticleSystem::endSize);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("endColor", &ParticleSystem::endColor);
  t.Field("gravity", &ParticleSystem::gravity);
  t.Field("rotationSpeed", &ParticleSystem::rotationSpeed);
  t.Field("emitRadius", &ParticleSystem::emitRadius);
  t.Field("unscaledTime", &ParticleSystem::unscaledTime);
  t.Field("sortingOrder", &ParticleSystem::sortingOrder);
  t.Method("Play", &ParticleSystem::Play);
}

}  // namespace Tavoro
