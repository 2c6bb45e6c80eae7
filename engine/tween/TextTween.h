#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tween/Tween.h"

namespace Tavoro {

// Types a rich text into a label: the label shows a growing beginning of the text, one visible
// character at a time. Tags such as <b>, </b>, <color=#ff0000> or <size=40> count as no character
// and always appear whole; a UTF-8 character is never cut. The ease shapes the typing progress.
// The setter is called only when the shown text changes.
class TextTween final : public Tween {
 public:
  TextTween(std::function<void(const std::string&)> setter, std::string fullText, float duration);

  // Byte lengths of the shown beginning for 0, 1, 2 ... visible characters; the last entry is the
  // whole text. For text with no visible character the list is just {0}.
  static std::vector<size_t> TypingCuts(std::string_view text);
  // Visible characters of a rich text (tags excluded, UTF-8 aware).
  static size_t CountVisibleCharacters(std::string_view text);

 protected:
  void Begin() override;
  void Apply(float eased, int cycle) override;
  void ReleaseBindings() override;

 private:
  std::function<void(const std::string&)> setter_;
  std::string full_;
  std::string shown_;
  std::vector<size_t> cuts_;
  size_t shownLength_ = 0;
  bool written_ = false;
};

}  // namespace Tavoro
