#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/reactive/Subscription.h"
#include "engine/render/MeshProvider.h"
#include "engine/scene/Component.h"
#include "engine/skeleton/Skeleton.h"

namespace Tavoro {

// What a skeleton tells its listeners. Complete: a pass of an animation reached its end (every
// loop of a looping one). End: an animation is done on its track, because it was replaced or
// cleared, or because a one-shot animation finished with nothing queued after it.
struct SkeletonNotice {
  enum class Kind { Start, Complete, End, Event };
  Kind kind = Kind::Start;
  int track = 0;
  std::string animation;
  std::string eventName;    // Event only
  std::string stringValue;  // Event only: the event's string argument
};

// A skeleton on a node, played on numbered tracks (higher tracks pose over lower ones) and drawn
// as textured triangles in the node's local space (skeleton units × `scale`).
class SkeletonAnimation : public Component, public IMeshProvider {
 public:
  using Listener = std::function<void(const SkeletonNotice&)>;

  // Resource path of the skeleton file ("Skeletons/girl").
  std::string skeletonData;
  std::string initialSkin;
  // Started on track 0 when the component wakes ("" = the setup pose).
  std::string animationName;
  bool loop = true;
  float timeScale = 1;
  // Skeleton units (picture pixels) to node units: 1 on a canvas, 0.01 in the world.
  float scale = 1;
  // Seconds over which a new animation on a track blends from the pose of the one it replaces.
  float defaultMix = 0.12f;
  int sortingOrder = 0;
  Color color = Color::White();
  // Events also call the handler of the same name on this node's components.
  bool raiseEvents = false;

  // Uses data made elsewhere (tests, tools); the skeleton returns to its setup pose.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  bool hasSkeleton() const { return skeleton_ != nullptr; }
  Skeleton* skeleton();  // posed for the current time; none without data
  const SkeletonData* data() const { return skeleton_ ? &skeleton_->data() : nullptr; }

  // Plays an animation now, replacing the track's animation and dropping what was queued on it.
  // An unknown name is logged and the track keeps playing what it had.
  bool SetAnimation(int track, const std::string& name, bool loopIt);
  // Queues an animation to start `delay` seconds after the track's current pass ends (at once
  // plus `delay` on an empty track).
  bool AddAnimation(int track, const std::string& name, bool loopIt, float delay = 0);
  void ClearTrack(int track);
  void ClearTracks();
  // The animation playing on a track ("" for none), and its time in seconds since it started.
  std::string CurrentAnimation(int track = 0) const;
  float TrackTime(int track = 0) const;
  bool IsComplete(int track = 0) const;

  // An unknown skin is logged and the current one kept.
  bool SetSkin(const std::string& name);
  std::string skin() const { return skeleton_ ? skeleton_->skinName() : ""; }

  // Notices for every track, until the subscription ends (or the component goes).
  Subscription AddListener(Listener listener);

  // Moves every track on by `seconds` of animation time (before timeScale) and poses.
  void Advance(float seconds);

  void CollectMeshes(std::vector<MeshBatch>& out) override;
  int MeshSortingOrder() const override { return sortingOrder; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Entry {
    const SkeletonAnimationData* anim = nullptr;
    bool loop = false;
    float time = 0;
    float delay = 0;
    float startAt = -1;  // queued: current track time at which it starts
    bool fresh = true;   // events at its very start still to fire
    bool completed = false;
    bool ended = false;
  };
  struct Track {
    std::unique_ptr<Entry> current;
    std::unique_ptr<Entry> mixFrom;
    float mixTime = 0, mixDuration = 0;
    std::deque<Entry> queue;
  };
  Track& TrackAt(int index);
  const SkeletonAnimationData* FindAnimation(const std::string& name, const char* what);
  void StartEntry(int trackIndex, Entry entry, float leftover);
  void AdvanceEntry(int trackIndex, Entry& e, float from, float to);
  void ScheduleHead(Track& t);
  void Pose();
  void Notify(SkeletonNotice n);
  void Flush();
  void EnsureLoaded();

  std::unique_ptr<Skeleton> skeleton_;
  std::vector<Track> tracks_;
  std::vector<SkeletonNotice> pending_;
  struct Listeners {
    int next = 0;
    std::vector<std::pair<int, Listener>> items;
  };
  std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
  std::set<std::string> missingHandlers_;
  bool dirty_ = true;
  bool loaded_ = false;
  int flushing_ = 0;
};

}  // namespace Tavoro
