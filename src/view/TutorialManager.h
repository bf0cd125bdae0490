#pragma once
// Which tutorial steps a level of the main group shows at its start, and the energy booster's follow-ups.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/BoosterInfo.h"
#include "core/LevelName.h"
#include "data/GameConfig.h"
#include "engine/kernel/Component.h"
#include "engine/kernel/Routine.h"

namespace Morvu {
class ScenePanelManager;
}

namespace Morvu::BubbleGameNS {

class BubbleGame;

/// Runs the start-of-level tutorials one step after another: a first-steps step for four early levels, the
/// unlock step of a booster that becomes available at the level, and the explanation of a new bubble named
/// by the game configuration. Each step is a panel built from the template stored at "BubbleTutorials/" plus
/// its class name. Nothing is saved: a level shows its steps every time it is played.
class TutorialManager : public Engine::Component {
public:
    /// The wait between two steps of one start, seconds of game time.
    static constexpr float kGapSeconds = 0.5f;
    /// After a step reported completion, seconds of game time before its panel goes.
    static constexpr float kDestroyDelaySeconds = 0.15f;
    static constexpr const char* kResourceFolder = "BubbleTutorials/";

    BubbleGame* m_bubbleGame = nullptr;
    std::map<int, GameConfig::BubbleTutorials> m_bubbleExplainDict;
    bool m_isRunningTutorial = false;
    /// The energy booster unlocked in this level (its description as the booster bar's slot holds it).
    const BoosterInfo* m_energyBoosterInfo = nullptr;
    /// Where the steps' panels are made; not owned.
    ScenePanelManager* m_scenePanelManager = nullptr;
    /// The booster descriptions of the resource registry; the shipped ones when null.
    const std::vector<BoosterInfo>* m_boosterInfoList = nullptr;
    /// The app's automatic level test is running: no tutorial shows then.
    std::function<bool()> m_isAutoTestMode;
    /// The configured bubble explanations; the game configuration's when null.
    const std::vector<GameConfig::BubbleTutorials>* m_bubbleExplainList = nullptr;

    Engine::Routine ShowStartupTutorialCo(LevelName levelName);
    Engine::Routine ShowEnergyBoosterFullTutorialCo();
    Engine::Routine ShowEnergyBoosterShootTutorialCo();
    void ResetState() { m_energyBoosterInfo = nullptr; }

    /// Runs one step of class T with its datum to its end.
    template <typename T>
    Engine::Routine ShowTutorialPanelCo(std::any data) {
        return ShowTutorialPanelCo(T::kClassName, std::move(data));
    }
    Engine::Routine ShowTutorialPanelCo(std::string className, std::any data);

    /// The class names of the steps a level's start shows, in order.
    static std::vector<std::string> StartupSteps(int levelIndex, const std::vector<BoosterInfo>& boosters,
                                                 const std::map<int, GameConfig::BubbleTutorials>& bubbleExplains);
    /// The fixed first-steps step of a level index, or null.
    static const char* FixedStep(int levelIndex);
    /// The first booster that unlocks at a level number, or null.
    static const BoosterInfo* UnlockedAt(const std::vector<BoosterInfo>& boosters, int levelNumber);
    static bool IsEnergyBooster(GameItemName::Name name) {
        return name == GameItemName::Name::Bomb || name == GameItemName::Name::Fireball;
    }
    /// Stores the templates of the nine steps at their resource paths.
    static void RegisterTemplates();

protected:
    void Start() override;

private:
    const std::vector<BoosterInfo>& boosterInfos() const;
    void FillExplainDict();
    bool m_explainsFilled = false;
};

}  // namespace Morvu::BubbleGameNS
