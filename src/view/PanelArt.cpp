/*
 * Creates panel images from named catalogue art, with one overload placing them by rectangle and
 * the other by centre and size.
 */
#include "view/PanelArt.h"

#include "engine/render/ArtCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu::BubbleGameNS {

Engine::Image* PanelArt::Image(const std::string& name, Engine::Transform* parent, const Engine::RectPlacement& place,
                               const std::string& art, bool raycast) {
    // White tint leaves the sprite's own colours unchanged.
    Engine::Image* image = Engine::UIBuilder::CreateImage(name, parent, place, {1, 1, 1, 1});
    image->setSprite(Engine::ArtCatalogue::Shared().Get(art));
    // Set either way, so that plain decoration doesn't take clicks meant for what lies beneath it.
    image->setRaycastTarget(raycast);
    return image;
}

Engine::Image* PanelArt::Image(const std::string& name, Engine::Transform* parent, Engine::Vector2 position,
                               Engine::Vector2 size, const std::string& art, bool raycast) {
    return Image(name, parent, Engine::RectPlacement::Centered(position, size), art, raycast);
}

}  // namespace Morvu::BubbleGameNS
