#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reactive/Subscription.h"

namespace Tavoro {

class Button;
class Canvas;
class GameObject;
class World;

// Screen-space canvases in draw order (sorting order, then scene order). Drawing and tapping
// both walk them in this order, so what is drawn last is what a tap reaches first.
std::vector<Canvas*> CanvasesInDrawOrder(World& world);

// Taps, drags, the wheel and keys. Canvas points are in canvas units with the origin at the canvas
// centre, y up.
//
// A press lights the button under it; releasing over the same button taps it. A press that moves
// farther than kDragThreshold over a drag handler (a scroll list) becomes a drag of that handler
// and taps nothing; over anything else it stays a press, as before.
class UiInput {
 public:
  // How far (canvas units) a press may move and still be a tap when it lies over a drag handler.
  static constexpr float kDragThreshold = 30;

  // The topmost tappable graphic under the point, or the drag handler whose rectangle holds it
  // (none when nothing catches it).
  static GameObject* HitTest(World& world, Vec2 canvasPoint);
  // The button that a tap at the point would press (the first interactable one up the hierarchy).
  static Button* ButtonAt(World& world, Vec2 canvasPoint);
  // A whole tap: press and release at the same point. Returns the clicked button, or none.
  static Button* Tap(World& world, Vec2 canvasPoint);
  // Presses of a pointer that may move before it is released; PointerUp returns the tapped
  // button, or none (a drag taps nothing). A move without a press only records the position.
  static void PointerDown(World& world, Vec2 canvasPoint);
  static void PointerMove(World& world, Vec2 canvasPoint);
  static Button* PointerUp(World& world, Vec2 canvasPoint);
  // A press that moves in a straight line from `from` to `to` over `seconds` of unscaled game time,
  // one step a frame, and is released at `to` (at once for 0 seconds). For scripts and tests.
  static void Drag(World& world, Vec2 from, Vec2 to, double seconds);
  // Mouse wheel notches at a point (y > 0 turned away from the user, x > 0 to the right); true
  // when a drag handler under the point took them.
  static bool Wheel(World& world, Vec2 canvasPoint, Vec2 notches);
  // Where the pointer was last pressed, moved, released or wheeled (the canvas centre at first).
  static Vec2 LastPointer();
  // The centre of a node's rectangle in canvas units (for tapping a node by path).
  static Vec2 CanvasCenterOf(GameObject* node);

  // Keys by name ("A", "Backspace", "Space", "Escape", "F11"). Listeners run newest first and
  // a listener that returns true consumes the key.
  static Subscription OnKey(std::function<bool(const std::string& key)> listener);
  // Listeners that hear every key before the OnKey ones (the keyboard focus: Tab, Return,
  // Escape over a popup), by the same rules among themselves.
  static Subscription OnKeyFirst(std::function<bool(const std::string& key)> listener);
  static bool Key(const std::string& key);
  // How many pointer presses there have been (the keyboard focus hides at a press).
  static long PressCount();
  // Typed text (one character at a time).
  static Subscription OnText(std::function<bool(const std::string& text)> listener);
  static bool TextInput(const std::string& text);
};

}  // namespace Tavoro
