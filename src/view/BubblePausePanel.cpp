/*
 * Builds the pause popup and the quit confirmation in code and records the player's answer to
 * each. RegisterTemplate gives the factory a builder, OnCloned points a copy at its own children,
 * and Start connects the buttons. A click merely stores a completion code, and the first one
 * stays; restarting, leaving or closing is not done in these handlers. The pause panel also needs
 * Show, which supplies the level whose name and goal it displays.
 */
#include "view/BubblePausePanel.h"

#include "board/BubbleGameContext.h"
#include "board/BubbleGameTargetType.h"
#include "core/LevelItemData.h"
#include "core/PanelFactory.h"
#include "core/PopupTemplate.h"
#include "data/LanguageManager.h"
#include "data/LivesSystem.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"

namespace Morvu::BubbleGameNS {
namespace {
using Engine::RectPlacement;
using Engine::UIBuilder;

constexpr Engine::Vector2 kPauseBoxSize{860.0f, 760.0f};
// With a half height of 310, the text spans -60 to 240 and the buttons -235 to -105, leaving 45
// units between them. Changing a size or position here means checking these spans again.
constexpr Engine::Vector2 kQuitBoxSize{860.0f, 620.0f};
constexpr Engine::Vector2 kTitlePosition{0.0f, 270.0f};
constexpr Engine::Vector2 kTitleSize{760.0f, 110.0f};
constexpr Engine::Vector2 kTargetPosition{0.0f, 120.0f};
constexpr Engine::Vector2 kTargetSize{600.0f, 100.0f};
constexpr Engine::Vector2 kContentPosition{0.0f, 90.0f};
constexpr Engine::Vector2 kContentSize{760.0f, 300.0f};
constexpr Engine::Vector2 kButtonSize{320.0f, 130.0f};
// Half the distance between the two button centres. At a width of 320 each button covers 30 to 350
// on its side, which leaves a gap of 60 and stays inside the box's half width of 430.
constexpr float kButtonX = 190.0f;
constexpr float kPauseButtonY = -200.0f;
constexpr float kQuitButtonY = -170.0f;
constexpr Engine::Vector2 kCloseSize{100.0f, 100.0f};
constexpr int kTitleFontSize = 64;
constexpr int kTextFontSize = 50;
constexpr int kButtonFontSize = 52;
constexpr Engine::Color kGreen{0.36f, 0.70f, 0.30f, 1.0f};
constexpr Engine::Color kRed{0.85f, 0.33f, 0.28f, 1.0f};
constexpr Engine::Color kBlue{0.27f, 0.52f, 0.85f, 1.0f};

// Puts the centre 60 units in from the top right corner, so a button of 100 keeps 10 units to both
// edges. For the 860 by 760 box the centre is (370, 320).
Engine::Button* CloseButton(Engine::Transform* box, Engine::Vector2 boxSize) {
    return UIBuilder::CreateButton("Close", box,
                                   RectPlacement::Centered({boxSize.x / 2.0f - 60.0f, boxSize.y / 2.0f - 60.0f}, kCloseSize),
                                   kRed, "X", kButtonFontSize, PopupTemplate::kButtonTextColor);
}

/// A group holding one centred text, for the goal's progress and the quit panel's two contents.
Engine::GameObject* TextGroup(const char* name, Engine::Transform* parent, Engine::Vector2 position, Engine::Vector2 size,
                              const std::string& text) {
    Engine::Text* label = UIBuilder::CreateText(name, parent, RectPlacement::Centered(position, size), text, kTextFontSize,
                                                PopupTemplate::kTextColor, Engine::TextAnchor::MiddleCenter);
    return label->gameObject();
}

// A missing group, or one without a text, is skipped.
void SetGroupText(Engine::GameObject* group, const std::string& text) {
    if (group == nullptr) return;
    if (auto* label = group->GetComponentInChildren<Engine::Text>(true)) label->setText(text);
}
}  // namespace

// The pause panel.

void BubblePausePanel::RegisterTemplate() {
    PanelFactory::Register<BubblePausePanel>([](Engine::Transform* parent) { return BuildTemplate(parent); });
}

void BubblePausePanel::Start() {
    UIPanel::Start();
    // The handlers are bound at start and not in BuildTemplate, so each panel's buttons call that
    // panel.
    BindButton(m_restartButton.get(), &BubblePausePanel::OnRestartClick);
    BindButton(m_homeButton.get(), &BubblePausePanel::OnHomeClick);
}

void BubblePausePanel::OnCloned(const Engine::CloneMap& map) {
    // The base call has to stay: BuildTemplate also sets m_closeButton, which is not remapped
    // below.
    UIPanel::OnCloned(map);
    m_restartButton = map.Remap(m_restartButton);
    m_homeButton = map.Remap(m_homeButton);
    m_levelNameLabel = map.Remap(m_levelNameLabel);
    m_collectGemTarget = map.Remap(m_collectGemTarget);
    m_collectBubbleTarget = map.Remap(m_collectBubbleTarget);
}

void BubblePausePanel::Show(BubbleGame* bubbleGame) {
    // The level must be stored before UpdateView, which returns early on null and would leave the
    // template's placeholder texts on screen.
    m_bubbleGame = bubbleGame;
    OpenPanel();
    UpdateView();
}

void BubblePausePanel::UpdateView() {
    if (m_bubbleGame == nullptr) return;
    const BubbleGameContext& context = *m_bubbleGame->m_gameContext;
    // Without a valid level name the title keeps the template's "Paused".
    if (context.levelName.IsValid() && m_levelNameLabel.get() != nullptr) {
        // A level without item data counts as a normal one.
        const bool hard = context.levelItem != nullptr && context.levelItem->isHardLevel;
        // The index counts from zero, so index 0 is shown as level 1 and index 41 as 42. The
        // number follows the translated word and a space.
        m_levelNameLabel->setText(LanguageManager2::Instance().GetTr(hard ? "HardLevel" : "Level") + " " +
                                  std::to_string(context.levelName.index() + 1));
    }
    const BubbleGame::BubbleGameTarget& target = *m_bubbleGame->m_gameTarget;
    const bool collect = target.m_targetType == BubbleGameTargetType::Collect;
    // Both groups occupy the same place, so exactly one may be active or their texts would
    // overlap.
    if (m_collectGemTarget.get() != nullptr) m_collectGemTarget->SetActive(collect);
    if (m_collectBubbleTarget.get() != nullptr) m_collectBubbleTarget->SetActive(!collect);
    // A collect goal shows progress against its total, such as "3/10"; other goals show just the
    // current count, such as "7".
    if (collect)
        SetGroupText(m_collectGemTarget.get(),
                     std::to_string(target.GetTargetCurrentCount()) + "/" + std::to_string(target.m_targetCount));
    else
        SetGroupText(m_collectBubbleTarget.get(), std::to_string(target.GetTargetCurrentCount()));
}

void BubblePausePanel::Answer(CompletionCode code) {
    // The first answer stands: a quick tap on Restart and then Home stays Restart. Without this
    // check a later click could replace an answer that is already being acted on.
    if (m_completionCode == CompletionCode::None) m_completionCode = code;
}

void BubblePausePanel::OnCloseClick() { Answer(CompletionCode::Close); }
void BubblePausePanel::OnRestartClick() { Answer(CompletionCode::Restart); }
void BubblePausePanel::OnHomeClick() { Answer(CompletionCode::Home); }

BubblePausePanel* BubblePausePanel::BuildTemplate(Engine::Transform* parent) {
    PopupTemplate frame = PopupTemplate::Create("BubblePausePanel", parent, kPauseBoxSize);
    auto* panel = frame.root->AddComponent<BubblePausePanel>();
    // The component must exist on the root before the frame can be attached to it.
    frame.Attach(panel);
    panel->m_levelNameLabel = UIBuilder::CreateText("LevelName", frame.box, RectPlacement::Centered(kTitlePosition, kTitleSize),
                                                    "Paused", kTitleFontSize, PopupTemplate::kTextColor,
                                                    Engine::TextAnchor::MiddleCenter);
    // The texts given here are placeholders that UpdateView replaces once a level is known.
    panel->m_collectGemTarget = TextGroup("CollectGemTarget", frame.box, kTargetPosition, kTargetSize, "0/0");
    panel->m_collectBubbleTarget = TextGroup("CollectBubbleTarget", frame.box, kTargetPosition, kTargetSize, "0");
    panel->m_restartButton =
        UIBuilder::CreateButton("Restart", frame.box, RectPlacement::Centered({-kButtonX, kPauseButtonY}, kButtonSize), kGreen,
                                "Restart", kButtonFontSize, PopupTemplate::kButtonTextColor);
    panel->m_homeButton =
        UIBuilder::CreateButton("Home", frame.box, RectPlacement::Centered({kButtonX, kPauseButtonY}, kButtonSize), kBlue, "Home",
                                kButtonFontSize, PopupTemplate::kButtonTextColor);
    panel->m_closeButton = CloseButton(frame.box, kPauseBoxSize);
    return panel;
}

// The quit confirmation.

void QuitGamePanel::RegisterTemplate() {
    PanelFactory::Register<QuitGamePanel>([](Engine::Transform* parent) { return BuildTemplate(parent); });
}

void QuitGamePanel::Start() {
    UIPanel::Start();
    BindButton(m_okButton.get(), &QuitGamePanel::OnOkClick);
    // The choice is made once, at start, so a change in the lives while the panel is open does not
    // alter its text. Without a lives system the warning about losing a life is shown.
    const LivesSystem* lives = LivesSystem::Instance();
    const bool unlimited = lives != nullptr && lives->IsUnlimitedLives();
    // The two contents share one position, so the flags are exact opposites.
    if (m_contentWithUnlimitedLivesObject.get() != nullptr) m_contentWithUnlimitedLivesObject->SetActive(unlimited);
    if (m_contentNormalObject.get() != nullptr) m_contentNormalObject->SetActive(!unlimited);
}

void QuitGamePanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_okButton = map.Remap(m_okButton);
    m_contentWithUnlimitedLivesObject = map.Remap(m_contentWithUnlimitedLivesObject);
    m_contentNormalObject = map.Remap(m_contentNormalObject);
}

