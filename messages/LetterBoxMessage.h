#pragma once

#include <string>

namespace Tavoro {

// What a letter tile reports when tapped; carried on the tile's own stream, not on the bus.
class LetterBoxMessage {
 public:
  LetterBoxMessage(int idBox, std::string text) : idBox_(idBox), text_(std::move(text)) {}
  // The answer slot's index, or -1 when a pool tile sent it.
  int IdBox() const { return idBox_; }
  const std::string& Alphabet() const { return text_; }

 private:
  int idBox_;
  std::string text_;
};

}  // namespace Tavoro
