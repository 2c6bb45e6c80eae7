#pragma once

#include <string>

#include "engine/scene/NodeTweens.h"

namespace Tavoro {

class Graphic;
class Image;
class Slider;
class Text;

// Tweens of UI elements on the world's tweening facility, each bound to the element's lifetime.
namespace Tw {
TweenPtr Color(Graphic* g, ::Tavoro::Color to, float duration);
TweenPtr Fade(Graphic* g, float alpha, float duration);
TweenPtr FillAmount(Image* image, float to, float duration);
TweenPtr Value(Slider* slider, float to, float duration);
TweenPtr TypeText(Text* label, const std::string& full, float duration);
}  // namespace Tw

}  // namespace Tavoro
