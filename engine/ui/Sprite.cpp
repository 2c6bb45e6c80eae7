#include "engine/ui/Sprite.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>

#include "engine/resources/Resources.h"

namespace Tavoro {

namespace {
float SvgLength(const std::string& head, const char* attr) {
  std::regex re(std::string("\\b") + attr + "\\s*=\\s*\"([0-9.]+)");
  std::smatch m;
  if (std::regex_search(head, m, re)) return std::strtof(m[1].str().c_str(), nullptr);
  return 0;
}
}  // namespace

bool ReadPictureSize(const std::vector<char>& bytes, bool svg, int& width, int& height) {
  if (!svg) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), sig, 8) != 0) return false;
    auto be32 = [&](size_t o) {
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + o);
      return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    };
    width = be32(16);
    height = be32(20);
    return width > 0 && height > 0;
  }
  const std::string text(bytes.begin(), bytes.begin() + static_cast<long>(std::min<size_t>(bytes.size(), 4096)));
  const auto start = text.find("<svg");
  if (start == std::string::npos) return false;
  const auto end = text.find('>', start);
  const std::string head = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  float w = SvgLength(head, "width"), h = SvgLength(head, "height");
  if (w <= 0 || h <= 0) {
    std::smatch m;
    std::regex vb("viewBox\\s*=\\s*\"\\s*[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+)");
    if (std::regex_search(head, m, vb)) {
      w = std::strtof(m[1].str().c_str(), nullptr);
      h = std::strtof(m[2].str().c_str(), nullptr);
    }
  }
  width = static_cast<int>(w + 0.5f);
  height = static_cast<int>(h + 0.5f);
  return width > 0 && height > 0;
}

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
    if (slice) slice >> s->border[0] >> s->border[1] >> s->border[2] >> s->border[3];
    return s;
  });
}

}  // namespace Tavoro
