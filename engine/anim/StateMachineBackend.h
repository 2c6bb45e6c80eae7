/*
 * Holds what changes while a controller plays: the controller data itself is shared and read-only,
 * and each layer, trigger, bool and queued event has its state here. Clip events and skeleton keys
 * wait in separate pending lists. The animator is held by reference, so it has to outlive the
 * backend.
 */
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/reactive/Subscription.h"

namespace Tavoro {

class GameObject;
class SkeletonAnimation;
struct Sprite;

// Plays a controller file on an animator: one current state per layer, transitions on triggers,
// bools and exit times, clip curves written onto the node and its descendants, clip events
// (and the events of skeletons it drives) raised on the animator.
class StateMachineBackend : public IAnimatorBackend {
 public:
  StateMachineBackend(Animator& animator, std::shared_ptr<const AnimatorControllerData> data);
  ~StateMachineBackend() override;

  void SetTrigger(const std::string& name) override;
  void ResetTrigger(const std::string& name) override;
  void SetBool(const std::string& name, bool value) override;
  void Play(const std::string& state, int layer, float normalizedTime) override;
  void Update(float dt) override;
  std::string CurrentState(int layer) const override;
  float NormalizedTime(int layer) const override;
  bool HasState(const std::string& state, int layer) const override;

  const AnimatorControllerData& data() const { return *data_; }

 private:
  struct BoundCurve {
    const ClipCurve* curve = nullptr;
    // Held weakly, so a binding does not keep a removed node alive; it has to be locked and tested
    // before use.
    std::weak_ptr<GameObject> node;
    // Position and angles rest at zero but scale at 1, because a zero scale would shrink the node
    // to nothing.
    Vec3 restPosition, restEuler, restScale{1, 1, 1};
    Vec2 restSize;
    Color restColor;
    std::vector<std::shared_ptr<Sprite>> sprites;
  };
  struct BoundClip {
    std::vector<BoundCurve> curves;
  };
  struct LayerState {
    // -1 is no index, so this has to be tested before a state is looked up with it.
    int state = -1;
    float time = 0;
    float length = 0;
    bool loop = false;
    bool fresh = true;
  };
  struct PendingEvent {
    const ClipEvent* event = nullptr;
  };

  void Bind();
  GameObject* Node(const std::string& path, const std::string& clip);
  void Enter(int layer, int state, float normalizedTime);
  bool TryTransition(int layer);
  void Advance(int layer, float dt);
  void ApplyClip(int clip, float time);
  void Write(BoundCurve& b, float time);
  void StartSkeleton(const std::string& path, const std::string& animation, bool loop, int track);
  SkeletonAnimation* Skeleton(const std::string& path);
  void Dispatch();

  Animator& animator_;
  std::shared_ptr<const AnimatorControllerData> data_;
  std::vector<BoundClip> clips_;
  std::vector<LayerState> layers_;
  std::set<std::string> triggers_;
  std::map<std::string, bool> bools_;
  // Plain pointers that own nothing: the events must outlive the list.
  std::vector<const ClipEvent*> pending_;
  std::vector<const ClipSkeletonKey*> pendingSkeleton_;
  std::set<std::string> logged_;
  // A bare pointer cannot tell that its skeleton is gone, so the weak token beside it has to be
  // tested before the pointer is followed.
  struct Forward {
    std::weak_ptr<const void> alive;
    SkeletonAnimation* skeleton;
    Subscription subscription;
  };
  std::vector<Forward> forwards_;
  int dispatching_ = 0;
};

}  // namespace Tavoro
