/*
 * Runs a level's start sequence against recording fakes and checks which calls come, in which
 * order and how many frames apart. The scene, services, character, booster bar, turret, ring and
 * aim input write into one shared Trace, while the fake panels and shows answer by frame count so
 * that waits have a known length. A test sets its conditions on the context, status or fakes,
 * calls Start to fill the level item and launch the routine, then steps frames until m_done is
 * set. ScrollInTest builds on the same fixture and samples the board's position and speed frame by
 * frame while it scrolls in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/BoosterInfo.h"
#include "board/BubbleGameStartParam.h"
#include "board/ShootBubbleQueue.h"
#include "core/LevelStatus.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/BoosterManager.h"
#include "play/BubbleGame.h"
#include "play/BubbleGameTarget.h"
#include "play/BubbleTurret.h"
#include "play/ILevelScene.h"
#include "play/ILevelServices.h"
#include "play/ILevelStartParts.h"
#include "play/LevelStatistic.h"
#include "play/LoadLevelToBoard.h"
#include "play/MainCharacter.h"
#include "play/PlayerAimInput.h"
#include "support/BoardFixture.h"

namespace {

using namespace Morvu::BubbleGameNS;
using Morvu::LevelName;

/// Every call of the start's receivers, in order, with the frame it came in.
struct Trace {
    // Both vectors grow together, so an index names the same call in each of them; pushing to one
    // alone would break FrameOf.
    void Add(const std::string& call) {
        calls.push_back(call);
        frames.push_back(Engine::Time::frameCount());
    }
    // Finds the first exact match, so a call recorded twice, such as FillSlots, reports its
    // earlier frame. The whole text must match: "LevelStart 1" does not find "LevelStart 1 balls".
    // A result of -1 means the call was not recorded, which tests use to prove that a step was
    // skipped.
    int FrameOf(const std::string& call) const {
        auto it = std::find(calls.begin(), calls.end(), call);
        return it == calls.end() ? -1 : frames[static_cast<size_t>(it - calls.begin())];
    }
    std::vector<std::string> calls;
    std::vector<int> frames;
};

/// A panel that answers `code` once `answerAfter` frames have passed since it opened.
class FakePanel : public IStartPanel {
public:
    // The answer frame is fixed on construction, so the panel has to be built at the moment it
    // opens. Opened in frame 100 with answerAfter 3, it returns 0 up to frame 102 and its code
    // from frame 103 on.
    FakePanel(Trace& trace, std::string name, int code, int answerAfter)
        : m_trace(trace), m_name(std::move(name)), m_code(code), m_answerFrame(Engine::Time::frameCount() + answerAfter) {}
    int completionCode() const override { return Engine::Time::frameCount() >= m_answerFrame ? m_code : 0; }
    void Close(bool) override { m_trace.Add("Close " + m_name); }

private:
    Trace& m_trace;
    std::string m_name;
    int m_code;
    int m_answerFrame;
};

// The flags are public so that a test can change them while the sequence is already running, as
// the video test does between two batches of frames.
class FakeTargetInfoPanel : public ITargetInfoPanel {
public:
    explicit FakeTargetInfoPanel(Trace& trace) : m_trace(trace) {}
    bool isVideoWatch() const override { return videoWatched; }
    bool skipClick() const override { return skipped; }
    bool isPlayingVideo() const override { return playingVideo; }
    void Close(bool) override { m_trace.Add("Close TargetInfoPanel"); }

    bool videoWatched = false;
    bool skipped = false;
    bool playingVideo = false;

private:
    Trace& m_trace;
};

/// A show that runs for a number of frames after it started.
class FakeShow : public IRewardShow {
public:
    // The end frame is counted from construction: a show of 5 frames made in frame 200 runs
    // through frame 204 and has ended in frame 205.
    explicit FakeShow(int frames) : m_endFrame(Engine::Time::frameCount() + frames) {}
    bool IsRunning() const override { return Engine::Time::frameCount() < m_endFrame; }

private:
    int m_endFrame;
};

/// The scene around the start sequence, writing down each start receiver's call; panels and shows answer
/// after a few frames. Without panels it is the scene of a build that has none yet.
class StartScene : public ILevelScene {
public:
    // targetInfo is declared before m_trace and is therefore initialised first, so it takes the
    // constructor's parameter and not the member, which would still be unbound.
    explicit StartScene(Trace& trace) : m_trace(trace), targetInfo(trace) {}

    const std::vector<Morvu::BoosterInfo>* BoosterInfos() const override { return &boosters; }
    void OnGamePreStart() override { m_trace.Add("OnGamePreStart"); }
    void OnGameStarted() override { m_trace.Add("OnGameStarted"); }
    void SetupBackgroundTheme(bool hard) override { m_trace.Add(hard ? "Background hard" : "Background"); }
    void SetupRescuedBirds() override { m_trace.Add("SetupRescuedBirds"); }
    void SetScoreMilestone(const std::vector<int>& scores) override {
        m_trace.Add("SetScoreMilestone " + std::to_string(scores.size()));
    }
    void HideBottomUI(bool animated) override { m_trace.Add(animated ? "HideBottomUI animated" : "HideBottomUI"); }
    void ShowBottomUI() override { m_trace.Add("ShowBottomUI"); }
    void SetupGameTarget(BubbleGame&) override { m_trace.Add("SetupGameTarget"); }
    bool IsSupportBannerLayout() const override { return true; }
    void HideLoadingOverlay() override { m_trace.Add("HideLoadingOverlay"); }
    void StartBlackFadeOut() override { m_trace.Add("OpenScreen"); }
    // With withParts off, the scene returns null and records nothing, so a skipped step leaves no
    // entry in the trace. The other panel openers and Show follow the same rule.
    ITargetInfoPanel* ShowTargetInfoPanel(BubbleGame&) override {
        if (!withParts) return nullptr;
        m_trace.Add("ShowTargetInfoPanel");
        return &targetInfo;
    }
    bool IsSpecialLevelOfferMarked(int index) const override { return std::count(marked.begin(), marked.end(), index) > 0; }
    // The index is kept as well as recorded, so IsSpecialLevelOfferMarked answers true for it on a
    // later start until a test clears the list.
    void MarkSpecialLevelOffer(int index) override {
        marked.push_back(index);
        m_trace.Add("MarkSpecialLevelOffer " + std::to_string(index));
    }
    // The scene owns the panel and hands out a bare pointer, which stays valid until the next
    // opening replaces the panel. A new one is needed for each opening because the answer frame is
    // counted from construction.
    IStartPanel* OpenSpecialLevelOfferPanel() override {
        if (!withParts) return nullptr;
        m_trace.Add("Open SpecialOffer");
        special = std::make_unique<FakePanel>(m_trace, "SpecialOffer", 2, 3);
        return special.get();
    }
    IStartPanel* OpenRandomBoosterPanel() override {
        if (!withParts) return nullptr;
        m_trace.Add("Open RandomBooster");
        random = std::make_unique<FakePanel>(m_trace, "RandomBooster", randomBoosterAnswer, 3);
        return random.get();
    }
    std::shared_ptr<IRewardShow> ShowRewardColorBubble(int count) override {
        return Show("ShowRewardColorBubble " + std::to_string(count));
    }
    std::shared_ptr<IRewardShow> ShowRewardFireElf(int count) override {
        return Show("ShowRewardFireElf " + std::to_string(count));
    }
    std::shared_ptr<IRewardShow> ShowUnlockSuperShooter() override { return Show("ShowUnlockSuperShooter"); }
    std::shared_ptr<IRewardShow> ShowRewardBooster(const std::vector<BubbleDef>& list) override {
        return Show("ShowRewardBooster " + std::to_string(list.size()));
    }
    bool HasStartupTutorials() const override { return withParts; }
    // Waits one frame between its two entries, so the trace shows whether the sequence waited for
    // the tutorials to finish: OnGameStarted has to come after "Tutorials done".
    Engine::Routine ShowStartupTutorialCo(LevelName) override {
        m_trace.Add("Tutorials");
        co_await Engine::NextFrame();
        m_trace.Add("Tutorials done");
    }

    bool withParts = true;
    int randomBoosterAnswer = 1;
    std::vector<Morvu::BoosterInfo> boosters;
    std::vector<int> marked;
    FakeTargetInfoPanel targetInfo;
    std::unique_ptr<FakePanel> special;
    std::unique_ptr<FakePanel> random;

private:
    // Common path of the four reward shows: null without parts, otherwise a trace entry and a show
    // of 5 frames. The timing test counts on that 5, so changing it here means changing the sum
    // there.
    std::shared_ptr<IRewardShow> Show(const std::string& call) {
        if (!withParts) return nullptr;
        m_trace.Add(call);
        return std::make_shared<FakeShow>(5);
    }
    Trace& m_trace;
};

/// The outside services, writing down what they are told; a video is ready for the random booster.
class StartServices : public ILevelServices {
public:
    explicit StartServices(Trace& trace) : m_trace(trace) {}
    void VisitGameScreen() override { m_trace.Add("VisitGameScreen"); }
    // Builds the entry from the target type and the two flags, for example "LevelStart 1 balls"
    // when only balls is set. It also notes how many shots the turret holds at this moment, which
    // AddedShots later subtracts to find what the hand-outs added.
    void LevelStart(const LevelName&, const Morvu::LevelStatus&, int targetType,
                    const std::vector<BubbleGamePreBoosterType>&, bool balls, bool booster) override {
        m_trace.Add("LevelStart " + std::to_string(targetType) + (balls ? " balls" : "") + (booster ? " booster" : ""));
        shotsAtLevelStart = turret != nullptr ? turret->GetBubbleCount() : 0;
    }
    void LevelComplete(const LevelCompleteReport& report) override { completes.push_back(report); }
    void ShowSpecialLevelOffer(int index) override { m_trace.Add("ShowSpecialLevelOffer " + std::to_string(index)); }
    int GetLivesCount() const override { return 4; }
    int GetCoinCount() const override { return 250; }
    void ShowInterstitial(const std::string& page) override { m_trace.Add("Interstitial " + page); }
    // A video is ready just for the page "retry"; a query for another page gets false even while
    // videoReady is set.
    bool HasRewardVideo(const std::string& page) const override { return videoReady && page == "retry"; }
    void RequestBannerShow(const void*, bool top) override { m_trace.Add(top ? "BannerShow top" : "BannerShow bottom"); }
    void RequestBannerHide(const void*) override { m_trace.Add("BannerHide"); }
    bool CanDoCollection() const override { return canDoCollection; }
    bool IsTreasureActivityStarted() const override { return treasureStarted; }

    bool videoReady = true;
    bool canDoCollection = false;
    bool treasureStarted = false;
    std::vector<LevelCompleteReport> completes;
    BubbleTurret* turret = nullptr;
    int shotsAtLevelStart = 0;

private:
    Trace& m_trace;
};

// These overrides replace the base behaviour and just record. They use trace without a check, so
// it must be set right after the component is added, as SetUp does.
class StartCharacter : public MainCharacter {
public:
    void SetupForEntryAnimation() override { trace->Add("Character SetupForEntry"); }
    void ShowEntryAnimation() override { trace->Add("Character Entry"); }
    // Only the instant switch to idle is written down; other states and blended switches would add
    // entries that the exact list of calls does not expect.
    void PlayAnimation(State state, bool instant) override {
        if (state == State::Idle && instant) trace->Add("Character Idle");
    }
    Trace* trace = nullptr;
};

class StartBoosterBar : public BoosterManager {
public:
    void UpdateBoosterView() override { trace->Add("UpdateBoosterView"); }
    Trace* trace = nullptr;
};

/// The turret with its slots, ring and label, writing down what the start asks of it.
class StartTurret : public BubbleTurret {
public:
    // Records first and then runs the real turret code, as the other overrides here do, so slots,
    // labels and counts really change and the tests can check them after the run.
    void SetupShootQueue(int32_t seed, std::span<const uint8_t> colors, std::span<const uint8_t> shots,
                         int32_t moves) override {
        trace->Add("SetupShootQueue " + std::to_string(moves));
        BubbleTurret::SetupShootQueue(seed, colors, shots, moves);
    }
    void HidePlayerCount() override {
        trace->Add("HidePlayerCount");
        BubbleTurret::HidePlayerCount();
    }
    void ShowPlayerCount() override {
        trace->Add("ShowPlayerCount");
        BubbleTurret::ShowPlayerCount();
    }
    void ShowPlayerBubbleCount() override {
        trace->Add("ShowPlayerBubbleCount");
        BubbleTurret::ShowPlayerBubbleCount();
    }
    void FillSlots() override {
        trace->Add("FillSlots");
        BubbleTurret::FillSlots();
    }
    void SetSuperShooterUnlockState(bool unlock) override {
        // The check is needed because AddTurret builds and lays out the turret before it sets
        // trace. The other overrides have no such check and must not be reached before that.
        if (trace != nullptr) trace->Add(unlock ? "UnlockSlot3" : "LockSlot3");
        BubbleTurret::SetSuperShooterUnlockState(unlock);
    }
    Trace* trace = nullptr;
};

class StartRing : public TurretRingEffect {
public:
    void Show() override {
        trace->Add("Ring Show");
        TurretRingEffect::Show();
    }
    Trace* trace = nullptr;
};

/// The aim input, noting where its start was put and how the turret stood when it opened.
class StartAimInput : public PlayerAimInput {
public:
    void SetStartPosition(Engine::Vector2 position) override {
        trace->Add("AimStart");
        start = position;
        PlayerAimInput::SetStartPosition(position);
    }
    void EnableInput() override {
        trace->Add("EnableInput");
        // Taken before the base class opens the input, so it shows the turret as the player would
        // first meet it: a bubble in the front slot and no fill still under way.
        frontLoadedWhenEnabled = turret->IsSlotHasBubble(0) && !turret->IsBusy();
        PlayerAimInput::EnableInput();
    }
    Trace* trace = nullptr;
    BubbleTurret* turret = nullptr;
    Engine::Vector2 start{};
    bool frontLoadedWhenEnabled = false;
};

/// The level controller with its start sequence open to the test.
class StartGame : public BubbleGame {
public:
    using BubbleGame::GameStartCo;
    // The record of steps already logged is static and outlives a single test. Without clearing
    // it, a step skipped by an earlier test in the same process would not be logged again and the
    // counts would be off.
    static void ForgetSkippedSteps() { s_skippedStepsLogged.clear(); }
};

// Three bubbles in two rows with 20 shots. The three scores give the "SetScoreMilestone 3" entry,
// and the ball count gives "SetupShootQueue 20".
constexpr const char* kShortLevel = R"({"bubbleColors":[1,2],"ballCount":20,"scores":[100,200,300],"bubbles":[
    {"pos":{"x":-1,"y":0},"kindType":1,"color":1},
    {"pos":{"x":0,"y":0},"kindType":1,"color":2},
    {"pos":{"x":0,"y":-1},"kindType":1,"color":1}]})";

/// A level of `rows` rows, one colour bubble per row.
std::string TallLevel(int rows) {
    std::string json = R"({"bubbleColors":[1,2],"ballCount":20,"bubbles":[)";
    for (int y = 0; y < rows; ++y) {
        if (y > 0) json += ",";
        json += R"({"pos":{"x":0,"y":)" + std::to_string(-y) + R"(},"kindType":1,"color":)" + std::to_string(1 + y % 2) + "}";
    }
    return json + "]}";
}

class LevelStartTest : public TestSupport::BoardFixture {
protected:
    // The game must be a StartGame, because Run casts the fixture's pointer to that type without a
    // check.
    Morvu::BubbleGameNS::BubbleGame* AddBubbleGame(Engine::GameObject& root) override {
        return root.AddComponent<StartGame>();
    }
    /// The whole turret; its ring is a recording one with the built ring's parts.
    BubbleTurret* AddTurret(Engine::Transform& parent) override {
        auto* started = Engine::GameObject::Create("Turret", &parent)->AddComponent<StartTurret>();
        started->BuildParts();
        TurretRingEffect& built = *started->m_ringEffect;
        // The recording ring goes on the same object as the built one and takes over its
        // references. This has to happen before the built ring is destroyed and before SetupLayout
        // runs, so that the layout already works with the replacement.
        auto* ring = built.gameObject()->AddComponent<StartRing>();
        ring->m_ringTransform = built.m_ringTransform;
        ring->m_slotTransforms = built.m_slotTransforms;
        ring->m_ctrlTransform = built.m_ctrlTransform;
        ring->m_bubbleCountLabelTr = built.m_bubbleCountLabelTr;
        ring->m_fistSlotBase = built.m_fistSlotBase;
        ring->m_turret = started;
        ring->trace = &m_trace;
        Engine::Destroy(&built);
        started->m_ringEffect = ring;
        started->SetupLayout();
        // Set last, so nothing done while building and laying out the turret ends up in a trace.
        started->trace = &m_trace;
        return started;
    }
    void SetUp() override {
        // The base fixture comes first, since the lines below already use the game and the turret
        // it provides.
        BoardFixture::SetUp();
        game->m_scene = &m_scene;
        game->m_services = &m_services;
        auto* character = Engine::GameObject::Create("Character", &game->transform())->AddComponent<StartCharacter>();
        character->trace = &m_trace;
        game->m_mainCharacter = character;
        auto* bar = Engine::GameObject::Create("BoosterBar", &game->transform())->AddComponent<StartBoosterBar>();
        bar->trace = &m_trace;
        game->m_boosterManager = bar;
        // The one booster on offer, unlocked at level 3. The random booster table relies on it:
        // index 4 gets the offer, indices 2 and 1 do not.
        Morvu::BoosterInfo bomb;
        bomb.bubbleDef.kindType = BubbleKind::Type::BigBomb;
        bomb.unlockLevel = 3;
        m_scene.boosters = {bomb};
        m_services.turret = turret;
        m_aim = Engine::GameObject::Create("AimInput", &game->transform())->AddComponent<StartAimInput>();
        m_aim->trace = &m_trace;
        m_aim->turret = turret;
        game->m_aimInput = m_aim;
    }

    /// Prepares the context as a start of `level` leaves it, then runs the start sequence to its end.
    void Start(const std::string& levelJson, LevelName name = LevelName::InvalidLevelName, bool hard = false) {
        // The reset comes before the level item is filled in, and the trace is emptied after it,
        // so calls made by the reset do not count. The trace is assigned in place, which keeps the
        // references and pointers held by the fakes valid. Settings a test made beforehand, such
        // as preBoosters or infinityAmmo, are expected to outlast the reset.
        game->ResetGame();
        m_trace = Trace();
        BubbleGameContext& context = *game->m_gameContext;
        m_item = std::make_shared<Morvu::LevelItemData>();
        m_item->levelDef = ParseLevel(levelJson);
        m_item->levelName = name;
        // The item points at the fixture's own status, so a test can set loseCount before the
        // start and read playCount after it.
        m_item->status = &m_status;
        m_item->isHardLevel = hard;
        context.levelItem = m_item;
        context.levelName = name;
        m_done = false;
        game->StartRoutine(Run());
    }
    // Wraps the sequence so that its end becomes visible: m_done turns true only after GameStartCo
    // has run to completion, including its waits.
    Engine::Routine Run() {
        co_await static_cast<StartGame*>(game)->GameStartCo();
        m_done = true;
    }
    /// Shots added since the level's statistic started, in the queue and the turret's slots.
    int AddedShots() const { return turret->GetBubbleCount() - m_services.shotsAtLevelStart; }
    // The limit keeps a sequence that hangs from blocking the test run. At the 60 frames per
    // second the timing tests count with, 1200 frames are 20 seconds.
    bool RunToEnd(int frames = 1200) { return Engine::Runtime::RunUntil([this] { return m_done; }, frames); }

    // Declared ahead of the scene and the services because both are constructed with a reference
    // to it.
    Trace m_trace;
    StartScene m_scene{m_trace};
    StartServices m_services{m_trace};
    Morvu::LevelStatus m_status;
    std::shared_ptr<Morvu::LevelItemData> m_item;
    StartAimInput* m_aim = nullptr;
    bool m_done = false;
};

TEST_F(LevelStartTest, EveryStepRunsInItsOrderWithOffersHandOutsAndTutorials) {
    BubbleGameContext& context = *game->m_gameContext;
    context.startParam = std::make_shared<BubbleGameStartParam>();
    // This flag accounts for the first entry in the expected list, the interstitial for the page
    // "success".
    context.startParam->showInterstitialOnStartupCauseByWin = true;
    context.preBoosters = {BubbleGamePreBoosterType::FiveColorBubble, BubbleGamePreBoosterType::FireElf,
                           BubbleGamePreBoosterType::SuperShoot};
    // A lost, hard level with a video ready meets the conditions for both the special offer and
    // the random booster, so both panels appear in one run.
    m_status.loseCount = 2;
    m_scene.targetInfo.videoWatched = true;
    Start(kShortLevel, LevelName(0, 4), true);
    ASSERT_TRUE(RunToEnd());

    // Compares the complete list, so an added, missing or moved call fails the test. The 10 colour
    // bubbles are 5 from the FiveColorBubble booster and 5 from the video watched in the target
    // panel. FillSlots comes twice: once for the first load, and again after slot 3 is unlocked.
    EXPECT_EQ(m_trace.calls,
              (std::vector<std::string>{"Interstitial success", "VisitGameScreen", "BannerHide", "OnGamePreStart",
                                        "SetupShootQueue 20", "Background hard", "Character SetupForEntry",
                                        "Character Idle", "UpdateBoosterView", "SetScoreMilestone 3", "HideBottomUI",
                                        "SetupRescuedBirds", "SetupGameTarget", "OpenScreen", "HideLoadingOverlay",
                                        "HidePlayerCount", "Character Entry", "ShowTargetInfoPanel", "Ring Show",
                                        "ShowBottomUI", "ShowPlayerCount", "Close TargetInfoPanel",
                                        "LevelStart 1 balls", "AimStart", "HideLoadingOverlay", "ShowPlayerBubbleCount",
                                        "FillSlots", "MarkSpecialLevelOffer 4", "ShowSpecialLevelOffer 4",
                                        "Open SpecialOffer", "Close SpecialOffer", "Open RandomBooster",
                                        "Close RandomBooster", "ShowRewardColorBubble 10", "ShowRewardFireElf 3",
                                        "ShowUnlockSuperShooter", "UnlockSlot3", "FillSlots", "ShowRewardBooster 1",
                                        "Tutorials", "Tutorials done", "OnGameStarted", "EnableInput",
                                        "BannerShow bottom"}));
    EXPECT_EQ(m_status.playCount, 1);
    EXPECT_EQ(context.levelSeed, 1986);
    EXPECT_TRUE(context.gameIsStarted);
    EXPECT_FALSE(context.gameIsPaused);
    EXPECT_TRUE(context.boosterList.empty()) << "the offered booster was handed out";
    EXPECT_EQ(context.watchedRewardVideos,
              (std::vector<Morvu::WatchVideoSource>{Morvu::WatchVideoSource::InGame_GameStart,
                                                    Morvu::WatchVideoSource::RandomBooster}));
    // The panel's video came before the statistic started counting; the random booster's after.
    EXPECT_EQ(game->m_levelStatistic->m_watchVideoCount, 1);
    EXPECT_EQ(game->m_levelStatistic->m_extraBubbleCount, 10);
    EXPECT_EQ(AddedShots(), 10) << "one bubble at a time into the shot queue";
    EXPECT_EQ(m_scene.marked, std::vector<int>{4});
    EXPECT_TRUE(log.Contains("Start Level 5"));
    EXPECT_TRUE(log.Contains("Load Level Completed"));
    EXPECT_EQ(Engine::Physics2D::simulationMode(), Engine::Physics2D::SimulationMode::FixedUpdate);
    EXPECT_TRUE(Engine::Physics2D::autoSyncTransforms());
    // The super shooter's slot was unlocked and loaded with the other two before aiming opened.
    EXPECT_TRUE(turret->m_slot3IsUnlocked());
    for (int slot = 0; slot < BubbleTurret::kSlotCount; ++slot) EXPECT_TRUE(turret->IsSlotHasBubble(slot)) << slot;
    EXPECT_TRUE(m_aim->frontLoadedWhenEnabled);
    EXPECT_TRUE(m_aim->inputEnable());
}

TEST_F(LevelStartTest, TheShotsFillTheTurretBeforeAimingOpensAtTheFrontSlot) {
    Start(kShortLevel, LevelName(0, 4));
    ASSERT_TRUE(RunToEnd());
    // The count is hidden while the board scrolls in and shown again once it rests.
    EXPECT_LT(m_trace.FrameOf("HidePlayerCount"), m_trace.FrameOf("Ring Show"));
    EXPECT_EQ(m_trace.FrameOf("Ring Show"), m_trace.FrameOf("ShowTargetInfoPanel")) << "both within a unit";
    EXPECT_TRUE(turret->m_ringEffect->m_ctrlTransform->gameObject()->activeSelf());
    EXPECT_TRUE(turret->m_playerBubbleCountLabel->gameObject()->activeSelf());
    EXPECT_EQ(turret->m_playerBubbleCountLabel->text(), "20");
    EXPECT_TRUE(turret->IsSlotHasBubble(0));
    EXPECT_TRUE(turret->IsSlotHasBubble(1));
    EXPECT_FALSE(turret->IsSlotHasBubble(2)) << "the third slot stays locked without the super shooter";
    // Two of the 20 shots already sit in slots 0 and 1, so the count has to cover the slots as
    // well as the queue.
    EXPECT_EQ(turret->GetBubbleCount(), 20);
    const Engine::Vector3 front = turret->GetSlotPosition(0);
    EXPECT_EQ(m_aim->start.x, front.x);
    EXPECT_EQ(m_aim->start.y, front.y);
    // The fill runs over several frames; aiming opens only once it is done.
    EXPECT_GT(m_trace.FrameOf("EnableInput"), m_trace.FrameOf("FillSlots"));
    EXPECT_TRUE(m_aim->frontLoadedWhenEnabled);
}

TEST_F(LevelStartTest, InfiniteAmmunitionSetsTheQueueUpWithoutAMoveCount) {
    game->m_gameModeContext->infinityAmmo = true;
    Start(kShortLevel, LevelName(0, 4));
    ASSERT_TRUE(RunToEnd());
    // FrameOf gives -1 for a call that did not come, so 0 or more proves that the queue was set up
    // with 0 moves although the level itself names 20 balls.
    EXPECT_GE(m_trace.FrameOf("SetupShootQueue 0"), 0);
    EXPECT_GE(turret->GetBubbleCount(), BubbleTurret::kInfinityCount);
    EXPECT_TRUE(turret->m_infinityAmmoSignObject->activeSelf()) << "the sign in place of the number";
}

TEST_F(LevelStartTest, TheStepDelaysAreATenthBeforeTheFirstRewardAndAHalfTenthAfter) {
    Start(kShortLevel, LevelName(0, 4));
    ASSERT_TRUE(RunToEnd());
    // The baseline without rewards: the frames from the level report to the tutorials, expected at
    // about 8, which is 2 frames plus 0.1 s or 6 frames.
    const int plain = m_trace.FrameOf("Tutorials") - m_trace.FrameOf("LevelStart 1");

    m_trace = Trace();
    game->m_gameContext->preBoosters = {BubbleGamePreBoosterType::FireElf};
    Start(kShortLevel, LevelName(0, 4));
    ASSERT_TRUE(RunToEnd());
    // The fake show stops running 5 frames after its call, and one more frame lets the sequence
    // move on. With the show in frame 300, elfEnd is 306 and the tutorials are due around frame
    // 309, as 0.05 s is 3 frames.
    const int elfEnd = m_trace.FrameOf("ShowRewardFireElf 3") + 1 + 5;
    EXPECT_EQ(m_trace.FrameOf("ShowRewardFireElf 3") - m_trace.FrameOf("LevelStart 1"), plain)
        << "the first reward waits the whole tenth";
    EXPECT_NEAR(m_trace.FrameOf("Tutorials") - elfEnd, 3, 1) << "0.05 s after a reward";
    EXPECT_NEAR(plain, 2 + 6, 1) << "two frames, then 0.1 s";
}

TEST_F(LevelStartTest, StepsWithoutTheirPartsAreSkippedAndLoggedOnce) {
    m_scene.withParts = false;
    // Has to come before the first start, so that each step named below is logged afresh and
    // counted exactly once.
    StartGame::ForgetSkippedSteps();
    game->m_gameContext->preBoosters = {BubbleGamePreBoosterType::FiveColorBubble, BubbleGamePreBoosterType::SuperShoot};
    m_status.loseCount = 1;
    Start(kShortLevel, LevelName(0, 4), true);
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(game->m_gameContext->gameIsStarted);
    EXPECT_EQ(AddedShots(), 5) << "the extra bubbles still reach the queue without their show";
    EXPECT_FALSE(game->m_gameContext->gameIsPaused);
    for (const char* step : {"no target information panel", "no special level offer panel", "no random booster panel",
                             "no show for the extra colour bubbles", "no show for the super shooter",
                             "no start-of-level tutorials"})
        EXPECT_EQ(log.Count(std::string("Level start: ") + step), 1) << step;

    // The first start marked level 4 as offered. Clearing the list lets the second start reach the
    // offer step again; otherwise the count of one would prove nothing about logging once.
    m_scene.marked.clear();
    Start(kShortLevel, LevelName(0, 4), true);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(log.Count("Level start: no special level offer panel"), 1) << "logged once per run";
    EXPECT_TRUE(game->m_gameContext->gameIsStarted);
}

TEST_F(LevelStartTest, TheRandomBoosterOfferNeedsALostNeverWonLevelAVideoAndAllBoostersUnlocked) {
    // The first row meets every condition and is the one case that shows the offer. The rows after
    // it each change a single field: no loss, a win, no video, a booster already listed, and the
    // level indices 2 and 1.
    const struct {
        int index, lose, win;
        bool video;
        bool boosterListed;
        bool shows;
    } cases[] = {
        {4, 1, 0, true, false, true},  {4, 0, 0, true, false, false}, {4, 1, 1, true, false, false},
        {4, 1, 0, false, false, false}, {4, 1, 0, true, true, false}, {2, 1, 0, true, false, false},
        {1, 1, 0, true, false, false},
    };
    BubbleGameContext& context = *game->m_gameContext;
    for (const auto& c : cases) {
        context.levelName = LevelName(0, c.index);
        auto item = std::make_shared<Morvu::LevelItemData>();
        Morvu::LevelStatus status;
        status.loseCount = c.lose;
        status.winCount = c.win;
        item->status = &status;
        context.levelItem = item;
        context.boosterList.clear();
        // An empty definition is enough, as the case is about the list having an entry at all.
        if (c.boosterListed) context.boosterList.push_back(BubbleDef());
        m_services.videoReady = c.video;
        EXPECT_EQ(game->ShouldShowRandomBoosterChoice(), c.shows) << c.index << c.lose << c.win << c.video;
    }
    context.levelName = LevelName::InvalidLevelName;
    EXPECT_FALSE(game->ShouldShowRandomBoosterChoice()) << "an unregistered level";
}

TEST_F(LevelStartTest, AnUnregisteredLevelSkipsTheOffersAndTheTutorialsAndUnlocksTheSuperShooterWithoutItsShow) {
    game->m_gameContext->preBoosters = {BubbleGamePreBoosterType::SuperShoot};
    // Losses and the hard flag would favour the offers, as they do for level index 4, so their
    // absence here comes down to the unregistered name.
    m_status.loseCount = 3;
    Start(kShortLevel, LevelName::InvalidLevelName, true);
    ASSERT_TRUE(RunToEnd());
    for (const char* call : {"Open SpecialOffer", "Open RandomBooster", "Tutorials", "ShowUnlockSuperShooter"})
        EXPECT_EQ(m_trace.FrameOf(call), -1) << call;
    EXPECT_EQ(m_trace.FrameOf("LevelStart 1"), -1) << "an unregistered level is not reported";
}

TEST_F(LevelStartTest, ThePanelStaysTwoSecondsAfterItAppearedButAtLeastSixTenthsLongerUnlessSkipped) {
    // The default name is unregistered, which keeps offers and tutorials out of the run and leaves
    // the panel's own timing to measure.
    Start(kShortLevel);
    ASSERT_TRUE(RunToEnd());
    const int shown = m_trace.FrameOf("ShowTargetInfoPanel");
    const int rest = m_trace.FrameOf("ShowBottomUI");
    const int closed = m_trace.FrameOf("Close TargetInfoPanel");
    // Two seconds are 120 frames and six tenths are 36. If the board rests 30 frames after the
    // panel appeared, the panel stays 90 more; if it rests after 100, only 20 would be left, so
    // the minimum of 36 applies.
    const int expected = std::max(120 - (rest - shown), 36);
    EXPECT_NEAR(closed - rest, expected, 1);

    m_trace = Trace();
    m_scene.targetInfo.skipped = true;
    Start(kShortLevel);
    ASSERT_TRUE(RunToEnd());
    EXPECT_LE(m_trace.FrameOf("Close TargetInfoPanel") - m_trace.FrameOf("ShowBottomUI"), 1) << "a skip ends the wait";
}

TEST_F(LevelStartTest, TheSequenceWaitsWhileThePanelPlaysItsVideo) {
    m_scene.targetInfo.playingVideo = true;
    Start(kShortLevel);
    // 400 frames are more than three times the panel's normal stay of 120, so a panel still open
    // at this point is being held by the video and not by its timer.
    StepFrames(400);
    EXPECT_EQ(m_trace.FrameOf("Close TargetInfoPanel"), -1);
    // The video ends and counts as watched before another frame runs, so the sequence sees both
    // changes together when it goes on.
    m_scene.targetInfo.playingVideo = false;
    m_scene.targetInfo.videoWatched = true;
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(game->m_gameContext->watchedRewardVideos,
              std::vector<Morvu::WatchVideoSource>{Morvu::WatchVideoSource::InGame_GameStart});
    EXPECT_EQ(turret->GetBubbleCount(), 20 + 5) << "the level's shots and the video's";
}

/// The board's bottom position each frame of the scroll-in, from its first move to its rest.
struct ScrollTrace {
    std::vector<float> positions;
    std::vector<float> speeds;
};

class ScrollInTest : public LevelStartTest {
protected:
    // Starts a level and steps it one frame at a time to the end, keeping position and speed from
    // the same frame at the same index. The number of samples is therefore the length of the
    // scroll in frames, which the boost test compares.
    ScrollTrace RunScroll(const std::string& level, bool holdPointer = false) {
        ScrollTrace trace;
        Start(level);
        // Pressed after the start but before the first frame, and held until the loop ends, so the
        // pointer is down for the whole scroll.
        if (holdPointer) Engine::Input::InjectPointerDown({10, 10});
        for (int frame = 0; frame < 1200 && !m_done; ++frame) {
            StepFrames(1);
            const auto* load = game->m_loadLevelToBoard.get();
            // Leaves out frames before the loader exists, before the board first moves and after
            // it has come to rest. The loader is fetched anew in each frame because the running
            // sequence creates it.
            if (load == nullptr || load->m_moveCompleted || load->m_currentSpeed == 0.0f) continue;
            trace.positions.push_back(scroller->GetBoardBottomPosition());
            trace.speeds.push_back(load->m_currentSpeed);
        }
        // Releases the injected pointer so that it does not stay down for whatever runs next.
        if (holdPointer) Engine::Input::InjectPointerUp({10, 10});
        // An EXPECT, because the fatal ASSERT macros return without a value and do not compile in
        // a function that returns one.
        EXPECT_TRUE(m_done);
        return trace;
    }
};

TEST_F(ScrollInTest, AShortBoardEasesUpToItsSpeedSlowsDownNearTheEndAndRestsOnItsTarget) {
    const ScrollTrace trace = RunScroll(kShortLevel);
    const auto* load = game->m_loadLevelToBoard.get();
    ASSERT_NE(load, nullptr);
    // Guards the checks below: with too few samples the loop over neighbouring frames would pass
    // without having tested anything.
    ASSERT_GE(trace.positions.size(), 10u);
    EXPECT_NEAR(scroller->GetBoardBottomPosition(), load->m_bottomRowTarget, 1e-3f);
    // Up all the way, never past the target.
    for (size_t i = 1; i < trace.positions.size(); ++i) {
        EXPECT_GT(trace.positions[i], trace.positions[i - 1]) << i;
        EXPECT_LE(trace.positions[i], load->m_bottomRowTarget + 1e-4f) << i;
    }
    EXPECT_FALSE(load->m_isBoosted);
    // Slowed down within 2 units: the target speed fell to 14 / 1.5.
    EXPECT_GE(load->m_decelerationStartTime, 0.0f);
    // The slowdown divides the full speed of 14 by 1.5, which gives about 9.33.
    EXPECT_NEAR(load->m_targetSpeed, 14.0f / 1.5f, 1e-4f);
    for (float speed : trace.speeds) EXPECT_LE(speed, 14.0f + 1e-4f);
    // The spawning, the top wall, the bottom and the character each have their own flag, so a
    // board that came to rest with one of these stages left out would still fail here.
    EXPECT_TRUE(load->m_spawnCompleted && load->m_topWallShown && load->m_bottomShown && load->m_characterShown);
    // The board-top marker slid down to a cell radius above the top row.
    ASSERT_NE(board->m_boardTopTransform, nullptr);
    EXPECT_TRUE(board->m_boardTopTransform->gameObject()->activeSelf());
    EXPECT_NEAR(board->m_boardTopTransform->localPosition().y,
                board->CubePointToBoardPosition({0, board->m_topRowY}).y + board->m_cellRadius, 1e-3f);
}

TEST_F(ScrollInTest, ATallBoardReachesTheFullSpeedAndTheCharacterEntersFiveUnitsBeforeTheEnd) {
    // Thirty rows give the scroll enough distance to reach its full speed before the slowdown
    // begins; the short board is only checked for not exceeding it.
    const ScrollTrace trace = RunScroll(TallLevel(30));
    const auto* load = game->m_loadLevelToBoard.get();
    ASSERT_NE(load, nullptr);
    EXPECT_NEAR(scroller->GetBoardBottomPosition(), load->m_bottomRowTarget, 1e-3f);
    ASSERT_FALSE(trace.speeds.empty());
    // Looks at the peak because the last samples are already slowed down again, while the first
    // one shows the starting speed.
    EXPECT_NEAR(*std::max_element(trace.speeds.begin(), trace.speeds.end()), 14.0f, 0.05f) << "eased up to 14";
    EXPECT_NEAR(trace.speeds.front(), 6.0f, 0.5f) << "from 6 at the start";
    // The character's entry and the panel come in this order as the board closes in.
    EXPECT_LT(m_trace.FrameOf("Character Entry"), m_trace.FrameOf("ShowTargetInfoPanel"));
    EXPECT_EQ(board->m_bubbles.Count(), 30);
    for (auto* node = board->m_bubbles.First(); node != nullptr; node = node->Next())
        EXPECT_NE(node->Value()->bubbleView, nullptr) << "every row got its view";
}

TEST_F(ScrollInTest, APointerHeldDownBoostsTheScrollOnce) {
    const ScrollTrace plain = RunScroll(TallLevel(30));
    m_trace = Trace();
    const ScrollTrace boosted = RunScroll(TallLevel(30), true);
    const auto* load = game->m_loadLevelToBoard.get();
    EXPECT_TRUE(load->m_isBoosted);
    // 14 times 3 is 42, and divided by 1.5 that leaves 28. If the held pointer boosted a second
    // time, the result would be 84, so this value proves a single boost.
    EXPECT_NEAR(load->m_targetSpeed, 14.0f * 3.0f / 1.5f, 1e-3f) << "boosted once, then slowed down";
    // Both runs scroll the same 30 rows, so fewer samples mean that the boosted board arrived in
    // fewer frames.
    EXPECT_LT(boosted.positions.size(), plain.positions.size());
    EXPECT_NEAR(scroller->GetBoardBottomPosition(), load->m_bottomRowTarget, 1e-3f);
}

}  // namespace
