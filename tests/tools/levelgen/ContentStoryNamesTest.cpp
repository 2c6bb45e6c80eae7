// The content tool's check of the chapter table's story names, pictures and display names
// against the story vocabulary. The tool's sources are compiled in here directly.
#include "tools/content/ContentTool.cpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using Tavoro::Content::CheckStoryNames;

// Hero lists skins and Pet does not, so a Hero name must carry both a state and a skin while a Pet
// name carries a state alone. The cases below lean on that difference as well as on the two short
// lists of places and pictures.
const char* kVocabulary = R"({
  "backgroundTemplate": "AnimMiniStory1", "backgroundState": "scenebackground",
  "places": ["Home", "Park"], "chapterPictures": ["new_town", "big_day"],
  "cast": [{"name": "Hero", "template": "AnimMiniStoryWithSkin", "skins": ["casual"], "states": ["wave", "cheer"]},
           {"name": "Pet", "template": "AnimMiniStory0", "states": ["wag"]}]})";

// Builds the smallest table that passes the check: one chapter, one mini story, and one level for
// each member of the cast. Each case then spoils a single field of a fresh copy, so this table has
// to stay free of problems, or a reported line could no longer be put down to the spoiled field.
Tavoro::ChapterData Table() {
    Tavoro::ChapterData table;
    Tavoro::Chapter chapter;
    chapter.nameChapter = "A New Town";
    chapter.nameBgChapter = "Image/chapter/new_town";
    Tavoro::MiniStory mini;
    mini.nameStory = "Packing Up";
    mini.nameBgMiniStory = "Image/ministory/home";
    Tavoro::LevelWordData a;
    a.level = 1;
    a.nameAnim = "AnimMiniStoryWithSkin_Hero-wave-casual";
    a.nameAnimBg = "AnimMiniStory1_Home-scenebackground";
    // Copying the first level keeps its background name, so both levels play in Home and only the
    // level number and the character differ.
    Tavoro::LevelWordData b = a;
    b.level = 2;
    b.nameAnim = "AnimMiniStory0_Pet-wag";
    mini.levelDataText = {a, b};
    chapter.miniStories = {mini};
    table.chapters = {chapter};
    return table;
}

// Looks for a piece of a message rather than the whole line, which lets a test pin one problem
// while others are reported beside it. An empty list mentions nothing, so an EXPECT_FALSE on it
// also holds when the check reports no problem.
bool Mentions(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos)
            return true;
    return false;
}

