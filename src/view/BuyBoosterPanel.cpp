/*
 * Shows the offer of a booster and records which button answered it. BuildTemplate makes the
 * widget tree with empty labels, and OnCloned points a copy at its own widgets. Show stores the
 * offer before opening; Start binds the buttons and starts FillCo, which a frame later fills in
 * the offer and turns on the canvas that was switched off at instantiation. The click handlers
 * only set the completion code, which the opener reads and ResetCompletionCode clears.
 */
#include "view/BuyBoosterPanel.h"

#include "core/PopupTemplate.h"
#include "data/LanguageManager.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu::BubbleGameNS {

namespace {
using Engine::Color;
using Engine::RectPlacement;
using Engine::UIBuilder;
using Engine::Vector2;

// Positions are offsets from the centre of the box, which reaches 430 to each side and 450 up and
// down.
constexpr Vector2 kBoxSize{860.0f, 900.0f};
constexpr Vector2 kTitlePosition{0.0f, 370.0f};
constexpr Vector2 kTitleSize{760.0f, 90.0f};
constexpr int kTitleFontSize = 64;
constexpr Vector2 kIconPosition{0.0f, 150.0f};
constexpr float kIconSize = 230.0f;
// Wider than the icon on the same centre, so 105 units of light show on each side of it.
constexpr float kLightSize = 440.0f;
constexpr Color kLightColor{1.0f, 0.9f, 0.45f, 0.75f};
constexpr Vector2 kDescPosition{0.0f, -60.0f};
constexpr Vector2 kDescSize{740.0f, 150.0f};
constexpr int kDescFontSize = 42;
constexpr Vector2 kBuyPosition{0.0f, -220.0f};
constexpr Vector2 kBuySize{420.0f, 130.0f};
constexpr float kCoinSize = 70.0f;
constexpr int kPrizeFontSize = 60;
constexpr Vector2 kShopPosition{0.0f, -365.0f};
constexpr Vector2 kShopSize{300.0f, 100.0f};
constexpr int kShopFontSize = 44;
// With its size of 96 the button ends at 428 across and 448 up, just inside the box's corner.
constexpr Vector2 kClosePosition{380.0f, 400.0f};
constexpr float kCloseSize = 96.0f;

// Makes a centred image with art from the shared catalogue; the default white leaves the art's
// colours as they are.
Engine::Image* ArtImage(const char* name, Engine::Transform* parent, Vector2 place, Vector2 size, const char* art,
                        Color color = {1, 1, 1, 1}) {
    Engine::Image* image = UIBuilder::CreateImage(name, parent, RectPlacement::Centered(place, size), color);
    image->setSprite(Engine::ArtCatalogue::Shared().Get(art));
    return image;
}
}  // namespace

// The cast drops any fraction, so 99.9 shows as 99; to_string on the float itself would print six
// decimals.
std::string BuyBoosterPanel::PrizeText(float prize) { return std::to_string(static_cast<long long>(prize)); }

// The offer is stored before the panel opens because FillCo reads it later, from the members.
void BuyBoosterPanel::Show(bool isHardSkin, const BoosterInfo& boosterInfo, float prize, int) {
    m_isHardSkin = isHardSkin;
    m_boosterInfo = boosterInfo;
    m_prize = prize;
    OpenPanel();
}

void BuyBoosterPanel::OnInstantiateFromTemplate() {
    // Nothing shows before the offer is filled in.
    if (Engine::Canvas* canvas = m_canvas.get()) canvas->setEnabled(false);
}

void BuyBoosterPanel::Start() {
    UIPanel::Start();
    BindButton(m_buyButton.get(), &BuyBoosterPanel::OnBuyClick);
    BindButton(m_shopButton.get(), &BuyBoosterPanel::OnShopClick);
    StartRoutine(FillCo());
}

Engine::Routine BuyBoosterPanel::FillCo() {
    co_await Engine::NextFrame();
    // The light turns a full 360 degrees in 5 seconds, forever. FastBeyond360 keeps the whole
    // turn, where a shortest-way rotation would see the same angle and stand still. Linear easing
    // keeps the speed even over each restart, and start and end look alike, so no jump shows.
    if (m_lightTransform != nullptr)
        Engine::Tweens::LocalRotateZ(*m_lightTransform, m_lightTransform->localRotationZ() - 360.0f, kLightTurnSeconds,
                                     Engine::RotateMode::FastBeyond360)
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1, Engine::LoopType::Restart);
    LanguageManager2& language = LanguageManager2::Instance();
    if (Engine::Text* title = m_titleLabel.get()) title->setText(language.GetTr(m_boosterInfo.title));
    // The description's key is the title's key with a suffix: a title "Bomb" looks up "Bomb_Desc".
    if (Engine::Text* desc = m_descLabel.get()) desc->setText(language.GetTr(m_boosterInfo.title + "_Desc"));
    if (Engine::Text* prize = m_prizeLabel.get()) prize->setText(PrizeText(m_prize));
    if (Engine::Image* icon = m_iconImage.get()) icon->setSprite(Engine::ArtCatalogue::Shared().Get(m_boosterInfo.icon));
    // Comes last, so the empty labels and the template's stand-by icon are not seen.
    if (Engine::Canvas* canvas = m_canvas.get()) canvas->setEnabled(true);
}

