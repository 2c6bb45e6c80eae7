#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Tavoro {

// Parses the game's skeletons ahead of need, one every `everyFrames` frames while the screen is
// not covered by a transition: the first level of each story otherwise parsed its characters
// (up to five, 9 ms) in the frame that built the level. Parsed skeletons stay in the resource
// cache (up to 16 stay while unused), so this costs each one once, in an ordinary frame. The boot
// scene puts it on the transition overlay's canvas, which outlives every screen.
class SkeletonWarmer : public Component {
 public:
  std::vector<std::string> skeletons;  // resource paths, in the order to parse them
  int everyFrames = 30;
  void Update() override;
  size_t warmed() const { return next_; }

 private:
  size_t next_ = 0;
  int waited_ = 0;
};

}  // namespace Tavoro
