/*
 * Runs the three dialogs that end a rescue level: failed, stop the drill, and won. Each registers
 * a builder for a default look, binds its buttons in Start and launches a routine that waits until
 * the panel is opened before it accepts input. The answer goes into m_completionCode, which
 * SaveAliceManager waits for and then closes the panel, so the code is set only when nothing more
 * has to be shown. The stop panel also drives the scene, sending the drill back and playing
 * Alice's win, while the win panel pays out the coins before it answers.
 */
#include "play/SaveAlicePanels.h"

#include <algorithm>
#include <string>

#include "core/GameUtility.h"
#include "core/PanelFactory.h"
#include "core/PopupTemplate.h"
#include "data/GameItemCollectEffect2.h"
#include "data/GameItemCollectParam.h"
#include "data/GameSystemManager.h"
#include "data/Inventory.h"
#include "data/LocalizedText.h"
#include "data/Player.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "play/BubbleGame.h"
#include "play/ILevelScene.h"
#include "play/SaveAliceManager.h"

namespace Morvu::BubbleGameNS {
namespace {
using Engine::RectPlacement;
using Engine::UIBuilder;

constexpr Engine::Color kGreen{0.36f, 0.70f, 0.30f, 1.0f};
constexpr Engine::Color kBlue{0.27f, 0.52f, 0.85f, 1.0f};
constexpr Engine::Color kRed{0.86f, 0.24f, 0.20f, 1.0f};
constexpr int kTitleFontSize = 68;
constexpr int kTextFontSize = 50;
constexpr int kButtonFontSize = 54;

Engine::RectTransform* RectOf(Engine::Component* component) {
    return component != nullptr ? component->GetComponent<Engine::RectTransform>() : nullptr;
}

/// A rectangle's box on the screen, in pixels.
Engine::Bounds ScreenBounds(Engine::RectTransform& rect) {
    // The top bar's button and the panel's button can sit under different canvases, so their boxes
    // are compared in pixels: world corners go into the canvas root's space and from there to the
    // screen. Without a canvas the world box is returned as it is.
    const Engine::Bounds world = GameUtility::GetBoundsInWorld(rect);
    const Engine::Canvas* canvas = GameUtility::GetCanvas(rect.transform(), true);
    if (canvas == nullptr) return world;
    const Engine::Transform& root = canvas->transform();
    const Engine::Affine2D toScreen = canvas->RootToScreen();
    const Engine::Vector3 lo = root.InverseTransformPoint(world.min());
    const Engine::Vector3 hi = root.InverseTransformPoint(world.max());
    const Engine::Vector2 a = toScreen.Apply({lo.x, lo.y});
    const Engine::Vector2 b = toScreen.Apply({hi.x, hi.y});
    Engine::Bounds screen;
    // The transforms may swap the corners, so the lower and upper values are sorted out again for
    // each axis.
    screen.SetMinMax({std::min(a.x, b.x), std::min(a.y, b.y), 0.0f}, {std::max(a.x, b.x), std::max(a.y, b.y), 0.0f});
    return screen;
}

void Hide(Engine::Component* component) {
    if (component != nullptr) component->gameObject()->SetActive(false);
}
}  // namespace

// The fail panel.

void SaveAlice_FailPanel::RegisterTemplate() {
    // The lambda puts off the building until the factory calls it; registering creates no objects.
    PanelFactory::Register<SaveAlice_FailPanel>([](Engine::Transform* parent) { return BuildTemplate(parent); });
}

void SaveAlice_FailPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_quitButton = map.Remap(m_quitButton);
    m_retryButton = map.Remap(m_retryButton);
    m_animation = map.Remap(m_animation);
}

// Hides the content of a fresh panel, so nothing shows during the opening before StartCo reveals
// it piece by piece.
void SaveAlice_FailPanel::OnInstantiateFromTemplate() {
    if (m_animation) m_animation->SetActive(false);
    Hide(m_quitButton.get());
    Hide(m_retryButton.get());
}

