/*
 * Plays an AnimatorControllerData on the nodes below an Animator. The constructor binds each clip
 * curve to its node and records the rest values, then enters every layer's default state. Each
 * Update takes the layers in order: it tries transitions, advances time, writes the pose and
 * queues the events and skeleton keys that were passed. Dispatch delivers the queue once all
 * layers have moved. Triggers and bools are shared by all layers, while state and time belong to
 * each layer.
 */
#include "engine/anim/StateMachineBackend.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro {

namespace {
// Bounds the chain of transitions before time advances, so that two states whose conditions both
// hold cannot bounce forever. Update may take one more after advancing.
constexpr int kMaxTransitionsPerFrame = 4;
// Bounds event collection when a step covers many passes of a short loop: a step of 1 over a loop
// of 0.01 spans about 100 passes, but collection stops 64 after the first.
constexpr long kMaxPassesPerFrame = 64;

// Installed with the engine library: every animator that names a controller plays it.
const bool g_factoryInstalled = [] {
  // Returning null leaves the animator without this backend: when it names no controller, when no
  // world is current, or when loading fails.
  Animator::Factory() = [](Animator& a) -> std::unique_ptr<IAnimatorBackend> {
    if (a.controller.empty() || !World::HasCurrent()) return nullptr;
    auto data = LoadAnimatorController(World::Current().resources(), a.controller);
    if (!data) {
      spdlog::error("Animator on {}: cannot load controller {}", a.gameObject() ? a.gameObject()->Path() : "?", a.controller);
      return nullptr;
    }
    return std::make_unique<StateMachineBackend>(a, data);
  };
  return true;
}();

// The first component found wins: Graphic, then SpriteRenderer, then SkeletonAnimation. The
// pointer leads into that component, so it is fetched anew for each write and not kept.
Color* ColorOf(GameObject& node) {
  if (auto* g = node.GetComponent<Graphic>()) return &g->color;
  if (auto* s = node.GetComponent<SpriteRenderer>()) return &s->color;
  if (auto* k = node.GetComponent<SkeletonAnimation>()) return &k->color;
  return nullptr;
}
}  // namespace

// Bind must come before Enter, because Enter writes the first pose: rest values read after that
// would already contain animated values. layers_ also needs its full size before Enter indexes it.
StateMachineBackend::StateMachineBackend(Animator& animator, std::shared_ptr<const AnimatorControllerData> data)
    : animator_(animator), data_(std::move(data)) {
  bools_ = data_->boolDefaults;
  Bind();
  layers_.resize(data_->layers.size());
  for (size_t i = 0; i < layers_.size(); ++i) Enter(static_cast<int>(i), data_->layers[i].defaultState, 0);
  Dispatch();
}

StateMachineBackend::~StateMachineBackend() = default;

// Paths are relative to the animator's node. A path that is not found is logged once, since insert
// reports whether the text is new; the "node" prefix keeps it apart from other kinds of message in
// the same set.
GameObject* StateMachineBackend::Node(const std::string& path, const std::string& clip) {
  GameObject* root = animator_.gameObject();
  if (!root) return nullptr;
  if (path.empty() || path == ".") return root;
  GameObject* n = root->Find(path);
  if (!n && logged_.insert("node\n" + path).second)
    spdlog::error("Animator controller {}: clip {} animates \"{}\", which {} does not have", data_->path, clip, path, root->Path());
  return n;
}

// clips_ runs parallel to data_->clips by index. The curves inside do not, as those without a node
// are left out, so each bound curve carries a pointer to its own ClipCurve. data_ is held for the
// backend's lifetime and keeps those pointers valid.
void StateMachineBackend::Bind() {
  clips_.resize(data_->clips.size());
  for (size_t ci = 0; ci < data_->clips.size(); ++ci) {
    const AnimationClipData& clip = data_->clips[ci];
    for (const ClipCurve& c : clip.curves) {
      GameObject* node = Node(c.path, clip.name);
      if (!node) continue;
      BoundCurve b;
      b.curve = &c;
      b.node = node->shared_from_this();
      Transform& t = node->transform();
      // Rect nodes are moved through anchoredPosition and others through localPosition, so the
      // rest value comes from the same source that Write sets.
      b.restPosition = t.isRect() ? Vec3(t.rect().anchoredPosition.x, t.rect().anchoredPosition.y, 0) : t.localPosition();
      b.restEuler = t.localEulerAngles();
      b.restScale = t.localScale();
      b.restSize = t.rect().sizeDelta;
      if (Color* col = ColorOf(*node)) b.restColor = *col;
      const bool wantsColor = c.property == ClipProperty::Color || c.property == ClipProperty::Alpha;
      // The curve stays bound after the error, as Write looks for the colour again each time.
      if (wantsColor && !ColorOf(*node))
        spdlog::error("Animator controller {}: clip {} colours \"{}\", which has no picture", data_->path, clip.name, c.path);
      if (c.property == ClipProperty::Sprite) {
        for (auto& k : c.sprites) {
          auto sprite = World::HasCurrent() ? World::Current().resources().Load<Sprite>(k.picture) : nullptr;
          if (!sprite) spdlog::error("Animator controller {}: clip {}: missing picture {}", data_->path, clip.name, k.picture);
          // A picture that failed to load is still pushed as null, so that b.sprites keeps the
          // same indices as c.sprites.
          b.sprites.push_back(sprite);
        }
      }
      clips_[ci].curves.push_back(std::move(b));
    }
  }
}

