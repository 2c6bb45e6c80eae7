/*
 * Loads each listed skeleton through a Harness world, plays it on a bare SkeletonAnimation and
 * judges the motion by the mesh batches it yields. One table of paths and animation names drives
 * both the load check and the contact sheets, so an entry added there reaches both. A player here
 * needs no GameObject, but the order matters: data first, then an animation, then time, and only
 * then the meshes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonSvg.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

struct Bundled {
  const char* path;
  std::vector<std::string> animations;
};
const std::vector<Bundled>& BundledSkeletons() {
  static const std::vector<Bundled> all = {
      {"Skeletons/girl", {"idle", "walk", "talk", "cheer", "happy", "wave", "idle_cheer", "idle_happy", "idle_wave"}},
      {"Skeletons/boy", {"idle", "walk", "talk", "cheer", "happy", "wave", "idle_cheer", "idle_happy", "idle_wave"}},
      {"Skeletons/cat", {"idle", "meow"}},
      {"Skeletons/chest", {"idle", "lock", "open", "opened"}},
      {"Skeletons/tile", {"anim"}},
  };
  return all;
}

TEST(BundledSkeletons, LoadCleanlyWithEveryPictureAndTheAnimationsTheGameNames) {
  ::Tavoro::Test::Harness h;
  for (const auto& b : BundledSkeletons()) {
    // Emptied for each skeleton, so a message found after the load belongs to this path and not to
    // an earlier one.
    Log::ClearCaptured();
    auto data = LoadSkeletonData(h.world().resources(), b.path);
    ASSERT_NE(data, nullptr) << b.path;
    EXPECT_TRUE(Log::Captured().empty()) << b.path << ": " << (Log::Captured().empty() ? "" : Log::Captured().front());
    for (const auto& a : b.animations) {
      const auto* anim = data->FindAnimation(a);
      ASSERT_NE(anim, nullptr) << b.path << " " << a;
      // Every pose of the motion draws something.
      SkeletonAnimation player;
      player.SetSkeletonData(data);
      player.SetAnimation(0, a, true);
      // Samples the midpoint only: a 2 s animation is looked at 1 s in.
      player.Advance(anim->duration * 0.5f);
      std::vector<MeshBatch> meshes;
      player.CollectMeshes(meshes);
      EXPECT_FALSE(meshes.empty()) << b.path << " " << a;
    }
  }
}

TEST(BundledSkeletons, TheTileRemovalEndsAndLeavesNothingVisible) {
  ::Tavoro::Test::Harness h;
  SkeletonAnimation tile;
  tile.SetSkeletonData(LoadSkeletonData(h.world().resources(), "Skeletons/tile"));
  std::vector<std::string> completed;
  // The listener writes to completed by reference, so completed is declared first and outlives
  // sub.
  auto sub = tile.AddListener([&](const SkeletonNotice& n) {
    if (n.kind == SkeletonNotice::Kind::Complete) completed.push_back(n.animation);
  });
  tile.SetAnimation(0, "anim", false);
  // 40 steps of 1/60 s make about 0.67 s, the time the removal has to finish in.
  for (int i = 0; i < 40; ++i) tile.Advance(1 / 60.0f);
  EXPECT_EQ(completed, std::vector<std::string>{"anim"});
  std::vector<MeshBatch> meshes;
  tile.CollectMeshes(meshes);
  EXPECT_TRUE(meshes.empty()) << "the tile has burst away";
}

// Writes contact sheets of every bundled animation into $TAVORO_CONTACT_SHEETS (SVG; turn them
// into PNGs with rsvg-convert). A look at the motion, not a check.
TEST(BundledSkeletons, ContactSheets) {
  const char* out = std::getenv("TAVORO_CONTACT_SHEETS");
  if (!out) GTEST_SKIP() << "set TAVORO_CONTACT_SHEETS to a folder to write contact sheets";
  ::Tavoro::Test::Harness h;
  std::filesystem::create_directories(out);
  for (const auto& b : BundledSkeletons()) {
    auto data = LoadSkeletonData(h.world().resources(), b.path);
    ASSERT_NE(data, nullptr);
    for (const auto& a : b.animations) {
      // "Skeletons/girl" with "walk" becomes girl_walk.svg.
      const std::string name = std::filesystem::path(b.path).filename().string() + "_" + a + ".svg";
      std::ofstream(std::filesystem::path(out) / name) << SkeletonContactSheetSvg(data, a, 8, 0, "", 8, 0.4f);
    }
  }
}

}  // namespace
}  // namespace Tavoro
