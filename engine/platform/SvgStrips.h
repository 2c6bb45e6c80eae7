#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace Tavoro {

// A tall SVG split into horizontal bands of output rows that can be rasterised independently (and so in
// parallel) and assembled into the same picture a whole decode would give.
struct SvgStripPlan {
  int width = 0, height = 0;  // the whole picture's pixel size: what IMG_LoadSizedSVG_RW(width, height) would return
  struct Strip {
    // The SVG with its root element rewritten to show rows [y0, y0 + rows), plus up to two rows above and one below
    // that the decoder needs to colour transparent edge pixels as a whole decode does; only [y0, y0 + rows) is copied.
    std::string document;
    int y0 = 0, rows = 0;
  };
  std::vector<Strip> strips;  // empty: decode the document whole (cannot be split, or too small to be worth it)
};

// Plans strips of about `stripRows` output rows for the SVG `svg` shown at width x height pixels (the size asked
// of IMG_LoadSizedSVG_RW; 0 leaves that side free, as there). width/height stay 0 when the document's own size
// cannot be read; strips stay empty whenever splitting could not reproduce the whole picture. Logs nothing.
SvgStripPlan PlanSvgStrips(std::string_view svg, int width, int height, int stripRows);

// Rasterises one strip into rows [y0, y0 + rows) of `target` (an SDL_Surface in SDL_PIXELFORMAT_ARGB8888,
// plan.width x plan.height, not RLE-accelerated). False (and the rows left untouched) when it cannot be decoded.
// Thread-safe: many strips of one target may be decoded at the same time on different threads.
bool DecodeSvgStrip(const SvgStripPlan::Strip& strip, SDL_Surface* target);

}  // namespace Tavoro
