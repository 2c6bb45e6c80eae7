/*
 * Adapts to the screen's shape once, at start, either by sizing the camera found above this object
 * or by scaling the object itself from a ratio table.
 */
#include "screens/FitWithSizeScreen.h"

#include <cmath>

#include "data/GameData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro {

// One provider serves all instances; the reference lets callers assign it, which must happen
// before Start to have effect.
std::function<std::vector<FitWithSizeScreen::RatioEntry>()>& FitWithSizeScreen::TableProvider() {
  static std::function<std::vector<RatioEntry>()> provider;
  return provider;
}

float FitWithSizeScreen::CameraSizeFor(Vec2 screen) {
  if (screen.x <= 0 || screen.y <= 0) return 9.6f;
  if (screen.y / screen.x >= 1.7777778f) return 9.6f;
  // Keeps the visible width at 10.8 units on wider shapes. For 1080 x 1440: 1 / 1.3333 * 9.6 =
  // 7.2, and 2 * 7.2 * 0.75 = 10.8.
  return (1080.0f / screen.x) / (1920.0f / screen.y) * 9.6f;
}

Vec3 FitWithSizeScreen::ScaleFor(Vec2 screen, const std::vector<RatioEntry>& table) {
  if (screen.x <= 0) return Vec3::One();
  const float ratio = screen.y / screen.x;
  for (const auto& e : table) {
    if (e.ratio.x == 0) continue;
    // An entry of 9 x 19.5 gives 2.167 and a 1080 x 2400 screen 2.222, so they match. Table order
    // decides between close entries.
    if (std::fabs(e.ratio.y / e.ratio.x - ratio) < 0.1f) return {e.scale.x, e.scale.y, 1};
  }
  return Vec3::One();
}

void FitWithSizeScreen::Start() {
  GameObject* parent = gameObject()->parent();
  Camera* camera = parent ? parent->GetComponentInParent<Camera>() : nullptr;
  const Vec2 screen = Camera::ScreenSize();
  // Without a camera among the ancestors the object is scaled, even when inCanvas is false.
  if (inCanvas || !camera) {
    std::vector<RatioEntry> table;
    if (TableProvider()) {
      table = TableProvider()();
    } else if (auto screens = GameData::Instance().ScreenData()) {
      for (const auto& r : screens->ratioScreen) table.push_back({r.ratio, r.scale});
    }
    transform().SetLocalScale(ScaleFor(screen, table));
    return;
  }
  camera->orthographic = true;
  camera->orthographicSize = CameraSizeFor(screen);
}

TAVORO_COMPONENT(FitWithSizeScreen, "") { t.Field("inCanvas", &FitWithSizeScreen::inCanvas); }

}  // namespace Tavoro
