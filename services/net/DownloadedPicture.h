#pragma once

#include <memory>
#include <string>

namespace Tavoro {

struct Sprite;

// Pictures that arrive from the network. Only whole PNG and JPEG files are taken: a PNG's chunks
// must run, with correct checksums, from its header to its end chunk; a JPEG must start with its
// start marker, carry a frame header and end with its end marker. Either must be at most kMaxSide
// pixels a side. SVG and anything else are refused: a downloaded drawing could ask the renderer
// for other files.
class DownloadedPicture {
 public:
  static constexpr int kMaxSide = 2048;

  // A picture resource named `name` (the address, for log lines), or none with the reason.
  static std::shared_ptr<Sprite> Make(const std::string& bytes, const std::string& name, std::string& why);
};

}  // namespace Tavoro
