/*
 * Tests the rescue mode in two stages: first the countdown, drill and character by themselves,
 * then whole levels from start to map. The second stage drives a real game frame by frame, while a
 * scene and a services object record or answer what the game asks of its surroundings. Control
 * runs from the start parameters into a mode with a countdown, then to a win or a timeout, through
 * the panels, and on to a retry, another level or the map. The level manager's unlock and win
 * state links one level to the next, so levels are unlocked before they are started.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/BubbleGameStartParam.h"
#include "board/BubbleLevelDefAsset.h"
#include "board/LevelMapStartContext.h"
#include "board/ShootBubbleQueue.h"
#include "core/GameLevelContainer.h"
#include "core/LevelManager.h"
#include "core/ScenePanelManager.h"
#include "data/Inventory.h"
#include "data/LanguageManager.h"
#include "data/Player.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "data/GameItem.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "play/ILevelScene.h"
#include "play/ILevelEndParts.h"
#include "play/EmitAllBubbleController.h"
#include "play/BubbleTurret.h"
#include "play/ILevelServices.h"
#include "play/LevelStatistic.h"
#include "play/SaveAliceLevelManager.h"
#include "play/SaveAliceManager.h"
#include "support/ShotFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Morvu::LevelName;
using Json = nlohmann::ordered_json;
using Alice = AliceCharacter::AnimationState;

// The countdown's own rules.

TEST(SaveAliceTimeLabel, ShowsMinutesWithinTheHourAndWholeSecondsOfTheTimeLeft) {
    // Time is rounded to the millisecond first and then cut to whole seconds: 44.8 shows 44, while
    // 59.9996 becomes 60000 ms and shows 01:00. Hours are dropped, so 3661 seconds show only their
    // one minute and one second, and a negative rest shows as zero.
    const struct {
        float left;
        const char* text;
    } cases[] = {
        {90.0f, "01:30"}, {44.8f, "00:44"}, {59.5f, "00:59"}, {59.9996f, "01:00"} /* to the nearest millisecond */,
        {0.0f, "00:00"},  {3661.0f, "01:01"} /* an hour and a minute */, {-2.0f, "00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveAliceManager::FormatTime(c.left), c.text) << c.left;
}

class SaveAliceCountdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Init();
        Engine::GameObject* root = Engine::GameObject::Create("SaveAlice");
        manager = root->AddComponent<SaveAliceManager>();
        manager->m_timeLabel = Engine::UIBuilder::CreateText("Time", nullptr, Engine::RectPlacement::Fill(), "", 40, {1, 1, 1, 1});
        manager->m_timeProgressFillImage = Engine::UIBuilder::CreateImage("Bar", nullptr, Engine::RectPlacement::Fill(), {1, 1, 1, 1});
        drill = Engine::GameObject::Create("Drill", &root->transform())->AddComponent<DrillController>();
        drill->m_drillMoveTransform = &Engine::GameObject::Create("Moving", &drill->transform())->transform();
        drill->m_startPos = 3.0f;
        drill->m_endPos = 1.0f;
        // Has to follow the two positions, since the reset takes the drill's target from
        // m_startPos. The end lies at the smaller x here, so drilling moves the value down from 3
        // to 1.
        drill->ResetState();
        manager->m_drillController = drill;
        Engine::Runtime::Frame();
    }
    void TearDown() override { Engine::Runtime::Shutdown(); }

    std::string Label() const { return manager->m_timeLabel->text(); }
    float Bar() const { return manager->m_timeProgressFillImage->fillAmount(); }

    SaveAliceManager* manager = nullptr;
    DrillController* drill = nullptr;
};

TEST_F(SaveAliceCountdownTest, HalfWayThroughTheLabelTheBarAndTheDrillFollowThePlayedTime) {
    manager->ResetState();
    EXPECT_EQ(Label(), "");
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    manager->SetTime(90);
    EXPECT_EQ(Label(), "01:30") << "the whole countdown once it is set";
    // The argument is the time to add, not the total. After 45.2 of 90 seconds 44.8 are left, the
    // bar stands near 0.498 and the drill's target near 1.996, a little past the middle between 3
    // and 1.
    manager->OnPlayingTick(45.2f);
    EXPECT_EQ(Label(), "00:44");
    EXPECT_NEAR(Bar(), 1.0f - 45.2f / 90.0f, 1e-5f);
    EXPECT_NEAR(drill->m_targetPos, 3.0f - 2.0f * 45.2f / 90.0f, 1e-5f);
    EXPECT_FALSE(manager->IsTimeout());
    // Adding 100 would give 145.2. The played time is held at 90, so the label, the bar and the
    // drill can't run past their ends.
    manager->OnPlayingTick(100.0f);
    EXPECT_FLOAT_EQ(manager->m_playTime, 90.0f) << "the played time stops at the countdown";
    EXPECT_TRUE(manager->IsTimeout());
    EXPECT_EQ(Label(), "00:00");
    EXPECT_FLOAT_EQ(Bar(), 0.0f);
}

