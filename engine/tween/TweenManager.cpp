/*
 * Owns the tweens and moves them through three lists. Factory methods put a new tween in pending_,
 * Update moves it to running_ and advances it, and a dead one passes through finished_, where its
 * callbacks are released. Callbacks may create or kill tweens along the way, so additions touch
 * pending_ alone and a killed tween stays in its list, marked dead, until Update takes it out.
 */
#include "engine/tween/TweenManager.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "engine/tween/PunchTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/ValueTween.h"

namespace Tavoro {

namespace {

// Fixed, so a program that makes the same shakes in the same order gets the same motions unless it
// calls SetSeed.
constexpr uint32_t kDefaultSeed = 5489u;

// Writes no value; it is there for its duration and callbacks.
class DelayTween final : public Tween {
 public:
  explicit DelayTween(float seconds) : Tween(seconds) {}

 protected:
  void Apply(float, int) override {}
};

template <typename T>
TweenPtr MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                        bool shortestAngles = false) {
  if (!getter || !setter) spdlog::warn("Tween made without getter or setter; it only keeps time");
  return std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration, shortestAngles);
}

}  // namespace

TweenManager::TweenManager() : random_(kDefaultSeed) {
  running_.reserve(256);
  pending_.reserve(64);
  finished_.reserve(64);
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Default() {
  // Never destroyed: tween callbacks may hold objects whose destructors would run during static
  // teardown, after the things they touch are gone.
  static TweenManager* instance = new TweenManager();
  return *instance;
}

TweenPtr TweenManager::Add(TweenPtr tween) {
  // Goes to pending_ even during an update: an entry added to running_ past the saved count would
  // be cut off by the resize that ends the sweep.
  pending_.push_back(tween);
  return tween;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  if (updating_) {
    spdlog::error("TweenManager::Update called from inside a tween callback; ignored");
    return;
  }
  updating_ = true;

  // Tweens made since the last frame join now; the ones made during this frame wait for the next.
  for (TweenPtr& tween : pending_) {
    // A tween killed before it ever ran skips running_ but still goes to finished_, so its
    // bindings are released.
    if (tween->IsActive()) {
      running_.push_back(std::move(tween));
    } else {
      finished_.push_back(std::move(tween));
    }
  }
  pending_.clear();

  // Indexing (not iterators): the list is not resized while callbacks run, and every entry is
  // kept alive by the list until the sweep below, even if a callback drops its own handle.
  const size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween& tween = *running_[i];
    // An earlier tween's callback may have killed this one during the same frame.
    if (!tween.alive_) continue;
    tween.Advance(tween.ignoreTimeScale_ ? unscaledDt : scaledDt);
  }

  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    if (running_[i]->alive_) {
      // Survivors slide down in order: of A, B, C with B dead, C moves to slot 1 and kept ends at
      // 2.
      if (kept != i) running_[kept] = std::move(running_[i]);
      ++kept;
    } else {
      finished_.push_back(std::move(running_[i]));
    }
  }
  running_.resize(kept);

  // Dropping the callbacks may destroy objects whose destructors make or kill tweens; the lists
  // are in order by now, so that is safe.
  for (size_t i = 0; i < finished_.size(); ++i) {
    TweenPtr dead = std::move(finished_[i]);
    dead->ReleaseCallbacks();
  }
  finished_.clear();

  // Cleared last, so an Update called from a destructor in the loop above is refused too.
  updating_ = false;
}

TweenPtr TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                          float duration) {
  return Add(MakeValueTween<float>(std::move(getter), std::move(setter), end, duration));
}

TweenPtr TweenManager::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                          float duration) {
  return Add(MakeValueTween<Vec2>(std::move(getter), std::move(setter), end, duration));
}

TweenPtr TweenManager::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                          float duration) {
  return Add(MakeValueTween<Vec3>(std::move(getter), std::move(setter), end, duration));
}

TweenPtr TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                          float duration) {
  return Add(MakeValueTween<Color>(std::move(getter), std::move(setter), end, duration));
}

TweenPtr TweenManager::Rotate(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endAngles,
                              float duration, RotateMode mode) {
  return Add(MakeValueTween<Vec3>(std::move(getter), std::move(setter), endAngles, duration,
                                  mode == RotateMode::Fast));
}

TweenPtr TweenManager::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
                             float duration, int vibrato, float elasticity) {
  if (!getter || !setter) spdlog::warn("Punch made without getter or setter; it only keeps time");
  auto tween = std::make_shared<PunchTween>(std::move(getter), std::move(setter), punch, duration, vibrato,
                                            elasticity);
  // The swings are evenly timed this way; left Unset, OutQuad would rush the first ones. The
  // caller can still set another ease on the returned handle.
  tween->SetEase(Ease::Linear);
  return Add(std::move(tween));
}

TweenPtr TweenManager::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                             Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  if (!getter || !setter) spdlog::warn("Shake made without getter or setter; it only keeps time");
  // Each shake draws one seed, so an extra one changes the seeds of those made after it.
  auto tween = std::make_shared<ShakeTween>(std::move(getter), std::move(setter), duration, strength, vibrato,
                                            randomness, fadeOut, static_cast<uint32_t>(random_()));
  tween->SetEase(Ease::Linear);
  return Add(std::move(tween));
}

TweenPtr TweenManager::Text(std::function<void(const std::string&)> setter, std::string fullText,
                            float duration) {
  if (!setter) spdlog::warn("Text tween made without setter; it only keeps time");
  return Add(std::make_shared<TextTween>(std::move(setter), std::move(fullText), duration));
}

TweenPtr TweenManager::Delay(float seconds) { return Add(std::make_shared<DelayTween>(seconds)); }

size_t TweenManager::KillIn(std::vector<TweenPtr>& list, size_t count, const void* target, bool anyTarget,
                            bool complete) {
  size_t killed = 0;
  // The count taken beforehand spares tweens added by callbacks; the size check covers a callback
  // that shrinks the list by running Update.
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    // A copy: with complete=true the callbacks may grow `list` and move its storage.
    TweenPtr tween = list[i];
    if (!tween->IsActive()) continue;
    if (!anyTarget && tween->Target() != target) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

size_t TweenManager::KillTarget(const void* target, bool complete) {
  // Null is the key of tweens without a target, so letting it through would kill all of those.
  if (target == nullptr) return 0;
  // Both sizes are read before any callback runs. If completing a running tween adds a follow-up
  // to a pending_ of 1, the follow-up sits at index 1 and survives.
  const size_t running = running_.size();
  const size_t pending = pending_.size();
  return KillIn(running_, running, target, false, complete) + KillIn(pending_, pending, target, false, complete);
}

void TweenManager::KillAll(bool complete) {
  const size_t running = running_.size();
  const size_t pending = pending_.size();
  KillIn(running_, running, nullptr, true, complete);
  KillIn(pending_, pending, nullptr, true, complete);
}

size_t TweenManager::ActiveCount() const {
  // Dead tweens stay listed until the next Update, so the sizes alone would count too many.
  size_t count = 0;
  for (const TweenPtr& tween : running_) count += tween->IsActive() ? 1 : 0;
  for (const TweenPtr& tween : pending_) count += tween->IsActive() ? 1 : 0;
  return count;
}

// Shakes already made keep the seed they drew.
void TweenManager::SetSeed(uint32_t seed) { random_.seed(seed); }

}  // namespace Tavoro
