#pragma once

// A clip recipe: the text form our sound designers edit, parsed into layers
// the synthesiser renders. The format is documented in tools/sfx/README.md.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tavoro::Sfx {

// Every problem in a recipe is reported with the file and line that caused it,
// so a broken clip can be fixed without hunting.
class RecipeError : public std::runtime_error {
public:
    RecipeError(std::string file, int line, const std::string& message);
    const std::string& File() const { return file; }
    int Line() const { return line; }
    const std::string& Message() const { return message; }

private:
    std::string file;
    int line;
    std::string message;
};

// One point of a value that may glide over a layer's length ("220>330@0.3>180")
// and may be drawn at random per instance ("400~900").
struct RampPoint {
    double lo = 0.0;
    double hi = 0.0;           // equals lo unless the point is random
    std::optional<double> at;  // position 0..1 inside the layer, spread evenly when absent
};

struct Value {
    std::string raw;
    std::vector<RampPoint> points;       // numeric values and ramps
    std::vector<std::vector<RampPoint>> list;  // comma lists (env=a,d,s,r)
    bool beats = false;                  // written with the "b" suffix: beats at the recipe tempo
};

enum class LayerKind { Tone, Noise, Voice, Speech, Note, Seq, Repeat };

struct Layer {
    LayerKind kind = LayerKind::Tone;
    int line = 0;
    std::string file;
    std::map<std::string, Value> params;
    std::vector<Layer> children;  // only for Repeat
};

struct Instrument {
    std::string name;
    std::string file;
    int line = 0;
    std::vector<Layer> layers;
};

enum class ClipKind { Effect, Music };

struct PostFx {
    std::map<std::string, Value> params;
    int line = 0;
};

struct Recipe {
    std::string name;   // clip name: the recipe's file name without extension
    std::string file;   // the recipe's path, for messages
    ClipKind kind = ClipKind::Effect;
    std::optional<double> length;  // seconds
    bool loop = false;
    double tempo = 0.0;            // beats per minute; 0 when the recipe has no tempo
    unsigned seed = 0;
    std::optional<double> peakDb;  // overrides the default peak of the clip kind
    std::vector<Layer> layers;
    std::vector<PostFx> post;
    std::map<std::string, Instrument> instruments;

    double BeatSeconds() const { return tempo > 0.0 ? 60.0 / tempo : 0.0; }
};

// Parses recipe text. `file` names the source in messages; `includeDir` is
// where "include" lines are looked up (the recipe's folder).
Recipe ParseRecipe(const std::string& text, const std::string& file, const std::string& clipName,
                   const std::filesystem::path& includeDir);

// Reads and parses a recipe file; the clip name is the file's stem.
Recipe LoadRecipe(const std::filesystem::path& path);

// Parses a numeric value ("0.3", "E5", "220>440", "0.1~0.3", "2b"); throws
// std::invalid_argument with a short reason on bad syntax.
Value ParseValue(const std::string& raw);

// Frequency of a note name such as "A4", "C#5" or "Eb3"; nullopt when it is not one.
std::optional<double> NoteFrequency(const std::string& name);

}  // namespace Tavoro::Sfx
