/*
 * Renders short recipes to samples and measures the result: peak level, duration, onset times,
 * loop seam and repeatability. Tests that need the finished clip go through MakeClip, which trims
 * and sets the level, while timing and repeatability tests call Render for the raw mix. WrapLoop
 * and the WAV functions are also tested directly. The speech test installs its own renderer with
 * SetSpeechRenderer, a setting that Render picks up without being passed it.
 */
#include "tools/sfx/Recipe.h"
#include "tools/sfx/Synth.h"
#include "tools/sfx/Wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Tavoro::Sfx {
namespace {

// The name is more than a label: it seeds the random draws, so two recipes with equal text but
// different names can render differently.
Recipe Parse(const std::string& text, const std::string& name = "clip") {
    return ParseRecipe(text, name + ".sfx", name, ".");
}

// Largest jump between neighbouring samples, the yardstick for the loop seam. Fewer than two
// samples give 0.
float MaxStep(const std::vector<float>& s) {
    float m = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) {
        m = std::max(m, std::abs(s[i] - s[i - 1]));
    }
    return m;
}

// Returns s.size() when nothing is louder than level, so a silent render shows up as an onset at
// its very end, not as 0.
std::size_t FirstAbove(const std::vector<float>& s, float level) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) > level) {
            return i;
        }
    }
    return s.size();
}

TEST(SfxSynth, EveryEffectPeaksAtTheSameLevelAndMusicSitsLower) {
    struct Case {
        const char* text;
        double peak;
    };
    // The gains range from 0.01 to 8 to show that the written level has no effect on the final
    // peak. Only the kind and an explicit peak line choose the target.
    const Case cases[] = {
        {"tone freq=440 dur=0.2 gain=0.01\n", kEffectPeakDb},  // far too quiet as written
        {"noise color=white dur=0.2 gain=8\n", kEffectPeakDb},  // far too loud as written
        {"tone wave=saw freq=110 dur=0.3\nnoise color=brown dur=0.3 gain=3\n", kEffectPeakDb},
        {"kind music\ntone wave=tri freq=220 dur=0.5 gain=4\n", kMusicPeakDb},
        {"peak -12\ntone freq=880 dur=0.1\n", -12.0},
    };
    for (const Case& c : cases) {
        Clip clip = MakeClip(Parse(c.text));
        EXPECT_NEAR(PeakDb(clip.samples), c.peak, 0.01) << c.text;
        EXPECT_LT(PeakDb(clip.samples), 0.0) << c.text;
    }
    EXPECT_LT(kMusicPeakDb, kEffectPeakDb - 3.0);
}

// Layers are mixed in floating point and scaled once at the end, so how loud a
// recipe writes its layers changes nothing but the level: no layer clips on the way.
TEST(SfxSynth, LoudLayersAreMixedWithoutClipping) {
    // The two recipes differ only by a factor of 45 in gain. The loud one can sum to 18 times full
    // scale, so any limiting before the final scaling would bend its waveform and the samples
    // would no longer match.
    Clip quiet = MakeClip(Parse("tone freq=200 dur=0.3 gain=0.2\ntone freq=300 dur=0.3 gain=0.2\n"));
    Clip loud = MakeClip(Parse("tone freq=200 dur=0.3 gain=9\ntone freq=300 dur=0.3 gain=9\n"));
    ASSERT_EQ(quiet.samples.size(), loud.samples.size());
    for (std::size_t i = 0; i < quiet.samples.size(); ++i) {
        ASSERT_NEAR(quiet.samples[i], loud.samples[i], 1e-4f) << i;
    }
}

TEST(SfxSynth, SilenceAroundAnEffectIsTrimmed) {
    // Of the 2 s asked for, only about 0.1 s from 0.5 s on has sound. The bounds of 0.09 and 0.13
    // s leave room for the fades but for none of the silence.
    Clip clip = MakeClip(Parse("tone freq=440 at=0.5 dur=0.1 env=0.001,0,1,0.01\nlength 2\n"));
    const double seconds = double(clip.samples.size()) / kSampleRate;
    EXPECT_GT(seconds, 0.09);
    EXPECT_LT(seconds, 0.13);
    EXPECT_LT(std::abs(clip.samples.front()), 0.01f);
    EXPECT_LT(std::abs(clip.samples.back()), 0.01f);
}

// A loop's last sample must run into its first as smoothly as any two
// neighbouring samples inside it, or the player hears a click every lap.
TEST(SfxSynth, LoopEndpointsMeet) {
    // Each recipe sounds past its own end, so there is a tail to fold back: 1.2 s in a 1 s loop,
    // 1.8 s in 1.5 s, and a last repeat that starts at 3 * 0.5 + 0.3 = 1.8 s and runs 0.4 s in a 2
    // s loop, with reverb on top.
    const char* recipes[] = {
        "length 1\nloop\ntone wave=sine freq=441 dur=1.2 env=0.2,0,1,0.2\n",
        "length 1.5\nloop\nnoise color=white lp=200 dur=1.8 env=0.3,0,1,0.3\n",
        "length 2\nloop\nrepeat count=4 every=0.5\n  tone freq=300>150 at=0.3 dur=0.4 env=0.001,0.3,0,0.05\nend\n"
        "post reverb=0.3,0.5\n",
    };
    for (const char* text : recipes) {
        Recipe r = Parse(text);
        Clip clip = MakeClip(r);
        // Loops keep their exact length and are not trimmed like effects; a lap off by some
        // samples would drift against the written length.
        ASSERT_EQ(clip.samples.size(), static_cast<std::size_t>(std::llround(*r.length * kSampleRate))) << text;
        EXPECT_TRUE(clip.loop);
        const float seam = std::abs(clip.samples.back() - clip.samples.front());
        // The seam is judged against the clip's own steepest step, since a fixed limit would be
        // too strict for noise and too loose for a slow sine.
        EXPECT_LE(seam, MaxStep(clip.samples) + 1e-6f) << text;
        EXPECT_NEAR(PeakDb(clip.samples), kEffectPeakDb, 0.01);
    }
}

