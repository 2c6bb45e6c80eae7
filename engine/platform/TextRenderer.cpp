#include "engine/platform/TextRenderer.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Accessibility.h"
#include "engine/platform/RenderDevice.h"
#include "engine/resources/Resources.h"

namespace Tavoro {
namespace {

const char* kDefaultFont = "Fonts/Quicksand-Bold";

int StyleOf(const TextRun& r) { return (r.bold ? TTF_STYLE_BOLD : 0) | (r.italic ? TTF_STYLE_ITALIC : 0); }
int PixelSize(float size, float ppu) { return std::max(1, static_cast<int>(std::lround(size * ppu))); }

SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Source-over compositing in straight alpha (SDL's own blit darkens glyph edges on a
// transparent target). Both surfaces are ARGB8888.
void Composite(SDL_Surface* dst, SDL_Surface* src, int dx, int dy, SDL_Color tint) {
  SDL_Surface* conv = src->format->format == SDL_PIXELFORMAT_ARGB8888 ? src : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!conv) return;
  SDL_LockSurface(conv);
  const int x0 = std::max(0, -dx), x1 = std::min(conv->w, dst->w - dx);
  for (int y = std::max(0, -dy); y < conv->h && dy + y < dst->h; ++y) {
    const auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(conv->pixels) + y * conv->pitch);
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + (dy + y) * dst->pitch) + dx;
    for (int x = x0; x < x1; ++x) {
      const Uint32 sp = s[x];
      const Uint32 sa = ((sp >> 24) * tint.a + 127) / 255;
      if (sa == 0) continue;
      const Uint32 sr = (((sp >> 16) & 0xFF) * tint.r + 127) / 255;
      const Uint32 sg = (((sp >> 8) & 0xFF) * tint.g + 127) / 255;
      const Uint32 sb = ((sp & 0xFF) * tint.b + 127) / 255;
      const Uint32 dp = d[x];
      const Uint32 da = dp >> 24;
      if (da == 0 || sa == 255) {
        d[x] = (sa << 24) | (sr << 16) | (sg << 8) | sb;
        continue;
      }
      // Weights in 1/255ths: the source's alpha and what of the destination shows through.
      const Uint32 wd = da * (255 - sa) / 255;
      const Uint32 oa = sa + wd;
      auto mix = [&](Uint32 a, Uint32 b) { return (a * sa + b * wd + oa / 2) / oa; };
      d[x] = (oa << 24) | (mix(sr, (dp >> 16) & 0xFF) << 16) | (mix(sg, (dp >> 8) & 0xFF) << 8) | mix(sb, dp & 0xFF);
    }
  }
  SDL_UnlockSurface(conv);
  if (conv != src) SDL_FreeSurface(conv);
}

}  // namespace

TextRenderer::TextRenderer(RenderDevice& device, Resources& resources) : device_(device), resources_(resources) {
  if (!TTF_WasInit() && TTF_Init() != 0) spdlog::error("Labels cannot be drawn: {}", TTF_GetError());
}

TextRenderer::~TextRenderer() {
  for (auto& [k, c] : labels_)
    if (c.tex.texture) device_.DestroyTexture(c.tex.texture);
  for (auto& [k, f] : fonts_)
    if (f.font) TTF_CloseFont(f.font);
}

std::filesystem::path TextRenderer::FontFile(const std::string& path) {
  if (auto it = fontFiles_.find(path); it != fontFiles_.end()) return it->second;
  auto file = resources_.Resolve(path, {".ttf", ".otf"});
  if (file.empty() && path != kDefaultFont) {
    if (missingFonts_.insert(path).second) spdlog::error("Font not found: {}; using {}", path, kDefaultFont);
    file = FontFile(kDefaultFont);
  } else if (file.empty() && missingFonts_.insert(path).second) {
    spdlog::error("Font not found: {}; labels stay empty", path);
  }
  fontFiles_[path] = file;
  return file;
}

TTF_Font* TextRenderer::Font(const std::string& path, int pixelSize, int style, int outline) {
  pixelSize = std::clamp(pixelSize, 1, 1000);
  const auto key = std::make_tuple(path, pixelSize, style, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.used = frame_;
    return it->second.font;
  }
  TTF_Font* font = nullptr;
  const auto file = FontFile(path);
  if (!file.empty()) {
    // Faces read from memory: opened from the file, FreeType's small reads cost a system call each.
    auto& bytes = fontBytes_[file.string()];
    if (bytes.empty()) {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!bytes.empty()) font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize);
    else TTF_SetError("cannot read the file");
    if (!font) {
      if (missingFonts_.insert(path + "#open").second) spdlog::error("Broken font {}: {}", file.string(), TTF_GetError());
    } else {
      TTF_SetFontStyle(font, style);
      if (outline > 0) TTF_SetFontOutline(font, outline);
      TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
  }
  fonts_[key] = {font, frame_};
  return font;
}