void SaveAlice_FailPanel::Start() {
    UIPanel::Start();
    BindButton(m_quitButton.get(), &SaveAlice_FailPanel::OnQuitClick);
    BindButton(m_retryButton.get(), &SaveAlice_FailPanel::OnRetryClick);
    StartRoutine(StartCo());
}

// The panel is busy from here until the buttons have popped in, and the click handlers ignore
// presses in that time. The order is: opened, texts shown, a short lead-in, then the buttons.
Engine::Routine SaveAlice_FailPanel::StartCo() {
    m_isBusy = true;
    co_await Engine::NextFrame();
    co_await Engine::WaitUntil([this] { return m_state == State::Opened; });
    if (m_animation) m_animation->SetActive(true);
    co_await Engine::WaitForSeconds(kAnimationLeadIn);
    co_await AnimateButtons();
    m_isBusy = false;
}

// Only starts the tween and returns without waiting for its end, so the caller decides how far the
// two buttons overlap.
Engine::Routine SaveAlice_FailPanel::PopIn(Engine::Button* button) {
    if (button == nullptr) co_return;
    Engine::Transform& t = button->transform();
    // The small scale is set before the button is activated; the other way round it could be seen
    // at full size first.
    t.setLocalScale({kButtonPopStartScale, kButtonPopStartScale, 1.0f});
    button->gameObject()->SetActive(true);
    // OutBack runs a little past full size and then settles, which gives the pop.
    Engine::Tweens::Scale(t, 1.0f, kButtonPopSeconds).SetEase(Engine::Ease::OutBack).SetLink(*this);
    co_return;
}

Engine::Routine SaveAlice_FailPanel::AnimateButtons() {
    co_await Engine::NextFrame();
    co_await PopIn(m_retryButton.get());
    co_await Engine::WaitForSeconds(kButtonPopInterval);
    co_await PopIn(m_quitButton.get());
    Engine::Button* quit = m_quitButton.get();
    // Waiting for the second button is enough: the first one started earlier with the same
    // duration.
    if (quit != nullptr) co_await Engine::WaitWhile([quit] { return Engine::Tweens::IsTweening(&quit->transform()); });
}

