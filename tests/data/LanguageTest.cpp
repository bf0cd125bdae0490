/*
 * Checks that a language change reaches the stored preference, the term table, the fonts and the
 * visible labels. A LanguageManager component in the scene does the work, and LanguageManager2
 * forwards calls to it for as long as it exists. Labels follow through a static change event,
 * which is why listener counts and destruction are checked. The fixture writes its own term files
 * and must do so before a manager is created. The last part drives the language panel frame by
 * frame, since it shows itself, changes the language and closes over several frames.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ScenePanelManager.h"
#include "data/GameSystemManager.h"
#include "data/LanguageManager.h"
#include "data/LanguagePanel.h"
#include "data/LocalizedText.h"
#include "data/TermService.h"
#include "engine/core/Log.h"
#include "engine/kernel/GameObject.h"
#include "engine/kernel/Runtime.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "DataTestFixture.h"

namespace Morvu {
namespace {

using Engine::Font;
using Engine::FontAsset;

// The startup selectors are tried in order: the stored preference first, then English. On a first
// start no preference is stored, so English is taken.
constexpr const char* kLocales = R"({
  "locales": [{"code": "en", "name": "English"}, {"code": "zh-CN", "name": "简体中文"},
              {"code": "fr", "name": "Français"}, {"code": "ja", "name": "日本語"}],
  "startupSelectors": [{"kind": "Preference", "preferenceKey": "selected-locale"},
                       {"kind": "Specific", "code": "en"}]
})";

// Gives each test a set of term files under its own root folder; Manager() then brings up the
// component that reads them.
class LanguageTest : public Testing::DataTest {
protected:
    void SetUp() override {
        Testing::DataTest::SetUp();
        UseTerms(kLocales);
    }
    // Has to be called again after Restart() and before Manager(). "Play" is written only to the
    // English table, so that the other languages have a term to fall back for.
    void UseTerms(const std::string& locales) {
        const auto terms = m_root / "streaming" / "terms";
        WriteFile((terms / "locales.json").string(), locales);
        WriteFile((terms / "en.json").string(), R"({"Language": "Language", "Close": "Close", "Play": "Play"})");
        WriteFile((terms / "zh-CN.json").string(), R"({"Language": "语言", "Close": "关闭"})");
        WriteFile((terms / "fr.json").string(), R"({"Language": "Langue", "Close": "Fermer"})");
        WriteFile((terms / "ja.json").string(), R"({"Language": "言語", "Close": "閉じる"})");
        Engine::Paths::SetStreamingAssetsPath((m_root / "streaming").string());
    }
    /// The boot scene's language manager after its first frame.
    LanguageManager& Manager() {
        LanguageManager* manager = LanguageManager::Create();
        // Distinct assets per language, so the swap shows which one was taken.
        manager->m_ja_FontAsset = FontAsset::Create("Japanese", Font::FacePath(Font::Face::Fallback), 0, "Japanese");
        // Uses the primary face under another name; the font tests tell the assets apart by name,
        // not by their glyphs.
        manager->m_ru_FontAsset = FontAsset::Create("Russian", Font::FacePath(Font::Face::Primary), 0, "Russian");
        Engine::Runtime::RunFrames(1);
        return *manager;
    }
    // Lists the fallback assets in table order, which matters because the first one also supplies
    // the metrics.
    static std::vector<std::string> Fallbacks(const LanguageManager& manager) {
        std::vector<std::string> names;
        for (const auto& asset : manager.m_defaultFontAsset->fallbackFontAssetTable) names.push_back(asset->name());
        return names;
    }
};

TEST_F(LanguageTest, TheFirstStartTakesTheSpecificLocaleAndItsFonts) {
    // Capturing starts before the manager exists, because the message is written while it starts
    // up.
    Engine::LogCapture log;
    LanguageManager& manager = Manager();
    EXPECT_TRUE(log.Contains("UpdateLocaleOnAwake: English"));
    EXPECT_EQ(LanguageManager2::Instance().GetCurrentLanguageCode(), "en");
    EXPECT_EQ(LanguageManager2::Instance().m_impl, &manager);
    EXPECT_EQ(Fallbacks(manager), std::vector<std::string>{"DejaVuSans"});
    EXPECT_EQ(Font::DefaultFontAsset(), manager.m_defaultFontAsset);
}

// A language with the fallback names it must lead to, in order, and the family name the default
// asset must then report.
struct FontCase {
    const char* code;
    std::vector<std::string> fallbacks;
    const char* family;
};

class LanguageFontTest : public LanguageTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(LanguageFontTest, ChangingTheLanguageRewritesTheFallbacksAndTakesTheFirstOnesMetrics) {
    LanguageManager& manager = Manager();
    manager.SetCurrentLanguageCode(GetParam().code);
    EXPECT_EQ(Fallbacks(manager), GetParam().fallbacks);
    // The default asset stays the same object and takes over the face information of its first
    // fallback, so for "ja" it reports the family "Japanese".
    EXPECT_EQ(manager.m_defaultFontAsset->faceInfo.familyName, GetParam().family);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, LanguageFontTest,
    ::testing::Values(FontCase{"ja", {"Japanese", "DejaVuSans"}, "Japanese"},
                      FontCase{"zh-CN", {"WenQuanYiMicroHei", "DejaVuSans"}, "WenQuanYi Micro Hei"},
                      FontCase{"ru", {"Russian", "DejaVuSans"}, "Russian"},
                      FontCase{"fr", {"DejaVuSans"}, "DejaVu Sans"}),
    [](const auto& info) {
        std::string name = info.param.code;
        // Test names may hold only letters, digits and underscores, so "zh-CN" becomes "zhCN".
        std::erase(name, '-');
        return name;
    });

TEST_F(LanguageTest, ChineseDrawsLatinLettersWithTheChineseFaceAndEnglishWithDejaVu) {
    LanguageManager& manager = Manager();
    const Font::FaceId latin = Font::IdOf(Font::FacePath(Font::Face::Primary));
    const Font::FaceId cjk = Font::IdOf(Font::FacePath(Font::Face::Fallback));
    EXPECT_EQ(Font::FaceIdFor('A'), latin);
    EXPECT_EQ(Font::FaceIdFor(0x8BED), cjk);  // 语: no asset has it, the installed face draws it
    EXPECT_EQ(Font::MetricsFace(), latin);
    // Only a change of this number counts, not its value: it tells users of the fonts that earlier
    // results no longer hold.
    const int before = Font::Generation();
    manager.SetCurrentLanguageCode("zh-CN");
    EXPECT_NE(Font::Generation(), before);
    // The Chinese asset now comes first in the fallbacks and has Latin letters of its own, so 'A'
    // moves to its face, and the line metrics move with it.
    EXPECT_EQ(Font::FaceIdFor('A'), cjk);
    EXPECT_EQ(Font::MetricsFace(), cjk);
    manager.SetCurrentLanguageCode("fr");
    EXPECT_EQ(Font::FaceIdFor('A'), latin);
}

TEST_F(LanguageTest, LabelsFollowTheLanguageInTextAndLineHeight) {
    Manager();
    Engine::Canvas* canvas = Engine::UIBuilder::CreateCanvas("Canvas", nullptr, "Default", 0);
    Engine::Text* label = Engine::UIBuilder::CreateText("Title", &canvas->transform(),
                                                        Engine::RectPlacement::Centered({}, {800, 200}), "", 60,
                                                        Engine::Color::White());
    label->gameObject()->AddComponent<LocalizedText>()->SetTerm("Language");
    EXPECT_EQ(label->text(), "Language");
    // Kept for comparison: the Chinese face has other line metrics, so the label must be measured
    // anew after the change and not only get a new text.
    const float englishHeight = label->GetPreferredSize(0).y;
    LanguageManager2::Instance().SetCurrentLanguageCode("zh-CN");
    EXPECT_EQ(label->text(), "语言");
    EXPECT_NE(label->GetPreferredSize(0).y, englishHeight);
    LanguageManager2::Instance().SetCurrentLanguageCode("fr");
    EXPECT_EQ(label->text(), "Langue");
}

TEST_F(LanguageTest, ALocalizedLabelShowsItsTermWhetherBuiltShownOrHiddenAndAsACopyOfATemplate) {
    Manager();
    Engine::Event<>& changed = LanguageManager::s_onCurrentLanguageChangedEvent;
    // Other listeners may exist already, so the checks below count from this base.
    const int listeners = changed.ListenerCount();
    Engine::Canvas* canvas = Engine::UIBuilder::CreateCanvas("Canvas", nullptr, "UI", 0);
    for (const bool builtShown : {true, false}) {
        SCOPED_TRACE(builtShown ? "built shown" : "built hidden");
        Engine::LogCapture log;
        Engine::GameObject* holder = Engine::GameObject::Create("Holder", &canvas->transform());
        // Hidden before the label is built, so in the second pass the label has never been active
        // when Localize() is called.
        holder->SetActive(builtShown);
        Engine::Text* label = Engine::UIBuilder::CreateText("Title", &holder->transform(),
                                                            Engine::RectPlacement::Centered({}, {800, 200}), "Built text", 60,
                                                            Engine::Color::White());
        EXPECT_EQ(Localize(label, "Language"), label);
        // front() is evaluated only when the check fails, and then the list is not empty.
        EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty()) << log.Messages(Engine::LogLevel::Error).front();
        // A label built hidden keeps its built text, since it takes the term only when it becomes
        // active. Showing the holder below brings both cases to the same text.
        EXPECT_EQ(label->text(), builtShown ? "Language" : "Built text");
        holder->SetActive(true);
        EXPECT_EQ(label->text(), "Language");

        // A copy follows the language on its own; the original keeps following it once the copy is gone.
        Engine::GameObject* copy = Engine::GameObject::Instantiate(*label->gameObject(), &canvas->transform());
        LanguageManager2::Instance().SetCurrentLanguageCode("fr");
        EXPECT_EQ(copy->GetComponent<Engine::Text>()->text(), "Langue");
        // Destroy() takes effect with the next frame, so a frame has to run before the language
        // changes again.
        Engine::Destroy(copy);
        Engine::Runtime::RunFrames(1);
        LanguageManager2::Instance().SetCurrentLanguageCode("zh-CN");
        EXPECT_EQ(label->text(), "语言");
        // Only the original still listens: the copy added its own listener and took it away when
        // it was destroyed.
        EXPECT_EQ(changed.ListenerCount(), listeners + 1);

        Engine::Destroy(holder);
        Engine::Runtime::RunFrames(1);
        EXPECT_EQ(changed.ListenerCount(), listeners) << "a destroyed label leaves no listener behind";
        // The next pass expects English texts at its start.
        LanguageManager2::Instance().SetCurrentLanguageCode("en");
    }
}

TEST_F(LanguageTest, ChoosingTheCurrentLanguageChangesNothingAndRaisesNoEvent) {
    LanguageManager& manager = Manager();
    int raised = 0;
    Engine::Subscription subscription(LanguageManager::s_onCurrentLanguageChangedEvent, [&] { ++raised; });
    const int generation = Font::Generation();
    Engine::Preferences::Save();
    manager.SetCurrentLanguageCode("en");
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Font::Generation(), generation);
    // Choosing the current language writes no preference, and neither did the startup through the
    // Specific selector.
    EXPECT_FALSE(Engine::Preferences::HasKey("selected-locale"));
    manager.SetCurrentLanguageCode("fr");
    EXPECT_EQ(raised, 1);
}

TEST_F(LanguageTest, TheChosenLanguageIsStoredAndComesBackAfterTheNextSave) {
    Manager().SetCurrentLanguageCode("zh-CN");
    EXPECT_EQ(Engine::Preferences::GetString("selected-locale"), "zh-CN");
    EXPECT_TRUE(Engine::Preferences::IsDirty());  // not flushed by the change itself
    // Flushes the preferences as part of the normal save. It is forced so that it cannot be
    // skipped because a save has already run in this frame.
    GameSystemManager::Instance().CollectAndSaveData(true);
    Restart();
    UseTerms(kLocales);
    Engine::LogCapture log;
    LanguageManager& manager = Manager();
    // The Preference selector now finds a value and wins over English. The message shows the
    // locale's name, not its code.
    EXPECT_TRUE(log.Contains("UpdateLocaleOnAwake: 简体中文"));
    EXPECT_EQ(manager.GetCurrentLanguageCode(), "zh-CN");
    EXPECT_EQ(Fallbacks(manager), (std::vector<std::string>{"WenQuanYiMicroHei", "DejaVuSans"}));
    EXPECT_EQ(manager.GetTr("Close"), "关闭");
}

TEST_F(LanguageTest, WithoutAPreferenceSelectorTheLanguageLastsUntilTheAppEnds) {
    const char* locales = R"({"locales": [{"code": "en", "name": "English"}, {"code": "fr", "name": "Français"}],
                              "startupSelectors": [{"kind": "Specific", "code": "en"}]})";
    UseTerms(locales);
    // The preference key belongs to the Preference selector. Without one there is no key to write
    // to, so the choice works in this run and the next start is English again.
    Manager().SetCurrentLanguageCode("fr");
    EXPECT_EQ(LanguageManager2::Instance().GetTr("Language"), "Langue");
    GameSystemManager::Instance().CollectAndSaveData(true);
    EXPECT_FALSE(Engine::Preferences::HasKey("selected-locale"));
    Restart();
    UseTerms(locales);
    EXPECT_EQ(Manager().GetCurrentLanguageCode(), "en");
}

TEST_F(LanguageTest, AMissingTermFallsBackToEnglishThenToTheTermWithOneLoggedMiss) {
    LanguageManager& manager = Manager();
    manager.SetCurrentLanguageCode("ja");
    // ja.json has no "Play", so the text comes from en.json.
    EXPECT_EQ(manager.GetTr("Play"), "Play");
    Engine::LogCapture log;
    // Asked for twice but logged once, so a label that is refreshed often does not fill the log.
    // No table has the term, so it is returned as its own text.
    EXPECT_EQ(manager.GetTr("Nowhere"), "Nowhere");
    EXPECT_EQ(manager.GetTr("Nowhere"), "Nowhere");
    EXPECT_EQ(log.Count("No text for the term 'Nowhere' in 'ja'"), 1);
}

TEST_F(LanguageTest, AnUnreadableTermTableIsLoggedAndFallsBackToEnglish) {
    // Replaces the file written by the fixture with JSON that breaks off after the colon.
    WriteFile((m_root / "streaming" / "terms" / "fr.json").string(), "{\"Language\": ");
    LanguageManager& manager = Manager();
    Engine::LogCapture log;
    // The error is captured only from here on, which shows that a table is read when its language
    // is chosen and not when the manager starts.
    manager.SetCurrentLanguageCode("fr");
    EXPECT_TRUE(log.ContainsFragment("Cannot read the term table"));
    EXPECT_EQ(manager.GetTr("Language"), "Language");
}

TEST_F(LanguageTest, RightToLeftTextIsReversedForDrawingWithNumbersKept) {
    EXPECT_TRUE(TermService::IsRightToLeft("ar"));
    // The region after the dash does not matter for the direction.
    EXPECT_TRUE(TermService::IsRightToLeft("he-IL"));
    EXPECT_FALSE(TermService::IsRightToLeft("fr"));
    // The order of the characters is turned round, but the digits of 120 keep theirs and do not
    // become 021. Each letter is two UTF-8 bytes, which must stay together, so the reversal cannot
    // go byte by byte.
    EXPECT_EQ(TermService::FixRightToLeft("\xD7\x90\xD7\x91 120"), "120 \xD7\x91\xD7\x90");  // אב 120
}

TEST_F(LanguageTest, WithoutALanguageFrontTheForwarderGivesTheKey) {
    // No manager exists yet, so the forwarder returns the key as the text and an empty code
    // instead of failing.
    EXPECT_EQ(LanguageManager2::Instance().GetTr("Language"), "Language");
    EXPECT_EQ(LanguageManager2::Instance().GetCurrentLanguageCode(), "");
    LanguageManager& manager = Manager();
    Engine::Destroy(manager.gameObject());
    Engine::Runtime::RunFrames(1);
    // The manager must take itself out of the forwarder when it is destroyed, or later calls would
    // go through a dangling pointer.
    EXPECT_EQ(LanguageManager2::Instance().m_impl, nullptr);
}

// Opens the panel with four language buttons and gives the tests short ways to find, click and
// read them.
class LanguagePanelTest : public LanguageTest {
protected:
    // The two hooks are static and may hold a lambda that refers to a local variable of a finished
    // test, so they are cleared before the next test can call them.
    void TearDown() override {
        LanguagePanel::s_isDebugVersion = nullptr;
        LanguagePanel::s_isDebugAccessGiven = nullptr;
        LanguageTest::TearDown();
    }
    // Builds what the panel needs in order: the language manager, the template, a panel manager
    // with its root, then the panel. No frame runs after OpenPanel(), so each test can step
    // through the panel's start itself.
    LanguagePanel& Open() {
        Manager();
        LanguagePanel::RegisterTemplate();
        Engine::GameObject* panels = Engine::GameObject::Create("Panels");
        auto* manager = panels->AddComponent<ScenePanelManager>();
        manager->m_panelRootTransform = &Engine::GameObject::Create("PanelRoot", &panels->transform())->transform();
        manager->AddPanelTemplate<LanguagePanel>();
        LanguagePanel* panel = manager->GetOrCreatePanel<LanguagePanel>();
        panel->OpenPanel(true);
        return *panel;
    }
    // Throws when no button has the code, so a wrong code ends the test with a clear message.
    static LanguageSetButton& Button(LanguagePanel& panel, const std::string& code) {
        for (auto& button : panel.m_langSetButtons)
            if (button->m_languageCode == code) return *button.get();
        throw std::runtime_error("no button for " + code);
    }
    // Returns every marked button and not just the first, so a mark left behind on the old
    // language would show up.
    static std::vector<std::string> Marked(LanguagePanel& panel) {
        std::vector<std::string> codes;
        for (auto& button : panel.m_langSetButtons)
            if (button->isSelected()) codes.push_back(button->m_languageCode);
        return codes;
    }
    // Calls the handler directly, past any pointer input, so a click that must be ignored has to
    // be refused by the panel's own code.
    static void Click(LanguageSetButton& button) { button.m_button->onClick.Invoke(); }
    static std::string Title(LanguagePanel& panel) {
        return panel.gameObject()->GetComponentInChildren<LocalizedText>()->GetComponent<Engine::Text>()->text();
    }
};

TEST_F(LanguagePanelTest, ThePanelShowsOnlyOnceItHasMarkedTheCurrentLanguage) {
    LanguagePanel& panel = Open();
    ASSERT_EQ(panel.m_langSetButtons.size(), 4u);
    Engine::Runtime::RunFrames(1);  // starts, waits a frame
    // The canvas stays off for this frame so that the player does not see the list before the
    // current language is marked.
    EXPECT_FALSE(panel.m_canvas->enabled());
    Engine::Runtime::RunFrames(1);
    EXPECT_TRUE(panel.m_canvas->enabled());
    EXPECT_EQ(Marked(panel), std::vector<std::string>{"en"});
    LanguageSetButton& english = Button(panel, "en");
    EXPECT_EQ(english.m_label->color(), english.m_selectedColor);
    // The selected button also switches its target graphic, so the press effect applies to the
    // image that is shown.
    EXPECT_EQ(english.m_button->targetGraphic(), static_cast<Engine::Graphic*>(english.m_selectImage.get()));
}

TEST_F(LanguagePanelTest, AClickChangesTheLanguageAfterATenthOfASecondAndIgnoresClicksMeanwhile) {
    LanguagePanel& panel = Open();
    Engine::Runtime::RunFrames(2);
    Click(Button(panel, "zh-CN"));
    EXPECT_TRUE(panel.m_isBusy);
    // Both this click and the close below arrive while the change to Chinese is waiting. Neither
    // may have an effect: the language ends as zh-CN and the panel stays open.
    Click(Button(panel, "fr"));
    panel.m_closeButton->onClick.Invoke();
    EXPECT_EQ(panel.m_completionCode, LanguagePanel::CompletionCode::None);
    Engine::Runtime::RunFrames(5);  // 0.083 s
    EXPECT_EQ(LanguageManager2::Instance().GetCurrentLanguageCode(), "en");
    // Seven frames in all make about 0.117 s, past the tenth of a second, while the five above
    // were still short of it.
    Engine::Runtime::RunFrames(2);
    EXPECT_FALSE(panel.m_isBusy);
    EXPECT_EQ(LanguageManager2::Instance().GetCurrentLanguageCode(), "zh-CN");
    EXPECT_EQ(Marked(panel), std::vector<std::string>{"zh-CN"});
    // The open panel translates its own title and close button; it does not have to be opened
    // again.
    EXPECT_EQ(Title(panel), "语言");
    EXPECT_EQ(panel.m_closeButton->GetComponentInChildren<Engine::Text>()->text(), "关闭");
    // The same button works now, so it was the busy state that held back the earlier click.
    panel.m_closeButton->onClick.Invoke();
    EXPECT_EQ(panel.m_completionCode, LanguagePanel::CompletionCode::Close);
}

TEST_F(LanguagePanelTest, InADebugBuildThePanelClosesOnceTheHiddenAccessIsGiven) {
    bool given = false;
    LanguagePanel::s_isDebugVersion = [] { return true; };
    // Captures the flag by reference, so the test can give the access while the panel is already
    // open.
    LanguagePanel::s_isDebugAccessGiven = [&] { return given; };
    LanguagePanel& panel = Open();
    // Several frames pass without closing, so a debug build alone is not enough. The panel asks
    // the hook again while it is open and closes within one frame of the flag being set.
    Engine::Runtime::RunFrames(5);
    EXPECT_EQ(panel.m_completionCode, LanguagePanel::CompletionCode::None);
    given = true;
    Engine::Runtime::RunFrames(1);
    EXPECT_EQ(panel.m_completionCode, LanguagePanel::CompletionCode::Close);
}

}  // namespace
}  // namespace Morvu
