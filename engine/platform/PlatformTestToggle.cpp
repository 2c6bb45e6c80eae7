// A small behaviour of the platform test scene: a tap changes what the screen shows, so a
// scripted run can prove that taps arrive and the picture follows.
#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro {

class PlatformTestToggle : public Component {
 public:
  Text* label = nullptr;
  Image* swatch = nullptr;
  std::string format = "Tapped {} times";
  Color onColor{0.34f, 0.78f, 0.30f, 1};
  int taps = 0;

  void Toggle() {
    ++taps;
    if (label) label->SetText(fmt::format(fmt::runtime(format), taps));
    if (swatch) {
      std::swap(swatch->color, onColor);
    }
    spdlog::info("PlatformTestToggle tapped {} times", taps);
  }
};

TAVORO_COMPONENT(PlatformTestToggle, "") {
  t.Field("label", &PlatformTestToggle::label);
  t.Field("swatch", &PlatformTestToggle::swatch);
  t.Field("format", &PlatformTestToggle::format);
  t.Field("onColor", &PlatformTestToggle::onColor);
  t.Method("Toggle", &PlatformTestToggle::Toggle);
}

}  // namespace Tavoro
