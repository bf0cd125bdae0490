/*
 * Opens the pause, quit and win panels through LevelScene and checks the labels they show and the
 * answers they give back. The scene returns an ILevelPanel handle, while the panel object itself
 * is found as the active UIPanel; a click on the panel is read back as the handle's completion
 * code. The code stays 0 until a choice is made, and the first choice is kept. Panel templates
 * must be registered before a panel is opened, and frames must run before it is looked up.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/BackKeyBehaviour.h"
#include "core/LevelItemData.h"
#include "core/LevelStatus.h"
#include "core/ScenePanelManager.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Text.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "play/ILevelEndParts.h"
#include "support/BoardFixture.h"
#include "view/BubblePausePanel.h"
#include "view/LevelScene.h"
#include "view/WinPanel.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Morvu::LevelName;

/// The level's panels in the game scene's panel manager, through the scene the controller talks to.
class LevelPanelsTest : public TestSupport::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        LevelScene::RegisterPanelTemplates();
        auto* object = Engine::GameObject::Create("Scene", &game->transform());
        m_scene = object->AddComponent<LevelScene>();
        m_scene->m_scenePanelManager = Engine::GameObject::Create("Panels", &game->transform())->AddComponent<Morvu::ScenePanelManager>();
        // The manager opens panels from its templates, so the three types used by the tests are
        // added up front.
        m_scene->m_scenePanelManager->AddPanelTemplate<BubblePausePanel>();
        m_scene->m_scenePanelManager->AddPanelTemplate<QuitGamePanel>();
        m_scene->m_scenePanelManager->AddPanelTemplate<WinPanel>();
        m_item = std::make_shared<Morvu::LevelItemData>();
        // The item holds a plain pointer to the fixture's own status, so the status has to live as
        // long as the item is in use.
        m_item->status = &m_status;
        game->m_gameContext->levelItem = m_item;
    }
    // Sets the level's name and hard flag first, because the panel's label is built from them,
    // then runs 30 frames for the panel to become active. The result is null when no pause panel
    // is active, so callers check it.
    BubblePausePanel* OpenPause(LevelName name, bool hard) {
        game->m_gameContext->levelName = name;
        m_item->isHardLevel = hard;
        m_handle = m_scene->OpenPausePanel(*game);
        StepFrames(30);
        return Morvu::UIPanel::GetActivePanel<BubblePausePanel>();
    }

    LevelScene* m_scene = nullptr;
    Morvu::LevelStatus m_status;
    std::shared_ptr<Morvu::LevelItemData> m_item;
    std::shared_ptr<ILevelPanel> m_handle;
};

TEST_F(LevelPanelsTest, ThePauseLabelNamesAHardLevelAndItsNumber) {
    // Level indices count from zero and the label from one, so index 4 reads as 5.
    BubblePausePanel* panel = OpenPause(LevelName(0, 4), true);
    ASSERT_NE(panel, nullptr);
    // Without a language loaded a term reads as itself.
    EXPECT_EQ(panel->m_levelNameLabel->text(), "HardLevel 5");
    EXPECT_TRUE(panel->m_collectBubbleTarget->activeSelf());
    EXPECT_FALSE(panel->m_collectGemTarget->activeSelf());
}

TEST_F(LevelPanelsTest, AnUnregisteredLevelKeepsTheLabelsOwnText) {
    BubblePausePanel* panel = OpenPause(LevelName::InvalidLevelName, false);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_levelNameLabel->text(), "Paused");
}

TEST_F(LevelPanelsTest, TheFirstPauseChoiceWinsAndTheBackKeyAnswersClose) {
    BubblePausePanel* panel = OpenPause(LevelName(0, 0), false);
    ASSERT_NE(panel, nullptr);
    panel->OnRestartClick();
    panel->OnHomeClick();
    EXPECT_EQ(m_handle->completionCode(), static_cast<int>(PausePanelCode::Restart));

    // The first panel has to be gone before the second opens, or the lookup by type could return
    // the old one with its choice already made.
    m_handle->Close(true);
    StepFrames(2);
    EXPECT_FALSE(m_handle->Exists());
    panel = OpenPause(LevelName(0, 0), false);
    ASSERT_NE(panel, nullptr);
    Morvu::BackKeyBehaviour::OnBackKeyClick();
    EXPECT_EQ(m_handle->completionCode(), static_cast<int>(PausePanelCode::Close));
}

TEST_F(LevelPanelsTest, TheQuitPanelIgnoresTheBackKeyAndShowsOneContent) {
    std::shared_ptr<ILevelPanel> quit = m_scene->OpenQuitGamePanel();
    StepFrames(30);
    auto* panel = Morvu::UIPanel::GetActivePanel<QuitGamePanel>();
    ASSERT_NE(panel, nullptr);
    Morvu::BackKeyBehaviour::OnBackKeyClick();
    // Zero means that no choice was made, so the panel is still waiting for an answer.
    EXPECT_EQ(quit->completionCode(), 0);
    // Two flags that differ mean that exactly one content is shown, whichever the player's lives
    // call for.
    EXPECT_NE(panel->m_contentNormalObject->activeSelf(), panel->m_contentWithUnlimitedLivesObject->activeSelf());
    // The order matters: Ok comes first and must survive the close that follows.
    panel->OnOkClick();
    panel->OnCloseClick();
    EXPECT_EQ(quit->completionCode(), static_cast<int>(QuitPanelCode::Ok));
}

TEST_F(LevelPanelsTest, TheWinPanelAnswersNextRetryOrCloseAndMarksTheMiniGame) {
    // The second argument is what turns the next button's label into "Mini Game".
    std::shared_ptr<ILevelPanel> win = m_scene->OpenWinPanel(*game, true);
    StepFrames(30);
    auto* panel = Morvu::UIPanel::GetActivePanel<WinPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_nextLabel->text(), "Mini Game");
    panel->OnRetryClick();
    // Next comes after Retry and must not replace the answer already given.
    panel->OnNextClick();
    EXPECT_EQ(win->completionCode(), static_cast<int>(WinPanelCode::Retry));
}

}  // namespace