// The first answer counts. Once a code is set, further presses on either button change nothing,
// even if the panel is still on screen.
void SaveAlice_FailPanel::OnQuitClick() {
    if (!m_isBusy && m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Quit;
}

void SaveAlice_FailPanel::OnRetryClick() {
    if (!m_isBusy && m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Retry;
}

// The two texts hang below one object, m_animation, so the routine can show them together, while
// the buttons sit directly in the box and are revealed one at a time.
SaveAlice_FailPanel* SaveAlice_FailPanel::BuildTemplate(Engine::Transform* parent) {
    constexpr Engine::Vector2 kBoxSize{860.0f, 760.0f};
    PopupTemplate frame = PopupTemplate::Create("SaveAlice_FailPanel", parent, kBoxSize);
    auto* panel = frame.root->AddComponent<SaveAlice_FailPanel>();
    frame.Attach(panel);
    Engine::RectTransform* animation = UIBuilder::CreateRect("FailAnimation", frame.box, RectPlacement::Centered({0, 120}, {760, 360}));
    Localize(UIBuilder::CreateText("Title", &animation->transform(), RectPlacement::Centered({0, 110}, {760, 120}), "Time is up!",
                                    kTitleFontSize, kRed),
              "SaveAlice_TimeUp");
    Localize(UIBuilder::CreateText("Text", &animation->transform(), RectPlacement::Centered({0, -40}, {720, 160}),
                                    "The drill reached Alice.\nTry again?", kTextFontSize, PopupTemplate::kTextColor),
              "SaveAlice_TimeUp_Desc");
    panel->m_animation = animation->gameObject();
    // Both buttons are 320 wide and centred at -190 and 190, so they reach from -350 to -30 and
    // from 30 to 350, with a gap of 60 between them.
    panel->m_retryButton = Localize(UIBuilder::CreateButton("Retry", frame.box, RectPlacement::Centered({-190, -230}, {320, 130}),
                                                             kGreen, "Retry", kButtonFontSize, PopupTemplate::kButtonTextColor),
                                     "Retry");
    panel->m_quitButton = Localize(UIBuilder::CreateButton("Quit", frame.box, RectPlacement::Centered({190, -230}, {320, 130}), kBlue,
                                                            "Quit", kButtonFontSize, PopupTemplate::kButtonTextColor),
                                    "Quit");
    return panel;
}

// The stop panel.

void SaveAlice_StopPanel::RegisterTemplate() {
    PanelFactory::Register<SaveAlice_StopPanel>([](Engine::Transform* parent) { return BuildTemplate(parent); });
}

void SaveAlice_StopPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_stopButton = map.Remap(m_stopButton);
    m_mainTransform = map.Remap(m_mainTransform);
    m_tipsText = map.Remap(m_tipsText);
}

// The button stays locked until AnimateStopButtonCo has moved it to its place, and the hint stays
// hidden until after that.
void SaveAlice_StopPanel::OnInstantiateFromTemplate() {
    if (m_stopButton) m_stopButton->setInteractable(false);
    Hide(m_tipsText.get());
}

// Sorts the panel around the top bar: the panel's own canvas gets the bar's order minus the
// offset, the main part gets it plus the offset. Either canvas may be absent and is then skipped.
void SaveAlice_StopPanel::SetupLayer(const std::string& sortingLayerName, int topBarUIOrder) {
    if (Engine::Canvas* canvas = m_canvas.get()) {
        canvas->setSortingLayerName(sortingLayerName);
        canvas->setSortingOrder(topBarUIOrder - kLayerOrderOffset);
    }
    if (Engine::Canvas* main = m_mainTransform ? m_mainTransform->GetComponent<Engine::Canvas>() : nullptr) {
        // The main canvas is nested in the panel, so it has to override the sorting before an
        // order different from its parent's can count.
        main->setOverrideSorting(true);
        main->setSortingLayerName(sortingLayerName);
        main->setSortingOrder(topBarUIOrder + kLayerOrderOffset);
    }
}

void SaveAlice_StopPanel::Start() {
    UIPanel::Start();
    Hide(m_stopButton.get());
    BindButton(m_stopButton.get(), &SaveAlice_StopPanel::OnStopClick);
    StartRoutine(StartCo());
}

// Makes the top bar's stop button appear to grow into the large one: the large button starts at
// the small one's place and size, the small one is hidden, and the tweens bring the large one to
// its resting place.
Engine::Routine SaveAlice_StopPanel::AnimateStopButtonCo() {
    Engine::Button* button = m_stopButton.get();
    Engine::RectTransform* own = RectOf(button);
    if (own == nullptr) co_return;
    // Remembered before the button is moved, because it is both the base of the shift and the goal
    // of the tween.
    const Engine::Vector2 restPosition = own->anchoredPosition();
    Engine::RectTransform* topBarButton = m_saveAliceManager != nullptr ? RectOf(m_saveAliceManager->m_stopButton) : nullptr;
    // A hidden top bar button gives no place to start from; the large button then simply appears
    // at rest.
    if (topBarButton != nullptr && topBarButton->gameObject()->activeInHierarchy()) {
        // Grown out of the top bar's button: start over it at its size.
        const Engine::Bounds from = ScreenBounds(*topBarButton);
        // Both boxes are measured before the scale is changed, since the ratio and the shift refer
        // to the button at its resting size.
        const Engine::Bounds to = ScreenBounds(*own);
        // Guards the division by the button's own height. Extents are half sizes, which cancel
        // out: 42 against 210 gives a scale of 0.2.
        if (to.extents.y > 0.0f) {
            const float scale = from.extents.y / to.extents.y;
            own->transform().setLocalScale({scale, scale, 1.0f});
            const Engine::Canvas* canvas = GameUtility::GetCanvas(own->transform(), true);
            const float pixelsPerUnit = canvas != nullptr && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
            const Engine::Vector3 shift = from.center - to.center;
            // The shift is in pixels but the anchored position is in canvas units: 300 pixels at a
            // scale factor of 1.5 are 200 units.
            own->setAnchoredPosition(restPosition + Engine::Vector2{shift.x, shift.y} / pixelsPerUnit);
        }
    }
    button->gameObject()->SetActive(true);
    button->setInteractable(false);
    // Hidden in the same step in which the large button is shown, with no wait in between, so the
    // two are not seen side by side.
    if (m_saveAliceManager != nullptr) m_saveAliceManager->HideStopButton();
    co_await Engine::WaitForSeconds(kGrowHold);
    Engine::Tweens::AnchorPos(*own, restPosition, kGrowSeconds).SetLink(*this);
    Engine::Tweens::Scale(own->transform(), 1.0f, kGrowSeconds).SetLink(*this);
    // Lasts as long as the two tweens, so the button takes presses only when it has arrived.
    co_await Engine::WaitForSeconds(kGrowSeconds);
    button->setInteractable(true);
    co_await Engine::WaitForSeconds(kTipsLeadIn);
    if (Engine::Text* tips = m_tipsText.get()) {
        tips->gameObject()->SetActive(true);
        Engine::Color color = tips->color();
        // Made transparent before the fade starts, and in the same step as the activation, so the
        // hint does not flash at full strength.
        color.a = 0.0f;
        tips->setColor(color);
        Engine::Tweens::Fade(*tips, 1.0f, kTipsFadeSeconds).SetLink(*this);
    }
}

void SaveAlice_StopPanel::PlayAliceWin() {
    if (m_saveAliceManager != nullptr && m_saveAliceManager->m_character != nullptr)
        m_saveAliceManager->m_character->PlayAnimation(AliceCharacter::AnimationState::Win, false);
}

// The panel's whole sequence: grow the button, wait for the press, send the drill back, play
// Alice's win, and answer once the drill is home. A missing manager or drill shortens the sequence
// but still leads to the answer after a press.
Engine::Routine SaveAlice_StopPanel::StartCo() {
    co_await Engine::NextFrame();
    co_await Engine::WaitUntil([this] { return m_state == State::Opened; });
    co_await AnimateStopButtonCo();
    if (m_stopButton) m_stopButton->setInteractable(true);
    m_isStopClick = false;
    co_await Engine::WaitUntil([this] { return m_isStopClick; });
    if (m_stopButton) m_stopButton->setInteractable(false);
    co_await Engine::WaitForSeconds(kAfterPressDelay);
    DrillController* drill = m_saveAliceManager != nullptr ? m_saveAliceManager->m_drillController : nullptr;
    // This only sets the direction; the controller's own Update moves the drill, while the loop
    // below watches its position.
    if (drill != nullptr) drill->MoveBackDrills();
    if (m_saveAliceManager != nullptr && m_saveAliceManager->m_bubbleGame != nullptr)
        m_saveAliceManager->m_bubbleGame->levelScene().FadeMusicTo(SaveAliceManager::kPanelMusicVolume);
    float timer = 0.0f;
    bool winPlayed = false;
    for (;;) {
        // Checked before the first wait, so a drill that is missing or has hardly left its start
        // finishes at once.
        if (drill == nullptr || drill->IsDrillAtStartPos()) {
            // The drill may be home before the win delay has passed, for example when it was
            // stopped early; Alice's win then starts here instead of in the timed branch.
            if (!winPlayed) PlayAliceWin();
            co_await Engine::WaitForSeconds(kCloseDelay);
            // Set last, because the manager closes the panel as soon as it sees the code.
            m_completionCode = CompletionCode::Close;
            co_return;
        }
        co_await Engine::NextFrame();
        timer += Engine::Time::deltaTime();
        // On a longer way back Alice is freed while the drill is still moving, and the flag keeps
        // this from being repeated in later frames.
        if (!winPlayed && timer > kWinAnimationDelay) {
            winPlayed = true;
            PlayAliceWin();
        }
    }
}

SaveAlice_StopPanel* SaveAlice_StopPanel::BuildTemplate(Engine::Transform* parent) {
    // The zero box size leaves the frame without a visible box area; the button and the hint go
    // into the separate main canvas instead.
    PopupTemplate frame = PopupTemplate::Create("SaveAlice_StopPanel", parent, {0.0f, 0.0f});
    auto* panel = frame.root->AddComponent<SaveAlice_StopPanel>();
    frame.Attach(panel);
    // The main part draws above the top bar, the dimmed backdrop below it.
    Engine::Canvas* main = UIBuilder::CreateCanvas("Main", &frame.root->transform(), "UI", 0);
    auto* mainRect = main->GetComponent<Engine::RectTransform>();
    // Anchors at both corners with zero offsets stretch the main part over its whole parent, so
    // the centred button stands in the middle of the screen area.
    mainRect->SetAnchors({0, 0}, {1, 1});
    mainRect->setOffsetMin({0, 0});
    mainRect->setOffsetMax({0, 0});
    panel->m_mainTransform = mainRect;
    panel->m_stopButton = UIBuilder::CreateButton("Stop", &main->transform(), RectPlacement::Centered({0, 0}, {420, 420}),
                                                  Engine::Color::White(), "STOP", 96, PopupTemplate::kButtonTextColor);
    Localize(panel->m_stopButton.get(), "SaveAlice_Stop");
    panel->m_stopButton->GetComponent<Engine::Image>()->setSprite(Engine::ArtCatalogue::Shared().Get("ui/button_red"));
    panel->m_tipsText = Localize(UIBuilder::CreateText("Tips", &main->transform(), RectPlacement::Centered({0, -330}, {900, 120}),
                                                        "Tap to stop the drill!", kTextFontSize, {1, 1, 1, 1}),
                                  "SaveAlice_StopTips");
    return panel;
}

// The win panel.

void SaveAlice_WinPanel::RegisterTemplate() {
    PanelFactory::Register<SaveAlice_WinPanel>([](Engine::Transform* parent) { return BuildTemplate(parent); });
}

void SaveAlice_WinPanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    m_nextButton = map.Remap(m_nextButton);
    m_coinLabel = map.Remap(m_coinLabel);
    m_gameItemCollectEffect = map.Remap(m_gameItemCollectEffect);
}

