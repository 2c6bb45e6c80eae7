#pragma once

#include <vector>

#include "engine/render/MeshProvider.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro {

// A round glow filling the ellipse in the node's rect: `inner` at the middle, `middle` at
// `middleAt` of the way out, `outer` at the rim, nothing past it. Drawn as rings of colour
// triangles, for the same reason as VerticalGradient: a large gradient in a picture is slow to
// rasterise. `color` tints it all.
class RadialGlow : public Graphic, public IMeshProvider {
 public:
  Color inner = Color::White();
  Color middle{1, 1, 1, 0.5f};
  Color outer = Color::Clear();
  float middleAt = 0.5f;
  int segments = 48;  // around the rim

  void CollectMeshes(std::vector<MeshBatch>& out) override;
};

}  // namespace Tavoro
