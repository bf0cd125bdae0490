#pragma once
// Fades a UI subtree and decides whether the pointer reaches it and whether its buttons answer.
#include "engine/kernel/Component.h"

namespace Engine {

class GameObject;

/// Groups multiply down the tree: a graphic is drawn with the product of the enabled groups above it
/// (its own object included), is hit only when none of them stops raycasts, and a button answers only
/// when all of them are interactable.
class CanvasGroup : public Component {
public:
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool value) { m_interactable = value; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void setBlocksRaycasts(bool value) { m_blocksRaycasts = value; }

    /// The product of the groups on `object` and above it.
    static float GroupAlpha(const GameObject* object);
    static bool AllowsInteraction(const GameObject* object);
    static bool AllowsRaycasts(const GameObject* object);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

}  // namespace Engine
