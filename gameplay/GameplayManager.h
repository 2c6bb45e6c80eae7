#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataWord.h"
#include "data/LevelWordData.h"
#include "engine/core/Math.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"
#include "gameplay/ConfigPositionTask.h"
#include "gameplay/RowColSpwanPickLetterBox.h"
#include "gameplay/SizeAnswerLetterBox.h"

namespace Tavoro {

class AnswerLetterBox;
class ChapterData;
class GameObject;
class GameplayUI;
class LetterBoxMessage;
class SelectLetterBox;
class Tutorial;
class Word;

// The level controller of the gameplay screen: builds the level's board (answer row and letter
// pool), takes letters from the pool into the row, judges the row, runs the bomb-or-hint booster
// and the guided steps of levels 1 and 2, and moves on to the next level. One per screen; the
// screen is loaded afresh for every level.
class GameplayManager : public Component {
 public:
  // Settings (construction defaults; the scene sets its own).
  std::string pathTemplateAnswerLetterBox;
  std::string pathTemplatePickLetterBox;
  // Anchor of the answer row; slots are centred on its local position (as its siblings).
  GameObject* letterBoxParent = nullptr;
  // Anchor of the pool; also where shuffled tiles fly out from.
  GameObject* pickLetterParent = nullptr;
  bool shuffleLetterBeforeSpawn = false;
  int coinUseBomb = 60;
  int ragePoint = 10;
  // Width of the answer row for key words of 4 letters or more.
  int FitSizeForLetterBox = 550;
  // Slot side for key words of 3 letters or fewer.
  int MaxSizeElementLetter = 300;
  float durationAnimShuffle = 1;
  float sizePickLetterBox = 150;
  // x: gap between pool columns, y: gap between pool rows.
  Vec2 SpacingXY{};
  GameplayUI* gameplayUI = nullptr;

  // Run-time state.
  int currentLevel = 1;
  DataWord dataWord;
  std::shared_ptr<ChapterData> chapterData;
  std::string mainWord;
  std::vector<AnswerLetterBox*> answerLetterBoxes;
  std::vector<SelectLetterBox*> pickLetterBoxs;
  // Tiles taken into the row, in the order taken: entry i fills slot i.
  std::vector<SelectLetterBox*> selectingLetterBoxes;
  int currentLetterAnswer = 0;
  std::vector<std::string> extraWordInCurrentLevel;
  int countWrongAnswer = 0;
  bool isAnimating = false;
  bool ComleteAnimUI = false;

  // The profile's vibration setting.
  bool vibrate() const;

  // A board made by the game rather than read from a level file (the daily puzzle). The next
  // gameplay screen plays it once in place of the current level: no story, no hints, no tutorial,
  // and the level progress stays as it is. `title` replaces the HUD's level label; `solved` runs
  // once the key word's correct effect and the board's exit have played.
  struct GivenBoard {
    DataWord board;
    std::string title;
    std::function<void()> solved;
  };
  static void PlayGivenBoard(GivenBoard board);
  // The screen plays a given board.
  bool PlaysGivenBoard() const { return given_.has_value(); }

  // Level start (run when the screen object is created).
  void InitPlay();
  void LoadData();
  void LoadAnimGameplay();
  void GenerateAnswerLetterBox();
  void GeneratePickLetterBox();

  // Layout.
  SizeAnswerLetterBox CalculateSizeAnserLetterBox(int fitSize, int numberElement, int& newFitSize) const;
  static RowColSpwanPickLetterBox CalculatorRowColPickLetterBox(int countLetter);
  static float FirstPosX(float posXParent, float fitSize, float sizeBox);
  static float FirstPosY(float posYParent, float row, float sizeBox, float spaceY);
  static ConfigPositionTask PositionBoxLetter(float firstX, float firstY, float posZ, float spaceX, float spaceY, float sizeBox,
                                              int row, int col);
  // A box from the template, sizeBox square, centred anchors, placed at pos as a sibling of `parent`.
  GameObject* CreateObject(const Prefab& templateBox, GameObject* parent, float sizeBox, Vec3 pos);
  // Wires one pool tile: key-word flag, tap callbacks, letter, stream; appends it to the pool.
  void InitValueForGO(const RowColSpwanPickLetterBox& rowColPickLetterBox, GameObject* letterGO, const std::string& w);
  void CallToSelectLetterBox(SelectLetterBox* box);

  // Entry-animation handshake and the background story (run once the screen is first enabled).
  void NotifyAnimUIGameplay(Tutorial& tutorial);
  void WaitCompleteSpawnObject(Tutorial& tutorial);
  void SetAnimBg();

  // Sends every tile flying from the pool anchor to a shuffled place; ignored during a tutorial
  // or while tiles are still flying.
  void ShufflePositionPickLetter();

  // Letter entry and judging.
  void HandleSelectLetter(const std::string& letter);
  void HandleAnswerLetterMessage(const LetterBoxMessage& message);
  bool CheckWordsFound(const std::string& w, const Word*& word);
  void ShowExtraWordPopup();

  // The booster: removes up to two decoys, or reveals the next letter once no decoy is left.
  void HandleUseBomb();

  // The level entry in the chapter table (a neutral entry when the level is not in the table).
  const LevelWordData& levelWordData() const { return levelData_ ? *levelData_ : noLevelData_; }
  // The board waited for the entry animation and is ready for play.
  bool BoardReady() const { return boardReady_; }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  struct Completion {
    bool completeAnimBtnAnswerLetter = false;
    bool completeAnimOutUI = false;
  };
  int ResolvePlayableLevel(int requested);
  // Instead of a board: every level solved, or no level that can be played at all.
  enum class Board { Playing, AllSolved, NothingPlayable };
  void ShowNoBoard();
  void JudgeRow();
  void OnKeyWord();
  void OnExtraWord(const std::string& w);
  void OnWrongWord();
  void EmptyRow();
  void FinishLevel();
  // Publishes the level's story; false (and the win screen at once) when no story object plays it.
  bool PublishStory();
  // Some story object is on screen playing the background scene (true) or the story (false).
  bool StoryObjectPlays(bool background) const;
  void SetLockAll(bool locked);
  void SetBoosterButtons(bool bomb, bool others);
  bool BombTutorialCondition(bool exactlyLevel2) const;
  void StartLetterTutorialIfDue();
  bool StartBombTutorialIfDue();
  void StartHintTutorial();
  void TutorialLetterStep(const std::string& letter);
  void TutorialBoosterSteps();
  void PointHandAt(GameObject* node);
  void BindKeyboard();
  void FitCanvasBeforeLayout();
  bool TypeLetter(const std::string& text);
  std::vector<std::string> ShuffleByKeys(const std::vector<std::string>& letters);

  static std::optional<GivenBoard>& PendingBoard();
  std::optional<GivenBoard> given_;
  LevelWordData* levelData_ = nullptr;
  LevelWordData noLevelData_;
  bool enabledOnce_ = false;
  bool boardReady_ = false;
  // Tells this board from the ones before it in the answers to AskBoardStateMessage.
  int boardSerial_ = 0;
  Board board_ = Board::Playing;
};

}  // namespace Tavoro