// Sets one property on its node for a clip time already mapped by ApplyClip. Relative curves start
// from the rest values and not from the current ones, so repeated frames do not add up: rest x 10
// with a curve value of 3 gives 13 every frame.
void StateMachineBackend::Write(BoundCurve& b, float time) {
  auto node = b.node.lock();
  if (!node || node->IsDestroyed()) return;
  const ClipCurve& c = *b.curve;
  Transform& t = node->transform();
  if (c.property == ClipProperty::Sprite) {
    // Picks the last key at or before time, or the first key when time lies before them all. With
    // keys at 0.2, 0.5 and 0.8, time 0.6 gives index 1 and time 0.1 gives index 0. The index stays
    // -1 only without keys.
    int index = -1;
    for (size_t i = 0; i < c.sprites.size(); ++i)
      if (c.sprites[i].time <= time || i == 0) index = static_cast<int>(i);
    if (index < 0 || !b.sprites[index]) return;
    if (auto* img = node->GetComponent<Image>()) img->sprite = b.sprites[index];
    else if (auto* sr = node->GetComponent<SpriteRenderer>()) sr->sprite = b.sprites[index];
    return;
  }
  if (c.curve.empty()) return;
  float v[4];
  c.curve.Evaluate(time, v);
  const bool rel = c.relative;
  auto setPos = [&](float x, float y) {
    if (t.isRect()) {
      t.rect().anchoredPosition = {x, y};
    } else {
      // Curves move nodes in the plane, so z is carried over.
      const Vec3 p = t.localPosition();
      t.SetLocalPosition({x, y, p.z});
    }
  };
  auto pos = [&]() -> Vec2 { return t.isRect() ? t.rect().anchoredPosition : t.localPosition().xy(); };
  switch (c.property) {
    case ClipProperty::Position:
      setPos(rel ? b.restPosition.x + v[0] : v[0], rel ? b.restPosition.y + v[1] : v[1]);
      break;
    case ClipProperty::PositionX:
      // The other axis is read from the node as it is now, which lets separate x and y curves
      // drive the same node.
      setPos(rel ? b.restPosition.x + v[0] : v[0], pos().y);
      break;
    case ClipProperty::PositionY:
      setPos(pos().x, rel ? b.restPosition.y + v[0] : v[0]);
      break;
    case ClipProperty::Rotation: {
      Vec3 e = t.localEulerAngles();
      e.z = rel ? b.restEuler.z + v[0] : v[0];
      t.SetLocalEulerAngles(e);
      break;
    }
    case ClipProperty::Scale:
    case ClipProperty::ScaleX:
    case ClipProperty::ScaleY: {
      Vec3 s = t.localScale();
      const float x = c.property == ClipProperty::ScaleY ? s.x : (rel ? b.restScale.x * v[0] : v[0]);
      // A Scale key holds y in v[1], while a ScaleY key holds its only number in v[0]. For
      // example, a relative ScaleY value of 1.5 on a rest scale of 2 gives 3. ScaleX leaves y as
      // it is.
      const float y = c.property == ClipProperty::ScaleX ? s.y : (rel ? b.restScale.y * v[c.property == ClipProperty::Scale ? 1 : 0] : v[c.property == ClipProperty::Scale ? 1 : 0]);
      t.SetLocalScale({x, y, s.z});
      break;
    }
    case ClipProperty::Color:
      if (Color* col = ColorOf(*node)) *col = rel ? b.restColor * Color(v[0], v[1], v[2], v[3]) : Color(v[0], v[1], v[2], v[3]);
      break;
    case ClipProperty::Alpha:
      // Only alpha changes, so it can run beside other code that sets the colour. Relative: rest
      // alpha 0.5 times 0.5 gives 0.25.
      if (Color* col = ColorOf(*node)) col->a = rel ? b.restColor.a * v[0] : v[0];
      break;
    case ClipProperty::Active: {
      const bool on = v[0] > 0.5f;
      // SetActive is called only on a change, not on every frame.
      if (node->activeSelf() != on) node->SetActive(on);
      break;
    }
    case ClipProperty::Size:
      if (t.isRect()) t.rect().sizeDelta = rel ? b.restSize + Vec2{v[0], v[1]} : Vec2{v[0], v[1]};
      break;
    case ClipProperty::FillAmount:
      // The fill amount is written as it stands; relative has no effect here.
      if (auto* img = node->GetComponent<Image>()) img->fillAmount = v[0];
      break;
    case ClipProperty::Sprite:
      break;
  }
}

