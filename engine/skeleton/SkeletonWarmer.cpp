#include "engine/skeleton/SkeletonWarmer.h"

#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/skeleton/SkeletonData.h"

namespace Tavoro {

void SkeletonWarmer::Update() {
  if (next_ >= skeletons.size() || !World::HasCurrent()) return;
  World& world = World::Current();
  // Under a cover the next screen is being built: that frame has enough to do.
  if (world.ScreenCovered() || ++waited_ < everyFrames) return;
  waited_ = 0;
  const std::string& path = skeletons[next_++];
  // A missing or broken skeleton is logged by its loader and only waits for its first use.
  if (!LoadSkeletonData(world.resources(), path)) spdlog::warn("SkeletonWarmer: {} could not be parsed ahead", path);
}

TAVORO_COMPONENT(SkeletonWarmer, "") {
  t.Field("skeletons", &SkeletonWarmer::skeletons);
  t.Field("everyFrames", &SkeletonWarmer::everyFrames);
}

}  // namespace Tavoro