void SaveAlice_WinPanel::Start() {
    UIPanel::Start();
    BindButton(m_nextButton.get(), &SaveAlice_WinPanel::OnNextClick);
    StartRoutine(StartCo());
}

// m_isBusy is a counter here, since several routines hold it at once. It blocks the button until
// the panel is open.
Engine::Routine SaveAlice_WinPanel::StartCo() {
    ++m_isBusy;
    co_await Engine::WaitUntil([this] { return m_state == State::Opened; });
    --m_isBusy;
}

void SaveAlice_WinPanel::OnNextClick() {
    // Refuses a press during opening, while coins are being collected, and after the answer, so
    // the reward is not started a second time.
    if (m_isBusy > 0 || m_completionCode != CompletionCode::None) return;
    StartRoutine(CollectCoinCo());
}

// Holds its own busy count around the nested one in CollectLevelRewardCo; with a plain flag the
// inner routine's end would release the button before the answer is set.
Engine::Routine SaveAlice_WinPanel::CollectCoinCo() {
    ++m_isBusy;
    co_await Engine::NextFrame();
    // Started without being awaited, so the panel disappears while the coins are still on their
    // way.
    StartRoutine(DelayHideCanvasCo(kHideCanvasDelay));
    GameItemCollectParam param;
    Player* player = Player::Instance();
    GameItem* coin = player != nullptr && player->m_inventory != nullptr ? player->m_inventory->GetItem(GameItemName::Name::Coin) : nullptr;
    // The coins start from the label that shows the amount, or from the panel's centre object when
    // there is no label.
    const Engine::Vector3 from = m_coinLabel ? m_coinLabel->transform().position() : transform().position();
    param.itemDataList.push_back({coin, kRewardCoins, 0, from});
    co_await CollectLevelRewardCo(std::move(param));
    // Comes after the reward is done: closing the panel earlier would cut off the routine that is
    // paying out.
    m_completionCode = CompletionCode::Next;
    --m_isBusy;
}