TEST_F(SaveAliceCountdownTest, ACountdownOfZeroSecondsIsOverAtOnceWithoutDividingByZero) {
    manager->ResetState();
    // The played share would be 0 divided by 0. It is taken as 1 instead, so the label, the bar
    // and the timeout agree that the time is gone even before the first tick.
    manager->SetTime(0);
    EXPECT_TRUE(manager->IsTimeout()) << "over at the first check";
    EXPECT_FLOAT_EQ(manager->PlayedShare(), 1.0f);
    EXPECT_FLOAT_EQ(Bar(), 0.0f) << "the bar shows the time as gone, not a share of nothing";
    EXPECT_EQ(Label(), "00:00");
    manager->OnPlayingTick(1.0f / 60.0f);
    // A NaN share would pass silently into the drill's position, so the target is checked for that
    // before it is compared with the end.
    EXPECT_FALSE(std::isnan(drill->m_targetPos));
    EXPECT_FLOAT_EQ(drill->m_targetPos, drill->m_endPos) << "the drill goes all the way";
    EXPECT_TRUE(manager->m_isTriggerAlarm);
    EXPECT_FLOAT_EQ(Bar(), 0.0f);
}

TEST_F(SaveAliceCountdownTest, TheDrillCreepsATenthPerFrameAndDrillsBackInOneAndAHalfSeconds) {
    drill->SetTarget(1.0f);
    // Five frames at 0.1 take the drill from 3.0 to 2.5. The remaining 1.5 needs 15 frames, so the
    // 20 that follow also prove that it stops on the target and doesn't overshoot.
    Engine::Runtime::RunFrames(5);
    EXPECT_NEAR(drill->m_drillMoveTransform->localPosition().x, 2.5f, 1e-4f) << "at most 0.1 a frame";
    Engine::Runtime::RunFrames(20);
    EXPECT_FLOAT_EQ(drill->m_drillMoveTransform->localPosition().x, 1.0f) << "and exactly onto its target";
    EXPECT_FALSE(drill->IsDrillAtStartPos());
    drill->MoveBackDrills();
    // At 60 frames a second the way back takes 90 frames. The checks after 80 and after 91 frames
    // enclose that moment and leave one frame for rounding.
    Engine::Runtime::RunFrames(80);
    EXPECT_FALSE(drill->IsDrillAtStartPos()) << "not home before 1.5 s";
    Engine::Runtime::RunFrames(11);
    EXPECT_TRUE(drill->IsDrillAtStartPos());
    EXPECT_FLOAT_EQ(drill->m_drillMoveTransform->localPosition().x, 3.0f);
    // Ends the way back as well as restoring the target; otherwise a new round would begin with
    // the drill still in its return state.
    drill->ResetState();
    EXPECT_FALSE(drill->m_isMovebackState);
    EXPECT_FLOAT_EQ(drill->m_targetPos, 3.0f);
}

