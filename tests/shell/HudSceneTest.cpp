// The display in the game scene as the program builds it: the mode's ratios from the screen, the banner and
// side-wall rules, a window resize, and pictures at two aspect ratios in which nothing the display draws lies
// on a bubble of the board and every label stays inside the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDef.h"
#include "board/GameModeContext.h"
#include "board/OnBoardBubble.h"
#include "board/PhysicsLayerSettings.h"
#include "board/Stage.h"
#include "core/GameUtility.h"
#include "core/PlatformSupport.h"
#include "data/AdRemoveHelper.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "shell/BubbleGameScene.h"
#include "shell/BubbleSceneManager.h"
#include "support/RecordingPlatformSupport.h"
#include "support/TempFolder.h"
#include "view/AddBubbleWithVideoButton.h"
#include "view/BubbleHud.h"
#include "view/HudLayout.h"
#include "view/HudSpace.h"
#include "view/TopBarUI.h"
#include "tests/support/GameSceneStart.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Engine::Bounds;

/// A board of eight full rows: it fits below the top bar, and its sides meet the frame.
std::string Level() {
    // The y values run from 0 down to -7, and odd rows stop at x = 4, so the rows alternate
    // between 11 and 10 bubbles: 4 * 11 + 4 * 10 = 84 in all.
    std::string bubbles;
    for (int y = 0; y > -8; --y)
        for (int x = -5; x <= 5; ++x) {
            // In C++ an odd negative number leaves a remainder of -1, not 1, so the test must be
            // != 0. With == 1 the odd rows below zero would keep their eleventh bubble.
            if (y % 2 != 0 && x == 5) continue;
            if (!bubbles.empty()) bubbles += ",";
            // Adding 700 keeps the left side of % positive, since y * 7 falls to -49, and because
            // 700 is a multiple of 4 it does not shift the colours. At x = -5, y = -1 the sum is
            // 693, 693 % 4 is 1, and the colour is 2.
            bubbles += R"({"pos":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(},"kindType":1,"color":)" +
                       std::to_string(1 + (x + 5 + y * 7 + 700) % 4) + "}";
        }
    return R"({"bubbleColors":[1,2,3,4],"ballCount":20,"shootQueue":[1,2,3],"scores":[1000,2000,3000],"bubbles":[)" +
           bubbles + "]}";
}

// One window size for the picture test. The name becomes part of both the test's name and the
// picture's file name, so it should hold only letters and digits.
struct Screen {
    int width;
    int height;
    const char* name;
};

