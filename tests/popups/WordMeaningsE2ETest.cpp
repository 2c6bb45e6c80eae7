// The meanings the win popup and the extra-word popup show, in the game with its shipped
// dictionary.
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "data/WordMeanings.h"
#include "engine/reactive/MessageBus.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiInput.h"
#include "gameplay/GameplayManager.h"
#include "messages/Messages.h"
#include "popups/ExtraWordPopup.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

constexpr const char* kWinWord = "CanvasPopup/WinPopup/Panel/Meaning/Word";
constexpr const char* kWinMeaning = "CanvasPopup/WinPopup/Panel/Meaning/Text";
constexpr const char* kCard = "CanvasPopup/ExtraWordPopup/Panel/Meaning";

// Brings the real Gameplay scene to a playable board on a temporary profile, so that the tests can
// type, tap and publish as in a running game.
class WordMeaningsInGame : public ::testing::Test {
 protected:
  void SetUp() override {
    h = std::make_unique<::Tavoro::Test::Harness>();
    GameData::ResetForTests(SqlitePreferenceStore::Open(data.path()));
    auto& profile = GameData::Instance();
    // Finished tutorials keep the guided play from stepping in, and level 100 is well away from
    // level 1, which comes with its own tutorial.
    profile.Tutorials().tutorialPlay.Complete = true;
    profile.Tutorials().tutorialUseBomb.Complete = true;
    profile.Tutorials().tutorialUseHint.Complete = true;
    profile.CurrentLevelPlay().SetValue(100);
    ASSERT_NE(h->Load("Gameplay"), nullptr);
    gm = h->world().FindObjectOfType<GameplayManager>();
    ASSERT_NE(gm, nullptr);
    // The board is built over several frames after the scene loads; typing has to wait until it is
    // ready.
    for (int i = 0; i < 600 && !gm->BoardReady(); ++i) h->Frames(1);
    ASSERT_TRUE(gm->BoardReady());
  }
  void TearDown() override {
    // The world goes first, while the profile its objects use is still there, and the profile is
    // replaced after that.
    h.reset();
    GameData::ResetForTests();
  }
  // Null both for a missing node and for a node without a Text, so the tests assert on it before
  // reading the text.
  Text* Label(const std::string& path) {
    GameObject* node = h->Find(path);
    return node ? node->GetComponent<Text>() : nullptr;
  }
  // Looks at the whole parent chain: a node that is active itself under a hidden parent counts as
  // not shown.
  bool Shows(const std::string& path) {
    GameObject* node = h->Find(path);
    return node && node->activeInHierarchy();
  }

  ::Tavoro::Test::TempDir data;
  std::unique_ptr<::Tavoro::Test::Harness> h;
  GameplayManager* gm = nullptr;
};

TEST_F(WordMeaningsInGame, TheWinPopupShowsTheSolvedWordsMeaningAndNothingForAWordWithout) {
  int wins = 0;
  auto sub = MessageBus::Default().Receive<WinMessage>([&](const WinMessage&) { ++wins; });
  // A copy, because mainWord is overwritten further down.
  const std::string word = gm->mainWord;
  for (char c : word) UiInput::TextInput(std::string(1, c));
  // Solving the word leads to the win message only after some frames, so this steps until it
  // arrives or the limit is reached.
  for (int i = 0; i < 60 * 30 && wins == 0; ++i) h->Frames(1);
  ASSERT_EQ(wins, 1);
  h->Seconds(1);
  auto meaning = WordMeanings::Shared().Lookup(word);
  ASSERT_TRUE(meaning) << word << " is a key word, which the dictionary holds";
  ASSERT_NE(Label(kWinWord), nullptr);
  ASSERT_NE(Label(kWinMeaning), nullptr);
  std::string upper = word;
  // The cast matters because std::toupper is undefined for negative char values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(Label(kWinWord)->text, upper);
  EXPECT_TRUE(Shows(kWinMeaning));
  EXPECT_NE(Label(kWinMeaning)->text.find(meaning->pos), std::string::npos) << Label(kWinMeaning)->text;
  // Skips the definition's first character, so the popup may change the case of the first letter,
  // and compares up to twelve characters after it.
  EXPECT_NE(Label(kWinMeaning)->text.find(meaning->definition.substr(1, 12)), std::string::npos) << Label(kWinMeaning)->text;

  // The same popup for a word the dictionary does not hold: the word, and no meaning.
  gm->mainWord = "zqxv";
  // The popup reads mainWord anew on every win message, so publishing one by hand is enough and no
  // second word has to be solved.
  MessageBus::Default().Publish(WinMessage{});
  h->Frames(2);
  EXPECT_EQ(Label(kWinWord)->text, "ZQXV");
  EXPECT_FALSE(Shows(kWinMeaning));
  EXPECT_TRUE(Label(kWinMeaning)->text.empty());
  EXPECT_TRUE(h->Errors().empty()) << h->Errors().front();
}

TEST_F(WordMeaningsInGame, ATapOnAFoundWordShowsItsMeaningAndAnotherTapSwitches) {
  // The message carries a pointer to this list, so the list has to outlive the popup's use of it.
  // Row0 is "cats" and Row1 is "zqxv", in list order.
  const std::vector<std::string> found{"cats", "zqxv"};
  MessageBus::Default().Publish(ShowExtraWordMessage{&found});
  h->Seconds(1);
  const std::string card = kCard;
  EXPECT_TRUE(Shows(card + "/Hint")) << "the card first invites a tap";
  EXPECT_FALSE(Shows(card + "/Text"));

  ASSERT_TRUE(h->Tap("CanvasPopup/ExtraWordPopup/Panel/List/Row0"));
  EXPECT_FALSE(Shows(card + "/Hint"));
  EXPECT_EQ(Label(card + "/Word")->text, "CATS");
  ASSERT_TRUE(Shows(card + "/Text"));
  EXPECT_NE(Label(card + "/Text")->text.find("plural of cat"), std::string::npos) << Label(card + "/Text")->text;

  ASSERT_TRUE(h->Tap("CanvasPopup/ExtraWordPopup/Panel/List/Row1"));
  EXPECT_EQ(Label(card + "/Word")->text, "ZQXV");
  EXPECT_FALSE(Shows(card + "/Text")) << "a word without a meaning shows none";

  // Tapping the row that is already selected clears the selection, unlike the tap before, which
  // moved it from Row0 to Row1.
  ASSERT_TRUE(h->Tap("CanvasPopup/ExtraWordPopup/Panel/List/Row1"));
  EXPECT_TRUE(Shows(card + "/Hint")) << "a second tap puts the card back";
  EXPECT_TRUE(h->Errors().empty()) << h->Errors().front();
}

}  // namespace
}  // namespace Tavoro
