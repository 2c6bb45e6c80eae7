/*
 * Plays punch, shake, rotation and text tweens through a TweenManager with a fixed time step and
 * checks the values they write. Setters store or record each value, so a test can judge the path
 * as well as the end. Tests either run a tween until it goes inactive or advance a counted number
 * of frames to stop at a known moment. The pure helpers behind the effects, such as the punch
 * shape, the shortest angle and the typing cuts, are also checked directly.
 */
#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/Rotation.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/TweenManager.h"

namespace Tavoro {
namespace {

// A power of two is exact in a float, so 64 steps add up to exactly 1 second and 32 to exactly
// half, with no rounding drift.
constexpr float kFrame = 1.0f / 64.0f;

// Plays a Vec3 motion to its end and returns every value it wrote.
struct Vec3Recorder {
  // Holds the start value until the tween runs, then the latest value written.
  Vec3 value;
  std::vector<Vec3> samples;
  // The returned functions capture this, so the recorder must neither move nor die while the
  // manager still updates the tween.
  std::function<Vec3()> Getter() {
    return [this] { return value; };
  }
  std::function<void(Vec3)> Setter() {
    return [this](Vec3 v) {
      value = v;
      samples.push_back(v);
    };
  }
};

void RunToEnd(TweenManager& manager, const TweenPtr& tween) {
  // The cap, about 26 minutes of tween time, makes a tween that never ends fail the assertion
  // below instead of hanging the test.
  for (int i = 0; i < 100000 && tween->IsActive(); ++i) manager.Update(kFrame, kFrame);
  ASSERT_FALSE(tween->IsActive());
}

// ---- Punch ----------------------------------------------------------------------------------

TEST(Punch, SwingsBeyondTheStartAndEndsExactlyOnIt) {
  TweenManager manager;
  Vec3Recorder scale;
  scale.value = {1, 1, 1};
  auto tween = manager.Punch(scale.Getter(), scale.Setter(), Vec3{0.1f, 0.2f, 0}, 0.3f, 1, 1.0f);
  RunToEnd(manager, tween);
  EXPECT_EQ(scale.value, (Vec3{1, 1, 1}));
  float highest = 1, lowest = 1;
  for (const Vec3& s : scale.samples) {
    // Only y is tracked, the axis with the largest punch: 1 + 0.2 gives the peak of 1.2 expected
    // below.
    highest = std::max(highest, s.y);
    lowest = std::min(lowest, s.y);
    EXPECT_EQ(s.z, 1.0f) << "an axis without punch stays put";
  }
  // The 0.3 s punch gets only about 19 frames, so the true peak may fall between two of them;
  // hence the tolerance.
  EXPECT_NEAR(highest, 1.2f, 0.01f) << "the first swing reaches start + punch";
  EXPECT_LT(lowest, 1.0f) << "with elasticity 1 it swings back past the start";
}

TEST(Punch, ElasticityZeroNeverSwingsPastTheStart) {
  TweenManager manager;
  Vec3Recorder scale;
  scale.value = {1, 1, 1};
  auto tween = manager.Punch(scale.Getter(), scale.Setter(), Vec3{0.5f, 0.5f, 0.5f}, 1.0f, 5, 0.0f);
  RunToEnd(manager, tween);
  for (const Vec3& s : scale.samples) EXPECT_GE(s.x, 1.0f - 1e-6f);
  EXPECT_EQ(scale.value, (Vec3{1, 1, 1}));
}

TEST(Punch, VibratoIsTheNumberOfSwingsTowardThePunch) {
  for (int vibrato : {1, 2, 5, 10}) {
    SCOPED_TRACE(vibrato);
    int peaks = 0;
    float previous = 0, beforePrevious = 0;
    // Scans the bare shape finely, 400 steps per swing even at vibrato 10, so that no peak is
    // missed.
    for (int i = 0; i <= 4000; ++i) {
      const float v = PunchTween::Shape(static_cast<float>(i) / 4000.0f, vibrato, 0.5f);
      // A peak is a sample that rose from the one before and does not rise further. Requiring it
      // to be above 0 leaves out the swings back past the start, and i >= 2 waits until two
      // earlier samples exist.
      if (i >= 2 && previous > beforePrevious && previous >= v && previous > 0) ++peaks;
      beforePrevious = previous;
      previous = v;
    }
    EXPECT_EQ(peaks, vibrato);
    // Each swing is smaller than the one before: the pulse dies out.
    EXPECT_GT(PunchTween::Shape(0.25f / vibrato, vibrato, 1.0f), PunchTween::Shape(1.25f / vibrato, vibrato, 1.0f));
  }
}

TEST(Punch, LoopedPunchReturnsToTheStartEveryCycle) {
  TweenManager manager;
  Vec3Recorder scale;
  scale.value = {1, 1, 1};
  auto tween = manager.Punch(scale.Getter(), scale.Setter(), Vec3{0.1f, 0.1f, 0.1f}, 0.25f, 1, 1.0f)->SetLoops(-1);
  // One cycle of 0.25 s is 16 frames, so 160 frames stop right on a cycle boundary, where the
  // punch is back at its start.
  for (int i = 0; i < 16 * 10; ++i) manager.Update(kFrame, kFrame);  // 2.5 s: ten cycles
  EXPECT_TRUE(tween->IsActive());
  EXPECT_NEAR(scale.value.x, 1.0f, 1e-5f);
  tween->Kill();
  EXPECT_NEAR(scale.value.x, 1.0f, 1e-5f);
}

// ---- Shake ----------------------------------------------------------------------------------

std::vector<Vec3> ShakeSamples(uint32_t seed, Vec3 strength, bool fadeOut = true, float randomness = 90) {
  TweenManager manager;
  // Seeding a fresh manager before the shake is made lets equal arguments repeat the same samples.
  manager.SetSeed(seed);
  Vec3Recorder rotation;
  // A start away from zero tells an offset added to the start apart from a value written in its
  // place.
  rotation.value = {0, 0, 30};
  auto tween = manager.Shake(rotation.Getter(), rotation.Setter(), 1.0f, strength, 10, randomness, fadeOut);
  RunToEnd(manager, tween);
  EXPECT_EQ(rotation.value, (Vec3{0, 0, 30})) << "a shake ends exactly on its start";
  return rotation.samples;
}

TEST(Shake, EndsOnTheStartAndStaysWithinTheStrength) {
  const std::vector<Vec3> samples = ShakeSamples(42, Vec3{0, 0, 10});
  float widest = 0;
  for (const Vec3& s : samples) {
    // Axes with zero strength must not move at all, so they are compared exactly.
    EXPECT_EQ(s.x, 0.0f);
    EXPECT_EQ(s.y, 0.0f);
    EXPECT_LE(std::fabs(s.z - 30.0f), 10.0f + 1e-4f);
    widest = std::max(widest, std::fabs(s.z - 30.0f));
  }
  // The jolts vary in size, so this asks only for a clear movement, well below the strength of 10.
  EXPECT_GT(widest, 2.0f) << "it does shake";
}

TEST(Shake, SameSeedSameShakeOtherSeedOtherShake) {
  const std::vector<Vec3> first = ShakeSamples(7, Vec3{5, 5, 5});
  const std::vector<Vec3> again = ShakeSamples(7, Vec3{5, 5, 5});
  const std::vector<Vec3> other = ShakeSamples(8, Vec3{5, 5, 5});
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST(Shake, FadeOutShrinksTheLastJolts) {
  // Largest distance from the start over samples [from, to); x starts at 0, so its absolute value
  // is that distance.
  auto spread = [](const std::vector<Vec3>& samples, size_t from, size_t to) {
    float widest = 0;
    for (size_t i = from; i < to; ++i) widest = std::max(widest, std::fabs(samples[i].x));
    return widest;
  };
  // Randomness 0: every jolt swings the full strength, so only the fade changes the size.
  const std::vector<Vec3> faded = ShakeSamples(3, Vec3{10, 0, 0}, true, 0);
  const std::vector<Vec3> steady = ShakeSamples(3, Vec3{10, 0, 0}, false, 0);
  const size_t n = faded.size();
  ASSERT_EQ(n, steady.size());
  // With 64 samples, the last fifth is 51 to 63 and the first is 0 to 11. The faded shake must be
  // below 4 of its 10 by the end yet above 9 at the beginning, while the steady one stays above 9
  // to the end.
  EXPECT_LT(spread(faded, n * 8 / 10, n), 4.0f);
  EXPECT_GT(spread(steady, n * 8 / 10, n), 9.0f);
  EXPECT_GT(spread(faded, 0, n / 5), 9.0f);
}

TEST(Shake, EndlessShakeKilledWhereItStands) {
  TweenManager manager;
  Vec3Recorder rotation;
  auto tween = manager.Shake(rotation.Getter(), rotation.Setter(), 1.0f, Vec3{0, 0, 90})->SetLoops(-1);
  // 212 frames are three whole cycles and 20 frames of the fourth, so the kill comes in the middle
  // of a shake.
  for (int i = 0; i < 64 * 3 + 20; ++i) manager.Update(kFrame, kFrame);
  const Vec3 at = rotation.value;
  tween->Kill();
  manager.Update(kFrame, kFrame);
  // A kill leaves the value where it was, neither returning it to the start nor writing again on
  // the next update.
  EXPECT_EQ(rotation.value, at);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

// ---- Rotation -------------------------------------------------------------------------------

TEST(Rotation, ShortestAngleEnd) {
  struct Row {
    float from, to, expected;
  };
  // The end keeps the target's direction but may differ from it by whole turns. From 350 to 10 the
  // way forward is 20 degrees and the way back 340, so the end is 370. From 0 to 720 the direction
  // is the same, so nothing turns.
  const Row table[] = {
      {350, 10, 370}, {10, 350, -10}, {0, 90, 90}, {0, 720, 0}, {-170, 170, -190}, {45, 45, 45}, {720, 30, 750},
  };
  for (const Row& row : table) {
    EXPECT_NEAR(ShortestAngleEnd(row.from, row.to), row.expected, 1e-3f) << row.from << " -> " << row.to;
  }
  // Half a turn either way is equally short.
  EXPECT_NEAR(std::fabs(ShortestAngleEnd(0, 540)), 180.0f, 1e-3f);
  // Each axis is solved by itself: y goes on from 350 to 370, and z drops its two whole turns.
  EXPECT_EQ(ShortestAngleEnd(Vec3{0, 350, 0}, Vec3{0, 10, 720}), (Vec3{0, 370, 0}));
}

TEST(Rotation, FastTakesTheShortWayAndBeyond360TurnsTheWholeAngle) {
  TweenManager manager;
  Vec3 shortWay{0, 0, 350};
  Vec3 fullTurn{0, 0, 0};
  manager.Rotate([&] { return shortWay; }, [&](Vec3 v) { shortWay = v; }, Vec3{0, 0, 10}, 1.0f)->SetEase(Ease::Linear);
  manager
      .Rotate([&] { return fullTurn; }, [&](Vec3 v) { fullTurn = v; }, Vec3{0, 0, 720}, 1.0f,
              RotateMode::FastBeyond360)
      ->SetEase(Ease::Linear);
  // At half time both angles read 360: one is midway from 350 to 370, the other midway from 0 to
  // 720. Only the second half tells the two modes apart.
  for (int i = 0; i < 32; ++i) manager.Update(kFrame, kFrame);
  EXPECT_NEAR(shortWay.z, 360.0f, 1e-3f);
  EXPECT_NEAR(fullTurn.z, 360.0f, 1e-3f);
  for (int i = 0; i < 32; ++i) manager.Update(kFrame, kFrame);
  // The end is written as 370 and not brought back to 10, so code reading the angle must accept
  // values beyond 360.
  EXPECT_NEAR(shortWay.z, 370.0f, 1e-3f);
  EXPECT_EQ(fullTurn.z, 720.0f);
}

// ---- Text -----------------------------------------------------------------------------------

// True when every byte sequence is a whole UTF-8 character.
bool IsWholeUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the character's length; a continuation byte in that place gives 0 and
    // fails. For "é", bytes C3 A9, C3 means 2, so a text cut after C3 runs past the end and is
    // rejected.
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// Byte spans [begin, end) of the tags in a text, found independently of the code under test.
std::vector<std::pair<size_t, size_t>> TagSpans(const std::string& text) {
  std::vector<std::pair<size_t, size_t>> spans;
  // A letter must follow "<" or "</", so the "<" in "a < b" starts no tag. A tag also cannot
  // contain another angle bracket or a line break.
  const std::regex tag("</?[A-Za-z][^<>\\n]*>");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it) {
    spans.emplace_back(static_cast<size_t>(it->position()), static_cast<size_t>(it->position() + it->length()));
  }
  return spans;
}

std::vector<std::string> TypeOut(const std::string& full, Ease ease = Ease::Linear, float duration = 1.0f) {
  TweenManager manager;
  std::vector<std::string> shown;
  // Records each label the tween sets, so the result shows every step of the typing in order.
  auto tween = manager.Text([&](const std::string& s) { shown.push_back(s); }, full, duration)->SetEase(ease);
  RunToEnd(manager, tween);
  return shown;
}

TEST(TypeText, KeepsTagsAndCharactersWholeAndEndsWithTheFullText) {
  const std::string texts[] = {
      "<b>Hi</b> there",
      "<color=#ff0000>Xin chào</color> <size=40>😀!</size>",
      "Ünïcödé → 漢字 and a < b",
      "plain",
  };
  for (const std::string& full : texts) {
    SCOPED_TRACE(full);
    const std::vector<std::string> shown = TypeOut(full);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "");
    EXPECT_EQ(shown.back(), full);
    const auto spans = TagSpans(full);
    size_t visible = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
      const std::string& s = shown[i];
      EXPECT_EQ(full.compare(0, s.size(), s), 0) << "'" << s << "' is not a beginning of the text";
      EXPECT_TRUE(IsWholeUtf8(s)) << s;
      for (const auto& [begin, end] : spans) {
        // Stopping exactly at a tag's begin or end is fine; only a length strictly between the two
        // splits it.
        EXPECT_FALSE(s.size() > begin && s.size() < end) << "tag cut: " << s;
      }
      // Slow frames against a short text: every label change adds exactly one character.
      const size_t now = TextTween::CountVisibleCharacters(s);
      if (i > 0) EXPECT_EQ(now, visible + 1) << s;
      visible = now;
    }
    // One label update per visible character (plus the empty start), no more.
    EXPECT_EQ(shown.size(), TextTween::CountVisibleCharacters(full) + 1);
  }
}

TEST(TypeText, CutsFallBetweenVisibleCharacters) {
  using Cuts = std::vector<size_t>;
  // Offsets are byte lengths to show. The opening tag comes with "H", ending at 4; "i" ends at 5
  // but takes the closing tag along to 9; "!" ends at 10.
  EXPECT_EQ(TextTween::TypingCuts("<b>Hi</b>!"), (Cuts{0, 4, 9, 10}));
  // The characters take 1, 2 and 4 bytes, so the cuts fall at 1, 3 and 7.
  EXPECT_EQ(TextTween::TypingCuts("aé😀"), (Cuts{0, 1, 3, 7}));
  EXPECT_EQ(TextTween::TypingCuts(""), (Cuts{0}));
  EXPECT_EQ(TextTween::TypingCuts("<b></b>"), (Cuts{0}));
  EXPECT_EQ(TextTween::CountVisibleCharacters("<color=#00ff00>ok</color>"), 2u);
  EXPECT_EQ(TextTween::CountVisibleCharacters("a <3 b"), 6u) << "'<3' is text, not a tag";
  EXPECT_EQ(TextTween::CountVisibleCharacters("x <b unfinished"), 15u) << "an unclosed tag is text";
  // A broken byte is a character of its own, so the text still types.
  EXPECT_EQ(TextTween::CountVisibleCharacters(std::string("a\xC3") + "b"), 3u);
}

TEST(TypeText, EaseShapesTheTypingProgress) {
  TweenManager manager;
  std::string label = "?";
  const std::string full = "abcdefghijklmnopqrst";  // 20 characters
  manager.Text([&](const std::string& s) { label = s; }, full, 1.0f)->SetEase(Ease::InQuad);
  // 32 frames are half of the second: 0.5 squared is 0.25, and a quarter of 20 characters is 5.
  for (int i = 0; i < 32; ++i) manager.Update(kFrame, kFrame);
  EXPECT_EQ(label, "abcde") << "InQuad at half time shows a quarter";
}

TEST(TypeText, EachLoopTypesFromTheStartAgain) {
  const std::string full = "abcd";
  TweenManager manager;
  std::vector<std::string> shown;
  int completions = 0;
  auto tween = manager.Text([&](const std::string& s) { shown.push_back(s); }, full, 0.5f)
                   ->SetEase(Ease::Linear)
                   ->SetLoops(2)
                   ->OnComplete([&] { ++completions; });
  RunToEnd(manager, tween);
  // The empty label appears once at the start of each of the two cycles, while completion is
  // reported once, after the last.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), ""), 2);
  EXPECT_EQ(shown.back(), full);
  EXPECT_EQ(completions, 1);
}

TEST(TypeText, TextWithoutVisibleCharactersStillCompletes) {
  // The only typing cut for this text is 0, so counting characters alone would leave the label
  // empty; the finished tween must still show the tags in full.
  const std::vector<std::string> shown = TypeOut("<b></b>");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "<b></b>");
}

}  // namespace
}  // namespace Tavoro
