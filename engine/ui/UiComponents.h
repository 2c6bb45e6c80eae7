#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace Tavoro {

class Camera;

// The root of a UI tree. Its node's rectangle is the reference canvas (1080 x 1920 by default),
// which the platform scales to fit the window with letterboxing.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Camera* worldCamera = nullptr;
  Vec2 referenceResolution{1080, 1920};
  int sortingOrder = 0;
  void Awake() override;
  // Current canvas size (follows the screen's shape: width fixed, height from the aspect).
  static Vec2 ScreenCanvasSize();
};

// Anything drawn on a canvas; raycastTarget graphics catch taps (and block what lies beneath).
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
};

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  bool fillClockwise = true;
  int fillOrigin = 0;
  bool preserveAspect = false;
  // Scales nine-slice borders (1 = the picture's pixels at canvas units).
  float pixelsPerUnitMultiplier = 1;
  // Nine-slice borders for this element (left, bottom, right, top in picture pixels, like
  // Sprite::border); empty: the picture's own borders.
  std::vector<float> border;
  // The borders that apply: this element's when set, else the picture's.
  void SlicedBorder(float out[4]) const;
  void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
  // Resizes the element to the picture's natural size.
  void SetNativeSize();
};

// A label. Rich text understands <b>, <color=#rrggbb> and <size=N>.
class Text : public Graphic {
 public:
  enum class Align { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
  std::string text;
  std::string font = "Fonts/Quicksand-Bold";
  int fontSize = 48;
  Align alignment = Align::MiddleCenter;
  bool richText = true;
  bool wrap = true;
  // Shrinks the text (down to minSize) until it fits its rectangle.
  bool bestFit = false;
  int minSize = 10;
  float lineSpacing = 1;
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;
  Text() { raycastTarget = false; }
  void SetText(std::string t) { text = std::move(t); }
};

// A tappable element. Listeners added in code run after the bindings of the file.
class Button : public Component {
 public:
  bool interactable = true;
  std::vector<EventBinding> onClick;
  Graphic* targetGraphic = nullptr;
  Color normalColor = Color::White();
  Color pressedColor{0.85f, 0.85f, 0.85f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.75f};
  // Pressed look: the element shrinks a little while held.
  float pressedScale = 0.94f;

  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);
  void RemoveAllListeners();
  // A tap: runs the bindings and listeners when interactable and active.
  bool Click();
  bool pressed() const { return pressed_; }
  void SetPressed(bool p) { pressed_ = p; }
  // Runs the button's sound and other tap hooks before the handlers.
  static std::function<void(Button&)>& OnAnyClick();

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 0;
  bool pressed_ = false;
};

// A value bar: `fillRect`'s right anchor follows the value.
class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  GameObject* fillRect = nullptr;
  bool interactable = false;
  float value() const { return value_; }
  void SetValue(float v);
  void Start() override { SetValue(value_); }
  float initialValue = 0;
  void Awake() override { value_ = initialValue; }

 private:
  float value_ = 0;
};

// An orthographic camera for world-space objects. The first main camera draws the world.
class Camera : public Component {
 public:
  bool orthographic = true;
  float orthographicSize = 9.6f;
  Color backgroundColor{0.43f, 0.78f, 1.0f, 1};
  bool isMain = true;
  int depth = 0;
  static Camera* main();
  // The screen size in pixels the cameras see (the platform keeps it current; tests set it).
  static Vec2& ScreenSize();
};

// A picture in the world (story scenes); pixelsPerUnit converts picture pixels to world units.
class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  int sortingOrder = 0;
  float pixelsPerUnit = 100;
  bool flipX = false;
  bool flipY = false;
  void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
};

// Clips a subtree's drawing to this element's rectangle (scroll lists).
class RectMask : public Component {};

}  // namespace Tavoro
