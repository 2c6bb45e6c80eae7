/*
 * Runs one board of the word game from loading to exit. On waking it picks a playable level, or
 * takes the board left by PlayGivenBoard, builds the answer row and then the letter pool; a
 * per-frame poll holds back the lessons until the boxes and the entry animation are ready. A
 * tapped letter goes through HandleSelectLetter into the next slot, and a full row goes to
 * JudgeRow, which ends the level, credits an extra word or empties the row. currentLetterAnswer
 * and selectingLetterBoxes must stay in step, as picked tile i belongs to slot i. Other screens
 * are reached by bus messages.
 */
#include "gameplay/GameplayManager.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <random>

#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "data/ChapterData.h"
#include "data/GameData.h"
#include "data/SaveLoadDataFromResource.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Device.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"
#include "gameplay/AnswerLetterBox.h"
#include "gameplay/EnumerableExtension.h"
#include "gameplay/GFG.h"
#include "gameplay/GameplayUI.h"
#include "gameplay/SelectLetterBox.h"
#include "messages/Messages.h"
#include "screens/ExtensionMethod.h"
#include "screens/ScreenTransition.h"
#include "screens/SwitchScene.h"
#include "services/analytics/Analytics.h"
#include "services/crash/CrashHandler.h"
#include "story/AnimCompleteStory.h"

