/*
 * Turns the text of a sound recipe into a Recipe of layers, instruments and post effects, and
 * refuses malformed input with its file and line. ParseRecipe sets the defaults and runs Parser
 * over the text: Words splits a line, the key tables say what a directive accepts, and ParseValue
 * reads numbers, ranges and lists. Value helpers throw std::invalid_argument because they do not
 * know the position; Parser turns that into a RecipeError. Open blocks sit on a stack, and
 * included files add to the same Recipe. Instrument names are checked last, so they may be defined
 * after their use.
 */
#include "tools/sfx/Recipe.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace Tavoro::Sfx {

RecipeError::RecipeError(std::string file_, int line_, const std::string& message_)
    : std::runtime_error(file_ + ":" + std::to_string(line_) + ": " + message_),
      file(std::move(file_)),
      line(line_),
      message(message_) {}

namespace {

// ---- values ----------------------------------------------------------------

bool ParseNumber(const std::string& s, double& out) {
    // For an empty string strtod stops where it began, which is also the end, so the test below
    // would accept it as a number.
    if (s.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole string must be used up, so "3x" fails. The finite test turns away "inf" and "nan",
    // which strtod reads happily.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Gives at least one part and keeps empty ones: "a,,b" makes three and an empty string makes one.
// ParseValue relies on this to notice a missing item.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

// One scalar: a number, a number of beats ("2b") or a note name ("C#5").
double ParseScalar(const std::string& s, bool& beats) {
    // Plain numbers are tried first, then beats, then notes. For "2b" the result is 2 with the
    // flag raised, still counted in beats. The flag is never lowered here, so one flag can be
    // passed along while all parts of a value are read.
    double v = 0.0;
    if (ParseNumber(s, v)) {
        return v;
    }
    if (s.size() > 1 && s.back() == 'b' && ParseNumber(s.substr(0, s.size() - 1), v)) {
        beats = true;
        return v;
    }
    if (auto f = NoteFrequency(s)) {
        return *f;
    }
    throw std::invalid_argument("'" + s + "' is not a number or a note name");
}

std::vector<RampPoint> ParseRamp(const std::string& s, bool& beats) {
    std::vector<RampPoint> points;
    for (const std::string& part : Split(s, '>')) {
        RampPoint p;
        std::string body = part;
        if (auto atPos = body.find('@'); atPos != std::string::npos) {
            double at = 0.0;
            if (!ParseNumber(body.substr(atPos + 1), at) || at < 0.0 || at > 1.0) {
                throw std::invalid_argument("ramp position in '" + part + "' must be between 0 and 1");
            }
            p.at = at;
            body = body.substr(0, atPos);
        }
        if (auto tilde = body.find('~'); tilde != std::string::npos) {
            p.lo = ParseScalar(body.substr(0, tilde), beats);
            p.hi = ParseScalar(body.substr(tilde + 1), beats);
        } else {
            p.lo = p.hi = ParseScalar(body, beats);
        }
        points.push_back(p);
    }
    return points;
}

// ---- key tables -------------------------------------------------------------

enum class KeyType { Num, Ramp, List, Text, Choice, Vowels };

// Says what ParseParams accepts for one key. The item limits matter only for List and the choices
// only for Choice.
struct KeySpec {
    KeyType type = KeyType::Num;
    std::size_t minItems = 1;
    std::size_t maxItems = 1;
    std::set<std::string> choices;
    bool time = false;  // may be written in beats
};

KeySpec Num(bool time = false) { return {KeyType::Num, 1, 1, {}, time}; }
KeySpec Ramp() { return {KeyType::Ramp, 1, 1, {}, false}; }
KeySpec List(std::size_t lo, std::size_t hi) { return {KeyType::List, lo, hi, {}, false}; }
KeySpec Text() { return {KeyType::Text, 1, 1, {}, false}; }
KeySpec Choice(std::set<std::string> c) { return {KeyType::Choice, 1, 1, std::move(c), false}; }

const std::set<std::string> kVowels = {"a", "e", "i", "o", "u", "m", "n", "ae", "er", "h"};

using KeyTable = std::map<std::string, KeySpec>;

// Adds the keys shared by tone, noise, voice and speech. A key already in the table is kept,
// because emplace does not overwrite, so a layer can define its own version of a shared one.
KeyTable WithCommon(KeyTable t) {
    t.emplace("at", Num(true));
    t.emplace("dur", Num(true));
    t.emplace("env", List(4, 4));
    t.emplace("gain", Ramp());
    t.emplace("lp", Ramp());
    t.emplace("hp", Ramp());
    t.emplace("bp", Ramp());
    t.emplace("q", Num());
    t.emplace("smooth", Num());
    t.emplace("am", List(2, 3));
    t.emplace("drive", Num());
    return t;
}

// The tables are built on first use and live until the program ends, so the returned reference
// stays valid. The tables for note, seq and repeat are written without WithCommon and therefore
// refuse keys such as env or lp.
const KeyTable& KeysFor(LayerKind kind) {
    static const KeyTable tone = WithCommon({{"wave", Choice({"sine", "tri", "square", "saw"})},
                                             {"freq", Ramp()},
                                             {"ratio", Num()},
                                             {"vib", List(2, 2)},
                                             {"fm", List(2, 2)},
                                             {"pw", Num()},
                                             {"phase", Num()}});
    static const KeyTable noise =
        WithCommon({{"color", Choice({"white", "pink", "brown", "dust"})}, {"density", Ramp()}});
    static const KeyTable voice = WithCommon({{"f0", Ramp()},
                                              {"ratio", Num()},
                                              {"vowel", {KeyType::Vowels, 1, 1, {}, false}},
                                              {"breath", Ramp()},
                                              {"formant", Num()},
                                              {"vib", List(2, 2)},
                                              {"jitter", Num()}});
    static const KeyTable speech = WithCommon(
        {{"text", Text()}, {"voice", Text()}, {"pitch", Num()}, {"speed", Num()}, {"sox", Text()}});
    static const KeyTable note = {{"inst", Text()}, {"at", Num(true)}, {"dur", Num(true)},
                                  {"pitch", Num()}, {"vel", Num()},    {"transpose", Num()}};
    static const KeyTable seq = {{"inst", Text()}, {"at", Num(true)},   {"step", Num(true)},
                                 {"notes", Text()}, {"vel", Num()},     {"len", Num()},
                                 {"repeat", Num()}, {"transpose", Num()}};
    static const KeyTable repeat = {{"count", Num()}, {"at", Num(true)}, {"every", Num(true)}, {"jitter", Num(true)}};
    switch (kind) {
        case LayerKind::Tone: return tone;
        case LayerKind::Noise: return noise;
        case LayerKind::Voice: return voice;
        case LayerKind::Speech: return speech;
        case LayerKind::Note: return note;
        case LayerKind::Seq: return seq;
        case LayerKind::Repeat: return repeat;
    }
    return tone;
}

// Here lp, hp and gain are plain numbers, whereas the same keys on a layer may glide. None of
// these keys is marked as a time, so echo values cannot be given in beats.
const KeyTable& PostKeys() {
    static const KeyTable t = {{"echo", List(3, 3)}, {"reverb", List(1, 2)}, {"lp", Num()},
                               {"hp", Num()},        {"drive", Num()},       {"gain", Num()}};
    return t;
}

// ---- lines -------------------------------------------------------------------

struct Token {
    std::string key;
    std::string value;
    bool hasValue = false;
};

// Splits a line into words, honouring double quotes, and drops a trailing comment.
std::vector<std::string> Words(const std::string& line, const std::function<void(const std::string&)>& fail) {
    std::vector<std::string> words;
    std::string cur;
    bool inQuote = false;
    // Remembers that a word has begun even if it has no characters yet, so that "" yields an empty
    // word instead of vanishing.
    bool any = false;
    for (char c : line) {
        // Inside quotes blanks and "#" are ordinary characters, and there is no escape for the
        // quote itself. Quotes may open in mid-word: text="good day" becomes the single word
        // text=good day.
        if (inQuote) {
            if (c == '"') {
                inQuote = false;
            } else {
                cur += c;
            }
            continue;
        }
        // "#" opens a comment only where a word could start, so "C#5" stays a note.
        if (c == '#' && !any) {
            break;
        }
        if (c == '"') {
            inQuote = true;
            any = true;
            continue;
        }
        // The carriage return counts as a blank, so files with Windows line ends read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (any) {
                words.push_back(cur);
                cur.clear();
                any = false;
            }
            continue;
        }
        cur += c;
        any = true;
    }
    // Lines are split one at a time, so a quoted text has to close on the line it opened on.
    if (inQuote) {
        fail("unterminated quote");
    }
    if (any) {
        words.push_back(cur);
    }
    return words;
}

// One Parser serves the recipe and everything it includes. They share the Recipe, the include
// folder and the depth count, while the stack of open blocks belongs to each ParseText call.
struct Parser {
    Recipe& recipe;
    std::filesystem::path includeDir;
    int depth = 0;

