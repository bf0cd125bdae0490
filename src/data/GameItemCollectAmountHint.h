#pragma once
// The "+N" that rises and fades beside a counter when items have been collected.
#include "engine/kernel/Component.h"
#include "engine/kernel/Object.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Text;
}

namespace Morvu {

class GameItemCollectAmountHint : public Engine::Component {
public:
    static constexpr float kShowSeconds = 2.0f;
    /// How far the hint sinks while it fades, in canvas units.
    static constexpr float kDropDistance = 70.0f;

    /// Shows "+count" unless a hint is running; with `autoDestroy` the hint removes itself afterwards.
    void Show(int count, bool autoDestroy);

    Engine::Ref<Engine::Text> m_label;
    bool m_isShow = false;

protected:
    void OnCloned(const Engine::CloneMap& map) override;

private:
    Engine::Routine ShowCo(int count, bool autoDestroy);
};

}  // namespace Morvu
