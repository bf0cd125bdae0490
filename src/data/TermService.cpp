/*
 * Loads the list of locales, picks one at start-up and serves translated terms from per-language
 * JSON tables. LocaleSettings reads its file on first use and asks its selectors in order,
 * remembering the first match. TermService reads a table the first time a language is needed and
 * keeps it, failed or not. The two do not call each other: whoever selects a locale must also pass
 * its code to SetCurrentLanguageCode.
 */
#include "data/TermService.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Utf8.h"
#include "engine/platform/Preferences.h"

namespace Morvu {
namespace {
std::string FolderPath() { return Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), LocaleSettings::kFolder); }

// Binary mode keeps the bytes as stored. An empty file gives an empty string, which is distinct
// from the nullopt of a file that cannot be opened.
std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsDigit(uint32_t cp) { return (cp >= '0' && cp <= '9') || (cp >= 0x660 && cp <= 0x669) || (cp >= 0x6F0 && cp <= 0x6F9); }
}  // namespace

LocaleSettings& LocaleSettings::Instance() {
    if (!s_instance) {
        auto settings = std::make_unique<LocaleSettings>();
        const std::string path = Engine::Paths::Combine(FolderPath(), kLocalesFile);
        if (auto text = ReadText(path)) {
            try {
                settings->Read(*text);
            } catch (const std::exception& e) {
                Engine::Log::Error("Cannot read the locales " + path + ": " + e.what());
                // Read may have filled part of the lists before it threw, so the half-read object
                // is replaced by a fresh one.
                settings = std::make_unique<LocaleSettings>();
            }
        } else {
            Engine::Log::Error("Cannot read the locales " + path);
        }
        // SelectedLocale takes front() as its last resort, so the list must not stay empty.
        if (settings->m_locales.empty()) settings->m_locales.push_back({"en", "English"});
        s_instance.reset(std::move(settings));
    }
    return *s_instance.get();
}

// Replaces both lists and throws on malformed JSON or on fields of the wrong type; Instance
// catches that. Missing arrays count as empty.
void LocaleSettings::Read(const std::string& text) {
    auto json = nlohmann::json::parse(text);
    m_locales.clear();
    m_selectors.clear();
    for (const auto& entry : json.value("locales", nlohmann::json::array())) {
        Locale locale{entry.value("code", std::string()), entry.value("name", std::string())};
        // Entries without a code are dropped, and of two with the same code the first is kept. A
        // missing name falls back to the code.
        if (locale.code.empty() || FindLocale(locale.code)) continue;
        if (locale.name.empty()) locale.name = locale.code;
        m_locales.push_back(std::move(locale));
    }
    for (const auto& entry : json.value("startupSelectors", nlohmann::json::array())) {
        const std::string kind = entry.value("kind", std::string());
        LocaleSelector selector;
        if (kind == "Preference") selector.kind = LocaleSelector::Kind::Preference;
        else if (kind == "System") selector.kind = LocaleSelector::Kind::System;
        else if (kind == "Specific") selector.kind = LocaleSelector::Kind::Specific;
        else {
            Engine::Log::Error("Unknown locale selector '" + kind + "'");
            continue;
        }
        selector.preferenceKey = entry.value("preferenceKey", std::string());
        selector.code = entry.value("code", std::string());
        m_selectors.push_back(std::move(selector));
    }
}

// Matches the whole code, case included. The pointer leads into m_locales and is no longer valid
// once Read runs again.
const Locale* LocaleSettings::FindLocale(const std::string& code) const {
    for (const auto& locale : m_locales)
        if (locale.code == code) return &locale;
    return nullptr;
}

std::string LocaleSettings::SystemLocaleCode() {
    const char* value = nullptr;
    // The first variable that is set and not empty decides alone: with LC_ALL=C and
    // LANG=de_DE.UTF-8 the result is empty, and LANG is not consulted.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        value = std::getenv(name);
        if (value && *value) break;
    }
    if (!value || !*value) return {};
    std::string code = value;
    // Cuts the encoding and modifier: "fr_BE.UTF-8" becomes "fr_BE", then "fr-BE" below. "C.UTF-8"
    // becomes "C", which names no language and is returned as empty.
    code = code.substr(0, code.find_first_of(".@"));
    std::replace(code.begin(), code.end(), '_', '-');
    return code == "C" || code == "POSIX" ? std::string() : code;
}