TextMetrics TextRenderer::Measure(const std::string& fontPath, const TextRun& run, const std::string& text, float ppu) {
  TTF_Font* f = Font(fontPath, PixelSize(run.size, ppu), StyleOf(run), 0);
  if (!f) return {0, run.size, run.size * 0.8f};
  int w = 0, h = 0;
  if (!text.empty()) TTF_SizeUTF8(f, text.c_str(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(f)), static_cast<float>(TTF_FontAscent(f))};
}

TextLayout TextRenderer::Layout(const Text& label, float fontSize, float maxWidth, float ppu) {
  const float ratio = label.fontSize > 0 ? fontSize / label.fontSize : 1.0f;
  auto runs = ParseRichText(label.text, static_cast<float>(label.fontSize), label.color, label.richText);
  for (auto& r : runs) r.size *= ratio;
  return LayoutText(runs, maxWidth * ppu, label.wrap, label.lineSpacing, [&](const TextRun& r, const std::string& s) { return Measure(label.font, r, s, ppu); });
}

int TextRenderer::FitSize(const Text& label, Vec2 box) { return FitBetween(label, box, label.fontSize, label.minSize); }

TextRenderer::Sizing TextRenderer::SizingOf(const Text& label) {
  const float scale = Accessibility::TextScale();
  if (scale == 1.0f || label.fontSize <= 0) return {label.fontSize, label.minSize, label.bestFit};
  // Larger text grows every label, but never out of its box: a label that would not fit any more
  // shrinks back, at most to the size it had without the setting (its own minimum when it
  // already shrank to fit).
  const int grown = std::max(label.fontSize, static_cast<int>(std::lround(label.fontSize * scale)));
  return {grown, label.bestFit ? label.minSize : label.fontSize, true};
}

