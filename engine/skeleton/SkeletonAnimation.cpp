/*
 * Plays animations on numbered tracks over one skeleton, with queueing, cross-fades and notices to
 * listeners. Update calls Advance, which moves the track clocks and queues notices through
 * AdvanceEntry and StartEntry; Flush delivers them once the clocks have settled. Posing is
 * separate and lazy: changes only set dirty_, and Pose rebuilds the skeleton when skeleton() or
 * CollectMeshes next asks for it. The skeleton loads on first use through EnsureLoaded, so
 * animations can be started before Awake.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Tavoro {

namespace {
constexpr int kMaxTracks = 16;
constexpr int kMaxPassesPerStep = 64;
constexpr int kMaxSwitchesPerStep = 8;

std::string Where(const SkeletonAnimation& s) {
  return s.gameObject() ? s.gameObject()->Path() : std::string("(detached)");
}
}  // namespace

// The loaded flag is set first so that SetSkin does not start a load of its own. Tracks are
// emptied because their entries point at animations of the old data.
void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  loaded_ = true;
  tracks_.clear();
  skeleton_ = data ? std::make_unique<Skeleton>(std::move(data)) : nullptr;
  if (skeleton_ && !initialSkin.empty()) SetSkin(initialSkin);
  dirty_ = true;
}

void SkeletonAnimation::EnsureLoaded() {
  if (loaded_) return;
  // Set before the attempt, so a skeleton that fails to load is tried and logged once, not on
  // every call.
  loaded_ = true;
  if (skeletonData.empty() || !World::HasCurrent()) return;
  auto data = LoadSkeletonData(World::Current().resources(), skeletonData);
  if (!data) {
    spdlog::error("SkeletonAnimation on {}: cannot load skeleton {}", Where(*this), skeletonData);
    return;
  }
  SetSkeletonData(data);
}

Skeleton* SkeletonAnimation::skeleton() {
  EnsureLoaded();
  if (dirty_) Pose();
  return skeleton_.get();
}

SkeletonAnimation::Track& SkeletonAnimation::TrackAt(int index) {
  if (static_cast<int>(tracks_.size()) <= index) tracks_.resize(index + 1);
  return tracks_[index];
}

const SkeletonAnimationData* SkeletonAnimation::FindAnimation(const std::string& name, const char* what) {
  EnsureLoaded();
  if (!skeleton_) {
    // The leading newline keeps animation names apart from event names, which share this set to
    // log each name once.
    if (missingHandlers_.insert("\n" + name).second)
      spdlog::error("SkeletonAnimation on {}: no skeleton to {} {}", Where(*this), what, name);
    return nullptr;
  }
  const auto* anim = skeleton_->data().FindAnimation(name);
  if (!anim) spdlog::error("Skeleton {}: no animation {} (on {}); the track keeps its animation", skeleton_->data().path, name, Where(*this));
  return anim;
}

bool SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loopIt) {
  if (track < 0 || track >= kMaxTracks) {
    spdlog::error("SkeletonAnimation on {}: track {} is out of range", Where(*this), track);
    return false;
  }
  const auto* anim = FindAnimation(name, "play");
  if (!anim) return false;
  Track& t = TrackAt(track);
  t.queue.clear();
  Entry e;
  e.anim = anim;
  e.loop = loopIt;
  StartEntry(track, e, 0);
  Flush();
  return true;
}

bool SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loopIt, float delay) {
  if (track < 0 || track >= kMaxTracks) {
    spdlog::error("SkeletonAnimation on {}: track {} is out of range", Where(*this), track);
    return false;
  }
  const auto* anim = FindAnimation(name, "queue");
  if (!anim) return false;
  Track& t = TrackAt(track);
  Entry e;
  e.anim = anim;
  e.loop = loopIt;
  e.delay = std::max(0.0f, delay);
  t.queue.push_back(e);
  if (t.queue.size() == 1) ScheduleHead(t);
  if (!t.current && e.delay <= 0) {
    Entry head = t.queue.front();
    t.queue.pop_front();
    StartEntry(track, head, 0);
    Flush();
  }
  return true;
}

void SkeletonAnimation::ScheduleHead(Track& t) {
  if (t.queue.empty()) return;
  Entry& head = t.queue.front();
  if (!t.current) {
    head.startAt = -1;  // counted on the empty track's idle clock
    return;
  }
  const Entry& c = *t.current;
  const float d = c.anim->duration;
  float passEnd = c.time;
  if (d > 0) passEnd = c.loop ? (std::floor(c.time / d) + 1) * d : d;
  head.startAt = passEnd + head.delay;
}

void SkeletonAnimation::ClearTrack(int track) {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
  Track& t = tracks_[track];
  if (t.current && !t.current->ended) Notify({SkeletonNotice::Kind::End, track, t.current->anim->name, "", ""});
  t = Track{};
  dirty_ = true;
  Flush();
}

void SkeletonAnimation::ClearTracks() {
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

std::string SkeletonAnimation::CurrentAnimation(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size()) || !tracks_[track].current) return "";
  return tracks_[track].current->anim->name;
}

float SkeletonAnimation::TrackTime(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size()) || !tracks_[track].current) return 0;
  return tracks_[track].current->time;
}

bool SkeletonAnimation::IsComplete(int track) const {
  // An empty track counts as complete, and a loop counts as complete after its first pass.
  if (track < 0 || track >= static_cast<int>(tracks_.size()) || !tracks_[track].current) return true;
  return tracks_[track].current->completed;
}

bool SkeletonAnimation::SetSkin(const std::string& name) {
  EnsureLoaded();
  if (!skeleton_) return false;
  if (!skeleton_->SetSkin(name)) {
    spdlog::error("Skeleton {}: no skin {} (on {}); keeping skin {}", skeleton_->data().path, name, Where(*this), skeleton_->skinName());
    return false;
  }
  dirty_ = true;
  return true;
}

Subscription SkeletonAnimation::AddListener(Listener listener) {
  const int id = ++listeners_->next;
  listeners_->items.emplace_back(id, std::move(listener));
  std::weak_ptr<Listeners> weak = listeners_;
  return Subscription([weak, id] {
    if (auto l = weak.lock())
      std::erase_if(l->items, [id](auto& p) { return p.first == id; });
  });
}

void SkeletonAnimation::Notify(SkeletonNotice n) { pending_.push_back(std::move(n)); }

void SkeletonAnimation::Flush() {
  // Without this, a listener that starts an animation would re-enter and deliver the same notices
  // again.
  if (flushing_) return;
  ++flushing_;
  // Listeners may start other animations; their notices join the end of the line.
  for (size_t i = 0; i < pending_.size() && i < 1000; ++i) {
    const SkeletonNotice n = pending_[i];
    auto items = listeners_->items;  // a listener may unsubscribe while we call
    for (auto& [id, fn] : items)
      if (fn) fn(n);
    if (n.kind == SkeletonNotice::Kind::Event && raiseEvents && gameObject()) {
      bool handled = false;
      for (auto& c : gameObject()->components())
        if (!c->IsDestroyed() && ComponentRegistry::Instance().Invoke(c.get(), n.eventName, n.stringValue)) handled = true;
      if (!handled && missingHandlers_.insert(n.eventName).second)
        spdlog::warn("Skeleton event {} on {} has no handler", n.eventName, Where(*this));
    }
  }
  // Notices past the first 1000 are dropped here, which ends a chain of listeners that keep
  // restarting animations.
  pending_.clear();
  --flushing_;
}

void SkeletonAnimation::StartEntry(int trackIndex, Entry entry, float leftover) {
  Track& t = TrackAt(trackIndex);
  if (t.current) {
    if (!t.current->ended) {
      t.current->ended = true;
      Notify({SkeletonNotice::Kind::End, trackIndex, t.current->anim->name, "", ""});
    }
    // The outgoing entry moves to mixFrom and replaces any earlier one, so at most two animations
    // blend on a track.
    if (defaultMix > 0) {
      t.mixFrom = std::move(t.current);
      t.mixTime = 0;
      t.mixDuration = defaultMix;
    }
  }
  entry.time = 0;
  entry.fresh = true;
  entry.completed = entry.ended = false;
  entry.startAt = -1;
  t.current = std::make_unique<Entry>(entry);
  Notify({SkeletonNotice::Kind::Start, trackIndex, entry.anim->name, "", ""});
  ScheduleHead(t);
  dirty_ = true;
  (void)leftover;
}

// Fires events after from, up to and including to, so an event on the border of two steps fires
// once; a fresh entry also includes its start. A loop is cut into passes: with duration 1, going
// from 0.8 to 2.3 covers 0.8 to 1, 0 to 1 and 0 to 0.3, with two Complete notices.
void SkeletonAnimation::AdvanceEntry(int ti, Entry& e, float from, float to) {
  const SkeletonAnimationData& a = *e.anim;
  const float d = a.duration;
  const bool inclusive = e.fresh;
  e.fresh = false;
  auto fire = [&](float lo, float hi, bool incl) {
    for (const auto& k : a.events)
      if ((k.time > lo || (incl && k.time >= lo)) && k.time <= hi)
        Notify({SkeletonNotice::Kind::Event, ti, a.name, skeleton_->data().events[k.event].name, k.stringValue});
  };
  if (d <= 0 || !e.loop) {
    if (e.completed) return;
    fire(from, std::min(to, std::max(d, 0.0f)), inclusive);
    if (to >= d) {
      e.completed = true;
      Notify({SkeletonNotice::Kind::Complete, ti, a.name, "", ""});
    }
    return;
  }
  const long first = static_cast<long>(std::floor(from / d));
  long last = static_cast<long>(std::floor(to / d));
  // Bounds the work of a long step on a short loop: 100 passes in one step give 64 Complete
  // notices.
  if (last - first > kMaxPassesPerStep) last = first + kMaxPassesPerStep;
  for (long p = first; p <= last; ++p) {
    const float lo = p == first ? from - p * d : 0;
    const float hi = p == last ? to - p * d : d;
    fire(lo, hi, p == first ? inclusive : true);
    if (p < last) {
      e.completed = true;
      Notify({SkeletonNotice::Kind::Complete, ti, a.name, "", ""});
    }
  }
}

// Each round of the inner loop plays up to the next switch and carries the rest of the step into
// the new entry, so queued animations follow without a gap within the switch limit. Notices wait
// for the Flush at the end, which keeps listeners from changing tracks while references to them
// are held.
void SkeletonAnimation::Advance(float seconds) {
  EnsureLoaded();
  if (!skeleton_) return;
  const float dt = std::max(0.0f, seconds * timeScale);
  for (int ti = 0; ti < static_cast<int>(tracks_.size()); ++ti) {
    float remaining = dt;
    for (int guard = 0; guard < kMaxSwitchesPerStep; ++guard) {
      Track& t = tracks_[ti];
      // Ageing the mix in the first round only keeps a step with several switches from counting
      // its time more than once.
      if (t.mixFrom && guard == 0) {
        t.mixFrom->time += dt;
        t.mixTime += dt;
        if (t.mixTime >= t.mixDuration) t.mixFrom.reset();
      }
      if (!t.current) {
        if (t.queue.empty()) break;
        // An empty track waits out the head's delay, then starts it.
        Entry& head = t.queue.front();
        // A delay of 0.5 and a step of 0.2 leave 0.3 to wait; once the delay fits, the rest of the
        // step goes to the new entry.
        if (remaining < head.delay) {
          head.delay -= remaining;
          break;
        }
        remaining -= head.delay;
        Entry next = head;
        t.queue.pop_front();
        StartEntry(ti, next, 0);
        continue;
      }
      Entry& e = *t.current;
      const float from = e.time, to = e.time + remaining;
      if (!t.queue.empty() && t.queue.front().startAt >= 0 && to >= t.queue.front().startAt) {
        // With time 1.9, a step of 0.3 and a start at 2, the old entry plays to 2 and the new one
        // gets 0.2. The max covers a start time already passed.
        const float at = std::max(from, t.queue.front().startAt);
        AdvanceEntry(ti, e, from, at);
        e.time = at;
        remaining = to - at;
        Entry next = t.queue.front();
        t.queue.pop_front();
        StartEntry(ti, next, 0);
        continue;
      }
      AdvanceEntry(ti, e, from, to);
      e.time = to;
      // The entry stays current after End, so its last pose is held; with something queued,
      // StartEntry sends the End instead.
      if (!e.loop && e.completed && !e.ended && t.queue.empty()) {
        e.ended = true;
        Notify({SkeletonNotice::Kind::End, ti, e.anim->name, "", ""});
      }
      break;
    }
    // The first step of a fresh entry still has to fire what sits at its very start.
    Track& t = tracks_[ti];
    // This is left to do only when the switch limit ended the loop; otherwise the round after a
    // switch has advanced the new entry, even by zero seconds.
    if (t.current && t.current->fresh && remaining <= 0) {
      AdvanceEntry(ti, *t.current, 0, 0);
      if (!t.current->loop && t.current->completed && !t.current->ended && t.queue.empty()) {
        t.current->ended = true;
        Notify({SkeletonNotice::Kind::End, ti, t.current->anim->name, "", ""});
      }
    }
  }
  dirty_ = true;
  Flush();
}

void SkeletonAnimation::Pose() {
  dirty_ = false;
  if (!skeleton_) return;
  // Starting from the setup pose lets values that are no longer keyed fall back to it. Later
  // tracks apply over earlier ones.
  skeleton_->SetToSetupPose();
  for (auto& t : tracks_) {
    if (!t.current) continue;
    if (t.mixFrom && t.mixDuration > 0) {
      // At 0.05 of a 0.2 mix, a is 0.25. A value with setup 0, outgoing target 40 and incoming
      // target 80 goes to 30, then to 42.5.
      const float a = Clamp01(t.mixTime / t.mixDuration);
      skeleton_->Apply(*t.mixFrom->anim, t.mixFrom->time, t.mixFrom->loop, 1 - a);
      skeleton_->Apply(*t.current->anim, t.current->time, t.current->loop, a);
    } else {
      skeleton_->Apply(*t.current->anim, t.current->time, t.current->loop, 1);
    }
  }
  skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::CollectMeshes(std::vector<MeshBatch>& out) {
  Skeleton* s = skeleton();
  if (s) s->CollectMeshes(out, scale, color);
}

void SkeletonAnimation::Awake() {
  EnsureLoaded();
  // An animation started by code before Awake is kept.
  if (skeleton_ && !animationName.empty() && CurrentAnimation(0).empty()) SetAnimation(0, animationName, loop);
}

void SkeletonAnimation::Update() { Advance(Time::deltaTime()); }

void SkeletonAnimation::OnDestroy() {
  listeners_->items.clear();
  pending_.clear();
}

TAVORO_COMPONENT(SkeletonAnimation, "") {
  t.Field("skeletonData", &SkeletonAnimation::skeletonData);
  t.Field("initialSkin", &SkeletonAnimation::initialSkin);
  t.Field("animationName", &SkeletonAnimation::animationName);
  t.Field("loop", &SkeletonAnimation::loop);
  t.Field("timeScale", &SkeletonAnimation::timeScale);
  t.Field("scale", &SkeletonAnimation::scale);
  t.Field("defaultMix", &SkeletonAnimation::defaultMix);
  t.Field("sortingOrder", &SkeletonAnimation::sortingOrder);
  t.Field("color", &SkeletonAnimation::color);
  t.Field("raiseEvents", &SkeletonAnimation::raiseEvents);
}

}  // namespace Tavoro
