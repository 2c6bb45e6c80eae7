#pragma once

#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

namespace Tavoro {

// The pictures of a gift cell; each read loads its picture afresh (nothing is cached here).
struct SpriteIcon {
  std::string pathIconBom;
  std::string pathIconCoin;
  std::string pathIconCoin1;
  std::string pathIconCoin100;
  std::string pathIconCoin500;
  std::string pathIconCoin1000;

  std::shared_ptr<Sprite> iconBomb() const;
  std::shared_ptr<Sprite> iconCoin() const;
  std::shared_ptr<Sprite> iconCoin1() const;
  std::shared_ptr<Sprite> iconCoin100() const;
  std::shared_ptr<Sprite> iconCoin500() const;
  std::shared_ptr<Sprite> iconCoin1000() const;

  // The coin pile picture for an amount; none below zero.
  std::shared_ptr<Sprite> GetSpriteCoinWithNumber(int amount) const;
};

}  // namespace Tavoro
