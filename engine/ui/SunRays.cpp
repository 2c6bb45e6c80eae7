#include "engine/ui/SunRays.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace Tavoro {

namespace {
constexpr int kGlowSegments = 24;
// A wedge from where it starts out of the glow to the rim: its colour there, halfway and at the
// rim, as the share of the bright colour (the rest is the rim's) and of its alpha. The wedges
// grow out of the glow, so they start clear.
constexpr int kRings = 3;
constexpr float kRingAt[kRings] = {0.3f, 0.55f, 1};
constexpr float kRingBright[kRings] = {1, 1, 0};
constexpr float kRingAlpha[kRings] = {0, 1, 1};
// A wedge across is about this share of its brightest colour (the picture's gradients fade
// towards the sides).
constexpr float kWedgeAlpha = 0.9f;

}  // namespace

void SunRays::CollectMeshes(std::vector<MeshBatch>& out) {
  const Rect r = transform().LocalRect();
  if (r.width <= 0 || r.height <= 0 || color.a <= 0.002f || rays <= 0) return;
  const Vec2 mid{r.x + r.width / 2, r.y + r.height / 2};
  const float rx = r.width / 2, ry = r.height / 2;
  MeshBatch b;  // no picture: colour alone
  auto point = [&](float angle, float out) { return Vec2{mid.x + rx * out * std::sin(angle), mid.y + ry * out * std::cos(angle)}; };
  auto vertex = [&](Vec2 p, Color c) {
    c.a = std::clamp(c.a, 0.0f, 1.0f);
    b.vertices.push_back({p, {0, 0}, c * color});
    return static_cast<int>(b.vertices.size()) - 1;
  };
  auto tri = [&](int p, int q, int s) { b.indices.insert(b.indices.end(), {p, q, s}); };
  auto quad = [&](int p, int q, int s, int t) {
    tri(p, q, s);
    tri(p, s, t);
  };

  const float period = 2 * kPi / static_cast<float>(rays), width = std::clamp(rayWidth, 0.0f, 360.0f / static_cast<float>(rays)) * kPi / 180;
  for (int k = 0; k < rays; ++k) {
    // Clockwise from straight up, the first wedge starting there.
    const float a0 = period * static_cast<float>(k), a1 = a0 + width;
    int side0[kRings], side1[kRings];
    for (int ring = 0; ring < kRings; ++ring) {
      Color c = Lerp(rimColor, rayColor, kRingBright[ring]);
      c.a *= kRingAlpha[ring] * kWedgeAlpha;
      side0[ring] = vertex(point(a0, kRingAt[ring]), c);
      side1[ring] = vertex(point(a1, kRingAt[ring]), c);
    }
    for (int ring = 0; ring + 1 < kRings; ++ring) quad(side0[ring], side0[ring + 1], side1[ring + 1], side1[ring]);
    // Each side fades out across a feather, outwards (the triangles' own edges are hard).
    if (feather > 0) {
      for (const auto& [edge, angle, outward] : {std::tuple{side0, a0, -1.0f}, std::tuple{side1, a1, 1.0f}}) {
        const Vec2 n{outward * std::cos(angle) * feather, -outward * std::sin(angle) * feather};
        int faded[kRings];
        for (int ring = 0; ring < kRings; ++ring) {
          const MeshVertex v = b.vertices[edge[ring]];
          Color clear = v.color;
          clear.a = 0;
          b.vertices.push_back({v.position + n, {0, 0}, clear});
          faded[ring] = static_cast<int>(b.vertices.size()) - 1;
        }
        for (int ring = 0; ring + 1 < kRings; ++ring) quad(edge[ring], edge[ring + 1], faded[ring + 1], faded[ring]);
      }
    }
  }
  if (glowRadius > 0) {
    Color rim = rimColor;
    rim.a = 0;
    const int centre = vertex(mid, glowColor);
    int first = -1, last = -1;
    for (int s = 0; s < kGlowSegments; ++s) {
      const int v = vertex(point(2 * kPi * static_cast<float>(s) / kGlowSegments, glowRadius), rim);
      if (last >= 0) tri(centre, last, v);
      else first = v;
      last = v;
    }
    tri(centre, last, first);
  }
  out.push_back(std::move(b));
}

TAVORO_COMPONENT(SunRays, "Graphic") {
  t.Field("rays", &SunRays::rays);
  t.Field("rayWidth", &SunRays::rayWidth);
  t.Field("rayColor", &SunRays::rayColor);
  t.Field("rimColor", &SunRays::rimColor);
  t.Field("glowColor", &SunRays::glowColor);
  t.Field("glowRadius", &SunRays::glowRadius);
  t.Field("feather", &SunRays::feather);
}

}  // namespace Tavoro