// Each test calls Start itself, because the window size has to be known before the scene is built.
// Until then the game and hud pointers are null, so a test that skips Start may use only static
// functions of the display.
class HudSceneTest : public ::testing::Test {
protected:
    // The fatal assertions in here need a function that returns void.
    void Start(int width, int height) {
        Engine::RuntimeOptions options;
        options.width = width;
        options.height = height;
        // The string that Level() returns lives until the end of this statement, so the pointer
        // passed here is valid only for the duration of the call.
        game = TestSupport::StartGameScene(Level().c_str(), options);
        ASSERT_NE(game, nullptr);
        hud = game->m_hud;
        // The start of the game is awaited as a condition with an upper limit, so a scene that
        // never gets going fails here instead of hanging the run.
        ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return game->m_gameContext->gameIsStarted; }, 1200));
        // The bottom controls slide in and the score bar settles.
        Engine::Runtime::RunFrames(60);
    }
    // The platform and the ad flag are static and would leak into the next test, so they are put
    // back here even for tests that left them alone. The scene registry is cleared as well, so
    // that the next Start registers its scenes afresh.
    void TearDown() override {
        Morvu::PlatformSupport::SetPlatform(nullptr);
        Morvu::AdRemoveHelper::s_isAdRemoved = false;
        Engine::Runtime::Shutdown();
        Engine::SceneManager::ClearRegistry();
    }
    // The pictures go to the folder named by the environment variable when it is set and not
    // empty, otherwise to the fixture's own temporary folder. The null test must come first,
    // because getenv returns null for an unset variable.
    std::string PicturePath(const std::string& name) const {
        const char* dir = std::getenv("MORVU_PICTURE_DIR");
        return (dir != nullptr && *dir != '\0' ? std::string(dir) : m_folder.path()) + "/" + name;
    }
    /// The boxes share more than an edge (a thousandth of a unit, well under a pixel, counts as touching).
    static bool Overlaps(const Bounds& a, const Bounds& b) {
        // Boxes must reach into each other by more than this on both axes to count. For [0, 1] and
        // [0.9995, 2] the test is 0.9995 + 0.001 < 1, which is false, so they merely touch.
        constexpr float kTouch = 1e-3f;
        return a.min().x + kTouch < b.max().x && b.min().x + kTouch < a.max().x && a.min().y + kTouch < b.max().y &&
               b.min().y + kTouch < a.max().y;
    }
    /// World boxes of the bubbles on the board that the camera shows.
    std::vector<Bounds> BubbleBoxes() const {
        std::vector<Bounds> boxes;
        const Board* board = game->m_board();
        // The stage's world bounds stand for what the camera shows. Only their upper edge is used
        // below, to drop rows that are still above the view.
        const Bounds view = game->m_stage->m_worldBounds;
        for (OnBoardBubble* bubble : board->m_bubbles) {
            const Engine::Vector3 p = board->OffsetPointToWorldPosition(bubble->pos());
            const float r = board->m_cellRadius;
            // The second argument is the full size, hence twice the radius. The box is the square
            // around the round bubble, so a part that cuts just a corner of it already counts as
            // lying on the bubble.
            const Bounds box({p.x, p.y, 0}, {2 * r, 2 * r, 0});
            // A bubble stays in the list as soon as its lower edge is beneath the top of the view,
            // so one that is half visible is checked too.
            if (box.min().y < view.max().y) boxes.push_back(box);
        }
        return boxes;
    }
    /// The display's pictures and buttons that are drawn, as world boxes (the top bar as one box).
    std::vector<std::pair<std::string, Bounds>> DrawnParts() const {
        // The name kept beside each box is there for the failure message. The top bar's box comes
        // from the display itself, while the other boxes are taken from rectangles.
        std::vector<std::pair<std::string, Bounds>> parts;
        parts.push_back({"top bar", hud->GetTopbarBounds()});
        // Parts that are missing or hidden, also through a hidden parent, are left out, since they
        // draw nothing that could cover a bubble.
        auto add = [&parts](const std::string& name, Engine::Component* part) {
            if (part == nullptr || !part->gameObject()->activeInHierarchy()) return;
            parts.push_back({name, HudSpace::WorldBounds(*part->GetComponent<Engine::RectTransform>())});
        };
        add("pause button", hud->m_pauseButton);
        add("video button", hud->m_addBubbleWithVideoButton);
        add("banner", hud->m_bannerTransform);
        add("left booster bar", hud->m_leftBarRectTransform);
        add("right booster bar", hud->m_rightBarRectTransform);
        // The frame is as wide as the board, so its whole box would lie across the bubbles. Its
        // children are added one by one, and each is tested as a box of its own.
        if (hud->m_sideWallUITransform->gameObject()->activeInHierarchy())
            for (int i = 0; i < hud->m_sideWallUITransform->transform().childCount(); ++i)
                add("side wall", hud->m_sideWallUITransform->transform().GetChild(i)->gameObject()->GetComponent<Engine::RectTransform>());
        return parts;
    }
    void ExpectNothingOnTheBoardAndLabelsInside(const std::string& screen) {
        // Every drawn part is tested against every visible bubble, with non-fatal checks, so one
        // run reports all the collisions of a screen.
        for (const auto& [name, part] : DrawnParts())
            for (const Bounds& bubble : BubbleBoxes())
                EXPECT_FALSE(Overlaps(part, bubble)) << screen << ": the " << name << " lies on a bubble at " << bubble.center.x
                                                     << "," << bubble.center.y;
        // The bottom bar's side parts, where the booster slots go, leave the turret free.
        const Bounds turret = game->m_turret->GetBoundsInWorld();
        // These two rectangles are tested whether or not they are active, unlike the parts above,
        // because the space they reserve must stay clear of the turret even while nothing is shown
        // in it.
        for (Engine::RectTransform* side : {hud->m_leftBarRectTransform, hud->m_rightBarRectTransform})
            EXPECT_FALSE(Overlaps(HudSpace::WorldBounds(*side), turret)) << screen;
        std::vector<Engine::Text*> labels;
        hud->gameObject()->GetComponentsInChildren(labels);
        // Counts the labels that were really measured, so that a display without any text cannot
        // pass this check by doing nothing.
        int checked = 0;
        for (Engine::Text* label : labels) {
            if (label->text().empty()) continue;
            Engine::RectTransform* rect = label->GetComponent<Engine::RectTransform>();
            Engine::Vector3 corners[4];
            rect->GetWorldCorners(corners);
            // Overlay canvases lie in screen pixels; the label's text is centred in its rectangle.
            const Engine::Vector2 size = label->GetPreferredSize(0.0f) * Morvu::GameUtility::GetCanvas(label->transform(), true)->scaleFactor();
            // Corners 0 and 2 are opposite each other, so their mean is the rectangle's centre.
            // With x at 100 and 300 and a text 80 pixels wide, the text reaches from 160 to 240,
            // however wide the rectangle is.
            const float cx = (corners[0].x + corners[2].x) * 0.5f;
            const float cy = (corners[0].y + corners[2].y) * 0.5f;
            EXPECT_GE(cx - size.x * 0.5f, 0.0f) << screen << ": " << label->gameObject()->name() << " " << label->text();
            EXPECT_LE(cx + size.x * 0.5f, static_cast<float>(Engine::Display::width())) << screen << ": " << label->text();
            EXPECT_GE(cy - size.y * 0.5f, 0.0f) << screen << ": " << label->text();
            EXPECT_LE(cy + size.y * 0.5f, static_cast<float>(Engine::Display::height())) << screen << ": " << label->text();
            ++checked;
        }
        EXPECT_GE(checked, 2) << "the score and the goal count";
    }

    TestSupport::TempFolder m_folder;
    // Both pointers are set by Start and belong to the scene, so they must not be used once
    // TearDown has shut the runtime down.
    BubbleGame* game = nullptr;
    BubbleHud* hud = nullptr;
};