    // An open block. New layers are appended through the layers pointer, which stays valid because
    // the container holding the target does not grow while the block is open: layers in a repeat
    // go to its children and not to the list around it, and a second instrument cannot start
    // inside a block.
    struct Frame {
        enum class Type { Top, Instrument, Repeat } type;
        std::vector<Layer>* layers;
        int line;
        std::string file;
    };

    [[noreturn]] static void Fail(const std::string& file, int line, const std::string& msg) {
        throw RecipeError(file, line, msg);
    }

    // Reads the words from index first on as key=value pairs. It settles which keys are allowed
    // and whether their values are well formed; which keys are required is left to the caller.
    std::map<std::string, Value> ParseParams(const std::vector<std::string>& words, std::size_t first,
                                             const KeyTable& keys, const std::string& what,
                                             const std::string& file, int line) {
        std::map<std::string, Value> params;
        for (std::size_t i = first; i < words.size(); ++i) {
            const std::string& w = words[i];
            // Only the first "=" separates, so a value may itself contain more of them.
            auto eq = w.find('=');
            if (eq == std::string::npos || eq == 0) {
                Fail(file, line, "expected key=value, got '" + w + "'");
            }
            std::string key = w.substr(0, eq);
            std::string raw = w.substr(eq + 1);
            auto known = keys.find(key);
            if (known == keys.end()) {
                Fail(file, line, "unknown key '" + key + "' for " + what);
            }
            if (params.count(key)) {
                Fail(file, line, "key '" + key + "' given twice");
            }
            if (raw.empty()) {
                Fail(file, line, "key '" + key + "' has no value");
            }
            Value v;
            // This is all that Text, Choice and Vowels keep. For the numeric types v is replaced
            // by the result of ParseValue, which stores the raw text itself.
            v.raw = raw;
            const KeySpec& ks = known->second;
            try {
                switch (ks.type) {
                    case KeyType::Text: break;
                    case KeyType::Choice:
                        if (!ks.choices.count(raw)) {
                            std::string opts;
                            for (const auto& c : ks.choices) {
                                opts += (opts.empty() ? "" : ", ") + c;
                            }
                            throw std::invalid_argument("'" + raw + "' is not one of " + opts);
                        }
                        break;
                    case KeyType::Vowels:
                        for (const std::string& vw : Split(raw, '>')) {
                            if (!kVowels.count(vw)) {
                                throw std::invalid_argument("unknown vowel '" + vw + "'");
                            }
                        }
                        break;
                    case KeyType::Num:
                    case KeyType::Ramp: {
                        v = ParseValue(raw);
                        if (v.list.size() != 1) {
                            throw std::invalid_argument("expects one value, got a list");
                        }
                        // Only gliding is refused: a range such as "3~5" is still a single point
                        // and passes for a Num key.
                        if (ks.type == KeyType::Num && v.points.size() != 1) {
                            throw std::invalid_argument("cannot glide ('>')");
                        }
                        break;
                    }
                    case KeyType::List: {
                        v = ParseValue(raw);
                        // The env key, for example, is List(4, 4), so three or five values are
                        // refused; am takes two or three.
                        if (v.list.size() < ks.minItems || v.list.size() > ks.maxItems) {
                            throw std::invalid_argument(
                                ks.minItems == ks.maxItems
                                    ? "expects " + std::to_string(ks.minItems) + " comma-separated values"
                                    : "expects " + std::to_string(ks.minItems) + " to " +
                                          std::to_string(ks.maxItems) + " comma-separated values");
                        }
                        for (const auto& item : v.list) {
                            if (item.size() != 1) {
                                throw std::invalid_argument("list items cannot glide ('>')");
                            }
                        }
                        break;
                    }
                }
            } catch (const std::invalid_argument& e) {
                Fail(file, line, "bad value for '" + key + "': " + e.what());
            }
            // The tempo is looked at while the line is read, so the tempo line has to stand above
            // the first use of beats, and an include that uses beats must come after it too.
            if (v.beats) {
                if (!ks.time) {
                    Fail(file, line, "key '" + key + "' cannot be given in beats");
                }
                if (recipe.tempo <= 0.0) {
                    Fail(file, line, "beats used before a 'tempo' line");
                }
            }
            params.emplace(key, std::move(v));
        }
        return params;
    }

