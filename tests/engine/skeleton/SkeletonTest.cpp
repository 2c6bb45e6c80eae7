/*
 * Plays a small skeleton written to a temporary folder and checks its poses, notices, skins,
 * timelines and quads against numbers worked out from the JSON. The fixture attaches the component
 * to a Harness world, collects its notices in a list and moves time by hand with Advance, so each
 * expectation belongs to an exact moment. Further tests build their own worlds to check how broken
 * files are reported and how skeletons are parsed ahead of use. The JSON and the tests are tied
 * together: changing a key time or an offset changes the expected values.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonWarmer.h"
#include "tests/support/Harness.h"

namespace Tavoro {

// Answers skeleton events raised by name (skeletons played without an animator).
class SkeletonEventProbe : public Component {
 public:
  std::vector<std::string> calls;
  void door_opening() { calls.push_back("door_opening"); }
  void showdialog(const std::string& s) { calls.push_back("showdialog:" + s); }
};
// Registers the methods under the names that the events in kSkeleton carry, which is how an event
// finds its handler. One handler takes no argument and the other takes the event's string, so both
// forms are exercised.
TAVORO_COMPONENT(SkeletonEventProbe, "") {
  t.Method("door_opening", &SkeletonEventProbe::door_opening);
  t.Method("showdialog", &SkeletonEventProbe::showdialog);
}

namespace {
using Harness = ::Tavoro::Test::Harness;
using TempDir = ::Tavoro::Test::TempDir;
using Kind = SkeletonNotice::Kind;

// The details here are chosen for the tests. The events of wave are listed out of time order, its
// showdialog key carries a string that differs from the default one, red has a body but no arm or
// hand, and hand comes last in the slots, so it starts on top.
const char* kSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 100, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 50, "scale": 2}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "arm"},
    {"name": "hand", "bone": "hand", "attachment": "open"}
  ],
  "skins": {
    "default": {
      "body": {"body": {"picture": "Pics/box", "pivot": [0, 20]}},
      "arm": {"arm": {"picture": "Pics/box"}},
      "hand": {"open": {"picture": "Pics/box"}, "fist": {"picture": "Pics/dot"}}
    },
    "red": {"body": {"body": {"picture": "Pics/dot", "color": "#ff0000"}}}
  },
  "events": {"showdialog": {"string": "default line"}},
  "animations": {
    "wave": {
      "duration": 1,
      "bones": {"arm": {"rotate": [{"t": 0, "angle": 0, "ease": "OutQuad"}, {"t": 1, "angle": 90}]}},
      "events": [{"t": 0.5, "name": "showdialog", "string": "Hi!"}, {"t": 0, "name": "door_opening"}]
    },
    "grab": {
      "duration": 0.5,
      "slots": {
        "hand": {"attachment": [{"t": 0.25, "name": "fist"}],
                 "color": [{"t": 0, "color": "#ffffff00"}, {"t": 0.5, "color": "#ffffffff"}]}
      },
      "drawOrder": [{"t": 0.25, "order": ["hand"]}]
    },
    "slide": {"bones": {"root": {"translate": [{"t": 0, "x": 0, "y": 0}, {"t": 2, "x": 20, "y": -10}]}}},
    "walk": {"duration": 0.4, "bones": {"root": {"translate": [{"t": 0, "y": 0}, {"t": 0.2, "y": 5}, {"t": 0.4, "y": 0}]}}}
  }
})";

// The stream is a temporary that closes at the end of its statement, so the whole text is on disk
// before anything tries to load it.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Members are destroyed in reverse order: the subscription goes before the notices its callback
// writes to and before the harness, and the folder goes last.
struct SkeletonFixture : ::testing::Test {
  TempDir assets;
  std::unique_ptr<Harness> h;
  GameObject* node = nullptr;
  SkeletonAnimation* skel = nullptr;
  SkeletonEventProbe* probe = nullptr;
  std::vector<SkeletonNotice> notices;
  Subscription listening;

  void SetUp() override {
    Write(assets.path() / "Skeletons/Test.json", kSkeleton);
    Write(assets.path() / "Pics/box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"/>)");
    Write(assets.path() / "Pics/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)");
    h = std::make_unique<Harness>(assets.path());
    auto n = GameObject::Create("Hero");
    skel = n->AddComponent<SkeletonAnimation>();
    skel->skeletonData = "Skeletons/Test";
    // With no mix time a new animation takes over at once, so the poses can be compared with exact
    // key values instead of a blend with the previous animation.
    skel->defaultMix = 0;
    skel->raiseEvents = true;
    probe = n->AddComponent<SkeletonEventProbe>();
    node = h->world().Attach(n, nullptr, &h->world().PersistentScene());
    // The component's fields are set before Attach, and the skeleton has to be there when Attach
    // returns. The tests use skeleton() without checking it, so a failed load must stop here.
    ASSERT_TRUE(skel->hasSkeleton());
    listening = skel->AddListener([this](const SkeletonNotice& s) { notices.push_back(s); });
  }
  // Lists the notices of one kind in the order they came. Events read as name:string, so one
  // without a string ends in a bare colon, such as "door_opening:"; other kinds give the animation
  // name.
  std::vector<std::string> Seen(Kind kind) const {
    std::vector<std::string> out;
    for (auto& n : notices)
      if (n.kind == kind) out.push_back(kind == Kind::Event ? n.eventName + ":" + n.stringValue : n.animation);
    return out;
  }
  // The name must be a bone in kSkeleton, because the result of the lookup is dereferenced
  // directly.
  Bone& B(const char* name) { return *skel->skeleton()->FindBone(name); }
};

TEST_F(SkeletonFixture, BoneChainWorldTransformsFollowParentRotationScaleAndAnimation) {
  // arm sits at (100, 0) turned a quarter left; hand is 50 along the arm, i.e. straight up.
  EXPECT_NEAR(B("arm").WorldPosition().x, 100, 1e-4);
  EXPECT_NEAR(B("hand").WorldPosition().x, 100, 1e-4);
  EXPECT_NEAR(B("hand").WorldPosition().y, 50, 1e-4);
  // The hand has no rotation of its own; the 90 degrees come from the arm.
  EXPECT_NEAR(B("hand").WorldRotation(), 90, 1e-3);
  EXPECT_NEAR(B("hand").world.LossyScale().x, 2, 1e-4);
  skel->SetAnimation(0, "wave", false);
  // At t = 1 the key adds 90 to the arm's own 90, making 180, so the hand lies at x = 100 - 50 =
  // 50.
  skel->Advance(1);
  // The arm turned another 90 degrees: the hand now points to the left of the arm's joint.
  EXPECT_NEAR(B("hand").WorldPosition().x, 50, 1e-3);
  EXPECT_NEAR(B("hand").WorldPosition().y, 0, 1e-3);
  skel->SetAnimation(0, "slide", false);
  // 0.5 s is a quarter of the way to the key at 2 s: 20 * 0.25 = 5 and -10 * 0.25 = -2.5.
  skel->Advance(0.5);
  EXPECT_NEAR(B("root").x, 5, 1e-4) << "translate keys add to the setup pose, linear by default";
  EXPECT_NEAR(B("root").y, -2.5f, 1e-4);
}

TEST_F(SkeletonFixture, RotateKeysFollowTheirEase) {
  skel->SetAnimation(0, "wave", false);
  skel->Advance(0.5);
  // The ease on the first key shapes the stretch up to the next one. OutQuad gives 0.75 at the
  // halfway point, so the arm is at 90 + 67.5 = 157.5 degrees, where a linear key would give 135.
  EXPECT_NEAR(B("arm").rotation, 90 + 90 * EvaluateEase(Ease::OutQuad, 0.5f), 1e-3);
}

TEST_F(SkeletonFixture, OnceCompletesAndEndsThenTheQueuedLoopStartsAfterItsDelay) {
  skel->SetAnimation(0, "wave", false);
  // The delay counts from the end of wave: 1 s + 0.5 s puts the start of walk at 1.5 s.
  skel->AddAnimation(0, "walk", true, 0.5f);
  skel->Advance(0.9);
  EXPECT_TRUE(Seen(Kind::Complete).empty());
  skel->Advance(0.2);  // 1.1 s: wave is complete, walk waits for its delay
  EXPECT_EQ(Seen(Kind::Complete), (std::vector<std::string>{"wave"}));
  // During the delay the finished animation is still the current one, and its End has to wait
  // until walk takes over.
  EXPECT_EQ(skel->CurrentAnimation(0), "wave");
  skel->Advance(0.5);  // 1.6 s: walk started at 1.5 s
  EXPECT_EQ(skel->CurrentAnimation(0), "walk");
  // The step went 0.1 s past the start of walk, and that remainder is played and not dropped.
  EXPECT_NEAR(skel->TrackTime(0), 0.1f, 1e-4);
  EXPECT_EQ(Seen(Kind::End), (std::vector<std::string>{"wave"}));
  EXPECT_EQ(Seen(Kind::Start), (std::vector<std::string>{"wave", "walk"}));
  // A loop completes every pass and does not end by itself.
  for (int i = 0; i < 12; ++i) skel->Advance(0.1f);  // 1.3 s of walk: three passes
  EXPECT_EQ(Seen(Kind::Complete), (std::vector<std::string>{"wave", "walk", "walk", "walk"}));
  EXPECT_EQ(Seen(Kind::End).size(), 1u);
}

TEST_F(SkeletonFixture, AOneShotWithNothingQueuedEndsWhenItFinishes) {
  skel->SetAnimation(0, "grab", false);
  // Passes the 0.5 s duration, so Complete and End both arrive within this one step.
  skel->Advance(0.6);
  EXPECT_EQ(Seen(Kind::Complete), (std::vector<std::string>{"grab"}));
  EXPECT_EQ(Seen(Kind::End), (std::vector<std::string>{"grab"}));
  skel->Advance(1);
  EXPECT_EQ(Seen(Kind::End).size(), 1u) << "notified once";
  skel->SetAnimation(0, "wave", false);
  EXPECT_EQ(Seen(Kind::End).size(), 1u) << "an animation that already ended is not ended again when replaced";
}

TEST_F(SkeletonFixture, ReplacingAnAnimationEndsItAndDropsTheQueue) {
  skel->SetAnimation(0, "walk", true);
  skel->AddAnimation(0, "wave", false);
  skel->Advance(0.1f);
  skel->SetAnimation(0, "grab", false);
  EXPECT_EQ(Seen(Kind::End), (std::vector<std::string>{"walk"}));
  // Long past the 0.5 s of grab, so a wave still in the queue would have started by now. With
  // nothing to follow it, grab stays the current animation even after it has finished.
  skel->Advance(2);
  EXPECT_EQ(skel->CurrentAnimation(0), "grab") << "the queued wave went with the walk";
}

TEST_F(SkeletonFixture, EventsReachListenersAndHandlersOncePerPassWithTheirString) {
  skel->SetAnimation(0, "wave", true);
  // door_opening falls at 0, 1 and 2 s and showdialog at 0.5, 1.5 and 2.5 s, which makes six
  // events. They arrive in time order although the JSON lists showdialog first, and the key's
  // "Hi!" wins over the default line.
  for (int i = 0; i < 26; ++i) skel->Advance(0.1f);  // 2.6 s: into the third pass
  EXPECT_EQ(Seen(Kind::Event), (std::vector<std::string>{"door_opening:", "showdialog:Hi!", "door_opening:", "showdialog:Hi!",
                                                         "door_opening:", "showdialog:Hi!"}));
  EXPECT_EQ(probe->calls.front(), "door_opening");
  EXPECT_EQ(probe->calls[1], "showdialog:Hi!");
}

TEST_F(SkeletonFixture, AnUnknownSkinIsLoggedAndTheCurrentSkinKept) {
  EXPECT_TRUE(skel->SetSkin("red"));
  EXPECT_FALSE(skel->SetSkin("purple"));
  EXPECT_EQ(skel->skin(), "red");
  EXPECT_TRUE(h->Logged("no skin purple"));
  EXPECT_EQ(skel->skeleton()->FindSlot("body")->attachment->picture, "Pics/dot") << "the skin's own attachment";
  EXPECT_EQ(skel->skeleton()->FindSlot("arm")->attachment->picture, "Pics/box") << "missing from the skin: the default one";
  // An unknown animation is treated like an unknown skin: the call returns false and logs the
  // name.
  EXPECT_FALSE(skel->SetAnimation(0, "moonwalk", true));
  EXPECT_TRUE(h->Logged("no animation moonwalk"));
}

TEST_F(SkeletonFixture, AttachmentColourAndDrawOrderTimelines) {
  Skeleton& s = *skel->skeleton();
  const int hand = s.data().FindSlot("hand");
  // The draw order holds slot indexes from back to front, so the last entry is drawn on top.
  EXPECT_EQ(s.drawOrder.back(), hand);
  skel->SetAnimation(0, "grab", false);
  // A quarter of the fade from 0 to 0.5 s gives alpha 0.25. The attachment and order keys at 0.25
  // s are not reached yet, so both still have their setup values.
  skel->Advance(0.125f);
  EXPECT_EQ(skel->skeleton()->slots[hand].attachmentName, "open");
  EXPECT_NEAR(skel->skeleton()->slots[hand].color.a, 0.25f, 1e-4);
  EXPECT_EQ(skel->skeleton()->drawOrder.back(), hand);
  // Now at 0.375 s, past both keys at 0.25 s. The order key names only hand, which moves to the
  // front of the list, and alpha is 0.375 / 0.5 = 0.75.
  skel->Advance(0.25f);
  EXPECT_EQ(skel->skeleton()->slots[hand].attachmentName, "fist");
  EXPECT_EQ(skel->skeleton()->drawOrder.front(), hand) << "moved to the back";
  // What is drawn follows: the hand's picture is now the first quad.
  std::vector<MeshBatch> meshes;
  skel->CollectMeshes(meshes);
  ASSERT_FALSE(meshes.empty());
  EXPECT_EQ(meshes.front().sprite->path, "Pics/dot");
  // The slot's alpha has to reach the vertices, not just the slot.
  EXPECT_NEAR(meshes.front().vertices.front().color.a, 0.75f, 1e-4);
}

TEST_F(SkeletonFixture, RegionQuadsPlaceThePivotOnTheBone) {
  std::vector<MeshBatch> meshes;
  skel->CollectMeshes(meshes);
  ASSERT_FALSE(meshes.empty());
  // The body's pivot is its picture's bottom-left corner (0, 20 in y-down pixels).
  const auto& v = meshes.front().vertices;
  // Positions have y up while the pivot is given in y-down pixels. For the 40 x 20 picture with
  // its bottom-left corner on the root at the origin, the first vertex is the top-left corner (0,
  // 20) and the third the bottom-right (40, 0). Texture coordinates start at the top-left.
  EXPECT_EQ(v[0].position, Vec2(0, 20));
  EXPECT_EQ(v[2].position, Vec2(40, 0));
  EXPECT_EQ(v[0].uv, Vec2(0, 0));
}

TEST(SkeletonBadInput, ProblemsAreLoggedByFileAndElementAndTheRestLoads) {
  TempDir dir;
  // Each mistake answers to one of the messages looked for below. run mixes a track for a bone
  // that does not exist with one for root, so dropping the whole animation over the bad track
  // would fail the test.
  Write(dir.path() / "Skeletons/Broken.json", R"({
    "bones": [{"name": "root"}, {"name": "leg", "parent": "hip"}],
    "slots": [{"name": "a", "bone": "root", "attachment": "a"}, {"name": "b", "bone": "nowhere"}],
    "skins": {"default": {"a": {"a": {"picture": "Pics/none"}}, "zz": {}}},
    "animations": {"run": {"bones": {"tail": {"rotate": [{"t": 0, "angle": 1}]}, "root": {"rotate": [{"t": 1, "angle": 10, "ease": "Wobbly"}]}}}}
  })");
  Write(dir.path() / "Skeletons/NotJson.json", "{ bones: ");
  Harness h(dir.path());
  auto data = LoadSkeletonData(h.world().resources(), "Skeletons/Broken");
  ASSERT_NE(data, nullptr);
  for (const char* line : {"unknown parent bone hip", "unknown bone \"nowhere\"", "missing picture Pics/none", "unknown slot zz",
                           "unknown bone tail", "unknown ease"})
    EXPECT_TRUE(h.Logged(line)) << line;
  EXPECT_TRUE(h.Logged("Broken"));
  EXPECT_NE(data->FindAnimation("run"), nullptr) << "the rest of the animation still plays";
  // Text that is not JSON leaves nothing to keep, so the result is null, unlike Broken, which
  // still gives data.
  EXPECT_EQ(LoadSkeletonData(h.world().resources(), "Skeletons/NotJson"), nullptr);
  EXPECT_TRUE(h.Logged("NotJson"));
  // A component with a missing file logs and draws nothing.
  auto n = GameObject::Create("Ghost");
  auto* s = n->AddComponent<SkeletonAnimation>();
  s->skeletonData = "Skeletons/Nothing";
  h.world().Attach(n, nullptr, &h.world().PersistentScene());
  std::vector<MeshBatch> out;
  s->CollectMeshes(out);
  EXPECT_TRUE(out.empty());
  // Without a skeleton the call has to fail quietly with false, so callers need not check for one
  // first.
  EXPECT_FALSE(s->SetAnimation(0, "idle", true));
  EXPECT_TRUE(h.Logged("cannot load skeleton Skeletons/Nothing"));
}

// Skeletons are parsed ahead, one every so many frames, never while a transition covers the
// screen (the next screen is being built then); a missing one is logged and the rest go on.
TEST(SkeletonWarmer, ParsesOneSkeletonEverySoManyUncoveredFrames) {
  TempDir dir;
  Write(dir.path() / "Skeletons/Test.json", kSkeleton);
  Write(dir.path() / "Pics/box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"/>)");
  Write(dir.path() / "Pics/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)");
  Harness h(dir.path());
  auto n = GameObject::Create("Warmer");
  auto* warmer = n->AddComponent<SkeletonWarmer>();
  // The missing entry comes first to show that it uses up its turn without blocking the one behind
  // it.
  warmer->skeletons = {"Skeletons/Missing", "Skeletons/Test"};
  warmer->everyFrames = 3;
  h.world().Attach(n, nullptr, &h.world().PersistentScene());
  // Taken after Attach, so only what the warmer adds later can change the count.
  const size_t cached = h.world().resources().CachedCount();
  h.Frames(2);
  EXPECT_EQ(warmer->warmed(), 0u);
  h.Frames(1);
  // The third frame is the first turn. warmed() counts entries dealt with, so the one that failed
  // to load is included.
  EXPECT_EQ(warmer->warmed(), 1u);
  EXPECT_TRUE(h.Logged("Skeletons/Missing could not be parsed ahead"));
  h.world().SetScreenCovered(true);
  // Six frames would be two turns if covered frames counted.
  h.Frames(6);
  EXPECT_EQ(warmer->warmed(), 1u) << "nothing is parsed under the cover";
  EXPECT_EQ(h.world().resources().CachedCount(), cached);
  h.world().SetScreenCovered(false);
  h.Frames(3);
  EXPECT_EQ(warmer->warmed(), 2u);
  EXPECT_GT(h.world().resources().CachedCount(), cached) << "the skeleton waits in the cache for its first use";
  // Three more turns' worth of frames: once the list is used up the warmer neither starts over nor
  // counts further.
  h.Frames(9);
  EXPECT_EQ(warmer->warmed(), 2u);
}

}  // namespace
}  // namespace Tavoro
