#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/JsonFields.h"

namespace Tavoro {

// The player's extra-word progress, stored under "ExtraWordHasFound" as
// {"extraWords": [...], "_currentNumberExtra": c, "currentIndex": i}.
class ExtraWordConfig {
 public:
  ExtraWordConfig() : extraWords(std::make_shared<std::vector<std::string>>()) {}
  ExtraWordConfig(std::shared_ptr<std::vector<std::string>> words, int count, int index)
      : extraWords(std::move(words)), currentIndex(index), _currentNumberExtra(count) {}

  // Every extra word found in the whole game, in order. One list shared by every copy of the
  // progress and added to in place; never cleared.
  std::shared_ptr<std::vector<std::string>> extraWords;
  int currentIndex = 0;

  // Found words not yet spent on a tier; a negative stored number reads as 0.
  int currentNumberExtra() const { return _currentNumberExtra < 0 ? 0 : _currentNumberExtra; }
  void setCurrentNumberExtra(int n) { _currentNumberExtra = n; }
  // The stored number as it is.
  int rawCurrentNumberExtra() const { return _currentNumberExtra; }

  // Same list object, same count, same tier.
  bool operator==(const ExtraWordConfig& o) const {
    return extraWords == o.extraWords && _currentNumberExtra == o._currentNumberExtra && currentIndex == o.currentIndex;
  }

  static void Describe(TableFields<ExtraWordConfig>& t);
  JsonFields::Json ToJson() const;
  // Fields missing from an older record keep their defaults; non-text words are skipped.
  static ExtraWordConfig FromJson(const JsonFields::Json& j);

 private:
  int _currentNumberExtra = 0;
};

}  // namespace Tavoro
