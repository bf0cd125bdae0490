/*
 * Plays the tutorial panels of a level as coroutines, each of which waits for the one before it to
 * be gone. The startup routine works out from the level index which steps apply and awaits the
 * shared panel routine for each; that routine loads a template, shows a copy and holds on until
 * the copy reports completion. The startup routine also records the energy booster it met, and the
 * two follow-up routines do nothing until that record exists. A running flag is raised around each
 * sequence.
 */
#include "view/TutorialManager.h"

#include "core/PanelFactory.h"
#include "core/ScenePanelManager.h"
#include "data/GameDataConfig.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "view/TutorialPanel.h"

namespace Morvu::BubbleGameNS {

// Takes the zero-based index, not the level number: index 2 is level 3, so the swap step belongs
// to level 3 and the reflection step to level 4.
const char* TutorialManager::FixedStep(int levelIndex) {
    switch (levelIndex) {
        case 0: return Tutorial_Swipe::kClassName;
        case 2: return Tutorial_SwapBubble::kClassName;
        case 3: return Tutorial_Reflection::kClassName;
        case 6: return Tutorial_CollectableBubble::kClassName;
        default: return nullptr;
    }
}

// Matches the one-based number against unlockLevel, and the earlier entry wins when two boosters
// share a level. The result points into the vector passed in, so that vector must outlive it and
// stay unchanged.
const BoosterInfo* TutorialManager::UnlockedAt(const std::vector<BoosterInfo>& boosters, int levelNumber) {
    for (const BoosterInfo& info : boosters)
        if (info.unlockLevel == levelNumber) return &info;
    return nullptr;
}

// Lists the steps without playing them, in the order ShowStartupTutorialCo uses: fixed step,
// booster, bubble explanation. A change to the rules there has to be made here too. It does not
// look for a booster bar slot, so a booster step is listed even where the routine would find no
// slot to show it on. Index 6, for example, gives the collectable step first, then whatever is
// keyed to level number 7.
std::vector<std::string> TutorialManager::StartupSteps(int levelIndex, const std::vector<BoosterInfo>& boosters,
                                                       const std::map<int, GameConfig::BubbleTutorials>& bubbleExplains) {
    std::vector<std::string> steps;
    if (const char* fixed = FixedStep(levelIndex)) steps.emplace_back(fixed);
    if (const BoosterInfo* booster = UnlockedAt(boosters, levelIndex + 1))
        steps.emplace_back(IsEnergyBooster(booster->boosterName) ? Tutorial_EnergyBooster_Unlock::kClassName
                                                                 : Tutorial_BoosterExplain::kClassName);
    if (bubbleExplains.count(levelIndex + 1) != 0) steps.emplace_back(Tutorial_BubbleExplain::kClassName);
    return steps;
}

void TutorialManager::Start() {
    // A game assigned beforehand is kept; the global instance only fills the gap.
    if (m_bubbleGame == nullptr) m_bubbleGame = BubbleGame::Instance();
    FillExplainDict();
}

// Called from both Start and the startup routine, so the dictionary is ready whichever runs first.
// The flag goes up before the list is looked for, which makes this a single attempt: a list
// assigned after the first call is not read.
void TutorialManager::FillExplainDict() {
    if (m_explainsFilled) return;
    m_explainsFilled = true;
    const std::vector<GameConfig::BubbleTutorials>* list = m_bubbleExplainList;
    if (list == nullptr)
        if (GameDataConfig* config = GameDataConfig::DefaultInstance())
            if (GameConfig* game = config->GetConfig()) list = &game->bubbleGame.bubbleExplainList;
    if (list == nullptr) return;
    for (const GameConfig::BubbleTutorials& entry : *list) {
        // The first entry of a level number is the one it shows.
        if (!m_bubbleExplainDict.emplace(entry.levelIndex, entry).second)
            Engine::Log::Error("Bubble explanation named twice for level " + std::to_string(entry.levelIndex));
    }
}

const std::vector<BoosterInfo>& TutorialManager::boosterInfos() const {
    return m_boosterInfoList != nullptr ? *m_boosterInfoList : BoosterInfoTable::Shipped();
}

// Both parameters are taken by value because the coroutine goes on using them after its first
// wait, when a caller's temporaries may be gone.
Engine::Routine TutorialManager::ShowTutorialPanelCo(std::string className, std::any data) {
    const std::string path = kResourceFolder + className;
    auto* stepTemplate = dynamic_cast<TutorialPanel*>(PanelFactory::Load(path));
    // The template comes from the packaged resources; its load completes on the next frame.
    co_await Engine::NextFrame();
    if (stepTemplate == nullptr || m_scenePanelManager == nullptr) {
        Engine::Log::Error("Tutorial step cannot be shown: " + path);
        co_return;
    }
    TutorialPanel* step = m_scenePanelManager->CreatePanel(stepTemplate, false);
    if (step == nullptr) co_return;
    // The panel can be destroyed during any of the waits below, so it is looked up again through
    // the reference after each one instead of through the raw pointer.
    Engine::Ref<TutorialPanel> ref(step);
    step->Show(m_bubbleGame, std::move(data));
    // A panel that has vanished counts as completed; otherwise the wait would never end and the
    // steps after it would not come.
    const auto completed = [&ref] { return ref.get() == nullptr || ref->m_isCompleted; };
    co_await Engine::WaitUntil(completed);
    if (TutorialPanel* panel = ref.get()) panel->ClosePanel();
    co_await Engine::WaitForSeconds(kDestroyDelaySeconds);
    if (TutorialPanel* panel = ref.get()) Engine::Destroy(panel->gameObject());
}

// The early exits stand before the running flag is raised, so a skipped start never leaves it set.
// Past them the routine runs straight through to the line that clears it.
Engine::Routine TutorialManager::ShowStartupTutorialCo(LevelName levelName) {
    // The function is tested before it is called because calling an empty std::function throws.
    if (m_isAutoTestMode && m_isAutoTestMode()) co_return;
    if (!levelName.IsValid() || !levelName.IsMainGroup()) co_return;
    FillExplainDict();
    m_isRunningTutorial = true;
    int shown = 0;
    const int index = levelName.index();
    // The fixed steps go by index, while boosters and bubble explanations go by number: index 3
    // looks up the reflection step, then everything keyed to 4.
    const int number = index + 1;
    if (const char* fixed = FixedStep(index)) {
        ++shown;
        co_await ShowTutorialPanelCo(fixed, std::any());
    }
    if (const BoosterInfo* booster = UnlockedAt(boosterInfos(), number)) {
        // The pause comes only when something went before, so the first step of a level starts
        // without delay.
        if (shown > 0) co_await Engine::WaitForSeconds(kGapSeconds);
        ++shown;
        BoosterManager* bar = m_bubbleGame != nullptr ? m_bubbleGame->m_boosterManager : nullptr;
        InventoryBooster* slot = bar != nullptr ? bar->GetInventoryBooster(booster->boosterName) : nullptr;
        // Recorded before the slot is checked, so the follow-up routines know the booster even
        // when this step cannot be shown. The slot's own description is preferred, the list entry
        // being the fallback.
        if (IsEnergyBooster(booster->boosterName))
            m_energyBoosterInfo = slot != nullptr && slot->m_boosterInfo != nullptr ? slot->m_boosterInfo : booster;
        if (slot == nullptr) {
            Engine::Log::Error("No booster bar slot for the booster unlocked at level " + std::to_string(number));
        } else if (IsEnergyBooster(booster->boosterName)) {
            co_await ShowTutorialPanelCo<Tutorial_EnergyBooster_Unlock>(slot);
        } else {
            // Only a booster that is not an energy booster gets this mode, and it gets it before
            // its panel opens.
            slot->SetUnlimitedMode();
            co_await ShowTutorialPanelCo<Tutorial_BoosterExplain>(slot);
        }
    }
    if (auto explain = m_bubbleExplainDict.find(number); explain != m_bubbleExplainDict.end()) {
        if (shown > 0) co_await Engine::WaitForSeconds(kGapSeconds);
        ++shown;
        co_await ShowTutorialPanelCo<Tutorial_BubbleExplain>(explain->second.iconName);
    }
    m_isRunningTutorial = false;
}

// Depends on ShowStartupTutorialCo having met an energy booster in this level; ResetState clears
// that record, after which this returns at once. The slot is looked up afresh by name, and without
// one the flag is raised and dropped with no panel in between.
Engine::Routine TutorialManager::ShowEnergyBoosterFullTutorialCo() {
    if (m_energyBoosterInfo == nullptr) co_return;
    m_isRunningTutorial = true;
    BoosterManager* bar = m_bubbleGame != nullptr ? m_bubbleGame->m_boosterManager : nullptr;
    if (InventoryBooster* slot = bar != nullptr ? bar->GetInventoryBooster(m_energyBoosterInfo->boosterName) : nullptr)
        co_await ShowTutorialPanelCo<Tutorial_EnergyBooster_Full>(slot);
    m_isRunningTutorial = false;
}

// Has the same precondition as the full-energy step above and differs only in the panel it shows.
Engine::Routine TutorialManager::ShowEnergyBoosterShootTutorialCo() {
    if (m_energyBoosterInfo == nullptr) co_return;
    m_isRunningTutorial = true;
    BoosterManager* bar = m_bubbleGame != nullptr ? m_bubbleGame->m_boosterManager : nullptr;
    if (InventoryBooster* slot = bar != nullptr ? bar->GetInventoryBooster(m_energyBoosterInfo->boosterName) : nullptr)
        co_await ShowTutorialPanelCo<Tutorial_EnergyBooster_Shoot>(slot);
    m_isRunningTutorial = false;
}

}  // namespace Morvu::BubbleGameNS
