/*
 * Loads .svg and .png pictures as Sprite resources, keeping the raw bytes and reading just enough
 * of them to learn the natural size. A static initialiser hands RegisterSpriteLoader to Resources;
 * the loader it registers fills a Sprite, calls ReadPictureSize and adds borders from an optional
 * .slice file. A picture whose size cannot be read gives a null resource and a logged error.
 */
#include "engine/ui/Sprite.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <cctype>

#include "engine/resources/Resources.h"

namespace Tavoro {

namespace {
// The number after `attr="` in the root element, 0 when absent. Pictures are read on every screen
// change, so this stays a plain scan rather than a regular expression.
float SvgAttribute(const std::string& head, const std::string& attr) {
  for (size_t at = head.find(attr); at != std::string::npos; at = head.find(attr, at + 1)) {
    // Without this check, `stroke-width="2"` ahead of `width="64"` would match first and give 2.
    const bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(head[at - 1]));
    size_t p = at + attr.size();
    while (p < head.size() && std::isspace(static_cast<unsigned char>(head[p]))) ++p;
    if (!wordStart || p >= head.size() || head[p] != '=') continue;
    ++p;
    while (p < head.size() && std::isspace(static_cast<unsigned char>(head[p]))) ++p;
    if (p < head.size() && (head[p] == '"' || head[p] == '\'')) ++p;
    // strtof stops at the first character that cannot belong to a number, so `64px` gives 64.
    return std::strtof(head.c_str() + p, nullptr);
  }
  return 0;
}
}  // namespace

bool ReadPictureSize(const std::vector<char>& bytes, bool svg, int& width, int& height) {
  if (!svg) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // After the 8 signature bytes comes the IHDR chunk: 4 bytes of length, 4 of type, then width
    // at 16 and height at 20, so 24 bytes are enough.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), sig, 8) != 0) return false;
    auto be32 = [&](size_t o) {
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + o);
      return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    };
    width = be32(16);
    height = be32(20);
    return width > 0 && height > 0;
  }
  // Only the first 4096 bytes are searched; a root tag starting later makes the read fail.
  const std::string text(bytes.begin(), bytes.begin() + static_cast<long>(std::min<size_t>(bytes.size(), 4096)));
  const auto start = text.find("<svg");
  if (start == std::string::npos) return false;
  const auto end = text.find('>', start);
  const std::string head = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  float w = SvgAttribute(head, "width"), h = SvgAttribute(head, "height");
  // One missing side is enough for the viewBox to replace both: `viewBox="0 0 48 24"` gives 48 x
  // 24.
  if (w <= 0 || h <= 0) {
    // viewBox="min-x min-y width height"
    if (auto at = head.find("viewBox"); at != std::string::npos) {
      const char* p = head.c_str() + head.find_first_of("\"'", at) + 1;
      float box[4] = {0, 0, 0, 0};
      for (float& v : box) {
        char* end = nullptr;
        v = std::strtof(p, &end);
        if (end == p) break;
        p = end;
        while (*p == ',' || std::isspace(static_cast<unsigned char>(*p))) ++p;
      }
      w = box[2];
      h = box[3];
    }
  }
  // Rounds to whole pixels: 63.5 becomes 64, while 0.4 becomes 0 and is refused below.
  width = static_cast<int>(w + 0.5f);
  height = static_cast<int>(h + 0.5f);
  return width > 0 && height > 0;
}

namespace {
const bool kSpriteLoader = Resources::AddStandardLoaders([](Resources& r) { RegisterSpriteLoader(r); });
}  // namespace

void RegisterSpriteLoader(Resources& resources) {
  resources.RegisterLoader<Sprite>({".svg", ".png"}, [](const std::string& path, const std::filesystem::path& file, const Resources::Bytes& bytes) -> std::shared_ptr<Sprite> {
    auto s = std::make_shared<Sprite>();
    s->path = path;
    s->bytes = bytes;
    s->isSvg = file.extension() == ".svg";
    if (!ReadPictureSize(s->bytes, s->isSvg, s->width, s->height)) {
      spdlog::error("Broken picture {}: cannot read its size", file.string());
      return nullptr;
    }
    // Optional nine-slice borders beside the picture: "left bottom right top".
    std::ifstream slice(file.string() + ".slice");
    // A file with fewer than four numbers leaves the remaining borders at 0.
    if (slice) slice >> s->border[0] >> s->border[1] >> s->border[2] >> s->border[3];
    return s;
  });
}

}  // namespace Tavoro
