// The buy booster panel: made through the scene's panel manager, hidden until filled in, the first press
// decides its answer, and the opener's close removes it.
#include <gtest/gtest.h>

#include "board/BoosterInfo.h"
#include "core/ScenePanelManager.h"
#include "data/LanguageManager.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "view/BoosterScene.h"
#include "view/BuyBoosterPanel.h"

namespace {

using namespace Morvu;
using namespace Morvu::BubbleGameNS;

// The scene opens the panel and the manager holds it, so each test can look from two sides: at the
// panel itself through the manager, and at the answer the opener is given.
class BuyBoosterPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Init();
        Engine::GameObject* root = Engine::GameObject::Create("Panels");
        manager = root->AddComponent<ScenePanelManager>();
        manager->m_panelRootTransform = &Engine::GameObject::Create("PanelRoot", &root->transform())->transform();
        scene = root->AddComponent<BoosterScene>();
        // Both must share one manager, or a panel opened by the scene would not be found by
        // GetActivePanel in Open().
        scene->m_scenePanelManager = manager;
        // The result is dereferenced directly, so the shipped table has to contain the Bomb.
        info = *BoosterInfoTable::Find(BoosterInfoTable::Shipped(), GameItemName::Name::Bomb);
        Engine::Runtime::Frame();
    }
    void TearDown() override { Engine::Runtime::Shutdown(); }

    // The answer is kept in the fixture because the tests read the code from it and close the
    // panel through it. Another call replaces the earlier answer. The returned pointer is not
    // owned and goes stale once the panel is closed.
    BuyBoosterPanel* Open(float prize = 240.0f) {
        answer = scene->OpenBuyBoosterPanel(true, info, prize, 3);
        return manager->GetActivePanel<BuyBoosterPanel>();
    }

    ScenePanelManager* manager = nullptr;
    BoosterScene* scene = nullptr;
    BoosterInfo info;
    std::unique_ptr<IOpenPanel> answer;
};

TEST_F(BuyBoosterPanelTest, TheOfferShowsOnceFilledInWithTheBoostersTextsAndPrice) {
    BuyBoosterPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(answer, nullptr);
    EXPECT_FALSE(panel->m_canvas->enabled());  // nothing shows before the offer is filled in
    Engine::Runtime::RunFrames(3);
    EXPECT_TRUE(panel->m_canvas->enabled());
    // A prize of 240.0 is shown as a whole number, without a decimal part.
    EXPECT_EQ(panel->m_prizeLabel->text(), "240");
    // The description's term is the title's followed by "_Desc".
    EXPECT_EQ(panel->m_titleLabel->text(), LanguageManager2::Instance().GetTr("Booster/Bomb"));
    EXPECT_EQ(panel->m_descLabel->text(), LanguageManager2::Instance().GetTr("Booster/Bomb_Desc"));
    EXPECT_EQ(panel->SkinIndex(), 0);  // the template has one look, whatever the opener asks for
    // No button has been pressed yet, so the answer still reads 0.
    EXPECT_EQ(answer->CompletionCode(), 0);
}

TEST_F(BuyBoosterPanelTest, TheFirstPressDecidesTheAnswer) {
    struct Case {
        int first;
        int second;
        BuyBoosterPanel::CompletionCode code;
    };
    enum { Buy, Close, Shop };
    // Each case follows its first press with a different button, whose code would show if the
    // second press counted. For example, Close and then Buy must still answer Close.
    for (const Case& c : {Case{Buy, Close, BuyBoosterPanel::CompletionCode::Buy},
                          Case{Close, Buy, BuyBoosterPanel::CompletionCode::Close},
                          Case{Shop, Buy, BuyBoosterPanel::CompletionCode::Shop}}) {
        BuyBoosterPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        Engine::Runtime::RunFrames(3);
        for (int press : {c.first, c.second}) {
            Engine::Button* button = press == Buy ? panel->m_buyButton.get() : press == Shop ? panel->m_shopButton.get()
                                                                                              : panel->m_closeButton.get();
            // The click listeners are called directly and no frame runs between the two presses,
            // so the first one must settle the answer at once.
            button->onClick.Invoke();
        }
        EXPECT_EQ(panel->completionCode(), c.code);
        EXPECT_EQ(answer->CompletionCode(), static_cast<int>(c.code));
        answer->Close();
        // Closing takes some frames. After them the panel pointer must not be used, so the checks
        // below go through the manager and the answer.
        Engine::Runtime::RunFrames(60);
        EXPECT_EQ(manager->GetActivePanel<BuyBoosterPanel>(), nullptr);  // destroyed on close
        // Once the panel is gone the answer reads Close whatever was pressed: in the first case it
        // gives Buy above and Close here. An opener therefore has to read the code before it
        // closes the panel.
        EXPECT_EQ(answer->CompletionCode(), static_cast<int>(BuyBoosterPanel::CompletionCode::Close));
    }
}

TEST_F(BuyBoosterPanelTest, WithoutAShopTheShopOpensNothing) {
    // The fixture gives the scene a panel manager but no shop, and the call then returns null,
    // which a caller has to expect.
    EXPECT_EQ(scene->OpenShopPanel(), nullptr);
}

}  // namespace
