/*
 * Drives a tween manager by hand through fixed frames and checks the values it writes, the
 * callbacks it runs and the moment it lets a tween go. Creating a tween only registers it; the
 * start value is read by the first update that gets past any delay, so some tests change the value
 * in between. From there each update writes an eased value until the tween completes, is killed or
 * loses its target, after which it must do nothing more. Most expectations are small sums of frame
 * time, traced beside the checks.
 */
#include "engine/tween/Tween.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

namespace Tavoro {
namespace {

// A value the tweens write into, standing in for a node's field, with counters that expose
// reads and writes made when they should not be.
struct Probe {
  float value = 0;
  int reads = 0;
  int writes = 0;
  // Both functions capture this, so a probe must stay at the same address for as long as a tween
  // may still call them.
  std::function<float()> Getter() {
    return [this] {
      ++reads;
      return value;
    };
  }
  std::function<void(float)> Setter() {
    return [this](float v) {
      ++writes;
      value = v;
    };
  }
};

class TweenTest : public ::testing::Test {
 protected:
  // Advance the manager in equal frames; dt is exact in binary so the counts are too.
  void Run(float seconds, float dt = 0.125f) {
    // A length that is not a multiple of dt is rounded up to whole frames: 0.3 s at 0.125 runs
    // three frames, 0.375 s in all. The small margin keeps rounding in t from adding a frame at
    // the end. Scaled and unscaled time advance alike here.
    for (float t = 0; t < seconds - 1e-6f; t += dt) manager.Update(dt, dt);
  }

