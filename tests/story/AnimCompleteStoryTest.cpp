/*
 * Drives AnimCompleteStory through MessageBus messages and direct calls, then checks visibility,
 * animation names, skins, dialogs, background pictures and the completion callback. The fixture
 * gives each test its own harness and collects published ShowPopupAnimMessage copies in dialogs.
 * Usually Make attaches a hidden story, Send publishes the message that selects it, and the test
 * then calls the clip events itself. Time moves only through h.Frames and h.Seconds, so a check
 * between two steps sees a known moment. The current level lives in the GameData singleton, so
 * tests that depend on it set it themselves.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "data/GameData.h"
#include "engine/audio/AudioSource.h"
#include "engine/reactive/MessageBus.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Sprite.h"
#include "messages/AnimStoryMessage.h"
#include "messages/ShowDialogMessage.h"
#include "messages/ShowPopupAnimMessage.h"
#include "story/AnimCompleteStory.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

using ::Tavoro::Test::Harness;

// Story objects built by hand, without an animator, so the clip events are called by the test
// and nothing but the test's own calls moves the story on.
struct StoryFixture : ::testing::Test {
  // Being the first member, the harness is built before and destroyed after the others, so sub is
  // released while the harness still exists.
  Harness h;
  std::vector<ShowPopupAnimMessage> dialogs;
  Subscription sub;

  void SetUp() override {
    // Subscribing has to follow the harness constructor, which clears the default bus. The stored
    // copies keep their doSomeThing callback, so a test can answer a dialog later.
    sub = MessageBus::Default().Receive<ShowPopupAnimMessage>([this](const ShowPopupAnimMessage& m) { dialogs.push_back(m); });
  }

  // The fields are written before the node joins the world, so the frame run here already uses
  // them. The story comes back hidden, waiting for a message that selects it.
  AnimCompleteStory* Make(const std::string& name) {
    auto node = GameObject::Create(name, true);
    auto* story = node->AddComponent<AnimCompleteStory>();
    story->enablePopupWhenStart = false;
    // The hand-made objects have no states; keep the fallback that ends such a story out of the way.
    story->fallbackSeconds = 1000;
    story->storyTimeout = 1000;
    h.world().Attach(node, nullptr);
    h.Frames(1);
    return story;
  }

  // The name is split at the hyphens into key, state and an optional skin. A null done marks a
  // background scene: "AnimMiniStory0_Pet-wag" with nullptr sets isAnimBg. Delivery happens inside
  // Publish, so the effects can be checked as soon as this returns.
  static void Send(const std::string& name, std::function<void()> done, bool hasAnim = true) {
    AnimStoryMessage m;
    m.nameAnim = name;
    m.cbCompleteAnim = std::move(done);
    m.hasAnim = hasAnim;
    MessageBus::Default().Publish(m);
  }

  static bool Shown(AnimCompleteStory* s) { return s->gameObject()->activeSelf(); }
};

// The key is the text before the hyphen, looked up as a substring of each object's name:
// "AnimMiniStory0_Friend" is found in "Old_AnimMiniStory0_Friend_B" but not in
// "AnimMiniStory0_Pet".
TEST_F(StoryFixture, TheKeyPartSelectsEveryObjectWhoseNameContainsItCaseSensitively) {
  auto* friendA = Make("AnimMiniStory0_Friend");
  auto* friendB = Make("Old_AnimMiniStory0_Friend_B");
  auto* pet = Make("AnimMiniStory0_Pet");
  EXPECT_FALSE(Shown(friendA)) << "hidden until a message selects it";

  Send("AnimMiniStory0_Friend-wave", [] {});
  EXPECT_TRUE(Shown(friendA));
  EXPECT_TRUE(Shown(friendB)) << "both names contain the key";
  EXPECT_FALSE(Shown(pet));
  EXPECT_EQ(friendA->nameAnim, "wave");
  EXPECT_EQ(friendB->nameAnim, "wave");
  EXPECT_TRUE(friendA->isPlayingAnim);
  EXPECT_FALSE(pet->isPlayingAnim);

  // This key matches no object, yet it hides both friends: a message hides what it does not select
  // as well as showing what it does.
  Send("animministory0_friend-wave", [] {});
  EXPECT_FALSE(Shown(friendA)) << "the test is case-sensitive";
  EXPECT_FALSE(Shown(friendB));

  Send("AnimMiniStory0_Pet-wag", nullptr);
  EXPECT_TRUE(Shown(pet));
  EXPECT_TRUE(pet->isAnimBg);
  EXPECT_TRUE(friendA->isAnimBg) << "the background flag is set on every object, selected or not";

  // The callback is not null here, which would otherwise mark a story scene, so isAnimBg staying
  // true shows that the hiding message returns before touching the flag.
  Send("AnimMiniStory0_Pet-wag", [] {}, /*hasAnim=*/false);
  for (auto* s : {friendA, friendB, pet}) EXPECT_FALSE(Shown(s)) << s->gameObject()->name();
  EXPECT_TRUE(pet->isAnimBg) << "a hiding message changes nothing else";
}

