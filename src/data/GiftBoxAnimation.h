#pragma once
// A gift box drawn in the world beside a canvas: its sorting follows the canvas, one above it.
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"

namespace Engine {
class Animator;
class Canvas;
class SortingGroup;
}  // namespace Engine

namespace Morvu {

class GiftBoxAnimation : public Engine::Component {
public:
    /// The sorting layer of the canvas and its sorting order plus 1.
    void UpdateLayerFromCanvas(const Engine::Canvas& canvas);

    Engine::Ref<Engine::SortingGroup> m_sortingGroup;
    Engine::Ref<Engine::Animator> m_animator;

protected:
    void Awake() override;
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu
