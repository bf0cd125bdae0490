/*
 * Builds the level map's scene and runs it from set-up to the hand-over to a level. SetupCo sizes
 * the world and waits for the physics scene; ShowSceneCo waits for that, places and shows the map,
 * then starts UnlockNextLevelAndPlayCo. A click on an entry goes through StartLevelCo (lives,
 * start panel, boosters) to PlayLevelCo, which starts the game scene and stops the map. These
 * launch routines hold a LevelMapBusyScope, and the click handlers refuse work while IsBusy, so a
 * routine that passes on to one with its own scope lets go of its own first.
 */
#include "shell/LevelMap.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "board/BubbleGameStartParam.h"
#include "board/LevelMapStartContext.h"
#include "core/GameSceneManager.h"
#include "core/LevelManager.h"
#include "core/PlatformSupport.h"
#include "core/RedDotView.h"
#include "core/ScenePanelManager.h"
#include "core/UILoading.h"
#include "data/AudioManager.h"
#include "data/GameItem.h"
#include "data/Inventory.h"
#include "data/LivesSystem.h"
#include "data/Player.h"
#include "data/InterstitialHelper.h"
#include "data/MorvuAnalytics.h"
#include "data/RewardVideoHelper.h"
#include "data/StarChestSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Input.h"
#include "engine/kernel/Runtime.h"
#include "engine/kernel/Scene.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "play/IBoosterScene.h"
#include "play/SaveAliceLevelManager.h"
#include "shell/App.h"
#include "shell/BuyPreWarBoosterPanel.h"
#include "shell/LevelChestIntroPanel.h"
#include "shell/LevelEntryIndicator.h"
#include "shell/LevelMapPhysics.h"
#include "shell/LevelSceneManager.h"
#include "shell/LevelStartPanel.h"
#include "shell/MapScrollView.h"
#include "shell/StarChestIntroPanel.h"
#include "shell/WorldMap.h"

