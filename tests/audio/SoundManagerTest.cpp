/*
 * Checks how named sounds and music reach the audio sources, whether asked for directly, by an
 * animation event or by a button click. Each test gets a fresh harness and reset game data, then
 * reads the state of the manager's sources instead of listening to output. Effects share a pool of
 * eight sources, so many checks count how many of them play a given clip.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "data/GameData.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UiComponents.h"
#include "story/AnimHandler.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

struct SoundFixture : ::testing::Test {
  std::unique_ptr<::Tavoro::Test::Harness> h;
  // Not owned: the manager's object lives in the harness's world, so this pointer is no good once
  // `h` is reset.
  SoundManager* sm = nullptr;
  void SetUp() override {
    h = std::make_unique<::Tavoro::Test::Harness>();
    // Settings sit in one shared GameData instance; without a reset at both ends, a sound switched
    // off in one test would stay off in the next.
    GameData::ResetForTests();
    sm = SoundManager::singleton();
    ASSERT_NE(sm, nullptr);
    h->Frames(1);
  }
  void TearDown() override {
    h.reset();
    GameData::ResetForTests();
  }
  // Counts sources, not names: the same clip on two sources gives 2, and a muted source still
  // counts. The clip is tested for null before its name is read.
  int Playing(const std::string& name) const {
    int n = 0;
    for (auto* s : sm->soundSources)
      if (s->isPlaying() && s->clip && s->clip->name == name) ++n;
    return n;
  }
};

TEST_F(SoundFixture, IsMadeOnceFromItsTemplateAndSurvivesSceneChanges) {
  EXPECT_EQ(SoundManager::singleton(), sm);
  EXPECT_EQ(sm->soundSources.size(), 8u);
  EXPECT_NE(sm->musicSource, nullptr);
  EXPECT_EQ(sm->gameObject()->scene(), &h->world().PersistentScene());
  // A second manager added by hand has to take its whole object away, not just its component, and
  // leave the first one in charge.
  auto second = GameObject::Create("AnotherSoundManager");
  second->AddComponent<SoundManager>();
  h->world().Attach(second, nullptr);
  h->Frames(1);
  EXPECT_EQ(h->Find("AnotherSoundManager"), nullptr);
  EXPECT_EQ(SoundManager::singleton(), sm);
}

TEST_F(SoundFixture, EffectsFollowTheSoundSettingWhilePlaying) {
  GameData::Instance().Sound().SetValue(false);
  sm->PlaySound("correct_key");
  ASSERT_EQ(Playing("correct_key"), 1);
  // With the whole pool idle, the effect is expected on the first source.
  AudioSource* src = sm->soundSources[0];
  EXPECT_TRUE(src->mute) << "plays muted";
  GameData::Instance().Sound().SetValue(true);
  EXPECT_FALSE(src->mute) << "heard at once when switched on";
  GameData::Instance().Music().SetValue(false);
  EXPECT_TRUE(sm->musicSource->mute);
}

TEST_F(SoundFixture, PoolStopAndMissingClips) {
  sm->PlaySound("wrong_key", false);  // nothing plays it: nothing happens
  // Nine starts on eight sources: the ninth takes over a busy one, so the count stays at 8.
  for (int i = 0; i < 9; ++i) sm->PlaySound("walk");
  EXPECT_EQ(Playing("walk"), 8) << "every source busy: the first one is reused";
  // One stop call ends one source, not every source with that clip.
  sm->PlaySound("walk", false);
  EXPECT_EQ(Playing("walk"), 7);
  EXPECT_TRUE(sm->soundSources[0]->loop) << "walking lasts until its _off event";
  sm->PlaySound("no_such_clip");
  EXPECT_TRUE(h->Logged("Dont Find SOUND Clip With Name = no_such_clip"));
  sm->PlayMusic("no_such_music");
  EXPECT_TRUE(h->Logged("Dont Find MUSIC Clip With Name = no_such_music"));
}

TEST_F(SoundFixture, HomeTuneAsAnEffectOnlyOverStoppedInGameMusic) {
  sm->PlaySound("home_sound");
  EXPECT_EQ(Playing("home_sound"), 0) << "no in-game music loaded";
  sm->PlayMusic("ingame_music", true, 1);
  sm->PlaySound("home_sound");
  EXPECT_EQ(Playing("home_sound"), 0) << "in-game music playing";
  // Stopped music must still count as loaded, or this case would end like the first one, where no
  // music had been played.
  sm->PlayMusic("ingame_music", false);
  sm->PlaySound("home_sound");
  EXPECT_EQ(Playing("home_sound"), 1);
}

TEST_F(SoundFixture, MusicRestartsAndTakesItsVolume) {
  sm->PlayMusic("ingame_music", true, 1);
  // The voice number is what shows a restart; isPlaying() would be true whether the music
  // restarted or simply went on.
  const int firstVoice = sm->musicSource->voice();
  h->Seconds(0.5);
  sm->PlayMusic("ingame_music", true, 0.1f);
  EXPECT_NE(sm->musicSource->voice(), firstVoice) << "playing the same music again restarts it";
  EXPECT_FLOAT_EQ(sm->musicSource->volume, 0.1f);
  EXPECT_TRUE(sm->musicSource->isPlaying());
}

TEST_F(SoundFixture, AnimationSoundEventsStartAndStopNamedSounds) {
  auto node = GameObject::Create("Story");
  auto* anim = node->AddComponent<Animator>();
  node->AddComponent<AnimHandler>();
  h->world().Attach(node, nullptr);
  // An _off event with nothing playing must neither fail nor start the sound.
  anim->RaiseEvent("water_off");
  EXPECT_EQ(Playing("water"), 0);
  anim->RaiseEvent("water_on");
  anim->RaiseEvent("water_on");
  EXPECT_EQ(Playing("water"), 2) << "two starts use two free sources";
  anim->RaiseEvent("water_off");
  EXPECT_EQ(Playing("water"), 1);
  // The event name need not match the clip or carry a suffix: "outSound" plays "out".
  anim->RaiseEvent("outSound");
  EXPECT_EQ(Playing("out"), 1);
  anim->RaiseEvent("footsteps_grass");
  EXPECT_EQ(Playing("footsteps_grass"), 1);
  EXPECT_FALSE(h->Logged("Dont Find SOUND Clip"));
}

TEST_F(SoundFixture, EveryHandlerHasItsClip) {
  auto node = GameObject::Create("Story");
  auto* anim = node->AddComponent<Animator>();
  node->AddComponent<AnimHandler>();
  h->world().Attach(node, nullptr);
// The event table expands this macro once per entry, and #handler turns the handler's name into
// the event name. The other two arguments go unused, so a new table entry is tested without
// touching this test.
#define TAVORO_RAISE(handler, sound, on) anim->RaiseEvent(#handler);
  TAVORO_ANIM_SOUND_EVENTS(TAVORO_RAISE)
#undef TAVORO_RAISE
  EXPECT_FALSE(h->Logged("Dont Find SOUND Clip"));
  // Catches an entry whose event AnimHandler does not take; the clip check alone would pass, as no
  // sound would be asked for.
  EXPECT_FALSE(h->Logged("has no handler"));
}

TEST_F(SoundFixture, ButtonsWithBtnSoundClick) {
  auto node = GameObject::Create("Btn", true);
  node->AddComponent<Image>();
  node->AddComponent<Button>();
  node->AddComponent<BtnSound>();
  h->world().Attach(node, nullptr);
  node->GetComponent<Button>()->Click();
  EXPECT_EQ(Playing("button_click_sound"), 1);
}

}  // namespace
}  // namespace Tavoro
