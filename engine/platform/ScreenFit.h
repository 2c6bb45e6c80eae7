#pragma once

#include "engine/core/Math.h"

namespace Tavoro {

// Where the game's picture sits in a window of pixels. The game is portrait: window shapes
// between a 4:3 tablet and a 2.4:1 tall phone are filled edge to edge (the canvas grows or
// shrinks in height or width), anything wider or taller is letterboxed.
struct Viewport {
  int x = 0, y = 0, width = 1080, height = 1920;  // pixels, y down
  float scale = 1;                               // pixels per canvas unit
  Vec2 canvasSize{1080, 1920};

  static constexpr float kMinAspect = 4.0f / 3.0f;  // height / width
  static constexpr float kMaxAspect = 2.4f;

  // Fits the game into a window (also sets Camera::ScreenSize() to the viewport's size).
  static Viewport Fit(int windowWidth, int windowHeight);
  // Pixel position (y down) to canvas units (origin at the canvas centre, y up).
  Vec2 PixelToCanvas(Vec2 pixel) const;
  Vec2 CanvasToPixel(Vec2 canvas) const;
  // canvas units -> pixels, as an affine transform (y flipped).
  Affine2D CanvasMatrix() const;
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

}  // namespace Tavoro