TEST_F(SaveAliceCountdownTest, AliceAskedForTheStateSheIsInChangesNothing) {
    auto* alice = Engine::GameObject::Create("Alice")->AddComponent<AliceCharacter>();
    auto data = std::make_shared<Engine::SkeletonData>();
    // The states are found in the skeleton by these names, so the test data has to supply them. A
    // length of one second keeps the idle loop running while its successor is queued.
    for (const char* name : {"idle", "nervous", "win", "fail"}) {
        Engine::SkeletonAnimationData animation;
        animation.name = name;
        animation.duration = 1.0f;
        data->animations.push_back(animation);
    }
    alice->m_skeleton = alice->gameObject()->AddComponent<Engine::SkeletonAnimation>(data);
    alice->PlayAnimation(Alice::Idle, true);
    alice->PlayAnimation(Alice::Nervous, false);
    auto nervous = alice->m_skeleton->state().GetCurrent(0);
    // Without the instant flag the current entry stays on the track: it loses its loop, so that it
    // can end, is sped up, and the new animation waits behind it as next. That is why the idle
    // entry is inspected here under the name of the state asked for.
    ASSERT_NE(nervous, nullptr);
    EXPECT_FALSE(nervous->loop()) << "the idle loop before it ends, three times as fast";
    EXPECT_FLOAT_EQ(nervous->timeScale(), AliceCharacter::kReplacedTimeScale);
    ASSERT_NE(nervous->next(), nullptr);
    EXPECT_EQ(nervous->next()->animationName(), "nervous");
    const auto queued = nervous->next();
    alice->PlayAnimation(Alice::Nervous, false);
    // The same entry object must still be waiting. Comparing names would not notice a second
    // nervous entry that had replaced the first.
    EXPECT_EQ(alice->m_skeleton->state().GetCurrent(0)->next(), queued) << "nothing queued again";
    EXPECT_EQ(alice->m_curState, Alice::Nervous);
    alice->PlayAnimation(Alice::Idle, true);
    EXPECT_EQ(alice->m_skeleton->state().GetCurrent(0)->animationName(), "idle") << "instantly: the track starts over";
}

// Whole rescue levels, frame by frame.

