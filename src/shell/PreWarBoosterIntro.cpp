/*
 * Runs the booster help as one routine, from taking over the panel's backdrop to giving it back.
 * `Show` raises the showing flag and starts `ShowCo`, which fades the content in, waits for the
 * close flag that the button sets, fades out and lowers the showing flag. Callers wait on that
 * flag, so it has to fall on the routine's way out. `Build` makes the overlay inactive, and
 * `OnCloned` must have run before a copy is shown.
 */
#include "shell/PreWarBoosterIntro.h"

#include "core/PopupTemplate.h"
#include "data/LanguageManager.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "shell/PreWarBoosterItemView.h"

namespace Morvu {

namespace {
using Engine::RectPlacement;
using Engine::UIBuilder;
using Engine::Vector2;

constexpr Vector2 kBoxSize{900.0f, 1000.0f};
constexpr Engine::Color kHardBoxColor{0.93f, 0.84f, 0.95f, 1.0f};
constexpr float kRowHeight = 260.0f;
constexpr float kIconSize = 150.0f;
constexpr int kTitleFontSize = 44;
constexpr int kDescFontSize = 34;
constexpr Vector2 kClosePosition{400.0f, 450.0f};
constexpr float kCloseSize = 96.0f;

// The same boosters in the same order as the bar's slots; a change to one list needs the other
// changed too.
constexpr GameItemName::Name kBoosters[] = {GameItemName::Name::AddBubble, GameItemName::Name::SuperShooter,
                                            GameItemName::Name::FireElf};
}  // namespace

void PreWarBoosterIntro::Start() {
    // The click handler holds a reference rather than `this`, so a click that arrives after the
    // overlay is gone does nothing.
    Engine::Ref<PreWarBoosterIntro> self(this);
    if (Engine::Button* close = m_closeButton.get())
        close->onClick.Add([self] {
            if (PreWarBoosterIntro* intro = self.get()) intro->OnCloseClick();
        });
}

void PreWarBoosterIntro::Show(Engine::CanvasGroup* backgroundCanvasGroup, bool isHard) {
    // Raised before the routine starts, so a caller that checks right after `Show` already sees
    // the overlay as showing. The skin is likewise set before `ShowCo` reads it, and the object,
    // left inactive by `Build`, is activated before the routine is started on it.
    m_showing = true;
    gameObject()->SetActive(true);
    m_skinIndex = isHard ? 1 : 0;
    StartRoutine(ShowCo(Engine::Ref<Engine::CanvasGroup>(backgroundCanvasGroup)));
}

Engine::Routine PreWarBoosterIntro::ShowCo(Engine::Ref<Engine::CanvasGroup> background) {
    // 1.
    Engine::Image* image = m_backgroundImage.get();
    if (image) {
        image->gameObject()->SetActive(true);
        // Taking over the panel's backdrop colour, and hiding that backdrop in the same step,
        // keeps the dimming even: two layers would darken the screen and a gap would make it
        // flash.
        if (Engine::CanvasGroup* panelBackground = background.get())
            if (const auto* backdrop = panelBackground->GetComponent<Engine::Image>()) image->setColor(backdrop->color());
    }
    if (Engine::CanvasGroup* panelBackground = background.get()) panelBackground->setAlpha(0.0f);
    if (Engine::Image* box = m_box.get()) box->setColor(m_skinIndex == 1 ? kHardBoxColor : PopupTemplate::kBoxColor);
    // 2.
    co_await Engine::NextFrame();
    Engine::CanvasGroup* content = m_content.get();
    if (content) {
        // The fade needs a start from zero, as the content may still be opaque from the template.
        content->setAlpha(0.0f);
        Engine::Tweens::Fade(*content, 1.0f, kFadeSeconds);
        co_await Engine::WaitWhile([content] { return Engine::Tweens::IsTweening(content); });
    }
    // Cleared only once the fade-in is over, which drops both a leftover from the last showing and
    // a tap made during the fade. Close counts from here on.
    m_isCloseClick = false;
    co_await Engine::WaitUntil([this] { return m_isCloseClick; });
    // 3.
    if (Engine::Image* backdrop = m_backgroundImage.get()) backdrop->gameObject()->SetActive(false);
    // The overlay's own backdrop has just vanished at once, while the panel's comes back from
    // alpha 0 along with the content's fade-out.
    Engine::CanvasGroup* panelBackground = background.get();
    if (panelBackground) Engine::Tweens::Fade(*panelBackground, 1.0f, kFadeSeconds);
    if (content) Engine::Tweens::Fade(*content, 0.0f, kFadeSeconds);
    // The panel can be destroyed during the fade, so its backdrop is looked up at each check
    // instead of being kept as a pointer.
    co_await Engine::WaitWhile([content, &background] {
        return (content && Engine::Tweens::IsTweening(content)) ||
               (background.get() && Engine::Tweens::IsTweening(background.get()));
    });
    // 4.
    m_showing = false;
    gameObject()->SetActive(false);
}

// Points the copy at its own button, content and pictures; otherwise its fades and clicks would
// act on the template's.
void PreWarBoosterIntro::OnCloned(const Engine::CloneMap& map) {
    m_closeButton = map.Remap(m_closeButton);
    m_content = map.Remap(m_content);
    m_backgroundImage = map.Remap(m_backgroundImage);
    m_box = map.Remap(m_box);
}

PreWarBoosterIntro* PreWarBoosterIntro::Build(Engine::Transform* parent) {
    Engine::RectTransform* root = UIBuilder::CreateRect("PreWarBoosterIntro", parent, RectPlacement::Fill());
    auto* intro = root->gameObject()->AddComponent<PreWarBoosterIntro>();
    intro->m_backgroundImage = UIBuilder::CreateImage("Background", &root->transform(), RectPlacement::Fill(),
                                                      PopupTemplate::kBackdropColor);
    // The box and all that is in it hang under this group, while the background is its sibling.
    // Fading the content therefore leaves the backdrop's dimming alone.
    Engine::RectTransform* content = UIBuilder::CreateRect("Content", &root->transform(), RectPlacement::Fill());
    intro->m_content = content->gameObject()->AddComponent<Engine::CanvasGroup>();
    Engine::Image* box = UIBuilder::CreateImage("Box", &content->transform(), RectPlacement::Centered({}, kBoxSize),
                                                PopupTemplate::kBoxColor);
    intro->m_box = box;
    LanguageManager2& language = LanguageManager2::Instance();
    // The rows are centred on the box at y = 260, 0 and -260.
    float y = kRowHeight;
    for (GameItemName::Name booster : kBoosters) {
        // The booster's enum text is part of the translation key, and the description uses the
        // same key with "_Desc" added. Renaming the enum text would need the keys renamed as well.
        // The texts are fetched here once, in the language of that moment.
        const std::string term = "PreWarBooster/" + std::string(GameItemName::ToString(booster));
        Engine::Image* icon = UIBuilder::CreateImage("Icon", &box->transform(),
                                                     RectPlacement::Centered({-300.0f, y}, {kIconSize, kIconSize}),
                                                     Engine::Color::White());
        // The icon's name comes from the slot view, so the help shows the same picture as the bar.
        icon->setSprite(Engine::ArtCatalogue::Shared().Get(PreWarBoosterItemView::IconArt(booster)));
        UIBuilder::CreateText("Title", &box->transform(), RectPlacement::Centered({110.0f, y + 50.0f}, {580.0f, 60.0f}),
                              language.GetTr(term), kTitleFontSize, PopupTemplate::kTextColor);
        Engine::Text* desc = UIBuilder::CreateText("Desc", &box->transform(),
                                                   RectPlacement::Centered({110.0f, y - 40.0f}, {580.0f, 110.0f}),
                                                   language.GetTr(term + "_Desc"), kDescFontSize, PopupTemplate::kTextColor);
        desc->setWrap(true);
        y -= kRowHeight;
    }
    Engine::Image* close = UIBuilder::CreateImage("Close", &box->transform(),
                                                  RectPlacement::Centered(kClosePosition, {kCloseSize, kCloseSize}),
                                                  Engine::Color::White());
    close->setSprite(Engine::ArtCatalogue::Shared().Get("icon/close"));
    intro->m_closeButton = close->gameObject()->AddComponent<Engine::Button>();
    root->gameObject()->SetActive(false);
    return intro;
}

}  // namespace Morvu
