#pragma once

#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/Component.h"

namespace Tavoro {

class Button;
class GameObject;
class Image;
class World;

// A part of the screen that Escape can close (a popup). The keyboard focus asks the topmost one
// that holds something to focus.
class IFocusScope {
 public:
  virtual ~IFocusScope() = default;
  // Escape while this scope is the topmost one with a reachable button; true when it handled it.
  virtual bool FocusEscape() = 0;
};

// Keyboard play of every screen: Tab / Shift+Tab step through the buttons a tap could press now
// (what lies under a popup, outside a scroll list's window or behind the screen transition cannot
// be reached, exactly as with the pointer), the arrow keys move to the nearest button that way,
// Return / Keypad Enter / Space press the focused one and Escape closes the topmost popup. A
// rounded ring is drawn around the focused button on top of everything.
//
// The ring shows from the first Tab (or an arrow key that nothing else wanted) and hides when the
// pointer is pressed; while it is hidden Space, Return and the arrow keys keep their meaning on
// each screen (shuffling the tiles, turning map pages, scrolling). In between the focus follows
// the screen: into a popup that covers it, back to the screen when the popup closes.
//
// One lives in the survivors' scene (Install); it hears keys before the screens do.
class FocusNavigator : public Component {
 public:
  static constexpr const char* kRingSprite = "Image/ui/focus_ring";
  static constexpr int kSortingOrder = 30000;
  // How far the ring stands out of the button's rectangle, in canvas units.
  float ringPadding = 12;

  // Makes the navigator (once per world) and returns it.
  static FocusNavigator* Install(World& world);
  static FocusNavigator* Current();

  // The buttons that keys reach now, in Tab order (drawing order: canvases back to front, each
  // in hierarchy order).
  static std::vector<Button*> Focusables(World& world);
  // Whether a tap somewhere on the button would press it now.
  static bool Reachable(World& world, Button* button);
  // The reachable button under `root` whose tap handler is `method` (none when there is none).
  static Button* ReachableButtonBoundTo(World& world, GameObject* root, const std::string& method);
  // The reachable buttons under `root` that close it: a handler named "ClickClose...",
  // "ClickResume" or a node named "...Close...".
  static Button* CloseButtonOf(World& world, GameObject* root);

  Button* Focused() const;
  bool RingVisible() const;
  GameObject* Ring() const { return ring_; }
  // Focuses a button (shows the ring); none hides it.
  void Focus(Button* button);
  void Hide();

  // The keys (for scripts and tests, UiInput delivers them): true when used.
  bool HandleKey(const std::string& key);
  bool HandleLateKey(const std::string& key);

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  bool Step(int direction);
  bool Move(Vec2 direction);
  bool Press();
  bool Escape();
  bool FocusValid() const;
  void PlaceRing();

  static constexpr int kCheckFrames = 6;
  // Keyboard play is on: from a navigation key to the next pointer press.
  bool keyboard_ = false;
  int sinceCheck_ = 0;
  Button* focused_ = nullptr;
  Lifetime focusedLife_;
  GameObject* ring_ = nullptr;
  Image* ringImage_ = nullptr;
  long presses_ = 0;
  Subscription keys_, lateKeys_;
  static FocusNavigator* current_;
};

}  // namespace Tavoro