TEST(SfxSynth, WrapLoopFoldsTheTailOntoTheHead) {
    // With a loop of 4, sample 4 is added to sample 0 and sample 5 to sample 1. Input shorter than
    // the loop is padded with zeros to full length.
    std::vector<float> s = {0, 0, 0, 0, 1, 2};
    WrapLoop(s, 4);
    EXPECT_EQ(s, (std::vector<float>{1, 2, 0, 0}));
    std::vector<float> shortOne = {1};
    WrapLoop(shortOne, 3);
    EXPECT_EQ(shortOne, (std::vector<float>{1, 0, 0}));
}

TEST(SfxSynth, BeatsAndSequencesLandOnTime) {
    // 120 bpm: a beat is half a second.
    std::vector<float> s = Render(Parse("tempo 120\ntone freq=440 at=1b dur=0.2 env=0.0005,0,1,0.01\n"));
    EXPECT_NEAR(double(FirstAbove(s, 1e-3f)) / kSampleRate, 0.5, 0.002);

    // A step is 0.25 s: the first note starts at 0.1, the rest fills the step at 0.35, the double
    // note starts at 0.6 and takes two steps, and the last starts at 1.1. len=0.4 cannot mean
    // seconds, as the first note would then last until 0.5 and break the silent gap at 0.3.
    Recipe seq = Parse(
        "instrument blip\n  tone ratio=1 env=0.0005,0,1,0.005\nend\n"
        "seq inst=blip at=0.1 step=0.25 len=0.4 notes=\"A4 - A4:2 A4\"\n");
    s = Render(seq);
    // Notes at 0.1, 0.6 and 1.1 s; the rest and the double-length note leave gaps.
    for (double onset : {0.1, 0.6, 1.1}) {
        std::size_t i = static_cast<std::size_t>(onset * kSampleRate);
        // Starts 100 samples after the onset so the attack is left out of the measured peak.
        std::vector<float> window(s.begin() + i + 100, s.begin() + i + 2000);
        EXPECT_GT(PeakDb(window), -10.0) << onset;
    }
    for (double gap : {0.3, 0.9}) {
        std::size_t i = static_cast<std::size_t>(gap * kSampleRate);
        std::vector<float> window(s.begin() + i, s.begin() + i + 2000);
        EXPECT_LT(PeakDb(window), -60.0) << gap;
    }
}

TEST(SfxSynth, TheSameRecipeRendersTheSameClip) {
    // Jitter, a frequency range and noise each need random draws, so all three have to come from
    // the seed for the comparison to hold.
    const char* text = "repeat count=5 every=0.1 jitter=0.05\n  tone freq=300~900 dur=0.05\nend\n"
                       "noise color=pink dur=0.3 gain=0.1\n";
    EXPECT_EQ(Render(Parse(text)), Render(Parse(text)));
    // A different clip name seeds a different draw.
    EXPECT_NE(Render(Parse(text, "a")), Render(Parse(text, "b")));
}

TEST(SfxSynth, SpeechLayersUseTheSpeechRenderer) {
    std::string seenText;
    // The lambda keeps a reference to seenText, so it has to be replaced before this test ends;
    // the second call below does that with one that captures nothing.
    SetSpeechRenderer([&](const std::string& text, const std::string&, double, double, const std::string&) {
        seenText = text;
        // A quarter of a second of constant signal, which makes the expected length of the render
        // 0.25 s.
        return std::vector<float>(kSampleRate / 4, 0.5f);
    });
    std::vector<float> s = Render(Parse("speech text=\"oh no\" gain=1\n"));
    EXPECT_EQ(seenText, "oh no");
    EXPECT_NEAR(double(s.size()) / kSampleRate, 0.25, 0.01);

    SetSpeechRenderer([](const std::string&, const std::string&, double, double, const std::string&)
                          -> std::vector<float> { throw std::runtime_error("espeak-ng failed"); });
    try {
        Render(Parse("\nspeech text=hi\n"));
        FAIL() << "a failing speech layer was accepted";
    } catch (const RecipeError& e) {
        EXPECT_EQ(e.Line(), 2);
    }
}

TEST(SfxSynth, WavRoundTripKeepsSixteenBitSamples) {
    const auto path = std::filesystem::temp_directory_path() / "tavoro-sfx-roundtrip.wav";
    // 1.5 is out of range on purpose: it must come back as 1.0, not wrap to a negative sample.
    const std::vector<float> in = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, 0.25f};
    WriteWav(path, in, kSampleRate);
    int rate = 0;
    std::vector<float> out = ReadWav(path, &rate);
    std::filesystem::remove(path);
    EXPECT_EQ(rate, kSampleRate);
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        // 1/16384 is two 16-bit steps, enough for rounding and for a scale of 32767 against 32768.
        EXPECT_NEAR(out[i], std::clamp(in[i], -1.0f, 1.0f), 1.0f / 16384) << i;
    }
}

}  // namespace
}  // namespace Tavoro::Sfx
