#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Tavoro {

class GameObject;
class Image;
class Text;
struct ToastMessage;

// A short line over everything near the bottom of the screen ("Link copied!"): fades in, stays
// `seconds`, fades out, on unscaled time (it also shows while the game is paused). Shows every
// ToastMessage while it lives; a newer one replaces the one showing. Put "Prefabs/Toast" in a
// screen, or call Toast::Show, which makes one that survives scene changes when none exists.
class Toast : public Component {
 public:
  static constexpr const char* kPrefab = "Prefabs/Toast";
  static constexpr float kFadeSeconds = 0.2f;

  GameObject* panel = nullptr;
  Image* background = nullptr;
  Text* label = nullptr;
  float seconds = 2.2f;

  // Publishes a ToastMessage, first making the toast when no one would see it.
  static void Show(const std::string& text, float seconds = 0);

  // The text showing now, or "" when hidden.
  std::string Showing() const;

  void Awake() override;
  void Update() override;

 private:
  void Begin(const ToastMessage& message);
  void SetAlpha(float a);

  float elapsed_ = 0;
  float duration_ = 0;
  bool showing_ = false;
  Color backgroundColor_;
  Color labelColor_;
  Color outlineColor_;
};

}  // namespace Tavoro
