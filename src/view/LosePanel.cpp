/*
 * Builds the popup shown after a lost level and records which button the player chose.
 * BuildTemplate makes the widgets, OnCloned points a copy at its own widgets, and Show fills in
 * the texts before opening. A click only stores a completion code; it neither closes the panel nor
 * starts a level. The code outside reads that answer through the handle and closes the panel
 * through it.
 */
#include "view/LosePanel.h"

#include <string>

#include "core/LevelItemData.h"
#include "core/PanelFactory.h"
#include "core/PopupTemplate.h"
#include "data/LanguageManager.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu::BubbleGameNS {
namespace {

constexpr Engine::Vector2 kBoxSize{860.0f, 700.0f};
constexpr Engine::Vector2 kTitleSize{760.0f, 110.0f};
constexpr Engine::Vector2 kButtonSize{320.0f, 130.0f};
constexpr float kTitleY = 230.0f;
constexpr float kMessageY = 90.0f;
constexpr float kPriceY = -30.0f;
// Used with both signs, for retry on the right and map on the left. At a width of 320 each button
// covers 30 to 350 from the middle, which leaves a gap of 60 and stays within the box's half width
// of 430.
constexpr float kButtonX = 190.0f;
constexpr float kButtonY = -200.0f;
constexpr int kTitleFontSize = 64;
constexpr int kTextFontSize = 48;
constexpr int kButtonFontSize = 52;
constexpr Engine::Color kGreen{0.36f, 0.70f, 0.30f, 1.0f};
constexpr Engine::Color kRed{0.85f, 0.33f, 0.28f, 1.0f};

/// Reads the panel's answer while it lives; a closed panel has destroyed itself.
class LosePanelHandle : public ILosePanel {
public:
    explicit LosePanelHandle(LosePanel* panel) : m_panel(panel) {}
    int completionCode() const override {
        const LosePanel* panel = m_panel.get();
        // Once the panel is gone the answer reads as 0, so the caller has to fetch it before
        // closing the panel.
        return panel != nullptr ? static_cast<int>(panel->m_completionCode) : 0;
    }
    void Close(bool instant) override {
        if (LosePanel* panel = m_panel.get()) panel->ClosePanel(instant);
    }
    bool Exists() const override {
        const LosePanel* panel = m_panel.get();
        // A panel already marked for destruction can still be reached through the reference, but
        // it counts as gone here.
        return panel != nullptr && !panel->gameObject()->isDestroyPending();
    }
    LosePanelSave CreateSave() const override {
        const LosePanel* panel = m_panel.get();
        return panel != nullptr ? panel->CreateSave() : LosePanelSave{};
    }

private:
    Engine::Ref<LosePanel> m_panel;
};

std::string Tr(const std::string& term) { return LanguageManager2::Instance().GetTr(term); }

}  // namespace

// A null panel gives a null handle, so the caller can tell a panel that was never made from one
// that has since been destroyed.
std::shared_ptr<ILosePanel> LosePanel::MakeHandle(LosePanel* panel) {
    if (panel == nullptr) return nullptr;
    return std::make_shared<LosePanelHandle>(panel);
}

void LosePanel::Show(LevelName levelName, const LevelItemData* levelItemData, int coinToPlay, bool canPlayWithVideo) {
    m_levelName = levelName;
    m_coinToPlay = coinToPlay;
    m_canPlayWithVideo = canPlayWithVideo;
    const bool hard = levelItemData != nullptr && levelItemData->isHardLevel;
    if (Engine::Text* title = m_titleLabel.get())
        title->setText(levelName.IsValid() ? Tr(hard ? "HardLevel" : "Level") + " " + std::to_string(levelName.index() + 1) : "");
    if (Engine::Text* price = m_coinPlayLabel.get()) {
        // A price of zero or less hides the label, so the text set next is not seen.
        price->gameObject()->SetActive(coinToPlay > 0);
        price->setText(Tr("Cost") + " " + std::to_string(coinToPlay));
    }
    OpenPanel();
}

void LosePanel::Start() {
    UIPanel::Start();
    // Only the button declared in this class is bound here; m_closeButton comes from UIPanel,
    // whose Start has run by now.
    BindButton(m_playButton.get(), &LosePanel::OnPlayClick);
}

void LosePanel::OnPlayClick() {
    // The first answer stands: after Play, a click on the close button changes nothing, and the
    // reverse holds too. The code must be back at None before the panel can take a new answer.
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Play;
}

void LosePanel::OnCloseClick() {
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Close;
}

// The copied references still name the template's widgets. Without the remapping, Show would write
// its texts into the template and Start would bind the template's button.
void LosePanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_playButton = map.Remap(m_playButton);
    m_titleLabel = map.Remap(m_titleLabel);
    m_coinPlayLabel = map.Remap(m_coinPlayLabel);
}

void LosePanel::RegisterTemplate() {
    PanelFactory::Register<LosePanel>([](Engine::Transform* parent) { return BuildTemplate(parent); });
}

LosePanel* LosePanel::BuildTemplate(Engine::Transform* parent) {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    PopupTemplate frame = PopupTemplate::Create("LosePanel", parent, kBoxSize);
    auto* panel = frame.root->AddComponent<LosePanel>();
    frame.Attach(panel);
    // Title and price start empty because Show writes them for each level.
    panel->m_titleLabel = UIBuilder::CreateText("Title", frame.box, RectPlacement::Centered({0.0f, kTitleY}, kTitleSize), "",
                                                kTitleFontSize, PopupTemplate::kTextColor);
    UIBuilder::CreateText("Message", frame.box, RectPlacement::Centered({0.0f, kMessageY}, kTitleSize), "Level failed",
                          kTextFontSize, PopupTemplate::kTextColor);
    panel->m_coinPlayLabel = UIBuilder::CreateText("Price", frame.box, RectPlacement::Centered({0.0f, kPriceY}, kTitleSize),
                                                   "", kTextFontSize, PopupTemplate::kTextColor);
    panel->m_playButton =
        UIBuilder::CreateButton("Play", frame.box, RectPlacement::Centered({kButtonX, kButtonY}, kButtonSize), kGreen, "Retry",
                                kButtonFontSize, PopupTemplate::kButtonTextColor);
    panel->m_closeButton =
        UIBuilder::CreateButton("Close", frame.box, RectPlacement::Centered({-kButtonX, kButtonY}, kButtonSize), kRed, "Map",
                                kButtonFontSize, PopupTemplate::kButtonTextColor);
    // The price stays hidden until Show is given one above zero.
    panel->m_coinPlayLabel->gameObject()->SetActive(false);
    return panel;
}

}  // namespace Morvu::BubbleGameNS
