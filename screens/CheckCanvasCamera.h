#pragma once

#include "engine/scene/Component.h"

namespace Tavoro {

class Canvas;

// Gives a canvas a camera to render with, so world and UI line up on every screen.
class CheckCanvasCamera : public Component {
 public:
  Canvas* canvas = nullptr;
  void Start() override;
  // Takes the first camera of the loaded scenes for a camera-space canvas.
  void SetWorldCamera();
};

// Keeps its object across scene changes.
class DontDesttroyGO : public Component {
 public:
  void Start() override;
};

}  // namespace Tavoro
