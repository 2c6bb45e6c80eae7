/*
 * Passes the end of a HUD animation clip on to the GameplayUI of the parent node, tagged with this
 * part's typeComplete. The "CompleteAnim" handler takes its argument as text and turns it into a
 * number first.
 */
#include "gameplay/AnimUIGameplay.h"

#include <cstdlib>

#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "gameplay/GameplayUI.h"

namespace Tavoro {

void AnimUIGameplay::CompleteAnim(int i) {
  GameObject* parent = gameObject()->parent();
  auto* ui = parent ? parent->GetComponent<GameplayUI>() : nullptr;
  // A node without a parent ends here too; the report is dropped with a warning.
  if (!ui) {
    spdlog::warn("AnimUIGameplay {}: no GameplayUI on the parent node", gameObject()->Path());
    return;
  }
  ui->CompleteAnimPriorityFirstUI(i, typeComplete);
}

}  // namespace Tavoro

namespace Tavoro {
template <> struct EnumNames<TypeCompleteGamplayUIAnim> {
  static bool Parse(const std::string& s, TypeCompleteGamplayUIAnim& v) {
    // An unknown name returns false and leaves v unchanged.
    if (s == "GamePlay") v = TypeCompleteGamplayUIAnim::GamePlay;
    else if (s == "BombBtn") v = TypeCompleteGamplayUIAnim::BombBtn;
    else if (s == "HintBtn") v = TypeCompleteGamplayUIAnim::HintBtn;
    else return false;
    return true;
  }
};
}  // namespace Tavoro

using Tavoro::AnimUIGameplay;
TAVORO_COMPONENT(AnimUIGameplay, "") {
  t.Field("typeComplete", &AnimUIGameplay::typeComplete);
  t.Handler("CompleteAnim", true, [](AnimUIGameplay& self, const std::string& arg) {
    char* end = nullptr;
    const long i = std::strtol(arg.c_str(), &end, 10);
    // The whole text must be a number: "1x" leaves end on the x, so 0 is used.
    if (arg.empty() || (end && *end)) spdlog::warn("AnimUIGameplay.CompleteAnim: \"{}\" is not a number, 0 is used", arg);
    self.CompleteAnim(arg.empty() || (end && *end) ? 0 : static_cast<int>(i));
  });
}