// Hands out a new, empty folder whose name joins the process id and the running test's name. It
// can only be called inside a test, because current_test_info() is null elsewhere. The caller
// removes the folder at its end.
std::filesystem::path EmptyAssets() {
    // Each test runs in a process of its own, side by side with the others: the folder is the
    // process's, or one test would clear it under another.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tavoro_story_names_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by an aborted run could carry the same name.
    // Removing a path that does not exist is no error.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Starts from a table without problems and then breaks one name at a time, expecting the message
// that belongs to that break.
TEST(ContentStoryNames, EveryNameMustComeFromTheVocabulary) {
    const auto vocabulary = Tavoro::JsonFields::Json::parse(kVocabulary);
    const auto assets = EmptyAssets();
    // The assets folder is empty here, with neither templates nor picture folders, and the check
    // must still report nothing. Whatever the cases below report therefore comes from the names
    // alone.
    EXPECT_EQ(CheckStoryNames(assets, Table(), vocabulary), std::vector<std::string>{});

    // breakIt is a plain function pointer, which a lambda converts to only as long as it captures
    // nothing.
    struct Case {
        const char* what;
        void (*breakIt)(Tavoro::ChapterData&);
        const char* problem;
    };
    // Entry 0 of levelDataText is the Hero's level and entry 1 the Pet's, so the case of a skin on
    // a plain character edits entry 1. The long names have 27 and 30 characters against limits of
    // 22 and 24. The repeated name "a new town" differs from the chapter's "A New Town" in case
    // only, so names are compared without regard to case, and across chapters and mini stories.
    const Case cases[] = {
        {"unknown character", [](Tavoro::ChapterData& t) { t.chapters[0].miniStories[0].levelDataText[0].nameAnim = "AnimMiniStory0_Cat-wag"; }, "names no listed story character"},
        {"unknown state", [](Tavoro::ChapterData& t) { t.chapters[0].miniStories[0].levelDataText[0].nameAnim = "AnimMiniStoryWithSkin_Hero-dig-casual"; }, "state"},
        {"unknown skin", [](Tavoro::ChapterData& t) { t.chapters[0].miniStories[0].levelDataText[0].nameAnim = "AnimMiniStoryWithSkin_Hero-wave-party"; }, "skin"},
        {"skin missing", [](Tavoro::ChapterData& t) { t.chapters[0].miniStories[0].levelDataText[0].nameAnim = "AnimMiniStoryWithSkin_Hero-wave"; }, "needs a state and a skin"},
        {"skin on a plain character", [](Tavoro::ChapterData& t) { t.chapters[0].miniStories[0].levelDataText[1].nameAnim = "AnimMiniStory0_Pet-wag-casual"; }, "no skin"},
        {"unknown place", [](Tavoro::ChapterData& t) { t.chapters[0].miniStories[0].levelDataText[0].nameAnimBg = "AnimMiniStory1_Moon-scenebackground"; }, "listed place"},
        {"wrong background state", [](Tavoro::ChapterData& t) { t.chapters[0].miniStories[0].levelDataText[0].nameAnimBg = "AnimMiniStory1_Home-wave"; }, "listed place"},
        {"unknown chapter picture", [](Tavoro::ChapterData& t) { t.chapters[0].nameBgChapter = "Image/chapter/old_town"; }, "listed theme"},
        {"picture from the wrong folder", [](Tavoro::ChapterData& t) { t.chapters[0].nameBgChapter = "Image/background/new_town"; }, "listed theme"},
        {"place picture not lower case", [](Tavoro::ChapterData& t) { t.chapters[0].miniStories[0].nameBgMiniStory = "Image/ministory/Home"; }, "lower case"},
        {"chapter name too long", [](Tavoro::ChapterData& t) { t.chapters[0].nameChapter = "A Chapter Name Far Too Long"; }, "longer than 22"},
        {"mini story name too long", [](Tavoro::ChapterData& t) { t.chapters[0].miniStories[0].nameStory = "A Mini Story Name Far Too Long"; }, "longer than 24"},
        {"name repeated", [](Tavoro::ChapterData& t) { t.chapters[0].miniStories[0].nameStory = "a new town"; }, "more than once"},
        {"no name", [](Tavoro::ChapterData& t) { t.chapters[0].miniStories[0].nameStory.clear(); }, "no display name"},
    };
    for (const auto& c : cases) {
        // A fresh table for each case keeps one break from leaking into the next.
        auto table = Table();
        c.breakIt(table);
        EXPECT_TRUE(Mentions(CheckStoryNames(assets, table, vocabulary), c.problem)) << c.what;
    }
    std::filesystem::remove_all(assets);
}

// Once a template or a picture folder exists, the names in the table have to be found in it. The
// Hero's template fits, the Pet's does not, the background's has no file, and of the two picture
// folders only the chapter one is there.
TEST(ContentStoryNames, ExistingTemplatesAndPictureFoldersMustHoldTheNames) {
    const auto vocabulary = Tavoro::JsonFields::Json::parse(kVocabulary);
    const auto assets = EmptyAssets();
    std::filesystem::create_directories(assets / "Prefabs");
    // Creating this folder, though empty, is what makes the chapter picture a required file. The
    // mini-story folder is left out on purpose, as the last expectation on the first run depends
    // on it.
    std::filesystem::create_directories(assets / "Image" / "chapter");
    // One template holds its object (inside a longer name, as the game matches), the other lacks it.
    std::ofstream(assets / "Prefabs" / "AnimMiniStoryWithSkin.json")
        << R"({"name": "Root", "children": [{"name": "AnimMiniStoryWithSkin_Hero_Rig"}]})";
    // The stream is a temporary, so it is closed at the end of the statement and the file is
    // complete before the check reads it.
    std::ofstream(assets / "Prefabs" / "AnimMiniStory0.json") << R"({"name": "Root", "children": [{"name": "AnimMiniStory0_Dog"}]})";
    const auto lines = CheckStoryNames(assets, Table(), vocabulary);
    EXPECT_FALSE(Mentions(lines, "AnimMiniStoryWithSkin_Hero"));
    EXPECT_TRUE(Mentions(lines, "Prefabs/AnimMiniStory0 has no object named AnimMiniStory0_Pet"));
    EXPECT_FALSE(Mentions(lines, "AnimMiniStory1")) << "a template that does not exist yet is not required";
    EXPECT_TRUE(Mentions(lines, "\"Image/chapter/new_town\" has no file"));
    EXPECT_FALSE(Mentions(lines, "Image/ministory")) << "no mini-story picture folder yet";

    // The table names the picture without an extension, and a file new_town.svg satisfies it. The
    // Pet's template is still wrong at this point, so the second run is searched for the one
    // phrase and not compared with an empty list.
    std::ofstream(assets / "Image" / "chapter" / "new_town.svg") << "<svg/>";
    EXPECT_FALSE(Mentions(CheckStoryNames(assets, Table(), vocabulary), "has no file"));
    std::filesystem::remove_all(assets);
}

// Follows a story object from its template to its animator controller and its skeleton, and
// expects the state and the skin named in the table to be found there.
TEST(ContentStoryNames, AStoryObjectMustHaveTheStateAndSkinItIsAskedFor) {
    const auto vocabulary = Tavoro::JsonFields::Json::parse(kVocabulary);
    const auto assets = EmptyAssets();
    for (const char* dir : {"Prefabs", "Animations", "Skeletons"}) std::filesystem::create_directories(assets / dir);
    // Writes one template object as JSON text. The controller comes before the skeleton in the
    // parameters but after it in the text, so take care not to swap the two paths. Both are
    // relative to the assets folder and leave out ".json".
    auto storyObject = [](const std::string& name, const std::string& controller, const std::string& skeleton) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "SkeletonAnimation", "skeletonData": ")" + skeleton +
               R"("}, {"type": "Animator", "controller": ")" + controller + R"("}, {"type": "AnimCompleteStory"}]})";
    };
    // Two objects carry the Hero's key; the second lacks the state and the skin the table asks for.
    std::ofstream(assets / "Prefabs" / "AnimMiniStoryWithSkin.json")
        << R"({"name": "Root", "children": [)" << storyObject("AnimMiniStoryWithSkin_Hero", "Animations/Hero", "Skeletons/hero") << ", "
        << storyObject("AnimMiniStoryWithSkin_Hero_Old", "Animations/Old", "Skeletons/old") << "]}";
    // The states sit inside a layer here and at the top level in Old.json. The Hero's object
    // passes only if "wave" is found within the layer.
    std::ofstream(assets / "Animations" / "Hero.json") << R"({"layers": [{"states": {"Idle": {}, "wave": {}}}]})";
    std::ofstream(assets / "Animations" / "Old.json") << R"({"states": {"Idle": {}}})";
    std::ofstream(assets / "Skeletons" / "hero.json") << R"({"skins": {"default": {}, "casual": {}}})";
    std::ofstream(assets / "Skeletons" / "old.json") << R"({"skins": {"default": {}}})";
    // Animations/Missing is never written, so the Pet's object points at a controller that cannot
    // be read. Its skeleton does exist, which leaves the controller as the fault to report.
    std::ofstream(assets / "Prefabs" / "AnimMiniStory0.json")
        << R"({"name": "Root", "children": [)" << storyObject("AnimMiniStory0_Pet", "Animations/Missing", "Skeletons/hero") << "]}";
    const auto lines = CheckStoryNames(assets, Table(), vocabulary);
    // The words "has no" straight after the name matter: without them the text would also match
    // the lines about AnimMiniStoryWithSkin_Hero_Old, whose name begins the same way.
    EXPECT_FALSE(Mentions(lines, "object AnimMiniStoryWithSkin_Hero has no"));
    // A sound first object does not excuse the second: each of the two that carry the key is
    // checked, and the message names the object and the file that lacks the state.
    EXPECT_TRUE(Mentions(lines, "object AnimMiniStoryWithSkin_Hero_Old has no state wave in Animations/Old"));
    EXPECT_TRUE(Mentions(lines, "object AnimMiniStoryWithSkin_Hero_Old has no skin casual in Skeletons/old"));
    EXPECT_TRUE(Mentions(lines, "AnimMiniStory0_Pet has no readable animator controller \"Animations/Missing\""));
    std::filesystem::remove_all(assets);
}

} // namespace
