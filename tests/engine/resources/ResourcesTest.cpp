/*
 * Checks how resources are loaded, shared and released, on the shipped assets or on a temp folder
 * with a few small files. Pointer identity is the main evidence: while a resource stays loaded,
 * its path gives the same object, whether asked for directly or asynchronously. UnloadUnused
 * returns how many objects it let go, so the cases drop their own pointers first and compare that
 * count. Asynchronous results are looked at after SettleWorkers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "data/ChapterDataJson.h"
#include "data/SaveLoadDataFromResource.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Sprite.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

TEST(Resources, ANewWorldReadsEveryKindOfResourceWithNoLoaderTaughtFirst) {
  ::Tavoro::Test::Harness h;
  auto& r = h.world().resources();
  EXPECT_NE(r.Load<AudioClip>("Sounds/correct_key"), nullptr);
  EXPECT_NE(r.Load<SkeletonData>("Skeletons/boy"), nullptr);
  EXPECT_NE(r.Load<AnimatorControllerData>("Animations/SceneTransition"), nullptr);
  EXPECT_NE(r.Load<SpinRewardData>(SaveLoadDataFromResource::kSpinRewardData), nullptr);
  EXPECT_NE(r.Load<Sprite>("Image/ui/square"), nullptr);
  EXPECT_TRUE(h.Errors().empty());
}

TEST(Resources, OneSharedObjectPerPathAndUnusedOnesReleased) {
  ::Tavoro::Test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "Lvls");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before anything loads it.
  std::ofstream(dir.path() / "Lvls/Level1.json") << R"({"a": 1})";
  std::ofstream(dir.path() / "pic.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"></svg>)";
  ::Tavoro::Test::Harness h(dir.path());
  auto& r = h.world().resources();
  auto a = r.Load<TextAsset>("Lvls/Level1");
  auto b = r.Load<TextAsset>("Lvls/Level1");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->text, R"({"a": 1})");
  auto pic = r.Load<Sprite>("pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->width, 40);
  EXPECT_EQ(pic->height, 20);

  EXPECT_EQ(r.Load<TextAsset>("Lvls/Level999"), nullptr);
  EXPECT_EQ(r.Load<TextAsset>("Lvls/Level999"), nullptr);
  EXPECT_EQ(h.LogCount("Resource not found: Lvls/Level999"), 1) << "a missing path is logged once";
  EXPECT_EQ(r.Load<TextAsset>("../etc/passwd"), nullptr) << "paths stay inside the assets folder";

  pic.reset();
  // Just the sprite: the text is still held by `a` and `b`, and the paths that failed to load
  // count for nothing.
  EXPECT_EQ(r.UnloadUnused(), 1u);
  b.reset();
  EXPECT_EQ(r.UnloadUnused(), 0u) << "still held by `a`";
  a.reset();
  EXPECT_EQ(r.UnloadUnused(), 1u);

  std::shared_ptr<TextAsset> async;
  bool done = false;
  r.LoadAsync<TextAsset>("Lvls/Level1", [&](std::shared_ptr<TextAsset> t) { async = t; done = true; });
  EXPECT_FALSE(done) << "completion comes on a later frame";
  h.SettleWorkers();
  ASSERT_TRUE(done);
  // The object made by the asynchronous load is the one a direct load then finds.
  EXPECT_EQ(async.get(), r.Load<TextAsset>("Lvls/Level1").get());
}

// Parsed data kept through screen changes: up to its count of a kept type's unused resources stay,
// the latest loaded first, and the same object comes back; other types still go.
TEST(Resources, UnusedResourcesOfAKeptTypeStayUpToTheirCount) {
  ::Tavoro::Test::TempDir dir;
  for (int i = 0; i < 3; ++i) std::ofstream(dir.path() / ("T" + std::to_string(i) + ".json")) << R"({"roots": []})";
  ::Tavoro::Test::Harness h(dir.path());
  auto& r = h.world().resources();
  r.KeepUnused<Prefab>(2);
  // Plain pointers, kept to compare addresses. They hold nothing alive, so the prefabs count as
  // unused from the start.
  const Prefab* made[3];
  for (int i = 0; i < 3; ++i) made[i] = r.Load<Prefab>("T" + std::to_string(i)).get();  // each let go at once
  ASSERT_TRUE(made[0] && made[1] && made[2]);
  EXPECT_EQ(r.Load<Prefab>("T0").get(), made[0]) << "loaded again: now the latest";
  auto text = r.Load<TextAsset>("T1");
  text.reset();
  // Loading T0 again makes the order T1, T2, T0. The latest two stay, so T1's prefab goes,
  // together with the text made from the same file, which is a separate object of a type not kept.
  EXPECT_EQ(r.UnloadUnused(), 2u) << "the text and the prefab loaded longest ago";
  EXPECT_EQ(r.Load<Prefab>("T0").get(), made[0]);
  EXPECT_EQ(r.Load<Prefab>("T2").get(), made[2]);
  r.KeepUnused<Prefab>(0);
  // With the count back at 0, the two prefabs kept until now, T0 and T2, go as well.
  EXPECT_EQ(r.UnloadUnused(), 2u);
}

// A loader of plain data may make its object on the worker; it is still made once per path (a load
// meanwhile waits for it) and handed over on the main thread.
struct WorkerNote {
  std::string text;
  std::thread::id madeOn;
};

TEST(Resources, ALoaderMadeOnTheWorkerKeepsOneObjectPerPath) {
  ::Tavoro::Test::TempDir dir;
  std::ofstream(dir.path() / "note.txt") << "hello";
  ::Tavoro::Test::Harness h(dir.path());
  auto& r = h.world().resources();
  // Atomic because the loader raises it on a worker thread while the test reads it on this one.
  std::atomic<int> made = 0;
  r.RegisterLoader<WorkerNote>(
      {".txt"},
      [&made](const std::string&, const std::filesystem::path&, const Resources::Bytes& bytes) {
        ++made;
        return std::make_shared<WorkerNote>(WorkerNote{std::string(bytes.begin(), bytes.end()), std::this_thread::get_id()});
      },
      Resources::MakeOn::Worker);
  // Needs no lock: the callbacks that fill both vectors run on the main thread, which the check on
  // handedOn confirms.
  std::vector<std::shared_ptr<WorkerNote>> got;
  std::vector<std::thread::id> handedOn;
  for (int i = 0; i < 2; ++i)
    r.LoadAsync<WorkerNote>("note", [&](std::shared_ptr<WorkerNote> n) {
      got.push_back(n);
      handedOn.push_back(std::this_thread::get_id());
    });
  bool missingDone = false;
  std::shared_ptr<WorkerNote> missing = std::make_shared<WorkerNote>();
  r.LoadAsync<WorkerNote>("absent", [&](std::shared_ptr<WorkerNote> n) {
    missing = n;
    missingDone = true;
  });
  // A load that cannot wait for a frame takes the object being made.
  auto now = r.Load<WorkerNote>("note");
  ASSERT_NE(now, nullptr);
  h.SettleWorkers();
  ASSERT_EQ(got.size(), 2u);
  ASSERT_NE(got[0], nullptr);
  EXPECT_EQ(got[0]->text, "hello");
  // Holds for the direct load too: it was called on this thread but received the worker's object
  // instead of making one here.
  EXPECT_NE(got[0]->madeOn, std::this_thread::get_id());
  EXPECT_EQ(got[0].get(), got[1].get()) << "two loads in flight give one object";
  EXPECT_EQ(got[0].get(), now.get());
  for (auto id : handedOn) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_TRUE(missingDone);
  EXPECT_EQ(missing, nullptr);
  // Three requests for "note" made one object, and "absent" never got as far as the loader.
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace Tavoro
