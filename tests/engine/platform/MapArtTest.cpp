#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/ChapterDataJson.h"
#include "engine/platform/SoftRenderDevice.h"
#include "engine/platform/TextureCache.h"
#include "engine/ui/Sprite.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

using Test::Harness;

// The card sizes of assets/Image/INDEX.md: a chapter picture fills card_frame's window, a
// mini-story picture the window of card_frame stretched to a level-map page.
constexpr int kChapterW = 840, kChapterH = 560;
constexpr int kStoryW = 820, kStoryH = 400;

struct MapPicture {
  std::string path;
  int width, height;
  bool fullBleed;  // laid under a frame: a clear pixel would show the screen through the card
};

std::vector<MapPicture> MapPictures() {
  std::vector<MapPicture> all;
  for (const char* theme : {"new_town", "first_job", "making_friends", "furry_friend", "home_sweet_home", "sunny_holiday", "learning",
                            "moving_up", "town_fair", "happy_year", "winter_wonder", "garden_days", "city_lights", "mountain_trip",
                            "rainy_season", "big_day"})
    all.push_back({std::string("Image/chapter/") + theme, kChapterW, kChapterH, true});
  for (const char* place : {"home", "street", "park", "office", "cafe", "market", "beach", "station", "studio", "garden", "square", "shelter"})
    all.push_back({std::string("Image/ministory/") + place, kStoryW, kStoryH, true});
  all.push_back({"Image/app/icon", 512, 512, false});
  all.push_back({"Image/app/icon_tile", 512, 512, false});
  all.push_back({"Image/ui/chapter_done", 200, 240, false});
  all.push_back({"Image/ui/card_label", 720, 104, false});
  all.push_back({"Image/ui/title_plaque", 960, 420, false});
  return all;
}

void PrintTo(const MapPicture& picture, std::ostream* out) { *out << picture.path; }

class BundledMapArt : public ::testing::TestWithParam<MapPicture> {};

TEST_P(BundledMapArt, DecodesThroughTheGamesLoaderToAFullPictureOfItsRegisteredSize) {
  const MapPicture& want = GetParam();
  Harness h;
  auto sprite = h.world().resources().Load<Sprite>(want.path);
  ASSERT_NE(sprite, nullptr) << want.path;
  EXPECT_TRUE(sprite->isSvg);
  ASSERT_EQ(sprite->width, want.width);
  ASSERT_EQ(sprite->height, want.height);

  SoftRenderDevice device(want.width, want.height, 1);
  TextureCache cache(device);
  DeviceTexture* texture = cache.Get(*sprite, 1.0f);
  ASSERT_NE(texture, nullptr) << "the game's rasteriser could not decode " << want.path;
  EXPECT_EQ(texture->width, want.width);
  EXPECT_EQ(texture->height, want.height);
  if (want.fullBleed) EXPECT_TRUE(texture->opaque) << want.path << " has clear pixels";

  device.Clear({0, 0, 0, 0});
  const SDL_Rect src{0, 0, want.width, want.height};
  const SDL_FRect dst{0, 0, static_cast<float>(want.width), static_cast<float>(want.height)};
  device.Copy(texture, src, dst, SDL_FLIP_NONE, {255, 255, 255, 255}, true);
  device.Finish();
  std::vector<uint32_t> pixels(static_cast<size_t>(want.width) * want.height);
  ASSERT_TRUE(device.ReadPixels(pixels.data(), want.width * 4));
  long covered = 0;
  std::set<uint32_t> colours;  // in steps of 16 per channel, so anti-aliasing does not count
  for (uint32_t p : pixels) {
    if ((p >> 24) == 0) continue;
    ++covered;
    colours.insert(p & 0xF0F0F0);
  }
  // A shape the rasteriser silently drops leaves a hole or a flat fill, not a whole picture.
  EXPECT_GT(covered, static_cast<long>(pixels.size()) / 4) << want.path;
  EXPECT_GE(colours.size(), 12u) << want.path << " came out nearly one colour";
}

INSTANTIATE_TEST_SUITE_P(Pictures, BundledMapArt, ::testing::ValuesIn(MapPictures()), [](const auto& info) {
  std::string name = info.param.path.substr(info.param.path.find('/') + 1);
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
});

TEST(BundledMapArtContent, EveryChapterAndMiniStoryOfTheChapterTableHasItsCardPicture) {
  Harness h;
  std::ifstream in(Harness::DefaultAssets() / "ChapterDataJson.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto table = ChapterDataJson::Parse(text.str());
  ASSERT_TRUE(table && table->chapterData);
  ASSERT_FALSE(table->chapterData->chapters.empty());
  for (const Chapter& chapter : table->chapterData->chapters) {
    auto picture = chapter.bgChapter();
    ASSERT_NE(picture, nullptr) << chapter.nameChapter << ": " << chapter.nameBgChapter;
    EXPECT_EQ(picture->width, kChapterW) << chapter.nameBgChapter;
    EXPECT_EQ(picture->height, kChapterH) << chapter.nameBgChapter;
    for (const MiniStory& story : chapter.miniStories) {
      auto header = story.bgMiniStory();
      ASSERT_NE(header, nullptr) << story.nameBgMiniStory;
      EXPECT_EQ(header->width, kStoryW) << story.nameBgMiniStory;
      EXPECT_EQ(header->height, kStoryH) << story.nameBgMiniStory;
    }
  }
}

TEST(BundledMapArtContent, TheCardFrameKeepsItsWindowInsetWhenStretchedAroundAMiniStory) {
  Harness h;
  auto frame = h.world().resources().Load<Sprite>("Image/ui/card_frame");
  ASSERT_NE(frame, nullptr);
  // The window starts 40 px in; a border at least that wide keeps it there at any stretch, so
  // the frame sized (picture + 80) lines its window up with the picture's edges.
  for (float border : frame->border) EXPECT_GE(border, 40.0f);
  EXPECT_EQ(frame->width - kChapterW, 80);
  EXPECT_EQ(frame->height - kChapterH, 80);
}

}  // namespace
}  // namespace Tavoro
