// The win panel's template as the editor would lay it out: the ribbon with the level number, three star
// slots, the score with its best-score stamp, the coins won, the level chest's bar with the chest that
// opens, the end buttons, and the video bar below the box.
#include <string>

#include "core/PopupTemplate.h"
#include "core/UIPanelRewardBottomBar.h"
#include "data/GameItem.h"
#include "data/GameItemCollectEffect2.h"
#include "data/GameItemView.h"
#include "data/GameResources.h"
#include "data/LocalizedText.h"
#include "data/WorldLayerOverlay.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "view/CollectEffectTemplate.h"
#include "view/PanelArt.h"
#include "view/UINumberAnimation.h"
#include "view/UI_DoubleReward.h"
#include "view/WinPanel.h"
#include "view/WinRewardEffect.h"

namespace Morvu::BubbleGameNS {
namespace {
using Engine::Color;
using Engine::RectPlacement;
using Engine::UIBuilder;
using Engine::Vector2;

// Positions in the box count from its centre, which lies 440 from the sides and 590 from top and
// bottom. The ribbon at y 560, 150 high, thus reaches 635 and stands 45 above the box's edge.
constexpr Vector2 kBoxSize{880.0f, 1180.0f};
constexpr Vector2 kRibbonPosition{0.0f, 560.0f};
constexpr Vector2 kRibbonSize{760.0f, 150.0f};
constexpr int kTitleFontSize = 64;
constexpr Vector2 kClosePosition{390.0f, 590.0f};
constexpr float kCloseSize = 110.0f;
// Indexed by star number, like kStarSizes below. The middle star sits 40 higher and is 40 larger
// than its neighbours. Raising kStarCount without adding entries would give the extra star a size
// of 0.
constexpr Vector2 kStarPositions[WinPanel::kStarCount] = {{-230.0f, 350.0f}, {0.0f, 390.0f}, {230.0f, 350.0f}};
constexpr float kStarSizes[WinPanel::kStarCount] = {170.0f, 210.0f, 170.0f};
constexpr Vector2 kScorePosition{0.0f, 190.0f};
constexpr Vector2 kScoreSize{520.0f, 110.0f};
constexpr int kScoreFontSize = 84;
// The stamp covers x 200 to 400 and the score's rect ends at x 260, so the stamp overlaps its
// upper right corner.
constexpr Vector2 kStampPosition{300.0f, 250.0f};
constexpr Vector2 kStampSize{200.0f, 88.0f};
constexpr float kStampTurn = 12.0f;
constexpr int kStampFontSize = 34;
constexpr Vector2 kCoinIconPosition{-90.0f, 70.0f};
constexpr float kCoinIconSize = 84.0f;
constexpr Vector2 kCoinPosition{40.0f, 70.0f};
constexpr Vector2 kCoinSize{220.0f, 90.0f};
constexpr int kCoinFontSize = 60;
constexpr Vector2 kChestTitlePosition{-50.0f, -20.0f};
constexpr Vector2 kChestTitleSize{600.0f, 60.0f};
constexpr int kChestTitleFontSize = 38;
constexpr Vector2 kBarPosition{-50.0f, -90.0f};
constexpr Vector2 kBarSize{600.0f, 56.0f};
// 16 less than kBarSize both ways, which leaves 8 of the frame visible on every side. Change the
// two sizes together.
constexpr Vector2 kFillSize{584.0f, 40.0f};
constexpr int kBarFontSize = 40;
// The chest's left edge is at 330 - 70 = 260, just 10 past the bar's right end at -50 + 300 = 250.
constexpr Vector2 kChestPosition{330.0f, -80.0f};
constexpr float kChestSize = 140.0f;
/// Where the chest comes to open, from its place at the bar's end, and how much it grows.
constexpr Vector2 kFocusOffset{-330.0f, -170.0f};
// The grown chest measures 140 * 1.6 = 224, close to kOpenChestSize (230), so closed and opened
// pictures match in size where one gives way to the other. Changing one of the three numbers calls
// for checking the others.
constexpr float kFocusScale = 1.6f;
constexpr float kFocusSeconds = 0.4f;
constexpr float kShowItemsSeconds = 0.3f;
constexpr float kOpenSeconds = 0.5f;
constexpr float kOpenChestSize = 230.0f;
// Distance of a reward slot from the opened chest's centre. A slot is 200 wide, so it spans 165 to
// 365: 50 clear of the chest's half width of 115 and still inside the box's 440.
constexpr float kRowX = 265.0f;
constexpr float kRowY = -10.0f;
constexpr float kRowIconSize = 100.0f;
constexpr int kRowFontSize = 44;
constexpr float kButtonY = -470.0f;
constexpr Vector2 kSideButtonSize{220.0f, 120.0f};
constexpr Vector2 kNextSize{300.0f, 130.0f};
// A side button spans 180 to 400 from the centre, which leaves 30 beside the next button's half
// width of 150 and 40 to the box's edge.
constexpr float kSideButtonX = 290.0f;
constexpr int kButtonFontSize = 48;
constexpr int kNextFontSize = 56;
// The bar's top edge lies at -800 + 75 = -725, which is 135 below the box's bottom edge at -590.
constexpr Vector2 kBottomBarPosition{0.0f, -800.0f};
constexpr Vector2 kBottomBarSize{620.0f, 150.0f};
constexpr int kBottomBarFontSize = 60;
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGold{1.0f, 0.85f, 0.3f, 1.0f};

Engine::Image* Art(const std::string& name, Engine::Transform* parent, Vector2 at, Vector2 size, const std::string& art) {
    return PanelArt::Image(name, parent, at, size, art);
}

// With a term the label is handed to Localize; without one it keeps the literal text, which suits
// numbers and texts set at run time.
Engine::Text* Label(const std::string& name, Engine::Transform* parent, Vector2 at, Vector2 size, const std::string& text,
                    int fontSize, Color color, const std::string& term = {}) {
    Engine::Text* label = UIBuilder::CreateText(name, parent, RectPlacement::Centered(at, size), text, fontSize, color);
    // Labels lie over buttons as well, as on the video bar; as a raycast target the text could
    // take the touch meant for the button beneath.
    label->setRaycastTarget(false);
    if (!term.empty()) Localize(label, term);
    return label;
}

// The term doubles as the button's initial text. Icon buttons pass an empty term and font size 0,
// and are then not localized.
Engine::Button* ArtButton(const std::string& name, Engine::Transform* parent, Vector2 at, Vector2 size, const std::string& art,
                          const std::string& term, int fontSize) {
    Engine::Button* button =
        UIBuilder::CreateButton(name, parent, RectPlacement::Centered(at, size), kWhite, term, fontSize, PopupTemplate::kButtonTextColor);
    if (auto* image = button->GetComponent<Engine::Image>()) image->setSprite(Engine::ArtCatalogue::Shared().Get(art));
    return term.empty() ? button : Localize(button, term);
}

// A one-shot burst: emission over time is off and all `count` particles leave at time 0. With a
// lifetime of 0.5 s they outlast the 0.3 s duration. A caller wanting a steady stream passes 0 and
// sets loop and rate itself, as the chest's glow does.
Engine::ParticleSystem* Burst(const std::string& name, Engine::Transform* parent, Color color, int count, float size) {
    auto* particles = Engine::GameObject::Create(name, parent)->AddComponent<Engine::ParticleSystem>();
    particles->main.duration = 0.3f;
    particles->main.loop = false;
    // The template and its clones stay quiet until code plays the burst.
    particles->main.playOnAwake = false;
    particles->main.startLifetime = 0.5f;
    particles->main.startSize = size;
    particles->main.startSpeed = 3.0f;
    particles->main.startColor = color;
    particles->emission.rateOverTime = 0.0f;
    particles->emission.bursts = {{0.0f, count}};
    particles->shape.radius = 0.2f;
    return particles;
}

// Moves and grows the closed chest from its place at the bar's end to the opening spot. The curves
// drive the "Normal" child and not the root, because "Collect" hangs on the same root, already at
// kFocusOffset, and would be carried along.
std::shared_ptr<Engine::AnimationClip> FocusClip() {
    auto clip = std::make_shared<Engine::AnimationClip>(WinPanelNS::WinRewardEffect::kFocusClip, kFocusSeconds);
    // The path is resolved by object name from the object holding the Animation, so "Normal" must
    // stay the name of the child made in BuildRewardEffect. The curve starts at 0 because that
    // child fills its parent.
    clip->SetCurve("Normal", "localPosition.x", Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, kFocusSeconds, kFocusOffset.x));
    clip->SetCurve("Normal", "localPosition.y", Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, kFocusSeconds, kFocusOffset.y));
    for (const char* axis : {"localScale.x", "localScale.y"})
        clip->SetCurve("Normal", axis, Engine::AnimationCurve::EaseInOut(0.0f, 1.0f, kFocusSeconds, kFocusScale));
    return clip;
}

