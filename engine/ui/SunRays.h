#pragma once

#include <vector>

#include "engine/render/MeshProvider.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro {

// A sunburst behind rewards: wedges of light fanning out from the middle of the node's rect,
// brightest partway out and fading to nothing at the rim, under a round glow. Drawn as triangles
// of colour, with soft edges one feather wide, so a turning burst costs no picture to sample: a
// picture of it turned every frame was the dearest drawing of the reward popups. A rect that is
// not square stretches it into an ellipse, as a stretched picture would be. `color` tints it all.
class SunRays : public Graphic, public IMeshProvider {
 public:
  int rays = 12;
  float rayWidth = 14;                    // degrees of each wedge
  Color rayColor{1, 0.965f, 0.784f, 0.9f};  // the brightest part of a wedge
  Color rimColor{1, 0.886f, 0.478f, 0};     // where the wedges end
  Color glowColor{1, 1, 1, 0.8f};
  float glowRadius = 0.5f;                // of the burst's radius; 0: no glow
  float feather = 2.5f;                   // canvas units over which an edge fades out
  // A wedge's profile, ring by ring from the middle out: where each ring lies (a share of the
  // radius, rising), how much of the bright colour it has (the rest is the rim's) and of its
  // alpha. By default the wedges grow out of the glow, clear at first, and end in the rim colour.
  // Lists of unequal or too few entries fall back to the default (logged).
  static inline const std::vector<float> kDefaultRingAt{0.3f, 0.55f, 1}, kDefaultRingBright{1, 1, 0}, kDefaultRingAlpha{0, 1, 1};
  std::vector<float> ringAt = kDefaultRingAt;
  std::vector<float> ringBright = kDefaultRingBright;
  std::vector<float> ringAlpha = kDefaultRingAlpha;

  void CollectMeshes(std::vector<MeshBatch>& out) override;

 private:
  bool warned_ = false;
};

}  // namespace Tavoro
