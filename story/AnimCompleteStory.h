#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/time/Scheduler.h"
#include "story/AnimHandler.h"

namespace Tavoro {

class SkeletonAnimation;
struct AnimStoryMessage;
struct Sprite;

// Every background event of the story clips: handler name and the picture it shows, which is the
// part of the handler's name after its first "_".
#define TAVORO_STORY_BACKGROUND_EVENTS(X) \
  X(background1_1, "1") \
  X(background2_room, "room") \
  X(background3_bg, "bg") \
  X(background4_bg1, "bg1") \
  X(background5_bg2, "bg2") \
  X(background6_bg3, "bg3") \
  X(background8_bg4, "bg4") \
  X(background9_bg5, "bg5") \
  X(background11_bg6, "bg6") \
  X(background12_bg7, "bg7") \
  X(background13_bg8, "bg8") \
  X(background1_bg16, "bg16") \
  X(background2_bg5, "bg5") \
  X(background3_bg17, "bg17") \
  X(background4_bg4, "bg4") \
  X(background5_bg, "bg") \
  X(background7_bg18, "bg18") \
  X(background8_bg19, "bg19") \
  X(background9_bg20, "bg20") \
  X(background11_bg22, "bg22") \
  X(background12_bg23, "bg23") \
  X(background13_2, "2") \
  X(background14_bg24, "bg24") \
  X(background14_bg28, "bg28") \
  X(background15_bg26, "bg26") \
  X(background15_bg12, "bg12") \
  X(background16_bg27, "bg27")

// The places of the story plan that no picture of the list above shows.
#define TAVORO_STORY_PLACE_EVENTS(X) \
  X(background_cafe, "cafe") \
  X(background_market, "market") \
  X(background_beach, "beach") \
  X(background_station, "station") \
  X(background_studio, "studio") \
  X(background_garden, "garden") \
  X(background_square, "square") \
  X(background_shelter, "shelter")

// A story object: a skeleton driven by its animator that plays the level's looping background
// scene behind the board, or the story after a solve, whose end hands control back through the
// starting message's callback inside a screen transition. Its clips switch the background
// picture (a child object per picture), play sounds, show the dialog line and mark the end.
class AnimCompleteStory : public AnimHandler {
 public:
  // The state being played (the second part of the starting message's name).
  std::string nameAnim;
  int chapterID = 0;
  SkeletonAnimation* skeletonComponent = nullptr;
  // The next showdialog event shows the tutorial line (armed by ShowDialogMessage).
  bool animHasTut = false;
  // The object plays a background scene: its starting message carried no callback.
  bool isAnimBg = false;
  // The background picture now shown.
  std::string nameBg;
  // Becomes true when a state is first started and stays true.
  bool isPlayingAnim = false;
  std::string pathBgAnim = "Image/background/";
  // Developer tool output: event names and generated handler source text.
  std::vector<std::string> nameEVent;
  std::string content;
  // Picture name used by TestLoadBgWithPath.
  std::string pathBG = "1";
  // Bad content never keeps the win screen away: a story whose state cannot play completes after
  // fallbackSeconds, one whose clips never end it after storyTimeout seconds.
  float fallbackSeconds = 1;
  float storyTimeout = 30;

  // Starts `nameAnim` from its beginning and turns the in-game music down while it plays.
  void PlayAnim();
  // Clip event: shows the tutorial-completion line when armed (the event's text on levels past 2).
  void showdialog(const std::string& content);
  // Clip event: the end of the story; completes a second later once no dialog is pending.
  void complete_animation() override;

#define TAVORO_DECLARE_BACKGROUND_HANDLER(handler, picture) void handler();
  TAVORO_STORY_BACKGROUND_EVENTS(TAVORO_DECLARE_BACKGROUND_HANDLER)
  TAVORO_STORY_PLACE_EVENTS(TAVORO_DECLARE_BACKGROUND_HANDLER)
#undef TAVORO_DECLARE_BACKGROUND_HANDLER

  // Developer tools (run by hand; the game never reads what they fill in).
  void GetAllNameEventFromSkeleton();
  void CreateNewMethodFromNameEvent();
  void GetNameEventBGAndCreateMethod();
  void TestLoadBgWithPath();

  // Whether the object is on screen playing a background scene (true) or a story (false).
  bool Plays(bool background) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  // No dialog line is pending: the story may complete.
  bool CompleteShowDialogAnim = false;

 private:
  friend class StoryDirector;
  void OnAnimStory(const AnimStoryMessage& message);
  void LoadBG(const std::string& path);
  void CompleteAfterOneSecond();
  void RunSwitchAction();
  void WatchStory(const std::string& problem, bool logged);
  void CompleteOverdueStory(int serial);

  void KeepPicture(const std::shared_ptr<Sprite>& picture);
  // The pictures the story has shown (its backgrounds and its skeleton's parts), whose textures
  // go with its screen.
  std::vector<std::shared_ptr<Sprite>> pictures_;
  // Counts started states, so timers of an earlier state ignore a later one.
  int storySerial_ = 0;
  // The one-second completion timer of the current state has started.
  bool completing_ = false;
  TimerHandle fallback_;
  TimerHandle overdue_;
};

}  // namespace Tavoro