// Grows both reward slots together by scaling their shared parent from 0 to 1. The path follows
// the object names "Collect" and "Rows" in BuildRewardEffect.
std::shared_ptr<Engine::AnimationClip> ShowItemsClip() {
    auto clip = std::make_shared<Engine::AnimationClip>(WinPanelNS::WinRewardEffect::kShowItemsClip, kShowItemsSeconds);
    for (const char* axis : {"localScale.x", "localScale.y"})
        clip->SetCurve("Collect/Rows", axis, Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, kShowItemsSeconds, 1.0f));
    return clip;
}

std::shared_ptr<Engine::AnimationClip> OpenClip(const std::string& name) {
    // The lid flies open: the opened chest jumps up from small and settles.
    auto clip = std::make_shared<Engine::AnimationClip>(name, kOpenSeconds);
    // Keys: 0.6 at 0 s, 1.15 at 0.25 s, 1 at 0.5 s. The last key must be 1, since the chest keeps
    // that scale once the clip has ended.
    Engine::AnimationCurve swell = Engine::AnimationCurve::EaseInOut(0.0f, 0.6f, kOpenSeconds * 0.5f, 1.15f);
    swell.AddKey(Engine::Keyframe(kOpenSeconds, 1.0f));
    // The empty path means the object that holds the Animation, here the opened chest's picture
    // itself.
    for (const char* axis : {"localScale.x", "localScale.y"}) clip->SetCurve("", axis, swell);
    return clip;
}

