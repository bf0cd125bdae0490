// The shipped term tables: each names a term once, and every language has the terms of English.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "data/TermService.h"
#include "engine/core/Paths.h"

namespace {

/// The terms of a table in file order, each as often as the file names it.
std::vector<std::string> TermsOf(const std::string& code) {
    std::ifstream file(Engine::Paths::sourceAssetsPath() + "/" + Morvu::LocaleSettings::kFolder + "/" + code + ".json");
    std::vector<std::string> terms;
    int depth = 0;
    // A parse that keeps every key: the reader itself would keep one of two equal ones without a word.
    nlohmann::json::parse(file, [&](int level, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        depth = level;
        if (event == nlohmann::json::parse_event_t::key && depth == 1) terms.push_back(parsed.get<std::string>());
        return true;
    });
    return terms;
}

TEST(TermTablesTest, EveryTableNamesEachTermOnceAndHasEveryEnglishTerm) {
    const std::vector<std::string> english = TermsOf("en");
    ASSERT_FALSE(english.empty());
    const std::set<std::string> englishSet(english.begin(), english.end());
    for (const char* code : {"en", "fr", "zh-CN"}) {
        SCOPED_TRACE(code);
        const std::vector<std::string> terms = TermsOf(code);
        std::set<std::string> seen;
        for (const std::string& term : terms) EXPECT_TRUE(seen.insert(term).second) << term << " is named twice";
        EXPECT_EQ(seen, englishSet);
    }
}

}  // namespace
