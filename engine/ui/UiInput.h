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

// Taps and keys. Canvas points are in canvas units with the origin at the canvas centre, y up.
class UiInput {
 public:
  // The topmost tappable graphic under the point (none when nothing catches it).
  static GameObject* HitTest(World& world, Vec2 canvasPoint);
  // The button that a tap at the point would press (the first interactable one up the hierarchy).
  static Button* ButtonAt(World& world, Vec2 canvasPoint);
  // A whole tap: press and release at the same point. Returns the clicked button, or none.
  static Button* Tap(World& world, Vec2 canvasPoint);
  // Presses of a pointer that may move before it is released.
  static void PointerDown(World& world, Vec2 canvasPoint);
  static Button* PointerUp(World& world, Vec2 canvasPoint);
  // The centre of a node's rectangle in canvas units (for tapping a node by path).
  static Vec2 CanvasCenterOf(GameObject* node);

  // Keys by name ("A", "Backspace", "Space", "Escape", "F11"). Listeners run newest first and
  // a listener that returns true consumes the key.
  static Subscription OnKey(std::function<bool(const std::string& key)> listener);
  static bool Key(const std::string& key);
  // Typed text (one character at a time).
  static Subscription OnText(std::function<bool(const std::string& text)> listener);
  static bool TextInput(const std::string& text);
};

}  // namespace Tavoro