// Builds the chest in two states under one root: "Normal", the closed chest, and "Collect", the
// opened chest with its reward slots. Particles go under `effects` instead, so that they are drawn
// in the world layer and not as part of the box.
WinPanelNS::WinRewardEffect* BuildRewardEffect(Engine::Transform* box, Engine::Transform* effects) {
    Engine::RectTransform* root = UIBuilder::CreateRect("LevelChest", box, RectPlacement::Centered(kChestPosition, {kChestSize, kChestSize}));
    auto* effect = root->gameObject()->AddComponent<WinPanelNS::WinRewardEffect>();
    Engine::RectTransform* normal = UIBuilder::CreateRect("Normal", &root->transform(), RectPlacement::Fill());
    Art("Chest", &normal->transform(), {}, {kChestSize, kChestSize}, "icon/chest");
    effect->m_normalStateObject = normal->gameObject();

    Engine::RectTransform* collect =
        UIBuilder::CreateRect("Collect", &root->transform(), RectPlacement::Centered(kFocusOffset, {kOpenChestSize, kOpenChestSize}));
    Engine::Image* open = Art("OpenChest", &collect->transform(), {}, {kOpenChestSize, kOpenChestSize}, "icon/chest_open");
    auto* opening = open->gameObject()->AddComponent<Engine::Animation>();
    // The clip takes its name from the effect's own field, so the name the effect plays and the
    // name registered here can't drift apart. The component therefore has to exist before this
    // line.
    opening->AddClip(OpenClip(effect->m_collectAnimationName));
    effect->m_chestSkeketon = opening;
    Engine::RectTransform* rows = UIBuilder::CreateRect("Rows", &collect->transform(), RectPlacement::Fill());
    // Matches the first key of ShowItemsClip, so the slots don't flash at full size before that
    // clip runs. z stays 1 because the clip drives x and y alone.
    rows->transform().setLocalScale({0.0f, 0.0f, 1.0f});
    // Slot 0 goes to the left of the chest and slot 1 to the right. Their views are stored in that
    // order, which makes room for two rewards at once.
    for (int row = 0; row < 2; ++row) {
        const float x = row == 0 ? -kRowX : kRowX;
        Engine::RectTransform* slot = UIBuilder::CreateRect("Slot" + std::to_string(row), &rows->transform(),
                                                            RectPlacement::Centered({x, kRowY}, {200.0f, 160.0f}));
        Engine::RectTransform* item = UIBuilder::CreateRect("Item", &slot->transform(), RectPlacement::Fill());
        auto* view = item->gameObject()->AddComponent<GameItemView>();
        view->m_icon = Art("Icon", &item->transform(), {0.0f, 20.0f}, {kRowIconSize, kRowIconSize}, "item/Coin");
        view->m_countLabel = Label("Count", &item->transform(), {0.0f, -60.0f}, {200.0f, 60.0f}, "", kRowFontSize, PopupTemplate::kTextColor);
        effect->m_itemViews.emplace_back(view);
    }
    // The item icons are gathered while the template is built, so GameResources must be loaded by
    // then; otherwise the list stays empty. Null entries are skipped.
    if (const GameResources* resources = GameResources::Instance())
        for (GameItem* item : resources->m_gameItems)
            if (item != nullptr) effect->m_itemIcons.push_back({item, WinPanelNS::WinRewardEffect::IconArtOf(item->itemName)});
    effect->m_collectStateObject = collect->gameObject();

    // This Animation sits on the root because both clip paths start there. The opened chest has
    // its own, so its swell can run apart from the other two clips.
    auto* animation = root->gameObject()->AddComponent<Engine::Animation>();
    animation->AddClip(FocusClip());
    animation->AddClip(ShowItemsClip());
    effect->m_animation = animation;

    // Turned from a burst into a steady glow: a count of 0 silences the burst, and 24 particles a
    // second living 0.5 s keep about 12 in view.
    Engine::ParticleSystem* glow = Burst("ChestGlow", effects, kGold, 0, 0.12f);
    glow->main.loop = true;
    glow->emission.rateOverTime = 24.0f;
    glow->shape.radius = 0.6f;
    effect->m_collectPS = glow;
    Engine::ParticleSystem* burst = Burst("ChestOpen", effects, kGold, 30, 0.18f);
    // Its own sorting group lets the opening burst be ordered apart from the other particles in
    // the layer.
    burst->gameObject()->AddComponent<Engine::SortingGroup>();
    effect->m_openPS = burst;
    effect->m_doubleRewardTemplate = UI_DoubleReward::BuildTemplate(&root->transform());
    return effect;
}
}  // namespace