  TweenManager manager;
  Probe probe;
};

TEST_F(TweenTest, MovesFromTheValueFoundAtStartToTheEnd) {
  auto tween = manager.To(probe.Getter(), probe.Setter(), 10.0f, 1.0f)->SetEase(Ease::Linear);
  // Created but not started: the start is read by the first update, not now.
  probe.value = 2;
  EXPECT_EQ(probe.reads, 0);
  Run(0.5f);
  // Half of the way from 2 to 10 is 2 + 8 * 0.5 = 6. A start read at creation would have been 0
  // and given 5.
  EXPECT_FLOAT_EQ(probe.value, 6.0f);
  EXPECT_EQ(probe.reads, 1);
  EXPECT_TRUE(tween->IsActive());
  Run(0.5f);
  // Compared exactly, not within a tolerance: the last write has to be the end value itself,
  // without interpolation error.
  EXPECT_EQ(probe.value, 10.0f);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(manager.ActiveCount(), 0u);
  const int writes = probe.writes;
  Run(1.0f);
  EXPECT_EQ(probe.writes, writes) << "a finished tween writes no more";
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  manager.To(probe.Getter(), probe.Setter(), 1.0f, 1.0f);
  Run(0.5f);
  // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, where a linear tween would stand at 0.5.
  EXPECT_FLOAT_EQ(probe.value, 0.75f);
}

TEST_F(TweenTest, EndsExactlyOnVectorAndColorValues) {
  Vec3 position{0.1f, 0.2f, 0.3f};
  Color color{0.3f, 0.6f, 0.9f, 1.0f};
  Vec2 size{1, 1};
  const Vec3 endPosition{0.7f, -0.3f, 1.1f};
  const Color endColor{0.1f, 0.2f, 0.7f, 0.35f};
  // InOutBack swings past both ends on its way, so landing on the end cannot come from clamping
  // the value to the range.
  manager.To([&] { return position; }, [&](Vec3 v) { position = v; }, endPosition, 0.3f)->SetEase(Ease::InOutBack);
  manager.To([&] { return color; }, [&](Color c) { color = c; }, endColor, 0.3f);
  manager.To([&] { return size; }, [&](Vec2 v) { size = v; }, Vec2{3, 0.5f}, 0.3f);
  manager.Update(0.1f, 0.1f);
  EXPECT_NE(position, endPosition);
  // Together with the first update this makes 0.4 s, clearly past the 0.3 s duration, so
  // completion does not hang on how three steps of 0.1 round.
  for (int i = 0; i < 3; ++i) manager.Update(0.1f, 0.1f);
  EXPECT_EQ(position, endPosition);
  EXPECT_EQ(color, endColor);
  EXPECT_EQ(size, (Vec2{3, 0.5f}));
}

TEST_F(TweenTest, FiniteLoopsRestartEachCycleAndCompleteOnce) {
  int completions = 0;
  int kills = 0;
  auto tween = manager.To(probe.Getter(), probe.Setter(), 4.0f, 1.0f)
                   ->SetEase(Ease::Linear)
                   ->SetLoops(3)
                   ->OnComplete([&] { ++completions; })
                   ->OnKill([&] { ++kills; });
  Run(0.5f);
  EXPECT_FLOAT_EQ(probe.value, 2.0f);
  Run(0.75f);  // 1.25 s: a quarter into the second cycle, which started again from 0
  EXPECT_FLOAT_EQ(probe.value, 1.0f);
  EXPECT_EQ(tween->CompletedLoops(), 1);
  // 2.25 s in total: two full cycles and a quarter of the third, so 4 * 0.25 = 1 again.
  Run(1.0f);
  EXPECT_FLOAT_EQ(probe.value, 1.0f);
  EXPECT_EQ(tween->CompletedLoops(), 2);
  EXPECT_EQ(completions, 0);
  Run(0.75f);
  // The last cycle stays on its end at 3 s instead of wrapping back to 0.
  EXPECT_EQ(probe.value, 4.0f);
  EXPECT_EQ(completions, 1);
  // OnKill runs after a natural completion too, so it serves as the one place to clean up however
  // a tween ends.
  EXPECT_EQ(kills, 1);
  // By the second cycle the probe holds values the tween wrote itself. Reading it again there
  // would move the start and spoil the motion.
  EXPECT_EQ(probe.reads, 1) << "the start is read once, not per cycle";
  Run(2.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  int completions = 0;
  auto tween = manager.To(probe.Getter(), probe.Setter(), 1.0f, 0.5f)
                   ->SetEase(Ease::Linear)
                   ->SetLoops(-1)
                   ->OnComplete([&] { ++completions; });
  Run(60.25f);
  EXPECT_TRUE(tween->IsActive());
  EXPECT_EQ(completions, 0);
  // 60.25 s over 0.5 s cycles is 120.5: 120 whole cycles, and a value halfway through the next
  // one.
  EXPECT_EQ(tween->CompletedLoops(), 120);
  EXPECT_FLOAT_EQ(probe.value, 0.5f);
}

TEST_F(TweenTest, LongFrameSkipsCyclesButStillCompletesOnce) {
  int completions = 0;
  manager.To(probe.Getter(), probe.Setter(), 1.0f, 0.2f)->SetLoops(4)->OnComplete([&] { ++completions; });
  // One update of 30 s against 4 * 0.2 = 0.8 s of motion. The cycles are passed in a single step,
  // with one completion for the whole tween and not one for each loop.
  manager.Update(30.0f, 30.0f);
  EXPECT_EQ(probe.value, 1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ZeroLengthTweenCompletesOnItsFirstUpdate) {
  bool done = false;
  // With a duration of 0 there is no fraction of time to ease over, so the first update goes
  // straight to the end value and completes.
  manager.To(probe.Getter(), probe.Setter(), 5.0f, 0.0f)->OnComplete([&] { done = true; });
  manager.Update(0.016f, 0.016f);
  EXPECT_EQ(probe.value, 5.0f);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, BadDurationAndLoopsFallBackToSaneValues) {
  bool done = false;
  auto tween = manager.To(probe.Getter(), probe.Setter(), 5.0f, -3.0f)->SetLoops(0)->OnComplete([&] { done = true; });
  // A negative duration becomes 0, so this tween behaves like the zero length one and is done
  // after a single update.
  EXPECT_EQ(tween->Duration(), 0.0f);
  // Zero loops would mean no motion and no completion, so the count becomes 1. Below, a count
  // under -1 becomes -1, the endless setting.
  EXPECT_EQ(tween->Loops(), 1);
  EXPECT_EQ(manager.To(probe.Getter(), probe.Setter(), 1.0f, 1.0f)->SetLoops(-7)->Loops(), -1);
  manager.Update(0.016f, 0.016f);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, DelayHoldsTheStartUntilItEnds) {
  auto tween = manager.To(probe.Getter(), probe.Setter(), 10.0f, 1.0f)->SetEase(Ease::Linear)->SetDelay(0.5f);
  Run(0.375f);
  EXPECT_EQ(probe.reads, 0);
  EXPECT_EQ(probe.writes, 0);
  EXPECT_FALSE(tween->HasStarted());
  probe.value = 6;  // changed during the delay: this is the start the tween must use
  Run(0.375f);      // 0.75 s: 0.25 s into the motion, the rest of the frame carried over
  EXPECT_TRUE(tween->HasStarted());
  // 6 + (10 - 6) * 0.25 = 7. Elapsed counts the motion alone, so it is 0.25 and not 0.75.
  EXPECT_FLOAT_EQ(probe.value, 7.0f);
  EXPECT_FLOAT_EQ(tween->Elapsed(), 0.25f);
}

TEST_F(TweenTest, DelayTimerRunsItsCompletionAfterTheSeconds) {
  int fired = 0;
  manager.Delay(0.5f)->OnComplete([&] { ++fired; });
  Run(0.375f);
  EXPECT_EQ(fired, 0);
  // The timer fires on the frame that reaches 0.5 s exactly (0.375 + 0.125), not on the one after
  // it.
  Run(0.125f);
  EXPECT_EQ(fired, 1);
  Run(1.0f);
  EXPECT_EQ(fired, 1);
}

TEST_F(TweenTest, KillLeavesTheValueWhereItStandsWithoutCompletion) {
  bool completed = false;
  bool killed = false;
  auto tween = manager.To(probe.Getter(), probe.Setter(), 10.0f, 1.0f)
                   ->SetEase(Ease::Linear)
                   ->OnComplete([&] { completed = true; })
                   ->OnKill([&] { killed = true; });
  Run(0.25f);
  // A plain kill runs OnKill but not OnComplete, and writes nothing: the value stays at 10 * 0.25
  // = 2.5.
  tween->Kill();
  EXPECT_FLOAT_EQ(probe.value, 2.5f);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_FALSE(completed);
  EXPECT_TRUE(killed);
  Run(1.0f);
  EXPECT_FLOAT_EQ(probe.value, 2.5f);
  tween->Kill(true);  // a dead tween ignores control calls
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEnd) {
  int completed = 0;
  auto tween = manager.To(probe.Getter(), probe.Setter(), 10.0f, 1.0f)->SetLoops(3)->OnComplete([&] { ++completed; });
  Run(0.25f);
  // Killing with completion skips the loops still to come as well: the value goes to the end and
  // OnComplete runs once, though none of the three cycles was over.
  tween->Kill(true);
  EXPECT_EQ(probe.value, 10.0f);
  EXPECT_EQ(completed, 1);
  tween->Complete();
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CompleteDuringTheDelayReadsTheStartFirst) {
  // A punch ends on its start value, so completing it early must know the start.
  Vec3 scale{2, 2, 2};
  auto punch = manager.Punch([&] { return scale; }, [&](Vec3 v) { scale = v; }, Vec3{1, 1, 1}, 1.0f)->SetDelay(5);
  bool completed = false;
  punch->OnComplete([&] { completed = true; });
  // Only 0.1 s of the 5 s delay has passed, so the start is still unread when Complete is called.
  manager.Update(0.1f, 0.1f);
  punch->Complete();
  EXPECT_EQ(scale, (Vec3{2, 2, 2}));
  EXPECT_TRUE(completed);
}

TEST_F(TweenTest, ExpiredTargetKillsSilently) {
  auto node = std::make_shared<int>(0);
  bool anyCallback = false;
  auto tween = manager.To(probe.Getter(), probe.Setter(), 10.0f, 1.0f)
                   ->SetTarget(node)
                   ->OnComplete([&] { anyCallback = true; })
                   ->OnKill([&] { anyCallback = true; })
                   ->OnUpdate([&] { anyCallback = true; });
  EXPECT_EQ(tween->Target(), node.get());
  anyCallback = false;
  Run(0.25f);
  // Proves that the update callback does set the flag while the target lives; otherwise the
  // silence checked below would prove nothing.
  EXPECT_TRUE(anyCallback);
  anyCallback = false;
  const int writes = probe.writes;
  // This is the only owner, so the target dies here only because the tween holds it weakly. The
  // next update finds it gone and drops the tween without a write or a callback, not even OnKill.
  node.reset();
  Run(0.25f);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_FALSE(anyCallback);
  EXPECT_EQ(probe.writes, writes);
  // Completing a tween whose target is gone must not write into the dead object either.
  auto gone = std::make_shared<int>(0);
  auto second = manager.To(probe.Getter(), probe.Setter(), 10.0f, 1.0f)->SetTarget(gone);
  gone.reset();
  second->Kill(true);
  EXPECT_EQ(probe.writes, writes);
}

TEST_F(TweenTest, KillTargetStopsOnlyThatTargetsTweens) {
  auto a = std::make_shared<int>(1);
  auto b = std::make_shared<int>(2);
  Probe other;
  int completions = 0;
  manager.To(probe.Getter(), probe.Setter(), 1.0f, 1.0f)->SetTarget(a)->OnComplete([&] { ++completions; });
  manager.Delay(1.0f)->SetTarget(a);
  manager.To(other.Getter(), other.Setter(), 1.0f, 1.0f)->SetTarget(b);
  manager.Update(0.1f, 0.1f);
  // The result counts every tween stopped, the bare timer included, hence 2. Passing true
  // completes them, so the value jumps to 1 and OnComplete runs.
  EXPECT_EQ(manager.KillTarget(a.get(), true), 2u);
  EXPECT_EQ(probe.value, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(manager.ActiveCount(), 1u);
  // A null key matches no tween, even while one is active.
  EXPECT_EQ(manager.KillTarget(nullptr), 0u);
  // A key without lifetime works for KillTarget too, including for tweens not yet started.
  int plain = 0;
  manager.Delay(1.0f)->SetTargetKey(&plain);
  EXPECT_EQ(manager.KillTarget(&plain), 1u);
  manager.KillAll();
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, IgnoringTimeScaleUsesUnscaledTime) {
  Probe paused;
  // SetUpdate(true) makes a tween follow the second argument of Update, the unscaled time; by
  // default it follows the first.
  manager.To(probe.Getter(), probe.Setter(), 1.0f, 1.0f)->SetEase(Ease::Linear)->SetUpdate(true);
  manager.To(paused.Getter(), paused.Setter(), 1.0f, 1.0f)->SetEase(Ease::Linear);
  for (int i = 0; i < 4; ++i) manager.Update(0.0f, 0.125f);  // the game is paused (time scale 0)
  EXPECT_FLOAT_EQ(probe.value, 0.5f);
  EXPECT_EQ(paused.value, 0.0f);
  // Each tween takes its own step: 0.5 + 0.125 = 0.625 for the unscaled one, 0 + 0.25 for the
  // scaled one.
  manager.Update(0.25f, 0.125f);  // and slow motion the other way round
  EXPECT_FLOAT_EQ(probe.value, 0.625f);
  EXPECT_FLOAT_EQ(paused.value, 0.25f);
}

TEST_F(TweenTest, TweenMadeInACallbackStartsOnTheNextUpdate) {
  Probe second;
  TweenPtr chained;
  manager.Delay(0.25f)->OnComplete([&] {
    chained = manager.To(second.Getter(), second.Setter(), 1.0f, 1.0f)->SetEase(Ease::Linear);
  });
  Run(0.25f);
  ASSERT_TRUE(chained);
  EXPECT_EQ(second.reads, 0) << "must not get a slice of the frame that made it";
  // The new tween is counted at once, and the finished timer no longer is.
  EXPECT_EQ(manager.ActiveCount(), 1u);
  Run(0.25f);
  EXPECT_FLOAT_EQ(second.value, 0.25f);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnAndOtherTweens) {
  Probe later;
  TweenPtr self;
  TweenPtr victim;
  int updates = 0;
  // self is captured by reference, so the reset inside drops the test's own handle. The manager
  // has to keep the tween alive until the callback returns.
  self = manager.To(probe.Getter(), probe.Setter(), 1.0f, 1.0f)->OnUpdate([&] {
    ++updates;
    self->Kill();      // its own callback is running right now
    victim->Kill();    // later in the same frame's list
    self.reset();      // and drop the last outside handle while at it
  });
  victim = manager.To(later.Getter(), later.Setter(), 1.0f, 1.0f);
  manager.Update(0.1f, 0.1f);
  EXPECT_EQ(updates, 1);
  // The victim was added later, so its turn comes after the kill in the same update and it must be
  // skipped before its first write.
  EXPECT_EQ(later.writes, 0);
  EXPECT_FALSE(victim->IsActive());
  Run(0.5f);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, CompletionMayRestartAMotionOnTheSameValue) {
  // The pattern of a popup closing: scale down, then on completion reset and pulse again.
  int cycles = 0;
  std::function<void()> again = [&] {
    // The first tween plus two restarts make three completions; the third raises cycles to 3 and
    // starts nothing. At 0.25 s each they take 0.75 s, well within the run.
    if (++cycles < 3) manager.To(probe.Getter(), probe.Setter(), 1.0f, 0.25f)->OnComplete(again);
  };
  manager.To(probe.Getter(), probe.Setter(), 1.0f, 0.25f)->OnComplete(again);
  Run(2.0f);
  EXPECT_EQ(cycles, 3);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillAllFromInsideACallback) {
  int completions = 0;
  manager.Delay(0.1f)->OnComplete([&] {
    ++completions;
    manager.KillAll(true);
  });
  for (int i = 0; i < 5; ++i) manager.To(probe.Getter(), probe.Setter(), 3.0f, 1.0f)->OnComplete([&] { ++completions; });
  manager.Update(0.125f, 0.125f);
  // One for the timer and five for the tweens KillAll completes. The timer is already completing
  // when it makes the call, so it must not be completed a second time.
  EXPECT_EQ(completions, 6);
  EXPECT_EQ(probe.value, 3.0f);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, DeadTweensLetGoOfWhatTheirCallbacksHold) {
  // A callback that holds the tween's own handle would otherwise keep both alive forever.
  auto token = std::make_shared<int>(7);
  std::weak_ptr<Tween> watch;
  {
    TweenPtr tween = manager.To(probe.Getter(), probe.Setter(), 1.0f, 0.25f);
    // The update callback owns its own tween, a cycle that reference counting alone never frees.
    // Only clearing the callbacks when the tween dies breaks it.
    tween->OnUpdate([tween, token] {})->OnKill([token] {});
    watch = tween;
  }
  Run(0.5f);
  // Back to the test's own handle: both lambdas were destroyed, the OnKill one included.
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_TRUE(watch.expired());
}

TEST_F(TweenTest, NestedUpdateIsRefused) {
  int inner = 0;
  manager.To(probe.Getter(), probe.Setter(), 1.0f, 1.0f)->OnUpdate([&] {
    manager.Update(0.5f, 0.5f);
    ++inner;
  });
  manager.Update(0.125f, 0.125f);
  EXPECT_EQ(inner, 1);
  // The outer step alone gives 1 - 0.875^2, about 0.23. Had the inner 0.5 s counted too, the value
  // would be about 0.86.
  EXPECT_LT(probe.value, 0.5f);
}

TEST_F(TweenTest, MissingSetterStillKeepsTime) {
  bool done = false;
  // Calling an empty std::function throws, so the tween has to check both before use and still
  // count time up to its completion.
  manager.To(std::function<float()>{}, std::function<void(float)>{}, 1.0f, 0.25f)->OnComplete([&] { done = true; });
  Run(0.25f);
  EXPECT_TRUE(done);
}

TEST(TweenManagerDefault, IsOneSharedInstance) {
  EXPECT_EQ(&TweenManager::Default(), &TweenManager::Default());
}

}  // namespace
}  // namespace Tavoro
