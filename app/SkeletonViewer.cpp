// `--view-skeleton`: shows one skeleton playing one animation on a plain stage, for authoring.
#include <spdlog/spdlog.h>

#include "app/CommandLine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace Tavoro {

SkeletonViewerSettings& ViewerSettings() {
  static SkeletonViewerSettings settings;
  return settings;
}

// Sits before the skeleton on the stage node, so the skeleton wakes with the asked file.
class SkeletonViewerSetup : public Component {
 public:
  void Awake() override {
    auto* skeleton = GetComponent<SkeletonAnimation>();
    if (!skeleton) return;
    const auto& s = ViewerSettings();
    skeleton->skeletonData = s.file;
    if (!s.animation.empty()) skeleton->animationName = s.animation;
    if (!s.skin.empty()) skeleton->initialSkin = s.skin;
    skeleton->loop = true;
    spdlog::info("Viewing skeleton {} playing {}", s.file, s.animation.empty() ? skeleton->animationName : s.animation);
  }
};

TAVORO_COMPONENT(SkeletonViewerSetup, "") {}

}  // namespace Tavoro
