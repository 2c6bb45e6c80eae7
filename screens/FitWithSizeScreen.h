#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Tavoro {

// Fits a world camera to the screen's shape, or scales a UI object by the screen-ratio table.
class FitWithSizeScreen : public Component {
 public:
  struct RatioEntry {
    Vec2 ratio;  // width, height of the shape (e.g. 9, 19.5)
    Vec2 scale;
  };
  bool inCanvas = false;

  // Where the ratio table comes from; unset, the profile's screen-ratio table is used.
  static std::function<std::vector<RatioEntry>()>& TableProvider();
  // The orthographic size for a screen of this many pixels.
  static float CameraSizeFor(Vec2 screen);
  // The scale of the first table entry within 0.1 of the screen's height/width; (1, 1, 1) for none.
  static Vec3 ScaleFor(Vec2 screen, const std::vector<RatioEntry>& table);

  void Start() override;
};

}  // namespace Tavoro
