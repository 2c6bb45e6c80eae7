/*
 * Checks the cell that shows another game: how an entry fills it, how its icon arrives over HTTP
 * and when its button opens a page. SetValue sets the name and link at once and starts the
 * download through the client that the fixture installs in Http; the new sprite takes over only
 * after the transfer has ended and a frame has run, the two steps Settle performs in that order. A
 * download that fails or is no acceptable picture leaves the old sprite and logs a reason. The
 * last test hands bytes straight to DownloadedPicture, without a cell or a server.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Device.h"
#include "engine/ui/UiComponents.h"
#include "services/net/CurlHttpClient.h"
#include "services/net/DownloadedPicture.h"
#include "services/net/Http.h"
#include "services/social/MoreGameInstance.h"
#include "tests/support/Harness.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestPictures.h"

namespace Tavoro {
namespace {

using ::Tavoro::Test::LocalHttpServer;
using namespace std::chrono_literals;

struct MoreGameCell : ::testing::Test {
  ::Tavoro::Test::Harness h;
  LocalHttpServer server;
  std::shared_ptr<CurlHttpClient> client = std::make_shared<CurlHttpClient>();
  MoreGameInstance* cell = nullptr;

  MoreGameCell() {
    Device::Reset();
    Http::Set(client);
    GameObject* node = h.world().Instantiate("Prefabs/MoreGameInstance", nullptr);
    // Stays null when the prefab or its component cannot be found, so tests assert on it before
    // use; Icon() dereferences it unchecked.
    cell = node ? node->GetComponent<MoreGameInstance>() : nullptr;
  }
  ~MoreGameCell() override {
    Http::Set(nullptr);
    Device::Reset();
  }
  // Returning shared ownership keeps an earlier sprite alive while a test holds it, so a new
  // sprite cannot turn up at the same address and pass for the old one.
  std::shared_ptr<Sprite> Icon() const { return cell->iconGame->sprite; }
  void Settle() {
    // A fatal failure here leaves only this helper; the calling test goes on to its own checks.
    ASSERT_TRUE(client->WaitIdle(10s));
    h.Frames(1);
  }
  ConfigDataGame Entry(const std::string& iconPath) const {
    ConfigDataGame c;
    c.isActive = true;
    c.nameGame = "<b>Letter Lagoon</b>";
    c.linkGame = "https://store.test/letter-lagoon";
    c.linkIcon = server.Url(iconPath);
    return c;
  }
};

TEST_F(MoreGameCell, TheTemplateShowsAnActiveCellWithItsOwnIconAndName) {
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->iconGame, nullptr);
  ASSERT_NE(cell->nameGame, nullptr);
  EXPECT_TRUE(cell->isActive);
  ASSERT_NE(Icon(), nullptr);
  EXPECT_EQ(Icon()->path, "Image/icons/more_game");
  EXPECT_NE(cell->nameGame->text.find("Word Garden"), std::string::npos);
}

TEST_F(MoreGameCell, SetValueFillsAnActiveCellAndLoadsItsIconInTheBackground) {
  ASSERT_NE(cell, nullptr);
  server.Route("/lagoon.png", LocalHttpServer::Held(LocalHttpServer::Bytes(::Tavoro::Test::MakePng(64, 48, 0x3DA9F5FF), "image/png")));
  const auto before = Icon();
  // Text and link are there on return, and the tags in the name are kept as they are. The held
  // answer keeps the download open, so the frames below run while LoadingIcon() is true.
  cell->SetValue(Entry("/lagoon.png"));
  EXPECT_TRUE(cell->gameObject()->activeSelf());
  EXPECT_EQ(cell->nameGame->text, "<b>Letter Lagoon</b>");
  EXPECT_EQ(cell->linkGame, "https://store.test/letter-lagoon");
  ASSERT_TRUE(server.WaitForRequests("/lagoon.png", 1));
  h.Frames(5);
  EXPECT_TRUE(cell->LoadingIcon());
  EXPECT_EQ(Icon(), before) << "the old icon shows while the new one downloads";
  server.Release("/lagoon.png");
  Settle();
  EXPECT_FALSE(cell->LoadingIcon());
  ASSERT_NE(Icon(), before);
  EXPECT_EQ(Icon()->width, 64);
  EXPECT_EQ(Icon()->height, 48);
  EXPECT_EQ(Icon()->path, server.Url("/lagoon.png"));
  EXPECT_FALSE(Icon()->isSvg);

  ConfigDataGame off = Entry("/other.png");
  off.isActive = false;
  cell->SetValue(off);
  EXPECT_FALSE(cell->gameObject()->activeSelf()) << "an inactive entry hides the cell";
  EXPECT_EQ(server.RequestCount("/other.png"), 0u);
}

TEST_F(MoreGameCell, AFailedOrUnfitDownloadIsLoggedAndTheOldIconStays) {
  ASSERT_NE(cell, nullptr);
  std::string badCrc = ::Tavoro::Test::MakePng(8, 8, 0xFF0000FF);
  // A PNG has an 8-byte signature and then a 25-byte header chunk, bytes 8 to 32. Index 40 is thus
  // the last byte of the next chunk's type, which that chunk's checksum covers.
  badCrc[40] ^= 0x55;
  // Source for the cut-short case, which drops the last 12 bytes: exactly the closing IEND chunk,
  // made of 4 bytes length, 4 type, no data and 4 checksum.
  const std::string whole = ::Tavoro::Test::MakePng(8, 8, 0xFF0000FF);
  const struct {
    const char* name;
    LocalHttpServer::Answer answer;
    const char* log;
  } cases[] = {
      {"missing", LocalHttpServer::Text(404, "no"), "not loaded: HTTP 404"},
      {"server error", LocalHttpServer::Text(500, "oops"), "not loaded: HTTP 500"},
      {"a web page", LocalHttpServer::Text(200, "<html>hello</html>", "text/html"), "rejected: not a PNG or JPEG picture"},
      {"an SVG", LocalHttpServer::Bytes("<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>", "image/svg+xml"), "rejected: not a PNG or JPEG"},
      {"too big to download", LocalHttpServer::Huge(MoreGameInstance::kMaxIconBytes + 1024, false), "not loaded: TooLarge"},
      {"cut short", LocalHttpServer::Bytes(whole.substr(0, whole.size() - 12), "image/png"), "rejected: a PNG cut short"},
      {"damaged", LocalHttpServer::Bytes(badCrc, "image/png"), "rejected: a PNG chunk with a wrong checksum"},
      {"too many pixels", LocalHttpServer::Bytes(::Tavoro::Test::MakePngHeaderOnly(9000, 9000), "image/png"), "rejected: a picture of 9000 x 9000 pixels"},
      {"empty", LocalHttpServer::Bytes("", "image/png"), "rejected: an empty answer"},
  };
  const auto before = Icon();
  for (const auto& c : cases) {
    // A separate path for each case makes its log line unique, for example "/bad0.png not loaded:
    // HTTP 404", so a count of 1 holds without clearing the log. "not loaded" stands for a failed
    // exchange, "rejected" for a body that came but was no acceptable picture.
    const std::string path = "/bad" + std::to_string(&c - cases) + ".png";
    server.Route(path, c.answer);
    cell->SetValue(Entry(path));
    Settle();
    EXPECT_EQ(Icon(), before) << c.name;
    const std::string line = path + " " + c.log;
    EXPECT_EQ(h.LogCount(line), 1) << c.name << ": expected a line with \"" << line << "\"";
  }
}

TEST_F(MoreGameCell, ACellThatGoesAwayStopsItsDownload) {
  ASSERT_NE(cell, nullptr);
  server.Route("/slow.png", LocalHttpServer::Hang());
  cell->SetValue(Entry("/slow.png"));
  ASSERT_TRUE(server.WaitForRequests("/slow.png", 1));
  GameObject::Destroy(cell->gameObject());
  h.Frames(1);
  EXPECT_TRUE(client->WaitIdle(5s)) << "the download went on without its cell";
  // Gives a late answer the chance to reach the destroyed cell, which must not happen.
  h.Frames(2);
}

TEST_F(MoreGameCell, TheButtonOpensTheStorePageOfAnActiveEntryOnly) {
  ASSERT_NE(cell, nullptr);
  // The fields are set directly instead of through SetValue, so no download starts and the button
  // is tested by itself.
  cell->isActive = false;
  cell->ClickToGame();
  EXPECT_EQ(h.LogCount("Active game = False"), 1);
  EXPECT_TRUE(Device::OpenedUrls().empty());

  cell->isActive = true;
  cell->linkGame = "https://store.test/word-garden";
  cell->ClickToGame();
  EXPECT_EQ(h.LogCount("Active game = True"), 1);
  EXPECT_EQ(Device::OpenedUrls(), std::vector<std::string>{"https://store.test/word-garden"});

  // The cell is still active, so the address alone decides here; the count stays at 1 from the
  // click before.
  cell->linkGame = "file:///usr/bin/xterm";
  cell->ClickToGame();
  EXPECT_EQ(Device::OpenedUrls().size(), 1u) << "only web pages open";
}

TEST(DownloadedPicture, TakesWholePngAndJpegFilesOfASaneSize) {
  std::string why;
  auto png = DownloadedPicture::Make(::Tavoro::Test::MakePng(3, 2, 0x00FF00FF), "a.png", why);
  ASSERT_NE(png, nullptr) << why;
  EXPECT_EQ(png->width, 3);
  EXPECT_EQ(png->height, 2);
  auto jpeg = DownloadedPicture::Make(::Tavoro::Test::MakeJpegSkeleton(120, 90), "a.jpg", why);
  ASSERT_NE(jpeg, nullptr) << why;
  EXPECT_EQ(jpeg->width, 120);
  EXPECT_EQ(jpeg->height, 90);
  std::string cut = ::Tavoro::Test::MakeJpegSkeleton(120, 90);
  // A JPEG closes with the two-byte marker FF D9, so taking two bytes off the end is enough to
  // make the file incomplete.
  cut.resize(cut.size() - 2);
  EXPECT_EQ(DownloadedPicture::Make(cut, "b.jpg", why), nullptr);
  EXPECT_EQ(why, "a JPEG cut short");
  // 4000 by 10 is 40,000 pixels, no more than a 200 by 200 picture has; what stands out is the
  // width.
  EXPECT_EQ(DownloadedPicture::Make(::Tavoro::Test::MakeJpegSkeleton(4000, 10), "c.jpg", why), nullptr);
}

}  // namespace
}  // namespace Tavoro
