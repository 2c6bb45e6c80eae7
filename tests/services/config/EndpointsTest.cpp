/*
 * Checks how service and page addresses are put together: the bundled file comes first, a file in
 * the data folder is laid over it key by key, and Use decides what Current returns. Bad overrides
 * are expected to leave the earlier value in place and a line in the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "services/config/Endpoints.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

TEST(Endpoints, TheBundledFileNamesEveryPageAndLeavesTheServicesOff) {
  ::Tavoro::Test::Harness h;
  // The empty path stands for no data folder, so only the bundled file counts.
  const Endpoints e = Endpoints::Load(h.world().resources(), {});
  for (const std::string* page : {&e.storePage, &e.makerPage, &e.groupPage, &e.videoChannel, &e.photoPage})
    EXPECT_EQ(page->rfind("https://", 0), 0u) << *page;
  EXPECT_EQ(e.remoteSettings, "");
  EXPECT_EQ(e.crashUpload, "");
  EXPECT_FALSE(h.Logged("keeping"));
}

TEST(Endpoints, TheDataFolderOverridesKeyByKeyAndBadValuesKeepTheBundledOnes) {
  ::Tavoro::Test::Harness h;
  const Endpoints bundled = Endpoints::Load(h.world().resources(), {});
  // The temporary stream closes at the end of this statement, so the file is complete before Load
  // reads it.
  std::ofstream(h.dataDir() / Endpoints::kOverrideFile) << R"({
    "remoteSettings": "http://127.0.0.1:8080/settings.json",
    "crashUpload": "https://crash.test/upload",
    "storePage": "file:///etc/passwd",
    "makerPage": 42,
    "groupPage": "",
    "videoChannel": "https://video.test/@us",
    "nonsense": "x"
  })";
  const Endpoints e = Endpoints::Load(h.world().resources(), h.dataDir());
  EXPECT_EQ(e.remoteSettings, "http://127.0.0.1:8080/settings.json");
  EXPECT_EQ(e.crashUpload, "https://crash.test/upload");
  EXPECT_EQ(e.videoChannel, "https://video.test/@us");
  EXPECT_EQ(e.storePage, bundled.storePage) << "a page must be a web page";
  EXPECT_EQ(e.makerPage, bundled.makerPage);
  EXPECT_EQ(e.groupPage, bundled.groupPage) << "a page cannot be switched off";
  EXPECT_EQ(e.photoPage, bundled.photoPage);
  // The three are storePage (not a web address), makerPage (a number) and groupPage (empty). The
  // unknown key is logged in different words and counted separately.
  EXPECT_EQ(h.LogCount("Endpoints.json in the data folder: \""), 3) << "one line for each bad value";
  EXPECT_EQ(h.LogCount("unknown key \"nonsense\" ignored"), 1);

  // Empty is accepted for a service but was refused for a page above. The refused script address
  // leaves the value that e already had.
  const Endpoints off = Endpoints::Apply(e, R"json({"crashUpload": "", "remoteSettings": "javascript:alert(1)"})json", "test");
  EXPECT_EQ(off.crashUpload, "") << "an empty service address turns it off";
  EXPECT_EQ(off.remoteSettings, e.remoteSettings);

  // Text that is not JSON at all changes nothing, and the base values come back.
  const Endpoints broken = Endpoints::Apply(e, "{not json", "test");
  EXPECT_EQ(broken.storePage, e.storePage);
}

TEST(Endpoints, CurrentIsWhatWasLastPutInUse) {
  ::Tavoro::Test::Harness h;
  Endpoints e;
  e.photoPage = "https://photos.test/us";
  Endpoints::Use(e);
  EXPECT_EQ(Endpoints::Current().photoPage, "https://photos.test/us");
  Endpoints::Reset();
  EXPECT_EQ(Endpoints::Current().photoPage.rfind("https://", 0), 0u) << "the bundled file once nothing is in use";
  EXPECT_NE(Endpoints::Current().photoPage, "https://photos.test/us");
  // What is in use is shared by the whole process, so the test leaves it reset for the next one.
  Endpoints::Reset();
}

}  // namespace
}  // namespace Tavoro
