/*
 * Builds tweens that read a UI element's value through one lambda and write it back through
 * another. The lambdas hold the bare element pointer, so SetTarget ties each tween to that
 * element's lifetime.
 */
#include "engine/ui/UiTweens.h"

#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro::Tw {
namespace {
TweenManager& M() { return World::Current().tweens(); }
}  // namespace

TweenPtr Color(Graphic* g, ::Tavoro::Color to, float duration) {
  return M().To([g] { return g->color; }, [g](::Tavoro::Color c) { g->color = c; }, to, duration)->SetTarget(g->lifetime());
}

TweenPtr Fade(Graphic* g, float alpha, float duration) {
  // Writes the alpha channel alone, so red, green and blue may change meanwhile.
  return M().To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration)->SetTarget(g->lifetime());
}

TweenPtr FillAmount(Image* image, float to, float duration) {
  // Clamps each step: an easing that overshoots to 1.1 still stores 1.
  return M().To([image] { return image->fillAmount; }, [image](float v) { image->fillAmount = Clamp01(v); }, to, duration)->SetTarget(image->lifetime());
}

TweenPtr Value(Slider* slider, float to, float duration) {
  return M().To([slider] { return slider->value(); }, [slider](float v) { slider->SetValue(v); }, to, duration)->SetTarget(slider->lifetime());
}

TweenPtr TypeText(Text* label, const std::string& full, float duration) {
  return M().Text([label](const std::string& s) { label->text = s; }, full, duration)->SetTarget(label->lifetime());
}

}  // namespace Tavoro::Tw
