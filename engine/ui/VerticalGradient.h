#pragma once

#include <vector>

#include "engine/render/MeshProvider.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro {

// A sky or wash filling the node's rect from `top` through `middle` (at `middleAt` of the way
// down) to `bottom`. Drawn as two bands of colour triangles: a full-screen gradient in a picture
// costs the rasteriser tens of milliseconds per decode, and the colours here cost nothing to make.
// `color` tints it all.
class VerticalGradient : public Graphic, public IMeshProvider {
 public:
  Color top = Color::White();
  Color middle = Color::White();
  Color bottom = Color::White();
  float middleAt = 0.5f;  // 0: at the top, 1: at the bottom

  void CollectMeshes(std::vector<MeshBatch>& out) override;
};

}  // namespace Tavoro
