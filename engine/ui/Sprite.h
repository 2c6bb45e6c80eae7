#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Tavoro {

// A picture resource ("Image/ui/tile"): the file's bytes and natural size. The platform turns it
// into textures when it is drawn (SVG is rasterised at the size it is shown at).
struct Sprite {
  std::string path;
  std::vector<char> bytes;
  bool isSvg = false;
  int width = 0;
  int height = 0;
  // Nine-slice borders in picture pixels: left, bottom, right, top (from "<path>.slice" if present).
  float border[4] = {0, 0, 0, 0};
  // The platform's cached textures for this picture.
  std::shared_ptr<void> platformData;
};

// Reads the natural size from a PNG header or an SVG root element; false when it cannot tell.
bool ReadPictureSize(const std::vector<char>& bytes, bool svg, int& width, int& height);
void RegisterSpriteLoader(class Resources& resources);

}  // namespace Tavoro