    // Handles one file's text line by line. Each call starts with its own Top frame, so a block
    // must be closed in the file that opened it. Inside a block only "end" and layer directives
    // are accepted.
    void ParseText(const std::string& text, const std::string& file) {
        std::vector<Frame> stack;
        stack.push_back({Frame::Type::Top, &recipe.layers, 0, file});
        std::istringstream in(text);
        std::string lineText;
        int line = 0;
        while (std::getline(in, lineText)) {
            ++line;
            auto words = Words(lineText, [&](const std::string& m) { Fail(file, line, m); });
            if (words.empty()) {
                continue;
            }
            const std::string& head = words[0];
            // This refers to an element of stack, so it must not be used after a frame has been
            // pushed or popped.
            Frame& top = stack.back();
            auto needArgs = [&](std::size_t n) {
                if (words.size() != n + 1) {
                    Fail(file, line, "'" + head + "' takes " + std::to_string(n) + " argument(s)");
                }
            };
            auto onlyTop = [&]() {
                if (top.type != Frame::Type::Top) {
                    Fail(file, line, "'" + head + "' is not allowed inside a block");
                }
            };
            if (head == "end") {
                needArgs(0);
                // The Top frame at the bottom is never popped, which keeps stack.back() valid for
                // the next line.
                if (stack.size() == 1) {
                    Fail(file, line, "'end' without an open block");
                }
                stack.pop_back();
            } else if (head == "include") {
                needArgs(1);
                onlyTop();
                Include(words[1], file, line);
            } else if (head == "kind") {
                needArgs(1);
                onlyTop();
                if (words[1] == "effect") {
                    recipe.kind = ClipKind::Effect;
                } else if (words[1] == "music") {
                    recipe.kind = ClipKind::Music;
                } else {
                    Fail(file, line, "kind must be 'effect' or 'music'");
                }
            } else if (head == "length" || head == "tempo" || head == "seed" || head == "peak") {
                needArgs(1);
                onlyTop();
                bool beats = false;
                double v = 0.0;
                try {
                    v = ParseScalar(words[1], beats);
                } catch (const std::invalid_argument& e) {
                    Fail(file, line, std::string("bad value for '") + head + "': " + e.what());
                }
                if (head == "length") {
                    // Beats are turned into seconds at once, with the tempo in force at this line;
                    // a later tempo line does not change the length.
                    if (beats) {
                        if (recipe.tempo <= 0.0) {
                            Fail(file, line, "beats used before a 'tempo' line");
                        }
                        v *= recipe.BeatSeconds();
                    }
                    // Zero is refused and exactly 120 is allowed. The test follows the conversion,
                    // so it applies to seconds even when beats were given.
                    if (v <= 0.0 || v > 120.0) {
                        Fail(file, line, "length must be between 0 and 120 seconds");
                    }
                    recipe.length = v;
                } else if (beats) {
                    // From here on the value belongs to tempo, seed or peak, none of which is a
                    // time.
                    Fail(file, line, "'" + head + "' cannot be given in beats");
                } else if (head == "tempo") {
                    if (v < 20.0 || v > 400.0) {
                        Fail(file, line, "tempo must be between 20 and 400");
                    }
                    recipe.tempo = v;
                } else if (head == "seed") {
                    // Replaces the seed that ParseRecipe derived from the clip name; a fraction is
                    // cut off.
                    recipe.seed = static_cast<unsigned>(v);
                } else {
                    if (v > 0.0 || v < -40.0) {
                        Fail(file, line, "peak must be between -40 and 0 dBFS");
                    }
                    recipe.peakDb = v;
                }
            } else if (head == "loop") {
                needArgs(0);
                onlyTop();
                recipe.loop = true;
            } else if (head == "post") {
                // Post lines may be repeated, and the effects are kept in the order they are
                // written.
                onlyTop();
                PostFx fx;
                fx.line = line;
                fx.params = ParseParams(words, 1, PostKeys(), "post", file, line);
                recipe.post.push_back(std::move(fx));
            } else if (head == "instrument") {
                needArgs(1);
                onlyTop();
                // Asked before the access below, because operator[] would hand back the existing
                // instrument and the new layers would be mixed into it.
                if (recipe.instruments.count(words[1])) {
                    Fail(file, line, "instrument '" + words[1] + "' defined twice");
                }
                Instrument& inst = recipe.instruments[words[1]];
                inst.name = words[1];
                inst.file = file;
                inst.line = line;
                stack.push_back({Frame::Type::Instrument, &inst.layers, line, file});
            } else {
                // Whatever is no directive by now has to be a layer, so this lookup is also where
                // misspelled words are caught.
                static const std::map<std::string, LayerKind> kinds = {
                    {"tone", LayerKind::Tone},     {"noise", LayerKind::Noise}, {"voice", LayerKind::Voice},
                    {"speech", LayerKind::Speech}, {"note", LayerKind::Note},   {"seq", LayerKind::Seq},
                    {"repeat", LayerKind::Repeat}};
                auto k = kinds.find(head);
                if (k == kinds.end()) {
                    Fail(file, line, "unknown directive '" + head + "'");
                }
                // This keeps instruments flat, which lets CheckInstruments leave their layers out.
                // A repeat block has no such limit and may hold any layer, even another repeat.
                if (top.type == Frame::Type::Instrument &&
                    (k->second == LayerKind::Note || k->second == LayerKind::Seq ||
                     k->second == LayerKind::Repeat || k->second == LayerKind::Speech)) {
                    Fail(file, line, "an instrument holds only tone, noise and voice layers");
                }
                Layer layer;
                layer.kind = k->second;
                layer.line = line;
                layer.file = file;
                layer.params = ParseParams(words, 1, KeysFor(layer.kind), head, file, line);
                // The required keys are tested here so that later code, CheckInstruments among it,
                // can use at() on them without a further test.
                if ((layer.kind == LayerKind::Note || layer.kind == LayerKind::Seq) && !layer.params.count("inst")) {
                    Fail(file, line, head + " needs inst=");
                }
                if (layer.kind == LayerKind::Seq && (!layer.params.count("notes") || !layer.params.count("step"))) {
                    Fail(file, line, "seq needs notes= and step=");
                }
                if (layer.kind == LayerKind::Speech && !layer.params.count("text")) {
                    Fail(file, line, "speech needs text=");
                }
                if (layer.kind == LayerKind::Repeat &&
                    (!layer.params.count("count") || !layer.params.count("every"))) {
                    Fail(file, line, "repeat needs count= and every=");
                }
                if (layer.kind == LayerKind::Seq) {
                    // Notes are only checked here and stay stored as raw text. Checking now lets
                    // the error point at this line.
                    CheckNotes(layer.params.at("notes").raw, file, line);
                }
                top.layers->push_back(std::move(layer));
                // The layer has been moved from, so its kind is read from the lookup. The new
                // frame points at the children of the stored layer, not of the local one.
                if (k->second == LayerKind::Repeat) {
                    stack.push_back({Frame::Type::Repeat, &top.layers->back().children, line, file});
                }
            }
        }
        // The last frame is the innermost open block, so with two unclosed repeats the error names
        // the second.
        if (stack.size() > 1) {
            Fail(file, stack.back().line, "block opened here is never closed with 'end'");
        }
    }

