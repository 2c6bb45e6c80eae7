/*
 * Exercises ParseRecipe, ParseValue, NoteFrequency and LoadRecipe, from single values up to the
 * shipped recipe files. Most tests hand recipe text to the local Parse helper, then either walk
 * the resulting Recipe (layers, instruments, post) or catch a RecipeError and compare its file,
 * line and message. The include test also writes small patch files to a temporary directory,
 * because an include is resolved against the directory given to the parser. The last test loads
 * real recipes from the source tree, so it fails when a clip's recipe is missing or breaks a rule
 * checked here.
 */
#include "tools/sfx/Recipe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace Tavoro::Sfx {
namespace {

// The file name passed here is what RecipeError::File() must report, so the malformed-line test
// compares against the same "clip.sfx". Only tests with include lines need to pass dir.
Recipe Parse(const std::string& text, const std::filesystem::path& dir = ".") {
    return ParseRecipe(text, "clip.sfx", "clip", dir);
}

TEST(SfxRecipe, ParsesAWellFormedRecipe) {
    const Recipe r = Parse(R"(# a comment line
kind music
tempo 120
length 8b      # four seconds
loop
instrument bell
  tone wave=sine ratio=2 env=0.001,0.2,0,0.1 gain=0.5
  noise color=pink bp=2000 q=1.5
end
tone wave=saw freq=220>440@0.25>330 at=1b dur=0.5 lp=4000>800
repeat count=3 every=0.5b jitter=0.01
  note inst=bell pitch=C#5 dur=0.1
end
seq inst=bell at=0 step=0.5b notes="C5 - E5+G5:2" repeat=2
speech text="hello there" voice=en+f3 sox="pitch -200"
post reverb=0.3,0.5 echo=0.1,0.3,0.2
)");
    EXPECT_EQ(r.kind, ClipKind::Music);
    EXPECT_TRUE(r.loop);
    ASSERT_TRUE(r.length.has_value());
    // Beats are already turned into seconds here: 8 beats * 60 / 120 = 4.0.
    EXPECT_DOUBLE_EQ(*r.length, 4.0);
    // Only top-level directives count as layers: tone, repeat, seq and speech. The two layers of
    // bell stay in its instrument, the note inside the repeat becomes a child, and post has its
    // own list.
    ASSERT_EQ(r.layers.size(), 4u);
    ASSERT_EQ(r.instruments.count("bell"), 1u);
    EXPECT_EQ(r.instruments.at("bell").layers.size(), 2u);

    const Layer& tone = r.layers[0];
    EXPECT_EQ(tone.kind, LayerKind::Tone);
    EXPECT_EQ(tone.line, 10);
    const auto& freq = tone.params.at("freq").points;
    ASSERT_EQ(freq.size(), 3u);
    EXPECT_DOUBLE_EQ(freq[1].lo, 440.0);
    ASSERT_TRUE(freq[1].at.has_value());
    EXPECT_DOUBLE_EQ(*freq[1].at, 0.25);
    // Unlike length, a layer's at keeps its beat flag after parsing, so whoever reads the
    // parameter has to convert it.
    EXPECT_TRUE(tone.params.at("at").beats);

    const Layer& rep = r.layers[1];
    EXPECT_EQ(rep.kind, LayerKind::Repeat);
    ASSERT_EQ(rep.children.size(), 1u);
    EXPECT_EQ(rep.children[0].kind, LayerKind::Note);
    EXPECT_EQ(r.layers[3].params.at("text").raw, "hello there");
    EXPECT_EQ(r.layers[3].params.at("sox").raw, "pitch -200");
    ASSERT_EQ(r.post.size(), 1u);
    EXPECT_EQ(r.post[0].params.at("echo").list.size(), 3u);
}

TEST(SfxRecipe, RandomRangesAndNotesAreValues) {
    // '~' gives one point a low and a high end, while '>' starts the next point. The text
    // therefore holds two points: the range 400 to 900, then E5, seven semitones above A4, so 440
    // * 2^(7/12) = 659.255 Hz.
    Value v = ParseValue("400~900>E5");
    ASSERT_EQ(v.points.size(), 2u);
    EXPECT_DOUBLE_EQ(v.points[0].lo, 400.0);
    EXPECT_DOUBLE_EQ(v.points[0].hi, 900.0);
    EXPECT_NEAR(v.points[1].lo, 659.255, 0.01);

    struct Case {
        const char* name;
        double hz;
    };
    // Equal temperament around A4 = 440: C4 is nine semitones lower, 440 * 2^(-9/12) = 261.626.
    // The list covers a sharp, a flat and octave 0.
    for (const Case& c : {Case{"A4", 440.0}, Case{"C4", 261.626}, Case{"C#5", 554.365}, Case{"Eb3", 155.563},
                          Case{"B0", 30.868}}) {
        auto f = NoteFrequency(c.name);
        ASSERT_TRUE(f.has_value()) << c.name;
        EXPECT_NEAR(*f, c.hz, 0.01) << c.name;
    }
    // Refused in turn: an unknown letter, a missing octave, a lower-case letter, a double sharp, a
    // two-digit octave and a plain number. The last matters because 440 is a valid value but not a
    // note name.
    for (const char* bad : {"H4", "A", "a4", "C##4", "C10", "440"}) {
        EXPECT_FALSE(NoteFrequency(bad).has_value()) << bad;
    }
}

// Each broken recipe must name the line at fault and say what is wrong.
TEST(SfxRecipe, MalformedLinesAreReportedWithTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    // Where a broken line stands before or after a good one, the expected number shows which line
    // gets the blame. A block that is never closed is blamed on the line that opened it, not on
    // the end of the text, and a repeat without count= on the repeat line, not on its end.
    const Case cases[] = {
        {"tone freq=440\ntone frq=440\n", 2, "unknown key 'frq'"},
        {"tone freq=44x0\n", 1, "bad value for 'freq'"},
        {"\n\ntone wave=sine dur=\n", 3, "has no value"},
        {"tone wave=sawtooth\n", 1, "not one of"},
        {"tone env=0.1,0.2,0.3\n", 1, "expects 4"},
        {"tone freq=440 freq=220\n", 1, "given twice"},
        {"tone freq\n", 1, "expected key=value"},
        {"speech text=\"unterminated\n", 1, "unterminated quote"},
        {"tone freq=440\nwobble rate=3\n", 2, "unknown directive 'wobble'"},
        {"tone at=2b\n", 1, "before a 'tempo' line"},
        {"tempo 120\ntone gain=2b\n", 2, "cannot be given in beats"},
        {"tone freq=440\nend\n", 2, "without an open block"},
        {"tone freq=440\nrepeat count=2 every=0.1\n  tone freq=220\n", 2, "never closed"},
        {"instrument x\n  note inst=x pitch=A4\nend\n", 2, "only tone, noise and voice"},
        {"instrument x\n tone\nend\nseq inst=x step=0.1 notes=\"C4 Q9\"\n", 4, "bad note 'Q9'"},
        {"tone freq=440\nrepeat every=0.1\nend\n", 2, "needs count="},
        {"tone ratio=1>2\n", 1, "cannot glide"},
        {"tone freq=440>@2\n", 1, "between 0 and 1"},
        {"tone freq=440\nkind song\n", 2, "'effect' or 'music'"},
        {"tone freq=440\nrepeat count=2 every=1\n  kind music\nend\n", 3, "not allowed inside a block"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.text);
            // ADD_FAILURE records the miss without leaving the test, so the remaining cases still
            // run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const RecipeError& e) {
            EXPECT_EQ(e.File(), "clip.sfx") << c.text;
            EXPECT_EQ(e.Line(), c.line) << c.text << " -> " << e.what();
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << c.text << " -> " << e.what();
            EXPECT_NE(std::string(e.what()).find("clip.sfx:" + std::to_string(c.line) + ":"), std::string::npos);
        }
    }
}

