/*
 * Builds the star chest introduction from the shared chest template and turns its buttons into a
 * completion code. RegisterTemplate gives the panel factory the builder, BuildTemplate adds two
 * stars and the continue button, and Start binds that button to OnCloseClick. The panel only
 * records the answer in m_completionCode and does not close itself here.
 */
#include "shell/StarChestIntroPanel.h"

#include "core/PanelFactory.h"
#include "data/LocalizedText.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "shell/ChestIntroTemplate.h"

namespace Morvu::LevelMapNS {
namespace {
constexpr Engine::Vector2 kContinueSize{420.0f, 143.0f};
constexpr int kContinueFontSize = 54;
/// The stars beside the chest.
constexpr Engine::Vector2 kStarSize{96.0f, 96.0f};
constexpr float kStarOffsetX = 230.0f;
}  // namespace

void StarChestIntroPanel::RegisterTemplate() {
    // Has to run before the factory is asked for this panel, since the factory learns of
    // BuildTemplate only here.
    PanelFactory::Register<StarChestIntroPanel>([](Engine::Transform* parent) { return BuildTemplate(parent); });
}

void StarChestIntroPanel::Start() {
    UIPanel::Start();
    // Binding happens on the running panel, not in BuildTemplate, so the click reaches this
    // instance through its own m_continueButton.
    BindButton(m_continueButton.get(), &StarChestIntroPanel::OnCloseClick);
}

void StarChestIntroPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_continueButton = map.Remap(m_continueButton);
}

void StarChestIntroPanel::OnCloseClick() {
    // The first answer stands: further clicks or back keys change nothing until
    // ResetCompletionCode sets None again.
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Close;
}

StarChestIntroPanel* StarChestIntroPanel::BuildTemplate(Engine::Transform* parent) {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    ChestIntroTemplate t = ChestIntroTemplate::Create("StarChestIntroPanel", parent, "Star Chest", "icon/star_chest",
                                                      "StarChestIntro");
    auto* panel = t.AddPanel<StarChestIntroPanel>();

    const Engine::Vector2 chest = ChestIntroTemplate::kChestPosition;
    // The stars stand 230 units to either side of the chest, at uneven heights: for a chest at (0,
    // 0) they land at (-230, 40) and (230, -20).
    ChestIntroTemplate::Art("StarLeft", t.frame.box, "icon/star", {chest.x - kStarOffsetX, chest.y + 40.0f}, kStarSize);
    ChestIntroTemplate::Art("StarRight", t.frame.box, "icon/star", {chest.x + kStarOffsetX, chest.y - 20.0f}, kStarSize);

    Engine::Button* button = UIBuilder::CreateButton("Continue", t.frame.box,
                                                     RectPlacement::Centered(ChestIntroTemplate::kFooterPosition, kContinueSize),
                                                     Engine::Color::White(), "Continue", kContinueFontSize,
                                                     PopupTemplate::kButtonTextColor);
    if (auto* image = button->GetComponent<Engine::Image>()) image->setSprite(Engine::ArtCatalogue::Shared().Get("ui/button_green"));
    panel->m_continueButton = Localize(button, "Continue");
    return panel;
}

}  // namespace Morvu::LevelMapNS
