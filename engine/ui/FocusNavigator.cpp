/*
 * Lets the player reach and press UI buttons from the keyboard, with a ring drawn round the
 * focused one. An early key handler takes Tab and Escape and, while the ring shows, the confirm
 * keys and arrows; a late handler lets an arrow bring the ring up. Moves choose from a freshly
 * gathered list of buttons that a hit test can reach, in canvas drawing order. LateUpdate drops
 * the focus after a press, replaces one that is no longer reachable and keeps the ring on its
 * button.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/AppHooks.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"

namespace Tavoro {

// Set in Awake and cleared in OnDestroy by the instance that holds it.
FocusNavigator* FocusNavigator::current_ = nullptr;

namespace {

void CollectButtons(GameObject& g, std::vector<Button*>& out) {
  // An inactive node ends the walk for its whole subtree. Only activeSelf is tested, so an
  // inactive ancestor above the starting node is left for Reachable to notice.
  if (!g.activeSelf()) return;
  if (auto* b = g.GetComponent<Button>(); b && b->enabled() && b->interactable) out.push_back(b);
  for (auto& ch : g.children()) CollectButtons(*ch, out);
}

// A node counts as being under itself.
bool Under(const GameObject* node, const GameObject* root) {
  for (const GameObject* g = node; g; g = g->parent())
    if (g == root) return true;
  return false;
}

void Corners(const Button* b, Vec2 out[4]) { b->gameObject()->transform().WorldCorners(out); }

Vec2 CenterOf(const Button* b) {
  Vec2 c[4];
  Corners(b, c);
  return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
}

bool IsCloseMethod(const std::string& m) { return m.rfind("ClickClose", 0) == 0 || m == "ClickResume"; }

bool IsCloseName(const std::string& name) { return name.find("Close") != std::string::npos; }

// The keys the navigator answers only while its ring shows.
bool IsArrow(const std::string& key) { return key == "Left" || key == "Right" || key == "Up" || key == "Down"; }

// Any key other than the first three gives down, so callers test IsArrow first.
Vec2 ArrowDirection(const std::string& key) {
  if (key == "Left") return {-1, 0};
  if (key == "Right") return {1, 0};
  if (key == "Up") return {0, 1};
  return {0, -1};
}

// The value is not read; the initialiser is there for its side effect of registering the hook.
const bool g_installHook = AppHooks::OnWorldCreated("keyboard focus", [](AppContext& ctx) { FocusNavigator::Install(ctx.world); });

}  // namespace

FocusNavigator* FocusNavigator::Current() { return current_; }

FocusNavigator* FocusNavigator::Install(World& world) {
  if (current_ && World::HasCurrent() && &World::Current() == &world) return current_;
  const Json node = Json::parse(R"({
    "name": "FocusNavigator",
    "rect": {"stretch": true},
    "components": [{"type": "Canvas", "sortingOrder": 30000}, {"type": "FocusNavigator"}],
    "children": [{
      "name": "Ring",
      "active": false,
      "rect": {"size": [100, 100]},
      "components": [{"type": "Image", "sprite": "Image/ui/focus_ring", "imageType": "Sliced", "raycastTarget": false}]
    }]
  })");
  GameObject::Ptr made = world.Build(node, "FocusNavigator");
  if (!made) {
    spdlog::error("Keyboard focus could not be made; keys work as before");
    return nullptr;
  }
  GameObject* raw = world.Attach(made, nullptr, &world.PersistentScene());
  return raw ? raw->GetComponent<FocusNavigator>() : nullptr;
}

void FocusNavigator::Awake() {
  // A second instance asks for its own removal before it registers any key handler. Its OnDestroy
  // leaves current_ alone, as it is not the holder.
  if (current_ && current_ != this) {
    GameObject::Destroy(gameObject());
    return;
  }
  current_ = this;
  if (auto* canvas = GetComponent<Canvas>()) canvas->sortingOrder = kSortingOrder;
  for (auto& ch : gameObject()->children())
    if (ch->name() == "Ring") ring_ = ch.get();
  ringImage_ = ring_ ? ring_->GetComponent<Image>() : nullptr;
  if (ringImage_) ringImage_->raycastTarget = false;
  // Starts from the present count, so that presses made before now do not look new to LateUpdate.
  presses_ = UiInput::PressCount();
  keys_ = UiInput::OnKeyFirst([this](const std::string& key) { return HandleKey(key); });
  lateKeys_ = UiInput::OnKey([this](const std::string& key) { return HandleLateKey(key); });
}

void FocusNavigator::OnDestroy() {
  // Both handlers capture this, so they must be gone before the object is.
  keys_.Dispose();
  lateKeys_.Dispose();
  if (current_ == this) current_ = nullptr;
}

// Reachable means that a hit test finds this very button at its middle or at one of four points
// 60% of the way to the corners. For an unrotated button of 100 by 50 those points lie 30 across
// and 15 up or down from the middle.
bool FocusNavigator::Reachable(World& world, Button* b) {
  if (!b || !b->enabled() || !b->interactable || !b->gameObject()->activeInHierarchy() || !b->gameObject()->transform().isRect()) return false;
  Vec2 c[4];
  Corners(b, c);
  const Vec2 center = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
  if (UiInput::ButtonAt(world, center) == b) return true;
  // A badge or a label over the middle still leaves the rest of the button to tap.
  for (const Vec2& corner : c)
    if (UiInput::ButtonAt(world, center + (corner - center) * 0.6f) == b) return true;
  return false;
}

// The order matters to callers: Step walks it, Move and LateUpdate fall back on its first entry.
std::vector<Button*> FocusNavigator::Focusables(World& world) {
  std::vector<Button*> all, out;
  for (Canvas* canvas : CanvasesInDrawOrder(world)) {
    if (canvas->GetComponent<FocusNavigator>()) continue;
    CollectButtons(*canvas->gameObject(), all);
  }
  for (Button* b : all)
    if (Reachable(world, b)) out.push_back(b);
  return out;
}

Button* FocusNavigator::ReachableButtonBoundTo(World& world, GameObject* root, const std::string& method) {
  if (!root) return nullptr;
  std::vector<Button*> all;
  CollectButtons(*root, all);
  // The method is compared first because Reachable may need up to five hit tests per button.
  for (Button* b : all)
    for (const auto& binding : b->onClick)
      if (binding.method == method && Reachable(world, b)) return b;
  return nullptr;
}

Button* FocusNavigator::CloseButtonOf(World& world, GameObject* root) {
  if (!root) return nullptr;
  std::vector<Button*> all;
  CollectButtons(*root, all);
  for (Button* b : all) {
    // A name containing "Close" or one closing method among the bindings is enough; such a button
    // is still passed over when it cannot be reached.
    bool closes = IsCloseName(b->gameObject()->name());
    for (const auto& binding : b->onClick) closes = closes || IsCloseMethod(binding.method);
    if (closes && Reachable(world, b)) return b;
  }
  return nullptr;
}

Button* FocusNavigator::Focused() const { return FocusValid() ? focused_ : nullptr; }

bool FocusNavigator::RingVisible() const { return ring_ && ring_->activeSelf() && FocusValid(); }

// The lifetime is tested before focused_ is dereferenced, since the raw pointer cannot show that
// the button was destroyed.
bool FocusNavigator::FocusValid() const {
  return focused_ && !focusedLife_.expired() && focused_->enabled() && focused_->interactable && focused_->gameObject()->activeInHierarchy();
}

void FocusNavigator::Focus(Button* button) {
  if (!button) {
    Hide();
    return;
  }
  keyboard_ = true;
  focused_ = button;
  focusedLife_ = button->lifetime();
  // Takes over the current count, so that an earlier press does not make the next LateUpdate hide
  // the ring just shown.
  presses_ = UiInput::PressCount();
  if (ring_) ring_->SetActive(true);
  PlaceRing();
}

// Clearing keyboard_ also stops LateUpdate from looking for a new button to focus.
void FocusNavigator::Hide() {
  keyboard_ = false;
  focused_ = nullptr;
  focusedLife_.reset();
  if (ring_) ring_->SetActive(false);
}

bool FocusNavigator::Step(int direction) {
  auto list = Focusables(World::Current());
  if (list.empty()) {
    Hide();
    return false;
  }
  const auto it = FocusValid() ? std::find(list.begin(), list.end(), focused_) : list.end();
  const int n = static_cast<int>(list.size());
  // Without a focus in the list, a forward step starts at the first button and a backward one at
  // the last. Otherwise the index wraps; n is added after the first remainder because % keeps the
  // sign: back from 0 with n = 5 gives -1, then 4.
  int index;
  if (it == list.end()) index = direction > 0 ? 0 : n - 1;
  else index = ((static_cast<int>(it - list.begin()) + direction) % n + n) % n;
  Focus(list[static_cast<size_t>(index)]);
  return true;
}

bool FocusNavigator::Move(Vec2 dir) {
  auto list = Focusables(World::Current());
  if (list.empty()) return false;
  // Without a usable focus the arrow's direction is ignored and the ring just appears on the first
  // button.
  if (!FocusValid() || std::find(list.begin(), list.end(), focused_) == list.end()) {
    Focus(list.front());
    return true;
  }
  const Vec2 from = CenterOf(focused_);
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : list) {
    if (b == focused_) continue;
    const Vec2 d = CenterOf(b) - from;
    // Splits the offset into a part along the arrow and a part across it. For Right, a button 100
    // to the right and 20 up has along 100 and across 20, so it scores 140 and loses to one 120
    // straight ahead, which scores 120.
    const float along = d.x * dir.x + d.y * dir.y;
    // Drops buttons that are behind, level or no more than one unit ahead.
    if (along <= 1) continue;
    const float across = std::fabs(d.x * dir.y - d.y * dir.x);
    // Within a cone of about 63 degrees either side; nearer along the way and closer to the
    // line both count, the sideways drift twice as much.
    if (across > along * 2) continue;
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (!best) return false;
  Focus(best);
  return true;
}

bool FocusNavigator::Press() {
  // Tested again here because the button may have been covered or switched off since LateUpdate
  // last looked.
  if (!FocusValid() || !Reachable(World::Current(), focused_)) return false;
  Button* b = focused_;
  b->Click();
  return true;
}

bool FocusNavigator::Escape() {
  World& world = World::Current();
  auto list = Focusables(world);
  // The topmost scope holding a reachable button: drawn last, so found last.
  IFocusScope* top = nullptr;
  for (Canvas* canvas : CanvasesInDrawOrder(world))
    canvas->gameObject()->ForEach([&](GameObject& g) {
      if (!g.activeInHierarchy()) return;
      for (auto& c : g.components()) {
        auto* scope = dynamic_cast<IFocusScope*>(c.get());
        if (!scope || !c->enabled()) continue;
        // A scope counts only with a reachable button under its node, so one that is wholly
        // covered does not get the key.
        if (std::any_of(list.begin(), list.end(), [&](Button* b) { return Under(b->gameObject(), &g); })) top = scope;
      }
    });
  return top && top->FocusEscape();
}

// The order of the tests matters: Tab and Escape come before the ring check and so work without a
// ring, while the keys after it are declined until the ring shows.
bool FocusNavigator::HandleKey(const std::string& key) {
  if (!isActiveAndEnabled()) return false;
  if (key == "Tab") return Step(1);
  if (key == "Shift+Tab") return Step(-1);
  if (key == "Escape") return Escape();
  if (!RingVisible()) return false;
  if (key == "Return" || key == "Keypad Enter" || key == "Space") return Press();
  if (IsArrow(key)) return Move(ArrowDirection(key));
  return false;
}

bool FocusNavigator::HandleLateKey(const std::string& key) {
  // An arrow nobody on the screen wanted brings the ring up.
  if (!isActiveAndEnabled() || RingVisible() || !IsArrow(key)) return false;
  return Move(ArrowDirection(key));
}

void FocusNavigator::LateUpdate() {
  if (UiInput::PressCount() != presses_) {
    presses_ = UiInput::PressCount();
    if (keyboard_) Hide();
  }
  // While the player plays by keyboard the focus stays on something reachable: a popup that
  // opens over the focused button takes the focus, one that closes (or a new screen) hands it to
  // the first button there. Checked every few frames, and at once when the button went away.
  if (keyboard_ && (!FocusValid() || ++sinceCheck_ >= kCheckFrames)) {
    sinceCheck_ = 0;
    World& world = World::Current();
    if (!FocusValid() || !Reachable(world, focused_)) {
      const auto list = Focusables(world);
      if (!list.empty()) {
        Focus(list.front());
      } else {
        // Nothing to reach (the screen transition covers all): the ring waits for the next screen.
        focused_ = nullptr;
        // Unlike Hide, this leaves keyboard_ set, so every later frame searches again until a
        // button can be reached.
        focusedLife_.reset();
        if (ring_) ring_->SetActive(false);
      }
    }
  }
  // Placed every frame, so the ring follows a button that moves or changes size.
  PlaceRing();
}

void FocusNavigator::PlaceRing() {
  if (!ring_ || !ring_->activeSelf() || !FocusValid()) return;
  Vec2 c[4];
  Corners(focused_, c);
  // The ring takes the upright box around all four corners, so a rotated button gets its bounding
  // box.
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const Vec2 center = (lo + hi) * 0.5f;
  auto& t = ring_->transform();
  t.SetPosition({center.x, center.y, 0});
  Vec2 scale{1, 1};
  if (GameObject* parent = ring_->parent()) scale = parent->transform().lossyScale();
  // The corners are in world units but the size is set in the parent's scale, hence the division:
  // a width of 200 with padding 10 and scale 2 gives 110. A scale of zero is taken as 1 to avoid
  // dividing by it.
  const float sx = scale.x != 0 ? scale.x : 1, sy = scale.y != 0 ? scale.y : 1;
  t.SetSizeDelta({(hi.x - lo.x + 2 * ringPadding) / sx, (hi.y - lo.y + 2 * ringPadding) / sy});
}

TAVORO_COMPONENT(FocusNavigator, "") { t.Field("ringPadding", &FocusNavigator::ringPadding); }

}  // namespace Tavoro
