/*
 * Builds the burst as one untextured mesh of coloured triangles. CollectMeshes goes round the
 * wedges, puts two side vertices on each ring, joins neighbouring rings with quads, adds a fading
 * strip along both sides, and ends with a fan for the glow. Its small lambdas append to one shared
 * batch and pass vertex indices around. The defaults, 12 rays and three rings, make 169 vertices
 * and 168 triangles.
 */
#include "engine/ui/SunRays.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace Tavoro {

namespace {
constexpr int kGlowSegments = 24;
// A wedge across is about this share of its brightest colour (the picture's gradients fade
// towards the sides).
constexpr float kWedgeAlpha = 0.9f;

}  // namespace

void SunRays::CollectMeshes(std::vector<MeshBatch>& out) {
  const Rect r = transform().LocalRect();
  // Nothing is added to `out` in these cases; zero rays would also divide by zero in the period
  // below.
  if (r.width <= 0 || r.height <= 0 || color.a <= 0.002f || rays <= 0) return;
  const Vec2 mid{r.x + r.width / 2, r.y + r.height / 2};
  const float rx = r.width / 2, ry = r.height / 2;
  MeshBatch b;  // no picture: colour alone
  // Angle 0 points along +y and grows towards +x. `out` is a share of the radius, scaled
  // separately in x and y, which gives the ellipse.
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

  const bool fits = ringAt.size() >= 2 && ringAt.size() == ringBright.size() && ringAt.size() == ringAlpha.size() &&
                    std::is_sorted(ringAt.begin(), ringAt.end());
  // warned_ stays set, so a component that keeps its bad lists does not log again at the next
  // collection.
  if (!fits && !warned_) {
    spdlog::warn("SunRays on {}: ring lists of unequal length, fewer than two rings or not rising; the default wedges are drawn",
                 gameObject() ? gameObject()->name() : std::string());
    warned_ = true;
  }
  const std::vector<float>& at = fits ? ringAt : kDefaultRingAt;
  const std::vector<float>& bright = fits ? ringBright : kDefaultRingBright;
  const std::vector<float>& alpha = fits ? ringAlpha : kDefaultRingAlpha;
  const size_t rings = at.size();
  // A wedge is held to one period so that neighbours cannot overlap: 12 rays give 30 degrees each,
  // of which the default wedge fills 14.
  const float period = 2 * kPi / static_cast<float>(rays), width = std::clamp(rayWidth, 0.0f, 360.0f / static_cast<float>(rays)) * kPi / 180;
  std::vector<int> side0(rings), side1(rings), faded(rings);
  for (int k = 0; k < rays; ++k) {
    // Clockwise from straight up, the first wedge starting there.
    const float a0 = period * static_cast<float>(k), a1 = a0 + width;
    for (size_t ring = 0; ring < rings; ++ring) {
      Color c = Lerp(rimColor, rayColor, bright[ring]);
      // With the defaults the middle ring gets 0.9 * 1 * 0.9 = 0.81; the outer one gets 0, as
      // rimColor's own alpha is 0.
      c.a *= alpha[ring] * kWedgeAlpha;
      side0[ring] = vertex(point(a0, at[ring]), c);
      side1[ring] = vertex(point(a1, at[ring]), c);
    }
    for (size_t ring = 0; ring + 1 < rings; ++ring) quad(side0[ring], side0[ring + 1], side1[ring + 1], side1[ring]);
    // Each side fades out across a feather, outwards (the triangles' own edges are hard).
    if (feather > 0) {
      for (const auto& [edge, angle, outward] : {std::tuple{&side0, a0, -1.0f}, std::tuple{&side1, a1, 1.0f}}) {
        // At right angles to the side's direction (sin, cos), pointing away from the wedge, and
        // `feather` long.
        const Vec2 n{outward * std::cos(angle) * feather, -outward * std::sin(angle) * feather};
        for (size_t ring = 0; ring < rings; ++ring) {
          // A copy, not a reference, because push_back may move the vertices. Its colour is
          // already tinted, so the new vertex bypasses vertex(), which would tint it twice.
          const MeshVertex v = b.vertices[(*edge)[ring]];
          Color clear = v.color;
          clear.a = 0;
          b.vertices.push_back({v.position + n, {0, 0}, clear});
          faded[ring] = static_cast<int>(b.vertices.size()) - 1;
        }
        for (size_t ring = 0; ring + 1 < rings; ++ring) quad((*edge)[ring], (*edge)[ring + 1], faded[ring + 1], faded[ring]);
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
    // The loop links each rim vertex to the one before; this closes the circle from the last back
    // to the first.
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
  t.Field("ringAt", &SunRays::ringAt);
  t.Field("ringBright", &SunRays::ringBright);
  t.Field("ringAlpha", &SunRays::ringAlpha);
}

}  // namespace Tavoro
