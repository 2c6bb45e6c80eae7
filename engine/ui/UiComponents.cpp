/*
 * Holds the behaviour of the basic UI components and the names under which their fields are
 * registered. The EnumNames specialisations turn words into enum values and must be declared
 * before anything instantiates them, so they stand ahead of the registrations at the end. Canvases
 * take their size from the shared Camera::ScreenSize, Button::Click runs its handlers in a fixed
 * order, and Slider::SetValue turns a value into an anchor.
 */
#include "engine/ui/UiComponents.h"

#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ResourceField.h"
#include "engine/scene/World.h"

namespace Tavoro {

// ----- names accepted in files for the UI enums -----
template <> struct EnumNames<Text::Align> {
  // The index is cast to the enum, so this list must keep the order of Text::Align: `MiddleRight`
  // is found at 5, its enum value. An unknown name leaves v as it was.
  static bool Parse(const std::string& s, Text::Align& v) {
    static const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    for (int i = 0; i < 9; ++i)
      if (s == names[i]) { v = static_cast<Text::Align>(i); return true; }
    return false;
  }
};
template <> struct EnumNames<Image::Type> {
  // A cast from a list index would not work here, because the values have a gap: Filled is 3, not
  // 2.
  static bool Parse(const std::string& s, Image::Type& v) {
    if (s == "Simple") v = Image::Type::Simple;
    else if (s == "Sliced") v = Image::Type::Sliced;
    else if (s == "Filled") v = Image::Type::Filled;
    else return false;
    return true;
  }
};
template <> struct EnumNames<Image::FillMethod> {
  static bool Parse(const std::string& s, Image::FillMethod& v) {
    if (s == "Horizontal") v = Image::FillMethod::Horizontal;
    else if (s == "Vertical") v = Image::FillMethod::Vertical;
    else if (s == "Radial360") v = Image::FillMethod::Radial360;
    else return false;
    return true;
  }
};
template <> struct EnumNames<Canvas::RenderMode> {
  static bool Parse(const std::string& s, Canvas::RenderMode& v) {
    if (s == "ScreenSpaceOverlay") v = Canvas::RenderMode::ScreenSpaceOverlay;
    else if (s == "ScreenSpaceCamera") v = Canvas::RenderMode::ScreenSpaceCamera;
    else if (s == "WorldSpace") v = Canvas::RenderMode::WorldSpace;
    else return false;
    return true;
  }
};

// A 1440 x 3200 screen has aspect 2.22 and gives 1080 x 2400; a 1536 x 2048 one has 1.33, below
// 1.78, and gives 1440 x 1920. Neither side falls below the reference, which is also the answer
// while the screen has no size.
Vec2 Canvas::ScreenCanvasSize() {
  // Width is fixed at the reference; a taller or wider screen shows more or less canvas height.
  const Vec2 screen = Camera::ScreenSize();
  if (screen.x <= 0 || screen.y <= 0) return {1080, 1920};
  const float aspect = screen.y / screen.x;
  // Wider than 9:16 (tablets): keep the full reference height and widen instead.
  if (aspect < 1920.0f / 1080.0f) return {1920.0f / aspect, 1920};
  return {1080, 1080 * aspect};
}

// Only a canvas without a parent and not in world space takes the screen's size; a nested one
// keeps its own rectangle.
void Canvas::Awake() {
  auto& t = transform();
  if (!t.isRect()) t.MakeRect();
  if (!gameObject()->parent() && renderMode != RenderMode::WorldSpace) {
    t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.SetPivot({0.5f, 0.5f});
    t.SetRootSize(ScreenCanvasSize());
  }
}

// Both anchors go to anchorMin first, so that the element no longer spans a share of its parent
// when the picture's size is set. Without a sprite or a rect nothing changes.
void Image::SetNativeSize() {
  if (!sprite) return;
  auto& t = transform();
  if (!t.isRect()) return;
  t.SetAnchors(t.rect().anchorMin, t.rect().anchorMin);
  t.SetSizeDelta({static_cast<float>(sprite->width), static_cast<float>(sprite->height)});
}

// The element's list counts only with exactly four entries; otherwise the sprite's borders apply,
// or zeros without a sprite.
void Image::SlicedBorder(float out[4]) const {
  for (int i = 0; i < 4; ++i) out[i] = border.size() == 4 ? border[i] : (sprite ? sprite->border[i] : 0.0f);
}

// Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer listener.
int Button::AddListener(std::function<void()> fn) {
  listeners_.emplace_back(++nextId_, std::move(fn));
  return nextId_;
}
void Button::RemoveListener(int id) {
  std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}
void Button::RemoveAllListeners() { listeners_.clear(); }

// There is one hook for all buttons, so assigning through the reference replaces the former one.
std::function<void(Button&)>& Button::OnAnyClick() {
  static std::function<void(Button&)> hook;
  return hook;
}

// True means the tap was accepted, not that a handler ran: an active button with no handlers
// returns true as well.
bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  if (OnAnyClick()) OnAnyClick()(*this);
  auto alive = lifetime();
  for (auto& b : onClick) {
    if (alive.expired()) break;
    if (!b.Invoke()) spdlog::warn("Button {}: handler {} found no receiver", gameObject()->Path(), b.method);
  }
  // Works on a copy because handlers may add or remove listeners: one added during the click waits
  // for the next, and one removed during it still runs this time.
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) {
    if (alive.expired()) break;
    fn();
  }
  return true;
}

