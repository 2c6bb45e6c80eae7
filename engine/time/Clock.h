#pragma once

#include <chrono>
#include <ctime>

namespace Tavoro {

// The source of frame durations. The real clock measures the wall clock; the fixed-step clock
// hands out the same step every frame and never waits, so tests and recorded runs are exact.
class IFrameClock {
 public:
  virtual ~IFrameClock() = default;
  // Seconds since the previous call (the first call returns one step).
  virtual double NextFrameSeconds() = 0;
};

class FixedStepClock : public IFrameClock {
 public:
  explicit FixedStepClock(double fps = 60.0) : step_(1.0 / fps) {}
  double NextFrameSeconds() override { return step_; }
  double step() const { return step_; }

 private:
  double step_;
};

class RealFrameClock : public IFrameClock {
 public:
  double NextFrameSeconds() override {
    const auto now = std::chrono::steady_clock::now();
    if (!started_) {
      started_ = true;
      last_ = now;
      return 1.0 / 60.0;
    }
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    // A long stall (a dragged window, a debugger) must not fast-forward every timer at once.
    if (dt > 0.1) dt = 0.1;
    return dt;
  }

 private:
  bool started_ = false;
  std::chrono::steady_clock::time_point last_;
};

// The local calendar: day of the year (1..366) and year. Tests and `--date` set it.
class LocalClock {
 public:
  static LocalClock& Default();
  int DayOfYear() const;
  int Year() const;
  // Fixes the date (e.g. 2026-12-31); the time of day keeps running from the real clock.
  void SetDate(int year, int month, int day);
  void UseRealDate() { fixed_ = false; }
  bool IsFixed() const { return fixed_; }
  // Seconds since the epoch as the game sees it (the fixed date at the current time of day).
  std::time_t Now() const;

 private:
  bool fixed_ = false;
  int year_ = 0, month_ = 0, day_ = 0;
};

}  // namespace Tavoro