/// One row of two colours; a shot of colour 1 at (1, 0) clears the board.
constexpr const char* kRescueLevel = R"({"bubbleColors":[1],"ballCount":3,"scores":[10,20,30],"bubbles":[
    {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":0,"y":0},"kindType":1,"color":1}]})";

/// A win panel that answers Next at once and is gone once closed.
class NextWinPanel : public ILevelPanel {
public:
    int completionCode() const override { return static_cast<int>(WinPanelCode::Next); }
    void Close(bool) override { closed = true; }
    bool Exists() const override { return !closed; }
    bool closed = false;
};

// Stands in for the level scene and writes its calls down as text, so that a test can count how
// often something happened. Only the panel manager is real, because the rescue panels have to
// open, animate and take presses.
class RescueScene : public ILevelScene {
public:
    std::shared_ptr<ILevelPanel> OpenWinPanel(BubbleGame&, bool nextLevelIsMiniGame) override {
        Add(nextLevelIsMiniGame ? "Open Win mini game" : "Open Win");
        // With no panel returned the win sequence has nothing to wait for and goes on to the map.
        // A test that needs Next pressed sets the flag before the level starts.
        return winPanelAnswersNext ? std::make_shared<NextWinPanel>() : nullptr;
    }
    bool winPanelAnswersNext = false;
    void StartAlarmBlink() override { Add("AlarmOn"); }
    void StopAlarmBlink() override { Add("AlarmOff"); }
    // The volume is written in tenths: a fade to 0.2 is recorded as "Music 2" and one to full
    // volume as "Music 10".
    void FadeMusicTo(float volume) override { Add("Music " + std::to_string(static_cast<int>(std::lround(volume * 10)))); }
    void PlayMusic(BubbleGameModeType mode) override { Add(mode == BubbleGameModeType::SaveAlice ? "MiniGameMusic" : "GameMusic"); }
    Morvu::ScenePanelManager* PanelManager() const override { return panels; }
    std::shared_ptr<IRevivePanel> OpenRevivePanel(BubbleGame&, int) override {
        Add("OpenRevivePanel");
        return nullptr;
    }

    void Add(const std::string& call) { calls.push_back(call); }
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

    Morvu::ScenePanelManager* panels = nullptr;
    std::vector<std::string> calls;
};

// Keeps outside effects away from the results: there is no win delay, lives are unlimited so that
// a retry costs nothing, and a level win pays no coins, so a gain of coins has to come from the
// rescue win panel.
class RescueServices : public ILevelServices {
public:
    void ShowInterstitial(const std::string&) override {}
    void RequestBannerHide(const void*) override {}
    int GetWinCoinForLevel(const LevelName&, int) const override { return 0; }
    bool IsUnlimitedLives() const override { return true; }
    float WinDelay() const override { return 0.0f; }
    void ShowLevelMap(std::shared_ptr<LevelMapStartContext> context) override { mapContext = std::move(context); }

    // Stays null until the game asks for the level map, so tests use it both as the sign that the
    // level is over and to read how it ended.
    std::shared_ptr<LevelMapStartContext> mapContext;
};

class SaveAliceModeTest : public TestSupport::ShotFixture {
protected:
    static constexpr int kRescueGroup = 1;

    void SetUp() override {
        // The base fixture creates the game, so it has to run before anything is attached to it.
        ShotFixture::SetUp();
        game->m_scene = &m_scene;
        game->m_services = &m_services;
        // The statistic holds a services pointer of its own; setting the game's alone would leave
        // this one unset.
        game->m_levelStatistic->m_services = &m_services;
        SaveAlice_FailPanel::RegisterTemplate();
        SaveAlice_StopPanel::RegisterTemplate();
        SaveAlice_WinPanel::RegisterTemplate();
        m_scene.panels = Engine::GameObject::Create("Panels", &game->transform())->AddComponent<Morvu::ScenePanelManager>();
        m_scene.panels->AddPanelTemplate<SaveAlice_FailPanel>();
        m_scene.panels->AddPanelTemplate<SaveAlice_StopPanel>();
        m_scene.panels->AddPanelTemplate<SaveAlice_WinPanel>();

        Engine::GameObject* app = Engine::GameObject::Create("App");
        m_levels = app->AddComponent<Morvu::LevelManager>();
        m_rescue = app->AddComponent<SaveAliceLevelManager>();
        m_player = app->AddComponent<Morvu::Player>();
        Engine::Runtime::Frame();
        m_levels->AddLevel(Group("Main", 12), 0);
        m_levels->AddLevel(Group("DuviRevad", 2), kRescueGroup);
        SaveAliceLevelDef settings;
        // Level 0 has three seconds and unlimited shots, which makes it quick to lose on time.
        // Level 1 has sixty seconds and limited shots, for winning early or running out of
        // bubbles. There is one entry per level of the group, as the manager requires before it
        // takes the settings.
        settings.levelDefs = std::vector<SaveAliceLevelDef::LevelDef>{{3, true}, {60, false}};
        settings.triggerDefs = {{9, 0}, {10, 1}};
        settings.m_levelName = "DuviRevad";
        m_rescue->TakeSettings(settings);
        ASSERT_TRUE(m_rescue->HasData());
        // This flag is static and outlives the game, so it is cleared both here and in TearDown to
        // keep one test's start from affecting another's.
        BubbleGame::s_sceneIsStarted = false;
    }
    void TearDown() override {
        BubbleGame::s_sceneIsStarted = false;
        ShotFixture::TearDown();
    }

    static Morvu::GameLevelContainer Group(const std::string& name, int count) {
        Morvu::GameLevelContainer group;
        group.m_levelName = name;
        for (int i = 0; i < count; ++i) {
            std::string error;
            const Json record{{"type", "BubbleLevelDefAsset"}, {"levelType", 0}, {"levelDef", Json::parse(kRescueLevel)}};
            group.m_levels.push_back(BubbleLevelDefAsset::FromRecord(record, error));
            // An EXPECT and not an ASSERT, because the fatal form returns without a value and
            // can't be used in a function that returns one.
            EXPECT_NE(group.m_levels.back(), nullptr) << error;
        }
        return group;
    }

    /// Starts a rescue level as the map or the win panel does, with only its name, and runs until it plays.
    void Play(int index) {
        m_levels->UnlockLevel(LevelName(kRescueGroup, index));
        auto param = std::make_shared<BubbleGameStartParam>();
        param->levelName = LevelName(kRescueGroup, index);
        game->StartGame(param);
        ASSERT_TRUE(StepUntilStarted());
    }
    bool StepUntilStarted() {
        // Both conditions are needed: a level that has started may still be paused, and in that
        // state the countdown doesn't advance.
        return Engine::Runtime::RunUntil([this] { return game->m_gameContext->gameIsStarted && !game->m_gameContext->gameIsPaused; }, 900);
    }
    SaveAliceManager* Rescue() const { return game->m_saveAliceManager; }
    std::string Label() const { return Rescue()->m_timeLabel != nullptr ? Rescue()->m_timeLabel->text() : ""; }
    template <typename Panel>
    Panel* Open() const {
        Panel* panel = m_scene.panels->GetActivePanel<Panel>();
        // The manager may still name a panel whose object is switched off, so only an active one
        // counts as open.
        return panel != nullptr && panel->gameObject()->activeSelf() ? panel : nullptr;
    }
    template <typename Panel>
    Panel* StepUntilOpen(int frames = 600) {
        Panel* panel = nullptr;
        // The panel is looked up anew at each check and must also have finished its opening,
        // because presses during the opening are not what the tests are about. The result is null
        // if no such panel is open at the last check.
        Engine::Runtime::RunUntil([&] { return (panel = Open<Panel>()) != nullptr && panel->IsShowCompleted(); }, frames);
        return panel;
    }
    int Coins() const { return m_player->m_inventory->GetItem(Morvu::GameItemName::Name::Coin)->value; }

    /// A bare manager shows nothing; a label and a bar let the test read what it shows.
    void GiveViews() {
        // Call this only after a rescue level has started, since the manager is reached through
        // the game and dereferenced. The views hang below the manager, so they last as long as it
        // does, including across a retry.
        Rescue()->m_timeLabel = Engine::UIBuilder::CreateText("Time", &Rescue()->transform(), Engine::RectPlacement::Fill(), "", 40,
                                                              {1, 1, 1, 1});
        Rescue()->m_timeProgressFillImage =
            Engine::UIBuilder::CreateImage("Bar", &Rescue()->transform(), Engine::RectPlacement::Fill(), {1, 1, 1, 1});
        Rescue()->m_character = Engine::GameObject::Create("Alice", &Rescue()->transform())->AddComponent<AliceCharacter>();
        Rescue()->m_pauseButton = Engine::UIBuilder::CreateButton("Pause", &Rescue()->transform(), Engine::RectPlacement::Fill(),
                                                                  {1, 1, 1, 1}, "", 10, {1, 1, 1, 1});
    }

    RescueScene m_scene;
    RescueServices m_services;
    Morvu::LevelManager* m_levels = nullptr;
    SaveAliceLevelManager* m_rescue = nullptr;
    Morvu::Player* m_player = nullptr;
};

// Only the level's name is passed in, so the mode, the sixty seconds and the limited ammunition
// must all have been looked up from the rescue settings of index 1.
TEST_F(SaveAliceModeTest, ARescueLevelStartsInTheRescueModeWithItsCountdownAndNoRevive) {
    Play(1);
    const GameModeContext& mode = *game->m_gameModeContext;
    EXPECT_EQ(mode.currentGameModeType, BubbleGameModeType::SaveAlice);
    EXPECT_EQ(mode.countDownStartTimeInSeconds, 60);
    EXPECT_FALSE(mode.infinityAmmo);
    EXPECT_FALSE(mode.canRevive) << "no revive in the rescue mode";
    EXPECT_EQ(m_scene.Count("MiniGameMusic"), 1);
    ASSERT_NE(Rescue(), nullptr);
    EXPECT_FLOAT_EQ(Rescue()->m_time, 60.0f);
}

TEST_F(SaveAliceModeTest, TheTimeRunsOutTheFailPanelRetriesAndThenQuitsToTheMapAsALoss) {
    Play(0);
    GiveViews();
    SaveAliceManager* rescue = Rescue();
    ASSERT_TRUE(game->m_gameModeContext->infinityAmmo);
    const int started = Engine::Time::frameCount();

    // 1.5 s into the 3 s: no alarm yet; the first tick after half the time starts it, once.
    Engine::Runtime::RunUntil([&] { return rescue->m_playTime >= 1.5f - 1e-4f; }, 200);
    // The alarm needs more than half the time, and the loop stops at the half itself. The small
    // tolerance is there because 1.5 is reached by adding up many frame times, which may end
    // slightly below it.
    EXPECT_EQ(m_scene.Count("AlarmOn"), 0);
    EXPECT_EQ(rescue->m_character->m_curState, Alice::Nervous) << "nervous from the first tick";
    StepFrames(1);
    EXPECT_EQ(m_scene.Count("AlarmOn"), 1);
    // One tick later about 1.48 seconds are left, and the label cuts that to one whole second.
    EXPECT_EQ(Label(), "00:01");

    // The pause stops the countdown.
    game->m_gameContext->gameIsPaused = true;
    const float paused = rescue->m_playTime;
    StepFrames(120);
    EXPECT_FLOAT_EQ(rescue->m_playTime, paused);
    game->m_gameContext->gameIsPaused = false;

    SaveAlice_FailPanel* fail = StepUntilOpen<SaveAlice_FailPanel>();
    ASSERT_NE(fail, nullptr);
    EXPECT_TRUE(log.Contains("Level lost: time is up"));
    // Three seconds are 180 frames and the pause adds 120, so the panel can't be there before 300
    // frames have passed. Were the pause counted as play, it would come sooner.
    EXPECT_GE(Engine::Time::frameCount() - started, 180 + 120) << "three seconds of play, the pause not counted";
    EXPECT_EQ(m_scene.Count("AlarmOn"), 1);
    EXPECT_EQ(m_scene.Count("AlarmOff"), 1) << "the alarm stops for the fail panel";
    EXPECT_EQ(m_scene.Count("Music 2"), 1);
    EXPECT_EQ(rescue->m_character->m_curState, Alice::Fail);
    EXPECT_FALSE(rescue->m_pauseButton->gameObject()->activeSelf());
    EXPECT_EQ(game->m_gameContext->levelResultStatus, Morvu::LevelResultStatus::Lose);

    // Pressed while the panel is still busy, so it must leave no result. Only after the wait below
    // does the same press count.
    fail->OnRetryClick();
    EXPECT_EQ(fail->m_completionCode, SaveAlice_FailPanel::CompletionCode::None) << "the buttons are still popping in";
    Engine::Runtime::RunUntil([&] { return !fail->m_isBusy; }, 120);
    fail->OnRetryClick();
    // Pressed straight after Retry to show that a completion code, once set, isn't overwritten by
    // the other button.
    fail->OnQuitClick();
    EXPECT_EQ(fail->m_completionCode, SaveAlice_FailPanel::CompletionCode::Retry) << "the first press decides";

    // The retry plays the same rescue level again from a full countdown.
    ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return !game->m_gameContext->gameIsStarted; }, 60));
    // The wait before this one is for the old round to end. Without it the started flag of that
    // round would satisfy this call at once, and the checks below would read the finished
    // countdown.
    ASSERT_TRUE(StepUntilStarted());
    EXPECT_EQ(game->m_saveAliceManager, rescue) << "the same mode: the manager stays";
    EXPECT_LT(rescue->m_playTime, 0.1f);
    EXPECT_TRUE(rescue->m_pauseButton->gameObject()->activeSelf());
    // The trigger flag has to be cleared for the retry, or the second round would run without its
    // alarm; the count of two further down depends on it.
    EXPECT_FALSE(rescue->m_isTriggerAlarm);
    EXPECT_EQ(m_scene.Count("Music 10"), 1) << "the music came back";

    // The panel is fetched again because the pointer from the first round need not be the one
    // shown now.
    fail = StepUntilOpen<SaveAlice_FailPanel>();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(m_scene.Count("AlarmOn"), 2);
    Engine::Runtime::RunUntil([&] { return !fail->m_isBusy; }, 120);
    fail->OnQuitClick();
    ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return m_services.mapContext != nullptr; }, 120));
    // Quitting reports a loss and asks for no next level. The win count stays at 0, and that is
    // what keeps the rescue level playable.
    EXPECT_EQ(m_services.mapContext->levelResultStatus, Morvu::LevelResultStatus::Lose);
    EXPECT_FALSE(m_services.mapContext->playNext);
    EXPECT_EQ(m_levels->GetLevel(LevelName(kRescueGroup, 0))->status->winCount, 0);
    EXPECT_TRUE(m_rescue->HasAnyLevelCanPlay()) << "a lost rescue level stays playable";
}

