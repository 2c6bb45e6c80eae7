#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/platform/RichText.h"
#include "engine/ui/UiComponents.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace Tavoro {

class Resources;
class RenderDevice;
struct DeviceTexture;

// A label drawn into a texture: the block of lines, in pixels.
struct LabelTexture {
  DeviceTexture* texture = nullptr;
  // The label's colour is applied when drawing (false: the colours are baked into the texture).
  bool tintable = true;
};

// Labels through SDL_ttf: rich-text runs, alignment, wrapping and shrink-to-fit, outlines.
// Textures are cached by everything that changes their pixels and dropped when unused for a while.
class TextRenderer {
 public:
  TextRenderer(RenderDevice& device, Resources& resources);
  ~TextRenderer();

  // `pixelsPerUnit`: canvas units to pixels; `boxSize`: the label's rectangle in canvas units.
  LabelTexture Render(const Text& label, float pixelsPerUnit, Vec2 boxSize);
  // Frees textures unused for `frames` calls of this.
  void EndFrame(int keepFrames = 120);
  // The largest font size (<= fontSize, >= minSize) at which the text fits the box.
  int FitSize(const Text& label, Vec2 boxSize);
  // The sizes a label is drawn between, the player's text scale applied.
  struct Sizing {
    int size = 0;
    int minSize = 0;
    bool fit = false;
  };
  static Sizing SizingOf(const Text& label);
  // The largest size in [smallest, largest] at which the text fits the box.
  int FitBetween(const Text& label, Vec2 boxSize, int largest, int smallest);
  TextLayout Layout(const Text& label, float fontSize, float maxWidth, float pixelsPerUnit);
  size_t cachedCount() const { return labels_.size(); }

 private:
  TTF_Font* Font(const std::string& path, int pixelSize, int style, int outline);
  std::filesystem::path FontFile(const std::string& path);
  TextMetrics Measure(const std::string& fontPath, const TextRun& run, const std::string& text, float pixelsPerUnit);

  struct Cached {
    LabelTexture tex;
    long lastUsed = 0;
  };
  RenderDevice& device_;
  Resources& resources_;
  struct OpenFont {
    TTF_Font* font = nullptr;  // none: the font cannot be opened (logged once)
    long used = 0;             // the last frame that asked for it
  };
  std::map<std::tuple<std::string, int, int, int>, OpenFont> fonts_;
  std::map<std::string, std::filesystem::path> fontFiles_;
  std::map<std::string, std::string> fontBytes_;  // outlives every face opened from it
  std::set<std::string> missingFonts_;
  std::unordered_map<std::string, Cached> labels_;
  long frame_ = 0;
};

}  // namespace Tavoro