// Maps a state's running time onto the clip and writes every bound curve. State time is not
// wrapped, so loops are folded here. A clip index of -1 has nothing to write.
void StateMachineBackend::ApplyClip(int clip, float time) {
  if (clip < 0) return;
  const AnimationClipData& c = data_->clips[clip];
  float local = time;
  if (c.length > 0) {
    if (c.loop) {
      local = std::fmod(std::max(time, 0.0f), c.length);
      // An exact multiple of the length shows the end of the pass rather than its start: with
      // length 2, time 4 gives 2 and time 5 gives 1, while time 0 stays 0.
      if (local == 0 && time > 0) local = c.length;
    } else {
      local = std::clamp(time, 0.0f, c.length);
    }
  }
  for (auto& b : clips_[clip].curves) Write(b, local);
}

// Finds the skeleton at path and, on first use, subscribes to its events. Returns null when there
// is none and logs that once per path.
SkeletonAnimation* StateMachineBackend::Skeleton(const std::string& path) {
  GameObject* root = animator_.gameObject();
  if (!root) return nullptr;
  GameObject* node = path.empty() || path == "." ? root : root->Find(path);
  SkeletonAnimation* skel = node ? node->GetComponent<SkeletonAnimation>() : nullptr;
  if (!skel) {
    if (logged_.insert("skeleton\n" + path).second)
      spdlog::error("Animator controller {}: no skeleton at \"{}\" below {}", data_->path, path, root->Path());
    return nullptr;
  }
  // Drop entries of dead skeletons before comparing addresses; otherwise a new component at a
  // reused address would count as known and get no listener.
  std::erase_if(forwards_, [](const Forward& f) { return f.alive.expired(); });
  bool known = false;
  for (auto& f : forwards_) known = known || f.skeleton == skel;
  if (!known) {
    // The skeleton's own events reach the animator's handlers, as clip events do.
    Forward f;
    f.alive = skel->lifetime();
    f.skeleton = skel;
    f.subscription = skel->AddListener([this](const SkeletonNotice& n) {
      if (n.kind == SkeletonNotice::Kind::Event) animator_.RaiseEvent(n.eventName, n.stringValue, !n.stringValue.empty());
    });
    forwards_.push_back(std::move(f));
  }
  return skel;
}

void StateMachineBackend::StartSkeleton(const std::string& path, const std::string& animation, bool loop, int track) {
  if (auto* skel = Skeleton(path)) skel->SetAnimation(track, animation, loop);
}

// Puts a layer into a state at a given fraction of its length and writes that pose at once. No
// clip events are queued here: fresh tells the next Advance to include those exactly at the start
// time, and it holds back exit-time transitions until then. Events before the start time are not
// raised.
void StateMachineBackend::Enter(int layer, int state, float normalizedTime) {
  LayerState& ls = layers_[layer];
  const AnimatorStateData& st = data_->layers[layer].states[state];
  ls.state = state;
  ls.fresh = true;
  ls.length = 0;
  ls.loop = st.loop;
  if (st.clip >= 0) {
    ls.length = data_->clips[st.clip].length;
    ls.loop = data_->clips[st.clip].loop;
  }
  if (!st.skeletonAnimation.empty()) {
    if (auto* skel = Skeleton(st.skeletonPath)) {
      skel->SetAnimation(st.skeletonTrack, st.skeletonAnimation, st.loop);
      // The animation's duration counts only when the state has no clip; with a clip, the clip
      // decides length and loop. With neither, length stays 0.
      if (st.clip < 0 && skel->data())
        if (const auto* a = skel->data()->FindAnimation(st.skeletonAnimation)) ls.length = a->duration;
      if (st.clip < 0) ls.loop = st.loop;
    }
  }
  // A start of 0.5 in a state of length 2 begins at time 1; negative starts are raised to 0.
  ls.time = std::max(0.0f, normalizedTime) * ls.length;
  ApplyClip(st.clip, ls.time);
}