TEST_F(StoryFixture, OnlyAThreePartNameSetsTheSkin) {
  GameObject* root = h.world().Instantiate("Prefabs/AnimMiniStoryWithSkin", nullptr);
  ASSERT_NE(root, nullptr);
  h.Frames(1);
  auto* hero = root->GetChild(0)->GetComponent<AnimCompleteStory>();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(hero->skeletonComponent, nullptr);
  // Taking the key from the node itself makes sure the messages below select it.
  const std::string key = hero->gameObject()->name();
  const struct {
    std::string name;
    std::string skin;
  } cases[] = {
      {key + "-think-work", "work"},
      {key + "-think", "work"},
      {key + "-think-party-extra", "work"},
      {key + "-wave-pajamas", "pajamas"},
  };
  // The order of the cases matters, since each starts with the skin the last one left. "think" has
  // two parts and "think-party-extra" makes four, so both keep "work" from the first case; only
  // "wave-pajamas" changes it.
  for (const auto& c : cases) {
    Send(c.name, [] {});
    EXPECT_EQ(hero->skeletonComponent->skin(), c.skin) << c.name;
  }
  EXPECT_TRUE(h.Logged("Anim Has Skin With Name Skin pajamas"));
  EXPECT_FALSE(h.Logged("Anim Has Skin With Name Skin party"));
}

// Timeline from complete_animation: at 0.9 s nothing has happened, at 1.1 s the empty dialog
// message is out but the callback still waits, and by 2.6 s the callback has run and the music is
// back from 0.1 to 1.0.
TEST_F(StoryFixture, ACompletionRunsTheCallbackOnceInsideTheTransitionOneSecondLater) {
  auto* sound = SoundManager::singleton();
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(sound->musicSource, nullptr);
  auto* story = Make("AnimMiniStoryWithSkin_Hero");
  int calls = 0;
  Send("AnimMiniStoryWithSkin_Hero-cheer", [&] { ++calls; });
  EXPECT_FLOAT_EQ(sound->musicSource->volume, 0.1f) << "the scene plays over quiet music";

  story->complete_animation();
  h.Seconds(0.9);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(dialogs.empty());
  h.Seconds(0.2);
  ASSERT_EQ(dialogs.size(), 1u) << "the dialog box is told to hide when the second is up";
  EXPECT_TRUE(dialogs[0].content.empty());
  EXPECT_EQ(calls, 0) << "the callback waits for the covered screen";
  h.Seconds(1.5);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(sound->musicSource->volume, 1.0f) << "full volume again after the story";

  // Two completions in a row also cover a repeat while the first is still pending; neither may run
  // the callback again.
  story->complete_animation();
  story->complete_animation();
  h.Seconds(3);
  EXPECT_EQ(calls, 1) << "the callback is cleared once run";
}

