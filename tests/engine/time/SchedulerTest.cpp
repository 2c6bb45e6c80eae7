/*
 * Steps a world frame by frame and checks when timers, routines, worker results and node tweens
 * act, and that they fall silent once the object they are tied to is gone. Callbacks write into
 * locals captured by reference, which the test reads after advancing the harness. Frame counts and
 * durations add up over a test, so an extra step shifts each later expectation.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

#include "engine/scene/NodeTweens.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

struct Owner : Component {};

// The local handle ends with this function, so callers' raw pointers rely on the world keeping the
// attached node until it is destroyed.
GameObject* MakeNode(::Tavoro::Test::Harness& h, const std::string& name) {
  auto n = GameObject::Create(name);
  n->AddComponent<Owner>();
  return h.world().Attach(n, nullptr);
}

TEST(Scheduler, TimersFireOnTimeAndDieWithTheirOwner) {
  ::Tavoro::Test::Harness h;
  GameObject* a = MakeNode(h, "A");
  GameObject* b = MakeNode(h, "B");
  auto& s = h.world().scheduler();
  int once = 0, ms = 0, frames = 0, unbound = 0, dead = 0, ticks = 0;
  s.After(0.3, a->lifetime(), [&] { ++once; });
  s.AfterMs(1000, a->lifetime(), [&] { ++ms; });
  s.AfterFrames(3, a->lifetime(), [&] { ++frames; });
  s.Interval(0.5, a->lifetime(), [&] { ++ticks; });
  s.After(0.5, b->lifetime(), [&] { ++dead; });
  s.After(4.0, Scheduler::Forever(), [&] { ++unbound; });
  h.Frames(3);
  EXPECT_EQ(frames, 1);
  h.Frames(14);  // 17 frames < 0.3 s
  EXPECT_EQ(once, 0);
  h.Frames(1);  // the 18th frame reaches 0.3 s exactly
  EXPECT_EQ(once, 1);
  // Only 0.3 s have passed, so b dies before its 0.5 s timer is due.
  GameObject::Destroy(b);
  // Reaches 1.8 s in total: the 1000 ms timer has fired once and the interval at 0.5, 1.0 and 1.5
  // s.
  h.Seconds(1.5);
  EXPECT_EQ(ms, 1);
  EXPECT_EQ(dead, 0);
  EXPECT_EQ(ticks, 3);
  GameObject::Destroy(a);
  // Reaches 4.8 s, past the unbound timer's 4.0 s; the interval would have ticked again from 2.0 s
  // on if its owner still lived.
  h.Seconds(3);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(unbound, 1) << "a timer bound to nothing outlives every object";
}

// Both parameters are references kept across every wait, so the caller's log and flag must outlive
// the routine.
Routine Steps(std::vector<std::string>& log, bool& flag) {
  log.push_back("start");
  co_await WaitUntil{[&] { return flag; }};
  log.push_back("flag");
  co_await NextFrame{};
  log.push_back("frame");
  co_await WaitSeconds{0.5};
  log.push_back("done");
}

TEST(Scheduler, StepSequencesRunInOrderAndStopWithTheirOwner) {
  ::Tavoro::Test::Harness h;
  GameObject* a = MakeNode(h, "A");
  std::vector<std::string> log;
  bool flag = false;
  h.world().scheduler().Start(Steps(log, flag), a->lifetime());
  EXPECT_EQ(log, (std::vector<std::string>{"start"})) << "runs at once up to its first wait";
  h.Frames(5);
  flag = true;
  h.Frames(1);
  EXPECT_EQ(log.back(), "flag");
  h.Frames(1);
  EXPECT_EQ(log.back(), "frame");
  h.Seconds(0.6);
  EXPECT_EQ(log.back(), "done");

  std::vector<std::string> log2;
  bool never = false;
  // This second run parks at its first wait. The flag turns true only after the owner is
  // destroyed, so a routine that was still alive would add "flag" to log2.
  h.world().scheduler().Start(Steps(log2, never), a->lifetime());
  GameObject::Destroy(a);
  h.Frames(2);
  never = true;
  h.Frames(2);
  EXPECT_EQ(log2, (std::vector<std::string>{"start"}));
}

// Taking op by value gives the routine a handle of its own. Despite its name, countWhileWaiting
// serves as a gate: while it is 0 the routine stays parked after recording countAfter, so the test
// can look at the counts before the argument is released.
Routine WaitsForOperation(AsyncOperationPtr op, long& countWhileWaiting, long& countAfter) {
  co_await WaitOperation{op};
  countAfter = op.use_count();
  co_await WaitUntil{[&countWhileWaiting] { return countWhileWaiting > 0; }};
}

// A wait's operand must hold its operation exactly as long as it should: a compiler that freed
// the operand's copy twice left the transition's load handle dangling.
TEST(Scheduler, AWaitedOperationIsHeldOnceAndReleasedWithTheRoutine) {
  ::Tavoro::Test::Harness h;
  GameObject* owner = MakeNode(h, "Owner");
  auto op = std::make_shared<AsyncOperation>();
  long whileWaiting = 0, after = 0;
  h.world().scheduler().Start(WaitsForOperation(op, whileWaiting, after), owner->lifetime());
  h.Frames(3);
  // The test's handle, the routine's argument and the wait's own copy.
  EXPECT_EQ(op.use_count(), 3);
  op->Finish();
  h.Frames(2);
  EXPECT_EQ(after, 2) << "the test's handle and the routine's argument (a wait ends when its routine resumes)";
  // Opens the gate, letting the routine run off its end and drop its argument; only the test's
  // handle is left.
  whileWaiting = 1;
  h.Frames(2);
  EXPECT_EQ(op.use_count(), 1) << "the finished routine lets go of everything it held";
}

TEST(Scheduler, WorkerResultsComeBackOnTheMainThread) {
  ::Tavoro::Test::Harness h;
  GameObject* a = MakeNode(h, "A");
  const auto main = std::this_thread::get_id();
  std::thread::id workerId, doneId;
  int result = 0;
  h.world().scheduler().RunOnWorker([&] { workerId = std::this_thread::get_id(); return 42; },
                                    [&](int r) { result = r; doneId = std::this_thread::get_id(); }, a->lifetime());
  h.SettleWorkers();
  EXPECT_EQ(result, 42);
  EXPECT_NE(workerId, main);
  EXPECT_EQ(doneId, main);
}

TEST(Scheduler, WorkerJobsShareTheWorldsPoolAndEndWithTheWorld) {
  std::set<std::thread::id> threads;
  std::mutex mutex;
  // Declared outside the harness's block so that the final check also covers results delivered
  // while the world shuts down.
  int delivered = 0;
  {
    ::Tavoro::Test::Harness h;
    GameObject* a = MakeNode(h, "A");
    for (int i = 0; i < 64; ++i)
      h.world().scheduler().RunOnWorker(
          [&] {
            // Jobs may run on several workers at once, so the set needs the lock. The delivered
            // counter needs none, because results come back on the main thread.
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
          },
          [&] { ++delivered; }, a->lifetime());
    h.SettleWorkers();
    EXPECT_EQ(delivered, 64);
    EXPECT_LE(threads.size(), h.world().workers().size()) << "no thread of its own per job";
    // Queued work outlives its owner without reporting to it.
    auto gone = GameObject::Create("Gone", true);
    h.world().scheduler().RunOnWorker([] { return 1; }, [&](int) { ++delivered; }, gone->lifetime());
    // Drops the test's handle while the job may still be queued or running; its result must then
    // go nowhere.
    gone.reset();
    h.SettleWorkers();
  }
  EXPECT_EQ(delivered, 64) << "the dead owner heard nothing";
}

TEST(NodeTweens, LoopsKillsAndDeathWithTheTarget) {
  ::Tavoro::Test::Harness h;
  GameObject* a = MakeNode(h, "A");
  int completed = 0;
  auto t = Tw::Scale(a, 2.0f, 0.5f)->SetEase(Ease::Linear)->SetLoops(2)->OnComplete([&] { ++completed; });
  // Each cycle lasts 0.5 s, so 0.75 s is halfway through the second: 1 + 0.5 * (2 - 1) = 1.5.
  h.Seconds(0.75);
  EXPECT_NEAR(a->transform().localScale().x, 1.5f, 0.05f) << "the second cycle restarts from the start";
  h.Seconds(0.3);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 2.0f);

  // A loop count of -1 never completes, so completed must still be 1 after the kill.
  auto endless = Tw::LocalMove(a, {100, 0, 0}, 1)->SetLoops(-1)->OnComplete([&] { ++completed; });
  h.Seconds(3.5);
  EXPECT_TRUE(endless->IsActive());
  endless->Kill();
  EXPECT_EQ(completed, 1) << "a kill does not complete";

  auto spin = Tw::LocalRotate(a, {0, 0, 720}, 1, RotateMode::FastBeyond360)->SetEase(Ease::Linear);
  // Half of a linear 720 degree turn; the angle reads back as 360 and is not wrapped to 0.
  h.Seconds(0.5);
  EXPECT_NEAR(a->transform().localEulerAngles().z, 360, 1);
  GameObject::Destroy(a);
  h.Frames(2);
  EXPECT_FALSE(spin->IsActive());
}

}  // namespace
}  // namespace Tavoro
