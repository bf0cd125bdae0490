#include "view/WinPanel.h"

#include <string>

#include "board/BubbleGameContext.h"
#include "core/PanelFactory.h"
#include "core/PopupTemplate.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "play/BubbleGame.h"

namespace Morvu::BubbleGameNS {
namespace {
using Engine::RectPlacement;
using Engine::UIBuilder;

constexpr Engine::Vector2 kBoxSize{860.0f, 700.0f};
constexpr Engine::Vector2 kResultPosition{0.0f, 140.0f};
constexpr Engine::Vector2 kResultSize{760.0f, 260.0f};
constexpr Engine::Vector2 kNextPosition{0.0f, -110.0f};
constexpr Engine::Vector2 kNextSize{440.0f, 130.0f};
constexpr Engine::Vector2 kRetryPosition{-200.0f, -260.0f};
constexpr Engine::Vector2 kClosePosition{200.0f, -260.0f};
constexpr Engine::Vector2 kSmallButtonSize{300.0f, 110.0f};
constexpr int kResultFontSize = 56;
constexpr int kButtonFontSize = 52;
constexpr Engine::Color kGreen{0.36f, 0.70f, 0.30f, 1.0f};
constexpr Engine::Color kBlue{0.27f, 0.52f, 0.85f, 1.0f};
constexpr Engine::Color kGrey{0.55f, 0.55f, 0.55f, 1.0f};
}  // namespace

void WinPanel::RegisterTemplate() {
    PanelFactory::Register<WinPanel>([](Engine::Transform* parent) { return BuildTemplate(parent); });
}

void WinPanel::Start() {
    UIPanel::Start();
    BindButton(m_nextButton.get(), &WinPanel::OnNextClick);
    BindButton(m_retryButton.get(), &WinPanel::OnRetryClick);
}

void WinPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_nextButton = map.Remap(m_nextButton);
    m_retryButton = map.Remap(m_retryButton);
    m_nextLabel = map.Remap(m_nextLabel);
    m_resultLabel = map.Remap(m_resultLabel);
}

void WinPanel::Show(BubbleGame* bubbleGame) {
    m_bubbleGame = bubbleGame;
    OpenPanel();
    if (m_bubbleGame == nullptr || m_resultLabel.get() == nullptr) return;
    const BubbleGameContext& context = *m_bubbleGame->m_gameContext;
    std::string stars;
    for (int i = 0; i < BubbleGame::kMaxStars; ++i) stars += i < context.stars ? "*" : "-";
    std::string text = "Level complete!\n" + stars + "\nScore " + std::to_string(context.newScore);
    if (context.coinWin > 0) text += "  +" + std::to_string(context.coinWin) + " coins";
    m_resultLabel->setText(text);
}

void WinPanel::SetNextLevelIsMiniGame() {
    if (m_nextLabel.get() != nullptr) m_nextLabel->setText("Mini game");
}

void WinPanel::OnCloseClick() {
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Close;
}

void WinPanel::OnNextClick() {
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Next;
}

void WinPanel::OnRetryClick() {
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Retry;
}

WinPanel* WinPanel::BuildTemplate(Engine::Transform* parent) {
    PopupTemplate frame = PopupTemplate::Create("WinPanel", parent, kBoxSize);
    auto* panel = frame.root->AddComponent<WinPanel>();
    frame.Attach(panel);
    panel->m_resultLabel = UIBuilder::CreateText("Result", frame.box, RectPlacement::Centered(kResultPosition, kResultSize),
                                                 "Level complete!", kResultFontSize, PopupTemplate::kTextColor,
                                                 Engine::TextAnchor::MiddleCenter);
    panel->m_nextButton = UIBuilder::CreateButton("Next", frame.box, RectPlacement::Centered(kNextPosition, kNextSize), kGreen,
                                                  "Next", kButtonFontSize, PopupTemplate::kButtonTextColor);
    panel->m_nextLabel = panel->m_nextButton->GetComponentInChildren<Engine::Text>(true);
    panel->m_retryButton = UIBuilder::CreateButton("Retry", frame.box, RectPlacement::Centered(kRetryPosition, kSmallButtonSize),
                                                   kBlue, "Retry", kButtonFontSize, PopupTemplate::kButtonTextColor);
    panel->m_closeButton = UIBuilder::CreateButton("Close", frame.box, RectPlacement::Centered(kClosePosition, kSmallButtonSize),
                                                   kGrey, "Map", kButtonFontSize, PopupTemplate::kButtonTextColor);
    return panel;
}

}  // namespace Morvu::BubbleGameNS