    // Checks the notes of a seq, separated by blanks. In "C4+E4:2 -:0.5 220" the first is a chord
    // with length factor 2, the second a rest with factor 0.5 and the third a plain number,
    // accepted because it is above zero.
    static void CheckNotes(const std::string& notes, const std::string& file, int line) {
        std::istringstream in(notes);
        std::string tok;
        int count = 0;
        while (in >> tok) {
            ++count;
            std::string body = tok;
            // The length is cut off before the rest test, so "-:2" is recognised as a rest.
            if (auto colon = body.find(':'); colon != std::string::npos) {
                double mult = 0.0;
                if (!ParseNumber(body.substr(colon + 1), mult) || mult <= 0.0) {
                    Fail(file, line, "bad length in note '" + tok + "'");
                }
                body = body.substr(0, colon);
            }
            if (body == "-") {
                continue;
            }
            for (const std::string& n : Split(body, '+')) {
                double hz = 0.0;
                if (!NoteFrequency(n) && !(ParseNumber(n, hz) && hz > 0.0)) {
                    Fail(file, line, "bad note '" + n + "' in notes");
                }
            }
        }
        // A quoted blank, notes=" ", passes the empty-value test in ParseParams but holds no note,
        // and is caught here.
        if (count == 0) {
            Fail(file, line, "notes= is empty");
        }
    }