// The bounds are ordered for the clamp, so a bar may run backwards: minValue 10, maxValue 0 and v
// 4 give (4 - 10) / -10 = 0.6. Equal bounds give 0 instead of a division by zero. The value is
// stored even without a fillRect.
void Slider::SetValue(float v) {
  value_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (!fillRect) return;
  const float range = maxValue - minValue;
  const float t = range == 0 ? 0 : (value_ - minValue) / range;
  auto& r = fillRect->transform().rect();
  r.anchorMin.x = 0;
  r.anchorMax.x = t;
}

Vec2& Camera::ScreenSize() {
  static Vec2 size{1080, 1920};
  return size;
}

// Takes the first match in the order the world lists its cameras; `depth` is not consulted. Null
// without a current world or an active main camera.
Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  for (auto* c : World::Current().FindObjectsOfType<Camera>())
    if (c->isMain && c->isActiveAndEnabled()) return c;
  return nullptr;
}

TAVORO_COMPONENT(Canvas, "") {
  t.Field("renderMode", &Canvas::renderMode);
  t.Field("worldCamera", &Canvas::worldCamera);
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("sortingOrder", &Canvas::sortingOrder);
}
TAVORO_COMPONENT(Graphic, "") {
  t.Field("color", &Graphic::color);
  t.Field("raycastTarget", &Graphic::raycastTarget);
}
TAVORO_COMPONENT(Image, "Graphic") {
  t.Field("sprite", &Image::sprite);
  t.Field("imageType", &Image::type);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("fillAmount", &Image::fillAmount);
  t.Field("fillClockwise", &Image::fillClockwise);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("preserveAspect", &Image::preserveAspect);
  t.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
  t.Field("border", &Image::border);
}
TAVORO_COMPONENT(Text, "Graphic") {
  t.Field("text", &Text::text);
  t.Field("font", &Text::font);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("richText", &Text::richText);
  t.Field("wrap", &Text::wrap);
  t.Field("bestFit", &Text::bestFit);
  t.Field("minSize", &Text::minSize);
  t.Field("lineSpacing", &Text::lineSpacing);
  t.Field("outlineColor", &Text::outlineColor);
  t.Field("outlineWidth", &Text::outlineWidth);
}
TAVORO_COMPONENT(Button, "") {
  t.Field("interactable", &Button::interactable);
  t.Field("onClick", &Button::onClick);
  t.Field("targetGraphic", &Button::targetGraphic);
  t.Field("normalColor", &Button::normalColor);
  t.Field("pressedColor", &Button::pressedColor);
  t.Field("disabledColor", &Button::disabledColor);
  t.Field("pressedScale", &Button::pressedScale);
}
TAVORO_COMPONENT(Slider, "") {
  t.Field("minValue", &Slider::minValue);
  t.Field("maxValue", &Slider::maxValue);
  // Bound to initialValue, not value_: Awake copies it over, then Start passes it through
  // SetValue, which clamps it and places the bar.
  t.Field("value", &Slider::initialValue);
  t.Field("fillRect", &Slider::fillRect);
  t.Field("interactable", &Slider::interactable);
}
TAVORO_COMPONENT(Camera, "") {
  t.Field("orthographic", &Camera::orthographic);
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("backgroundColor", &Camera::backgroundColor);
  t.Field("isMain", &Camera::isMain);
  t.Field("depth", &Camera::depth);
}
TAVORO_COMPONENT(SpriteRenderer, "") {
  t.Field("sprite", &SpriteRenderer::sprite);
  t.Field("color", &SpriteRenderer::color);
  t.Field("sortingOrder", &SpriteRenderer::sortingOrder);
  t.Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
  t.Field("flipX", &SpriteRenderer::flipX);
  t.Field("flipY", &SpriteRenderer::flipY);
}
TAVORO_COMPONENT(RectMask, "") {}

}  // namespace Tavoro