namespace Morvu::LevelMapNS {

using BubbleGameNS::BubbleGamePreBoosterType;
using BubbleGameNS::LevelMapStartContext;

namespace {
constexpr Engine::Color kSkyColor{0.55f, 0.78f, 0.95f, 1.0f};
/// The indicator's halo around the current entry, as a share of the entry art.
constexpr float kIndicatorScale = 1.3f;
constexpr Engine::Vector2 kEntryArtSize{150.0f, 150.0f};
/// The rescue-mode icon: over the map and under its panels, at the right edge a little above the middle.
constexpr int kEntryIconSortingOrder = 20;
constexpr Engine::Vector2 kMiniGameIconSize{190.0f, 190.0f};
constexpr float kMiniGameIconInset = 24.0f;
constexpr float kMiniGameIconY = 260.0f;
/// The reward-video placement whose availability the red dots follow.
constexpr const char* kRedDotVideoPage = "main";
/// A new run of the engine counts the map's shows from zero again.
const bool s_resetsOnShutdown = [] {
    // Adding the handler is a side effect of initialising the constant, so nothing in the map has
    // to call it.
    Engine::Runtime::ShutdownEvent().Add([] { LevelMap::s_sceneShowCount = 0; });
    return true;
}();
constexpr const char* kWinInterstitialPage = "success";
/// The level-unlock sound: the star chime.
constexpr const char* kLevelUnlockSound = "star";

// The s_isAppInitCompleted hook, when set, answers in place of the App. With neither a hook nor an
// App the answer is false, and SetupCo goes on waiting.
bool AppInitCompleted() {
    if (LevelMap::s_isAppInitCompleted) return LevelMap::s_isAppInitCompleted();
    const App* app = App::Instance();
    return app && app->m_isInitCompleted();
}

// Creates the whole scene under one root and wires the parts together by pointer: the map holds
// its camera, world, indicator, icon and panel manager, and the scroll view and the world map
// share the same content rectangle. Later code relies on this wiring, so a part left out here is
// missing for the scene's whole life.
void BuildLevelMapScene(Engine::Scene&) {
    using Engine::GameObject;
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    GameObject* root = GameObject::Create(LevelSceneManager::kSceneName);
    auto* map = root->AddComponent<LevelMap>();

    GameObject* cameraObject = GameObject::Create("MapCamera", &root->transform());
    cameraObject->transform().setPosition({0, 0, -10});
    map->m_camera = cameraObject->AddComponent<Engine::Camera>();
    map->m_camera->setBackgroundColor(kSkyColor);

    auto* resources = root->AddComponent<LevelMapResources>();
    resources->m_worldMapData = WorldMapData::LoadShipped();
    resources->m_levelItemViewDef = LevelItemViewDefAsset::LoadShipped();
    // The ground below the first page joins it as the last page does; the rest repeat in order.
    resources->m_mapPageArt = {"map/page/3", "map/page/1", "map/page/2", "map/page/3"};
    map->m_mapResources = resources;

    // The main world: a canvas as wide as a page, whatever the window's shape.
    Engine::Canvas* canvas = UIBuilder::CreateCanvas("MainWorld", &root->transform(), "Default", 0);
    canvas->setMatchWidthOrHeight(0.0f);
    map->m_mainWorld = canvas->gameObject();
    Engine::RectTransform* viewport = UIBuilder::CreateRect("WorldRoot", &canvas->transform(), RectPlacement::Fill());
    auto* catcher = viewport->gameObject()->AddComponent<Engine::Image>();
    // The image is invisible but covers the whole viewport, so a drag that begins between two
    // entries still has something to land on.
    catcher->setColor({1, 1, 1, 0});
    map->m_worldRootTransform = viewport;
    auto* scroll = viewport->gameObject()->AddComponent<MapScrollView>();
    scroll->m_canvasGroup = viewport->gameObject()->AddComponent<Engine::CanvasGroup>();
    map->m_worldScrollView = scroll;

    // Makes a rectangle fixed by its bottom centre: y = 0 is the map's lower edge, and added
    // height grows upwards without moving what is already placed. Because both anchors coincide,
    // the size delta set below is the size itself.
    auto bottomStrip = [](const std::string& name, Engine::Transform* parent) {
        Engine::RectTransform* rect = UIBuilder::CreateRect(name, parent, RectPlacement::Centered({}, {0, 0}));
        rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rect->setPivot({0.5f, 0.0f});
        rect->setAnchoredPosition({0, 0});
        return rect;
    };
    Engine::RectTransform* scrollContent = bottomStrip("ScrollContent", &viewport->transform());
    Engine::RectTransform* mapContent = bottomStrip("MapContent", &scrollContent->transform());
    // The map data is in world units and the canvas in pixels, hence the factor.
    const float pageWidth = resources->m_worldMapData.mapSize.x * kPixelsPerUnit;
    scrollContent->setSizeDelta({pageWidth, 0});
    mapContent->setSizeDelta({pageWidth, 0});
    scroll->m_content = scrollContent;

    map->m_worldMap = mapContent->gameObject()->AddComponent<WorldMap>();
    map->m_worldMap->m_scrollContentTransform = scrollContent;
    map->m_worldMap->m_mapContentTransform = mapContent;
    scroll->m_worldMap = map->m_worldMap;

    // The halo is 195 by 195 pixels (150 * 1.3) and waits far left of the map's centre until
    // MoveLevelIndicatorToLastLevel places it.
    Engine::Image* halo = UIBuilder::CreateImage("LevelIndicator", &mapContent->transform(),
                                                 RectPlacement::Centered({-1000, 0}, kEntryArtSize * kIndicatorScale),
                                                 Engine::Color::White());
    halo->setSprite(Engine::ArtCatalogue::Shared().Get("map/entry/current"));
    // The halo lies over the current entry and is larger than it, so as a raycast target it would
    // take the clicks meant for the entry.
    halo->setRaycastTarget(false);
    auto* haloRect = halo->GetComponent<Engine::RectTransform>();
    // The same bottom-centre origin as the map content, so that an entry's map position times
    // kPixelsPerUnit can be used as the halo's anchored position.
    haloRect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    map->m_levelIndicator = halo->gameObject()->AddComponent<LevelEntryIndicator>();
    map->m_levelIndicator->m_transform = haloRect;

    // The rescue-mode icon at the right edge, over the map.
    Engine::Canvas* icons = UIBuilder::CreateCanvas("EntryIcons", &root->transform(), "UI", kEntryIconSortingOrder);
    // The icon is drawn through the map's camera, so it disappears whenever that camera is
    // switched off.
    icons->setWorldCamera(map->m_camera);
    Engine::Image* face = UIBuilder::CreateImage("MiniGameEntryIcon", &icons->transform(),
                                                 RectPlacement::Centered({0, 0}, kMiniGameIconSize), Engine::Color::White());
    face->setSprite(Engine::ArtCatalogue::Shared().Get("ui/button_orange"));
    auto* faceRect = face->GetComponent<Engine::RectTransform>();
    // Anchor and pivot both sit at the middle of the right edge: the icon's right side stays 24
    // pixels inside the screen and its centre 260 above the middle, whatever the screen's width.
    faceRect->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    faceRect->setPivot({1.0f, 0.5f});
    faceRect->setAnchoredPosition({-kMiniGameIconInset, kMiniGameIconY});
    Engine::Image* alice = UIBuilder::CreateImage("Icon", &face->transform(), RectPlacement::Centered({0, 22}, {110, 116}),
                                                  Engine::Color::White());
    alice->setSprite(Engine::ArtCatalogue::Shared().Get("rescue/alice_head"));
    // Picture and label let clicks through to the face beneath them, which carries the button.
    alice->setRaycastTarget(false);
    UIBuilder::CreateText("Label", &face->transform(), RectPlacement::Centered({0, -62}, {170, 44}), "Rescue", 34,
                          Engine::Color::White())
        ->setRaycastTarget(false);
    auto* iconButton = face->gameObject()->AddComponent<Engine::Button>();
    Engine::Ref<LevelMap> mapRef(map);
    // The handler holds a Ref rather than a raw pointer, so a click after the map is destroyed
    // finds null and does nothing.
    iconButton->onClick.Add([mapRef] {
        if (LevelMap* target = mapRef.get()) target->PlayMiniGame();
    });
    map->m_miniGameIcon = icons->gameObject();
    // Hidden until ShowSceneCo calls UpdateMiniGameIcon, which decides whether there is a rescue
    // level to play.
    icons->gameObject()->SetActive(false);

    map->m_scenePanelManager = GameObject::Create("Panels", &root->transform())->AddComponent<ScenePanelManager>();
    map->m_scenePanelManager->m_cameraForUI = map->m_camera;
    // These are the panel types the map's routines ask this manager for. A type not added here has
    // no template, and the routines then log an error and give up.
    map->m_scenePanelManager->AddPanelTemplate<LevelChestIntroPanel>();
    map->m_scenePanelManager->AddPanelTemplate<StarChestIntroPanel>();
    map->m_scenePanelManager->AddPanelTemplate<LevelStartPanel>();
    map->m_scenePanelManager->AddPanelTemplate<BuyPreWarBoosterPanel>();
}
}  // namespace

void LevelMap::RegisterScene() {
    // The panel builders are registered along with the scenes, before the map scene can be loaded,
    // so that they are known when BuildLevelMapScene adds the templates.
    LevelMapPhysics::RegisterScene();
    LevelChestIntroPanel::RegisterTemplate();
    StarChestIntroPanel::RegisterTemplate();
    LevelStartPanel::RegisterTemplate();
    BuyPreWarBoosterPanel::RegisterTemplate();
    Engine::SceneManager::Register(LevelSceneManager::kSceneName, BuildLevelMapScene);
}

// The manager stores the map under a more general type; the cast gives null when no map is
// registered or when the registered object is of another type.
LevelMap* LevelMap::Instance() { return dynamic_cast<LevelMap*>(LevelSceneManager::s_levelMap); }

void LevelMap::Awake() {
    LevelSceneManager::s_levelMap = this;
    m_levelMapContext.levelMap = this;
}

void LevelMap::OnDestroy() {
    // Clears the shared pointer only while it still names this map, so that a map destroyed late
    // does not unregister the one that took its place.
    if (LevelSceneManager::s_levelMap == this) LevelSceneManager::s_levelMap = nullptr;
}

void LevelMap::Start() {
    if (m_worldMap) m_worldMap->m_onLevelEntryClickEvent.Add([this](BaseLevelEntryItemView* view) { OnLevelEntryClick(view); });
    StartRoutine(SetupCo());
}

int LevelMap::LevelCount() const {
    const LevelManager* levels = LevelManager::Instance();
    // Without a level manager the count is 0, which is why callers limit an index with max(0,
    // count - 1).
    return levels ? levels->GetLevelCount(m_levelGroupIndex) : 0;
}

// --- Set-up ---

Engine::Routine LevelMap::SetupCo() {
    m_levelMapContext.levelMap = this;
    // The camera stays off through set-up, and ShowSceneCo switches it on once the map has been
    // scrolled into place.
    if (m_camera) m_camera->gameObject()->SetActive(false);
    co_await Engine::WaitUntil([] { return AppInitCompleted(); });
    m_levelGroupIndex = LevelSceneManager::levelGroupIndex;
    // The physics scene may still be there from before, in which case it is used again. Otherwise
    // it loads alongside the sizing below, and the second wait ends when it has registered itself.
    if (!LevelSceneManager::levelMapPhysics) StartRoutine(LoadPhysicsSceneCo());
    SetupCameraAndWorldSize();
    co_await Engine::NextFrame();
    co_await Engine::WaitUntil([] { return LevelSceneManager::levelMapPhysics != nullptr; });
    m_physicsRoot = static_cast<LevelMapPhysics*>(LevelSceneManager::levelMapPhysics);
    // Order matters here: the world map needs the bounds worked out by SetupCameraAndWorldSize and
    // the physics scene just waited for, and the colliders are generated only after the map is set
    // up.
    m_worldMap->SetupMap(m_camera, m_mapResources, m_worldBounds, m_physicsRoot->physicsScene);
    m_worldMap->GenerateColliders(m_physicsRoot->rootTransform);
    // From here on Update and LateUpdate do their work and a waiting ShowSceneCo may go on.
    m_isSetup = true;
}

Engine::Routine LevelMap::LoadPhysicsSceneCo() {
    auto load = Engine::SceneManager::LoadSceneAsync(LevelMapPhysics::kSceneName);
    // A load that could not begin gives a null handle and ends the wait at once. The handle lives
    // in this routine, so the predicate may refer to it across frames.
    co_await Engine::WaitUntil([&load] { return !load || load->isDone; });
}

// Fits the view to the map's width and lets the height follow from the aspect. With a width of 10
// and an aspect of 0.5 the view is 10 / 0.5 = 20 high; the orthographic size is half of that, 10,
// and the extents are 5 and 10. The scroll view gets the full 10 and 20, in the same world units.
void LevelMap::SetupCameraAndWorldSize() {
    const float w = m_mapResources ? m_mapResources->m_worldMapData.mapSize.x : 0.0f;
    const float a = m_camera ? m_camera->aspect() : 1.0f;
    if (m_camera) m_camera->setOrthographicSize(w / a / 2);
    // The map's world frame is centred on the world root, whatever its place on the screen.
    m_worldBounds.center = {};
    m_worldBounds.extents = {w / 2, w / a / 2, 0.0f};
    if (m_worldScrollView) {
        m_worldScrollView->m_viewportWidth = w;
        m_worldScrollView->m_viewportHeight = w / a;
    }
}

// --- Start, show and stop ---

void LevelMap::OnSceneShow(const GameStartParamPtr& param) {
    // A start parameter of another type becomes null, and ShowSceneCo then shows the map without a
    // played level or a request to play on.
    ShowScene(std::dynamic_pointer_cast<LevelMapStartContext>(param));
}

void LevelMap::ShowScene(std::shared_ptr<LevelMapStartContext> startContext) {
    // Showing a map that is already started skips the start step but still runs the whole show
    // routine.
    if (!LevelSceneManager::s_sceneIsStarted) OnSceneStart();
    StartRoutine(ShowSceneCo(std::move(startContext)));
}

// Wakes the component and the physics scene only. The camera and the main world stay off until
// step 3 of ShowSceneCo, when the map is in position.
void LevelMap::OnSceneStart() {
    setEnabled(true);
    if (LevelSceneManager::levelMapPhysics) LevelSceneManager::levelMapPhysics->gameObject()->SetActive(true);
    LevelSceneManager::s_sceneIsStarted = true;
    LevelSceneManager::OnSceneStart();
}

// Runs the numbered steps of showing the map, spread over several frames. The order is what keeps
// the player from seeing a half-placed map: positions first, then the camera, then the icons, and
// input only at the end, when launchIsCompleted is set.
Engine::Routine LevelMap::ShowSceneCo(std::shared_ptr<LevelMapStartContext> startContext) {
    // 0.
    if (startContext && startContext->showInterstitialOnStartupCauseByWin) InterstitialHelper::ShowInterstitial(kWinInterstitialPage);
    m_idleTime = 0.0f;
    // Keeps LateUpdate from updating the entries while the map is still scrolled to its old place.
    m_shouldUpdateLevelItem = false;

    // 1.
    co_await Engine::WaitUntil([this] { return m_isSetup && !IsBusy(); });
    // The context's own start comes before the copying, so that the values taken from startContext
    // are the ones that stand afterwards.
    m_levelMapContext.OnStart();
    if (startContext) {
        m_levelMapContext.levelName = startContext->playingLevel;
        m_levelMapContext.lastPlayLevelStatus = startContext->levelResultStatus;
        m_levelMapContext.requestPlayNext = startContext->playNext;
    }
    if (!sTrackFirstTimeEnterLevel) {
        sTrackFirstTimeEnterLevel = true;
        MorvuAnalytics::Instance().FirstTimeEnterLevelScene();
    }
    co_await Engine::NextFrame();

    // 2.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMusicLevel();
    if (UILoading* loading = UILoading::Instance()) loading->Hide(false);
    LevelManager* levels = LevelManager::Instance();
    m_lastUnlockedLevelIndex = levels ? levels->GetLastUnlockedLevelIndex(m_levelGroupIndex) : 0;
    const int toUnlock = GetLevelToUnlock();
    // On the first show of a run, a level earned but not yet unlocked is opened here without
    // animation. If level 7 is the last unlocked and is won, level 8 opens and the map begins
    // there. On later shows the count is above 0 and UnlockNextLevelAndPlayCo does it with the
    // indicator's move.
    if (toUnlock >= 0 && s_sceneShowCount == 0) {
        // The manager needs no check: GetLevelToUnlock gives -1 without one.
        levels->UnlockLevel(LevelName(m_levelGroupIndex, toUnlock), false);
        m_lastUnlockedLevelIndex = toUnlock;
    }
    // m_lastUnlockedLevelIndex must be current by now, because the focus falls back on it when no
    // level of this group was just played.
    m_enterSceneFocusedLevelIndex = GetFocusedLevelIndex(m_levelMapContext.levelName);
    MoveToLevelInstant(m_enterSceneFocusedLevelIndex);
    MoveLevelIndicatorToLastLevel();
    // Entries left from the previous position are cleared before the flag lets LateUpdate fill in
    // those of the new one.
    m_worldMap->HideAllLevelEntry();
    m_shouldUpdateLevelItem = true;
    co_await Engine::WaitForFixedUpdate();

    // 3.
    m_camera->gameObject()->SetActive(true);
    m_camera->setDepth(kCameraDepth);
    if (m_mainWorld) m_mainWorld->SetActive(true);
    co_await Engine::NextFrame();

    // 4. Of the feature icons the map carries the rescue mode's; the dated event has nothing to refresh yet.
    UpdateMiniGameIcon();
    m_showValentinesTreasureStartedPopup = false;
    co_await Engine::NextFrame();

    // 5.
    RedDotView::SetVisible(false);

    // 6.
    ++s_sceneShowCount;
    // The count rises only after step 2 has read it; raised earlier, the first show would never
    // look like the first.
    co_await Engine::NextFrame();

    // 7 and 8: the side bars and the star collection belong to features this map does not carry yet.

    // 9. The icon tutorials that show the flags come with the feature icons.
    CheckStarChestTutorials();

    // 10 and 11: the automatic and launch popups and the drop effects belong to features this map does not
    // carry yet.

    // 12.
    m_idleTime = 0.0f;
    // Opens the map to the player: entry clicks, scrolling and the idle counter all check this
    // flag. The unlock routine started next takes a busy scope of its own, which holds them back
    // again while it works.
    m_levelMapContext.launchIsCompleted = true;
    StartRoutine(UnlockNextLevelAndPlayCo());
}

// Hides everything OnSceneStart and ShowSceneCo switched on. The started flag is cleared last, so
// it is still true while LevelSceneManager::OnSceneStop runs, as it is during
// LevelSceneManager::OnSceneStart.
void LevelMap::OnSceneStop() {
    if (LevelSceneManager::levelMapPhysics) LevelSceneManager::levelMapPhysics->gameObject()->SetActive(false);
    if (m_camera) m_camera->gameObject()->SetActive(false);
    if (m_mainWorld) m_mainWorld->SetActive(false);
    if (m_miniGameIcon) m_miniGameIcon->SetActive(false);
    if (m_blackFade) m_blackFade->SetActive(false);
    setEnabled(false);
    LevelSceneManager::OnSceneStop();
    LevelSceneManager::s_sceneIsStarted = false;
}

// --- Focus ---

int LevelMap::GetLevelToUnlock() const {
    const LevelManager* levels = LevelManager::Instance();
    if (!levels) return -1;
    const int last = levels->GetLastUnlockedLevelIndex(m_levelGroupIndex);
    const LevelItemData* level = levels->GetLevel(LevelName(m_levelGroupIndex, last));
    if (!level || !level->status || level->status->winCount == 0) return -1;
    return levels->GetLevel(LevelName(m_levelGroupIndex, last + 1)) ? last + 1 : -1;
}

int LevelMap::GetFocusedLevelIndex(const LevelName& playedLevel) const {
    const LevelManager* levels = LevelManager::Instance();
    // A level played in another group, such as a rescue level, says nothing about a place on this
    // map, so the last unlocked level stands in for it.
    int index = playedLevel.IsValid() && playedLevel.group() == m_levelGroupIndex ? playedLevel.index() : m_lastUnlockedLevelIndex;
    const int toUnlock = GetLevelToUnlock();
    if (toUnlock >= 0) {
        // A level about to open wins over everything else. Failing that, the focus moves one past
        // the played level if that next one is open: after playing 4 with 5 unlocked, the map
        // shows 5.
        index = toUnlock;
    } else if (levels) {
        const LevelItemData* next = levels->GetLevel(LevelName(m_levelGroupIndex, index + 1));
        if (next && next->status && next->status->isUnlock()) index = index + 1;
    }
    // The inner max keeps the upper limit at 0 for an empty group, since clamp needs its limits in
    // order.
    return std::clamp(index, 0, std::max(0, LevelCount() - 1));
}

// Gives the scroll position, 0 at the bottom and 1 at the top, that puts the level a third of the
// way up the viewport. With content 60 high, a viewport of 15 and a level at y = 20, it is (20 -
// 5) / 45 = 0.33. A level at y = 2 would ask for -3 and is held at 0.
float LevelMap::GetVerticalNormalizedPosition(int levelIndex) const {
    if (!m_worldMap || !m_worldScrollView) return 0.0f;
    const float y = m_worldMap->GetLevelEntryPosition(levelIndex).y;
    const float contentHeight = m_worldScrollView->contentHeight();
    const float viewportHeight = m_worldScrollView->m_viewportHeight;
    const float contentBottom = 0.0f;
    // A content no taller than its viewport does not scroll.
    if (contentHeight <= viewportHeight) return 0.0f;
    return std::clamp(y - contentBottom - viewportHeight / 3, 0.0f, contentHeight - viewportHeight) / (contentHeight - viewportHeight);
}

void LevelMap::MoveToLevelInstant(int levelIndex) {
    const int index = std::clamp(levelIndex, 0, std::max(0, LevelCount() - 1));
    if (m_worldScrollView) m_worldScrollView->setVerticalNormalizedPosition(GetVerticalNormalizedPosition(index));
}

void LevelMap::MoveLevelIndicatorToLastLevel() {
    if (m_levelIndicator && m_levelIndicator->m_transform && m_worldMap) {
        const Engine::Vector2 at = m_worldMap->GetLevelEntryMapPosition(m_lastUnlockedLevelIndex);
        // The map position is in world units and the anchored position in canvas pixels.
        m_levelIndicator->m_transform->setAnchoredPosition(at * kPixelsPerUnit);
    }
    OnCurrentLevelIndicatorChange(LevelName(m_levelGroupIndex, m_lastUnlockedLevelIndex));
}

void LevelMap::OnCurrentLevelIndicatorChange(const LevelName&) {
    // The HUD's current-level label follows the indicator once the map carries a HUD.
}

Engine::Vector3 LevelMap::GetLastUnlockedContentPosition() const {
    return m_worldMap ? m_worldMap->GetLevelEntryPosition(m_lastUnlockedLevelIndex) : Engine::Vector3{};
}

void LevelMap::FocusLastUnlockedLevelWithAnimation() {
    if (IsBusy()) return;
    // Only one focus scroll may run at a time; two would write the same scroll position in every
    // frame.
    if (m_focusRoutine.IsRunning()) StopRoutine(m_focusRoutine);
    m_focusRoutine = StartRoutine(FocusLevelCo(m_lastUnlockedLevelIndex));
}

// Scrolls from the present position to the level in 1 / kFocusSpeed seconds. While
// m_isFocusingLevel is set, entry clicks and the player's own scrolling are refused, so nothing
// else works against the movement.
Engine::Routine LevelMap::FocusLevelCo(int levelIndex) {
    m_isFocusingLevel = true;
    const float target = GetVerticalNormalizedPosition(levelIndex);
    const float from = m_worldScrollView ? m_worldScrollView->verticalNormalizedPosition() : 0.0f;
    float elapsed = 0.0f;
    while (true) {
        const float progress = std::clamp(elapsed * kFocusSpeed, 0.0f, 1.0f);
        if (m_worldScrollView)
            m_worldScrollView->setVerticalNormalizedPosition(Engine::Easing::Value(from, target, progress, Engine::Ease::OutQuad));
        // The test follows the write, so the last pass has already set the position for progress
        // 1, which is exactly the target however long the final frame took.
        if (progress >= 1.0f) break;
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
    }
    m_isFocusingLevel = false;
}

void LevelMap::OnBackKey() {
    if (!IsBusy()) PlatformSupport::Instance().RequestExitGame();
}

// --- The launch road ---

void LevelMap::OnLevelEntryClick(BaseLevelEntryItemView* view) {
    // Besides the busy check, a click is dropped during a focus scroll, in a tutorial stage and
    // before the launch is complete.
    if (!view || IsBusy() || m_isFocusingLevel || m_isInTutorialStage || !m_levelMapContext.launchIsCompleted) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOpenSound();
    const LevelManager* levels = LevelManager::Instance();
    const LevelItemData* level = levels ? levels->GetLevel(LevelName(m_levelGroupIndex, view->m_index)) : nullptr;
    // A locked level ends here, after the sound: the player hears the click but nothing starts.
    if (!level || !level->status || !level->status->isUnlock()) return;
    StartRoutine(StartLevelCo(LevelName(m_levelGroupIndex, view->m_index), false));
}

void LevelMap::StartCurrentLevel() {
    if (IsBusy()) return;
    const LevelManager* levels = LevelManager::Instance();
    // The index is read from the manager at the moment of the call rather than from the map's
    // remembered value.
    StartLevel(LevelName(m_levelGroupIndex, levels ? levels->GetLastUnlockedLevelIndex(m_levelGroupIndex) : 0), false);
}

void LevelMap::StartLevel(LevelName level, bool canNotRetry) {
    if (!IsBusy()) StartRoutine(StartLevelCo(level, canNotRetry));
}

// Without a lives system nobody is out of lives, so levels can start. Unlimited lives count as
// having some even at a count of 0.
bool LevelMap::HasNoLives() {
    const LivesSystem* lives = LivesSystem::Instance();
    if (!lives) return false;
    return !lives->IsUnlimitedLives() && lives->GetLivesCount() == 0;
}

bool LevelMap::HasAnyPanel() const { return m_scenePanelManager && m_scenePanelManager->HasAnyPanel(); }

// Opens a panel through a hook and waits for its answer; a code of 0 means it has not answered
// yet. A hook that is not set, or that gives no panel, is logged and the caller goes on. The hook
// and the text are not copied into the routine, so both must outlive its run, as the static hooks
// and literals passed here do.
Engine::Routine LevelMap::OpenerPanelCo(const PanelOpener& opener, const char* what) {
    std::unique_ptr<BubbleGameNS::IOpenPanel> panel = opener ? opener() : nullptr;
    if (!panel) {
        Engine::Log::Info(std::string("The map has no ") + what + " to open");
        co_return;
    }
    co_await Engine::WaitWhile([&panel] { return panel->CompletionCode() == 0; });
    panel->Close();
}

Engine::Routine LevelMap::ShowLivesShopCo() { return OpenerPanelCo(s_openLivesShop, "lives shop"); }

// Turns the start panel's ticks into the boosters the level begins with, and pays for them. The
// results follow the order of the table, not the order of ticking: FireElf ticked before AddBubble
// still gives FiveColorBubble first.
void LevelMap::TakePreBoosters(const PreWarBoosterSave& save, std::vector<BubbleGamePreBoosterType>& preBoosters,
                               std::vector<BubbleGamePreBoosterType>& preBoostersByVideo) {
    static constexpr std::pair<GameItemName::Name, BubbleGamePreBoosterType> kMapping[] = {
        {GameItemName::Name::AddBubble, BubbleGamePreBoosterType::FiveColorBubble},
        {GameItemName::Name::SuperShooter, BubbleGamePreBoosterType::SuperShoot},
        {GameItemName::Name::FireElf, BubbleGamePreBoosterType::FireElf},
    };
    const Player* player = Player::Instance();
    for (const auto& [item, booster] : kMapping) {
        if (std::find(save.checkedGameItems.begin(), save.checkedGameItems.end(), item) == save.checkedGameItems.end()) continue;
        preBoosters.push_back(booster);
        if (std::find(save.permanentCheckedGameItems.begin(), save.permanentCheckedGameItems.end(), item) !=
            save.permanentCheckedGameItems.end()) {
            // A booster in permanentCheckedGameItems goes into both lists and skips the payment
            // below, so the inventory is left as it is.
            preBoostersByVideo.push_back(booster);
            continue;
        }
        GameItem* owned = player && player->m_inventory ? player->m_inventory->GetItem(item) : nullptr;
        // A booster that runs on time is free while its time lasts; its stock stays for later.
        if (owned && owned->time <= 0.0f && owned->value > 0) owned->ChangeGameItemValue(-1);
    }
}

// Takes a level from the request to the hand-over: lives, start panel with its detours to the
// shops, then boosters. Ending early anywhere lets go of the busy scope and leaves the boosters
// unspent, because they are taken only after the player has chosen Play.
Engine::Routine LevelMap::StartLevelCo(LevelName level, bool canNotRetry) {
    // 1.
    std::optional<LevelMapBusyScope> busy(std::in_place, m_levelMapContext);
    co_await Engine::NextFrame();

    // 2.
    const float wait = UIPanel::s_lastTimeClose + kPanelSpacingSeconds - Engine::Time::unscaledTime();
    if (wait > 0.0f) {
        const float seconds = std::min(wait, kPanelSpacingSeconds);
        char text[32];
        std::snprintf(text, sizeof text, "Wait %g", seconds);
        Engine::Log::Info(text);
        co_await Engine::WaitForSecondsRealtime(seconds);
    }

    // 3.
    if (level.index() < 0) level = LevelName::InvalidLevelName;

    // 4.
    if (HasNoLives()) {
        co_await ShowLivesShopCo();
        // Lives bought in the shop, or unlimited lives, let the level start.
        if (HasNoLives()) co_return;
    }

    // A level beyond the group becomes its last level, before the start panel shows it, so that the panel
    // shows the level that is played.
    if (level.IsValid()) {
        const LevelManager* levels = LevelManager::Instance();
        // In a group of 50 levels, asking for index 50 gives 49. The max keeps the index at 0 when
        // the group is empty.
        if (levels && !levels->GetLevel(level)) level = LevelName(level.group(), std::max(0, levels->GetLevelCount(level.group()) - 1));
    }

    // 5 to 7.
    std::optional<PreWarBoosterSave> save;
    if (level.IsValid()) {
        // Each pass shows the start panel once. Play leaves the loop, the request to buy a booster
        // runs the inner loop and comes back here, and any other answer gives up the start.
        while (true) {
            // 6.
            LevelStartPanel* startPanel = m_scenePanelManager ? m_scenePanelManager->GetOrCreatePanel<LevelStartPanel>() : nullptr;
            if (!startPanel) {
                Engine::Log::Error("The map cannot show the level start panel: no panel template");
                co_return;
            }
            if (save) {
                if (save->preWarBoostWantToBuy != GameItemName::Name::None) {
                    const Player* player = Player::Instance();
                    const GameItem* bought = player && player->m_inventory ? player->m_inventory->GetItem(save->preWarBoostWantToBuy) : nullptr;
                    // Back from buying, the booster the player went for is ticked if there is now
                    // stock of it. With a wanted index of 1 and a stock of 1, the second box
                    // becomes ticked; when nothing was bought and the stock is still 0, the boxes
                    // stay as they were.
                    if (bought && bought->value > 0 && save->preWarBoostWantToBuyIndex >= 0 &&
                        save->preWarBoostWantToBuyIndex < static_cast<int>(save->preWarChecked.size()))
                        save->preWarChecked[save->preWarBoostWantToBuyIndex] = true;
                }
                startPanel->RestoreSave(*save);
            }
            startPanel->Show(level, 0);
            Engine::Ref<LevelStartPanel> shown(startPanel);
            // The Ref notices when the panel is destroyed while the routine waits. That ends the
            // wait, and the answer then counts as Close.
            co_await Engine::WaitUntil([&shown] { return !shown || shown->m_completionCode != LevelStartPanel::CompletionCode::None; });
            LevelStartPanel* answered = shown.get();
            const auto code = answered ? answered->m_completionCode : LevelStartPanel::CompletionCode::Close;
            if (answered) {
                // The choices are read out before the closing, while the panel still holds them.
                save = answered->CreateSave();
                answered->ClosePanel();
            }
            if (code == LevelStartPanel::CompletionCode::Play) break;
            // From here on the save is known to be filled: this answer can only have come from a
            // panel that still existed.
            if (code != LevelStartPanel::CompletionCode::BuyPreWarBooster) co_return;
            co_await Engine::NextFrame();

            // 7.
            while (true) {
                auto* buyPanel = m_scenePanelManager->GetOrCreatePanel<BuyPreWarBoosterPanel>();
                if (!buyPanel) {
                    Engine::Log::Error("The map cannot show the buy pre-level booster panel: no panel template");
                    break;
                }
                buyPanel->Show(save->preWarBoostWantToBuy);
                Engine::Ref<BuyPreWarBoosterPanel> buying(buyPanel);
                co_await Engine::WaitUntil(
                    [&buying] { return !buying || buying->m_completionCode != BuyPreWarBoosterPanel::CompletionCode::None; });
                const auto buyCode = buying ? buying->m_completionCode : BuyPreWarBoosterPanel::CompletionCode::Close;
                // Only a panel that still exists is closed; its answer was read in the line
                // before.
                if (BuyPreWarBoosterPanel* open = buying.get()) open->ClosePanel();
                co_await Engine::NextFrame();
                if (buyCode != BuyPreWarBoosterPanel::CompletionCode::Shop) break;
                co_await OpenerPanelCo(s_openShop, "coin shop");
                co_await Engine::NextFrame();
                co_await Engine::NextFrame();
            }
        }
    }

    // 9.
    std::vector<BubbleGamePreBoosterType> preBoosters;
    std::vector<BubbleGamePreBoosterType> preBoostersByVideo;
    if (save) TakePreBoosters(*save, preBoosters, preBoostersByVideo);

    // 10.
    busy.reset();
    co_await PlayLevelCo(level, canNotRetry, std::move(preBoosters), std::move(preBoostersByVideo));
}

// Starts the game scene and keeps the map alive until the new scene can take over the screen. Its
// own busy scope lasts past OnSceneStop, so no click can begin a second start during the change.
Engine::Routine LevelMap::PlayLevelCo(LevelName level, bool canNotRetry, std::vector<BubbleGamePreBoosterType> preBoosters,
                                      std::vector<BubbleGamePreBoosterType> preBoostersByVideo) {
    // 1.
    LevelMapBusyScope busy(m_levelMapContext);
    if (m_camera) m_camera->setDepth(0.0f);

    // 2.
    auto param = std::make_shared<BubbleGameNS::BubbleGameStartParam>();
    param->levelName = level;
    param->preBoosters = std::move(preBoosters);
    param->coinToPlay = 0;
    param->canNotRetry = canNotRetry;
    // The theme comes from the level's place on the map; a start without a valid level takes theme
    // 0.
    param->themeIndex = level.IsValid() && m_worldMap ? m_worldMap->GetLevelTheme(level.index()) : 0;
    param->preBoostersByVideo = std::move(preBoostersByVideo);
    // The log counts levels from 1, so index 4 appears as 5.
    Engine::Log::Info("Start level from the map: " + (level.IsValid() ? std::to_string(level.index() + 1) : std::string("debug")));
    if (GameSceneManager* scenes = GameSceneManager::Instance()) scenes->StartScene(SceneName::BubbleGame, param);
    co_await Engine::NextFrame();

    // 3.
    co_await Engine::WaitWhile([this] { return HasAnyPanel(); });
    // While the map's camera is the only one enabled the count is 1 and the map stays. When the
    // game's camera joins it the count is 2 and the wait ends, so the screen is not left without a
    // camera in between.
    co_await Engine::WaitWhile([] {
        int enabled = 0;
        for (const Engine::Camera* camera : Engine::Camera::allCameras())
            if (camera && camera->isActiveAndEnabled()) ++enabled;
        return enabled == 1;
    });
    // A black fade still in motion is allowed to finish, because OnSceneStop switches its object
    // off.
    co_await Engine::WaitWhile([this] {
        const Engine::GameObject* fade = m_blackFade;
        return fade && fade->activeInHierarchy() && Engine::Tweens::IsTweening(fade);
    });

    // 4.
    if (m_focusRoutine.IsRunning()) StopRoutine(m_focusRoutine);
    OnSceneStop();
}

// Ends the showing of the map: opens an earned level with the indicator's move, starts the idle
// effect, and goes straight on to the next level when the start context asked for it.
Engine::Routine LevelMap::UnlockNextLevelAndPlayCo() {
    // 1.
    co_await Engine::WaitWhile([this] { return m_isFocusingLevel; });

    // 2.
    std::optional<LevelMapBusyScope> busy(std::in_place, m_levelMapContext);
    // Without a new level, playing on uses the level the map was focused on when it was entered.
    int levelToPlay = m_enterSceneFocusedLevelIndex;

    // 3.
    const int toUnlock = GetLevelToUnlock();
    if (toUnlock >= 0) {
        levelToPlay = toUnlock;
        const LevelName unlocked(m_levelGroupIndex, toUnlock);
        if (unlocked.IsMainGroup()) MorvuAnalytics::Instance().LevelUP(unlocked);
        if (LevelManager* levels = LevelManager::Instance()) {
            // The unlock is saved before the animation, so leaving the game in the middle of the
            // move does not lose it.
            levels->UnlockLevel(unlocked, false);
            levels->Save();
        }
        m_lastUnlockedLevelIndex = toUnlock;
        // The two animations run one after the other: the indicator must have arrived before the
        // entry shows its new state.
        co_await MoveLevelIndicatorToCo(toUnlock);
        co_await PlayLevelIndicatorReachAnimationCo(toUnlock);
        co_await Engine::WaitForSeconds(kAfterUnlockSeconds);
    }

    // 4.
    if (m_levelIndicator) m_levelIndicator->PlayIdleParticle();

    // 5.
    if (!m_levelMapContext.requestPlayNext) co_return;
    co_await Engine::NextFrame();
    // StartLevelCo takes a busy scope itself, so this one is dropped before it is called.
    busy.reset();
    co_await StartLevelCo(LevelName(m_levelGroupIndex, levelToPlay), false);
}

// Slides the indicator to the level's entry and waits for it to arrive, with m_isMoving set for
// the length of the slide. Without an indicator the slide is skipped, but the sound and the notice
// of the new level still follow.
Engine::Routine LevelMap::MoveLevelIndicatorToCo(int levelIndex) {
    co_await Engine::NextFrame();
    Engine::RectTransform* indicator = m_levelIndicator ? m_levelIndicator->m_transform : nullptr;
    if (indicator && m_worldMap) {
        const Engine::Vector2 at = m_worldMap->GetLevelEntryMapPosition(levelIndex) * kPixelsPerUnit;
        Engine::Tweens::AnchorPos(*indicator, at, kIndicatorMoveSeconds).SetEase(Engine::Ease::OutQuad);
        m_levelIndicator->m_isMoving = true;
        co_await Engine::WaitWhile([indicator] { return Engine::Tweens::IsTweening(indicator); });
        m_levelIndicator->m_isMoving = false;
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(kLevelUnlockSound);
    OnCurrentLevelIndicatorChange(LevelName(m_levelGroupIndex, levelIndex));
}

// Marks the indicator's arrival on the entry. An entry without a view at that moment has nothing
// to animate, and the routine ends quietly.
Engine::Routine LevelMap::PlayLevelIndicatorReachAnimationCo(int levelIndex) {
    co_await Engine::NextFrame();
    BaseLevelEntryItemView* view = m_worldMap ? m_worldMap->FindLevelEntryView(levelIndex) : nullptr;
    if (!view) co_return;
    // The level was unlocked after this view may have been drawn, so it is brought up to date
    // before the effects play over it.
    view->RefreshView();
    if (m_levelIndicator && m_levelIndicator->m_particleSystemBurst) {
        m_levelIndicator->m_particleSystemBurst->gameObject()->SetActive(true);
        m_levelIndicator->m_particleSystemBurst->Play();
    }
    if (Engine::RectTransform* star = view->m_starTransform) {
        // The normal size is read before the star is shrunk, and the tween returns to exactly that
        // size, so repeated plays do not change it.
        const Engine::Vector3 full = star->transform().localScale();
        star->transform().setLocalScale(full * kStarMarkStartScale);
        Engine::Tweens::Scale(star->transform(), full, kStarMarkScaleSeconds).SetEase(Engine::Ease::InBack);
    }
}

// --- Chests ---

void LevelMap::CheckStarChestTutorials() {
    const StarChestSystem* starChest = StarChestSystem::Instance();
    if (!starChest) return;
    if (starChest->IsUnlock() && !starChest->IsHintTutorialShow()) m_levelMapContext.starChestShowHintTutorial = true;
    if (starChest->IsChestFull() && !starChest->IsOpenTutorialShow()) m_levelMapContext.starChestShowOpenTutorial = true;
}

void LevelMap::PlayerClickStarChestIcon() {
    if (!IsBusy()) StartRoutine(PlayerClickStarChestIconCo());
}

Engine::Routine LevelMap::PlayerClickStarChestIconCo() {
    std::optional<LevelMapBusyScope> busy(std::in_place, m_levelMapContext);
    co_await Engine::NextFrame();
    const StarChestSystem* starChest = StarChestSystem::Instance();
    if (starChest && starChest->IsChestFull()) {
        Engine::Log::Error("The star chest is full, but the map has no chest-opening screen to open it");
        co_return;
    }
    // The introduction takes its own busy scope, so this one ends here.
    busy.reset();
    co_await ShowStarChestIntroCo();
}

Engine::Routine LevelMap::ShowStarChestIntroCo() { return ShowIntroPanelCo<StarChestIntroPanel>(); }

void LevelMap::OnLevelTreasureClick() {
    if (!IsBusy()) StartRoutine(ShowLevelTreasureIntroCo());
}

Engine::Routine LevelMap::ShowLevelTreasureIntroCo() { return ShowIntroPanelCo<LevelChestIntroPanel>(); }

// --- The rescue mode ---

void LevelMap::UpdateMiniGameIcon() {
    const auto* rescue = BubbleGameNS::SaveAliceLevelManager::Instance();
    if (m_miniGameIcon) m_miniGameIcon->SetActive(rescue != nullptr && rescue->HasAnyLevelCanPlay());
}

void LevelMap::PlayMiniGame() {
    if (!IsBusy()) StartRoutine(PlayMiniGameCo());
}

// Goes to the first playable rescue level without the start panel, the lives check or boosters. If
// there is none left, the routine ends and the map stays as it was.
Engine::Routine LevelMap::PlayMiniGameCo() {
    std::optional<LevelMapBusyScope> busy(std::in_place, m_levelMapContext);
    co_await Engine::NextFrame();
    const auto* rescue = BubbleGameNS::SaveAliceLevelManager::Instance();
    const LevelName level = rescue != nullptr ? rescue->GetFirstPlayableLevelName() : LevelName::InvalidLevelName;
    if (!level.IsValid()) co_return;
    busy.reset();
    co_await PlayLevelCo(level, false, {}, {});
}

// Shows an introduction panel and waits for its answer, under one busy scope from start to end. A
// panel type fits if it has an m_completionCode and a CompletionCode with None. The body is in
// this source file, so new uses belong here too; one from another source file would not link.
template <typename Panel>
Engine::Routine LevelMap::ShowIntroPanelCo() {
    LevelMapBusyScope busy(m_levelMapContext);
    co_await Engine::NextFrame();
    Panel* panel = m_scenePanelManager ? m_scenePanelManager->CreatePanel<Panel>() : nullptr;
    if (!panel) {
        Engine::Log::Error("The map cannot show a chest introduction: no panel template");
        co_return;
    }
    Engine::Ref<Panel> shown(panel);
    panel->OpenPanel();
    // A panel destroyed by something else also ends the wait, and there is then nothing left to
    // close.
    co_await Engine::WaitUntil([&shown] { return !shown || shown->m_completionCode != Panel::CompletionCode::None; });
    if (Panel* open = shown.get()) open->ClosePanel();
}

// --- Every frame ---

void LevelMap::Update() {
    if (!m_isSetup) return;
    TickIdle();
    UpdateWorldInput();
}

// Counts the seconds without input and starts again from 0 on a key, a held press or a busy map.
// Unscaled time keeps the count going while the game's time is slowed or stopped.
void LevelMap::TickIdle() {
    if (!m_levelMapContext.launchIsCompleted) return;
    if (IsBusy() || Engine::Input::anyKey() || Engine::Input::GetMouseButton(0)) {
        m_idleTime = 0.0f;
        return;
    }
    m_idleTime += Engine::Time::unscaledDeltaTime();
    if (m_idleTime > kIdleBeforeRefresh) OnIdleTick();
}

// The idle counter is not reset after a tick, so this is reached in every further idle frame; the
// interval is what limits how often the reward video is asked about.
void LevelMap::OnIdleTick() {
    const float now = Engine::Time::time();
    if (now - m_lastIdleTickTime <= kIdleRefreshInterval) return;
    m_lastIdleTickTime = now;
    RedDotView::SetVisible(RewardVideoHelper::HasRewardVideo(kRedDotVideoPage));
}

void LevelMap::UpdateWorldInput() {
    if (!m_worldScrollView) return;
    // Player scrolling follows the same conditions as launching: off while a routine is busy,
    // during a focus scroll and before the launch is complete. The comparison below avoids setting
    // the same state again in every frame.
    const bool wanted = !IsBusy() && !m_isFocusingLevel && m_levelMapContext.launchIsCompleted;
    if (m_worldScrollView->enabled() != wanted) m_worldScrollView->setEnabled(wanted);
}

void LevelMap::LateUpdate() {
    if (!m_isSetup || !m_worldMap) return;
    const Engine::Bounds visible = m_worldMap->CalculateVisibleBounds();
    // The flag is off while ShowSceneCo is still placing the map, so that no entries are made for
    // a stretch about to be scrolled away.
    if (m_shouldUpdateLevelItem) m_worldMap->UpdateMap(visible);
}

}  // namespace Morvu::LevelMapNS