// The light's tween loops without end, so it is stopped here, found by the transform it turns.
void BuyBoosterPanel::OnClosePanel() {
    UIPanel::OnClosePanel();
    if (m_lightTransform != nullptr) Engine::Tweens::Kill(m_lightTransform);
}

// Only the first answer is kept: Buy followed quickly by Shop stays Buy. The same test guards all
// three handlers.
void BuyBoosterPanel::OnBuyClick() {
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Buy;
}

void BuyBoosterPanel::OnShopClick() {
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Shop;
}

void BuyBoosterPanel::OnCloseClick() {
    if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Close;
}

// Without the remapping a copy would go on writing to the template's widgets. A new widget pointer
// in this class needs a line here too.
void BuyBoosterPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_buyButton = map.Remap(m_buyButton);
    m_shopButton = map.Remap(m_shopButton);
    m_titleLabel = map.Remap(m_titleLabel);
    m_descLabel = map.Remap(m_descLabel);
    m_prizeLabel = map.Remap(m_prizeLabel);
    m_iconImage = map.Remap(m_iconImage);
    m_lightTransform = map.Remap(m_lightTransform);
}

// Builds the widgets once, with no offer in them; the texts left empty here are the ones FillCo
// writes.
BuyBoosterPanel* BuyBoosterPanel::BuildTemplate(Engine::Transform* parent) {
    PopupTemplate frame = PopupTemplate::Create("BuyBoosterPanel", parent, kBoxSize);
    auto* panel = frame.root->AddComponent<BuyBoosterPanel>();
    frame.Attach(panel);
    panel->m_titleLabel = UIBuilder::CreateText("Title", frame.box, RectPlacement::Centered(kTitlePosition, kTitleSize), "",
                                                kTitleFontSize, PopupTemplate::kTextColor);
    Engine::Image* light =
        ArtImage("Light", frame.box, kIconPosition, {kLightSize, kLightSize}, "effect/star", kLightColor);
    panel->m_lightTransform = &light->transform();
    // This art only fills the place until FillCo sets the offered booster's icon.
    panel->m_iconImage = ArtImage("Icon", frame.box, kIconPosition, {kIconSize, kIconSize}, "booster/Bomb");
    panel->m_descLabel = UIBuilder::CreateText("Desc", frame.box, RectPlacement::Centered(kDescPosition, kDescSize), "",
                                               kDescFontSize, PopupTemplate::kTextColor);
    Engine::Image* buy = ArtImage("Buy", frame.box, kBuyPosition, kBuySize, "ui/button_green");
    panel->m_buyButton = buy->gameObject()->AddComponent<Engine::Button>();
    // The coin's centre lies at −210 + 70 = −140, so it covers −175 to −105 and leaves 35 units to
    // the button's left edge.
    ArtImage("Coin", &buy->transform(), {-kBuySize.x * 0.5f + kCoinSize, 0.0f}, {kCoinSize, kCoinSize}, "icon/coin");
    // Centred at 35 and 280 wide, the price covers −105 to 175: it begins where the coin ends and
    // leaves the same 35 units on the right.
    panel->m_prizeLabel = UIBuilder::CreateText("Prize", &buy->transform(),
                                                RectPlacement::Centered({kCoinSize * 0.5f, 0.0f}, {kBuySize.x - kCoinSize * 2.0f, kBuySize.y}),
                                                "", kPrizeFontSize, PopupTemplate::kButtonTextColor);
    Engine::Image* shop = ArtImage("Shop", frame.box, kShopPosition, kShopSize, "ui/button_blue");
    panel->m_shopButton = shop->gameObject()->AddComponent<Engine::Button>();
    // This text does not depend on the offer, so it is translated here, when the template is
    // built, and FillCo leaves it alone.
    UIBuilder::CreateText("Label", &shop->transform(), RectPlacement::Fill(), LanguageManager2::Instance().GetTr("Shop"),
                          kShopFontSize, PopupTemplate::kButtonTextColor);
    Engine::Image* close = ArtImage("Close", frame.box, kClosePosition, {kCloseSize, kCloseSize}, "icon/close");
    panel->m_closeButton = close->gameObject()->AddComponent<Engine::Button>();
    return panel;
}

}  // namespace Morvu::BubbleGameNS