namespace Tavoro {

namespace {

constexpr const char* kCameraNode = "Camera";
// After an extra word the pool opens at 1000 ms while the row keeps showing the word until 1500
// ms. After a wrong word both happen at 1500 ms, the span also given to the wrong effect.
constexpr double kExtraPoolBackMs = 1000;
constexpr double kRetryRowEmptyMs = 1500;
constexpr float kWrongEffectMs = 1500;
constexpr int kBrokenLevelsLogged = 10;

// The letters of a word, one string per character (UTF-8 sequences kept whole).
std::vector<std::string> SplitLetters(const std::string& word) {
  std::vector<std::string> out;
  for (size_t i = 0; i < word.size();) {
    const auto c = static_cast<unsigned char>(word[i]);
    // The top bits of the lead byte give the length: 0xC3, the first byte of é, shifted right by 5
    // is 6, so its two bytes stay together. A stray continuation byte counts as one, so i moves on
    // at every turn, and substr stops at the end of a cut-off sequence.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    out.push_back(word.substr(i, len));
    i += len;
  }
  return out;
}

// Works byte by byte. The cast is needed because std::tolower is undefined for negative values,
// which bytes above 0x7F become where char is signed.
std::string ToLower(std::string s) {
  for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

void PlaySound(const char* name) {
  if (auto* sound = SoundManager::singleton()) sound->PlaySound(name);
}

Tutorial& Tutorials() { return GameData::Instance().Tutorials(); }

}  // namespace

bool GameplayManager::vibrate() const { return GameData::Instance().Vibrate().Value(); }

// ---------------------------------------------------------------------------------------------
// Level start

void GameplayManager::Awake() {
  FitCanvasBeforeLayout();
  InitPlay();
  AddTo(MessageBus::Default().Receive<SwitchToNextLevelMessage>([](const SwitchToNextLevelMessage&) {
    spdlog::info("Swtich to next level");
    if (auto* transition = ScreenTransition::Singleton())
      transition->SwitchScreen([] { SwitchScene::LoadGameplay(); });
    else
      SwitchScene::LoadGameplay();
  }));
  AddTo(MessageBus::Default().Receive<BombMessage>([this](const BombMessage&) { HandleUseBomb(); }));
  // Helpers that play on their own (the autoplayer) read the board from this answer, never from
  // this class.
  static int boardsMade = 0;
  // Numbers the managers made in this run, so a receiver of BoardStateMessage can tell a fresh
  // board from the one before it even when both show the same level.
  boardSerial_ = ++boardsMade;
  AddTo(MessageBus::Default().Receive<AskBoardStateMessage>([this](const AskBoardStateMessage&) {
    // A manager that is switched off stays silent, so a question can go unanswered.
    if (!isActiveAndEnabled()) return;
    BoardStateMessage state;
    state.board = boardSerial_;
    state.level = currentLevel;
    state.ready = boardReady_;
    state.animating = isAnimating;
    state.lettersInRow = currentLetterAnswer;
    state.keyWord = mainWord;
    for (const auto& w : dataWord.words) state.words.push_back(w.word);
    MessageBus::Default().Publish(state);
  }));
  BindKeyboard();
}

// The board is laid out from its anchors' places, which follow the canvas size; the canvas may
// take the screen's size only after this object wakes, so it takes it now.
void GameplayManager::FitCanvasBeforeLayout() {
  // Both anchors may sit on one canvas; setting its size twice gives the same result. Nested and
  // world-space canvases are left as they are.
  for (GameObject* anchor : {letterBoxParent, pickLetterParent}) {
    auto* canvas = anchor ? anchor->GetComponentInParent<Canvas>() : nullptr;
    if (!canvas || canvas->gameObject()->parent() || canvas->renderMode == Canvas::RenderMode::WorldSpace) continue;
    auto& t = canvas->transform();
    if (!t.isRect()) t.MakeRect();
    t.SetRootSize(Canvas::ScreenCanvasSize());
  }
}

void GameplayManager::OnEnable() {
  // Every object of the screen exists by now, so the HUD already listens for AnimUIMessage.
  if (enabledOnce_) return;
  // A later disable and enable must keep the running board, so the start sequence runs once.
  // NotifyAnimUIGameplay clears ComleteAnimUI and therefore comes before the poll that waits for
  // it to turn true.
  enabledOnce_ = true;
  auto& tutorial = Tutorials();
  NotifyAnimUIGameplay(tutorial);
  WaitCompleteSpawnObject(tutorial);
  SetAnimBg();
}

void GameplayManager::OnDestroy() {
  answerLetterBoxes.clear();
  pickLetterBoxs.clear();
  selectingLetterBoxes.clear();
}

// A function static outlives the scene, so it can carry a board from the caller to the next
// manager that wakes. It holds one board at most; a second one replaces the first.
std::optional<GameplayManager::GivenBoard>& GameplayManager::PendingBoard() {
  static std::optional<GivenBoard> pending;
  return pending;
}

// Call it before the gameplay scene loads, because InitPlay looks for the board once, during
// Awake.
void GameplayManager::PlayGivenBoard(GivenBoard board) { PendingBoard() = std::move(board); }

// Whichever route is taken, dataWord must be filled first and the answer row built before the
// pool: GeneratePickLetterBox reads the mainWord that GenerateAnswerLetterBox sets.
void GameplayManager::InitPlay() {
  if (auto& pending = PendingBoard()) {
    given_ = std::move(pending);
    // A moved-from optional still counts as holding a value, so without the reset the next normal
    // level would start a given board again.
    pending.reset();
    spdlog::info("Gameplay: playing {}", given_->title);
    // Level 0 is no level: no rage points, no tutorial and no level progress hang on it.
    currentLevel = 0;
    dataWord = given_->board;
    dataWord.LowerCaseTiles();
    GenerateAnswerLetterBox();
    GeneratePickLetterBox();
    return;
  }
  const int level = GameData::Instance().CurrentLevelPlay().Value();
  Analytics::LogEvent("play_lv_", level);
  CrashHandler::SetLevel(level);
  LoadData();
  LoadAnimGameplay();
  GenerateAnswerLetterBox();
  GeneratePickLetterBox();
}

// Ends with a playable level in dataWord, or with AllSolved or NothingPlayable, where dataWord
// stays empty and no boxes are built. With no chapter table last is 0, so the all-solved test is
// skipped and the level files alone decide.
void GameplayManager::LoadData() {
  chapterData = GameData::Instance().ChapterData();
  const int requested = GameData::Instance().CurrentLevelPlay().Value();
  const int last = chapterData ? chapterData->LastLevel() : 0;
  if (last > 0 && requested > last) {
    // Every level is solved: the profile stays one past the last level, so the player goes on
    // there as soon as more levels ship.
    spdlog::info("Level {} is past the last level {}: every level is solved", requested, last);
    board_ = Board::AllSolved;
    currentLevel = requested;
    return;
  }
  currentLevel = ResolvePlayableLevel(requested);
  if (currentLevel == 0) {
    board_ = Board::NothingPlayable;
    // The 0 from ResolvePlayableLevel means that nothing was found. The requested number is put
    // back, since level 0 stands for a given board.
    currentLevel = requested;
    return;
  }
  if (currentLevel != requested) {
    // The HUD, the analytics events and the next level all follow the profile.
    spdlog::warn("Playing level {} instead of level {}", currentLevel, requested);
    GameData::Instance().CurrentLevelPlay().SetValue(currentLevel);
  }
  levelData_ = chapterData ? chapterData->GetLevelWorDataBy(currentLevel) : nullptr;
  if (!levelData_) spdlog::error("Level {} is not in the chapter table; it plays without story and hints", currentLevel);
}

// A level whose file is missing or breaks a rule of play is passed over for the nearest one that
// can be played: earlier levels first, later ones when there is no earlier one. At the frontier
// (a level not solved yet) later levels come first, since every earlier level is already solved
// and its Next would lead straight back here. 0 when no level at all can be played.
int GameplayManager::ResolvePlayableLevel(int requested) {
  int level = requested;
  if (level < 1) {
    spdlog::error("Level {} is below the first level; playing level 1", level);
    level = 1;
  }
  const int last = chapterData ? chapterData->LastLevel() : 0;
  // Without a table the level files are all there is; a few hundred tries find one if any exist.
  const int upper = last > 0 ? last : level + 500;
  int broken = 0;
  // dataWord is replaced only on success, so a candidate that fails leaves nothing half loaded
  // behind.
  auto tryLevel = [&](int candidate) {
    std::string problem;
    auto loaded = SaveLoadDataFromResource::LoadPlayableLevel(candidate, problem);
    if (!loaded) {
      // A few lines tell what is wrong; a whole missing folder must not flood the log.
      if (++broken <= kBrokenLevelsLogged) spdlog::error("Lvls/Level{} cannot be played: {}", candidate, problem);
      return false;
    }
    dataWord = std::move(*loaded);
    return true;
  };
  if (tryLevel(level)) return level;
  // With level 7 broken and the frontier at 7, the tries run 8, 9 and on to the upper limit, then
  // 6 down to 1. A broken level 3 in the same profile gives 2, 1, then 4, 5 and so on.
  const bool frontier = level >= GameData::Instance().HighestLevelPass();
  auto searchDown = [&] {
    for (int c = level - 1; c >= 1; --c)
      if (tryLevel(c)) return c;
    return 0;
  };
  auto searchUp = [&] {
    for (int c = level + 1; c <= upper; ++c)
      if (tryLevel(c)) return c;
    return 0;
  };
  int found = frontier ? searchUp() : searchDown();
  if (!found) found = frontier ? searchDown() : searchUp();
  // With 14 broken files, ten get a line of their own and this one reports 4 more.
  if (broken > kBrokenLevelsLogged) spdlog::error("{} more level files cannot be played", broken - kBrokenLevelsLogged);
  if (!found) dataWord = DataWord{};
  return found;
}

// Brings in a story object for each template whose name occurs in either animation name, so one
// level can load several. It runs during Awake, ahead of SetAnimBg, which searches the world for
// story objects.
void GameplayManager::LoadAnimGameplay() {
  const auto& data = levelWordData();
  if (data.nameAnim.empty() && data.nameAnimBg.empty()) return;
  auto mentions = [&](const char* what) {
    return data.nameAnim.find(what) != std::string::npos || data.nameAnimBg.find(what) != std::string::npos;
  };
  GameObject* camera = World::Current().FindObject(kCameraNode);
  if (!camera) spdlog::error("Gameplay: no \"Camera\" node for the story templates");
  for (const char* name : {"AnimMiniStoryWithSkin", "AnimMiniStory1", "AnimMiniStory0"}) {
    if (!mentions(name)) continue;
    const std::string path = std::string("Prefabs/") + name;
    if (!World::Current().resources().Exists(path)) {
      spdlog::warn("Story template {} is missing; the level plays without it", path);
      continue;
    }
    if (GameObject* story = World::Current().Instantiate(path, camera)) ExtensionMethod::SetObjectInCamRuntime(story, camera);
  }
}

SizeAnswerLetterBox GameplayManager::CalculateSizeAnserLetterBox(int fitSize, int numberElement, int& newFitSize) const {
  SizeAnswerLetterBox size;
  size.number = numberElement;
  const int n = numberElement;
  // Short rows keep the full box size with gaps of 25, so 3 boxes take 3 * width + 50 and the row
  // is as wide as that. From 4 letters on the row width is fixed at fitSize and the boxes shrink
  // to suit.
  if (n < 4) {
    size.width = MaxSizeElementLetter;
    size.spaceX = 25;
    newFitSize = n * size.width + 25 * n - 25;
    return size;
  }
  // This works out as 37 - 4n: 21 for 4 letters, 17 for 5. With fitSize 663 and 4 letters, three
  // gaps take 63 and each box is (663 - 63) / 4 = 150 wide. The division is in whole numbers, so a
  // remainder is dropped.
  const int gap = n * 20 / -5 + 37;
  size.spaceX = static_cast<float>(gap);
  size.width = (fitSize - gap * (n - 1)) / n;
  newFitSize = fitSize;
  return size;
}

// Row includes a partly filled last row, and NumberElementAtLastRow is 0 when the rows come out
// even. 7 letters give 4 columns, one full row and 3 left over, so Row is 2; 12 give three even
// rows of 4; 13 give two rows of 5 and 3 left over, so Row is 3. Counts outside 1 to 15 return the
// grid as constructed.
RowColSpwanPickLetterBox GameplayManager::CalculatorRowColPickLetterBox(int countLetter) {
  RowColSpwanPickLetterBox grid;
  if (countLetter > 15) {
    spdlog::error("Number Letter Over Limmit. Keep Number Letter Small Than 15");
    return grid;
  }
  if (countLetter <= 0) return grid;
  int col = countLetter;
  if (countLetter >= 6 && countLetter <= 8) col = 4;
  else if (countLetter == 9 || countLetter == 10) col = 5;
  else if (countLetter == 11 || countLetter == 12) col = 4;
  else if (countLetter >= 13) col = 5;
  const int rows = countLetter / col;
  grid.Col = col;
  grid.NumberElementAtLastRow = countLetter - rows * col;
  grid.Row = rows + (grid.NumberElementAtLastRow > 0 ? 1 : 0);
  return grid;
}

// Gives the centre of the leftmost box of a row centred on the anchor. Three boxes of 100 with
// gaps of 10 are 320 wide, so around 0 the first centre is -160 + 50 = -110 and the others fall on
// 0 and 110.
float GameplayManager::FirstPosX(float posXParent, float fitSize, float sizeBox) { return posXParent - fitSize / 2 + sizeBox / 2; }

// Gives the centre height of the top row. Two rows of 100 with a gap of 20 are 220 high, so around
// 0 the top row is at 110 - 50 = 60 and the second at -60.
float GameplayManager::FirstPosY(float posYParent, float row, float sizeBox, float spaceY) {
  return (row * sizeBox + (row - 1) * spaceY) / 2 + posYParent - sizeBox / 2;
}

// col counts from 0 but row counts from 1, so row 1 stays at firstY and later rows go down from
// it. Callers must keep to this; the answer row always passes 1.
ConfigPositionTask GameplayManager::PositionBoxLetter(float firstX, float firstY, float posZ, float spaceX, float spaceY,
                                                      float sizeBox, int row, int col) {
  ConfigPositionTask task;
  task.col = col;
  task.row = row;
  task.pos = {firstX + (spaceX + sizeBox) * static_cast<float>(col), firstY - (spaceY + sizeBox) * static_cast<float>(row - 1), posZ};
  return task;
}

// Returns null when the template can't be built; both generators check for that before they use
// the node.
GameObject* GameplayManager::CreateObject(const Prefab& templateBox, GameObject* parent, float sizeBox, Vec3 pos) {
  auto& world = World::Current();
  auto node = world.Build(templateBox.root, templateBox.path);
  if (!node) return nullptr;
  auto& t = node->transform();
  if (!t.isRect()) t.MakeRect();
  t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  t.SetSizeDelta({sizeBox, sizeBox});
  GameObject* raw = world.Attach(std::move(node), parent ? parent->parent() : nullptr);
  // The box lives beside its anchor, in the anchor's parent's space.
  raw->transform().SetLocalPosition(pos);
  return raw;
}

void GameplayManager::GenerateAnswerLetterBox() {
  const Word* key = dataWord.GetMainKeyWord();
  // Set ahead of every early return, because the pool, the lessons and the board state read
  // mainWord even when no row is built. A board without a key word leaves it empty.
  mainWord = key ? key->word : std::string{};
  answerLetterBoxes.clear();
  const auto letters = SplitLetters(mainWord);
  const int n = static_cast<int>(letters.size());
  if (n == 0) return;
  if (!letterBoxParent) {
    spdlog::error("GameplayManager: letterBoxParent is not set; no answer row");
    return;
  }
  int rowWidth = 0;
  const SizeAnswerLetterBox size = CalculateSizeAnserLetterBox(FitSizeForLetterBox, n, rowWidth);
  const Vec3 anchor = letterBoxParent->transform().localPosition();
  const float firstX = FirstPosX(anchor.x, static_cast<float>(rowWidth), static_cast<float>(size.width));
  auto templateBox = World::Current().resources().Load<Prefab>(pathTemplateAnswerLetterBox);
  if (!templateBox) {
    spdlog::error("GameplayManager: answer slot template \"{}\" is missing", pathTemplateAnswerLetterBox);
    return;
  }
  // The first amoutHint slots get true as their last argument: with 2 hints on a 5-letter word
  // these are slots 0 and 1. HandleUseBomb likewise gives its hints from left to right.
  const int hints = levelWordData().amoutHint;
  for (int i = 0; i < n; ++i) {
    const auto place = PositionBoxLetter(firstX, anchor.y, anchor.z, size.spaceX, 0, static_cast<float>(size.width), 1, i);
    GameObject* node = CreateObject(*templateBox, letterBoxParent, static_cast<float>(size.width), place.pos);
    auto* box = node ? node->GetComponent<AnswerLetterBox>() : nullptr;
    // A slot without the component is left out. The row is then shorter than the word, and the
    // poll in WaitCompleteSpawnObject keeps the board from becoming ready.
    if (!box) {
      spdlog::error("GameplayManager: \"{}\" has no AnswerLetterBox", pathTemplateAnswerLetterBox);
      if (node) GameObject::Destroy(node);
      continue;
    }
    node->SetName("AnswerLetterBox" + std::to_string(i));
    // The id is the slot's place in the row. GFG sorts by it and HandleAnswerLetterMessage uses it
    // as an index into answerLetterBoxes, so ids must run from 0 without holes.
    box->IdBox(i);
    box->SetLetter(letters[static_cast<size_t>(i)], nullptr, i < hints);
    AddTo(box->CallbackMes().Subscribe([this](const LetterBoxMessage& m) {
      spdlog::info("answerLetter notice");
      HandleAnswerLetterMessage(m);
    }));
    box->HideLetter();
    answerLetterBoxes.push_back(box);
  }
}

// Gives each letter a random key and sorts by the keys. The stable sort keeps equal keys in source
// order, so the result depends only on the input and on the world's generator, and the same seed
// repeats it.
std::vector<std::string> GameplayManager::ShuffleByKeys(const std::vector<std::string>& letters) {
  std::uniform_int_distribution<int> draw(0, std::numeric_limits<int>::max());
  std::vector<std::pair<int, std::string>> keyed;
  for (const auto& l : letters) keyed.push_back({draw(World::Current().random()), l});
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (auto& k : keyed) out.push_back(std::move(k.second));
  return out;
}

void GameplayManager::GeneratePickLetterBox() {
  pickLetterBoxs.clear();
  std::vector<std::string> source = dataWord.arrayLetters;
  auto& tutorial = Tutorials();
  if (!tutorial.tutorialPlay.Complete) tutorial.tutorialPlay.key = mainWord;
  // The letter lesson points at tiles by position, so it needs the stored order.
  if (shuffleLetterBeforeSpawn && tutorial.tutorialPlay.Complete) source = ShuffleByKeys(source);

  const auto grid = CalculatorRowColPickLetterBox(static_cast<int>(source.size()));
  if (grid.Row == 0) return;
  if (!pickLetterParent) {
    spdlog::error("GameplayManager: pickLetterParent is not set; no letter pool");
    return;
  }
  auto templateBox = World::Current().resources().Load<Prefab>(pathTemplatePickLetterBox);
  if (!templateBox) {
    spdlog::error("GameplayManager: pool tile template \"{}\" is missing", pathTemplatePickLetterBox);
    return;
  }
  const float side = sizePickLetterBox;
  const Vec3 anchor = pickLetterParent->transform().localPosition();
  const float gapX = SpacingXY.x, gapY = SpacingXY.y;
  const float firstY = FirstPosY(anchor.y, static_cast<float>(grid.Row), side, gapY);
  // Lays one row, centred by its own tile count, so a short last row sits in the middle. 13 tiles
  // make rows that begin at indexes 0, 5 and 10, the last one 3 tiles wide. pickLetterBoxs is
  // filled in the order of source, which the letter lesson relies on to find its tiles.
  auto place = [&](int row, int cols, int firstIndex) {
    const float firstX = FirstPosX(anchor.x, static_cast<float>(cols) * side + static_cast<float>(cols - 1) * gapX, side);
    for (int c = 0; c < cols; ++c) {
      const auto task = PositionBoxLetter(firstX, firstY, anchor.z, gapX, gapY, side, row, c);
      GameObject* node = CreateObject(*templateBox, pickLetterParent, side, task.pos);
      if (!node) continue;
      node->SetName("PickLetterBox" + std::to_string(firstIndex + c));
      InitValueForGO(grid, node, source[static_cast<size_t>(firstIndex + c)]);
    }
  };
  const int fullRows = grid.Row - (grid.NumberElementAtLastRow > 0 ? 1 : 0);
  for (int r = 1; r <= fullRows; ++r) place(r, grid.Col, (r - 1) * grid.Col);
  if (grid.NumberElementAtLastRow > 0) place(grid.Row, grid.NumberElementAtLastRow, (grid.Row - 1) * grid.Col);
}

void GameplayManager::InitValueForGO(const RowColSpwanPickLetterBox&, GameObject* letterGO, const std::string& w) {
  auto* box = letterGO ? letterGO->GetComponent<SelectLetterBox>() : nullptr;
  if (!box) {
    spdlog::error("GameplayManager: \"{}\" has no SelectLetterBox", pathTemplatePickLetterBox);
    if (letterGO) GameObject::Destroy(letterGO);
    return;
  }
  // Spare copies of a key letter are marked too: with the key word lemon, two l tiles both count.
  // HandleUseBomb picks only unmarked tiles, so it doesn't take a letter that the word needs.
  box->mainKey = mainWord.find(w) != std::string::npos;
  // This callback is stored on the tile with no subscription to end it, so it checks that the
  // manager is still alive before it touches it.
  auto life = lifetime();
  box->notificationToManager.push_back([this, life](SelectLetterBox* b) {
    if (!life.expired()) CallToSelectLetterBox(b);
  });
  box->SetLetter(w, nullptr, false);
  AddTo(box->CallbackMes().Subscribe([this](const LetterBoxMessage& m) { HandleSelectLetter(m.Alphabet()); }));
  pickLetterBoxs.push_back(box);
}

// Tiles are recorded in the order they are picked, so entry i belongs to slot i.
// HandleAnswerLetterMessage needs that pairing to give the right tiles back.
void GameplayManager::CallToSelectLetterBox(SelectLetterBox* box) { selectingLetterBoxes.push_back(box); }

// ---------------------------------------------------------------------------------------------
// Entry-animation handshake

void GameplayManager::NotifyAnimUIGameplay(Tutorial& tutorial) {
  // Cleared before the message goes out, since a listener may report back from inside Publish.
  ComleteAnimUI = false;
  AnimUIMessage message;
  message.trigger = "In";
  auto life = lifetime();
  message.action = [this, life](int, TypeCompleteGamplayUIAnim type) {
    if (life.expired()) return;
    const auto& t = Tutorials();
    const bool playDone = t.tutorialPlay.Complete;
    const bool bombDone = t.tutorialUseBomb.Complete;
    // The part that opens the board depends on the lesson still ahead: GamePlay counts while the
    // letter lesson is open, BombBtn while the bomb lesson is open, and with both done whichever
    // part reports first. The lessons are read when the report comes, not when it is asked for.
    if ((type == TypeCompleteGamplayUIAnim::GamePlay && !playDone) || (type == TypeCompleteGamplayUIAnim::BombBtn && !bombDone) ||
        (playDone && bombDone))
      ComleteAnimUI = true;
  };
  // With no listener the action would never be called, and the ready poll would wait for ever.
  if (MessageBus::Default().SubscriberCount<AnimUIMessage>() == 0) {
    spdlog::warn("Gameplay: nothing plays the entry animation; the board is ready at once");
    ComleteAnimUI = true;
  }
  MessageBus::Default().Publish(message);
  // While the bomb lesson is ahead only the bomb button shows; otherwise all three buttons appear
  // or stay hidden together, by whether that lesson is done.
  if (tutorial.tutorialUseBomb.ConditionTutorial([this] { return BombTutorialCondition(false); }))
    SetBoosterButtons(true, false);
  else
    SetBoosterButtons(tutorial.tutorialUseBomb.Complete, tutorial.tutorialUseBomb.Complete);
}

void GameplayManager::WaitCompleteSpawnObject(Tutorial&) {
  // Looks again in each frame while the callback returns true, and ends on false. Every box must
  // exist and the entry animation must have reported. An unplayable level has no key word and no
  // letters, so both counts match at 0 and it gets through to ShowNoBoard.
  World::Current().scheduler().EveryFrame(lifetime(), [this] {
    if (boardReady_) return false;
    if (SplitLetters(mainWord).size() != answerLetterBoxes.size()) return true;
    if (pickLetterBoxs.size() != dataWord.arrayLetters.size()) return true;
    if (!ComleteAnimUI) return true;
    boardReady_ = true;
    if (given_ && gameplayUI && gameplayUI->level) gameplayUI->level->SetText(given_->title);
    if (board_ != Board::Playing) {
      ShowNoBoard();
      return false;
    }
    // JudgeRow joins the letters in vector order, so the slots must stand from left to right
    // before the first letter goes in.
    std::sort(answerLetterBoxes.begin(), answerLetterBoxes.end(), GFG{});
    StartLetterTutorialIfDue();
    if (!StartBombTutorialIfDue()) {
      const bool bombDone = Tutorials().tutorialUseBomb.Complete;
      SetBoosterButtons(bombDone, bombDone);
    }
    return false;
  });
}

void GameplayManager::ShowNoBoard() {
  if (board_ == Board::AllSolved) {
    MessageBus::Default().Publish(GameCompleteMessage{});
    return;
  }
  MessageBus::Default().Publish(ShowPopupTutorialMessage{
      "No level can be played: the game's level files are missing or damaged. Reinstalling the game brings them back."});
  World::Current().ReportFailure("no level can be played");
}

void GameplayManager::SetAnimBg() {
  const auto& data = levelWordData();
  const bool hasAnim = data.hasAnimBg();
  AnimStoryMessage message;
  message.hasAnim = hasAnim;
  message.chapterID = chapterData ? chapterData->GetChapterIndexBy(currentLevel) : -1;
  message.nameAnim = data.nameAnimBg;
  // The message is published even for a level without a background scene, with hasAnim false, and
  // the search for a story object comes only once it is out.
  MessageBus::Default().Publish(message);
  // Until a story object is on screen to play the background scene, the board keeps its
  // picture background instead of a dimmed empty stage.
  const bool plays = hasAnim && StoryObjectPlays(true);
  if (hasAnim && !plays) spdlog::warn("No story object plays background \"{}\"; the board keeps its picture", data.nameAnimBg);
  if (gameplayUI) gameplayUI->SetBgAAnim(plays);
}

bool GameplayManager::StoryObjectPlays(bool background) const {
  for (auto* story : World::Current().FindObjectsOfType<AnimCompleteStory>(true))
    if (story->Plays(background)) return true;
  return false;
}

// Deals the tiles' present places out again at random, so each place gets one tile; pickLetterBoxs
// itself keeps its order. It does nothing during a lesson, whose hand points at a fixed place, or
// while a shuffle is running, when tiles are between places and those passing positions would
// become targets.
void GameplayManager::ShufflePositionPickLetter() {
  if (Tutorials().isPlayingTut() || isAnimating) return;
  if (pickLetterBoxs.empty() || !pickLetterParent) return;
  std::uniform_int_distribution<int> draw(0, std::numeric_limits<int>::max());
  std::vector<std::pair<int, Vec3>> keyed;
  for (auto* tile : pickLetterBoxs) keyed.push_back({draw(World::Current().random()), tile->transform().position()});
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  isAnimating = true;
  // All places were read above, before any tile is moved to this common start. With draws 9, 2 and
  // 5 for places A, B and C, the sorted order is B, C, A, which goes to tiles 0, 1 and 2.
  const Vec3 from = pickLetterParent->transform().position();
  auto life = lifetime();
  for (size_t k = 0; k < pickLetterBoxs.size(); ++k) {
    GameObject* go = pickLetterBoxs[k]->gameObject();
    const Vec3 target = keyed[k].second;
    go->transform().SetPosition(from);
    Tw::Move(go, target, durationAnimShuffle)->OnComplete([this, life] {
      if (life.expired()) return;
      spdlog::info("Complete Move");
      isAnimating = false;
    });
    // 720 degrees is two full turns, so the tile ends at the angle it began with.
    Tw::LocalRotate(go, go->transform().localEulerAngles() + Vec3{0, 0, 720}, durationAnimShuffle, RotateMode::FastBeyond360);
  }
}

// ---------------------------------------------------------------------------------------------
// Letter entry and judging

void GameplayManager::HandleSelectLetter(const std::string& letter) {
  const int slots = static_cast<int>(answerLetterBoxes.size());
  // currentLetterAnswer is the index of the next empty slot and equals slots when the row is full.
  // Letters that arrive between the last tap and EmptyRow are dropped here.
  if (currentLetterAnswer >= slots) return;
  // Only a running lesson guides the taps: a later level with the lesson never finished (a store
  // that lost its record) plays freely, and its solve marks the lesson done.
  if (Tutorials().tutorialPlay.playingTut()) TutorialLetterStep(letter);
  answerLetterBoxes[static_cast<size_t>(currentLetterAnswer)]->ShowLetter(letter);
  if (currentLetterAnswer + 1 < slots) answerLetterBoxes[static_cast<size_t>(currentLetterAnswer + 1)]->SetInsertBtn(true);
  ++currentLetterAnswer;
  // The whole pool locks once the row is full. The timers in OnExtraWord and OnWrongWord open it
  // again; after the key word it stays locked.
  if (currentLetterAnswer >= slots)
    for (auto* tile : pickLetterBoxs)
      if (tile->CanClickObject()) tile->CanClickButton(false);
  // On a 5-letter word the fifth letter raises the counter from 4 to 5 and has the row judged.
  // Further letters stop at the check above, so a row is judged once.
  if (currentLetterAnswer == slots) JudgeRow();
}

void GameplayManager::JudgeRow() {
  std::string w;
  for (auto* slot : answerLetterBoxes) w += slot->Letter();
  // The word lists are compared with the exact text, so case is levelled first. word is set
  // whenever CheckWordsFound returns true, so the later branches can read through it.
  w = ToLower(w);
  const Word* word = nullptr;
  if (!CheckWordsFound(w, word)) OnWrongWord();
  else if (word->MainKeyWord()) OnKeyWord();
  else OnExtraWord(w);
}

// Returns true for any word of the board, whether or not it was found before. Only an extra word
// that the profile's store doesn't hold yet sends the sparkle message and is added; a repeat or
// the key word returns earlier. The popup's list takes each word once.
bool GameplayManager::CheckWordsFound(const std::string& w, const Word*& word) {
  word = dataWord.CheckWord(w);
  if (!word) return false;
  if (std::find(extraWordInCurrentLevel.begin(), extraWordInCurrentLevel.end(), w) == extraWordInCurrentLevel.end())
    extraWordInCurrentLevel.push_back(w);
  auto extra = GameData::Instance().ExtraWordData();
  if ((extra && extra->Contains(w)) || word->MainKeyWord()) return true;
  MessageBus::Default().Publish(EffectExtraUIMessage{});
  if (extra) extra->AddNewExtra(w);
  return true;
}

// The message points at this manager's own list instead of a copy, so a receiver must not use the
// pointer after the manager is gone.
void GameplayManager::ShowExtraWordPopup() {
  ShowExtraWordMessage message;
  message.listExtraWord = &extraWordInCurrentLevel;
  MessageBus::Default().Publish(message);
}

// The lesson, the rage points and the won level are recorded before any animation starts, so
// leaving the screen during the effects doesn't lose them. The poll at the end then carries the
// board through its closing animations.
void GameplayManager::OnKeyWord() {
  spdlog::info("Complete Level");
  auto& tutorial = Tutorials();
  // A given board is no level: it neither ends a lesson nor counts as a level won.
  if (!given_) tutorial.tutorialPlay.SetDoneTut();
  if (!given_ && !tutorial.tutorialPlay.Complete) {
    tutorial.tutorialPlay.Complete = true;
    ShowDialogMessage dialog;
    dialog.hasTut = true;
    MessageBus::Default().Publish(dialog);
    MessageBus::Default().Publish(ShowPopupTutorialMessage{});
  }
  auto& profile = GameData::Instance();
  if (!given_) Analytics::LogEvent("win_lv_", profile.CurrentLevelPlay().Value());
  PlaySound("correct_key");
  // Only a win at the frontier pays rage points and marks the level. A replay of an older level
  // goes straight on to the effects.
  if (!given_ && currentLevel == profile.HighestLevelPass()) {
    if (auto rage = profile.RagePoint()) {
      RagePointConfig next = rage->CurrentRagePointConfig().Value();
      next.currentRagePoint += ragePoint;
      rage->CurrentRagePointConfig().SetValue(next);
    }
    profile.MarkLevelWon(currentLevel);
  }
  // The slot effects, the exit message and the poll each hold a reference, so a callback that
  // comes late still writes to live memory even when the manager is gone.
  auto flags = std::make_shared<Completion>();
  for (auto* slot : answerLetterBoxes) slot->EffectCorrect([flags] { flags->completeAnimBtnAnswerLetter = true; });
  // Works in two steps: the slots' effect starts the exit animation, and the GamePlay part of that
  // animation leads to FinishLevel. The poll keeps running, so each flag is cleared before its
  // step; left set, it would repeat the step in the next frame.
  World::Current().scheduler().EveryFrame(lifetime(), [this, flags] {
    if (flags->completeAnimBtnAnswerLetter) {
      flags->completeAnimBtnAnswerLetter = false;
      AnimUIMessage out;
      out.trigger = "Out";
      // Only the board's own part ends the exit; the other parts may report after it in any order.
      out.action = [flags](int, TypeCompleteGamplayUIAnim type) {
        if (type == TypeCompleteGamplayUIAnim::GamePlay) flags->completeAnimOutUI = true;
      };
      // Nobody would set the exit flag without a listener. Setting it here lets the check below
      // finish the level in the same frame.
      if (MessageBus::Default().SubscriberCount<AnimUIMessage>() == 0) {
        spdlog::warn("Gameplay: nothing plays the exit animation; the level completes at once");
        flags->completeAnimOutUI = true;
      }
      MessageBus::Default().Publish(out);
    }
    if (flags->completeAnimOutUI) {
      flags->completeAnimOutUI = false;
      FinishLevel();
    }
    return true;
  });
}

// A given board ends at its own callback and touches no level data. A level without a story sends
// WinMessage here, and one with a story leaves that message to PublishStory.
void GameplayManager::FinishLevel() {
  if (given_) {
    if (given_->solved) given_->solved();
    return;
  }
  GameData::Instance().CurrentLevelPlay().SetValue(currentLevel);
  if (levelData_) levelData_->Complete = true;
  const auto& data = levelWordData();
  if (!data.hasAnim()) {
    MessageBus::Default().Publish(WinMessage{});
    return;
  }
  if (!data.animInOneScreen) {
    if (auto* transition = ScreenTransition::Singleton()) {
      // The switch runs its callback later, when this manager may already be gone, so life is
      // tested before any member is used.
      auto life = lifetime();
      transition->SwitchScreen([this, life]() -> AsyncOperationPtr {
        if (life.expired()) return nullptr;
        const bool plays = PublishStory();
        // The story's stage replaces the background picture; without a story it stays.
        if (gameplayUI) gameplayUI->SetBgAAnim(plays, !plays);
        return nullptr;
      });
      return;
    }
    spdlog::error("Gameplay: no screen transition; the story plays on this screen");
  }
  // On this route the stage is cleared for the story before it is asked to play; if no story
  // object takes it, the picture background is put back.
  if (gameplayUI) gameplayUI->SetBgAAnim(true, false);
  if (!PublishStory() && gameplayUI) gameplayUI->SetBgAAnim(false, true);
}

// WinMessage goes out on both outcomes: from the story's completion callback when this returns
// true, or from here when it returns false. Callers use the result only to choose the background
// and must not send the message themselves.
bool GameplayManager::PublishStory() {
  const auto& data = levelWordData();
  AnimStoryMessage story;
  story.hasAnim = true;
  story.nameAnim = data.nameAnim;
  story.chapterID = chapterData ? chapterData->GetChapterIndexBy(currentLevel) : -1;
  // The callback captures nothing, so it works even when the story ends after this manager is
  // gone.
  story.cbCompleteAnim = [] { MessageBus::Default().Publish(WinMessage{}); };
  MessageBus::Default().Publish(story);
  if (StoryObjectPlays(false)) return true;
  // Without a story object nothing would ever call the completion back.
  spdlog::warn("No story object plays \"{}\"; the level goes on to its win screen", data.nameAnim);
  MessageBus::Default().Publish(WinMessage{});
  return false;
}

void GameplayManager::OnExtraWord(const std::string& w) {
  spdlog::info("Find Extra Word");
  PlaySound("extra_word_sound");
  for (auto* slot : answerLetterBoxes) slot->EffectExtra();
  auto& scheduler = World::Current().scheduler();
  // The word is copied into the timer, because w refers to a local string of JudgeRow that no
  // longer exists when the timer fires.
  scheduler.AfterMs(kExtraPoolBackMs, lifetime(), [this, w] {
    for (auto* tile : pickLetterBoxs)
      if (tile->CanClickObject()) tile->CanClickButton(true);
    for (auto* tile : selectingLetterBoxes) tile->CheckWord(w);
    // An empty list makes the first tile of the next word entry 0 again, in line with slot 0.
    selectingLetterBoxes.clear();
  });
  scheduler.AfterMs(kRetryRowEmptyMs, lifetime(), [this] { EmptyRow(); });
}

void GameplayManager::OnWrongWord() {
  spdlog::info("SAI ROI");
  ++countWrongAnswer;
  // Sent on the third wrong word and again on each one after it, since the counter isn't set back
  // here.
  if (countWrongAnswer >= 3) MessageBus::Default().Publish(WrongManyTimesMessage{true});
  Analytics::LogEvent("wrong_lv_", GameData::Instance().CurrentLevelPlay().Value());
  PlaySound("wrong_key");
  if (vibrate()) Device::Vibrate();
  for (auto* slot : answerLetterBoxes) slot->EffectWrong(kWrongEffectMs);
  auto& scheduler = World::Current().scheduler();
  // Used tiles go back to the pool at the moment the row empties, unlike after an extra word,
  // where the pool opens half a second earlier. The list is cleared last, after each used tile has
  // shown its letter again.
  scheduler.AfterMs(kRetryRowEmptyMs, lifetime(), [this] {
    for (auto* used : selectingLetterBoxes) {
      for (auto* tile : pickLetterBoxs)
        if (tile->CanClickObject()) tile->CanClickButton(true);
      used->ShowText();
    }
    selectingLetterBoxes.clear();
  });
  // Started after the timer above, so it fires after it.
  scheduler.AfterMs(kRetryRowEmptyMs, lifetime(), [this] { EmptyRow(); });
}

// Resets the slots only. The tiles in selectingLetterBoxes are handled by the timers that
// OnExtraWord and OnWrongWord start before this one.
void GameplayManager::EmptyRow() {
  currentLetterAnswer = 0;
  for (auto* slot : answerLetterBoxes) slot->HideLetter();
}

void GameplayManager::HandleAnswerLetterMessage(const LetterBoxMessage& message) {
  const int k = message.IdBox();
  const int slots = static_cast<int>(answerLetterBoxes.size());
  if (k < 0 || k >= slots) return;
  // Tapping slot 1 in a row that holds 4 letters hides slot 1 and all after it, gives picked tiles
  // 1 to 3 back to the pool and cuts the list to one entry. The next letter then lands in slot 1.
  currentLetterAnswer = k;
  for (int j = k; j < slots; ++j) answerLetterBoxes[static_cast<size_t>(j)]->HideLetter();
  // The caret moves to the slot that takes the next letter.
  if (k > 0) answerLetterBoxes[static_cast<size_t>(k)]->SetInsertBtn(true);
  for (size_t i = static_cast<size_t>(k); i < selectingLetterBoxes.size(); ++i) {
    for (auto* tile : pickLetterBoxs)
      if (tile->CanClickObject()) tile->CanClickButton(true);
    selectingLetterBoxes[i]->ShowText();
  }
  if (selectingLetterBoxes.size() > static_cast<size_t>(k)) selectingLetterBoxes.resize(static_cast<size_t>(k));
}

// ---------------------------------------------------------------------------------------------
// Booster

void GameplayManager::HandleUseBomb() {
  const int slots = static_cast<int>(answerLetterBoxes.size());
  int idx = 0;
  // idx is the slot after the last hinted one: hints in slots 0 and 1 give 2. If the last slot is
  // hinted, or there are no slots, idx reaches slots and the press ends before a bomb or coin is
  // spent.
  for (int i = 0; i < slots; ++i)
    if (answerLetterBoxes[static_cast<size_t>(i)]->showHint) idx = i + 1;
  if (idx >= slots) {
    spdlog::info("Dont Have Hint Key To Show");
    return;
  }
  auto& profile = GameData::Instance();
  // A bomb in stock is used before coins. When neither covers the press, the shop opens and the
  // board stays as it is.
  if (profile.Bomb().Value() >= 1) {
    profile.Bomb().SetValue(profile.Bomb().Value() - 1);
  } else if (profile.Coin().Value() > coinUseBomb) {
    profile.Coin().SetValue(profile.Coin().Value() - coinUseBomb);
  } else {
    MessageBus::Default().Publish(ShowShopMessage{});
    return;
  }
  std::vector<SelectLetterBox*> candidates;
  for (auto* tile : pickLetterBoxs)
    if (!tile->mainKey && tile->CanClickObject()) candidates.push_back(tile);
  // The count is taken before this press has its effect. A press takes up to two tiles, so 3
  // candidates leave one and the value is false; with 2, 1 or 0 no candidate remains for the next
  // press and it is true.
  MessageBus::Default().Publish(BombChangeIconMessage{candidates.size() < 3});
  PlaySound("destroy_word_sound");
  if (candidates.empty()) {
    // With no tile left to remove, the same press reveals a letter instead. idx is below slots at
    // this point, so the row has at least one slot and both indexes are valid.
    answerLetterBoxes[static_cast<size_t>(idx)]->ShowHint();
    answerLetterBoxes[0]->OnClick();
  } else {
    // PickRandom takes the front of a shuffled copy, so two picks are two different tiles.
    const size_t count = candidates.size() > 1 ? 2 : 1;
    for (auto* tile : EnumerableExtension::PickRandom(candidates, count, World::Current().random())) tile->SetBombActive();
  }
  TutorialBoosterSteps();
}

// ---------------------------------------------------------------------------------------------
// Guided steps

void GameplayManager::SetLockAll(bool locked) {
  // Lessons lock everything first and free the wanted tile afterwards; in the other order this
  // loop would lock that tile again.
  for (auto* slot : answerLetterBoxes) slot->SetTutorial(locked);
  for (auto* tile : pickLetterBoxs) tile->SetTutorial(locked);
}

void GameplayManager::SetBoosterButtons(bool bomb, bool others) {
  if (!gameplayUI) return;
  if (gameplayUI->btnBomb) gameplayUI->btnBomb->SetActive(bomb);
  if (gameplayUI->btnAds) gameplayUI->btnAds->SetActive(others);
  if (gameplayUI->btnSpin) gameplayUI->btnSpin->SetActive(others);
}

bool GameplayManager::BombTutorialCondition(bool exactlyLevel2) const {
  // Called with false at the entry, where any level from 2 on qualifies, and with true to start
  // the lesson, which needs level 2 itself. Spare tiles are required as well: a 5-letter word with
  // 5 tiles leaves the bomb nothing to remove.
  const bool level = exactlyLevel2 ? currentLevel == 2 : currentLevel >= 2;
  return level && Tutorials().tutorialPlay.Complete && dataWord.arrayLetters.size() > SplitLetters(mainWord).size();
}

void GameplayManager::PointHandAt(GameObject* node) {
  TutorialHandMessage hand;
  if (node) hand.pos = node->transform().position();
  MessageBus::Default().Publish(hand);
}

void GameplayManager::StartLetterTutorialIfDue() {
  auto& play = Tutorials().tutorialPlay;
  if (!play.ConditionTutorial([this] { return currentLevel == 1; })) return;
  play.SetBeginTut();
  SetLockAll(true);
  // Tile 0 is the first one to tap. The pool was built in its stored order for an open lesson, so
  // the position can be relied on.
  if (!pickLetterBoxs.empty()) pickLetterBoxs[0]->SetTutorial(false);
  MessageBus::Default().Publish(ShowPopupTutorialMessage{"Select Letter To Answer Box"});
  if (!pickLetterBoxs.empty()) PointHandAt(pickLetterBoxs[0]->gameObject());
}

// Returns true only when the lesson has started. It has then set the booster buttons itself, and
// the caller must not set them again.
bool GameplayManager::StartBombTutorialIfDue() {
  auto& bomb = Tutorials().tutorialUseBomb;
  if (!bomb.ConditionTutorial([this] { return BombTutorialCondition(true); })) return false;
  bomb.SetBeginTut();
  SetLockAll(true);
  SetBoosterButtons(true, false);
  MessageBus::Default().Publish(ShowPopupTutorialMessage{"Use Bomb To Remove Some Letter"});
  PointHandAt(gameplayUI ? gameplayUI->btnBomb : nullptr);
  return true;
}

void GameplayManager::StartHintTutorial() {
  spdlog::info("Start tutorialUseHint");
  Tutorials().tutorialUseHint.SetBeginTut();
  SetLockAll(true);
  SetBoosterButtons(true, false);
  MessageBus::Default().Publish(ShowPopupTutorialMessage{"Use Hint To Show Correct Letter"});
  // The hint lesson points at the bomb button because HandleUseBomb gives a hint from that same
  // button once no removable tile is left.
  PointHandAt(gameplayUI ? gameplayUI->btnBomb : nullptr);
}

void GameplayManager::TutorialLetterStep(const std::string& letter) {
  const int i = Tutorials().tutorialPlay.CheckLetter(letter);
  // All tiles lock before the next one is freed, so a single tile takes taps at each step.
  for (auto* tile : pickLetterBoxs) tile->SetTutorial(true);
  // This runs before HandleSelectLetter moves the counter on, so currentLetterAnswer is still the
  // slot being filled. In a 5-letter word 4 means that the last letter is going in and the hand
  // can be hidden.
  const bool lastSlot = currentLetterAnswer == static_cast<int>(answerLetterBoxes.size()) - 1;
  if (i < static_cast<int>(pickLetterBoxs.size()) && !lastSlot) {
    auto* next = pickLetterBoxs[static_cast<size_t>(i)];
    next->SetTutorial(false);
    PointHandAt(next->gameObject());
    return;
  }
  TutorialHandMessage hide;
  hide.complete = true;
  MessageBus::Default().Publish(hide);
}

// Called at the end of a press that was paid for. A press that found every slot hinted, or that
// opened the shop, has returned earlier and moves no lesson on.
void GameplayManager::TutorialBoosterSteps() {
  auto& tutorial = Tutorials();
  // The hint step ends before the bomb step is looked at, so the press that ends the bomb step
  // starts the hint step without ending it too.
  if (tutorial.tutorialUseHint.playingTut()) {
    // Complete is tested before it is set below, so the dialog comes only the first time the
    // lesson ends.
    if (!tutorial.tutorialUseHint.Complete) MessageBus::Default().Publish(ShowDialogMessage{true});
    tutorial.tutorialUseHint.SetDoneTut();
    tutorial.tutorialUseHint.Complete = true;
    SetLockAll(false);
    TutorialHandMessage hide;
    hide.complete = true;
    MessageBus::Default().Publish(hide);
    MessageBus::Default().Publish(ShowPopupTutorialMessage{});
  }
  if (tutorial.tutorialUseBomb.playingTut()) {
    tutorial.tutorialUseBomb.SetDoneTut();
    tutorial.tutorialUseBomb.Complete = true;
    // The hint lesson follows straight on from the bomb lesson, on the same level 2 board.
    const bool hintDue = currentLevel == 2 && tutorial.tutorialPlay.Complete;
    spdlog::info("tutorialUseHint {}", hintDue ? "True" : "False");
    if (tutorial.tutorialUseHint.ConditionTutorial([hintDue] { return hintDue; })) StartHintTutorial();
  }
}

// ---------------------------------------------------------------------------------------------
// Keyboard play: the same operations as taps, so every lock and tutorial rule holds.

void GameplayManager::BindKeyboard() {
  AddTo(UiInput::OnText([this](const std::string& text) { return TypeLetter(text); }));
  AddTo(UiInput::OnKey([this](const std::string& key) {
    if (key == "Backspace") {
      // With 3 letters in the row the counter is 3, and the click goes to slot 2, the last one
      // filled. On an empty row nothing is clicked, but the key still counts as handled.
      if (currentLetterAnswer > 0 && currentLetterAnswer <= static_cast<int>(answerLetterBoxes.size()))
        answerLetterBoxes[static_cast<size_t>(currentLetterAnswer - 1)]->OnClick();
      return true;
    }
    if (key == "Space") {
      ShufflePositionPickLetter();
      return true;
    }
    return false;
  }));
}

bool GameplayManager::TypeLetter(const std::string& text) {
  // Takes a single one-byte letter; a character of several UTF-8 bytes fails the size test and is
  // reported as not handled.
  if (text.size() != 1 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  const std::string letter = ToLower(text);
  for (auto* tile : pickLetterBoxs) {
    // Tiles that are locked, used by a lesson or in an effect are passed over, so where two tiles
    // carry the same letter the first one still open is clicked.
    if (!tile->CanClickObject() || !tile->canClick || tile->tutorial || tile->animEffect) continue;
    if (ToLower(tile->Letter()) != letter) continue;
    tile->OnClick();
    return true;
  }
  return false;
}

// Each member is registered under a quoted name. Renaming the C++ member leaves that name
// unchanged, while editing the string changes the name by which the member is found.
TAVORO_COMPONENT(GameplayManager, "") {
  t.Field("pathTemplateAnswerLetterBox", &GameplayManager::pathTemplateAnswerLetterBox);
  t.Field("pathTemplatePickLetterBox", &GameplayManager::pathTemplatePickLetterBox);
  t.Field("letterBoxParent", &GameplayManager::letterBoxParent);
  t.Field("pickLetterParent", &GameplayManager::pickLetterParent);
  t.Field("shuffleLetterBeforeSpawn", &GameplayManager::shuffleLetterBeforeSpawn);
  t.Field("coinUseBomb", &GameplayManager::coinUseBomb);
  t.Field("ragePoint", &GameplayManager::ragePoint);
  t.Field("FitSizeForLetterBox", &GameplayManager::FitSizeForLetterBox);
  t.Field("MaxSizeElementLetter", &GameplayManager::MaxSizeElementLetter);
  t.Field("durationAnimShuffle", &GameplayManager::durationAnimShuffle);
  t.Field("sizePickLetterBox", &GameplayManager::sizePickLetterBox);
  t.Field("SpacingXY", &GameplayManager::SpacingXY);
  t.Field("gameplayUI", &GameplayManager::gameplayUI);
  t.Method("ShufflePositionPickLetter", &GameplayManager::ShufflePositionPickLetter);
  t.Method("ShowExtraWordPopup", &GameplayManager::ShowExtraWordPopup);
}

}  // namespace Tavoro
