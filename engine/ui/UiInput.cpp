#include "engine/ui/UiInput.h"

#include <algorithm>
#include <memory>

#include "engine/scene/World.h"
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
std::vector<KeyListener>& TextListeners() {
  static std::vector<KeyListener> l;
  return l;
}
int g_nextKeyId = 0;
std::weak_ptr<const void> g_pressedLife;
Button* g_pressed = nullptr;

Subscription AddListener(std::vector<KeyListener>& list, std::function<bool(const std::string&)> fn) {
  const int id = ++g_nextKeyId;
  list.push_back({id, std::move(fn)});
  return Subscription([&list, id] { std::erase_if(list, [id](auto& k) { return k.id == id; }); });
}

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
  const Vec2 local = t.WorldMatrix().Inverse().Apply(p);
  return t.LocalRect().Contains(local);
}

void Walk(GameObject& g, Vec2 p, GameObject*& hit) {
  if (!g.activeSelf()) return;
  // A mask hides (and so cannot be tapped through) what lies outside it.
  if (g.GetComponent<RectMask>() && !PointInside(g, p)) return;
  if (auto* gr = g.GetComponent<Graphic>(); gr && gr->enabled() && gr->raycastTarget && gr->color.a > 0.001f && PointInside(g, p))
    hit = &g;
  for (auto& ch : g.children()) Walk(*ch, p, hit);
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder(World& world) {
  std::vector<Canvas*> out;
  for (auto* s : world.LoadedScenes())
    for (auto* r : s->GetRootGameObjects()) {
      if (!r->activeInHierarchy()) continue;
      if (auto* c = r->GetComponent<Canvas>(); c && c->enabled() && c->renderMode != Canvas::RenderMode::WorldSpace) out.push_back(c);
    }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

GameObject* UiInput::HitTest(World& world, Vec2 p) {
  GameObject* hit = nullptr;
  for (auto* c : CanvasesInDrawOrder(world)) Walk(*c->gameObject(), p, hit);
  return hit;
}

Button* UiInput::ButtonAt(World& world, Vec2 p) {
  GameObject* hit = HitTest(world, p);
  for (GameObject* g = hit; g; g = g->parent())
    if (auto* b = g->GetComponent<Button>(); b && b->enabled()) return b->interactable ? b : nullptr;
  return nullptr;
}

void UiInput::PointerDown(World& world, Vec2 p) {
  if (g_pressed && !g_pressedLife.expired()) g_pressed->SetPressed(false);
  g_pressed = ButtonAt(world, p);
  g_pressedLife = g_pressed ? g_pressed->lifetime() : std::weak_ptr<const void>{};
  if (g_pressed) g_pressed->SetPressed(true);
}

Button* UiInput::PointerUp(World& world, Vec2 p) {
  Button* down = g_pressedLife.expired() ? nullptr : g_pressed;
  g_pressed = nullptr;
  if (!down) return nullptr;
  down->SetPressed(false);
  if (ButtonAt(world, p) != down) return nullptr;
  return down->Click() ? down : nullptr;
}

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
bool UiInput::Key(const std::string& key) { return Dispatch(KeyListeners(), key); }
Subscription UiInput::OnText(std::function<bool(const std::string&)> l) { return AddListener(TextListeners(), std::move(l)); }
bool UiInput::TextInput(const std::string& text) { return Dispatch(TextListeners(), text); }

}  // namespace Tavoro
