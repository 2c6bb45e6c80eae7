#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshProvider.h"
#include "engine/skeleton/SkeletonData.h"

namespace Tavoro {

// Draws collected quads (y up, one picture per batch) as an SVG document with the pictures
// embedded, so a pose can be looked at without a window (rsvg-convert turns it into a PNG).
// Each frame gets a cell of a grid with `columns` columns and an optional caption.
std::string MeshFramesToSvg(const std::vector<std::vector<MeshBatch>>& frames, const std::vector<std::string>& captions,
                            int columns, float zoom = 0.5f);

// Plays `animation` from its start on a fresh instance and draws `frames` evenly spaced poses
// over `seconds` (0: the animation's duration), for a contact sheet of the motion.
std::string SkeletonContactSheetSvg(std::shared_ptr<const SkeletonData> data, const std::string& animation, int frames,
                                    float seconds = 0, const std::string& skin = "", int columns = 6, float zoom = 0.5f);

}  // namespace Tavoro