int TextRenderer::FitBetween(const Text& label, Vec2 box, int largest, int smallest) {
  // Measured at canvas units (one pixel per unit) so the size does not depend on the window.
  auto fits = [&](int size) {
    const TextLayout l = Layout(label, static_cast<float>(size), box.x, 1.0f);
    return l.width <= box.x + 0.5f && l.height <= box.y + 0.5f;
  };
  int hi = std::max(largest, 1), lo = std::clamp(smallest, 1, hi);
  if (fits(hi)) return hi;
  if (!fits(lo)) return lo;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

LabelTexture TextRenderer::Render(const Text& label, float ppu, Vec2 box) {
  if (label.text.empty() || ppu <= 0) return {};
  const bool outlined = label.outlineWidth > 0 && label.outlineColor.a > 0;
  const bool tagged = label.richText && label.text.find("<color") != std::string::npos;
  const bool tintable = !outlined && !tagged;
  const Color base = tintable ? Color::White() : Color{label.color.r, label.color.g, label.color.b, 1};
  // Everything that changes the pixels; the label's colour only when it is baked in.
  std::string key;
  key.reserve(label.text.size() + 96);
  key += label.text;
  key += '\x1f';
  key += label.font;
  const Sizing sizing = SizingOf(label);
  // Every label is looked up every frame: its figures go in as whole numbers at the precision
  // that matters (formatting them as text cost more than drawing many a label).
  auto at = [](float v, float per) { return static_cast<int32_t>(std::clamp(std::lround(v * per), -2000000000L, 2000000000L)); };
  const int32_t figures[] = {sizing.size, sizing.minSize, static_cast<int32_t>(label.alignment), label.wrap, sizing.fit,
                             at(label.lineSpacing, 1000), at(ppu, 1000), at(box.x, 10), at(sizing.fit ? box.y : 0.0f, 10),
                             at(outlined ? label.outlineWidth : 0.0f, 100), at(base.r, 1000), at(base.g, 1000), at(base.b, 1000),
                             at(label.outlineColor.r, 1000), at(label.outlineColor.g, 1000), at(label.outlineColor.b, 1000),
                             at(label.outlineColor.a, 1000), label.richText};
  key.append(reinterpret_cast<const char*>(figures), sizeof figures);
  if (auto it = labels_.find(key); it != labels_.end()) {
    it->second.lastUsed = frame_;
    return it->second.tex;
  }

  const float size = static_cast<float>(sizing.fit ? FitBetween(label, box, sizing.size, sizing.minSize) : sizing.size);
  const float ratio = label.fontSize > 0 ? size / label.fontSize : 1.0f;
  auto runs = ParseRichText(label.text, static_cast<float>(label.fontSize), base, label.richText);
  for (auto& r : runs) r.size *= ratio;
  const TextLayout layout = LayoutText(runs, box.x * ppu, label.wrap, label.lineSpacing,
                                       [&](const TextRun& r, const std::string& s) { return Measure(label.font, r, s, ppu); });
  const int outline = outlined ? std::max(1, static_cast<int>(std::lround(label.outlineWidth * ppu))) : 0;
  const int w = static_cast<int>(std::ceil(layout.width)) + 2 * outline;
  const int h = static_cast<int>(std::ceil(layout.height)) + 2 * outline;
  LabelTexture result;
  result.tintable = tintable;
  if (w > 2 * outline && h > 2 * outline && w < 8192 && h < 8192) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
    const int align = static_cast<int>(label.alignment) % 3;  // 0 left, 1 centre, 2 right
    SDL_LockSurface(canvas);
    for (int pass = outlined ? 0 : 1; pass < 2; ++pass) {
      float y = static_cast<float>(outline);
      for (const auto& line : layout.lines) {
        const float lx = outline + (layout.width - line.width) * 0.5f * align;
        for (const auto& piece : line.pieces) {
          const TextRun& run = runs[piece.run];
          if (piece.text.empty()) continue;
          TTF_Font* f = Font(label.font, PixelSize(run.size, ppu), StyleOf(run), pass == 0 ? outline : 0);
          if (!f) continue;
          SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, piece.text.c_str(), SDL_Color{255, 255, 255, 255});
          if (!glyphs) continue;
          // Runs of different sizes share the line's baseline.
          // An outlined face reports its ascent with the outline included, which lines the
          // outline up with the plain glyphs drawn on top of it.
          const float baseline = y + line.ascent - TTF_FontAscent(f);
          const SDL_Color tint = pass == 0 ? ToSdl(label.outlineColor) : ToSdl(run.color);
          Composite(canvas, glyphs, static_cast<int>(std::lround(lx + piece.x - (pass == 0 ? outline : 0))), static_cast<int>(std::lround(baseline)), tint);
          SDL_FreeSurface(glyphs);
        }
        y += line.height;
      }
    }
    SDL_UnlockSurface(canvas);
    result.texture = device_.CreateTexture(canvas);
    SDL_FreeSurface(canvas);
  }
  labels_[key] = {result, frame_};
  return result;
}

void TextRenderer::EndFrame(int keepFrames) {
  ++frame_;
  const long limit = keepFrames;
  // Faces opened at sizes no label has used for a while (pops, shrinking titles, past screens)
  // are closed now and then, so they do not pile up over a long game.
  constexpr long kFontKeepFrames = 600, kFontSweepEvery = 120;
  if (frame_ % kFontSweepEvery == 0)
    for (auto it = fonts_.begin(); it != fonts_.end();) {
      if (it->second.font && frame_ - it->second.used > kFontKeepFrames) {
        TTF_CloseFont(it->second.font);
        it = fonts_.erase(it);
      } else {
        ++it;
      }
    }
  size_t bytes = 0;
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (frame_ - it->second.lastUsed > limit) {
      if (it->second.tex.texture) device_.DestroyTexture(it->second.tex.texture);
      it = labels_.erase(it);
    } else {
      if (const DeviceTexture* t = it->second.tex.texture) bytes += size_t{4} * static_cast<size_t>(t->width) * static_cast<size_t>(t->height);
      ++it;
    }
  }
  // A line typed out letter by letter leaves a label a frame, each as wide as the line: past the
  // budget, the labels not drawn in the frame just ended go, the longest unused first.
  constexpr size_t kLabelBudgetBytes = size_t{8} << 20;
  if (bytes <= kLabelBudgetBytes) return;
  std::vector<std::pair<long, std::string>> idle;
  for (const auto& [key, cached] : labels_)
    if (cached.lastUsed < frame_ - 1) idle.emplace_back(cached.lastUsed, key);
  std::sort(idle.begin(), idle.end());
  for (const auto& [used, key] : idle) {
    if (bytes <= kLabelBudgetBytes) break;
    auto it = labels_.find(key);
    if (const DeviceTexture* t = it->second.tex.texture) {
      bytes -= size_t{4} * static_cast<size_t>(t->width) * static_cast<size_t>(t->height);
      device_.DestroyTexture(it->second.tex.texture);
    }
    labels_.erase(it);
  }
}

}  // namespace Tavoro
