/*
 * Builds art names from game terms and fetches the sprites from the shared art catalogue, so the
 * naming scheme is kept in one place.
 */
#include "view/BubbleArt.h"

#include "engine/render/ArtCatalogue.h"

namespace Morvu::BubbleGameNS {

// Colour 3 with part "gem" gives "skin/3/gem"; the colour is not range-checked here.
std::string BubbleArt::SkinName(int color, const char* part) {
    return "skin/" + std::to_string(color) + "/" + part;
}

std::string BubbleArt::KindName(BubbleKind::Type type) { return "bubble/" + std::string(BubbleKind::ToString(type)); }

std::shared_ptr<Engine::Sprite> BubbleArt::Skin(int color, const char* part) { return Get(SkinName(color, part)); }

std::shared_ptr<Engine::Sprite> BubbleArt::Kind(BubbleKind::Type type) { return Get(KindName(type)); }

std::shared_ptr<Engine::Sprite> BubbleArt::Get(const std::string& name) { return Engine::ArtCatalogue::Shared().Get(name); }

}  // namespace Morvu::BubbleGameNS
