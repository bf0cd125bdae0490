#pragma once
// The game's texts: one term table per language ("<streaming folder>/terms/<code>.json", an object of
// term -> text), the list of locales and the start-up locale selectors ("terms/locales.json"), and the
// current language. A term missing from the current table falls back to English, then to the term itself.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/PerRuntime.h"

namespace Morvu {

struct Locale {
    std::string code;
    /// The language's name in its own script.
    std::string name;
};

/// One way to choose the locale at start-up; the selectors are asked in order and the first answer wins.
struct LocaleSelector {
    enum class Kind { Preference, System, Specific };
    Kind kind = Kind::Specific;
    /// Preference: the preference-store key that holds the chosen code.
    std::string preferenceKey;
    /// Specific: the code to choose.
    std::string code;
};

class LocaleSettings {
public:
    static constexpr const char* kFolder = "terms";
    static constexpr const char* kLocalesFile = "locales.json";

    /// The locales and selectors read from the streaming folder; English alone when the file is missing or
    /// unreadable (logged).
    static LocaleSettings& Instance();

    const std::vector<Locale>& availableLocales() const { return m_locales; }
    const std::vector<LocaleSelector>& startupSelectors() const { return m_selectors; }
    const Locale* FindLocale(const std::string& code) const;
    /// The locale the selectors choose (the selected one once something selected it this run); the first
    /// available locale when no selector answers.
    const Locale& SelectedLocale();
    void SetSelectedLocale(const Locale& locale);

    /// The locale code of the machine ("zh_CN.UTF-8" reads as "zh-CN"), from LC_ALL, LC_MESSAGES or LANG.
    static std::string SystemLocaleCode();

    void Read(const std::string& text);

private:
    std::vector<Locale> m_locales;
    std::vector<LocaleSelector> m_selectors;
    std::optional<Locale> m_selected;

    static inline PerRuntime<LocaleSettings> s_instance;
};

class TermService {
public:
    static TermService& Instance();

    const std::string& CurrentLanguageCode() const { return m_currentCode; }
    /// Makes `code` the current language and reads its table when it has not been read yet.
    void SetCurrentLanguageCode(const std::string& code);
    /// The text of a term in the current language, else in English; none when neither table has it.
    std::optional<std::string> GetTranslation(const std::string& term);
    /// Right-to-left scripts (Arabic, Hebrew, Persian, Urdu).
    static bool IsRightToLeft(const std::string& code);
    /// Reverses right-to-left text into drawing order, keeping runs of digits as they are.
    static std::string FixRightToLeft(const std::string& text);

private:
    struct Table {
        std::string code;
        std::unordered_map<std::string, std::string> terms;
        bool loaded = false;
    };
    Table& TableOf(const std::string& code);
    static std::optional<std::string> Lookup(const Table& table, const std::string& term);

    std::string m_currentCode = "en";
    std::vector<Table> m_tables;
    std::vector<std::string> m_reportedMisses;

    static inline PerRuntime<TermService> s_instance;
};

}  // namespace Morvu
