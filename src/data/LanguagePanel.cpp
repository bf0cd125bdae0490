/*
 * Builds the language popup in code and runs it: BuildTemplate lays out one button per locale, and
 * the running panel marks the current language and reacts to clicks. A click travels from the
 * engine button to LanguageSetButton::OnClick, up to the parent panel's OnItemClick and into
 * ChangeLanguageCo, which sets the language and marks the buttons again. While that change runs,
 * m_isBusy blocks item and close clicks alike. The canvas stays disabled from instantiation until
 * StartCo has marked the current language.
 */
#include "data/LanguagePanel.h"

#include "core/PanelFactory.h"
#include "core/PopupTemplate.h"
#include "data/LanguageManager.h"
#include "data/LocalizedText.h"
#include "data/TermService.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace Morvu {
namespace {
constexpr float kBoxWidth = 860.0f;
constexpr float kRowHeight = 140.0f;
constexpr float kTitleHeight = 170.0f;
constexpr float kFooterHeight = 210.0f;
constexpr Engine::Vector2 kItemSize{640.0f, 116.0f};
constexpr Engine::Vector2 kCloseSize{320.0f, 120.0f};
constexpr int kTitleFontSize = 60;
constexpr int kItemFontSize = 50;
constexpr Engine::Color kNormalColor{0.88f, 0.84f, 0.76f, 1.0f};
constexpr Engine::Color kSelectedColor{0.30f, 0.60f, 0.86f, 1.0f};
constexpr Engine::Color kCloseColor{0.85f, 0.33f, 0.28f, 1.0f};

// An unset std::function tests as false, so it counts as a "no" here; calling it would throw
// std::bad_function_call.
bool Ask(const std::function<bool()>& question) { return question && question(); }
}  // namespace

void LanguagePanel::RegisterTemplate() {
    PanelFactory::Register<LanguagePanel>([](Engine::Transform* parent) { return LanguagePanel::BuildTemplate(parent); });
}

void LanguagePanel::OnInstantiateFromTemplate() {
    UIPanel::OnInstantiateFromTemplate();
    // Hidden until StartCo enables it again, because the template is built with no language
    // marked.
    if (Engine::Canvas* canvas = m_canvas.get()) canvas->setEnabled(false);
}

void LanguagePanel::Start() {
    UIPanel::Start();
    // The buttons look up their children again before StartCo calls SetSelected, which works
    // through those references.
    for (auto& button : m_langSetButtons)
        if (LanguageSetButton* b = button.get()) b->OnValidate();
    BindButton(m_closeButton.get(), &LanguagePanel::OnCloseClick);
    StartRoutine(StartCo());
}

void LanguagePanel::OnCloned(const Engine::CloneMap& map) {
    UIPanel::OnCloned(map);
    // The list must name the clone's own buttons, or marking a language would act on those of the
    // source object.
    for (auto& button : m_langSetButtons) button = map.Remap(button);
}

Engine::Routine LanguagePanel::StartCo() {
    co_await Engine::NextFrame();
    // The mark is set before the canvas is enabled, so the panel first appears with the right
    // button highlighted.
    UpdateCurrentLanguage();
    if (Engine::Canvas* canvas = m_canvas.get()) canvas->setEnabled(true);
    // In a debug version this polls once a frame until access is given, then completes the panel
    // with Close, unless a completion code has been set in the meantime.
    if (Ask(s_isDebugVersion)) {
        while (!Ask(s_isDebugAccessGiven)) co_await Engine::NextFrame();
        if (m_completionCode == CompletionCode::None) m_completionCode = CompletionCode::Close;
    }
}

void LanguagePanel::OnCloseClick() {
    if (m_isBusy) return;
    m_completionCode = CompletionCode::Close;
}

void LanguagePanel::OnItemClick(LanguageSetButton* button) {
    if (m_isBusy || !button) return;
    StartRoutine(ChangeLanguageCo(button->m_languageCode));
}

// The code is taken by value: the coroutine frame keeps its own copy across the wait, whatever
// happens to the button that supplied it.
Engine::Routine LanguagePanel::ChangeLanguageCo(std::string code) {
    m_isBusy = true;
    co_await Engine::WaitForSeconds(kChangeDelay);
    LanguageManager2::Instance().SetCurrentLanguageCode(code);
    // The mark is taken from the manager's answer, not from the requested code, so it shows the
    // language that is really current.
    UpdateCurrentLanguage();
    m_isBusy = false;
}

void LanguagePanel::UpdateCurrentLanguage() {
    const std::string current = LanguageManager2::Instance().GetCurrentLanguageCode();
    // At most the buttons whose code equals the current one are marked; if no code matches, all of
    // them end up unselected.
    for (auto& button : m_langSetButtons)
        if (LanguageSetButton* b = button.get()) b->SetSelected(b->m_languageCode == current);
}

