/*
 * Builds an ellipse of vertex colours as one mesh batch: a fan around the centre, then a band out
 * to the rim. Nothing is emitted for an empty rect or a nearly transparent tint.
 */
#include "engine/ui/RadialGlow.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace Tavoro {

void RadialGlow::CollectMeshes(std::vector<MeshBatch>& out) {
  const Rect r = transform().LocalRect();
  if (r.width <= 0 || r.height <= 0 || color.a <= 0.002f) return;
  const int n = std::clamp(segments, 8, 256);
  // Keeps the middle ring off both the centre and the rim, so neither the fan nor the band
  // collapses.
  const float at = std::clamp(middleAt, 0.01f, 0.99f);
  const Vec2 mid = r.center();
  MeshBatch b;  // no picture: colour alone
  b.vertices.push_back({mid, {0, 0}, inner * color});
  // The colours change linearly between the rings, as a gradient's do between its stops.
  for (int s = 0; s < n; ++s) {
    const float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(n);
    const Vec2 rim{r.width / 2 * std::sin(angle), r.height / 2 * std::cos(angle)};
    b.vertices.push_back({mid + rim * at, {0, 0}, middle * color});
    b.vertices.push_back({mid + rim, {0, 0}, outer * color});
  }
  for (int s = 0; s < n; ++s) {
    // Vertex 0 is the centre, and step s owns 1 + 2s (middle) and 2 + 2s (rim); the modulo joins
    // the last step to the first.
    const int ring = 1 + 2 * s, next = 1 + 2 * ((s + 1) % n);
    b.indices.insert(b.indices.end(), {0, ring, next, ring, ring + 1, next + 1, ring, next + 1, next});
  }
  out.push_back(std::move(b));
}

TAVORO_COMPONENT(RadialGlow, "Graphic") {
  t.Field("inner", &RadialGlow::inner);
  t.Field("middle", &RadialGlow::middle);
  t.Field("outer", &RadialGlow::outer);
  t.Field("middleAt", &RadialGlow::middleAt);
  t.Field("segments", &RadialGlow::segments);
}

}  // namespace Tavoro
