#pragma once
// The boot scene's language front: the current language code, term texts, the fallback fonts of the
// default text font, and the chosen language kept in the preference store.
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "data/ILanguage.h"
#include "data/PerRuntime.h"
#include "engine/core/Event.h"

namespace Engine {
class FontAsset;
class Transform;
}  // namespace Engine

namespace Morvu {

class LanguageManager : public Singleton<LanguageManager>, public ILanguage {
public:
    /// Raised after the language has changed.
    static inline Engine::Event<> s_onCurrentLanguageChangedEvent;

    std::shared_ptr<Engine::FontAsset> m_enFontAsset;
    std::shared_ptr<Engine::FontAsset> m_defaultFontAsset;
    std::shared_ptr<Engine::FontAsset> m_chineseFontAsset;
    std::shared_ptr<Engine::FontAsset> m_zh_TW_FontAsset;
    std::shared_ptr<Engine::FontAsset> m_ja_FontAsset;
    std::shared_ptr<Engine::FontAsset> m_ko_FontAsset;
    std::shared_ptr<Engine::FontAsset> m_ru_FontAsset;

    std::string GetCurrentLanguageCode() override;
    void SetCurrentLanguageCode(const std::string& newCode) override;
    std::string GetTr(const std::string& key) override;
    void UpdateLocaleOnAwake();
    void UpdateFontAssetForNewCode(const std::string& newCode);

    /// The boot scene's language manager with the installed faces as its font assets; the default asset
    /// becomes the font of every label.
    static LanguageManager* Create(Engine::Transform* parent = nullptr);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

/// Forwards to whichever object implements the language front (in practice the LanguageManager).
class LanguageManager2 {
public:
    static LanguageManager2& Instance();

    ILanguage* m_impl = nullptr;

    void SetImpl(ILanguage* language) { m_impl = language; }
    /// Without an implementation: empty code, no change, and the key itself as its text.
    std::string GetCurrentLanguageCode();
    void SetCurrentLanguageCode(const std::string& newCode);
    std::string GetTr(const std::string& key);

private:
    static inline PerRuntime<LanguageManager2> _instance;
};

}  // namespace Morvu