    void Include(const std::string& name, const std::string& file, int line) {
        // Stops a file that includes itself. The recipe has depth 0, so eight nested includes work
        // and a ninth is refused.
        if (depth >= 8) {
            Fail(file, line, "includes nested too deeply");
        }
        // Names are resolved against the same folder at every depth, not against the folder of the
        // including file.
        std::filesystem::path p = includeDir / name;
        std::ifstream in(p);
        if (!in) {
            Fail(file, line, "cannot open include '" + name + "'");
        }
        std::stringstream ss;
        ss << in.rdbuf();
        // An error thrown inside skips the decrement, which does no harm because it ends the whole
        // parse.
        ++depth;
        ParseText(ss.str(), p.string());
        --depth;
    }

    // Every instrument a note or seq names must exist once everything is read.
    void CheckInstruments(const std::vector<Layer>& layers) {
        for (const Layer& l : layers) {
            if (l.kind == LayerKind::Note || l.kind == LayerKind::Seq) {
                const std::string& name = l.params.at("inst").raw;
                if (!recipe.instruments.count(name)) {
                    Fail(l.file, l.line, "unknown instrument '" + name + "'");
                }
            }
            // Goes down into repeat blocks, whose notes and sequences need the same check.
            CheckInstruments(l.children);
        }
    }
};

}  // namespace