TEST(SfxRecipe, UnknownInstrumentIsReportedWhereItIsUsed) {
    const char* text = "instrument bell\n  tone ratio=1\nend\nnote inst=bell pitch=A4\nrepeat count=2 every=0.2\n"
                       "  note inst=harp pitch=A4\nend\n";
    try {
        Parse(text);
        FAIL() << "an unknown instrument was accepted";
    } catch (const RecipeError& e) {
        EXPECT_EQ(e.Line(), 6);
        EXPECT_NE(e.Message().find("unknown instrument 'harp'"), std::string::npos) << e.what();
    }
}

TEST(SfxRecipe, IncludedPatchesAreSharedAndTheirErrorsNameTheirOwnFile) {
    auto dir = std::filesystem::temp_directory_path() / "tavoro-sfx-recipe-test";
    std::filesystem::create_directories(dir);
    {
        // Each stream is a temporary that closes at the end of its statement, so the contents are
        // on disk before Parse opens the files.
        std::ofstream(dir / "good.inc") << "# patches\ninstrument pluck\n  tone wave=tri ratio=1\nend\n";
        std::ofstream(dir / "bad.inc") << "instrument pluck\n  tone wave=tri\n  tone wobble=3\nend\n";
    }
    Recipe r = Parse("include good.inc\nnote inst=pluck pitch=C4 dur=0.2\n", dir);
    EXPECT_EQ(r.instruments.count("pluck"), 1u);

    try {
        Parse("tone freq=440\ninclude bad.inc\n", dir);
        FAIL() << "a broken include was accepted";
    } catch (const RecipeError& e) {
        EXPECT_NE(e.File().find("bad.inc"), std::string::npos);
        EXPECT_EQ(e.Line(), 3);
    }
    try {
        Parse("include missing.inc\ntone freq=440\n", dir);
        FAIL() << "a missing include was accepted";
    } catch (const RecipeError& e) {
        // A file that cannot be opened has no line of its own, so the include directive is blamed.
        EXPECT_EQ(e.Line(), 1);
    }
    std::filesystem::remove_all(dir);
}