TEST_F(HudSceneTest, TheReferenceResolutionWidensForWideScreensAndHeightensForTallOnes) {
    // A screen wider than 9:16 keeps the height of 1920 and gains width: 1920 * 0.75 = 1440. A
    // narrower one keeps the width of 1080 and gains height: 1080 / 0.45 = 2400. The tolerance
    // absorbs the rounding of the float ratios.
    for (const auto& [aspect, width, height] : std::vector<std::tuple<float, float, float>>{
             {9.0f / 16.0f, 1080, 1920}, {3.0f / 4.0f, 1440, 1920}, {9.0f / 20.0f, 1080, 2400}}) {
        const Engine::Vector2 reference = BubbleHud::GetReferenceResolution(aspect);
        EXPECT_NEAR(reference.x, width, 1e-2f) << aspect;
        EXPECT_NEAR(reference.y, height, 1e-2f) << aspect;
    }
}

TEST_F(HudSceneTest, TheClassicModeAsksRoomForTheLooseBarAndTheBoosterBarAndNoBannerOnTheDesktop) {
    Start(720, 960);
    // The ratios are parts of the reference height, which is 1920 at this 3:4 window, so a bar of
    // 200 units asks for 200 / 1920, about 0.104.
    const GameModeContext& mode = *game->m_gameModeContext;
    EXPECT_FLOAT_EQ(mode.refScreenWidth, 1440.0f);
    EXPECT_FLOAT_EQ(mode.refScreenHeight, 1920.0f);
    EXPECT_FLOAT_EQ(mode.screenAspect, 0.75f);
    EXPECT_FLOAT_EQ(mode.topRequiredRatio, HudLayout::kLooseTopBarHeight / 1920.0f);
    EXPECT_FLOAT_EQ(mode.boosterBarRequiredRatio, 200.0f / 1920.0f);
    EXPECT_FLOAT_EQ(mode.bannerRequiredRatio, 0.0f);
    EXPECT_EQ(mode.currentGameModeType, BubbleGameModeType::Classic);
    EXPECT_FALSE(hud->IsSupportBannerLayout());
    EXPECT_FALSE(hud->m_bannerTransform->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(hud->m_bottomBarTransform->anchoredPosition().y, BubbleHud::kBottomBarRestY);

    // InitialLayout writes into the context it is given, so it gets a copy and the running game
    // keeps its own. The copy enters as Classic, which is why Classic shows up as the previous
    // mode afterwards.
    GameModeContext rescue = mode;
    hud->InitialLayout(rescue, BubbleGameModeType::SaveAlice);
    EXPECT_FLOAT_EQ(rescue.boosterBarRequiredRatio, 0.0f);
    EXPECT_FLOAT_EQ(rescue.bannerRequiredRatio, 0.0f);
    EXPECT_FLOAT_EQ(rescue.topRequiredRatio, 0.0f) << "no information bar yet";
    EXPECT_EQ(rescue.prevGameModeType, BubbleGameModeType::Classic);
    EXPECT_EQ(rescue.currentGameModeType, BubbleGameModeType::SaveAlice);
}

TEST_F(HudSceneTest, ABannerThatFitsRaisesTheBottomBarAndOneTooTallOrRemovedAdsLeaveItOut) {
    Start(540, 960);
    auto& host = TestSupport::RecordingPlatformSupport::Install();
    // The banner's height is given in screen pixels and has to be converted to canvas units: 48 of
    // 960 pixels is a twentieth of H, which would be 96 units for an H of 1920.
    const float H = hud->m_UITransform->rect().height;
    host.m_bannerHeight = 48.0f;
    // SetupUI has to run again after each change of the banner's height or the ad flag, because
    // the layout made during Start knew neither.
    hud->SetupUI();
    EXPECT_TRUE(hud->IsSupportBannerLayout());
    EXPECT_NEAR(hud->m_bannerTransform->sizeDelta().y, H * 48.0f / 960.0f, 1e-3f);
    EXPECT_NEAR(hud->m_bottomBarTransform->anchoredPosition().y, H * 48.0f / 960.0f, 1e-3f);
    GameModeContext mode = *game->m_gameModeContext;
    hud->InitialLayout(mode, BubbleGameModeType::Classic);
    EXPECT_FLOAT_EQ(mode.bannerRequiredRatio, 0.05f);

    host.m_bannerHeight = 400.0f;
    hud->SetupUI();
    EXPECT_FALSE(hud->IsSupportBannerLayout()) << "the bar would rise over the turret";
    EXPECT_FLOAT_EQ(hud->m_bottomBarTransform->anchoredPosition().y, BubbleHud::kBottomBarRestY);

    // The height goes back to the one that fitted above, which leaves the ad flag as the sole
    // reason for the banner to stay out.
    host.m_bannerHeight = 48.0f;
    Morvu::AdRemoveHelper::s_isAdRemoved = true;
    hud->SetupUI();
    EXPECT_FALSE(hud->IsSupportBannerLayout());
    EXPECT_FLOAT_EQ(hud->m_bottomBarTransform->anchoredPosition().y, BubbleHud::kBottomBarRestY);
}

TEST_F(HudSceneTest, TheBottomAreaEndsAtTheTurretsLowerEdge) {
    Start(540, 960);
    const Bounds bottom = HudSpace::WorldBounds(*hud->m_bottomUIRectTransform);
    const Bounds turret = game->m_turret->GetBoundsInWorld();
    // The bottom area must fill the gap exactly, from the lower edge of the visible world up to
    // the turret, so both of its edges are compared.
    EXPECT_NEAR(bottom.max().y, turret.min().y, 1e-3f);
    EXPECT_NEAR(bottom.min().y, game->m_stage->m_worldBounds.min().y, 1e-3f);
}

TEST_F(HudSceneTest, TheSideWallFrameShowsOnlyBesideABoardNarrowerThanTheScreen) {
    Start(540, 960);
    // A board exactly a tenth of a cell narrower than the screen keeps the frame hidden; any more shows it.
    Stage& stage = *game->m_stage;
    // With a cell of 10 the threshold is 1. Extents are half widths, so 6.0 against 5.5 makes 12 -
    // 11 = 1, which is exactly the limit and stays hidden, while 6.01 makes 1.02 and shows the
    // frame.
    game->m_board()->m_cellSize = 10.0f;
    stage.m_boardWorldBounds.extents.x = 5.5f;
    stage.m_worldBounds.extents.x = 6.0f;
    hud->SetupSideWallUI();
    EXPECT_FALSE(hud->m_sideWallUITransform->gameObject()->activeSelf());
    stage.m_worldBounds.extents.x = 6.01f;
    hud->SetupSideWallUI();
    EXPECT_TRUE(hud->m_sideWallUITransform->gameObject()->activeSelf());
    // Equal widths after a visible frame prove that the same call also hides it again.
    stage.m_worldBounds.extents.x = 5.5f;
    hud->SetupSideWallUI();
    EXPECT_FALSE(hud->m_sideWallUITransform->gameObject()->activeSelf());
}

TEST_F(HudSceneTest, AWideWindowFramesTheBoardAndAResizeLaysTheDisplayOutAgain) {
    Start(432, 960);
    EXPECT_FALSE(hud->m_sideWallUITransform->gameObject()->activeSelf()) << "the board fills a tall screen's width";
    Engine::Display::Resize(720, 960);
    // The board glides back under the top bar.
    Engine::Runtime::RunFrames(120);
    // This is a reference on purpose: the checks after the second resize read the values through
    // it, and a copy would still hold those of the first.
    const GameModeContext& mode = *game->m_gameModeContext;
    EXPECT_FLOAT_EQ(mode.refScreenWidth, 1440.0f);
    EXPECT_TRUE(hud->m_sideWallUITransform->gameObject()->activeSelf());
    // The frame is the board's width.
    const Bounds frame = HudSpace::WorldBounds(*hud->m_sideWallUITransform);
    EXPECT_NEAR(2.0f * frame.extents.x, 2.0f * game->m_stage->m_boardWorldBounds.extents.x, 1e-2f);
    const Bounds bar = HudSpace::WorldBounds(*hud->m_bottomBarTransform);
    // The frame's lower edge is compared with the bottom of the view plus the bar's height, so it
    // has to follow both when the window changes.
    EXPECT_NEAR(frame.min().y, game->m_stage->m_worldBounds.min().y + bar.size().y, 1e-2f)
        << "the frame starts a bottom bar's height above the bottom";
    ExpectNothingOnTheBoardAndLabelsInside("720x960 after a resize");
    Engine::Display::Resize(432, 960);
    Engine::Runtime::RunFrames(5);
    EXPECT_FALSE(hud->m_sideWallUITransform->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(mode.refScreenWidth, 1080.0f);
    EXPECT_FLOAT_EQ(mode.refScreenHeight, 2400.0f);
}

// The fixture already derives from Test, so the parameter comes in through WithParamInterface. The
// tests of the base fixture are not repeated for each screen.
class HudPictureTest : public HudSceneTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(HudPictureTest, NothingTheDisplayDrawsLiesOnTheBoardAndEveryLabelIsInsideTheWindow) {
    const Screen screen = GetParam();
    Start(screen.width, screen.height);
    // The picture is saved before the checks, so it is there to look at when one of them fails.
    // The 9:16 screen gives hud_9x16.png.
    ASSERT_TRUE(Engine::Display::SaveFramePng(PicturePath(std::string("hud_") + screen.name + ".png")));
    ExpectNothingOnTheBoardAndLabelsInside(screen.name);
}

// The last argument names each case after its screen, as in Screen9x16, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Screens, HudPictureTest,
                         ::testing::Values(Screen{540, 960, "9x16"}, Screen{720, 960, "3x4"}, Screen{432, 960, "9x20"}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string("Screen") + info.param.name; });

}  // namespace
