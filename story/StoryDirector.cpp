#include "story/StoryDirector.h"

#include <spdlog/spdlog.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "data/ChapterData.h"
#include "data/GameData.h"
#include "engine/anim/Animator.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "messages/AnimStoryMessage.h"
#include "messages/ShowPopupAnimMessage.h"
#include "story/AnimCompleteStory.h"
#include "story/StoryLines.h"

namespace Tavoro {

namespace {
// The lines of every mini story make a document of several hundred kilobytes: read once, not at
// every solve (each level's screen is new, and the text may have been read again meanwhile).
struct Parsed {
  size_t size = 0, hash = 0;
  std::optional<StoryLines> lines;
  bool Holds(size_t textSize, size_t textHash) const { return lines && size == textSize && hash == textHash; }
};
// Written by the worker that reads the lines ahead, or by a story that cannot wait for one.
std::mutex parsedMutex;
std::condition_variable parsedDone;
Parsed parsed;
bool parsing = false;
constexpr long kReadAheadFrames = 60;
}  // namespace

void StoryDirector::Awake() {
  // Subscribed after the story object on the same node, so its choice is known here.
  AddTo(MessageBus::Default().Receive<AnimStoryMessage>([this](const AnimStoryMessage& m) { OnAnimStory(m); }));
  // Reading the lines took the first story's first frame 15 ms: they are read on a worker a
  // second after the level shows, long before its word is solved, and neither while the screen
  // builds under the cover nor while the cover fades, the dearest frames, on a machine of one
  // core. The story object hides itself until its story, so this cannot wait for its Start.
  Scheduler& scheduler = World::Current().scheduler();
  scheduler.When([] { return !World::Current().ScreenCovered(); }, lifetime(),
                 [this, &scheduler] { scheduler.AfterFrames(kReadAheadFrames, lifetime(), [this] { ReadLinesAhead(); }); });
}

void StoryDirector::ReadLinesAhead() {
  {
    // Read once a run: a story checks them against its text all the same, and reads them again
    // if that changed.
    std::lock_guard lock(parsedMutex);
    if (parsing || parsed.lines) return;
  }
  auto text = World::Current().resources().Load<TextAsset>(linesPath);
  if (!text) return;
  const size_t size = text->text.size(), hash = std::hash<std::string>{}(text->text);
  {
    // Stories read the lines on this thread too: nothing has read them since the check above.
    std::lock_guard lock(parsedMutex);
    parsing = true;
  }
  World::Current().scheduler().RunOnWorker(
      [copy = text->text, size, hash] {
        // A broken text is logged when a story asks for it.
        std::optional<StoryLines> lines = StoryLines::Parse(copy);
        const size_t stories = lines ? lines->miniStories().size() : 0;
        std::lock_guard lock(parsedMutex);
        if (lines) parsed = {size, hash, std::move(lines)};
        parsing = false;
        parsedDone.notify_all();
        return stories;
      },
      [](size_t stories) {
        if (stories) spdlog::debug("Story lines read ahead: {} mini stories", stories);
      },
      lifetime());
}

const StoryLines* StoryDirector::ParsedLines(const std::string& text) const {
  const size_t hash = std::hash<std::string>{}(text);
  std::unique_lock lock(parsedMutex);
  // Lines being read ahead are nearly read: waiting costs less than reading them again.
  parsedDone.wait(lock, [] { return !parsing; });
  if (!parsed.Holds(text.size(), hash)) {
    std::string problem;
    parsed = {text.size(), hash, StoryLines::Parse(text, &problem)};
    if (!parsed.lines) {
      spdlog::error("Story lines {}: {}", linesPath, problem);
      parsed = {};
      return nullptr;
    }
  }
  return &*parsed.lines;
}

void StoryDirector::OnAnimStory(const AnimStoryMessage& message) {
  story_ = GetComponent<AnimCompleteStory>();
  line_.clear();
  if (!message.hasAnim || !message.cbCompleteAnim || !story_ || !story_->Plays(false)) return;
  const int level = GameData::Instance().CurrentLevelPlay().Value();
  auto chapters = GameData::Instance().HasChapterData() ? GameData::Instance().ChapterData() : nullptr;
  const LevelWordData* data = chapters ? chapters->GetLevelWorDataBy(level) : nullptr;
  const MiniStory* mini = chapters ? chapters->GetMiniStoryBy(level) : nullptr;
  if (data) DressStage(data->nameAnimBg);
  if (story_->animator) story_->animator->SetBool(finaleParameter, data && !data->animInOneScreen);
  auto text = World::Current().resources().Load<TextAsset>(linesPath);
  const StoryLines* lines = text ? ParsedLines(text->text) : nullptr;
  if (!lines) return;
  int index = -1;
  if (mini)
    for (size_t i = 0; i < mini->levelDataText.size(); ++i)
      if (mini->levelDataText[i].level == level) index = static_cast<int>(i);
  line_ = lines->LineFor(mini ? mini->nameStory : std::string(), index, StoryLines::BeatOf(message.nameAnim));
}

// The story object shows the picture of the place object that played the level's background
// scene (hidden by now, its picture kept).
void StoryDirector::DressStage(const std::string& backgroundName) {
  const std::string key = backgroundName.substr(0, backgroundName.find('-'));
  if (key.empty()) return;
  for (auto* place : World::Current().FindObjectsOfType<AnimCompleteStory>(true)) {
    if (place == story_ || place->nameBg.empty() || place->gameObject()->name().find(key) == std::string::npos) continue;
    story_->LoadBG(place->nameBg);
    return;
  }
}

void StoryDirector::say(const std::string& line) {
  if (!story_ || !story_->Plays(false)) return;
  // The tutorial's closing line is shown (or about to be) by the story object itself.
  if (story_->animHasTut || !story_->CompleteShowDialogAnim) return;
  const std::string text = line_.empty() ? line : line_;
  if (text.empty()) return;
  ShowPopupAnimMessage dialog;
  dialog.content = text;
  MessageBus::Default().Publish(dialog);
}

TAVORO_COMPONENT(StoryDirector, "") {
  t.Field("linesPath", &StoryDirector::linesPath);
  t.Field("finaleParameter", &StoryDirector::finaleParameter);
  t.Method("say", &StoryDirector::say);
}

}  // namespace Tavoro