// The null callback makes the scene a background one, so its completion is ignored. In the second
// half the background message arrives 0.5 s after the completion, before the one-second mark at
// which the dialog would be hidden.
TEST_F(StoryFixture, ABackgroundSceneNeverCompletesAndABackgroundMessageCancelsACompletion) {
  auto* story = Make("AnimMiniStory1_Home");
  Send("AnimMiniStory1_Home-scenebackground", nullptr);
  story->complete_animation();
  h.Seconds(3);
  EXPECT_TRUE(dialogs.empty()) << "a background scene has no end";

  int calls = 0;
  Send("AnimMiniStory1_Home-cheer", [&] { ++calls; });
  story->complete_animation();
  h.Seconds(0.5);
  Send("AnimMiniStory1_Home-scenebackground", nullptr);
  h.Seconds(3);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(dialogs.empty()) << "the cancelled completion neither hides the dialog nor switches";
}

TEST_F(StoryFixture, ThePendingDialogHoldsTheStoryAndSceneBackgroundKeepsIt) {
  // Levels 1 and 2 replace the clip's line with tutorial text, so a later level is used to get the
  // story's own line.
  GameData::Instance().CurrentLevelPlay().SetValue(7);
  for (const bool restartAsStory : {false, true}) {
    SCOPED_TRACE(restartAsStory ? "restarted as a story state" : "restarted as scenebackground");
    // Each pass uses another name, because the object of the first pass is still in the world and
    // must not be selected by the second.
    auto* story = Make(restartAsStory ? "AnimMiniStory0_Boss" : "AnimMiniStory0_Neighbor");
    const std::string key = story->gameObject()->name();
    int calls = 0;
    Send(key + "-talk", [&] { ++calls; });
    // showdialog shows nothing without this message. Clearing dialogs afterwards leaves only what
    // showdialog itself publishes to be counted.
    MessageBus::Default().Publish(ShowDialogMessage{true});
    dialogs.clear();
    story->showdialog("A line of its own");
    ASSERT_EQ(dialogs.size(), 1u);
    // The state restarts while the dialog is still being typed.
    Send(key + (restartAsStory ? "-talk" : "-scenebackground"), [&] { ++calls; });
    // After "-talk" the restart has dropped the pending dialog and this completion goes through.
    // After "-scenebackground" the dialog still holds the story and calls stays 0, although that
    // message carried a callback too.
    story->complete_animation();
    h.Seconds(3);
    EXPECT_EQ(calls, restartAsStory ? 1 : 0) << "only a story state clears the pending dialog";
    if (!restartAsStory) {
      // Answering through the collected copy releases the hold, but the ignored completion is not
      // replayed: the clip event has to come again.
      dialogs[0].doSomeThing(true);
      story->complete_animation();
      h.Seconds(3);
      EXPECT_EQ(calls, 1) << "the dialog box's answer frees the story";
    }
  }
}

// Level 1 replaces the clip's line and adds the reward, level 2 replaces it without a reward, and
// level 3 keeps "Hug!".
TEST_F(StoryFixture, TheTutorialLineDependsOnTheLevelAndNeedsItsMessage) {
  auto* story = Make("AnimMiniStory0_Family");
  Send("AnimMiniStory0_Family-hug", [] {});
  story->showdialog("Hug!");
  EXPECT_TRUE(dialogs.empty()) << "without ShowDialogMessage nothing is shown";

  const struct {
    int level;
    std::string content;
    bool reward;
  } cases[] = {
      {1, "You have completed the correct word and received 5 bombs", true},
      {2, "You have completed the tutorial. Wish you happy gaming", false},
      {3, "Hug!", false},
  };
  for (const auto& c : cases) {
    GameData::Instance().CurrentLevelPlay().SetValue(c.level);
    dialogs.clear();
    // Needed in every round, as the showdialog call of the round before has used up its message.
    MessageBus::Default().Publish(ShowDialogMessage{true});
    story->showdialog("Hug!");
    ASSERT_EQ(dialogs.size(), 1u) << "level " << c.level;
    EXPECT_EQ(dialogs[0].content, c.content);
    EXPECT_EQ(dialogs[0].hasReward, c.reward);
    ASSERT_TRUE(dialogs[0].doSomeThing);
    story->showdialog("Hug!");
    EXPECT_EQ(dialogs.size(), 1u) << "one line per ShowDialogMessage";
  }
}

