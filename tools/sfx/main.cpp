// tavoro-sfx: renders clip recipes into the game's Ogg Vorbis sounds.

#include "tools/sfx/Recipe.h"
#include "tools/sfx/Synth.h"
#include "tools/sfx/Wav.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Wraps a string for a POSIX shell. Nothing is special inside single quotes except the quote
// itself, so each one closes the string, adds an escaped quote and reopens it: a'b becomes
// 'a'\''b'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

}  // namespace

// Handles the recipes in order and stops at the first failure, leaving clips already written in
// place. Returns 1 when an exception ends a recipe and 2 when oggenc fails.
int main(int argc, char** argv) {
    CLI::App app{"Renders sound recipes (.sfx) into 44.1 kHz mono clips"};
    std::vector<std::string> recipes;
    std::string outDir = ".";
    int quality = 3;
    bool wavOnly = false;
    bool keepWav = false;
    bool checkOnly = false;
    app.add_option("recipes", recipes, "recipe files (<clip>.sfx)")->required()->check(CLI::ExistingFile);
    app.add_option("-o,--out-dir", outDir, "where the clips are written");
    app.add_option("-q,--quality", quality, "oggenc quality (-1 to 10)")->check(CLI::Range(-1, 10));
    app.add_flag("--wav", wavOnly, "write WAV files only, do not encode");
    app.add_flag("--keep-wav", keepWav, "keep the WAV next to the Ogg file");
    app.add_flag("--check", checkOnly, "parse the recipes only");
    CLI11_PARSE(app, argc, argv);

    std::error_code ec;
    // The error_code form does not throw; if the directory is still missing, WriteWav reports it
    // when it cannot open its file.
    std::filesystem::create_directories(outDir, ec);
    for (const std::string& path : recipes) {
        try {
            Tavoro::Sfx::Recipe recipe = Tavoro::Sfx::LoadRecipe(path);
            if (checkOnly) {
                spdlog::info("{}: ok", path);
                continue;
            }
            Tavoro::Sfx::Clip clip = Tavoro::Sfx::MakeClip(recipe);
            // Output files take the clip's name, not the recipe's path, so two clips with the same
            // name in one run overwrite each other.
            std::filesystem::path wav = std::filesystem::path(outDir) / (clip.name + ".wav");
            Tavoro::Sfx::WriteWav(wav, clip.samples, Tavoro::Sfx::kSampleRate);
            if (!wavOnly) {
                std::filesystem::path ogg = std::filesystem::path(outDir) / (clip.name + ".ogg");
                // A stream serial derived from the name (oggenc picks a random one otherwise) keeps
                // a rebuilt clip byte for byte the same as the committed one.
                unsigned serial = 2166136261u;  // FNV-1a: the same on every machine
                // Unsigned arithmetic wraps at 32 bits, which the hash relies on. Reading bytes as
                // unsigned char keeps non-ASCII ones from being sign-extended. The name "a" hashes
                // to 0xE40C292C.
                for (unsigned char ch : clip.name) serial = (serial ^ ch) * 16777619u;
                // Clears the top bit so the serial fits a signed 32-bit integer; 0xE40C292C
                // becomes 0x640C292C.
                serial &= 0x7fffffffu;
                std::string cmd = "oggenc --quiet --serial " + std::to_string(serial) + " -q " + std::to_string(quality) +
                                  " -o " + Quote(ogg.string()) + " " + Quote(wav.string());
                if (std::system(cmd.c_str()) != 0) {
                    spdlog::error("{}: oggenc failed", path);
                    return 2;
                }
                // Reached only after oggenc succeeded, since it reads this file; a failed encode
                // leaves the WAV behind.
                if (!keepWav) {
                    std::filesystem::remove(wav);
                }
            }
            spdlog::info("{}: {:.2f} s, peak {:.1f} dBFS{}", clip.name,
                         double(clip.samples.size()) / Tavoro::Sfx::kSampleRate,
                         Tavoro::Sfx::PeakDb(clip.samples), clip.loop ? ", loop" : "");
        } catch (const Tavoro::Sfx::RecipeError& e) {
            spdlog::error("{}", e.what());
            return 1;
        } catch (const std::exception& e) {
            spdlog::error("{}: {}", path, e.what());
            return 1;
        }
    }
    return 0;
}
