/*
 * Turns one pointer's press, moves and release into a button click or a drag, and passes keys and
 * text to listeners. PointerDown finds the topmost node, arms its button and collects the drag
 * handlers above it; PointerMove may give the gesture to one of them, which disarms the button;
 * PointerUp releases the handlers and clicks a button that is still armed. This state is global to
 * the file, so gestures cannot overlap, even across worlds. Callbacks may destroy nodes, so raw
 * pointers are kept beside lifetime tokens.
 */
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <memory>

#include "engine/scene/World.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro {
namespace {

struct KeyListener {
  int id;
  std::function<bool(const std::string&)> fn;
};
std::vector<KeyListener>& KeyListeners() {
  static std::vector<KeyListener> l;
  return l;
}
std::vector<KeyListener>& FirstKeyListeners() {
  static std::vector<KeyListener> l;
  return l;
}
long g_presses = 0;
std::vector<KeyListener>& TextListeners() {
  static std::vector<KeyListener> l;
  return l;
}
int g_nextKeyId = 0;
// Belongs to g_pressed and must be checked before that pointer is used; the two are set together.
std::weak_ptr<const void> g_pressedLife;
Button* g_pressed = nullptr;

struct HandlerRef {
  IDragHandler* handler = nullptr;
  Lifetime life;
  bool alive() const { return handler && !life.expired(); }
};

// The one pointer the UI follows (the mouse or the first finger).
struct PointerState {
  bool down = false;
  bool dragging = false;
  Vec2 pressPoint;
  // The drag handlers up the hierarchy from the press, nearest first.
  std::vector<HandlerRef> chain;
  // The handler that took the drag; empty until the pointer has moved past the threshold.
  HandlerRef owner;
};
PointerState g_pointer;
Vec2 g_lastPointer{0, 0};

// The entry is removed by id, as its position shifts when others leave. The removal keeps a
// reference to the list, so the list must outlive the Subscription, as the function statics above
// do.
Subscription AddListener(std::vector<KeyListener>& list, std::function<bool(const std::string&)> fn) {
  const int id = ++g_nextKeyId;
  list.push_back({id, std::move(fn)});
  return Subscription([&list, id] { std::erase_if(list, [id](auto& k) { return k.id == id; }); });
}

// Newest first, until one returns true. The copy lets listeners subscribe or leave meanwhile, and
// the id check skips those already gone: of 1, 2 and 3, if 3 removes 2 and returns false, 1 is
// next.
bool Dispatch(std::vector<KeyListener>& list, const std::string& value) {
  auto snapshot = list;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    const bool still = std::any_of(list.begin(), list.end(), [&](auto& k) { return k.id == it->id; });
    if (still && it->fn(value)) return true;
  }
  return false;
}

bool PointInside(GameObject& g, Vec2 p) {
  const auto& t = g.transform();
  if (!t.isRect()) return false;
  // The point is taken into the node's own space, so rotated and scaled nodes are tested against
  // their plain rectangle.
  const Vec2 local = t.WorldMatrix().Inverse().Apply(p);
  return t.LocalRect().Contains(local);
}

bool HasDragHandler(const GameObject& g) {
  for (auto& c : g.components())
    if (c->enabled() && !c->IsDestroyed() && dynamic_cast<IDragHandler*>(c.get())) return true;
  return false;
}

// Goes parent first, then children in order, overwriting `hit`, so the last match wins: the node
// drawn on top. Children are visited even when the point misses their parent, unless a mask cuts
// them off. A drag handler counts without a Graphic, so the gaps in a list still catch the press.
void Walk(GameObject& g, Vec2 p, GameObject*& hit) {
  if (!g.activeSelf()) return;
  // A mask hides (and so cannot be tapped through) what lies outside it.
  if (g.GetComponent<RectMask>() && !PointInside(g, p)) return;
  if (auto* gr = g.GetComponent<Graphic>(); gr && gr->enabled() && gr->raycastTarget && gr->color.a > 0.001f && PointInside(g, p))
    hit = &g;
  else if (HasDragHandler(g) && PointInside(g, p))
    hit = &g;
  for (auto& ch : g.children()) Walk(*ch, p, hit);
}

// The nearest enabled button decides. If it is not interactable the tap ends there and does not
// pass to a button further up.
Button* ButtonFrom(GameObject* hit) {
  for (GameObject* g = hit; g; g = g->parent())
    if (auto* b = g->GetComponent<Button>(); b && b->enabled()) return b->interactable ? b : nullptr;
  return nullptr;
}

void CollectHandlers(GameObject* hit, std::vector<HandlerRef>& out) {
  out.clear();
  for (GameObject* g = hit; g; g = g->parent())
    for (auto& c : g->components())
      if (c->enabled() && !c->IsDestroyed())
        if (auto* h = dynamic_cast<IDragHandler*>(c.get())) out.push_back({h, c->lifetime()});
}