// The choice is stored as a copy on the first call, so later changes to the preference or
// environment have no effect until SetSelectedLocale is called.
const Locale& LocaleSettings::SelectedLocale() {
    if (m_selected) return *m_selected;
    for (const auto& selector : m_selectors) {
        const Locale* found = nullptr;
        switch (selector.kind) {
            case LocaleSelector::Kind::Preference:
                // A stored code that is not in the list leaves found null, and the next selector
                // is asked.
                if (!selector.preferenceKey.empty() && Engine::Preferences::HasKey(selector.preferenceKey))
                    found = FindLocale(Engine::Preferences::GetString(selector.preferenceKey));
                break;
            case LocaleSelector::Kind::System: {
                const std::string code = SystemLocaleCode();
                found = FindLocale(code);
                // "fr-BE" takes "fr" when only the language is listed.
                if (!found && !code.empty()) found = FindLocale(code.substr(0, code.find('-')));
                break;
            }
            case LocaleSelector::Kind::Specific: found = FindLocale(selector.code); break;
        }
        if (found) {
            m_selected = *found;
            return *m_selected;
        }
    }
    m_selected = m_locales.front();
    return *m_selected;
}

void LocaleSettings::SetSelectedLocale(const Locale& locale) { m_selected = locale; }

TermService& TermService::Instance() {
    if (!s_instance) s_instance.reset(std::make_unique<TermService>());
    return *s_instance.get();
}

void TermService::SetCurrentLanguageCode(const std::string& code) {
    m_currentCode = code;
    TableOf(code);
}

// Returns a reference into m_tables, which the next call may invalidate by adding a table; use it
// before calling again.
TermService::Table& TermService::TableOf(const std::string& code) {
    for (auto& table : m_tables)
        if (table.code == code) return table;
    // The table is registered before its file is read, so a missing or broken file is logged once
    // and then stays an empty table instead of being read on each lookup.
    Table& table = m_tables.emplace_back();
    table.code = code;
    const std::string path = Engine::Paths::Combine(FolderPath(), code + ".json");
    auto text = ReadText(path);
    if (!text) {
        Engine::Log::Error("No term table for the language '" + code + "': " + path);
        return table;
    }
    try {
        auto json = nlohmann::json::parse(*text);
        if (!json.is_object()) throw std::runtime_error("not an object of terms");
        for (const auto& [term, value] : json.items())
            if (value.is_string()) table.terms[term] = value.get<std::string>();
            else Engine::Log::Error("The term '" + term + "' in " + path + " is not a text");
        table.loaded = true;
    } catch (const std::exception& e) {
        Engine::Log::Error("Cannot read the term table " + path + ": " + e.what());
        // Parsing is all or nothing: after an exception no partial terms remain, and lookups go on
        // to English. A single value that is not a string is only skipped and logged.
        table.terms.clear();
    }
    return table;
}

std::optional<std::string> TermService::Lookup(const Table& table, const std::string& term) {
    auto it = table.terms.find(term);
    if (it == table.terms.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> TermService::GetTranslation(const std::string& term) {
    // Lookup returns a copy of the text, so loading the English table on the next line cannot
    // disturb it.
    if (auto text = Lookup(TableOf(m_currentCode), term)) return text;
    if (auto text = Lookup(TableOf("en"), term)) return text;
    // The key joins language and term, so each miss is logged once per language, however often the
    // text is asked for.
    const std::string miss = m_currentCode + "/" + term;
    if (std::find(m_reportedMisses.begin(), m_reportedMisses.end(), miss) == m_reportedMisses.end()) {
        m_reportedMisses.push_back(miss);
        Engine::Log::Error("No text for the term '" + term + "' in '" + m_currentCode + "'");
    }
    return std::nullopt;
}

bool TermService::IsRightToLeft(const std::string& code) {
    // Only the part before the first dash counts, so "ar-EG" is treated as "ar"; a code without a
    // dash is used whole.
    const std::string language = code.substr(0, code.find('-'));
    return language == "ar" || language == "he" || language == "fa" || language == "ur";
}

// Works on code points, since reversing the UTF-8 bytes would break multi-byte characters. Walking
// from the end, "AB12C" gives C, then the run 12 in its own order, then B and A: "C12BA".
std::string TermService::FixRightToLeft(const std::string& text) {
    std::vector<uint32_t> cps;
    Engine::DecodeUtf8(text, cps);
    std::vector<uint32_t> out;
    out.reserve(cps.size());
    for (size_t i = cps.size(); i > 0;) {
        size_t end = i;
        if (IsDigit(cps[i - 1])) {
            while (i > 0 && IsDigit(cps[i - 1])) --i;
            out.insert(out.end(), cps.begin() + static_cast<long>(i), cps.begin() + static_cast<long>(end));
        } else {
            out.push_back(cps[--i]);
        }
    }
    std::string result;
    for (uint32_t cp : out) Engine::AppendUtf8(result, cp);
    return result;
}

}  // namespace Morvu
