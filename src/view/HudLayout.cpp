/*
 * Builds the game display in code: canvases, top bars, side walls, bottom bar and buttons. Small
 * helpers make one picture, label or fill bar each, and the larger builders combine them, taking
 * their sizes from a TopBarMetrics. Build creates everything under an inactive root, stores the
 * links in the BubbleHud and switches the root on last. BuildRescueInfoBar makes a separate bar
 * for the rescue mode and hands its parts to the SaveAliceManager. Several parts are left hidden
 * or empty here, to be shown or filled by the code that holds their links.
 */
#include "view/HudLayout.h"

#include <string>

#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "view/AddBubbleWithVideoButton.h"
#include "view/BubbleHud.h"
#include "view/GameTargetView.h"
#include "play/SaveAliceManager.h"
#include "view/StypedTopBar.h"
#include "view/TopBarUI.h"
#include "view/UINumberAnimation.h"
#include "view/UIScore.h"
#include "view/UIScoreProgressBar.h"
#include "view/UITopProgressBarStar.h"

namespace Morvu::BubbleGameNS {

namespace {
using Engine::Color;
using Engine::RectPlacement;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;

// Draw order of the display's canvases among the game's UI: the side walls under the top bar, the top bar
// under the controls.
constexpr int kSideWallSortingOrder = 1;
constexpr int kTopBarSortingOrder = 5;
constexpr int kHudSortingOrder = 10;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGoalText{0.23f, 0.16f, 0.42f, 1.0f};
constexpr Color kScoreText{1.0f, 0.98f, 0.92f, 1.0f};
constexpr Color kWallColor{0.33f, 0.27f, 0.69f, 0.92f};
constexpr Color kWallEdge{0.56f, 0.49f, 0.94f, 1.0f};
constexpr Color kBannerColor{0.05f, 0.05f, 0.08f, 0.9f};

/// Seconds a score label takes to count to a new score.
constexpr float kScoreCountDuration = 0.5f;
/// The side-wall strips' width, outside the board.
constexpr float kWallWidth = 26.0f;
constexpr float kWallEdgeWidth = 6.0f;
constexpr float kPauseButtonSize = 110.0f;
constexpr float kPauseButtonInset = 20.0f;
constexpr Vector2 kSwapButtonSize{80.0f, 80.0f};
constexpr Vector2 kCancelButtonSize{120.0f, 80.0f};
constexpr Vector2 kVideoButtonSize{190.0f, 110.0f};
/// The video button rests beside the turret, right of it.
constexpr Vector2 kVideoButtonRest{-140.0f, 90.0f};
constexpr float kSideBarWidth = 420.0f;

// Anchors are fractions of the parent. Where both anchors agree on an axis, size is the plain
// size; where they differ, it is added to the stretched span, so a width of -44 means 44 units
// narrower than the parent.
RectPlacement Place(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    RectPlacement p;
    p.anchorMin = anchorMin;
    p.anchorMax = anchorMax;
    p.pivot = pivot;
    p.anchoredPosition = position;
    p.sizeDelta = size;
    return p;
}

/// A picture that lets presses through to the aiming area below.
Engine::Image* Picture(const std::string& name, Transform* parent, const RectPlacement& placement, const char* art,
                       Color color = kWhite) {
    Engine::Image* image = Engine::UIBuilder::CreateImage(name, parent, placement, color);
    // Without art the image stays a plain block of its colour, as the walls and the banner use it.
    if (art != nullptr) image->setSprite(Engine::ArtCatalogue::Shared().Get(art));
    image->setRaycastTarget(false);
    return image;
}

Engine::Text* Label(const std::string& name, Transform* parent, const RectPlacement& placement, int fontSize, Color color,
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter) {
    // Starts empty, so the caller or the component holding the label has to set the text. Wrapping
    // is off to keep a long number on one line.
    Engine::Text* text = Engine::UIBuilder::CreateText(name, parent, placement, "", fontSize, color, alignment);
    text->setWrap(false);
    text->setRaycastTarget(false);
    return text;
}

// Filled mode reveals the picture by share instead of squeezing it. The bar starts at 0, and its
// owner sets the amount afterwards.
Engine::Image* FillBar(const std::string& name, Transform* parent, const RectPlacement& placement) {
    Engine::Image* fill = Picture(name, parent, placement, "hud/score_bar_fill");
    fill->setType(Engine::Image::Type::Filled);
    fill->setFillMethod(Engine::Image::FillMethod::Horizontal);
    fill->setFillOrigin(0);
    fill->setFillAmount(0.0f);
    return fill;
}

/// The sizes of one top-bar layout.
struct TopBarMetrics {
    // Score and bar positions are offsets from the centre of the content area; the bar size also
    // sets the inset of its fill and the size of its glow.
    float height;
    Vector2 scorePosition;
    Vector2 scoreSize;
    int scoreFontSize;
    Vector2 barPosition;
    Vector2 barSize;
    float starSize;
    Vector2 goalSize;
    int goalFontSize;
};

// The values follow the order of the struct's fields, so a field added in the middle shifts these
// lists. Score and bar sit 50 units left of the centre, which leaves room for the goal at the
// right edge.
constexpr TopBarMetrics kLoose{HudLayout::kLooseTopBarHeight, {-50, 52}, {500, 70}, 54, {-50, -42}, {540, 52}, 72,
                               {230, 130}, 46};
constexpr TopBarMetrics kTight{HudLayout::kTightTopBarHeight, {-50, 36}, {420, 50}, 38, {-50, -26}, {520, 40}, 56,
                               {210, 108}, 40};

// The frame carries both the score bar and the follower that moves the glow; the two share the
// same fill image.
UIScoreProgressBar* BuildScoreBar(Transform* parent, const TopBarMetrics& m) {
    Engine::Image* frame = Picture("ScoreBar", parent, RectPlacement::Centered(m.barPosition, m.barSize), "hud/score_bar_frame");
    auto* bar = frame->gameObject()->AddComponent<UIScoreProgressBar>();
    // The fill keeps clear of the frame by 14% of the bar's height: a height of 52 gives 7.28 on
    // each side, so the stretched fill is 14.56 smaller both ways.
    const float inset = m.barSize.y * 0.14f;
    Engine::Image* fill = FillBar("Fill", &frame->transform(),
                                  Place({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2.0f * inset, -2.0f * inset}));
    bar->m_fillImage = fill;
    // A child of the fill, anchored at its left edge, and larger than the bar: 1.3 * 52 = 67.6. It
    // starts disabled and is handed to the follower.
    Engine::Image* glow = Picture("Glow", &fill->transform(),
                                  Place({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {m.barSize.y * 1.3f, m.barSize.y * 1.3f}),
                                  "effect/spark");
    glow->setEnabled(false);
    auto* follower = frame->gameObject()->AddComponent<UIProgressBarFillFollower>();
    follower->m_fillImage = fill;
    follower->m_followImage = glow;
    bar->m_starOnSprite = Engine::ArtCatalogue::Shared().Get("hud/star_mark_on");
    bar->m_starOffSprite = Engine::ArtCatalogue::Shared().Get("hud/star_mark_off");
    for (int i = 0; i < HudLayout::kStarMarks; ++i) {
        // The marks divide the bar evenly and the last one stands at its right end: three marks
        // would stand at 1/3, 2/3 and 1.
        const float x = static_cast<float>(i + 1) / static_cast<float>(HudLayout::kStarMarks);
        Engine::Image* mark = Picture("Star" + std::to_string(i), &frame->transform(),
                                      Place({x, 0.5f}, {x, 0.5f}, {0.5f, 0.5f}, {0, 0}, {m.starSize, m.starSize}),
                                      "hud/star_mark_off");
        auto* star = mark->gameObject()->AddComponent<UITopProgressBarStar>();
        star->m_starImage = mark;
        // The marks are added from left to right, so an index in m_stars matches the order along
        // the bar.
        bar->m_stars.push_back(star);
    }
    return bar;
}

// Used by both top bars and by the rescue bar; from the metrics it reads just the goal's size and
// font size.
GameTargetView* BuildGoalView(Transform* parent, const TopBarMetrics& m) {
    Engine::Image* frame = Picture("Goal", parent, Place({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, 0}, m.goalSize), "hud/goal_frame");
    auto* view = frame->gameObject()->AddComponent<GameTargetView>();
    // The icon is 56% of the frame's height: 130 gives 72.8, with its left edge 18 units inside
    // the frame.
    const float icon = m.goalSize.y * 0.56f;
    Engine::Image* image = Picture("Icon", &frame->transform(),
                                   Place({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {icon * 0.5f + 18.0f, 6.0f}, {icon, icon}), nullptr);
    // Disabled until SetupTarget finds a sprite for it, so no blank square shows before a goal is
    // bound.
    image->setEnabled(false);
    view->m_targetImage = image;
    // The icon also serves as the drop point, so moving it moves both.
    view->m_dropPointTr = &image->transform();
    // The label takes the width right of the icon. In a 230 wide frame the icon ends at 90.8, and
    // the label runs from 93.8 to 221, so changing the icon's share or margin means changing these
    // offsets too.
    view->m_label = Label("Count", &frame->transform(),
                          Place({0, 0}, {1, 1}, {0.5f, 0.5f}, {icon * 0.5f + 6.0f, 6.0f}, {-(icon + 30.0f), -20.0f}),
                          m.goalFontSize, kGoalText);
    // A strip 12 high, 14 units above the bottom of the frame and 22 units in from each side.
    // SetupTarget decides whether the goal uses it.
    view->m_fillImage = FillBar("Fill", &frame->transform(), Place({0, 0}, {1, 0}, {0.5f, 0}, {0, 14}, {-44, 12}));
    return view;
}

// Builds one complete bar with its own score, score bar and goal, so the loose and the tight bar
// share no widgets and both need updating when values change.
StypedTopBar* BuildTopBarLayout(const std::string& name, Transform* parent, const TopBarMetrics& m) {
    RectTransform* rect = Engine::UIBuilder::CreateRect(name, parent, RectPlacement::Fill());
    auto* layout = rect->gameObject()->AddComponent<StypedTopBar>();
    layout->m_transform = rect;
    layout->m_canvasGroup = rect->gameObject()->AddComponent<Engine::CanvasGroup>();
    layout->m_supportAlpha = true;
    layout->m_minRequiredHeight = m.height;
    // The background fills the whole area, so it also covers the band above the content.
    Picture("Background", &rect->transform(), RectPlacement::Fill(), "hud/top_bar");
    // The content keeps its height at the bottom of the area, below any unsafe band at the top.
    RectTransform* content =
        Engine::UIBuilder::CreateRect("Content", &rect->transform(), Place({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, m.height}));
    Engine::Text* score = Label("Score", &content->transform(), RectPlacement::Centered(m.scorePosition, m.scoreSize),
                                m.scoreFontSize, kScoreText);
    score->setText("0");
    // The number animation gets its label and duration before UIScore joins the same object.
    auto* animation = score->gameObject()->AddComponent<UINumberAnimation>();
    animation->m_label = score;
    animation->m_changeDuration = kScoreCountDuration;
    score->gameObject()->AddComponent<UIScore>();
    layout->m_scoreProgressbar = BuildScoreBar(&content->transform(), m);
    layout->m_gameTargetView = BuildGoalView(&content->transform(), m);
    // Both layouts start hidden and fill the same area, so one of them has to be switched on
    // before a top bar shows.
    rect->gameObject()->SetActive(false);
    return layout;
}

// Just the height and the goal's sizes are used for this bar; the zero entries belong to the score
// parts, which it does not build.
constexpr TopBarMetrics kRescue{HudLayout::kRescueInfoBarHeight, {}, {}, 0, {}, {}, 0, {210, 108}, 40};

TopBarUI* BuildTopBar(Transform* parent, Engine::Camera* camera) {
    Engine::Canvas* canvas = Engine::UIBuilder::CreateCanvas("TopBar", parent, "UI", kTopBarSortingOrder);
    canvas->setWorldCamera(camera);
    auto* topBar = canvas->gameObject()->AddComponent<TopBarUI>();
    topBar->m_canvas = canvas;
    // Hangs from the top edge over the full width. It starts at the loose bar's height, and both
    // layouts stretch with it.
    RectTransform* area = Engine::UIBuilder::CreateRect("MaxHeight", &canvas->transform(),
                                                        Place({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kLoose.height}));
    topBar->m_maxHeightTransform = area;
    topBar->m_looseTopBar = BuildTopBarLayout("LooseTopBar", &area->transform(), kLoose);
    topBar->m_tightTopBar = BuildTopBarLayout("TightTopBar", &area->transform(), kTight);
    return topBar;
}

RectTransform* BuildSideWall(Transform* parent, Engine::Camera* camera) {
    Engine::Canvas* canvas = Engine::UIBuilder::CreateCanvas("SideWallCanvas", parent, "UI", kSideWallSortingOrder);
    canvas->setWorldCamera(camera);
    // The frame is the board's width; its strips stand just outside it.
    RectTransform* frame = Engine::UIBuilder::CreateRect("SideWall", &canvas->transform(),
                                                         Place({0.5f, 0}, {0.5f, 1}, {0.5f, 0}, {0, 0}, {1080, 0}));
    // Side 0 is the left wall: anchored at the frame's left edge with its pivot on its own right
    // edge, it reaches outward from -26 to 0. Side 1 mirrors this at the right edge.
    for (int side = 0; side < 2; ++side) {
        const float anchorX = static_cast<float>(side);
        const float pivotX = side == 0 ? 1.0f : 0.0f;
        Engine::Image* wall = Picture(side == 0 ? "Left" : "Right", &frame->transform(),
                                      Place({anchorX, 0}, {anchorX, 1}, {pivotX, 0.5f}, {0, 0}, {kWallWidth, 0}), nullptr,
                                      kWallColor);
        // The edge lies on the wall's outer side. For the left wall pivotX is 1, so the anchor is
        // 0 and the edge covers the 6 units farthest from the board.
        Picture("Edge", &wall->transform(),
                Place({1.0f - pivotX, 0}, {1.0f - pivotX, 1}, {1.0f - pivotX, 0.5f}, {0, 0}, {kWallEdgeWidth, 0}), nullptr,
                kWallEdge);
    }
    frame->gameObject()->SetActive(false);
    return frame;
}

AddBubbleWithVideoButton* BuildVideoButton(Transform* parent) {
    RectTransform* rect = Engine::UIBuilder::CreateRect(
        "AddBubbleWithVideoButton", parent, Place({1, 1}, {1, 1}, {0.5f, 0.5f}, kVideoButtonRest, kVideoButtonSize));
    // Created before the face so that the face covers its middle. It is a square of 1.2 * 190 =
    // 228 units and stays a separate object, so it can be turned without turning the button.
    Engine::Image* light = Picture("Light", &rect->transform(),
                                   RectPlacement::Centered({0, 0}, {kVideoButtonSize.x * 1.2f, kVideoButtonSize.x * 1.2f}),
                                   "effect/spark", {1.0f, 0.95f, 0.6f, 0.8f});
    Engine::Image* face = Picture("Face", &rect->transform(), RectPlacement::Fill(), "ui/button_green");
    // Picture switches presses off, so the face needs them back on to work as the button's
    // graphic.
    face->setRaycastTarget(true);
    Label("Label", &face->transform(), RectPlacement::Fill(), 48, kWhite)->setText("+3");
    auto* button = rect->gameObject()->AddComponent<Engine::Button>();
    button->setTargetGraphic(face);
    auto* video = rect->gameObject()->AddComponent<AddBubbleWithVideoButton>();
    video->m_button = button;
    video->m_lightTransform = &light->transform();
    video->m_rectTransform = rect;
    // Hidden once its links are set; the display shows it through m_addBubbleWithVideoButton.
    rect->gameObject()->SetActive(false);
    return video;
}
}  // namespace

// Follows the top bar's structure but creates no canvas, canvas group or score bar, so those links
// of the layout are not set here. The parent has to lie on a canvas already.
void HudLayout::BuildRescueInfoBar(Transform* parent, SaveAliceManager& manager) {
    RectTransform* rect = Engine::UIBuilder::CreateRect("InfoBar", parent, RectPlacement::Fill());
    auto* layout = rect->gameObject()->AddComponent<StypedTopBar>();
    layout->m_transform = rect;
    layout->m_minRequiredHeight = kRescue.height;
    Picture("Background", &rect->transform(), RectPlacement::Fill(), "hud/top_bar");
    RectTransform* content = Engine::UIBuilder::CreateRect("Content", &rect->transform(),
                                                           Place({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kRescue.height}));
    Engine::Image* pauseFace = Picture("PauseButton", &content->transform(),
                                       Place({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kPauseButtonInset, 0},
                                             {kPauseButtonSize, kPauseButtonSize}),
                                       "ui/button_blue");
    // The face takes the presses itself; the icon on top lets them through to it.
    pauseFace->setRaycastTarget(true);
    Picture("Icon", &pauseFace->transform(), RectPlacement::Centered({0, 4}, {kPauseButtonSize * 0.6f, kPauseButtonSize * 0.6f}),
            "icon/pause");
    manager.m_pauseButton = pauseFace->gameObject()->AddComponent<Engine::Button>();

    // The clock and the time label above the bar take their x from this position, so the three
    // move together: the clock's centre is at -240 and the label's at -80.
    constexpr Vector2 kBarPosition{-90.0f, -38.0f};
    constexpr Vector2 kBarSize{460.0f, 48.0f};
    Engine::Image* frame = Picture("TimeBar", &content->transform(), RectPlacement::Centered(kBarPosition, kBarSize),
                                   "hud/score_bar_frame");
    const float inset = kBarSize.y * 0.14f;
    manager.m_timeProgressFillImage =
        FillBar("Fill", &frame->transform(), Place({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2.0f * inset, -2.0f * inset}));
    // FillBar starts empty, while the time bar has to start full.
    manager.m_timeProgressFillImage->setFillAmount(1.0f);
    Picture("Clock", &content->transform(), RectPlacement::Centered({kBarPosition.x - 150.0f, 34.0f}, {64, 64}), "icon/clock");
    manager.m_timeLabel = Label("Time", &content->transform(), RectPlacement::Centered({kBarPosition.x + 10.0f, 34.0f}, {260, 72}),
                                58, kScoreText);
    manager.m_stopButton = Engine::UIBuilder::CreateButton("StopButton", &content->transform(),
                                                           RectPlacement::Centered({200.0f, 0.0f}, {120, 120}), kWhite, "STOP",
                                                           30, kWhite);
    // The button is created white so that the red art keeps its own colours.
    manager.m_stopButton->GetComponent<Engine::Image>()->setSprite(Engine::ArtCatalogue::Shared().Get("ui/button_red"));
    layout->m_gameTargetView = BuildGoalView(&content->transform(), kRescue);
    rect->gameObject()->SetActive(false);
    // The manager receives the bar while it is still hidden and has to switch it on itself.
    manager.m_infoBar = layout;
}

// Creates the whole display under parent and returns it active. The camera is given to each of its
// canvases, and the links are collected in the hud as the parts are made.
BubbleHud* HudLayout::Build(Transform* parent, Engine::Camera* camera) {
    Engine::GameObject* hudObject = Engine::GameObject::Create("Hud", parent);
    // Built inactive, so that the display takes its links when it wakes.
    hudObject->SetActive(false);
    Transform* root = &hudObject->transform();
    auto* hud = hudObject->AddComponent<BubbleHud>();
    hud->m_topUI = BuildTopBar(root, camera);
    hud->m_sideWallUITransform = BuildSideWall(root, camera);

    Engine::Canvas* canvas = Engine::UIBuilder::CreateCanvas("HudCanvas", root, "UI", kHudSortingOrder);
    canvas->setWorldCamera(camera);
    hud->m_uiCanvas = canvas;
    // The canvas's own rectangle, in which the bottom area and the buttons are placed.
    hud->m_UITransform = canvas->GetComponent<RectTransform>();
    Transform* ui = &canvas->transform();

    // Fills the canvas and is created before the pause, swap and cancel buttons, which are its
    // siblings and so lie over it.
    RectTransform* bottom = Engine::UIBuilder::CreateRect("BottomUI", ui, RectPlacement::Fill());
    hud->m_bottomUIRectTransform = bottom;
    // Zero high and hidden, so it needs a height before it is shown. It is anchored to the bottom
    // edge with its pivot there, and therefore grows upward.
    Engine::Image* banner =
        Picture("Banner", &bottom->transform(), Place({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 0}), nullptr, kBannerColor);
    hud->m_bannerTransform = banner->GetComponent<RectTransform>();
    banner->gameObject()->SetActive(false);
    // Stretches over the full width at its resting height; the control area and the two side bars
    // are its children and move with it.
    RectTransform* bar = Engine::UIBuilder::CreateRect(
        "BottomBar", &bottom->transform(),
        Place({0, 0}, {1, 0}, {0.5f, 0}, {0, BubbleHud::kBottomBarRestY}, {0, BubbleHud::kBoosterBarHeight}));
    hud->m_bottomBarTransform = bar;
    hud->m_bottomBarCtrlRectTransform = Engine::UIBuilder::CreateRect("BottomBarCtrl", &bar->transform(), RectPlacement::Fill());
    // The side bars hang on opposite ends and take the bar's full height. On a canvas 1080 wide,
    // two of 420 leave 240 units free between them.
    hud->m_leftBarRectTransform = Engine::UIBuilder::CreateRect(
        "LeftBar", &bar->transform(), Place({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {kSideBarWidth, 0}));
    hud->m_rightBarRectTransform = Engine::UIBuilder::CreateRect(
        "RightBar", &bar->transform(), Place({1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {kSideBarWidth, 0}));
    hud->m_addBubbleWithVideoButton = BuildVideoButton(&bottom->transform());

    // Anchored to the top left corner; y is negative because the inset runs downward from the top
    // edge.
    Engine::Image* pauseFace = Picture("PauseButton", ui,
                                       Place({0, 1}, {0, 1}, {0, 1}, {kPauseButtonInset, -kPauseButtonInset},
                                             {kPauseButtonSize, kPauseButtonSize}),
                                       "ui/button_blue");
    pauseFace->setRaycastTarget(true);
    Picture("Icon", &pauseFace->transform(), RectPlacement::Centered({0, 4}, {kPauseButtonSize * 0.6f, kPauseButtonSize * 0.6f}),
            "icon/pause");
    hud->m_pauseButton = pauseFace->gameObject()->AddComponent<Engine::Button>();

    // Made with CreateImage instead of Picture, which would switch its presses off. It starts at
    // the canvas centre, so its place has to be set through the hud's link, as for the cancel
    // button below.
    Engine::Image* swap = Engine::UIBuilder::CreateImage("SwapButton", ui, RectPlacement::Centered({0, 0}, kSwapButtonSize), kWhite);
    swap->setSprite(Engine::ArtCatalogue::Shared().Get("turret/swap"));
    hud->m_swapButton = swap->gameObject()->AddComponent<Engine::Button>();
    hud->m_cancelBoosterButton = Engine::UIBuilder::CreateButton("CancelBoosterButton", ui,
                                                                 RectPlacement::Centered({0, 0}, kCancelButtonSize),
                                                                 {0.85f, 0.3f, 0.3f, 1.0f}, "X", 40, kWhite);
    // Shown by the turret while a booster is loaded.
    hud->m_cancelBoosterButton->gameObject()->SetActive(false);

    // Switched on after the last link is set, because the components wake here. A part added below
    // this line would not be linked yet when the hud wakes.
    hudObject->SetActive(true);
    return hud;
}

}  // namespace Morvu::BubbleGameNS
