#pragma once

// Renders a parsed recipe into samples and applies the house loudness rules:
// every effect peaks at the same level, music sits lower, loops wrap seamlessly.

#include "tools/sfx/Recipe.h"

#include <functional>
#include <string>
#include <vector>

namespace Tavoro::Sfx {

constexpr int kSampleRate = 44100;
constexpr double kEffectPeakDb = -3.0;
constexpr double kMusicPeakDb = -9.0;

struct Clip {
    std::string name;
    std::vector<float> samples;  // mono, kSampleRate
    bool loop = false;
};

// Turns the text of a speech layer into mono samples at kSampleRate. The
// default runs espeak-ng and sox; tests can swap it for a stub.
using SpeechRenderer = std::function<std::vector<float>(const std::string& text, const std::string& voice,
                                                        double pitch, double speed, const std::string& soxEffects)>;
void SetSpeechRenderer(SpeechRenderer renderer);

// Mixes every layer and the post effects. For a loop the part past `length`
// is folded back onto the head, so the end runs straight into the start.
// Throws RecipeError when a layer cannot be rendered.
std::vector<float> Render(const Recipe& recipe);

// Render + trim + normalise: the clip as it ships.
Clip MakeClip(const Recipe& recipe);

double PeakDb(const std::vector<float>& samples);
// Scales so the highest absolute sample sits at `peakDb` dBFS; silence is left alone.
void Normalise(std::vector<float>& samples, double peakDb);
// Cuts leading and trailing audio quieter than `thresholdDb` below the peak,
// with a few milliseconds of fade so the cut never clicks.
void TrimSilence(std::vector<float>& samples, double thresholdDb = -50.0);
// Folds samples [length, end) onto [0, end - length) and cuts to `length`.
void WrapLoop(std::vector<float>& samples, std::size_t length);

}  // namespace Tavoro::Sfx
