/*
 * Fits the game's picture into a window and converts between window pixels and canvas units.
 */
#include "engine/platform/ScreenFit.h"

#include "engine/ui/UiComponents.h"

namespace Tavoro {

Viewport Viewport::Fit(int windowWidth, int windowHeight) {
  Viewport v;
  // Keeps the divisions below defined for a window of zero size.
  const int ww = std::max(1, windowWidth), wh = std::max(1, windowHeight);
  const float aspect = static_cast<float>(wh) / ww;
  v.width = ww;
  v.height = wh;
  // A 1920x1080 window has aspect 0.5625, so the width becomes 1080 / 1.333 = 810 and x = 555.
  if (aspect < kMinAspect) v.width = std::max(1, static_cast<int>(std::lround(wh / kMinAspect)));
  if (aspect > kMaxAspect) v.height = std::max(1, static_cast<int>(std::lround(ww * kMaxAspect)));
  v.x = (ww - v.width) / 2;
  v.y = (wh - v.height) / 2;
  Camera::ScreenSize() = {static_cast<float>(v.width), static_cast<float>(v.height)};
  v.canvasSize = Canvas::ScreenCanvasSize();
  v.scale = std::min(v.width / v.canvasSize.x, v.height / v.canvasSize.y);
  return v;
}

// Inverse of CanvasMatrix(); the minus turns y upwards.
Vec2 Viewport::PixelToCanvas(Vec2 p) const {
  const Vec2 c = Center();
  return {(p.x - c.x) / scale, -(p.y - c.y) / scale};
}

Vec2 Viewport::CanvasToPixel(Vec2 p) const { return CanvasMatrix().Apply(p); }

Affine2D Viewport::CanvasMatrix() const {
  const Vec2 c = Center();
  return {scale, 0, 0, -scale, c.x, c.y};
}

}  // namespace Tavoro