Engine::Routine SaveAlice_WinPanel::DelayHideCanvasCo(float delay) {
    co_await Engine::WaitForSeconds(delay);
    // Only the drawing is switched off. The object stays active because its routines are still
    // running the collection.
    if (Engine::Canvas* canvas = m_canvas.get()) canvas->setEnabled(false);
}

Engine::Routine SaveAlice_WinPanel::CollectLevelRewardCo(GameItemCollectParam param) {
    ++m_isBusy;
    if (GameItemCollectEffect2* effectTemplate = m_gameItemCollectEffect.get()) {
        // Created beside the panel and not below it, so that hiding the panel's canvas does not
        // hide the coins.
        GameItemCollectEffect2* effect = Engine::GameObject::Instantiate(*effectTemplate, transform().parent());
        effect->gameObject()->SetActive(true);
        const Engine::Canvas* canvas = m_canvas.get();
        effect->Setup(canvas != nullptr ? canvas->worldCamera() : nullptr,
                      (canvas != nullptr ? canvas->sortingOrder() : 0) + kCollectEffectOrderOffset, true);
        effect->Collect(std::move(param));
        Engine::Ref<GameItemCollectEffect2> alive(effect);
        // Ends the wait when the show is over and also when the effect has been destroyed, without
        // touching the destroyed object.
        auto showing = [alive] { return alive && alive->m_isShow; };
        co_await Engine::WaitWhile(showing);
    } else {
        // Without the collect show the coins go straight into the inventory and are saved at once.
        Player* player = Player::Instance();
        for (const GameItemCollectParam::ItemData& data : param.itemDataList) {
            // An entry that cannot be credited is logged and skipped. The routine goes on, so the
            // panel still gets its answer and the player is not held up.
            if (data.item == nullptr || player == nullptr || player->m_inventory == nullptr) {
                Engine::Log::Error("The rescue win's coins have no inventory to go to");
                continue;
            }
            player->m_inventory->ChangeGameItemValue(data.item, data.value);
        }
        GameSystemManager::Instance().CollectAndSaveData(true);
    }
    --m_isBusy;
}

