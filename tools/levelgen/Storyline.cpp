/*
 * Reads the game's story from JSON, checks it and answers questions about it. FromJson reads the
 * cast and places before the chapters, because beats and mini stories are checked against them,
 * and it collects problems instead of stopping at the first. A beat stands for one level, so level
 * counts, mini story starts and slots come from adding up beats in story order. The name methods
 * then join the checked pieces into animation names and picture paths.
 */
#include "tools/levelgen/Storyline.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace Tavoro {

namespace {

// Story names are split at "-" and the state part must hold no "."; keep every piece to
// letters, digits and "_" so no name ever needs rewriting.
bool IsNamePiece(const std::string& text) {
    // The lambda takes unsigned char because std::isalnum is undefined for the negative values a
    // plain char can hold. Empty text fails, which also catches missing fields.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_';
    });
}

std::string Lower(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Items that are not strings are dropped without a report; callers decide whether an empty list is
// a problem.
std::vector<std::string> Strings(const nlohmann::json& json, const char* key) {
    std::vector<std::string> out;
    // Asking contains first matters: reading an absent key through a const json is undefined. It
    // is also false when json is no object, so a stray list item just reads as empty.
    if (json.contains(key) && json[key].is_array())
        for (const auto& item : json[key])
            if (item.is_string())
                out.push_back(item.get<std::string>());
    return out;
}

std::string String(const nlohmann::json& json, const char* key) {
    if (json.contains(key) && json[key].is_string())
        return json[key].get<std::string>();
    return {};
}

} // namespace

// Bad entries are reported but still stored, so one run can show many problems and a faulty cast
// entry does not make its beats look unknown as well.
std::optional<Storyline> Storyline::FromJson(const nlohmann::json& json, std::vector<std::string>& problems) {
    // The caller's list may already hold problems; only those added from here on make the result
    // empty.
    const std::size_t before = problems.size();
    if (!json.is_object()) {
        problems.push_back("storyline: not a JSON object");
        return std::nullopt;
    }
    Storyline story;
    // An empty or absent value leaves the default in place.
    if (auto t = String(json, "backgroundTemplate"); !t.empty())
        story.backgroundTemplate = t;
    if (auto s = String(json, "backgroundState"); !s.empty())
        story.backgroundState = s;
    story.places = Strings(json, "places");
    for (const auto& place : story.places)
        if (!IsNamePiece(place))
            problems.push_back("storyline: bad place name '" + place + "'");

    const std::vector<std::string> templates = {"AnimMiniStoryWithSkin", "AnimMiniStory1", "AnimMiniStory0"};
    if (!Contains(templates, story.backgroundTemplate))
        problems.push_back("storyline: unknown background template '" + story.backgroundTemplate + "'");

    if (json.contains("cast") && json["cast"].is_array())
        for (const auto& c : json["cast"]) {
            StoryCast cast{String(c, "name"), String(c, "template"), Strings(c, "states"), Strings(c, "skins")};
            if (!IsNamePiece(cast.name))
                problems.push_back("storyline: bad cast name '" + cast.name + "'");
            if (!Contains(templates, cast.templateName))
                problems.push_back("storyline: cast '" + cast.name + "' has unknown template '" + cast.templateName + "'");
            for (const auto& s : cast.states)
                if (!IsNamePiece(s))
                    problems.push_back("storyline: bad state '" + s + "' of " + cast.name);
            for (const auto& s : cast.skins)
                if (!IsNamePiece(s))
                    problems.push_back("storyline: bad skin '" + s + "' of " + cast.name);
            story.cast.push_back(std::move(cast));
        }

    // One object's key must not be part of another's name, or one name would start both.
    std::vector<std::string> objects;
    for (const auto& c : story.cast)
        objects.push_back(c.ObjectName());
    for (const auto& p : story.places)
        objects.push_back(story.backgroundTemplate + "_" + p);
    // Comparing addresses skips an entry only against itself, so two equal names are still caught.
    // With places park and park2 under AnimMiniStory0, AnimMiniStory0_park is found inside
    // AnimMiniStory0_park2.
    for (const auto& a : objects)
        for (const auto& b : objects)
            if (&a != &b && b.find(a) != std::string::npos)
                problems.push_back("storyline: object key '" + a + "' is part of '" + b + "'");

    story.chapterPictures = Strings(json, "chapterPictures");
    for (const auto& p : story.chapterPictures)
        if (!IsNamePiece(p))
            problems.push_back("storyline: bad chapter picture '" + p + "'");

    // Must run after story.cast is filled, since FindCast searches it. The skin passed in is the
    // mini story's, for beats that name none.
    auto readBeats = [&](const nlohmann::json& list, const std::string& skin, const std::string& where) {
        std::vector<StoryBeat> beats;
        if (!list.is_array())
            return beats;
        for (const auto& item : list) {
            // An item that is not a string becomes empty text and is then reported as an unknown
            // cast.
            const std::string text = item.is_string() ? item.get<std::string>() : std::string();
            StoryBeat beat;
            // A beat reads cast:state:skin, the skin being optional. In Bob:wave:red, first is 3
            // and second is 8, so the state takes 8 - 3 - 1 = 4 characters from index 4 and the
            // skin starts at 9.
            auto first = text.find(':');
            auto second = first == std::string::npos ? first : text.find(':', first + 1);
            beat.cast = text.substr(0, first);
            if (first != std::string::npos)
                beat.state = text.substr(first + 1, second == std::string::npos ? second : second - first - 1);
            if (second != std::string::npos)
                beat.skin = text.substr(second + 1);
            const StoryCast* cast = story.FindCast(beat.cast);
            if (!cast) {
                problems.push_back(where + ": unknown cast in beat '" + text + "'");
            } else {
                if (!Contains(cast->states, beat.state))
                    problems.push_back(where + ": unknown state in beat '" + text + "'");
                // The same fallback as in SolveAnimName, so the skin checked is the one that ends
                // up in the name.
                const std::string beatSkin = beat.skin.empty() ? skin : beat.skin;
                if (!cast->skins.empty() && !Contains(cast->skins, beatSkin))
                    problems.push_back(where + ": unknown skin '" + beatSkin + "' in beat '" + text + "'");
                // Only a skin written in the beat is a mistake here; the mini story's skin is
                // ignored for cast without skins.
                if (cast->skins.empty() && !beat.skin.empty())
                    problems.push_back(where + ": " + beat.cast + " wears no skins, beat '" + text + "'");
            }
            beats.push_back(std::move(beat));
        }
        return beats;
    };

    // Stands in for missing scenes, so a mini story that names one gets the unknown scene report.
    const nlohmann::json noScenes = nlohmann::json::object();
    const nlohmann::json& scenes = json.contains("scenes") && json["scenes"].is_object() ? json["scenes"] : noScenes;
    // Shared by chapters and mini stories and kept in lower case, so a chapter Harbor and a mini
    // story harbor clash.
    std::set<std::string> namesSeen;
    auto uniqueName = [&](const std::string& name, std::size_t limit, const std::string& where) {
        if (name.size() > limit)
            problems.push_back(where + ": name '" + name + "' is longer than " + std::to_string(limit) + " characters");
        if (!namesSeen.insert(Lower(name)).second)
            problems.push_back(where + ": name '" + name + "' is used twice");
    };
    if (json.contains("chapters") && json["chapters"].is_array())
        for (const auto& c : json["chapters"]) {
            StoryChapter chapter{String(c, "name"), String(c, "picture"), {}};
            if (chapter.name.empty() || !IsNamePiece(chapter.picture))
                problems.push_back("storyline: chapter needs a name and a picture");
            else if (!story.chapterPictures.empty() && !Contains(story.chapterPictures, chapter.picture))
                problems.push_back("storyline: chapter '" + chapter.name + "' has unknown picture '" + chapter.picture + "'");
            uniqueName(chapter.name, kMaxChapterName, "storyline: chapter '" + chapter.name + "'");
            if (c.contains("miniStories") && c["miniStories"].is_array())
                for (const auto& m : c["miniStories"]) {
                    StoryMiniStory mini{String(m, "name"), String(m, "place"), String(m, "skin"), {}};
                    const std::string where = "storyline: '" + chapter.name + "' / '" + mini.name + "'";
                    if (mini.name.empty())
                        problems.push_back(where + ": mini story needs a name");
                    uniqueName(mini.name, kMaxMiniStoryName, where);
                    // Null means the mini story has no beats of its own and may take the scene's.
                    const nlohmann::json* beats = m.contains("beats") ? &m["beats"] : nullptr;
                    if (const std::string scene = String(m, "scene"); !scene.empty()) {
                        if (!scenes.contains(scene) || !scenes[scene].is_object()) {
                            problems.push_back(where + ": unknown scene '" + scene + "'");
                        } else {
                            // The scene only fills gaps: a place, skin or beats given by the mini
                            // story win.
                            const auto& sc = scenes[scene];
                            if (mini.place.empty())
                                mini.place = String(sc, "place");
                            if (mini.skin.empty())
                                mini.skin = String(sc, "skin");
                            if (!beats && sc.contains("beats"))
                                beats = &sc["beats"];
                        }
                    }
                    // Checked only now, because the place may have come from the scene.
                    if (!Contains(story.places, mini.place))
                        problems.push_back(where + ": unknown place '" + mini.place + "'");
                    // Needs the final skin, which the scene may have supplied.
                    if (beats)
                        mini.beats = readBeats(*beats, mini.skin, where);
                    if (mini.beats.empty())
                        problems.push_back(where + ": mini story has no beats");
                    chapter.miniStories.push_back(std::move(mini));
                }
            if (chapter.miniStories.empty())
                problems.push_back("storyline: chapter '" + chapter.name + "' has no mini stories");
            story.chapters.push_back(std::move(chapter));
        }
    if (story.chapters.empty())
        problems.push_back("storyline: no chapters");
    if (problems.size() != before)
        return std::nullopt;
    return story;
}