void QuitGamePanel::OnCloseClick() {
    // As in the pause panel, an answer already given is kept, so a late close cannot revoke an Ok.
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Close;
}

void QuitGamePanel::OnOkClick() {
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Ok;
}

QuitGamePanel* QuitGamePanel::BuildTemplate(Engine::Transform* parent) {
    PopupTemplate frame = PopupTemplate::Create("QuitGamePanel", parent, kQuitBoxSize);
    auto* panel = frame.root->AddComponent<QuitGamePanel>();
    frame.Attach(panel);
    // Both contents are built with their final texts; Start only chooses between them.
    panel->m_contentWithUnlimitedLivesObject =
        TextGroup("ContentUnlimitedLives", frame.box, kContentPosition, kContentSize, "Leave the level? Your progress in it is lost.");
    panel->m_contentNormalObject =
        TextGroup("ContentNormal", frame.box, kContentPosition, kContentSize, "Leave the level? You will lose a life.");
    panel->m_okButton = UIBuilder::CreateButton("Ok", frame.box, RectPlacement::Centered({-kButtonX, kQuitButtonY}, kButtonSize),
                                                kRed, "Leave", kButtonFontSize, PopupTemplate::kButtonTextColor);
    // This panel has no corner cross: the wide "Play on" button takes the close button's role, so
    // staying in the level and closing the panel share the answer Close, while Ok means leaving.
    panel->m_closeButton =
        UIBuilder::CreateButton("Close", frame.box, RectPlacement::Centered({kButtonX, kQuitButtonY}, kButtonSize), kGreen,
                                "Play on", kButtonFontSize, PopupTemplate::kButtonTextColor);
    return panel;
}

}  // namespace Morvu::BubbleGameNS
