/*
 * Plays a skeleton's story or background scene when a message names this object, and for a story
 * hands control back through the message's callback. OnAnimStory picks the object, skin and state;
 * PlayAnim starts the state and WatchStory arms a timer that ends the story if its clips do not.
 * Clip events swap backgrounds, show a dialog and mark the end, after which CompleteAfterOneSecond
 * waits and RunSwitchAction runs the callback. CompleteShowDialogAnim gates the end, while
 * storySerial_ lets the watch timers recognise a state that has been replaced.
 */
#include "story/AnimCompleteStory.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "audio/SoundManager.h"
#include "data/GameData.h"
#include "engine/anim/Animator.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/UiComponents.h"
#include "messages/AnimStoryMessage.h"
#include "messages/ShowDialogMessage.h"
#include "messages/ShowPopupAnimMessage.h"
#include "screens/ScreenTransition.h"

namespace Tavoro {

namespace {

constexpr const char* kSceneBackground = "scenebackground";
constexpr const char* kInGameMusic = "ingame_music";
constexpr float kStoryMusicVolume = 0.1f;
constexpr double kCompleteDelaySeconds = 1;
// After the overdue time, the completion is tried again this often until a pending dialog lets it.
constexpr double kOverdueRetrySeconds = 1;

// Returns at least one part, so parts[0] can be read even for an empty name. "hero-run-red" gives
// hero, run and red; "hero-" gives hero and an empty part.
std::vector<std::string> SplitName(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t dash = name.find('-', start);
    parts.push_back(name.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
    if (dash == std::string::npos) return parts;
    start = dash + 1;
  }
}

// What the developer tools write after a handler's argument: quote, ");", blank, line feed,
// blank, "}", line feed.
constexpr const char* kHandlerEnd = "\"); \n }\n";

// "background4_bg1" gives "bg1"; a name without an underscore comes back whole.
std::string AfterFirstUnderscore(const std::string& name) {
  const size_t at = name.find('_');
  return at == std::string::npos ? name : name.substr(at + 1);
}

void Music(float volume) {
  if (auto* sound = SoundManager::singleton()) sound->PlayMusic(kInGameMusic, true, volume);
}

}  // namespace

void AnimCompleteStory::Awake() {
  AnimHandler::Awake();
  skeletonComponent = GetComponent<SkeletonAnimation>();
  disposable = MessageBus::Default().Receive<AnimStoryMessage>([this](const AnimStoryMessage& m) { OnAnimStory(m); });
  AddTo(MessageBus::Default().Receive<ShowDialogMessage>([this](const ShowDialogMessage& m) { animHasTut = m.hasTut; }));
}

void AnimCompleteStory::Start() {
  // A message that arrived in the frame the template was placed has already shown the object.
  if (!isPlayingAnim) AnimHandler::Start();
}

void AnimCompleteStory::OnDestroy() {
  // A story's pictures are large (full-screen places, many-part characters) and the next level
  // tells another: their textures go with the screen, and are made again if shown again.
  for (auto& picture : pictures_) picture->platformData.reset();
  pictures_.clear();
  AnimHandler::OnDestroy();
}

void AnimCompleteStory::KeepPicture(const std::shared_ptr<Sprite>& picture) {
  if (picture && std::find(pictures_.begin(), pictures_.end(), picture) == pictures_.end()) pictures_.push_back(picture);
}

// isPlayingAnim stays true after the first start, so the active check is what rules out an object
// hidden since.
bool AnimCompleteStory::Plays(bool background) const {
  return gameObject() && gameObject()->activeSelf() && !IsDestroyed() && isPlayingAnim && isAnimBg == background;
}

void AnimCompleteStory::OnAnimStory(const AnimStoryMessage& message) {
  if (!message.hasAnim) {
    gameObject()->SetActive(false);
    return;
  }
  // Set before the name is matched, so a background message meant for another object also marks
  // this one, and a completion waiting out its second is dropped.
  isAnimBg = !message.cbCompleteAnim;
  const std::vector<std::string> parts = SplitName(message.nameAnim);
  // An empty key would be part of every name; it names no object.
  if (parts[0].empty() || gameObject()->name().find(parts[0]) == std::string::npos) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  // Only a name of exactly three parts sets a skin; "hero-run" leaves the skin alone.
  if (parts.size() == 3) {
    spdlog::info("Anim Has Skin With Name Skin {}", parts[2]);
    if (skeletonComponent) skeletonComponent->SetSkin(parts[2]);
  }
  completeAnim = message.cbCompleteAnim;
  // A name such as "hero" has no state part; the empty result sends PlayAnim down its fallback
  // path.
  nameAnim = parts.size() > 1 ? parts[1] : std::string();
  PlayAnim();
}

void AnimCompleteStory::PlayAnim() {
  isPlayingAnim = true;
  if (const SkeletonData* data = skeletonComponent ? skeletonComponent->data() : nullptr)
    for (const auto& skin : data->skins)
      for (const auto& [slot, byName] : skin.attachments)
        for (const auto& [name, attachment] : byName) KeepPicture(attachment.sprite);
  spdlog::info("PlayAnim {}", nameAnim);
  // A new story may end unless a dialog lowers this flag; the background scene leaves it as it
  // was.
  if (nameAnim != kSceneBackground) CompleteShowDialogAnim = true;
  // The new serial and the cancelled timers keep the previous state's watch from ending this one.
  ++storySerial_;
  completing_ = false;
  fallback_.Cancel();
  overdue_.Cancel();
  // What keeps the state from playing; the animator logs a state it lacks on its own.
  std::string problem;
  bool logged = false;
  if (nameAnim.empty()) {
    problem = "its name has no state part";
  } else if (!animator || !animator->backend()) {
    problem = "it has no animator controller";
  } else {
    animator->Play(nameAnim, -1, 0);
    logged = !animator->HasState(nameAnim);
    if (logged) problem = "no such state";
  }
  Music(kStoryMusicVolume);
  WatchStory(problem, logged);
}

// Bad content (no state part, no animator, a state the animator lacks, clips that never reach
// complete_animation) still ends the story, so the win screen always comes.
void AnimCompleteStory::WatchStory(const std::string& problem, bool logged) {
  if (!problem.empty() && !logged)
    spdlog::error("Story object {} cannot play \"{}\": {}{}", gameObject()->Path(), nameAnim, problem,
                  isAnimBg ? "" : "; the story ends without it");
  // A background scene has no callback to run, so neither timer is armed.
  if (isAnimBg) return;
  auto& scheduler = World::Current().scheduler();
  const int serial = storySerial_;
  // With the defaults, complete_animation is called 1 s after a failed start and, with no dialog
  // pending, the screen switch follows about 1 s later.
  if (!problem.empty()) {
    fallback_ = scheduler.After(fallbackSeconds, lifetime(), [this, serial] {
      if (serial == storySerial_) complete_animation();
    });
    return;
  }
  // This also covers an end event held back by an unanswered dialog: after storyTimeout the end is
  // tried again.
  overdue_ = scheduler.After(storyTimeout, lifetime(), [this, serial] {
    if (serial != storySerial_ || completing_ || isAnimBg) return;
    spdlog::warn("Story \"{}\" on {} has not ended after {} s; it ends now", nameAnim, gameObject()->Path(), storyTimeout);
    CompleteOverdueStory(serial);
  });
}

void AnimCompleteStory::CompleteOverdueStory(int serial) {
  complete_animation();
  // If the end starts within the call above, its Cancel comes before this timer is armed, and the
  // completing_ check stops the retry. Otherwise it repeats each second until the end starts or
  // the state changes.
  overdue_ = World::Current().scheduler().After(kOverdueRetrySeconds, lifetime(), [this, serial] {
    if (serial == storySerial_ && !completing_ && !isAnimBg) CompleteOverdueStory(serial);
  });
}

void AnimCompleteStory::showdialog(const std::string& line) {
  if (!animHasTut) {
    CompleteShowDialogAnim = true;
    return;
  }
  // One ShowDialogMessage arms one dialog, and the flag below stays low until doSomeThing reports
  // true.
  animHasTut = false;
  CompleteShowDialogAnim = false;
  const int level = GameData::Instance().CurrentLevelPlay().Value();
  ShowPopupAnimMessage dialog;
  dialog.hasReward = level == 1;
  if (level == 2) dialog.content = "You have completed the tutorial. Wish you happy gaming";
  else if (level == 1) dialog.content = "You have completed the correct word and received 5 bombs";
  else dialog.content = line;
  // The dialog can outlive this object, so its callback checks the lifetime before touching a
  // member.
  auto life = lifetime();
  dialog.doSomeThing = [this, life](bool done) {
    if (!life.expired()) CompleteShowDialogAnim = done;
  };
  MessageBus::Default().Publish(dialog);
}

void AnimCompleteStory::complete_animation() {
  if (isAnimBg) return;
  World::Current().scheduler().EveryFrame(lifetime(), [this] {
    if (!CompleteShowDialogAnim) return false;
    CompleteAfterOneSecond();
    return false;
  });
}

void AnimCompleteStory::CompleteAfterOneSecond() {
  // Lowered at once so that a repeated end event starts no second timer; StoryDirector::say also
  // shows no line while it is low.
  CompleteShowDialogAnim = false;
  completing_ = true;
  fallback_.Cancel();
  overdue_.Cancel();
  World::Current().scheduler().After(kCompleteDelaySeconds, lifetime(), [this] {
    // A background message that arrived meanwhile cancels the completion.
    if (isAnimBg) return;
    MessageBus::Default().Publish(ShowPopupAnimMessage{});
    // The transition may hold the action longer than this object lives, so the action checks the
    // lifetime first.
    auto life = lifetime();
    auto action = [this, life] {
      if (!life.expired()) RunSwitchAction();
    };
    if (auto* transition = ScreenTransition::Singleton()) {
      transition->SwitchScreen(ScreenTransition::Action(action));
    } else {
      spdlog::error("Story: no screen transition; the story ends on this screen");
      action();
    }
  });
}

void AnimCompleteStory::RunSwitchAction() {
  // The callback is moved out and cleared before it runs: if it starts another story, the new
  // completeAnim is not wiped afterwards, and a second call finds none to run.
  auto done = std::move(completeAnim);
  completeAnim = nullptr;
  if (done) done();
  Music(1);
  if (auto* sound = SoundManager::singleton()) sound->PlaySound("home_sound", false);
}

void AnimCompleteStory::LoadBG(const std::string& path) {
  if (path == nameBg) return;
  const std::string resource = pathBgAnim + path;
  auto& resources = World::Current().resources();
  auto picture = resources.Exists(resource) ? resources.Load<Sprite>(resource) : nullptr;
  // nameBg and the children stay as they are, so a later event with the same path tries again.
  if (!picture) {
    spdlog::error("Story background {} is missing; {} keeps its picture", resource, gameObject()->Path());
    return;
  }
  // All children are hidden, not removed. Going from room to bg and back to room leaves three
  // children, with only the last one showing.
  for (auto& child : gameObject()->children()) child->SetActive(false);
  KeepPicture(picture);
  nameBg = path;
  auto node = GameObject::Create(path);
  auto* sprite = node->AddComponent<SpriteRenderer>();
  sprite->sprite = picture;
  sprite->sortingOrder = -2;
  World::Current().Attach(std::move(node), gameObject());
}

// X(background_cafe, "cafe") becomes background_cafe() calling LoadBG("cafe"), which looks for
// "Image/background/cafe" under the default pathBgAnim. An entry added to either list in the
// header is declared, defined and registered at once.
#define TAVORO_DEFINE_BACKGROUND_HANDLER(handler, picture) \
  void AnimCompleteStory::handler() { LoadBG(picture); }
TAVORO_STORY_BACKGROUND_EVENTS(TAVORO_DEFINE_BACKGROUND_HANDLER)
TAVORO_STORY_PLACE_EVENTS(TAVORO_DEFINE_BACKGROUND_HANDLER)
#undef TAVORO_DEFINE_BACKGROUND_HANDLER

void AnimCompleteStory::GetAllNameEventFromSkeleton() {
  const SkeletonData* data = skeletonComponent ? skeletonComponent->data() : nullptr;
  if (!data) return;
  for (const auto& event : data->events)
    if (event.name.find("background") != std::string::npos) nameEVent.push_back(event.name);
}

void AnimCompleteStory::CreateNewMethodFromNameEvent() {
  // Works on the names already in nameEVent, so one of the two collecting tools has to run first.
  content = "";
  for (const auto& name : nameEVent) content += "public void " + name + "() {  PlaySound(\"" + name + kHandlerEnd;
}

void AnimCompleteStory::GetNameEventBGAndCreateMethod() {
  nameEVent.clear();
  content = "";
  if (const SkeletonData* data = skeletonComponent ? skeletonComponent->data() : nullptr)
    for (const auto& event : data->events)
      if (event.name.find("background") != std::string::npos &&
          std::find(nameEVent.begin(), nameEVent.end(), event.name) == nameEVent.end())
        nameEVent.push_back(event.name);
  for (const auto& name : nameEVent) content += "public void " + name + "() {  LoadBG(\"" + AfterFirstUnderscore(name) + kHandlerEnd;
}

void AnimCompleteStory::TestLoadBgWithPath() { LoadBG(pathBG); }

// complete_animation is not listed here because AnimHandler registers it through a virtual call,
// which reaches the override in this class.
TAVORO_COMPONENT(AnimCompleteStory, "AnimHandler") {
  t.Field("nameAnim", &AnimCompleteStory::nameAnim);
  t.Field("chapterID", &AnimCompleteStory::chapterID);
  t.Field("pathBgAnim", &AnimCompleteStory::pathBgAnim);
  t.Field("pathBG", &AnimCompleteStory::pathBG);
  t.Field("fallbackSeconds", &AnimCompleteStory::fallbackSeconds);
  t.Field("storyTimeout", &AnimCompleteStory::storyTimeout);
  t.Method("PlayAnim", &AnimCompleteStory::PlayAnim);
  t.Method("showdialog", &AnimCompleteStory::showdialog);
#define TAVORO_REGISTER_BACKGROUND_HANDLER(handler, picture) t.Method(#handler, &AnimCompleteStory::handler);
  TAVORO_STORY_BACKGROUND_EVENTS(TAVORO_REGISTER_BACKGROUND_HANDLER)
  TAVORO_STORY_PLACE_EVENTS(TAVORO_REGISTER_BACKGROUND_HANDLER)
#undef TAVORO_REGISTER_BACKGROUND_HANDLER
  t.Method("GetAllNameEventFromSkeleton", &AnimCompleteStory::GetAllNameEventFromSkeleton);
  t.Method("CreateNewMethodFromNameEvent", &AnimCompleteStory::CreateNewMethodFromNameEvent);
  t.Method("GetNameEventBGAndCreateMethod", &AnimCompleteStory::GetNameEventBGAndCreateMethod);
  t.Method("TestLoadBgWithPath", &AnimCompleteStory::TestLoadBgWithPath);
}

}  // namespace Tavoro
