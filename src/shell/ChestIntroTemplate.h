#pragma once
// The frame shared by the chest introduction panels of the map: the art set's panel with a title
// ribbon, a close button in the corner, the chest's picture and a line of explanation.
#include <string>

#include "core/PopupTemplate.h"
#include "engine/core/Math.h"
#include "engine/kernel/GameObject.h"

namespace Engine {
class Button;
class Image;
class Transform;
}  // namespace Engine

namespace Morvu::LevelMapNS {

struct ChestIntroTemplate {
    /// Canvas units of the panel's box (the panel art's own shape) and of the parts placed in it.
    static constexpr Engine::Vector2 kBoxSize{760.0f, 930.0f};
    static constexpr Engine::Vector2 kChestPosition{0.0f, 190.0f};
    static constexpr Engine::Vector2 kChestSize{320.0f, 320.0f};
    /// Where the part below the explanation (a progress bar, a button) goes.
    static constexpr Engine::Vector2 kFooterPosition{0.0f, -300.0f};

    PopupTemplate frame;
    Engine::Image* chest = nullptr;
    Engine::Button* closeButton = nullptr;

    /// `titleTerm` and `descriptionTerm` are term-table keys; `chestArt` an art catalogue name.
    static ChestIntroTemplate Create(const std::string& name, Engine::Transform* parent, const std::string& titleTerm,
                                     const std::string& chestArt, const std::string& descriptionTerm);
    /// Adds the panel to the frame's root and links it to the canvas, the backdrop and the close button.
    template <typename T>
    T* AddPanel() const {
        T* panel = frame.root->AddComponent<T>();
        frame.Attach(panel);
        panel->m_closeButton = closeButton;
        return panel;
    }
    /// An image of an art catalogue sprite under `parent`, not catching clicks.
    static Engine::Image* Art(const std::string& name, Engine::Transform* parent, const std::string& art,
                              Engine::Vector2 position, Engine::Vector2 size);
};

}  // namespace Morvu::LevelMapNS