// With g_pressed cleared, the coming PointerUp finds nothing to click.
void CancelPress() {
  if (g_pressed && !g_pressedLife.expired()) g_pressed->SetPressed(false);
  g_pressed = nullptr;
  g_pressedLife.reset();
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder(World& world) {
  std::vector<Canvas*> out;
  for (auto* s : world.LoadedScenes())
    for (auto* r : s->GetRootGameObjects()) {
      if (!r->activeInHierarchy()) continue;
      if (auto* c = r->GetComponent<Canvas>(); c && c->enabled() && c->renderMode != Canvas::RenderMode::WorldSpace) out.push_back(c);
    }
  // Stable, so canvases of equal sortingOrder keep the order of their scenes and roots.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

GameObject* UiInput::HitTest(World& world, Vec2 p) {
  GameObject* hit = nullptr;
  // `hit` carries over from canvas to canvas, so a later one overrides those beneath it.
  for (auto* c : CanvasesInDrawOrder(world)) Walk(*c->gameObject(), p, hit);
  return hit;
}

Button* UiInput::ButtonAt(World& world, Vec2 p) { return ButtonFrom(HitTest(world, p)); }

void UiInput::PointerDown(World& world, Vec2 p) {
  g_lastPointer = p;
  ++g_presses;
  // Clears the look of an earlier press that got no release.
  CancelPress();
  GameObject* hit = HitTest(world, p);
  g_pressed = ButtonFrom(hit);
  g_pressedLife = g_pressed ? g_pressed->lifetime() : std::weak_ptr<const void>{};
  if (g_pressed) g_pressed->SetPressed(true);

  g_pointer.down = true;
  g_pointer.dragging = false;
  g_pointer.pressPoint = p;
  g_pointer.owner = {};
  CollectHandlers(hit, g_pointer.chain);
  // Every list under the finger stops; one that was still moving swallows the press.
  bool caught = false;
  // A copy, because a handler called below may start another press and refill g_pointer.chain.
  const auto chain = g_pointer.chain;
  for (auto& h : chain)
    if (h.alive() && h.handler->OnPointerPress(p)) caught = true;
  if (caught) CancelPress();
}

void UiInput::PointerMove(World&, Vec2 p) {
  g_lastPointer = p;
  if (!g_pointer.down) return;
  if (!g_pointer.dragging) {
    const Vec2 moved = p - g_pointer.pressPoint;
    if (moved.Length() < kDragThreshold) return;
    const auto chain = g_pointer.chain;
    // Handlers are asked nearest first with the movement so far, so an inner one can leave a
    // direction to an outer one. If all refuse, the nearest living one gets the drag anyway.
    for (auto& h : chain)
      if (h.alive() && h.handler->AcceptsDrag(moved)) {
        g_pointer.owner = h;
        break;
      }
    if (!g_pointer.owner.alive())
      for (auto& h : chain)
        if (h.alive()) {
          g_pointer.owner = h;
          break;
        }
    // Nothing here drags: the press stays a press, as it always was.
    if (!g_pointer.owner.alive()) return;
    g_pointer.dragging = true;
    CancelPress();
  }
  if (g_pointer.owner.alive()) g_pointer.owner.handler->OnDrag(p);
}

Button* UiInput::PointerUp(World& world, Vec2 p) {
  g_lastPointer = p;
  if (g_pointer.down) {
    PointerState was = std::move(g_pointer);
    // Reset before the callbacks, so a handler already finds the pointer idle.
    g_pointer = {};
    for (auto& h : was.chain)
      if (h.alive()) h.handler->OnPointerRelease(p, was.dragging && h.handler == was.owner.handler);
  }
  Button* down = g_pressedLife.expired() ? nullptr : g_pressed;
  g_pressed = nullptr;
  if (!down) return nullptr;
  down->SetPressed(false);
  // Tested again at the release point: a finger that slid off, or a node that now covers the
  // button, means no click.
  if (ButtonAt(world, p) != down) return nullptr;
  return down->Click() ? down : nullptr;
}

void UiInput::Drag(World& world, Vec2 from, Vec2 to, double seconds) {
  PointerDown(world, from);
  // Written this way round so that NaN also takes the immediate path.
  if (!(seconds > 0)) {
    PointerMove(world, to);
    PointerUp(world, to);
    return;
  }
  const double start = world.time().unscaledTime;
  World* w = &world;
  world.scheduler().EveryFrame(Scheduler::Forever(), [w, from, to, seconds, start] {
    // The share of the way by unscaled time: 0.2 s into a 0.5 s drag is 0.4, so from y 100 to 600
    // the pointer is at 300. The small tolerance below stops rounding from costing an extra frame.
    const double u = (w->time().unscaledTime - start) / seconds;
    if (u >= 1 - 1e-9) {
      PointerMove(*w, to);
      PointerUp(*w, to);
      return false;
    }
    PointerMove(*w, from + (to - from) * static_cast<float>(u));
    return true;
  });
}

// Leaves g_pointer alone, so a wheel turn does not disturb a press in progress.
bool UiInput::Wheel(World& world, Vec2 p, Vec2 notches) {
  g_lastPointer = p;
  std::vector<HandlerRef> chain;
  CollectHandlers(HitTest(world, p), chain);
  for (auto& h : chain)
    if (h.alive() && h.handler->OnWheel(notches)) return true;
  return false;
}

Vec2 UiInput::LastPointer() { return g_lastPointer; }

Button* UiInput::Tap(World& world, Vec2 p) {
  PointerDown(world, p);
  return PointerUp(world, p);
}

Vec2 UiInput::CanvasCenterOf(GameObject* node) {
  const auto& t = node->transform();
  if (!t.isRect()) {
    const Vec3 w = t.position();
    return {w.x, w.y};
  }
  return t.WorldMatrix().Apply(t.LocalRect().center());
}

Subscription UiInput::OnKey(std::function<bool(const std::string&)> l) { return AddListener(KeyListeners(), std::move(l)); }
Subscription UiInput::OnKeyFirst(std::function<bool(const std::string&)> l) { return AddListener(FirstKeyListeners(), std::move(l)); }
// The whole first list is asked before the ordinary one, however recent the ordinary listeners
// are.
bool UiInput::Key(const std::string& key) { return Dispatch(FirstKeyListeners(), key) || Dispatch(KeyListeners(), key); }
long UiInput::PressCount() { return g_presses; }
Subscription UiInput::OnText(std::function<bool(const std::string&)> l) { return AddListener(TextListeners(), std::move(l)); }
bool UiInput::TextInput(const std::string& text) { return Dispatch(TextListeners(), text); }

}  // namespace Tavoro