TEST_F(SaveAliceModeTest, TheFailPanelSpeaksThePlayersLanguageAndFollowsAChange) {
    // The language manager is created and given a frame before the level starts, so the panel's
    // first texts are already in the chosen language.
    Morvu::LanguageManager* language = Morvu::LanguageManager::Create();
    Engine::Runtime::Frame();
    language->SetCurrentLanguageCode("fr");
    Play(0);
    GiveViews();
    SaveAlice_FailPanel* fail = StepUntilOpen<SaveAlice_FailPanel>();
    ASSERT_NE(fail, nullptr);
    auto texts = [&] {
        std::vector<Engine::Text*> labels;
        // Inactive children are included, so a label is found even if its object is switched off
        // at that moment.
        fail->gameObject()->GetComponentsInChildren(labels, true);
        std::vector<std::string> all;
        for (Engine::Text* text : labels) all.push_back(text->text());
        return all;
    };
    auto shows = [&](const std::string& wanted) {
        const std::vector<std::string> all = texts();
        return std::find(all.begin(), all.end(), wanted) != all.end();
    };
    StepFrames(120);  // the texts and buttons pop in
    EXPECT_TRUE(shows("Temps écoulé !"));
    EXPECT_TRUE(shows("Rejouer"));
    EXPECT_TRUE(shows("Quitter"));
    // No frame is run between the change and the checks, so the open panel must renew its labels
    // during this call.
    language->SetCurrentLanguageCode("zh-CN");
    EXPECT_TRUE(shows("时间到了！"));
    EXPECT_TRUE(shows("退出"));
    EXPECT_FALSE(shows("Time is up!"));
}

