#include "engine/platform/SvgStrips.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

namespace Tavoro {
namespace {

// A view box whose ratio is further off than this is drawn differently by different renderers (stretched by
// ours, letterboxed by others), which is probably not what the artist meant: such pictures are left whole.
constexpr double kAspectTolerance = 0.001;

struct Attribute {
  std::string_view name;
  size_t valueBegin = 0, valueEnd = 0;  // offsets into the document, inside the quotes
};

struct RootTag {
  size_t nameEnd = 0;  // just after "<svg": where a missing viewBox is inserted
  size_t end = 0;      // just after the closing '>'
  std::vector<Attribute> attributes;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool StartsWith(std::string_view s, size_t at, std::string_view prefix) { return s.substr(at, prefix.size()) == prefix; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The DOCTYPE may carry an internal subset in brackets and quoted identifiers, either of which can hold '>'.
std::optional<size_t> SkipDoctype(std::string_view s, size_t at) {
  int depth = 0;
  for (size_t i = at + 2; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      const size_t close = s.find(c, i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      i = close;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']') {
      --depth;
    } else if (c == '>' && depth <= 0) {
      return i + 1;
    }
  }
  return std::nullopt;
}

bool EndsTagName(char c) { return IsSpace(c) || c == '>' || c == '/'; }

std::optional<RootTag> FindRootTag(std::string_view s) {
  size_t at = StartsWith(s, 0, "\xEF\xBB\xBF") ? 3 : 0;
  for (;;) {
    while (at < s.size() && IsSpace(s[at])) ++at;
    if (at >= s.size() || s[at] != '<') return std::nullopt;
    if (StartsWith(s, at, "<?")) {
      const size_t close = s.find("?>", at + 2);
      if (close == std::string_view::npos) return std::nullopt;
      at = close + 2;
    } else if (StartsWith(s, at, "<!--")) {
      const size_t close = s.find("-->", at + 4);
      if (close == std::string_view::npos) return std::nullopt;
      at = close + 3;
    } else if (StartsWith(s, at, "<!")) {
      const auto next = SkipDoctype(s, at);
      if (!next) return std::nullopt;
      at = *next;
    } else {
      break;
    }
  }
  if (!StartsWith(s, at, "<svg") || at + 4 >= s.size() || !EndsTagName(s[at + 4])) return std::nullopt;

  RootTag tag;
  tag.nameEnd = at + 4;
  size_t i = tag.nameEnd;
  for (;;) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i >= s.size()) return std::nullopt;
    if (s[i] == '>' || StartsWith(s, i, "/>")) {
      tag.end = i + (s[i] == '>' ? 1 : 2);
      break;
    }
    const size_t nameBegin = i;
    while (i < s.size() && !IsSpace(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/') ++i;
    if (i == nameBegin) return std::nullopt;
    const std::string_view name = s.substr(nameBegin, i - nameBegin);
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i >= s.size() || s[i] != '=') return std::nullopt;
    ++i;
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return std::nullopt;
    const size_t close = s.find(s[i], i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    for (const Attribute& seen : tag.attributes)
      if (seen.name == name) return std::nullopt;
    tag.attributes.push_back({name, i + 1, close});
    i = close + 1;
  }
  return tag;
}

// The renderer lets an inner <svg> overwrite the picture's size and view box, so such documents are left whole.
bool HasInnerSvg(std::string_view s, size_t from) {
  for (size_t at = s.find("<svg", from); at != std::string_view::npos; at = s.find("<svg", at + 4))
    if (at + 4 >= s.size() || EndsTagName(s[at + 4])) return true;
  return false;
}

// Parses one number at the front of `s` (the renderer accepts a leading '+', from_chars does not).
std::optional<double> TakeNumber(std::string_view& s) {
  const bool plus = !s.empty() && s.front() == '+';
  const char* begin = s.data() + (plus ? 1 : 0);
  double value = 0;
  const auto [ptr, ec] = std::from_chars(begin, s.data() + s.size(), value);
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  s.remove_prefix(static_cast<size_t>(ptr - s.data()));
  return value;
}

// A positive length in plain numbers or pixels; every other unit depends on a DPI or a parent we do not know.
std::optional<double> ParseLength(std::string_view text) {
  std::string_view s = Trim(text);
  const auto value = TakeNumber(s);
  if (!value || *value <= 0) return std::nullopt;
  if (!s.empty() && s != "px") return std::nullopt;
  return value;
}

std::optional<std::array<double, 4>> ParseViewBox(std::string_view text) {
  std::string_view s = Trim(text);
  std::array<double, 4> box{};
  for (int k = 0; k < 4; ++k) {
    if (k > 0) {
      const size_t before = s.size();
      while (!s.empty() && (IsSpace(s.front()) || s.front() == ',')) s.remove_prefix(1);
      if (s.size() == before) return std::nullopt;
    }
    const auto value = TakeNumber(s);
    if (!value) return std::nullopt;
    box[k] = *value;
  }
  if (!s.empty() || box[2] <= 0 || box[3] <= 0) return std::nullopt;
  return box;
}

bool IsDefaultAlignment(std::string_view text) {
  std::string_view s = Trim(text);
  if (!StartsWith(s, 0, "xMidYMid")) return false;
  s.remove_prefix(8);
  return s.empty() || (IsSpace(s.front()) && Trim(s) == "meet");
}

// Six decimals keep neighbouring bands within a millionth of a unit of each other; the renderer's own floats are
// far coarser than that.
std::string FormatNumber(double v) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

struct Edit {
  size_t begin = 0, end = 0;
  std::string text;
};

std::string ApplyEdits(std::string_view doc, std::vector<Edit>& edits) {
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
  std::string out;
  size_t extra = 0;
  for (const Edit& e : edits) extra += e.text.size();
  out.reserve(doc.size() + extra);
  size_t at = 0;
  for (const Edit& e : edits) {
    out.append(doc.substr(at, e.begin - at));
    out.append(e.text);
    at = e.end;
  }
  out.append(doc.substr(at));
  return out;
}

// The decoder gives each fully transparent pixel the colour of its visible neighbours (so that filtering shows no
// dark fringe), skipping the first row and the last. A band therefore also shows the two rows above it and the one
// below: its own rows then see the same neighbours, and skip the same rows, as in a whole decode.
int ContextAbove(int y0) { return std::min(2, y0); }
int ContextBelow(int y0, int rows, int pictureHeight) { return y0 + rows < pictureHeight ? 1 : 0; }

// ABGR8888 (the decoder's byte order R, G, B, A) to ARGB8888.
uint32_t SwapRedBlue(uint32_t p) { return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu); }

}  // namespace

SvgStripPlan PlanSvgStrips(std::string_view svg, int width, int height, int stripRows) {
  SvgStripPlan plan;
  const auto root = FindRootTag(svg);
  if (!root || HasInnerSvg(svg, root->end)) return plan;

  const Attribute* widthAttr = nullptr;
  const Attribute* heightAttr = nullptr;
  const Attribute* viewBoxAttr = nullptr;
  const Attribute* alignAttr = nullptr;
  for (const Attribute& a : root->attributes) {
    if (a.name == "width") widthAttr = &a;
    if (a.name == "height") heightAttr = &a;
    if (a.name == "viewBox") viewBoxAttr = &a;
    if (a.name == "preserveAspectRatio") alignAttr = &a;
  }
  auto value = [&](const Attribute* a) { return svg.substr(a->valueBegin, a->valueEnd - a->valueBegin); };
  if (!widthAttr || !heightAttr) return plan;
  const auto docW = ParseLength(value(widthAttr));
  const auto docH = ParseLength(value(heightAttr));
  if (!docW || !docH) return plan;

  // The decoder works in floats; repeating its arithmetic step by step gives the same ceil() edge cases.
  const float wf = static_cast<float>(*docW), hf = static_cast<float>(*docH);
  if (!(wf > 0) || !(hf > 0) || !std::isfinite(wf) || !std::isfinite(hf)) return plan;
  float scale = 1.0f;
  if (width > 0 && height > 0)
    scale = std::min(static_cast<float>(width) / wf, static_cast<float>(height) / hf);
  else if (width > 0)
    scale = static_cast<float>(width) / wf;
  else if (height > 0)
    scale = static_cast<float>(height) / hf;
  const float pw = std::ceil(wf * scale), ph = std::ceil(hf * scale);
  if (!(pw >= 1) || !(ph >= 1) || pw > 1e7f || ph > 1e7f) return plan;
  plan.width = static_cast<int>(pw);
  plan.height = static_cast<int>(ph);

  if (alignAttr && !IsDefaultAlignment(value(alignAttr))) return plan;
  std::array<double, 4> box{0, 0, *docW, *docH};
  if (viewBoxAttr) {
    const auto parsed = ParseViewBox(value(viewBoxAttr));
    if (!parsed) return plan;
    box = *parsed;
  }
  const double aspect = (box[2] / box[3]) / (*docW / *docH);
  if (std::abs(aspect - 1) > kAspectTolerance) return plan;
  if (stripRows <= 0 || plan.height / 2 < stripRows) return plan;

  // How the decoder maps user units to rows: with no preserveAspectRatio it scales each axis on its own (it does
  // not apply the usual default), with the default one uniformly by the smaller factor, centring across but not
  // down (it reads the vertical alignment in lower case only). Either way a band whose height attribute and view
  // height keep that vertical factor is mapped exactly as its rows are in the whole picture.
  const double sx = *docW / box[2], sy = *docH / box[3];
  const double unitsPerRow = 1.0 / (static_cast<double>(scale) * (alignAttr ? std::min(sx, sy) : sy));

  const int count = plan.height / stripRows;
  plan.strips.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    SvgStripPlan::Strip strip;
    strip.y0 = k * stripRows;
    strip.rows = k + 1 < count ? stripRows : plan.height - strip.y0;
    const int first = strip.y0 - ContextAbove(strip.y0);
    const int shown = strip.y0 + strip.rows + ContextBelow(strip.y0, strip.rows, plan.height) - first;
    const std::string viewBox = FormatNumber(box[0]) + " " + FormatNumber(box[1] + first * unitsPerRow) + " " +
                                FormatNumber(box[2]) + " " + FormatNumber(shown * unitsPerRow);
    std::vector<Edit> edits;
    edits.push_back({heightAttr->valueBegin, heightAttr->valueEnd, FormatNumber(shown / static_cast<double>(scale))});
    if (viewBoxAttr)
      edits.push_back({viewBoxAttr->valueBegin, viewBoxAttr->valueEnd, viewBox});
    else
      edits.push_back({root->nameEnd, root->nameEnd, " viewBox=\"" + viewBox + "\""});
    strip.document = ApplyEdits(svg, edits);
    plan.strips.push_back(std::move(strip));
  }
  return plan;
}

bool DecodeSvgStrip(const SvgStripPlan::Strip& strip, SDL_Surface* target) {
  if (!target || !target->pixels || !target->format || target->format->format != SDL_PIXELFORMAT_ARGB8888) {
    spdlog::debug("SVG strip: target is not an ARGB8888 surface");
    return false;
  }
  // Locking counts on the surface itself, which concurrent strips cannot share safely.
  if (SDL_MUSTLOCK(target) || strip.rows <= 0 || strip.y0 < 0 || strip.y0 > target->h - strip.rows || strip.document.empty()) {
    spdlog::debug("SVG strip: rows {}+{} do not fit a {}x{} target", strip.y0, strip.rows, target->w, target->h);
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(strip.document.data(), static_cast<int>(strip.document.size()));
  if (!rw) return false;
  const int above = ContextAbove(strip.y0);
  const int shown = above + strip.rows + ContextBelow(strip.y0, strip.rows, target->h);
  // Asking only for the height lets the band's own height attribute fix the scale, the whole picture's one.
  SDL_Surface* band = IMG_LoadSizedSVG_RW(rw, 0, shown);
  SDL_RWclose(rw);
  if (!band) {
    spdlog::debug("SVG strip: cannot decode rows {}+{}: {}", strip.y0, strip.rows, SDL_GetError());
    return false;
  }
  if (band->format->format != SDL_PIXELFORMAT_ABGR8888 && band->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(band, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(band);
    band = converted;
    if (!band) return false;
  }
  // ceil() on the band's float scale may add a row or a column, or, when the picture's width is a hair over a
  // whole number, drop the last, nearly empty column: copy what belongs to the band and clear what is missing.
  if (band->h < shown || SDL_MUSTLOCK(band)) {
    spdlog::debug("SVG strip: rows {}+{} decoded {} rows high", strip.y0, strip.rows, band->h);
    SDL_FreeSurface(band);
    return false;
  }
  const bool swap = band->format->format == SDL_PIXELFORMAT_ABGR8888;
  const int columns = std::min(band->w, target->w);
  for (int y = 0; y < strip.rows; ++y) {
    const auto* src =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(band->pixels) + static_cast<size_t>(above + y) * band->pitch);
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(strip.y0 + y) * target->pitch);
    if (swap)
      for (int x = 0; x < columns; ++x) dst[x] = SwapRedBlue(src[x]);
    else
      std::memcpy(dst, src, static_cast<size_t>(columns) * 4);
    std::fill(dst + columns, dst + target->w, 0u);
  }
  SDL_FreeSurface(band);
  return true;
}

}  // namespace Tavoro
