#pragma once
// The lives timer: the time to the next life or the unlimited time left, "Full", or the unlimited sign
// while lives are unlimited for ever. It refreshes when its owner asks.
#include <string>

#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"

namespace Engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace Morvu {

class UILivesTimeView : public Engine::Component {
public:
    static constexpr const char* kFullText = "Full";

    /// Follows the running lives system; touches the label only on a change of the shown text.
    void UpdateTime();
    /// The text for a span of `seconds`: "{0}Day" from one day, "hh:mm:ss" from one hour, else "mm:ss".
    static std::string FormatSpan(float seconds);

    Engine::Ref<Engine::Text> m_nextRecoverTimeLabel;
    Engine::Ref<Engine::GameObject> m_unlimtedLivesGameObject;
    Engine::Ref<Engine::RectTransform> m_dropTargetTransform;
    int m_time = -1;
    bool m_isFull = false;
    bool m_isUnlimited = false;

protected:
    void OnCloned(const Engine::CloneMap& map) override;
};

}  // namespace Morvu