TEST_F(SaveAliceModeTest, AWinBeforeTheTimeRunsOutFreesAliceAndPaysThirtyCoinsOnce) {
    Play(1);
    GiveViews();
    SaveAliceManager* rescue = Rescue();
    StepFrames(30);
    const int coinsBefore = Coins();
    Shoot(Def(BubbleKind::Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    EXPECT_TRUE(log.Contains("Level won"));
    const float playedAtWin = rescue->m_playTime;

    SaveAlice_StopPanel* stop = StepUntilOpen<SaveAlice_StopPanel>();
    ASSERT_NE(stop, nullptr);
    // The win is noticed within a frame of play, so one tick of 1/60 s may still be added after
    // the time was read. More would mean that the countdown runs on behind the panel.
    EXPECT_NEAR(rescue->m_playTime, playedAtWin, 1.0f / 60.0f + 1e-4f) << "the win pauses the countdown";
    EXPECT_FALSE(rescue->IsTimeout());
    EXPECT_EQ(stop->m_saveAliceManager, rescue);
    EXPECT_EQ(m_scene.Count("AlarmOn"), 0);

    // A press in the first 1.5 s after the panel is open is discarded.
    const int opened = Engine::Time::frameCount();
    StepFrames(60);
    stop->OnStopClick();
    Engine::Runtime::RunUntil([&] { return stop->m_stopButton->interactable() && !stop->m_isStopClick; }, 120);
    // The 1.5 seconds are 90 frames; one less is accepted to allow for rounding and for the frame
    // in which the panel was first seen.
    EXPECT_GE(Engine::Time::frameCount() - opened, 89);
    // Ten further frames with the button ready show that the early press was dropped and not
    // merely held back until it was allowed.
    StepFrames(10);
    EXPECT_EQ(stop->m_completionCode, SaveAlice_StopPanel::CompletionCode::None) << "the early press did not count";
    stop->OnStopClick();
    const int pressed = Engine::Time::frameCount();
    // The panel may be destroyed once it closes, so it is watched through a Ref that can be
    // tested. The condition asks whether it still exists before it reads the code.
    Engine::Ref<SaveAlice_StopPanel> alive(stop);
    Engine::Runtime::RunUntil([&] { return !alive || alive->m_completionCode != SaveAlice_StopPanel::CompletionCode::None; }, 300);
    EXPECT_EQ(rescue->m_character->m_curState, Alice::Win);
    EXPECT_LE(Engine::Time::frameCount() - pressed, 60) << "no drill to wait for: freed and closed soon after";

    SaveAlice_WinPanel* win = StepUntilOpen<SaveAlice_WinPanel>();
    ASSERT_NE(win, nullptr);
    Engine::Runtime::RunUntil([&] { return win->m_isBusy == 0; }, 10);
    win->OnNextClick();
    StepFrames(2);
    // A second press two frames later tries to collect the reward again. The difference of exactly
    // 30 coins below shows that only one payment went through.
    win->OnNextClick();
    EXPECT_EQ(win->m_completionCode, SaveAlice_WinPanel::CompletionCode::Next);
    ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return m_services.mapContext != nullptr; }, 600));
    EXPECT_EQ(Coins() - coinsBefore, 30) << "thirty coins, once";
    EXPECT_EQ(m_services.mapContext->levelResultStatus, Morvu::LevelResultStatus::Win);
    EXPECT_TRUE(m_services.mapContext->playNext);
    EXPECT_EQ(m_levels->GetLevel(LevelName(kRescueGroup, 1))->status->winCount, 1);
    EXPECT_FALSE(m_rescue->HasAnyLevelCanPlay()) << "a won rescue level is no longer playable";
}