int Storyline::Capacity() const {
    int count = 0;
    for (const auto& c : chapters)
        for (const auto& m : c.miniStories)
            count += static_cast<int>(m.beats.size());
    return count;
}

// Levels count from 1, as in SlotsFor: mini stories of 3 and 2 beats start at levels 1 and 4.
std::set<int> Storyline::MiniStoryStarts() const {
    std::set<int> starts;
    int level = 1;
    for (const auto& c : chapters)
        for (const auto& m : c.miniStories) {
            starts.insert(level);
            level += static_cast<int>(m.beats.size());
        }
    return starts;
}

std::vector<LevelSlot> Storyline::Slots() const {
    std::vector<std::vector<int>> sizes;
    for (const auto& c : chapters) {
        // Added even for a chapter without mini stories, so list index and chapter index stay
        // equal.
        sizes.emplace_back();
        for (const auto& m : c.miniStories)
            sizes.back().push_back(static_cast<int>(m.beats.size()));
    }
    return SlotsFor(sizes);
}

// The pointer refers into cast, so it holds only while that vector is unchanged. An unknown name
// gives null.
const StoryCast* Storyline::FindCast(const std::string& name) const {
    for (const auto& c : cast)
        if (c.name == name)
            return &c;
    return nullptr;
}

// Joins object, state and, for cast with skins, the skin with "-". The story passed must be the
// one holding the beat, since its skin fills in when the beat names none. An unknown cast gives an
// empty name.
std::string Storyline::SolveAnimName(const StoryBeat& beat, const StoryMiniStory& story) const {
    const StoryCast* c = FindCast(beat.cast);
    if (!c)
        return {};
    std::string name = c->ObjectName() + "-" + beat.state;
    if (!c->skins.empty())
        name += "-" + (beat.skin.empty() ? story.skin : beat.skin);
    return name;
}

std::string Storyline::BackgroundAnimName(const std::string& place) const {
    return backgroundTemplate + "_" + place + "-" + backgroundState;
}

std::string Storyline::ChapterPicturePath(const StoryChapter& chapter) const {
    return "Image/chapter/" + chapter.picture;
}

// Lower-cases the place, unlike the chapter picture, which keeps its spelling: Harbor gives
// Image/ministory/harbor.
std::string Storyline::MiniStoryPicturePath(const StoryMiniStory& story) const {
    return "Image/ministory/" + Lower(story.place);
}

// Cuts the story after levelCount beats. With mini stories of 3, 2 and 4 beats and a count of 4,
// the first stays whole, the second keeps 1 beat and the third is dropped. A count of zero or less
// leaves no chapters.
Storyline Storyline::Truncated(int levelCount) const {
    // The copy carries over cast, places and background settings; only the chapters are rebuilt.
    Storyline out = *this;
    out.chapters.clear();
    int left = levelCount;
    for (const auto& chapter : chapters) {
        // Stops before a chapter is started, so the cut leaves no empty chapter behind.
        if (left <= 0)
            break;
        StoryChapter c = chapter;
        c.miniStories.clear();
        for (const auto& mini : chapter.miniStories) {
            if (left <= 0)
                break;
            StoryMiniStory m = mini;
            if (static_cast<int>(m.beats.size()) > left)
                m.beats.resize(static_cast<std::size_t>(left));
            left -= static_cast<int>(m.beats.size());
            c.miniStories.push_back(std::move(m));
        }
        out.chapters.push_back(std::move(c));
    }
    return out;
}

} // namespace Tavoro