// Enters the target of the first transition whose conditions all hold and returns true, or changes
// nothing and returns false. Must not be called with the expectation of several steps: the caller
// repeats it.
bool StateMachineBackend::TryTransition(int layer) {
  LayerState& ls = layers_[layer];
  const AnimatorLayerData& ld = data_->layers[layer];
  for (const auto& tr : ld.transitions) {
    if (tr.from >= 0 && tr.from != ls.state) continue;
    // From any state, only a trigger may restart the state that is already playing.
    if (tr.from < 0 && tr.to == ls.state && tr.trigger.empty()) continue;
    if (!tr.trigger.empty() && !triggers_.count(tr.trigger)) continue;
    bool ok = true;
    for (auto& [name, want] : tr.bools) {
      // A bool that was never set counts as false, so a transition wanting false can pass on it.
      auto it = bools_.find(name);
      ok = ok && (it != bools_.end() ? it->second : false) == want;
    }
    if (!ok) continue;
    if (tr.exitTime >= 0) {
      // A state just entered must advance once before it can leave by exit time, or a zero-length
      // state would be skipped in the same loop.
      if (ls.fresh) continue;
      // Time is not wrapped for loops, so an exit time of 2 leaves after two passes. Length 2 at
      // time 1.5 gives 0.75, too early for exit time 1. Without a length the huge value lets any
      // ordinary exit time pass.
      const float nt = ls.length > 0 ? ls.time / ls.length : 1e9f;
      if (nt < tr.exitTime) continue;
    }
    // The trigger is used up only when its transition is taken; until then it stays set. As layers
    // share triggers, an earlier layer can take it before a later one sees it.
    if (!tr.trigger.empty()) triggers_.erase(tr.trigger);
    Enter(layer, tr.to, 0);
    return true;
  }
  return false;
}

// Moves a layer's time on, queues what lies between the old and the new time, and writes the pose.
// A negative speed holds time still, since steps below 0 are raised to 0.
void StateMachineBackend::Advance(int layer, float dt) {
  LayerState& ls = layers_[layer];
  if (ls.state < 0) return;
  const AnimatorStateData& st = data_->layers[layer].states[ls.state];
  const float from = ls.time, to = ls.time + std::max(0.0f, dt * st.speed);
  const bool inclusive = ls.fresh;
  ls.fresh = false;
  ls.time = to;
  // Without a clip only the time matters, for exit times and NormalizedTime.
  if (st.clip < 0) return;
  const AnimationClipData& clip = data_->clips[st.clip];
  // The range excludes lo and includes hi, so an event exactly on a frame boundary is raised by
  // one frame and not by the next. incl adds lo itself, for the first step of a state and the
  // start of a new pass.
  auto collect = [&](float lo, float hi, bool incl) {
    for (const auto& e : clip.events)
      if ((e.time > lo || (incl && e.time >= lo)) && e.time <= hi) pending_.push_back(&e);
    for (const auto& k : clip.skeleton)
      if ((k.time > lo || (incl && k.time >= lo)) && k.time <= hi) pendingSkeleton_.push_back(&k);
  };
  const float d = clip.length;
  if (d <= 0 || !clip.loop) {
    // A clip that does not loop raises its events once, however long the state then lasts.
    if (from <= std::max(d, 0.0f)) collect(from, std::min(to, std::max(d, 0.0f)), inclusive);
  } else {
    const long first = static_cast<long>(std::floor(from / d));
    long last = static_cast<long>(std::floor(to / d));
    if (last - first > kMaxPassesPerFrame) last = first + kMaxPassesPerFrame;
    // Splits the step into one range per pass. With length 1 and a step from 0.8 to 2.3, the
    // ranges are 0.8 to 1, 0 to 1 and 0 to 0.3. Passes after the first include 0, so an event at
    // the start of the clip is raised on every pass.
    for (long p = first; p <= last; ++p)
      collect(p == first ? from - p * d : 0, p == last ? to - p * d : d, p == first ? inclusive : true);
  }
  ApplyClip(st.clip, to);
}