TEST_F(SaveAliceModeTest, ARescueLevelOutOfShotsOffersNoReviveButItsFailPanel) {
    Play(1);
    GiveViews();
    // Leaves no bubble after the one now shot. Its colour 2 matches nothing on the board, so the
    // round ends with bubbles still standing and nothing left to shoot.
    queue->m_virtualPlayerBubbleCount = 0;
    Shoot(Def(BubbleKind::Type::Color, 2), {-3, 0});
    ASSERT_TRUE(RunRound());
    SaveAlice_FailPanel* fail = StepUntilOpen<SaveAlice_FailPanel>();
    ASSERT_NE(fail, nullptr);
    EXPECT_TRUE(log.Contains("Level lost: out of bubbles"));
    EXPECT_EQ(m_scene.Count("OpenRevivePanel"), 0) << "no revive in the rescue mode";
    // Far less than the sixty seconds have been played, so the loss can't have come from the
    // countdown.
    EXPECT_LT(Rescue()->m_playTime, 50.0f) << "lost with time left";
}

TEST_F(SaveAliceModeTest, NextOnTheWinPanelOfTheTriggerMainLevelPlaysItsRescueLevel) {
    m_scene.winPanelAnswersNext = true;
    m_levels->UnlockLevel(LevelName(0, 9));
    auto param = std::make_shared<BubbleGameStartParam>();
    param->levelName = LevelName(0, 9);
    game->StartGame(param);
    ASSERT_TRUE(StepUntilStarted());
    Shoot(Def(BubbleKind::Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    // The recorded text differs from that of an ordinary win, which shows that the rescue level
    // was already chosen when the win panel opened.
    ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return m_scene.Count("Open Win mini game") == 1; }, 900));
    ASSERT_TRUE(Engine::Runtime::RunUntil(
        [this] { return game->m_gameModeContext->currentGameModeType == BubbleGameModeType::SaveAlice; }, 300));
    // The switch of mode is awaited first, because the main level's own started flag could
    // otherwise end this wait too early.
    ASSERT_TRUE(StepUntilStarted());
    EXPECT_EQ(game->m_gameContext->levelName, LevelName(kRescueGroup, 0));
    ASSERT_NE(Rescue(), nullptr);
    EXPECT_FLOAT_EQ(Rescue()->m_time, 3.0f) << "the rescue level's own countdown";
    // The map is where the sequence ends without a Next, so a null context proves that the rescue
    // level followed directly.
    EXPECT_EQ(m_services.mapContext, nullptr) << "played in the same scene";
}

