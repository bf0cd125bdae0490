/*
 * Turns a JSON table into named entries of path, scale and pivot, and makes sprites from those
 * entries on request. Loading settles each sprite's scale from its family, so later lookups need
 * only the entry map. Sprites come from VectorArt and are not kept here. Get replaces a missing
 * sprite with a shared placeholder and logs the name once, while TryGet passes the null on. The
 * set of logged names is shared by all catalogues in the process.
 */
#include "engine/render/ArtCatalogue.h"

#include <nlohmann/json.hpp>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/math/JsonField.h"
#include "engine/platform/SafeFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorArt.h"

namespace Engine {
namespace {

// Load uses this for a sprite whose family is not in the table or whose family settings are not an
// object.
constexpr float kDefaultPixelsPerUnit = 100.0f;
// The placeholder's look: a mid grey that reads on any background.
constexpr Color kPlaceholderTint{0.55f, 0.55f, 0.58f, 1.0f};

// Gives "a/b" for "a/b/c.json", and an empty string for a path without a slash.
std::string Folder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Built on the first call and then shared by all callers. The circle's alpha is kept and only its
// colour is replaced, so the disc keeps the same edge.
std::shared_ptr<Sprite> Placeholder() {
    static std::shared_ptr<Sprite> sprite = [] {
        std::shared_ptr<Sprite> circle = Sprite::Circle();
        auto texture = Texture::Create(circle->texture()->width(), circle->texture()->height(), [&](int x, int y) {
            Color c = circle->texture()->GetPixel(x, y);
            return Color(kPlaceholderTint.r, kPlaceholderTint.g, kPlaceholderTint.b, c.a);
        });
        return Sprite::Create(texture, circle->rect(), {0.5f, 0.5f}, circle->rect().width, "Placeholder");
    }();
    return sprite;
}

/// Names already reported as missing, so a view asking every frame logs once.
std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> reported;
    return reported;
}

// emplace tells whether the name was new, so a second message for the same name is dropped even
// when its text differs.
void ReportOnce(std::string_view name, const std::string& message) {
    if (Reported().emplace(name).second) Log::Error(message);
}

}  // namespace

// A failed load is kept too: the catalogue then stays empty, because the static is initialised
// only once.
ArtCatalogue& ArtCatalogue::Shared() {
    static ArtCatalogue catalogue = Load(Paths::Combine(Paths::streamingAssetsPath(), "art/catalogue.json"));
    return catalogue;
}

ArtCatalogue ArtCatalogue::Load(const std::string& path) {
    ArtCatalogue catalogue;
    std::string error;
    std::optional<std::string> text = SafeFile::Read(path, &error);
    if (!text) {
        Log::Error("Cannot read the art table " + path + ": " + error);
        return catalogue;
    }
    // With exceptions turned off, a parse failure gives a discarded value, which is not an object
    // and so ends in the branch below.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        Log::Error("The art table " + path + " is not a JSON object");
        return catalogue;
    }
    // Families are gathered before the sprites because the loop below looks up each sprite's scale
    // here.
    std::map<std::string, float, std::less<>> families;
    if (auto it = json.find("families"); it != json.end() && it->is_object())
        for (const auto& [family, settings] : it->items())
            families[family] = settings.is_object() ? JsonField::Float(settings, "pixelsPerUnit", kDefaultPixelsPerUnit)
                                                    : kDefaultPixelsPerUnit;
    const std::string folder = Folder(path);
    auto sprites = json.find("sprites");
    if (sprites == json.end() || !sprites->is_object()) {
        Log::Error("The art table " + path + " has no \"sprites\"");
        return catalogue;
    }
    for (const auto& [name, value] : sprites->items()) {
        Entry entry;
        std::string file;
        // A plain string is short for an object that holds only a file. A value of another type
        // leaves `file` empty and is refused below.
        if (value.is_string()) {
            file = value.get<std::string>();
        } else if (value.is_object()) {
            file = JsonField::String(value, "file");
            entry.pivot = JsonField::Vec2(value, "pivot", entry.pivot);
        }
        // An absolute path, or one with ".." anywhere, even inside a name such as "a..b.svg", is
        // refused. Only this entry is dropped; the loop goes on.
        if (file.empty() || file.find("..") != std::string::npos || file.front() == '/') {
            Log::Error("The art table " + path + " names no usable file for \"" + name + "\"");
            continue;
        }
        // "ui/star.svg" gives "ui". A file without a slash gives its whole name, which gets the
        // default scale unless a family is called that.
        const std::string family = file.substr(0, file.find('/'));
        auto f = families.find(family);
        entry.pixelsPerUnit = f != families.end() ? f->second : kDefaultPixelsPerUnit;
        entry.path = Paths::Combine(folder, file);
        catalogue.m_entries.emplace(name, std::move(entry));
    }
    return catalogue;
}

bool ArtCatalogue::Has(std::string_view name) const { return m_entries.find(name) != m_entries.end(); }

// The pointer leads into the catalogue's own map, so it must not outlive the catalogue.
const ArtCatalogue::Entry* ArtCatalogue::Find(std::string_view name) const {
    auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : &it->second;
}

// The names come out sorted, as the map keeps them.
std::vector<std::string> ArtCatalogue::Names() const {
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const auto& [name, entry] : m_entries) names.push_back(name);
    return names;
}

// A known name also gives null when VectorArt returns no sprite; Has tells the two cases apart.
std::shared_ptr<Sprite> ArtCatalogue::TryGet(std::string_view name) const {
    const Entry* entry = Find(name);
    if (!entry) return nullptr;
    return VectorArt::Load({entry->path, entry->pixelsPerUnit, entry->pivot});
}

std::shared_ptr<Sprite> ArtCatalogue::Get(std::string_view name) const {
    const Entry* entry = Find(name);
    if (!entry) {
        ReportOnce(name, "No art is named \"" + std::string(name) + "\"");
        return Placeholder();
    }
    if (auto sprite = VectorArt::Load({entry->path, entry->pixelsPerUnit, entry->pivot})) return sprite;
    ReportOnce(name, "The art \"" + std::string(name) + "\" cannot be drawn; a placeholder stands in");
    return Placeholder();
}

int ArtCatalogue::LoadAll() const {
    std::vector<VectorArt::Request> requests;
    requests.reserve(m_entries.size());
    for (const auto& [name, entry] : m_entries) requests.push_back({entry.path, entry.pixelsPerUnit, entry.pivot});
    int drawn = 0;
    // The comparison adds 1 for each sprite that was made, so a result below size() means that
    // some art failed.
    for (const auto& sprite : VectorArt::LoadAll(requests)) drawn += sprite != nullptr;
    return drawn;
}

}  // namespace Engine