// Only the picture shown now is compared with the new one. The path bg, bg, room, bg therefore
// gives 1, 1, 2 and 3 children: the second "bg" is skipped, but the last one gets a new child
// although an older "bg" child exists.
TEST_F(StoryFixture, EachNewPictureAddsAChildAndHidesTheEarlierOnes) {
  auto* story = Make("AnimMiniStory1_Park");
  GameObject* node = story->gameObject();
  auto show = [&](const std::string& picture) {
    story->pathBG = picture;
    story->TestLoadBgWithPath();
  };
  show("bg");
  show("bg");
  ASSERT_EQ(node->children().size(), 1u) << "the same picture twice changes nothing";
  EXPECT_EQ(story->nameBg, "bg");
  show("room");
  show("bg");
  ASSERT_EQ(node->children().size(), 3u);
  int active = 0;
  for (auto& child : node->children()) active += child->activeSelf() ? 1 : 0;
  EXPECT_EQ(active, 1);
  EXPECT_TRUE(node->children().back()->activeSelf());
  EXPECT_EQ(node->children().back()->name(), "bg");
  EXPECT_EQ(story->nameBg, "bg");

  const size_t before = node->children().size();
  // A failed load must leave both the children and nameBg alone, so that the name still matches
  // the picture on screen.
  show("no_such_place");
  EXPECT_EQ(node->children().size(), before) << "a missing picture keeps the one shown";
  EXPECT_EQ(story->nameBg, "bg");
  EXPECT_TRUE(h.Logged("Image/background/no_such_place is missing"));
}

// A story's places are full-screen pictures: their textures go with the story's screen, and a
// picture the story never showed keeps its own.
TEST_F(StoryFixture, ThePicturesAStoryShowedLetGoOfTheirTexturesWhenItGoes) {
  auto* story = Make("AnimMiniStory1_Park");
  story->pathBG = "bg";
  story->TestLoadBgWithPath();
  story->pathBG = "room";
  story->TestLoadBgWithPath();
  auto& resources = h.world().resources();
  // Load has to hand out the same sprite objects the story showed; otherwise the story's end could
  // not clear the platformData set below.
  auto bg = resources.Load<Sprite>("Image/background/bg"), room = resources.Load<Sprite>("Image/background/room");
  // Loaded but never shown, so it proves that only the story's own pictures are released.
  auto other = resources.Load<Sprite>("Image/background/bg1");
  ASSERT_TRUE(bg && room && other);
  for (auto& picture : {bg, room, other}) picture->platformData = std::make_shared<int>(1);  // as if drawn
  h.Frames(1);
  EXPECT_TRUE(bg->platformData) << "kept while the story is on screen, hidden or not";
  GameObject::Destroy(story->gameObject());
  // The pictures are checked after the flush, once the destroyed story has been torn down.
  h.world().FlushDestroyed();
  EXPECT_FALSE(bg->platformData);
  EXPECT_FALSE(room->platformData);
  EXPECT_TRUE(other->platformData);
}

// The part after the underscore names the picture: background14_bg28 shows "bg28" and
// background13_2 shows "2".
TEST_F(StoryFixture, EveryBackgroundEventShowsItsPicture) {
  auto* story = Make("AnimMiniStory1_Station");
  story->background14_bg28();
  EXPECT_EQ(story->nameBg, "bg28");
  story->background1_1();
  EXPECT_EQ(story->nameBg, "1");
  story->background13_2();
  EXPECT_EQ(story->nameBg, "2");
  story->background2_room();
  EXPECT_EQ(story->nameBg, "room");
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(h.Errors().empty()) << h.Errors().front();
}

// Nobody calls complete_animation here. The fallback, cut from Make's 1000 seconds to 1, has to do
// it, and 4 seconds leave room for the completion delay and the transition after it.
TEST_F(StoryFixture, ABrokenNameStillReachesTheEnd) {
  auto* story = Make("AnimMiniStory0_Pet");
  story->fallbackSeconds = 1;
  int calls = 0;
  Send("AnimMiniStory0_Pet", [&] { ++calls; });
  h.Seconds(4);
  EXPECT_EQ(calls, 1) << "a name without a state part completes through the fallback";
  EXPECT_TRUE(h.Logged("its name has no state part"));
}

}  // namespace
}  // namespace Tavoro
