/*
 * Plays the second collect effect frame by frame and checks what flies, what reaches the inventory
 * and when it is saved. An effect is opened from the template made in SetUp, prepared by Setup and
 * started by Collect with items and their world positions. After that, time passes only through
 * Frame, called by a test's own loop or by RunToEnd, until the effect removes itself. Coins travel
 * as coin flyers to a counter, other items as icons. Two smaller helpers, a flip book animation
 * and a gift box's sorting, are checked as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameUtility.h"
#include "data/GameItemCollectEffect2.h"
#include "engine/ui/RectTransform.h"
#include "data/UIImageAnimation.h"
#include "data/GiftBoxAnimation.h"
#include "engine/core/Log.h"
#include "CollectEffectFixture.h"

namespace Morvu {
namespace {

class GameItemCollectEffect2Test : public Testing::CollectEffectTest {
protected:
    // The base fixture comes first because the template is built on it. The frame then lets the
    // new objects go through an update before a test opens an effect.
    void SetUp() override {
        CollectEffectTest::SetUp();
        effectTemplate = BuildEffect2Template();
        Frame();
    }
    // Setup has to come before Collect, which the tests call themselves once they have filled the
    // parameter.
    GameItemCollectEffect2* OpenEffect(bool showBackground = true) {
        GameItemCollectEffect2* effect = Open(*effectTemplate);
        effect->Setup(camera, 10 + 50, showBackground);
        return effect;
    }
    GameItemCollectParam::ItemData Data(Name name, int value, int minutes = 0, Engine::Vector3 at = {2, -3, 0}) const {
        return {Item(name), value, minutes, at};
    }
    // A name that never flew has no entry in the map, so it counts as zero instead of failing the
    // lookup.
    int Icons(const Watch& watch, Name name) const {
        auto it = watch.icons.find(name);
        return it == watch.icons.end() ? 0 : static_cast<int>(it->second.size());
    }
    GameItemCollectEffect2* effectTemplate = nullptr;
};

TEST_F(GameItemCollectEffect2Test, CoinsFlyAsCoinFlyersIntoTheCounterAndAreSavedOnce) {
    Engine::LogCapture log;
    GameItemCollectEffect2* effect = OpenEffect();
    GameItemCollectParam param;
    param.itemDataList.push_back(Data(Name::Coin, 20));
    effect->Collect(param);
    EXPECT_TRUE(effect->m_isShow);
    CoinFlyerController* flyers = effect->m_coinFlyerController.get();
    UICoinView* counter = effect->m_coinView.get();
    Engine::Transform* hints = &counter->m_hintContainerTr->transform();
    std::vector<std::string> shown;
    std::string hint;
    bool sawSwarm = false;
    // The reference turns false once the effect is destroyed, which ends the loop. The raw
    // pointers taken above belong to the effect and are read only while it lives.
    Engine::Ref<GameItemCollectEffect2> alive(effect);
    while (alive) {
        if (flyers->IsFlying()) {
            sawSwarm = true;
            ASSERT_EQ(flyers->m_contexts.size(), 1u);
            EXPECT_LE(flyers->m_contexts[0]->flyers.size(), 5u);
            EXPECT_EQ(Count(Name::Coin), 0) << "granted only when the swarm completes";
        }
        const std::string text = counter->m_label->text();
        // Repeats of the last text are dropped, so the list holds the steps of the counter, from
        // "0" up to "20", and not one entry per frame.
        if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
        // The hint is copied while it exists, because both it and its container are gone when the
        // loop ends.
        if (hints->childCount() > 0) hint = hints->GetChild(0)->gameObject()->GetComponent<Engine::Text>()->text();
        Frame();
    }
    EXPECT_TRUE(sawSwarm);
    EXPECT_EQ(log.Count("OnDropCoin 4"), 5) << "five flyers of four coins";
    EXPECT_EQ(shown.front(), "0");
    EXPECT_EQ(shown.back(), "20");
    EXPECT_GE(shown.size(), 5u) << "the counter counts up as the coins land";
    EXPECT_EQ(hint, "+20");
    EXPECT_EQ(Count(Name::Coin), 20);
    EXPECT_EQ(m_coinsAtSave, (std::vector<int>{20})) << "one save, after the coins arrived";
}

TEST_F(GameItemCollectEffect2Test, ItemsFlyFromTheirWorldPositionsAsOneToSevenIcons) {
    GameItemCollectEffect2* effect = OpenEffect();
    GameItemCollectParam param;
    // The entries cover the different rules: 12 bombs are capped at 7 icons, 2 lives fly as 2, and
    // 3 times 20 minutes of unlimited lives fly as a single icon.
    param.itemDataList.push_back(Data(Name::Bomb, 12, 0, {-3, -5, 0}));
    param.itemDataList.push_back(Data(Name::Lives, 2));
    param.itemDataList.push_back(Data(Name::UnlimitedLivesTime, 3, 20));
    param.itemDataList.push_back(Data(Name::Lightning, 1, 15));
    param.AddItemData({Item(Name::Coin), 7, 0}, {4, -6, 0});
    effect->Collect(param);
    Frame(30);  // the top bar is in; the first item has started
    bool bombStartSeen = false;
    for (const auto& child : effect->m_flyObjectContainer->children()) {
        // The container may hold other objects and inactive icons, so those are passed over before
        // the name is compared.
        auto* fly = child->GetComponent<GameItemFly2>();
        if (!fly || !child->activeSelf() || fly->itemName() != Name::Bomb) continue;
        const Engine::Vector3 world = child->transform().position();
        // The bombs start at (-3, -5) and have already moved a little, so the check leaves room on
        // both axes. One icon inside the area is enough.
        bombStartSeen |= world.x < -2.0f && world.y < -3.5f;
    }
    EXPECT_TRUE(bombStartSeen) << "the bombs rise from where the opener's bombs were";
    const Watch watch = RunToEnd(effect);
    ASSERT_GT(watch.goneFrame, 0);
    EXPECT_EQ(Icons(watch, Name::Bomb), 7);
    EXPECT_EQ(Icons(watch, Name::Lives), 2);
    EXPECT_EQ(Icons(watch, Name::UnlimitedLivesTime), 1);
    EXPECT_EQ(Icons(watch, Name::Coin), 0) << "coins fly as coin flyers";
    EXPECT_EQ(watch.labels.at(Name::UnlimitedLivesTime), (std::vector<std::string>{"20Min"}));
    EXPECT_EQ(Count(Name::Bomb), 12);
    EXPECT_EQ(Count(Name::Lives), 2);
    // The label shows the minutes of one item, while the grant multiplies by the amount: 3 * 20 *
    // 60 = 3600 seconds.
    EXPECT_FLOAT_EQ(Time(Name::UnlimitedLivesTime), 3 * 20 * 60);
    EXPECT_EQ(Count(Name::Lightning), 0);
    EXPECT_FLOAT_EQ(Time(Name::Lightning), 15 * 60);
    EXPECT_EQ(Count(Name::Coin), 7);
    EXPECT_EQ(m_coinsAtSave, (std::vector<int>{7}));
    // The effect stays for one frame and then half a second, 30 frames, after m_isShow goes off.
    EXPECT_EQ(watch.goneFrame - watch.isShowOffFrame, 1 + 30);
}

TEST_F(GameItemCollectEffect2Test, TheBackgroundShowsOnlyWhenAsked) {
    for (const bool show : {false, true}) {
        GameItemCollectEffect2* effect = OpenEffect(show);
        GameItemCollectParam param;
        param.itemDataList.push_back(Data(Name::Rainbow, 1));
        effect->Collect(param);
        Engine::GameObject* background = effect->m_backgroundCanvasGroup->gameObject();
        bool seen = false;
        Engine::Ref<GameItemCollectEffect2> alive(effect);
        while (alive) {
            // An active background that is still fully transparent does not count as seen, so both
            // conditions are needed.
            seen |= background->activeInHierarchy() && effect->m_backgroundCanvasGroup->alpha() > 0.0f;
            Frame();
        }
        EXPECT_EQ(seen, show);
    }
    // Both rounds grant one, with and without the background.
    EXPECT_EQ(Count(Name::Rainbow), 2);
}

// A stopped coin flight used to leave its coins out of the inventory.
TEST_F(GameItemCollectEffect2Test, StoppedCoinFlightsStillGrantTheirCoinsBeforeTheSave) {
    GameItemCollectEffect2* effect = OpenEffect();
    GameItemCollectParam param;
    param.itemDataList.push_back(Data(Name::Coin, 25));
    effect->Collect(param);
    Frame(40);
    // If the timing changed and no swarm were in the air at frame 40, stopping it would prove
    // nothing, so the test ends here instead.
    ASSERT_TRUE(effect->m_coinFlyerController->IsFlying());
    effect->m_coinFlyerController->StopFlyers();
    RunToEnd(effect);
    EXPECT_EQ(Count(Name::Coin), 25);
    EXPECT_EQ(m_coinsAtSave, (std::vector<int>{25}));
}

TEST_F(GameItemCollectEffect2Test, TheFlipBookTurnsAfterEachIntervalOfGameTime) {
    auto* image = UIBuilder::CreateImage("Sparkle", nullptr, RectPlacement::Centered({}, {50, 50}), kWhite);
    // The object is off while the interval and sprites are filled in, because switching it on is
    // what puts up the first sprite.
    image->gameObject()->SetActive(false);
    auto* flipBook = image->gameObject()->AddComponent<UIImageAnimation>();
    flipBook->m_interval = 0.1f;
    flipBook->m_sprites = {m_icons->GetIcon(Name::Coin), m_icons->GetIcon(Name::Lives), m_icons->GetIcon(Name::Bomb)};
    image->gameObject()->SetActive(true);
    EXPECT_EQ(image->sprite(), flipBook->m_sprites[0]);
    std::vector<int> indices;
    for (int i = 0; i < 30; ++i) {
        Frame();
        if (indices.empty() || indices.back() != flipBook->m_spriteIndex) indices.push_back(flipBook->m_spriteIndex);
    }
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4}));
    // m_spriteIndex is not wrapped itself. After four turns it is 4, and 4 % 3 = 1 selects the
    // second of the three sprites.
    EXPECT_EQ(image->sprite(), flipBook->m_sprites[4 % 3]) << "the counter runs on; the sprite wraps";
    // Switching off and on again starts the book over, whatever index it had reached.
    image->gameObject()->SetActive(false);
    image->gameObject()->SetActive(true);
    EXPECT_EQ(flipBook->m_spriteIndex, 0);
    EXPECT_EQ(image->sprite(), flipBook->m_sprites[0]);

    auto* box = Engine::GameObject::Create("GiftBox");
    box->AddComponent<Engine::SortingGroup>();
    auto* gift = box->AddComponent<GiftBoxAnimation>();
    Engine::Canvas* canvas = UIBuilder::CreateCanvas("Panel", nullptr, "UI", 70);
    // The group takes over the canvas's layer and an order one higher, so 70 becomes 71 and the
    // box sorts in front of the panel.
    gift->UpdateLayerFromCanvas(*canvas);
    EXPECT_EQ(box->GetComponent<Engine::SortingGroup>()->sortingOrder(), 71);
    EXPECT_EQ(box->GetComponent<Engine::SortingGroup>()->sortingLayerName(), "UI");
}

TEST_F(GameItemCollectEffect2Test, CoinsHeadForTheCounterWhereItStandsOnceTheCanvasIsOnTheCamera) {
    GameItemCollectEffect2* effect = OpenEffect();
    // The canvas went onto the camera this frame and has not been drawn since.
    Engine::RectTransform* icon = effect->m_coinView->m_dropTargetTransform.get();
    // No Frame comes between opening and this call, so a position that relied on the next draw
    // would be wrong here. It is taken before the bounds are read, so that reading them cannot
    // help it.
    const Engine::Vector3 drop = effect->m_coinView->GetDropPosition();
    const Engine::Vector3 centre = GameUtility::GetBoundsInWorld(*icon).center;
    EXPECT_NEAR(drop.x, centre.x, 1e-3f);
    EXPECT_NEAR(drop.y, centre.y, 1e-3f);
    EXPECT_GT(drop.y, 0.0f) << "the counter stands in the top bar, above the camera's centre";
    RunToEnd(effect);
}

}  // namespace
}  // namespace Morvu