TEST_F(SaveAliceModeTest, WinningTheTriggerMainLevelOffersTheRescueLevelAsNext) {
    m_levels->UnlockLevel(LevelName(0, 9));
    // Asking doesn't unlock anything, so this leaves the rescue level locked and the win below has
    // to open it.
    EXPECT_EQ(m_rescue->GetTriggerLevelName(9), LevelName(kRescueGroup, 0));
    auto param = std::make_shared<BubbleGameStartParam>();
    param->levelName = LevelName(0, 9);
    game->StartGame(param);
    ASSERT_TRUE(StepUntilStarted());
    EXPECT_EQ(game->m_gameModeContext->currentGameModeType, BubbleGameModeType::Classic);
    Shoot(Def(BubbleKind::Type::Color, 1), {1, 0});
    ASSERT_TRUE(RunRound());
    // Without a win panel the sequence goes to the map; the rescue level is open by then.
    ASSERT_TRUE(Engine::Runtime::RunUntil([this] { return m_services.mapContext != nullptr; }, 900));
    EXPECT_TRUE(m_levels->GetLevel(LevelName(kRescueGroup, 0))->status->isUnlock());
    // The second rescue level hangs on a trigger after level 10, which a win of level 9 doesn't
    // reach.
    EXPECT_FALSE(m_levels->GetLevel(LevelName(kRescueGroup, 1))->status->isUnlock()) << "one rescue level per win";
    EXPECT_EQ(m_rescue->GetFirstPlayableLevelName(), LevelName(kRescueGroup, 0));
}

}  // namespace
