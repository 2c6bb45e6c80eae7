#include <gtest/gtest.h>

#include <fstream>

#include "screens/ScreenTransition.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

// Every screen brings the overlay canvas with the transition; reloading the screen must keep the
// first copy and drop the new one before its transition registers (which would log an error).
TEST(KeepFirstCopy, AReloadedScreenKeepsTheSurvivingOverlayAlone) {
  ::Tavoro::Test::TempDir dir;
  const auto real = ::Tavoro::Test::Harness::DefaultAssets();
  for (const char* folder : {"Prefabs", "Animations", "Image"})
    std::filesystem::create_directory_symlink(real / folder, dir.path() / folder);
  std::filesystem::create_directories(dir.path() / "Scenes");
  std::ofstream(dir.path() / "Scenes/Screen.json") << R"({"roots": [
      {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}]},
      {"name": "CanvasMultiscreen", "rect": {}, "components": [{"type": "KeepFirstCopy"}, {"type": "Canvas"}, {"type": "DontDesttroyGO"}],
       "children": [{"name": "SceneTransition", "prefab": "Prefabs/SceneTransition"}]}]})";
  ::Tavoro::Test::Harness h(dir.path());
  h.Load("Screen");
  h.Frames(2);
  ScreenTransition* first = ScreenTransition::Registered();
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 2; ++i) {
    h.world().LoadScene("Screen");
    h.Frames(2);
  }
  EXPECT_EQ(ScreenTransition::Registered(), first);
  EXPECT_EQ(h.world().PersistentScene().GetRootGameObjects().size(), 1u);
  EXPECT_FALSE(h.Logged("Have multi Screen Transision"));
}

}  // namespace
}  // namespace Tavoro
