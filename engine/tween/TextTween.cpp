#include "engine/tween/TextTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace Tavoro {

namespace {

bool IsAsciiLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// Length of the tag starting at `at` ("<b>", "</color>", "<size=40>"), or 0 when the '<' there is
// plain text ("a < b", "<3").
size_t TagLength(std::string_view text, size_t at) {
  if (at >= text.size() || text[at] != '<') return 0;
  size_t i = at + 1;
  if (i < text.size() && text[i] == '/') ++i;
  if (i >= text.size() || !IsAsciiLetter(text[i])) return 0;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '>') return i - at + 1;
    if (ch == '<' || ch == '\n') return 0;
  }
  return 0;
}

// Bytes of the UTF-8 character at `at`; a malformed byte counts as one character of its own, so
// broken text still types without ever splitting a well-formed character.
size_t CharacterLength(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 1;
  if (lead >= 0xF0 && lead <= 0xF7) length = 4;
  else if (lead >= 0xE0) length = lead <= 0xEF ? 3 : 1;
  else if (lead >= 0xC0) length = 2;
  if (length == 1) return 1;
  if (at + length > text.size()) return 1;
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

}  // namespace

std::vector<size_t> TextTween::TypingCuts(std::string_view text) {
  // cuts[k] is where the (k+1)-th visible character starts, so tags between two characters
  // (a closing </b> right after the last bold letter) show as soon as the character before does.
  std::vector<size_t> cuts{0};
  size_t i = 0;
  bool first = true;
  while (i < text.size()) {
    if (const size_t tag = TagLength(text, i)) {
      i += tag;
      continue;
    }
    if (!first) cuts.push_back(i);
    first = false;
    i += CharacterLength(text, i);
  }
  if (!first) cuts.push_back(text.size());
  return cuts;
}

size_t TextTween::CountVisibleCharacters(std::string_view text) { return TypingCuts(text).size() - 1; }

TextTween::TextTween(std::function<void(const std::string&)> setter, std::string fullText, float duration)
    : Tween(duration), setter_(std::move(setter)), full_(std::move(fullText)), cuts_(TypingCuts(full_)) {
  shown_.reserve(full_.size());
}

void TextTween::Begin() { written_ = false; }

void TextTween::Apply(float eased, int) {
  if (!setter_) return;
  const float p = Clamp01(eased);
  const size_t visible = cuts_.size() - 1;
  size_t length;
  if (p >= 1.0f) {
    length = full_.size();
  } else {
    const auto k = std::min(visible, static_cast<size_t>(std::floor(p * static_cast<float>(visible))));
    length = k == visible ? full_.size() : cuts_[k];
  }
  if (written_ && length == shownLength_) return;
  written_ = true;
  shownLength_ = length;
  shown_.assign(full_, 0, length);
  setter_(shown_);
}

void TextTween::ReleaseBindings() { setter_ = nullptr; }

}  // namespace Tavoro
