#pragma once
// A debug piece that shows the generic popups over whatever scene is loaded.
#include <string>

#include "engine/core/Event.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Engine {
class Text;
}

namespace Morvu {

class ScenePanelManager;

/// Opens a confirm panel and waits for a click on Yes or No; on Yes it then opens the no-connection
/// panel, which its buttons or the back key close. With no panel open the back key quits.
class PanelShowcase : public Engine::Component {
public:
    /// Puts the showcase (with a back-key behaviour when the scene has none) into the active scene.
    static PanelShowcase* Install();

    ScenePanelManager* manager() const { return m_manager.get(); }
    std::string status() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine ShowCo();
    void SetStatus(const std::string& text);

    Engine::Ref<ScenePanelManager> m_manager;
    Engine::Ref<Engine::Text> m_status;
    Engine::ListenerId m_backHandler = 0;
};

}  // namespace Morvu