// Delivers the queued skeleton keys, then the events. A handler that calls Play gets back here
// while the loop runs; the guard returns at once, so delivery is not nested.
void StateMachineBackend::Dispatch() {
  if (dispatching_) return;
  ++dispatching_;
  // Handlers may play other states; what they raise joins the end of the line.
  for (size_t i = 0; i < pendingSkeleton_.size(); ++i) {
    const ClipSkeletonKey* k = pendingSkeleton_[i];
    StartSkeleton(k->path, k->animation, k->loop, k->track);
  }
  pendingSkeleton_.clear();
  // The index and size are read afresh each round because the list may grow during the loop.
  // Delivery stops at 1000 events, and clear then drops the rest.
  for (size_t i = 0; i < pending_.size() && i < 1000; ++i) {
    const ClipEvent* e = pending_[i];
    if (e->path.empty()) {
      animator_.RaiseEvent(e->name, e->argument, e->hasArgument);
      continue;
    }
    // An event with a path goes to every live component on that node, not just the first that
    // accepts it. The warning appears only if none did, once per path and name.
    GameObject* target = animator_.gameObject() ? animator_.gameObject()->Find(e->path) : nullptr;
    bool handled = false;
    if (target)
      for (auto& c : target->components())
        if (!c->IsDestroyed() && ComponentRegistry::Instance().Invoke(c.get(), e->name, e->argument)) handled = true;
    if (!handled && logged_.insert("event\n" + e->path + "\n" + e->name).second)
      spdlog::warn("Animation event {} on {}/{} has no handler", e->name, animator_.gameObject() ? animator_.gameObject()->Path() : "?", e->path);
  }
  pending_.clear();
  --dispatching_;
}

// Later layers write after earlier ones, so where two animate the same property of a node, the
// later layer's value stays.
void StateMachineBackend::Update(float dt) {
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    for (int i = 0; i < kMaxTransitionsPerFrame && TryTransition(l); ++i) {
    }
    Advance(l, dt);
    // A clip that just ended hands over this frame; the next state shows its first pose now.
    if (TryTransition(l)) Advance(l, 0);
  }
  // Delivered after the loop, so handlers see every layer in its new state and cannot change
  // states halfway through.
  Dispatch();
}

// An undeclared name is warned about once but still stored. The trigger waits for a transition to
// use it or for ResetTrigger.
void StateMachineBackend::SetTrigger(const std::string& name) {
  if (!data_->parameters.count(name) && logged_.insert("param\n" + name).second)
    spdlog::warn("Animator controller {}: no parameter {} (set on {})", data_->path, name, animator_.gameObject() ? animator_.gameObject()->Path() : "?");
  triggers_.insert(name);
}

void StateMachineBackend::ResetTrigger(const std::string& name) { triggers_.erase(name); }

void StateMachineBackend::SetBool(const std::string& name, bool value) {
  if (!data_->parameters.count(name) && logged_.insert("param\n" + name).second)
    spdlog::warn("Animator controller {}: no parameter {} (set on {})", data_->path, name, animator_.gameObject() ? animator_.gameObject()->Path() : "?");
  bools_[name] = value;
}

// Enters the state at once, without regard to transitions. With a negative layer, the first layer
// that has the state plays it and the others carry on; if none has it, an error is logged and
// nothing changes.
void StateMachineBackend::Play(const std::string& state, int layer, float normalizedTime) {
  for (int l = 0; l < static_cast<int>(data_->layers.size()); ++l) {
    if (layer >= 0 && l != layer) continue;
    const int s = data_->layers[l].FindState(state);
    if (s < 0) continue;
    Enter(l, s, normalizedTime);
    Dispatch();
    return;
  }
  spdlog::error("Animator on {}: no state {} in {}{}; it keeps playing {}", animator_.gameObject() ? animator_.gameObject()->Path() : "?", state,
                data_->path, layer >= 0 ? " layer " + std::to_string(layer) : "", CurrentState(layer < 0 ? 0 : layer));
}

// Gives an empty string for a layer index out of range.
std::string StateMachineBackend::CurrentState(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[layer].state < 0) return "";
  return data_->layers[layer].states[layers_[layer].state].name;
}

bool StateMachineBackend::HasState(const std::string& state, int layer) const {
  for (int l = 0; l < static_cast<int>(data_->layers.size()); ++l)
    if ((layer < 0 || l == layer) && data_->layers[l].FindState(state) >= 0) return true;
  return false;
}

// Can pass 1, as time keeps growing: length 2 at time 5 gives 2.5, the middle of the third pass in
// a loop. A state without a length reads 0 until its first Advance and 1 afterwards.
float StateMachineBackend::NormalizedTime(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  const LayerState& ls = layers_[layer];
  return ls.length > 0 ? ls.time / ls.length : (ls.fresh ? 0.0f : 1.0f);
}

}  // namespace Tavoro