TEST(SfxRecipe, WholeRecipeRulesAreChecked) {
    EXPECT_THROW(Parse("loop\ntone freq=440\n"), RecipeError);  // a loop needs its length
    // A comment and a kind line parse well one by one; the recipe is refused because it has no
    // layer.
    EXPECT_THROW(Parse("# nothing to play\nkind effect\n"), RecipeError);
}

// Every clip the game asks for by name has a recipe that parses, and clips that
// play until an "_off" event are loops.
TEST(SfxRecipe, EveryClipOfTheGameHasAValidRecipe) {
    const std::filesystem::path dir = std::filesystem::path(TAVORO_SOURCE_DIR) / "tools/sfx/recipes";
    // Checked in both directions: a clip listed here must loop and one that is absent must not, so
    // traffic and traffic_loop differ. A new looping clip has to be added both here and to names.
    const std::set<std::string> loops = {"home_sound", "ingame_music", "whistling", "board_draw", "walk",
                                         "working",    "ruoibay",      "water",     "traffic_loop"};
    const char* names[] = {
        "home_sound", "ingame_music", "button_click_sound", "correct_key", "extra_word_sound", "wrong_key",
        "destroy_word_sound", "get_coins", "spin_sound", "key_word_sound", "win_popup", "bottle_rolling",
        "popup_show", "popup", "popup1", "popup2", "whistling", "scream", "board_draw", "smile", "walk", "working",
        "sleep", "fart", "nga", "out", "boom_gas", "ruoibay", "truotchan", "truotvochuoi", "tuoicay", "water",
        "alarm_clock", "angry_man", "angry_woman", "bicycle_horn", "bird", "bird2", "blip", "bottle_crash",
        "breaking", "brushing_teeth", "cloth", "cloth_flap", "crash", "door_opening", "draw", "drink", "fall",
        "finish_draw", "footstep_stone", "footsteps_grass", "footsteps_road", "footsteps_room", "gargling_water",
        "hmm", "horn_beep", "hum", "kiss", "laugh", "laugh2", "laugh3", "laugh_evil", "motorcycle_engine_stop",
        "noodle", "perc_horn", "scream2", "slurp_water", "splash", "swing", "swoosh_slash", "timing_clock",
        "traffic", "traffic_loop", "water_drop", "water_splash", "whoosch", "yawn", "blinking_eye"};
    for (const char* name : names) {
        const auto path = dir / (std::string(name) + ".sfx");
        ASSERT_TRUE(std::filesystem::exists(path)) << name;
        Recipe r;
        // r is declared outside because the macro wraps the assignment in a scope of its own, and
        // the checks below still need the result.
        ASSERT_NO_THROW(r = LoadRecipe(path)) << name;
        EXPECT_EQ(r.name, name);
        EXPECT_EQ(r.loop, loops.count(name) == 1) << name;
        EXPECT_EQ(r.kind == ClipKind::Music, std::string(name) == "home_sound" || std::string(name) == "ingame_music")
            << name;
        if (r.kind == ClipKind::Music) {
            // Reading length without a test relies on both music clips being loops, and a loop
            // without a length does not parse.
            EXPECT_GE(*r.length, 30.0) << name;
        }
    }
}

}  // namespace
}  // namespace Tavoro::Sfx