// Does not set m_gameItemCollectEffect, so a panel from this template credits the coins directly
// unless an effect is assigned elsewhere.
SaveAlice_WinPanel* SaveAlice_WinPanel::BuildTemplate(Engine::Transform* parent) {
    constexpr Engine::Vector2 kBoxSize{860.0f, 760.0f};
    PopupTemplate frame = PopupTemplate::Create("SaveAlice_WinPanel", parent, kBoxSize);
    auto* panel = frame.root->AddComponent<SaveAlice_WinPanel>();
    frame.Attach(panel);
    Localize(UIBuilder::CreateText("Title", frame.box, RectPlacement::Centered({0, 250}, {760, 120}), "Alice is free!",
                                    kTitleFontSize, kGreen),
              "SaveAlice_Saved");
    Localize(UIBuilder::CreateText("Text", frame.box, RectPlacement::Centered({0, 110}, {760, 120}), "You stopped the drill in time.",
                                    kTextFontSize, PopupTemplate::kTextColor),
              "SaveAlice_Saved_Desc");
    UIBuilder::CreateImage("Coin", frame.box, RectPlacement::Centered({-90, -30}, {110, 110}), Engine::Color::White())
        ->setSprite(Engine::ArtCatalogue::Shared().Get("icon/coin"));
    // The label is built from the same constant that CollectCoinCo pays out, so the amount shown
    // and the amount credited cannot drift apart.
    panel->m_coinLabel = UIBuilder::CreateText("CoinLabel", frame.box, RectPlacement::Centered({60, -30}, {220, 110}),
                                               "+" + std::to_string(kRewardCoins), kTitleFontSize, PopupTemplate::kTextColor,
                                               Engine::TextAnchor::MiddleLeft);
    panel->m_nextButton = Localize(UIBuilder::CreateButton("Next", frame.box, RectPlacement::Centered({0, -230}, {440, 130}), kGreen,
                                                            "Next", kButtonFontSize, PopupTemplate::kButtonTextColor),
                                    "Next");
    return panel;
}

}  // namespace Morvu::BubbleGameNS
