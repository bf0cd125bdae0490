#pragma once
// The lives counter: the number of lives, or the unlimited sign while lives are unlimited.
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"

namespace Engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace Morvu {

class GameItem;

class UILivesCountView : public Engine::Component {
public:
    /// Follows the running lives system; touches the labels only on a change.
    void UpdateView();

    Engine::Ref<Engine::Text> m_livesCountLabel;
    Engine::Ref<Engine::GameObject> m_unlimitedLivesGameObject;
    /// Set in the editor; the view reads the lives system's own item instead.
    GameItem* m_livesItem = nullptr;
    Engine::Ref<Engine::RectTransform> m_dropTargetTransform;
    bool m_isUnlimited = false;
    int m_livesCount = -1;

protected:
    void Update() override { UpdateView(); }
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu
