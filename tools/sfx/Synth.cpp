/*
 * Turns a parsed recipe into finished mono float samples. An Expander first flattens the layer
 * tree, with its repeats, notes and sequences, into a flat list of concrete layers whose random
 * values are drawn and whose start times are absolute. Each of those is then synthesised into its
 * own buffer, and the buffers are mixed, stripped of DC, sent through the post effects and either
 * folded into a loop or cut to length. Two generators seeded from the recipe supply the
 * randomness, so the order in which layers are expanded and rendered affects the sound. The speech
 * backend is process-wide state and has to be in place before rendering starts.
 */
#include "tools/sfx/Synth.h"

#include "tools/sfx/Wav.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

namespace Tavoro::Sfx {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDt = 1.0 / kSampleRate;

// ---- concrete layers: every random drawn, every time in seconds ------------

struct Curve {
    // At() walks these from front to back, so they must be sorted by position; Expander::Resolve
    // sorts them.
    std::vector<std::pair<double, double>> pts;  // (position 0..1, value)

    bool Empty() const { return pts.empty(); }
    // Parameters read as a single number go through here, so a ramp written for one of them counts
    // only with its earliest point.
    double First() const { return pts.empty() ? 0.0 : pts.front().second; }
    // Frequencies glide exponentially so a sweep sounds even; everything else linearly.
    double At(double x, bool exponential) const {
        if (pts.empty()) {
            return 0.0;
        }
        // Before the first point the curve holds that point's value; past the last point it holds
        // the last one.
        if (x <= pts.front().first || pts.size() == 1) {
            return pts.front().second;
        }
        for (std::size_t i = 1; i < pts.size(); ++i) {
            if (x <= pts[i].first) {
                double a = pts[i - 1].first;
                double b = pts[i].first;
                double f = b > a ? (x - a) / (b - a) : 1.0;
                double va = pts[i - 1].second;
                double vb = pts[i].second;
                // A ratio needs both ends above zero, so a glide from or to 0 falls back to the
                // linear form. Halfway from 220 to 880 this gives 220 * 4^0.5 = 440, where the
                // linear form gives 550.
                if (exponential && va > 0.0 && vb > 0.0) {
                    return va * std::pow(vb / va, f);
                }
                return va + (vb - va) * f;
            }
        }
        return pts.back().second;
    }
    void Scale(double k) {
        for (auto& p : pts) {
            p.second *= k;
        }
    }
};

// A layer with nothing left to choose. Resolve() leaves `at` relative to the enclosing layer;
// whoever pushes it to Expander::out must first make it absolute clip time.
struct Concrete {
    LayerKind kind = LayerKind::Tone;
    std::string file;
    int line = 0;
    double at = 0.0;
    double dur = 0.0;
    std::map<std::string, Curve> curves;
    std::map<std::string, std::vector<double>> lists;
    std::map<std::string, std::string> texts;

    bool Has(const std::string& k) const { return curves.count(k) || texts.count(k); }
    // The default applies only when the key is absent. A key that is present with an empty curve
    // gives 0.0.
    double Num(const std::string& k, double def) const {
        auto it = curves.find(k);
        return it == curves.end() ? def : it->second.First();
    }
    // As with Num, the default stands in only for an absent key. Callers index the result
    // directly, so a list written in the recipe needs as many items as they read.
    std::vector<double> ListOr(const std::string& k, std::vector<double> def) const {
        auto it = lists.find(k);
        return it == lists.end() ? def : it->second;
    }
    std::string Text(const std::string& k, const std::string& def) const {
        auto it = texts.find(k);
        return it == texts.end() ? def : it->second;
    }
};

// Keys listed here keep their raw text and skip the number path in Resolve(). A new text parameter
// must be added, or Text() will not find it and will return its default.
bool IsTextKey(const std::string& k) {
    return k == "wave" || k == "color" || k == "vowel" || k == "text" || k == "voice" || k == "sox" ||
           k == "inst" || k == "notes";
}

// Keeps a reference to the recipe, which must outlive it. One generator serves all draws in
// expansion order, so inserting a random value shifts the values drawn after it.
class Expander {
public:
    Expander(const Recipe& r) : recipe(r), rng(r.seed) {}

    std::vector<Concrete> out;

    double Draw(const RampPoint& p) {
        // A fixed value uses up no random number, so it leaves the later draws as they were.
        if (p.lo == p.hi) {
            return p.lo;
        }
        // The distribution requires its lower bound first, so a range written as "900~400" is put
        // in order here.
        std::uniform_real_distribution<double> d(std::min(p.lo, p.hi), std::max(p.lo, p.hi));
        return d(rng);
    }

    // Draws new random values on each call, which is how repeated layers and notes come to differ.
    // Parameters are visited in the map's key order, not in the order they were written, and that
    // fixes which draw goes to which key.
    Concrete Resolve(const Layer& l) {
        Concrete c;
        c.kind = l.kind;
        c.file = l.file;
        c.line = l.line;
        for (const auto& [key, v] : l.params) {
            if (IsTextKey(key)) {
                c.texts[key] = v.raw;
                continue;
            }
            // At 120 beats per minute a beat is 0.5 s, so "2b" becomes 1.0. Without a tempo
            // BeatSeconds() is 0 and beat values collapse to 0.
            double unit = v.beats ? recipe.BeatSeconds() : 1.0;
            Curve curve;
            for (std::size_t i = 0; i < v.points.size(); ++i) {
                const RampPoint& p = v.points[i];
                double pos = p.at ? *p.at : (v.points.size() == 1 ? 0.0 : double(i) / (v.points.size() - 1));
                curve.pts.emplace_back(pos, Draw(p) * unit);
            }
            // Explicit positions may come out of order, and Curve::At depends on ascending ones.
            std::sort(curve.pts.begin(), curve.pts.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<double> items;
            for (const auto& item : v.list) {
                // A list item contributes its first point only; ramps inside lists are not
                // followed.
                items.push_back(Draw(item.front()) * unit);
            }
            c.curves[key] = std::move(curve);
            c.lists[key] = std::move(items);
        }
        // Taken after the loop so that beat units and random draws are already applied.
        c.at = c.Num("at", 0.0);
        // Speech lasts as long as the spoken words unless told otherwise.
        c.dur = c.Num("dur", c.kind == LayerKind::Speech ? 0.0 : 0.5);
        return c;
    }

    // `offset` is the absolute start of the enclosing repeat, 0 at the top level. Nested repeats
    // add theirs as the recursion goes down.
    void Expand(const std::vector<Layer>& layers, double offset) {
        for (const Layer& l : layers) {
            switch (l.kind) {
                case LayerKind::Repeat: {
                    // The repeat's own settings are drawn once for all passes, while its children
                    // are resolved again in each pass. A count of 0 or less emits nothing.
                    Concrete r = Resolve(l);
                    int count = static_cast<int>(r.Num("count", 1));
                    double every = r.Num("every", 0.5);
                    double jitter = r.Num("jitter", 0.0);
                    for (int i = 0; i < count; ++i) {
                        // Jitter only delays a pass, by up to `jitter` seconds. Because the start
                        // is computed from i and not from the previous pass, the delays do not add
                        // up: with at=1 and every=0.5 the passes are based on 1.0, 1.5 and 2.0.
                        double j = jitter > 0.0 ? std::uniform_real_distribution<double>(0.0, jitter)(rng) : 0.0;
                        Expand(l.children, offset + r.at + i * every + j);
                    }
                    break;
                }
                case LayerKind::Note: {
                    Concrete n = Resolve(l);
                    // Transpose is in semitones, so 12 doubles the pitch and 3 takes 440 Hz to
                    // about 523.3 Hz.
                    double pitch = n.Num("pitch", 440.0) * std::pow(2.0, n.Num("transpose", 0.0) / 12.0);
                    PlayNote(n.texts.at("inst"), offset + n.at, n.dur, pitch, n.Num("vel", 1.0));
                    break;
                }
                case LayerKind::Seq: ExpandSeq(l, offset); break;
                // Tone, Noise, Voice and Speech make sound themselves and go straight to the
                // output.
                default: {
                    Concrete c = Resolve(l);
                    c.at += offset;
                    out.push_back(std::move(c));
                }
            }
        }
    }

private:
    const Recipe& recipe;
    std::mt19937 rng;

    // Plays one note by resolving each layer of the instrument afresh and filling in what the
    // layer leaves open. `at` is absolute, `dur` is the time the note is held, and `vel` is a
    // linear gain factor.
    void PlayNote(const std::string& instName, double at, double dur, double pitch, double vel) {
        const Instrument& inst = recipe.instruments.at(instName);
        for (const Layer& il : inst.layers) {
            Concrete c = Resolve(il);
            c.at = at + c.Num("at", 0.0);
            // A note's length is how long it is held; its release rings on after that.
            double release = c.ListOr("env", {0.005, 0.0, 1.0, 0.02})[3];
            // A layer's own dur wins over the held length. The test looks at the source params
            // because Resolve() always sets c.dur, if only to a default. A note held 0.4 s with a
            // release of 0.02 lasts 0.42 s.
            c.dur = il.params.count("dur") ? c.Num("dur", dur) : dur + release;
            double ratio = c.Num("ratio", 1.0);
            // A layer with a frequency of its own ignores the note's pitch; otherwise ratio tunes
            // it as a partial, so a 220 Hz note with ratio 2 sounds at 440 Hz.
            if (c.kind == LayerKind::Tone && !c.curves.count("freq")) {
                c.curves["freq"].pts = {{0.0, pitch * ratio}};
            }
            if (c.kind == LayerKind::Voice && !c.curves.count("f0")) {
                c.curves["f0"].pts = {{0.0, pitch * ratio}};
            }
            // Scaling all points keeps the shape of a gain ramp at any velocity.
            if (c.curves.count("gain")) {
                c.curves["gain"].Scale(vel);
            } else {
                c.curves["gain"].pts = {{0.0, vel}};
            }
            out.push_back(std::move(c));
        }
    }

    // Walks the notes text with a time cursor. Tokens are split by spaces: "-" is a rest, "+"
    // joins the notes of a chord and ":" gives a length in steps, so "C4+E4:2" is a two-note chord
    // lasting two steps.
    void ExpandSeq(const Layer& l, double offset) {
        Concrete s = Resolve(l);
        double step = s.Num("step", 0.25);
        double len = s.Num("len", 0.9);
        double vel = s.Num("vel", 1.0);
        double transpose = std::pow(2.0, s.Num("transpose", 0.0) / 12.0);
        int repeats = std::max(1, static_cast<int>(s.Num("repeat", 1)));
        // The cursor is set once, outside the repeat loop, so each repetition starts where the
        // last one ended.
        double t = offset + s.at;
        for (int r = 0; r < repeats; ++r) {
            std::istringstream in(s.texts.at("notes"));
            std::string tok;
            while (in >> tok) {
                double mult = 1.0;
                std::string body = tok;
                if (auto colon = body.find(':'); colon != std::string::npos) {
                    mult = std::strtod(body.c_str() + colon + 1, nullptr);
                    body = body.substr(0, colon);
                }
                if (body != "-") {
                    std::size_t start = 0;
                    while (start <= body.size()) {
                        auto plus = body.find('+', start);
                        std::string n = body.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
                        // Text that is not a note name is read as a plain frequency in Hz.
                        double hz = NoteFrequency(n).value_or(std::strtod(n.c_str(), nullptr));
                        // `len` shortens the held time but not the advance of the cursor. With
                        // step 0.25 and len 0.9, a ":2" note is held for 0.45 s and the next token
                        // starts 0.5 s later.
                        PlayNote(s.texts.at("inst"), t, step * mult * len, hz * transpose, vel);
                        if (plus == std::string::npos) {
                            break;
                        }
                        start = plus + 1;
                    }
                }
                t += step * mult;
            }
        }
    }
};

// ---- building blocks ---------------------------------------------------------

// Robert Bristow-Johnson's cookbook biquad, recomputed as cutoffs glide.
struct Biquad {
    // Until Set() is called these coefficients pass the signal through unchanged.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    // Past inputs and outputs. Set() leaves them alone, so a cutoff can move in mid-signal without
    // restarting the filter.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    enum class Type { Low, High, Band };

