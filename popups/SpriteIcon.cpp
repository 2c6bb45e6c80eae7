/*
 * Turns stored picture paths into sprites on request through the current world's resources, and
 * picks the coin picture by amount.
 */
#include "popups/SpriteIcon.h"

#include "engine/scene/World.h"

namespace Tavoro {
namespace {
std::shared_ptr<Sprite> LoadPicture(const std::string& path) {
  // An empty path means no picture, so callers have to accept null.
  if (path.empty()) return nullptr;
  return World::Current().resources().Load<Sprite>(path);
}
}  // namespace

std::shared_ptr<Sprite> SpriteIcon::iconBomb() const { return LoadPicture(pathIconBom); }
std::shared_ptr<Sprite> SpriteIcon::iconCoin() const { return LoadPicture(pathIconCoin); }
std::shared_ptr<Sprite> SpriteIcon::iconCoin1() const { return LoadPicture(pathIconCoin1); }
std::shared_ptr<Sprite> SpriteIcon::iconCoin100() const { return LoadPicture(pathIconCoin100); }
std::shared_ptr<Sprite> SpriteIcon::iconCoin500() const { return LoadPicture(pathIconCoin500); }
std::shared_ptr<Sprite> SpriteIcon::iconCoin1000() const { return LoadPicture(pathIconCoin1000); }

// Each limit belongs to the larger picture: 99 gives iconCoin1, 100 iconCoin100, 500 iconCoin500
// and 1000 iconCoin1000. Zero still gets iconCoin1.
std::shared_ptr<Sprite> SpriteIcon::GetSpriteCoinWithNumber(int amount) const {
  if (amount < 0) return nullptr;
  if (amount < 100) return iconCoin1();
  if (amount < 500) return iconCoin100();
  if (amount < 1000) return iconCoin500();
  return iconCoin1000();
}

}  // namespace Tavoro
