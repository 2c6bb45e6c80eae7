#pragma once

#include <functional>

#include "data/JsonFields.h"

namespace Tavoro {

// One lesson: a stored completion flag and an unstored "running now" flag.
class BaseTutorial {
 public:
  virtual ~BaseTutorial() = 0;

  // Stored: the lesson is finished and never runs again.
  bool Complete = false;

  bool playingTut() const { return playing; }
  // Evaluates func (always) and gives true when it holds and the lesson is not complete.
  bool ConditionTutorial(const std::function<bool()>& func) const;
  void SetBeginTut() { playing = true; }
  // Ends the run; callers set Complete themselves.
  void SetDoneTut() { playing = false; }

 protected:
  // The stored part every lesson shares.
  template <class T>
  static void DescribeBase(TableFields<T>& t) {
    t.Field("Complete", &BaseTutorial::Complete);
  }

 private:
  bool playing = false;
};

class TutorialUseBomb : public BaseTutorial {
 public:
  static void Describe(TableFields<TutorialUseBomb>& t) { DescribeBase(t); }
  static TutorialUseBomb FromJson(const JsonFields::Json& j);
  JsonFields::Json ToJson() const;
};

class TutorialUseHint : public BaseTutorial {
 public:
  static void Describe(TableFields<TutorialUseHint>& t) { DescribeBase(t); }
  static TutorialUseHint FromJson(const JsonFields::Json& j);
  JsonFields::Json ToJson() const;
};

}  // namespace Tavoro