    void Set(Type type, double freq, double q) {
        // Staying below half the sample rate keeps sin(w), and with it alpha, positive, which the
        // filter needs to remain stable.
        freq = std::clamp(freq, 10.0, kSampleRate * 0.45);
        q = std::max(q, 0.05);
        double w = kTwoPi * freq / kSampleRate;
        double cw = std::cos(w);
        double alpha = std::sin(w) / (2.0 * q);
        double a0 = 1.0 + alpha;
        switch (type) {
            case Type::Low:
                b0 = (1 - cw) / 2;
                b1 = 1 - cw;
                b2 = (1 - cw) / 2;
                break;
            case Type::High:
                b0 = (1 + cw) / 2;
                b1 = -(1 + cw);
                b2 = (1 + cw) / 2;
                break;
            case Type::Band:  // constant 0 dB peak gain
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                break;
        }
        a1 = -2 * cw;
        a2 = 1 - alpha;
        // Dividing through by a0 here lets Process() leave it out for each sample.
        b0 /= a0;
        b1 /= a0;
        b2 /= a0;
        a1 /= a0;
        a2 /= a0;
    }
    double Process(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Band-limited step correction for the saw and square edges.
double PolyBlep(double t, double dt) {
    // Just after an edge the correction runs from -1 at t = 0 up to 0 at t = dt.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the edge it runs from 0 up to nearly 1. Subtracted from the saw, the two halves
    // spread the jump over a sample on either side, so the wave passes through 0 at the edge.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// `phase` is in cycles, 0..1, and `dt` is the number of cycles per sample. A wave name not tested
// for below plays as a square.
double Oscillator(const std::string& wave, double phase, double dt, double pw) {
    if (wave == "sine") {
        return std::sin(kTwoPi * phase);
    }
    // Runs from -1 at phase 0 to 1 at phase 0.5 and back. It has no jumps, so it gets no edge
    // correction.
    if (wave == "tri") {
        return 1.0 - 4.0 * std::abs(phase - 0.5);
    }
    if (wave == "saw") {
        return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    }
    // square / pulse
    double v = phase < pw ? 1.0 : -1.0;
    v += PolyBlep(phase, dt);
    // The falling edge sits at pw, so the phase is shifted to put that edge at 0, where PolyBlep
    // expects it. It is subtracted because this step goes down.
    double p2 = phase - pw;
    if (p2 < 0.0) {
        p2 += 1.0;
    }
    v -= PolyBlep(p2, dt);
    return v;
}

// Unlike fmod, this brings negative input into range too: -0.25 becomes 0.75.
double Wrap01(double x) { return x - std::floor(x); }

// ADSR over `dur` seconds: attack, decay to sustain, release at the end.
double Envelope(const std::vector<double>& env, double t, double dur) {
    double a = std::max(env[0], 0.0);
    double d = std::max(env[1], 0.0);
    double s = std::clamp(env[2], 0.0, 1.0);
    // The release cannot exceed the layer, so gateEnd never drops below 0. The clamp itself needs
    // dur >= 0; RenderLayer returns early for anything not above 0.
    double r = std::clamp(env[3], 0.0, dur);
    double gateEnd = dur - r;
    auto held = [&](double tt) {
        if (tt < a) {
            return a > 0.0 ? tt / a : 1.0;
        }
        if (d <= 0.0) {
            return s;
        }
        // exp(-4.6) is about 0.01, so after `d` seconds the decay has covered 99 percent of the
        // way to sustain.
        return s + (1.0 - s) * std::exp(-4.6 * (tt - a) / d);
    };
    if (t < gateEnd || r <= 0.0) {
        return held(t);
    }
    // The release starts from the level actually reached, even in the middle of the attack, so
    // there is no jump. The curve is squared: halfway through the release a quarter of that level
    // is left.
    double from = held(gateEnd);
    double x = std::clamp((t - gateEnd) / r, 0.0, 1.0);
    return from * (1.0 - x) * (1.0 - x);
}

struct Formants {
    std::array<double, 3> f;
    std::array<double, 3> g;
};

Formants VowelFormants(const std::string& v) {
    static const std::map<std::string, Formants> table = {
        {"a", {{800, 1200, 2600}, {1.0, 0.55, 0.25}}},  {"e", {{500, 1800, 2500}, {1.0, 0.45, 0.25}}},
        {"i", {{300, 2300, 3000}, {1.0, 0.35, 0.2}}},   {"o", {{550, 850, 2500}, {1.0, 0.5, 0.12}}},
        {"u", {{320, 800, 2300}, {1.0, 0.3, 0.08}}},    {"m", {{260, 1300, 2500}, {1.0, 0.06, 0.03}}},
        {"n", {{280, 1600, 2600}, {1.0, 0.1, 0.05}}},   {"ae", {{700, 1700, 2500}, {1.0, 0.5, 0.25}}},
        {"er", {{480, 1350, 1700}, {1.0, 0.45, 0.3}}},  {"h", {{800, 1200, 2600}, {1.0, 0.55, 0.25}}},
    };
    auto it = table.find(v);
    // An unknown vowel name sounds as "a" and raises no error.
    return it == table.end() ? table.at("a") : it->second;
}

// The function-local static holds the current backend, and returning a reference lets
// SetSpeechRenderer replace it. Nothing locks the object, so replace it before other threads
// render. The default backend runs espeak-ng and then sox through a POSIX shell.
SpeechRenderer& Speech() {
    static SpeechRenderer renderer = [](const std::string& text, const std::string& voice, double pitch,
                                        double speed, const std::string& soxEffects) -> std::vector<float> {
        auto dir = std::filesystem::temp_directory_path();
        std::string stem = "tavoro-sfx-" + std::to_string(std::hash<std::string>{}(text + voice + soxEffects)) +
                           "-" + std::to_string(static_cast<long>(pitch)) + std::to_string(static_cast<long>(speed));
        auto raw = dir / (stem + "-raw.wav");
        auto conv = dir / (stem + ".wav");
        // Inside single quotes the shell takes everything literally except the quote itself, so
        // that is closed, escaped and reopened: it's becomes 'it'\''s'.
        auto quote = [](const std::string& s) {
            std::string q = "'";
            for (char c : s) {
                q += c == '\'' ? std::string("'\\''") : std::string(1, c);
            }
            return q + "'";
        };
        std::string cmd = "espeak-ng -v " + quote(voice) + " -p " + std::to_string(static_cast<int>(pitch)) +
                          " -s " + std::to_string(static_cast<int>(speed)) + " -w " + quote(raw.string()) + " " +
                          quote(text) + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) {
            throw std::runtime_error("espeak-ng failed");
        }
        // Converts to one channel at kSampleRate, so the samples can be mixed with the other
        // layers without resampling.
        cmd = "sox " + quote(raw.string()) + " -r " + std::to_string(kSampleRate) + " -c 1 -b 16 " +
              quote(conv.string()) + " " + soxEffects + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) {
            std::filesystem::remove(raw);
            throw std::runtime_error("sox failed on the speech (effects: " + soxEffects + ")");
        }
        std::vector<float> s = ReadWav(conv);
        std::filesystem::remove(raw);
        std::filesystem::remove(conv);
        return s;
    };
    return renderer;
}

// ---- one layer ---------------------------------------------------------------

std::vector<float> RenderLayer(const Concrete& c, std::mt19937& rng) {
    // The result starts at the layer's own time 0; Render() places it at c.at. The generator is
    // shared with the other layers, so noise drawn here moves the sequence on for those rendered
    // later.
    std::vector<float> speech;
    double dur = c.dur;
    if (c.kind == LayerKind::Speech) {
        // Backend errors know nothing of the recipe, so they are rethrown with the layer's file
        // and line.
        try {
            speech = Speech()(c.Text("text", ""), c.Text("voice", "en"), c.Num("pitch", 50), c.Num("speed", 160),
                              c.Text("sox", ""));
        } catch (const std::exception& e) {
            throw RecipeError(c.file, c.line, std::string("speech layer: ") + e.what());
        }
        // Without a written dur the spoken samples set the length. With one, longer speech is cut
        // and shorter speech is followed by silence.
        if (!c.curves.count("dur")) {
            dur = double(speech.size()) / kSampleRate;
        }
    }
    if (dur <= 0.0) {
        return {};
    }
    std::size_t n = static_cast<std::size_t>(std::ceil(dur * kSampleRate));
    std::vector<float> out(n, 0.0f);
    std::uniform_real_distribution<double> uni(-1.0, 1.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    // These defaults must match the ones in PlayNote, which adds the release from the same list to
    // a note's length.
    const std::vector<double> env = c.ListOr("env", {0.005, 0.0, 1.0, 0.02});
    // Vibrato is rate in Hz, then depth in semitones. Tremolo is rate, depth and an optional
    // hardness; fm is the modulator's frequency ratio, then its index.
    const std::vector<double> vib = c.ListOr("vib", {0.0, 0.0});
    const std::vector<double> am = c.ListOr("am", {0.0, 0.0, 0.0});
    const std::vector<double> fm = c.ListOr("fm", {0.0, 0.0});
    // Stands in for absent curves. The lambda returns references to it, so it has to live as long
    // as they are used.
    const Curve none;
    auto curve = [&](const std::string& k) -> const Curve& {
        auto it = c.curves.find(k);
        return it == c.curves.end() ? none : it->second;
    };
    const Curve& freq = curve(c.kind == LayerKind::Voice ? "f0" : "freq");
    const Curve& gain = curve("gain");
    const Curve& lp = curve("lp");
    const Curve& hp = curve("hp");
    const Curve& bp = curve("bp");
    const Curve& density = curve("density");
    const Curve& breath = curve("breath");
    const std::string wave = c.Text("wave", "sine");
    const std::string color = c.Text("color", "white");
    const double pw = std::clamp(c.Num("pw", 0.5), 0.02, 0.98);
    const double q = c.Num("q", bp.Empty() ? 0.707 : 2.0);
    const double drive = c.Num("drive", 0.0);
    const double smoothHz = c.Num("smooth", 0.0);
    const double formantScale = c.Num("formant", 1.0);
    const double jitter = c.Num("jitter", 0.0);

    // Splitting "a>o>u" gives three entries, and text without ">" gives one. The list is thus
    // never empty, which the size() - 1 arithmetic in the voice branch relies on.
    std::vector<std::string> vowels;
    {
        std::string v = c.Text("vowel", "a");
        std::size_t start = 0;
        while (true) {
            auto gt = v.find('>', start);
            vowels.push_back(v.substr(start, gt == std::string::npos ? std::string::npos : gt - start));
            if (gt == std::string::npos) {
                break;
            }
            start = gt + 1;
        }
    }

    double phase = Wrap01(c.Num("phase", 0.0));
    double modPhase = 0.0;
    double pinkB[7] = {0, 0, 0, 0, 0, 0, 0};
    double brown = 0.0;
    double smooth = 0.0;
    double jitterState = 0.0;
    // Filters, phases and noise states live outside the sample loop because each sample continues
    // from the one before.
    Biquad lpF, hpF, bpF;
    std::array<Biquad, 3> formant;
    const double fmRatio = fm[0];
    const double fmIndex = fm[1];

    for (std::size_t i = 0; i < n; ++i) {
        double t = i * kDt;
        double x = std::min(t / dur, 1.0);
        double s = 0.0;
        switch (c.kind) {
            case LayerKind::Tone: {
                double f = freq.Empty() ? 440.0 : freq.At(x, true);
                if (vib[1] != 0.0) {
                    f *= std::pow(2.0, vib[1] * std::sin(kTwoPi * vib[0] * t) / 12.0);
                }
                double pm = 0.0;
                if (fmIndex != 0.0) {
                    // The phase is summed step by step, not computed as f * t, so it stays
                    // continuous while the frequency glides.
                    modPhase = Wrap01(modPhase + f * fmRatio * kDt);
                    // The index is in radians; dividing by two pi turns it into the cycles that
                    // the oscillator phase uses.
                    pm = fmIndex * std::sin(kTwoPi * modPhase) / kTwoPi;
                }
                double dt = f * kDt;
                // Above 0.5 the two correction zones in PolyBlep would overlap, so the step is
                // capped for the oscillator only; the phase still advances by the full dt.
                s = Oscillator(wave, Wrap01(phase + pm), std::min(dt, 0.5), pw);
                phase = Wrap01(phase + dt);
                break;
            }
            case LayerKind::Noise: {
                double w = uni(rng);
                if (color == "white") {
                    s = w;
                } else if (color == "pink") {
                    // Paul Kellet's economy pink filter.
                    pinkB[0] = 0.99886 * pinkB[0] + w * 0.0555179;
                    pinkB[1] = 0.99332 * pinkB[1] + w * 0.0750759;
                    pinkB[2] = 0.96900 * pinkB[2] + w * 0.1538520;
                    pinkB[3] = 0.86650 * pinkB[3] + w * 0.3104856;
                    pinkB[4] = 0.55000 * pinkB[4] + w * 0.5329522;
                    pinkB[5] = -0.7616 * pinkB[5] - w * 0.0168980;
                    s = (pinkB[0] + pinkB[1] + pinkB[2] + pinkB[3] + pinkB[4] + pinkB[5] + pinkB[6] + w * 0.5362) *
                        0.2;
                    // Stored after the sum, so this term enters one sample late, as the filter
                    // requires.
                    pinkB[6] = w * 0.115926;
                } else if (color == "brown") {
                    // The division makes the running sum leak towards 0, which stops it from
                    // wandering off.
                    brown = (brown + 0.02 * w) / 1.02;
                    s = brown * 3.5;
                } else {  // dust: sparse clicks, `density` per second
                    double d = density.Empty() ? 50.0 : density.At(x, false);
                    // Each sample is a click with probability d * kDt, so density 50 averages 50
                    // clicks per second, each with a random height and sign.
                    s = unit(rng) < d * kDt ? uni(rng) : 0.0;
                }
                break;
            }
            case LayerKind::Voice: {
                double f = freq.Empty() ? 160.0 : freq.At(x, true);
                if (vib[1] != 0.0) {
                    f *= std::pow(2.0, vib[1] * std::sin(kTwoPi * vib[0] * t) / 12.0);
                }
                if (jitter > 0.0) {
                    // A leaky sum of noise drifts slowly, so the pitch wavers and does not buzz;
                    // `jitter` scales that drift in semitones.
                    jitterState = 0.999 * jitterState + 0.03 * uni(rng);
                    f *= std::pow(2.0, jitter * jitterState / 12.0);
                }
                double dt = f * kDt;
                double glottal = Oscillator("saw", phase, std::min(dt, 0.5), 0.5);
                phase = Wrap01(phase + dt);
                double br = breath.Empty() ? 0.05 : std::clamp(breath.At(x, false), 0.0, 1.0);
                double src = glottal * (1.0 - br) + uni(rng) * br * 1.5;
                // Vowel glide: formant frequencies move evenly through the listed vowels.
                double vx = x * (vowels.size() - 1);
                // With three vowels and x = 0.75, vx is 1.5, which lies halfway between the second
                // and third. At x = 1 both indices are clamped to the last vowel.
                std::size_t vi = std::min<std::size_t>(static_cast<std::size_t>(vx), vowels.size() - 1);
                std::size_t vj = std::min(vi + 1, vowels.size() - 1);
                double vf = vx - vi;
                Formants A = VowelFormants(vowels[vi]);
                Formants B = VowelFormants(vowels[vj]);
                // Recomputing the coefficients takes trigonometry, so it is done once per 32
                // samples. Sample 0 is included, so the filters are set before their first use.
                if ((i & 31) == 0) {
                    for (int k = 0; k < 3; ++k) {
                        double ff = (A.f[k] + (B.f[k] - A.f[k]) * vf) * formantScale;
                        // Q is centre over bandwidth, so the three formants stay about 60, 90 and
                        // 120 Hz wide wherever they move.
                        formant[k].Set(Biquad::Type::Band, ff, ff / (60.0 + 30.0 * k));
                    }
                }
                s = 0.0;
                for (int k = 0; k < 3; ++k) {
                    s += formant[k].Process(src) * (A.g[k] + (B.g[k] - A.g[k]) * vf);
                }
                s *= 2.5;
                break;
            }
            case LayerKind::Speech: s = i < speech.size() ? speech[i] : 0.0; break;
            default: break;
        }
        // Cutoffs are likewise refreshed once per 16 samples, starting with the first; the filters
        // themselves run on each sample.
        if ((i & 15) == 0) {
            if (!lp.Empty()) {
                lpF.Set(Biquad::Type::Low, lp.At(x, true), q);
            }
            if (!hp.Empty()) {
                hpF.Set(Biquad::Type::High, hp.At(x, true), q);
            }
            if (!bp.Empty()) {
                bpF.Set(Biquad::Type::Band, bp.At(x, true), q);
            }
        }
        if (!bp.Empty()) {
            s = bpF.Process(s);
        }
        if (!lp.Empty()) {
            s = lpF.Process(s);
        }
        if (!hp.Empty()) {
            s = hpF.Process(s);
        }
        if (smoothHz > 0.0) {
            // A one-pole low-pass: the output moves a fraction k towards the input at each sample.
            double k = 1.0 - std::exp(-kTwoPi * smoothHz * kDt);
            smooth += k * (s - smooth);
            s = smooth;
        }
        if (drive > 0.0) {
            // Dividing by tanh(drive) keeps an input of 1 at 1, so more drive adds saturation
            // without raising full scale.
            s = std::tanh(s * drive) / std::tanh(drive);
        }
        if (am[1] != 0.0) {
            double m = 0.5 + 0.5 * std::sin(kTwoPi * am[0] * t);
            // A third item bends the sine towards a square, turning a smooth tremolo into a hard
            // on-off pulse.
            if (am.size() > 2 && am[2] > 0.0) {
                m = 0.5 + 0.5 * std::tanh(am[2] * std::sin(kTwoPi * am[0] * t));
            }
            // At depth 0.5 the factor swings between 0.5 and 1; at depth 1 it reaches down to 0.
            s *= (1.0 - am[1]) + am[1] * m;
        }
        // Layer gain is a plain factor, unlike the post effect of the same name, which is in dB.
        double g = gain.Empty() ? 1.0 : gain.At(x, false);
        out[i] = static_cast<float>(s * g * Envelope(env, t, dur));
    }
    return out;
}

// ---- whole-clip effects ------------------------------------------------------

void Reverb(std::vector<float>& buf, double mix, double size) {
    // A small Schroeder room: four combs into two all-passes.
    const std::array<double, 4> combMs = {29.7, 37.1, 41.1, 43.7};
    const std::array<double, 2> apMs = {5.0, 1.7};
    // Kept below 1 so the echoes die away; size 0.5 gives 0.825.
    double fb = std::clamp(0.7 + 0.25 * size, 0.0, 0.97);
    std::vector<float> wet(buf.size(), 0.0f);
    for (double ms : combMs) {
        std::size_t d = static_cast<std::size_t>(ms * (0.6 + size) * kSampleRate / 1000.0);
        std::vector<float> line(d, 0.0f);
        std::size_t pos = 0;
        double damp = 0.0;
        for (std::size_t i = 0; i < buf.size(); ++i) {
            float y = line[pos];
            // A low-pass inside the feedback path makes high frequencies fade sooner than low ones
            // on each trip round the line.
            damp = 0.6 * y + 0.4 * damp;
            line[pos] = static_cast<float>(buf[i] + damp * fb);
            pos = (pos + 1) % d;
            wet[i] += y * 0.25f;
        }
    }
    for (double ms : apMs) {
        std::size_t d = static_cast<std::size_t>(ms * kSampleRate / 1000.0);
        std::vector<float> line(d, 0.0f);
        std::size_t pos = 0;
        for (std::size_t i = 0; i < wet.size(); ++i) {
            float delayed = line[pos];
            float in = wet[i];
            // The all-passes smear the comb echoes in time without favouring any frequency.
            float y = -0.5f * in + delayed;
            line[pos] = in + 0.5f * y;
            pos = (pos + 1) % d;
            wet[i] = y;
        }
    }
    for (std::size_t i = 0; i < buf.size(); ++i) {
        // The dry signal gives up only half of the mix: at 0.4 the sum is 0.8 dry plus 0.4 wet.
        buf[i] = static_cast<float>(buf[i] * (1.0 - mix * 0.5) + wet[i] * mix);
    }
}

// Extra seconds for echoes and reverb to ring out, summed over the post entries. Render() adds
// them to the clip before the effects run.
double TailSeconds(const Recipe& r) {
    double tail = 0.0;
    for (const PostFx& fx : r.post) {
        if (auto it = fx.params.find("echo"); it != fx.params.end()) {
            double delay = it->second.list[0][0].lo;
            double feedback = std::clamp(it->second.list[1][0].lo, 0.0, 0.95);
            // Counts repeats until they fall to a thousandth, or -60 dB. Feedback 0.5 gives 9.97,
            // cut to 9, plus 1 = 10 repeats; with a delay of 0.25 s that is 2.5 s. The cap of 40
            // bounds feedback values close to 1.
            int repeats = feedback > 0.0 ? static_cast<int>(std::log(0.001) / std::log(feedback)) + 1 : 1;
            tail += delay * std::min(repeats, 40);
        }
        if (auto it = fx.params.find("reverb"); it != fx.params.end()) {
            double size = it->second.list.size() > 1 ? it->second.list[1][0].lo : 0.5;
            tail += 0.6 + 2.0 * size;
        }
    }
    return tail;
}

// Within one entry the effects run in the fixed order below, however they were written. To get
// another order, a recipe needs separate post entries.
void ApplyPost(std::vector<float>& buf, const PostFx& fx) {
    // Post values are not drawn at random: the lower field of the first point is used as it
    // stands.
    auto num = [&](const char* key, std::size_t item) { return fx.params.at(key).list[item][0].lo; };
    if (fx.params.count("hp")) {
        Biquad f;
        f.Set(Biquad::Type::High, num("hp", 0), 0.707);
        for (float& s : buf) {
            s = static_cast<float>(f.Process(s));
        }
    }
    if (fx.params.count("lp")) {
        Biquad f;
        f.Set(Biquad::Type::Low, num("lp", 0), 0.707);
        for (float& s : buf) {
            s = static_cast<float>(f.Process(s));
        }
    }
    if (fx.params.count("drive")) {
        // The floor keeps the division by tanh(d) away from 0.
        double d = std::max(num("drive", 0), 0.01);
        for (float& s : buf) {
            s = static_cast<float>(std::tanh(s * d) / std::tanh(d));
        }
    }
    if (fx.params.count("gain")) {
        double g = std::pow(10.0, num("gain", 0) / 20.0);
        for (float& s : buf) {
            s = static_cast<float>(s * g);
        }
    }
    if (fx.params.count("echo")) {
        // At least one sample of delay, because wet[i] is built from wet[i - d], which must
        // already be finished.
        std::size_t d = std::max<std::size_t>(1, static_cast<std::size_t>(num("echo", 0) * kSampleRate));
        double feedback = std::clamp(num("echo", 1), 0.0, 0.95);
        double mix = std::clamp(num("echo", 2), 0.0, 1.0);
        std::vector<float> wet(buf.size(), 0.0f);
        for (std::size_t i = d; i < buf.size(); ++i) {
            wet[i] = static_cast<float>(buf[i - d] + wet[i - d] * feedback);
        }
        for (std::size_t i = 0; i < buf.size(); ++i) {
            buf[i] = static_cast<float>(buf[i] + wet[i] * mix);
        }
    }
    if (fx.params.count("reverb")) {
        double mix = std::clamp(num("reverb", 0), 0.0, 1.0);
        double size = fx.params.at("reverb").list.size() > 1 ? std::clamp(num("reverb", 1), 0.0, 1.0) : 0.5;
        Reverb(buf, mix, size);
    }
}

}  // namespace

// Replaces the backend for all later renders in the process.
void SetSpeechRenderer(SpeechRenderer renderer) { Speech() = std::move(renderer); }

// Throws RecipeError for a layer that starts before 0, has no length, or makes the clip too long.
// The result is neither trimmed nor normalised; MakeClip does that.
std::vector<float> Render(const Recipe& recipe) {
    Expander ex(recipe);
    ex.Expand(recipe.layers, 0.0);
    double end = 0.0;
    for (const Concrete& c : ex.out) {
        // A negative start could not be turned into the unsigned sample offset used in the mix
        // below.
        if (c.at < 0.0) {
            throw RecipeError(c.file, c.line, "layer starts before the clip (at < 0)");
        }
        // Speech is exempt because its length is often unknown until it has been rendered.
        if (c.kind != LayerKind::Speech && c.dur <= 0.0) {
            throw RecipeError(c.file, c.line, "layer has no duration (dur <= 0)");
        }
        end = std::max(end, c.at + c.dur);
    }
    // A second generator keeps noise apart from the expansion draws. The XOR gives it a different
    // seed, since an equal one would replay the same numbers.
    std::mt19937 rng(recipe.seed ^ 0x9e3779b9u);
    std::vector<std::vector<float>> rendered;
    rendered.reserve(ex.out.size());
    for (const Concrete& c : ex.out) {
        rendered.push_back(RenderLayer(c, rng));
        // Repeats the end calculation with real buffer lengths, which brings in speech without a
        // written dur.
        end = std::max(end, c.at + double(rendered.back().size()) / kSampleRate);
    }
    // The tail follows whichever is later, the last layer or the written length: layers ending at
    // 2 s, length 3 and a tail of 0.5 make 3.5 s.
    double total = std::max(end, recipe.length.value_or(0.0)) + TailSeconds(recipe);
    if (total > 180.0) {
        throw RecipeError(recipe.file, 0, "the clip would be longer than 180 seconds");
    }
    std::vector<float> mix(static_cast<std::size_t>(std::ceil(total * kSampleRate)) + 1, 0.0f);
    for (std::size_t k = 0; k < ex.out.size(); ++k) {
        std::size_t off = static_cast<std::size_t>(std::llround(ex.out[k].at * kSampleRate));
        const auto& r = rendered[k];
        for (std::size_t i = 0; i < r.size() && off + i < mix.size(); ++i) {
            mix[off + i] += r[i];
        }
    }
    // Strip DC first: brown noise and voices carry some, and an offset clicks at the loop point.
    {
        // A one-pole high-pass at about 20 Hz: it passes changes between samples, and a constant
        // input decays to 0.
        double k = std::exp(-kTwoPi * 20.0 / kSampleRate);
        double prevIn = 0.0;
        double prevOut = 0.0;
        for (float& s : mix) {
            double y = s - prevIn + k * prevOut;
            prevIn = s;
            prevOut = y;
            s = static_cast<float>(y);
        }
    }
    for (const PostFx& fx : recipe.post) {
        ApplyPost(mix, fx);
    }
    if (recipe.loop) {
        // A looping recipe must have a length, since it is dereferenced here without a test. The
        // effects have to run first so that their tails are folded back into the loop.
        WrapLoop(mix, static_cast<std::size_t>(std::llround(*recipe.length * kSampleRate)));
    } else if (recipe.length) {
        // The mix is at least as long as the written length, so this only cuts, including any
        // effect tail beyond it.
        mix.resize(std::min(mix.size(), static_cast<std::size_t>(std::llround(*recipe.length * kSampleRate))));
    }
    return mix;
}

Clip MakeClip(const Recipe& recipe) {
    Clip clip;
    clip.name = recipe.name;
    clip.loop = recipe.loop;
    clip.samples = Render(recipe);
    // Trimming would move the seam of a loop and change its length, so only one-shot clips are
    // trimmed.
    if (!clip.loop) {
        TrimSilence(clip.samples);
    }
    // Checked before normalising, which would otherwise raise a nearly silent clip to full level.
    if (clip.samples.empty() || PeakDb(clip.samples) < -120.0) {
        throw RecipeError(recipe.file, 0, "the recipe renders silence");
    }
    double peak = recipe.peakDb.value_or(recipe.kind == ClipKind::Music ? kMusicPeakDb : kEffectPeakDb);
    Normalise(clip.samples, peak);
    return clip;
}

// Level of the largest absolute sample, where 1.0 is 0 dB and 0.5 is about -6 dB. Empty or
// all-zero input gives -200, as the logarithm of 0 has no finite value.
double PeakDb(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak > 0.0f ? 20.0 * std::log10(peak) : -200.0;
}

void Normalise(std::vector<float>& samples, double peakDb) {
    double current = PeakDb(samples);
    // Catches the -200 that PeakDb returns for silence, which would lead to an enormous gain.
    if (current < -150.0) {
        return;
    }
    // A peak of -12 dB with a target of -3 needs 9 dB, a factor of about 2.82.
    double g = std::pow(10.0, (peakDb - current) / 20.0);
    for (float& s : samples) {
        s = static_cast<float>(s * g);
    }
}

void TrimSilence(std::vector<float>& samples, double thresholdDb) {
    double peak = PeakDb(samples);
    if (peak < -150.0) {
        samples.clear();
        return;
    }
    // The threshold is relative to the clip's own peak, so quiet clips are trimmed like loud ones:
    // a peak of -6 with a threshold of -60 cuts below -66 dB.
    float thr = static_cast<float>(std::pow(10.0, (peak + thresholdDb) / 20.0));
    std::size_t first = 0;
    while (first < samples.size() && std::abs(samples[first]) < thr) {
        ++first;
    }
    std::size_t last = samples.size();
    while (last > first && std::abs(samples[last - 1]) < thr) {
        --last;
    }
    const std::size_t pre = kSampleRate / 1000;       // 1 ms
    const std::size_t fadeOut = kSampleRate / 100;    // 10 ms
    // Keeping a little of the quiet edges gives the fades room, so the fade-in mostly spares the
    // first audible sample. Both margins stop at the ends of the buffer.
    first = first > pre ? first - pre : 0;
    last = std::min(samples.size(), last + fadeOut);
    std::vector<float> kept(samples.begin() + first, samples.begin() + last);
    for (std::size_t i = 0; i < std::min(pre, kept.size()); ++i) {
        kept[i] *= float(i) / pre;
    }
    std::size_t fo = std::min(fadeOut, kept.size());
    for (std::size_t i = 0; i < fo; ++i) {
        // Counts back from the end, so the last sample becomes exactly 0 and the clip stops
        // without a click.
        kept[kept.size() - 1 - i] *= float(i) / fo;
    }
    samples = std::move(kept);
}

// Adds whatever lies past `length` back onto the start, so a tail continues over the seam when the
// clip repeats.
void WrapLoop(std::vector<float>& samples, std::size_t length) {
    if (length == 0) {
        samples.clear();
        return;
    }
    if (samples.size() < length) {
        samples.resize(length, 0.0f);
    }
    for (std::size_t i = length; i < samples.size(); ++i) {
        // With length 1000, sample 1200 is added to 200 and sample 2300 to 300, so a tail longer
        // than the loop wraps several times. Reads stay at or above `length` and writes below it,
        // so this works in place.
        samples[i % length] += samples[i];
    }
    samples.resize(length);
}

}  // namespace Tavoro::Sfx