// Converts a letter A to G, an optional "#" or "b" and one octave digit to hertz, or returns
// nothing for other text. "A4" gives (4 + 1) * 12 + 9 = 69 and so 440 Hz; "C#5" gives 73, four
// semitones higher, about 554 Hz.
std::optional<double> NoteFrequency(const std::string& name) {
    if (name.size() < 2 || name.size() > 4) {
        return std::nullopt;
    }
    // Counted from C because octave numbers change there, not at A. A sign may step over that
    // border: "Cb4" has semi -1 and becomes 59, the same as "B3".
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = name[0];
    if (letter < 'A' || letter > 'G') {
        return std::nullopt;
    }
    int semi = semis[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        --semi;
        ++i;
    }
    // Needed for names such as "C#", where the sign has used up the last character.
    if (i >= name.size()) {
        return std::nullopt;
    }
    std::string oct = name.substr(i);
    if (oct.size() != 1 || oct[0] < '0' || oct[0] > '9') {
        return std::nullopt;
    }
    int midi = (oct[0] - '0' + 1) * 12 + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Splits at commas first and leaves each item to ParseRamp, so "0.1,200>400" is a list of two
// items, the second with two points. Bad text ends in std::invalid_argument.
Value ParseValue(const std::string& raw) {
    Value v;
    v.raw = raw;
    if (raw.empty()) {
        throw std::invalid_argument("empty value");
    }
    for (const std::string& item : Split(raw, ',')) {
        if (item.empty()) {
            throw std::invalid_argument("empty item in '" + raw + "'");
        }
        v.list.push_back(ParseRamp(item, v.beats));
    }
    // A copy of the first item, so that callers expecting one value need not go through the list.
    v.points = v.list.front();
    return v;
}

Recipe ParseRecipe(const std::string& text, const std::string& file, const std::string& clipName,
                   const std::filesystem::path& includeDir) {
    Recipe recipe;
    recipe.name = clipName;
    recipe.file = file;
    // FNV-1a of the clip name: the same recipe renders the same clip on every machine.
    std::uint32_t h = 2166136261u;
    // Read as unsigned char so that bytes above 127 hash alike whether plain char is signed or
    // not. The multiplication is meant to wrap at 32 bits.
    for (unsigned char c : clipName) {
        h = (h ^ c) * 16777619u;
    }
    // Set before the text is read, so that a seed line can still replace it.
    recipe.seed = h;
    Parser parser{recipe, includeDir};
    parser.ParseText(text, file);
    parser.CheckInstruments(recipe.layers);
    // Tested only now because loop and length may come in either order, or from an include.
    if (recipe.loop && !recipe.length) {
        throw RecipeError(file, 0, "a loop needs a 'length' line");
    }
    // A recipe that only defines instruments ends up here, since their layers are not stored in
    // recipe.layers.
    if (recipe.layers.empty()) {
        throw RecipeError(file, 0, "the recipe has no sound layers");
    }
    return recipe;
}

// The file name without its extension becomes the clip name, so renaming a recipe changes its
// default seed. Includes are looked up in the recipe's own folder.
Recipe LoadRecipe(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw RecipeError(path.string(), 0, "cannot open the recipe");
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseRecipe(ss.str(), path.string(), path.stem().string(), path.parent_path());
}

}  // namespace Tavoro::Sfx
