/*
 * Builds the chest introduction panel and plays its progress display once the panel has opened.
 * BuildTemplate makes a template whose bar and label are hidden, OnCloned points a copy at its own
 * parts, and Start hides them again and launches ShowProgressCo. That routine waits for the Opened
 * state, reads the player's progress, then shows the label and, a frame later, the bar. The panel
 * only records its answer in m_completionCode; whoever opened it polls that code and closes it.
 */
#include "shell/LevelChestIntroPanel.h"

#include "core/PanelFactory.h"
#include "data/LevelChestSystem.h"
#include "data/Player.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "shell/ChestIntroTemplate.h"

namespace Morvu::LevelMapNS {
namespace {
constexpr Engine::Vector2 kBarSize{600.0f, 56.0f};
// Centred in the bar, the fill leaves 8 pixels of frame on every side: (600 - 584) / 2 and (56 -
// 40) / 2.
constexpr Engine::Vector2 kFillSize{584.0f, 40.0f};
constexpr int kLabelFontSize = 40;

std::string ProgressText(int done, int span) { return std::to_string(done) + "/" + std::to_string(span); }
}  // namespace

void LevelChestIntroPanel::RegisterTemplate() {
    PanelFactory::Register<LevelChestIntroPanel>([](Engine::Transform* parent) { return BuildTemplate(parent); });
}

void LevelChestIntroPanel::Start() {
    UIPanel::Start();
    if (Engine::GameObject* bar = m_progressBar.get()) bar->SetActive(false);
    if (Engine::Text* label = m_progressLabel.get()) label->setEnabled(false);
    StartRoutine(ShowProgressCo());
}

void LevelChestIntroPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    // The copied references still name the template's objects; without the remap the copy would
    // show and fill the template's bar instead of its own.
    m_progressBar = map.Remap(m_progressBar);
    m_fillImage = map.Remap(m_fillImage);
    m_progressLabel = map.Remap(m_progressLabel);
}

void LevelChestIntroPanel::OnCloseClick() {
    // The first answer stands: a second click or back key changes nothing until the code is reset
    // to None.
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Close;
}

Engine::Routine LevelChestIntroPanel::ShowProgressCo() {
    co_await Engine::WaitUntil([this] { return m_state == State::Opened; });
    const LevelChestSystem* chests = LevelChestSystem::Instance();
    const Player* player = Player::Instance();
    if (!chests || !player) {
        Engine::Log::Error("The level chest's progress is unknown: no level chest system or player");
        co_return;
    }
    const LevelChestSystem::Progress progress = chests->GetProgress(player->GetPlayerLevel_Pass() - 1);
    // A span of 0 means no further chest lies ahead, so the label reads "Completed" and the bar
    // fills whole. Otherwise 3 done of a span of 10 reads "3/10".
    const bool completed = progress.span == 0;
    const float target = completed ? 1.0f : progress.fraction;
    Engine::Text* label = m_progressLabel.get();
    if (label) {
        label->setText(completed ? "Completed" : ProgressText(progress.done, progress.span));
        label->setEnabled(true);
        // The label was built opaque white, so its alpha must drop to 0 for the fade to 1 to be
        // seen.
        label->setColor({1.0f, 1.0f, 1.0f, 0.0f});
        Engine::Tweens::Fade(*label, 1.0f, kLabelFadeSeconds);
    }
    co_await Engine::NextFrame();
    if (Engine::GameObject* bar = m_progressBar.get()) bar->SetActive(true);
    if (Engine::Image* fill = m_fillImage.get()) Engine::Tweens::Fill(*fill, target, kFillSeconds);
}

LevelChestIntroPanel* LevelChestIntroPanel::BuildTemplate(Engine::Transform* parent) {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    ChestIntroTemplate t = ChestIntroTemplate::Create("LevelChestIntroPanel", parent, "Level Chest", "icon/chest",
                                                      "LevelChestIntro");
    auto* panel = t.AddPanel<LevelChestIntroPanel>();

    Engine::Image* bar = ChestIntroTemplate::Art("ProgressBar", t.frame.box, "hud/score_bar_frame",
                                                 ChestIntroTemplate::kFooterPosition, kBarSize);
    Engine::Image* fill = ChestIntroTemplate::Art("Fill", &bar->transform(), "hud/score_bar_fill", {}, kFillSize);
    fill->setType(Engine::Image::Type::Filled);
    fill->setFillMethod(Engine::Image::FillMethod::Horizontal);
    // The fill starts empty, which gives the later tween its starting point.
    fill->setFillAmount(0.0f);
    panel->m_progressBar = bar->gameObject();
    panel->m_fillImage = fill;
    panel->m_progressLabel = UIBuilder::CreateText("Progress", t.frame.box,
                                                   RectPlacement::Centered(ChestIntroTemplate::kFooterPosition, kBarSize), "",
                                                   kLabelFontSize, Engine::Color::White());
    // Hidden from the start, so that nothing of them shows before the panel has opened.
    bar->gameObject()->SetActive(false);
    panel->m_progressLabel->setEnabled(false);
    return panel;
}

}  // namespace Morvu::LevelMapNS
