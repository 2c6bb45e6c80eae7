#include "engine/ui/VerticalGradient.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace Tavoro {

void VerticalGradient::CollectMeshes(std::vector<MeshBatch>& out) {
  const Rect r = transform().LocalRect();
  if (r.width <= 0 || r.height <= 0 || color.a <= 0.002f) return;
  MeshBatch b;  // no picture: colour alone
  // The rect's y grows upwards: the top edge is yMax.
  const float split = r.yMax() - r.height * std::clamp(middleAt, 0.0f, 1.0f);
  const float rows[3] = {r.yMax(), split, r.y};
  const Color colours[3] = {top, middle, bottom};
  for (int i = 0; i < 3; ++i) {
    b.vertices.push_back({{r.x, rows[i]}, {0, 0}, colours[i] * color});
    b.vertices.push_back({{r.xMax(), rows[i]}, {0, 0}, colours[i] * color});
  }
  for (int band = 0; band < 2; ++band) {
    const int t = band * 2;
    if (rows[band] == rows[band + 1]) continue;  // a stop at an end: one band only
    b.indices.insert(b.indices.end(), {t, t + 1, t + 3, t, t + 3, t + 2});
  }
  out.push_back(std::move(b));
}

TAVORO_COMPONENT(VerticalGradient, "Graphic") {
  t.Field("top", &VerticalGradient::top);
  t.Field("middle", &VerticalGradient::middle);
  t.Field("bottom", &VerticalGradient::bottom);
  t.Field("middleAt", &VerticalGradient::middleAt);
}

}  // namespace Tavoro
