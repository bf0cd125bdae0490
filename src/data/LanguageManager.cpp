/*
 * Ties the term service, the selected locale and the font fallbacks to one current language. On
 * waking, the selected locale's code goes to the term service, which holds the current code from
 * then on; Start then sets the fonts for it. A later change swaps the fallbacks, updates the code,
 * raises the event and last stores the choice. The second class is a forwarding front that the
 * manager enters on waking and leaves on destruction, so callers can ask it for texts even while
 * there is no manager.
 */
#include "data/LanguageManager.h"

#include "data/TermService.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontAsset.h"

namespace Morvu {

void LanguageManager::Awake() {
    Singleton<LanguageManager>::Awake();
    // A duplicate must neither reset the language nor take over the forwarding front.
    if (isDuplicate()) return;
    UpdateLocaleOnAwake();
    LanguageManager2::Instance().m_impl = this;
}

void LanguageManager::Start() {
    if (isDuplicate()) return;
    UpdateFontAssetForNewCode(GetCurrentLanguageCode());
}

void LanguageManager::OnDestroy() {
    // Cleared only while it still points here, which avoids a dangling pointer without dropping
    // another implementation set in the meantime.
    if (!isDuplicate() && LanguageManager2::Instance().m_impl == this) LanguageManager2::Instance().m_impl = nullptr;
    Singleton<LanguageManager>::OnDestroy();
}

void LanguageManager::UpdateLocaleOnAwake() {
    const Locale& locale = LocaleSettings::Instance().SelectedLocale();
    Engine::Log::Info("UpdateLocaleOnAwake: " + locale.name);
    TermService::Instance().SetCurrentLanguageCode(locale.code);
}

std::string LanguageManager::GetCurrentLanguageCode() { return TermService::Instance().CurrentLanguageCode(); }

void LanguageManager::SetCurrentLanguageCode(const std::string& newCode) {
    // Setting the current code again raises no event and writes no preference.
    if (newCode == GetCurrentLanguageCode()) return;
    if (LanguageManager* instance = Instance()) instance->UpdateFontAssetForNewCode(newCode);
    TermService::Instance().SetCurrentLanguageCode(newCode);
    // Comes after the fonts and the code are in place, so listeners that fetch texts get the new
    // language.
    s_onCurrentLanguageChangedEvent.Invoke();
    LocaleSettings& settings = LocaleSettings::Instance();
    for (const auto& selector : settings.startupSelectors()) {
        // Only the first selector of the preference kind counts; the loop stops there even when
        // its key is empty.
        if (selector.kind != LocaleSelector::Kind::Preference) continue;
        if (!selector.preferenceKey.empty()) {
            // A code without a matching locale leaves the selected locale alone but is still
            // stored.
            if (const Locale* locale = settings.FindLocale(newCode)) settings.SetSelectedLocale(*locale);
            Engine::Preferences::SetString(selector.preferenceKey, newCode);
        }
        break;
    }
}

std::string LanguageManager::GetTr(const std::string& key) {
    TermService& terms = TermService::Instance();
    // An untranslated key serves as its own text, and in a right-to-left language it is reordered
    // like any other.
    std::string text = terms.GetTranslation(key).value_or(key);
    return TermService::IsRightToLeft(terms.CurrentLanguageCode()) ? TermService::FixRightToLeft(text) : text;
}

void LanguageManager::UpdateFontAssetForNewCode(const std::string& newCode) {
    Engine::FontAsset* target = m_defaultFontAsset.get();
    if (!target) return;
    target->fallbackFontAssetTable.clear();
    std::shared_ptr<Engine::FontAsset> own;
    if (newCode == "zh-CN") own = m_chineseFontAsset;
    else if (newCode == "zh-TW") own = m_zh_TW_FontAsset;
    else if (newCode == "ja") own = m_ja_FontAsset;
    else if (newCode == "ko") own = m_ko_FontAsset;
    else if (newCode == "ru") own = m_ru_FontAsset;
    // The language's own font goes before the English one: "ko" gives the Korean font and then the
    // English, while "fr" gives the English alone.
    if (own) target->fallbackFontAssetTable.push_back(own);
    target->fallbackFontAssetTable.push_back(m_enFontAsset);
    // The default font takes its face metrics from the front entry, so they change with the
    // language.
    if (const auto& first = target->fallbackFontAssetTable.front()) target->faceInfo = first->faceInfo;
    target->SetDirty();
}

LanguageManager* LanguageManager::Create(Engine::Transform* parent) {
    auto* object = Engine::GameObject::Create("LanguageManager", parent);
    // Kept inactive until the font assets are assigned, because Start builds the fallback table
    // from them.
    object->SetActive(false);
    auto* manager = object->AddComponent<LanguageManager>();
    const std::string latin = Engine::Font::FacePath(Engine::Font::Face::Primary);
    const std::string cjk = Engine::Font::FacePath(Engine::Font::Face::Fallback);
    manager->m_enFontAsset = Engine::FontAsset::Create("DejaVuSans", latin, 0, "DejaVu Sans");
    manager->m_chineseFontAsset = Engine::FontAsset::Create("WenQuanYiMicroHei", cjk, 0, "WenQuanYi Micro Hei");
    // Chinese, Japanese and Korean share one font asset object, so a change to it shows in all of
    // them.
    manager->m_zh_TW_FontAsset = manager->m_chineseFontAsset;
    manager->m_ja_FontAsset = manager->m_chineseFontAsset;
    manager->m_ko_FontAsset = manager->m_chineseFontAsset;
    manager->m_ru_FontAsset = manager->m_enFontAsset;
    // The default font draws nothing itself: every character comes from its fallbacks.
    manager->m_defaultFontAsset = Engine::FontAsset::Create("Default");
    Engine::Font::SetDefaultFontAsset(manager->m_defaultFontAsset);
    object->SetActive(true);
    return manager;
}

LanguageManager2& LanguageManager2::Instance() {
    if (!_instance) _instance.reset(std::make_unique<LanguageManager2>());
    return *_instance.get();
}

std::string LanguageManager2::GetCurrentLanguageCode() { return m_impl ? m_impl->GetCurrentLanguageCode() : std::string(); }

void LanguageManager2::SetCurrentLanguageCode(const std::string& newCode) {
    if (m_impl) m_impl->SetCurrentLanguageCode(newCode);
}

std::string LanguageManager2::GetTr(const std::string& key) { return m_impl ? m_impl->GetTr(key) : key; }

}  // namespace Morvu