// Creates the whole hierarchy and wires its parts into the panel's fields. Parts that start hidden
// are switched off here: the flown-in stars, the rate button and the video bar.
WinPanel* WinPanel::BuildTemplate(Engine::Transform* parent) {
    PopupTemplate frame = PopupTemplate::Create("WinPanel", parent, kBoxSize);
    auto* panel = frame.root->AddComponent<WinPanel>();
    // Attach takes the panel component, so the component has to be added first.
    frame.Attach(panel);
    Engine::Transform* box = frame.box;
    if (auto* image = box->gameObject()->GetComponent<Engine::Image>()) {
        image->setSprite(Engine::ArtCatalogue::Shared().Get("ui/panel"));
        image->setColor(kWhite);
    }
    // Particles fly in world space over the panel, drawn through its camera.
    Engine::GameObject* effects = Engine::GameObject::Create("Effects", &frame.root->transform());
    effects->AddComponent<Engine::SortingGroup>();
    effects->AddComponent<WorldLayerOverlay>();
    panel->m_effectLayer = &effects->transform();

    Art("Ribbon", box, kRibbonPosition, kRibbonSize, "ui/panel_header");
    // Shares the ribbon's rect but sits 8 higher. The text stays empty until the level is known.
    panel->m_levelNameValueLabel = Label("LevelName", box, kRibbonPosition + Vector2{0.0f, 8.0f}, kRibbonSize, "", kTitleFontSize, kWhite);
    panel->m_closeButton = ArtButton("Close", box, kClosePosition, {kCloseSize, kCloseSize}, "icon/close", "", 0);
    // Both star pictures are held by the panel, so a hard level can swap the sprite without
    // another catalogue lookup.
    panel->m_starOnSprite_normal = Engine::ArtCatalogue::Shared().Get("icon/star");
    panel->m_starOnSprite_hard = Engine::ArtCatalogue::Shared().Get("icon/star_hard");
    for (int i = 0; i < kStarCount; ++i) {
        const Vector2 size{kStarSizes[i], kStarSizes[i]};
        // A reference, so the assignments below land in the panel's own array.
        StarInfo& star = panel->m_stars[static_cast<size_t>(i)];
        // Slot and star share position and size: the empty slot stays visible as the landing
        // place, while the star starts hidden and can be moved and scaled freely during its
        // flight.
        star.targetTransform = Art("StarSlot" + std::to_string(i), box, kStarPositions[i], size, "icon/star_empty")->rectTransform();
        Engine::Image* image = Art("Star" + std::to_string(i), box, kStarPositions[i], size, "icon/star");
        image->gameObject()->SetActive(false);
        star.transform = image->rectTransform();
        star.particle = Burst("StarBurst" + std::to_string(i), &effects->transform(), kGold, 16, 0.14f);
    }

    Engine::Text* score = Label("Score", box, kScorePosition, kScoreSize, "0", kScoreFontSize, PopupTemplate::kTextColor);
    auto* scoreCount = score->gameObject()->AddComponent<UINumberAnimation>();
    // The counter sits on the label's own object but still has to be told which label to write to.
    scoreCount->m_label = score;
    panel->m_scoreAnimation = scoreCount;
    Engine::Image* stamp = Art("BestScore", box, kStampPosition, kStampSize, "ui/stamp");
    stamp->transform().setLocalRotationZ(kStampTurn);
    // A child of the stamp, so it takes on the stamp's tilt and any scaling of the stamp.
    Label("Text", &stamp->transform(), {0.0f, 4.0f}, kStampSize, "New best!", kStampFontSize, kWhite, "New best!");
    panel->m_bestScoreStampTr = stamp->rectTransform();

    Art("CoinIcon", box, kCoinIconPosition, {kCoinIconSize, kCoinIconSize}, "item/Coin");
    Engine::Text* coins = Label("Coins", box, kCoinPosition, kCoinSize, "0", kCoinFontSize, PopupTemplate::kTextColor);
    auto* coinCount = coins->gameObject()->AddComponent<UINumberAnimation>();
    coinCount->m_label = coins;
    panel->m_coinAnimation = coinCount;

    Label("ChestTitle", box, kChestTitlePosition, kChestTitleSize, "Level Chest", kChestTitleFontSize, PopupTemplate::kTextColor,
          "Level Chest");
    Engine::Image* bar = Art("ChestBar", box, kBarPosition, kBarSize, "hud/score_bar_frame");
    Engine::Image* fill = Art("Fill", &bar->transform(), {}, kFillSize, "hud/score_bar_fill");
    // The fill amount has an effect just in the Filled type. The picture keeps its full width of
    // 584 and is cut off: an amount of 0.5 shows 292 of it.
    fill->setType(Engine::Image::Type::Filled);
    fill->setFillMethod(Engine::Image::FillMethod::Horizontal);
    fill->setFillAmount(0.0f);
    panel->m_levelChestProgressBarFillImage = fill;
    // Placed on the box with the bar's own rect rather than under the fill, so the progress text
    // is centred on the whole bar however full it is.
    panel->m_levelChestLabel = Label("ChestProgress", box, kBarPosition, kBarSize, "", kBarFontSize, kWhite);
    panel->m_rewardEffect = BuildRewardEffect(box, &effects->transform());

    panel->m_retryButton = ArtButton("Retry", box, {-kSideButtonX, kButtonY}, kSideButtonSize, "ui/button_blue", "Retry", kButtonFontSize);
    // The template shows Retry; Rate takes its place only where a template shows it first.
    panel->m_rateButton = ArtButton("Rate", box, {-kSideButtonX, kButtonY}, kSideButtonSize, "ui/button_blue", "Rate", kButtonFontSize);
    panel->m_rateButton->gameObject()->SetActive(false);
    panel->m_nextButton = ArtButton("Next", box, {0.0f, kButtonY}, kNextSize, "ui/button_green", "Next", kNextFontSize);
    // The label was created inside the button by ArtButton. It is kept so the text can be changed
    // later; `true` also finds it on an inactive object.
    panel->m_nextLabel = panel->m_nextButton->GetComponentInChildren<Engine::Text>(true);
    panel->m_shareButton = ArtButton("Share", box, {kSideButtonX, kButtonY}, kSideButtonSize, "ui/button_orange", "Share", kButtonFontSize);

    // The holder carries the resting place below the box and the bar fills it, so the bar's own
    // offset at rest is zero and it can slide without knowing where the holder stands.
    Engine::RectTransform* barHolder =
        UIBuilder::CreateRect("RewardBarHolder", &frame.root->transform(), RectPlacement::Centered(kBottomBarPosition, kBottomBarSize));
    Engine::RectTransform* videoBar = UIBuilder::CreateRect("RewardBottomBar", &barHolder->transform(), RectPlacement::Fill());
    auto* rewardBar = videoBar->gameObject()->AddComponent<UIPanelRewardBottomBar>();
    rewardBar->m_videoPage = kVideoPage;
    Engine::Button* play = ArtButton("PlayVideo", &videoBar->transform(), {}, kBottomBarSize, "ui/button_orange", "", 0);
    Art("PlayIcon", &play->transform(), {-200.0f, 0.0f}, {90.0f, 90.0f}, "icon/play");
    // The amount comes from kVideoCoins and reads "+20", so the label follows the constant. Icon,
    // amount and coin stand side by side within the bar's 620.
    Label("Amount", &play->transform(), {20.0f, 0.0f}, {200.0f, 100.0f}, "+" + std::to_string(kVideoCoins), kBottomBarFontSize, kWhite);
    Art("Coin", &play->transform(), {190.0f, 0.0f}, {90.0f, 90.0f}, "item/Coin");
    rewardBar->m_playVideoButton = play;
    // Hidden in the template, so the bar doesn't show before the panel decides to offer a video.
    videoBar->gameObject()->SetActive(false);
    panel->m_rewardBottomBar = rewardBar;

    // Built under the root, not the box, so the collect show isn't tied to the box's own position
    // or scale.
    panel->m_gameItemCollectEffect = CollectEffectTemplate::Build2(&frame.root->transform());
    return panel;
}

}  // namespace Morvu::BubbleGameNS
