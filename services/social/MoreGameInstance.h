#pragma once

#include <cstddef>
#include <string>

#include "data/ConfigDataGame.h"
#include "engine/scene/Component.h"

namespace Tavoro {

class Image;
class Text;

// A cell of the free-coins popup that advertises another game of the maker ("Prefabs/MoreGameInstance"):
// its icon, its name and a button that opens its store page. The popup's template carries the
// values; SetValue and LoadIcon let the developer fill a cell from a ConfigDataGame.
//
// The icon is fetched over HTTP in the background (Http::Client()) and shown on the main thread;
// a network or server error, an answer over kMaxIconBytes or one that is not a whole PNG or JPEG
// picture (DownloadedPicture) is logged and the cell keeps the icon it had. A download still
// running when the cell goes away is stopped.
class MoreGameInstance : public Component {
 public:
  static constexpr std::size_t kMaxIconBytes = 2 * 1024 * 1024;

  Image* iconGame = nullptr;
  std::string linkGame;
  Text* nameGame = nullptr;
  bool isActive = false;
  std::string linkIcon;

  // Shows the cell exactly when the entry is active; an active one takes its values and loads its icon.
  void SetValue(const ConfigDataGame& configExtraGame);
  // Downloads the picture at linkIcon into iconGame.
  void LoadIcon();
  // The cell's button: opens linkGame when the entry is active.
  void ClickToGame();
  // A download is running.
  bool LoadingIcon() const { return loading_; }

 private:
  bool loading_ = false;
  unsigned requestId_ = 0;
};

}  // namespace Tavoro