LanguagePanel* LanguagePanel::BuildTemplate(Engine::Transform* parent) {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    const auto& locales = LocaleSettings::Instance().availableLocales();
    const float rows = static_cast<float>(locales.size());
    // With three locales the height is 170 + 3 * 140 + 210 = 800.
    const float height = kTitleHeight + rows * kRowHeight + kFooterHeight;
    PopupTemplate frame = PopupTemplate::Create("LanguagePanel", parent, {kBoxWidth, height});
    auto* panel = frame.root->AddComponent<LanguagePanel>();
    frame.Attach(panel);

    const float top = height * 0.5f;
    Engine::Text* title = UIBuilder::CreateText(
        "Title", frame.box, RectPlacement::Centered({0.0f, top - kTitleHeight * 0.5f}, {kBoxWidth - 80.0f, 100.0f}),
        "", kTitleFontSize, PopupTemplate::kTextColor, Engine::TextAnchor::MiddleCenter);
    title->setRaycastTarget(false);
    Localize(title, "Language");

    for (size_t i = 0; i < locales.size(); ++i) {
        // Centre of row i, counted down from the title. With three locales top is 400, so the rows
        // sit at 160, 20 and -120.
        const float y = top - kTitleHeight - kRowHeight * (static_cast<float>(i) + 0.5f);
        Engine::RectTransform* root = UIBuilder::CreateRect("Language_" + locales[i].code, frame.box,
                                                           RectPlacement::Centered({0.0f, y}, kItemSize));
        // The child names "Normal", "Selected" and "Label" are the keys OnValidate searches for,
        // so both places must change together.
        UIBuilder::CreateImage("Normal", &root->transform(), RectPlacement::Fill(), kNormalColor);
        UIBuilder::CreateImage("Selected", &root->transform(), RectPlacement::Fill(), kSelectedColor);
        Engine::Text* label = UIBuilder::CreateText("Label", &root->transform(), RectPlacement::Fill(), locales[i].name,
                                                    kItemFontSize, PopupTemplate::kTextColor);
        // The label fills the whole item, so it must not catch the pointer meant for the button.
        label->setRaycastTarget(false);
        root->gameObject()->AddComponent<Engine::Button>();
        auto* button = root->gameObject()->AddComponent<LanguageSetButton>();
        button->m_languageCode = locales[i].code;
        // Needs the children and the Button created above, and must precede SetSelected, which
        // skips null references and would change nothing.
        button->OnValidate();
        button->SetSelected(false);
        panel->m_langSetButtons.emplace_back(button);
    }

    Engine::Button* close = UIBuilder::CreateButton(
        "Close", frame.box, RectPlacement::Centered({0.0f, -top + kFooterHeight * 0.5f}, kCloseSize), kCloseColor,
        " ", kItemFontSize, PopupTemplate::kButtonTextColor);
    panel->m_closeButton = Localize(close, "Close");
    return panel;
}

void LanguageSetButton::OnValidate() {
    m_button = GetComponent<Engine::Button>();
    // A child that is not found leaves its earlier reference in place, so a repeated call can only
    // replace references with what the children hold now.
    for (const auto& child : transform().children()) {
        const std::string& name = child->name();
        if (name == "Selected") m_selectImage = child->GetComponent<Engine::Image>();
        else if (name == "Normal") m_normalImage = child->GetComponent<Engine::Image>();
        else if (name == "Label") m_label = child->GetComponent<Engine::Text>();
    }
}

void LanguageSetButton::Start() {
    // The listener holds a Ref instead of a raw this pointer and does nothing once the Ref yields
    // null.
    Engine::Ref<LanguageSetButton> self(this);
    if (Engine::Button* button = m_button.get())
        button->onClick.Add([self] {
            if (LanguageSetButton* b = self.get()) b->OnClick();
        });
}

void LanguageSetButton::OnCloned(const Engine::CloneMap& map) {
    m_normalImage = map.Remap(m_normalImage);
    m_selectImage = map.Remap(m_selectImage);
    m_label = map.Remap(m_label);
    m_button = map.Remap(m_button);
}

void LanguageSetButton::OnClick() {
    // A button outside any LanguagePanel ignores the click.
    if (LanguagePanel* panel = GetComponentInParent<LanguagePanel>()) panel->OnItemClick(this);
}

void LanguageSetButton::SetSelected(bool isSelected) {
    // One image is shown and the other hidden, so the two never stay active together when both
    // references are set.
    Engine::Image* shown = isSelected ? m_selectImage.get() : m_normalImage.get();
    Engine::Image* hidden = isSelected ? m_normalImage.get() : m_selectImage.get();
    if (shown) shown->gameObject()->SetActive(true);
    if (hidden) hidden->gameObject()->SetActive(false);
    if (Engine::Text* label = m_label.get()) label->setColor(isSelected ? m_selectedColor : m_normalColor);
    if (Engine::Button* button = m_button.get()) button->setTargetGraphic(shown);
}

bool LanguageSetButton::isSelected() const {
    // The active state of the "Selected" image is the selection state; there is no separate flag
    // to keep in step.
    Engine::Image* selected = m_selectImage.get();
    return selected && selected->gameObject()->activeSelf();
}

}  // namespace Morvu
