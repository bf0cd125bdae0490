/*
 * Builds the icon table and a hidden template for each of two reward collection effects, then
 * drives an opened copy to its end. SetUp fills m_icons first, because both template builders read
 * it. Each builder runs BuildCommon early, which leaves m_content, the item layer and the flight
 * container for the later steps to hang their parts on. A test copies the finished template with
 * Open and hands the copy to RunToEnd, which steps frames and gathers in a Watch what flew and
 * when the effect closed.
 */
#pragma once
// Reward collection effect templates built as the editor would: a canvas with a dimming background and
// a top bar of counters, an item layer drawn above it with the effect centre, the icon container and the
// flight container, and a fly template; icons are small SVG pictures read through the game's icon table.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/CoinFlyer.h"
#include "data/CoinFlyerController.h"
#include "data/GameItemCollectAmountHint.h"
#include "data/GameItemCollectEffect.h"
#include "data/GameItemCollectEffect2.h"
#include "data/GameItemFly.h"
#include "data/GameItemIconManager.h"
#include "data/UIBoosterStockView.h"
#include "data/UICoinView.h"
#include "data/UILivesCountView.h"
#include "data/UILivesTimeView.h"
#include "data/WorldLayerOverlay.h"
#include "engine/anim/IClipPlayer.h"
#include "engine/kernel/Display.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "RewardTestFixture.h"

namespace Morvu::Testing {

/// A clip player that writes down the clips it is asked to play.
class RecordingClips : public Engine::Component, public Engine::IClipPlayer {
public:
    // Every name counts as known, so a caller that checks before playing still reaches Play and
    // its request is recorded.
    bool HasClip(const std::string&) const override { return true; }
    // Names are kept in call order and repeats stay in the list, so both the order and the number
    // of requests can be checked.
    void Play(const std::string& name) override { played.push_back(name); }
    // Nothing is ever reported as playing, so code that polls for the end of a clip sees it as
    // over at once.
    bool IsPlaying() const override { return false; }
    bool IsPlaying(const std::string&) const override { return false; }
    void SampleClipEnd(const std::string&) override {}
    void AdvanceClipTime(const std::string&, float) override {}
    void Sample() override {}
    std::vector<std::string> played;
};

// SetUp builds only the icons. A test calls the template builder it needs, which leaves it room to
// adjust the template before Open copies it.
class CollectEffectTest : public RewardTest {
protected:
    using RectPlacement = Engine::RectPlacement;
    using UIBuilder = Engine::UIBuilder;

    static constexpr Engine::Color kWhite{1, 1, 1, 1};
    static constexpr Engine::Color kBar{0.15f, 0.2f, 0.35f, 1};
    // The last three colours match the SVG fills in BuildIcons to within rounding: #ffcc1a is 255,
    // 204, 26, which over 255 gives 1.0, 0.8, 0.1. Change a colour here and its fill there
    // together.
    static constexpr Engine::Color kGold{1.0f, 0.8f, 0.1f, 1};
    static constexpr Engine::Color kHeart{0.9f, 0.2f, 0.3f, 1};
    static constexpr Engine::Color kBooster{0.2f, 0.6f, 1.0f, 1};

    // The base set-up has to come first, since BuildIcons writes its pictures beneath the
    // inherited m_root.
    void SetUp() override {
        RewardTest::SetUp();
        Engine::Display::setClearColor({0, 0, 0, 1});
        BuildIcons();
    }

    /// The icon table: a gold coin, a red heart disc for lives and unlimited lives, blue boxes for boosters.
    void BuildIcons() {
        const auto folder = m_root / "icons";
        std::filesystem::create_directories(folder);
        auto icon = [&](const std::string& name, const std::string& body) {
            const std::string path = (folder / (name + ".svg")).string();
            // The stream is a temporary, so it is flushed and closed at the end of this statement.
            // A named stream would still be open when Load reads the file below.
            std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)" << body
                                << "</svg>";
            return Engine::Sprite::Load(path, 100.0f);
        };
        auto coin = icon("Coin", R"(<circle cx="50" cy="50" r="48" fill="#ffcc1a"/>)");
        auto heart = icon("Lives", R"(<circle cx="50" cy="50" r="48" fill="#e6334d"/>)");
        auto booster = icon("Booster", R"(<rect x="4" y="4" width="92" height="92" rx="20" fill="#3399ff"/>)");
        m_icons = Engine::GameObject::Create("Icons")->AddComponent<GameItemIconManager>();
        // Lives and unlimited lives share one sprite, so a test must tell them apart by item name,
        // not by picture.
        m_icons->m_itemData = {{Name::Coin, coin}, {Name::Lives, heart}, {Name::UnlimitedLivesTime, heart}};
        // Seven more names share the booster picture, which brings the table to ten entries.
        // BuildEffect2Template turns each of them into an item definition.
        for (Name name : {Name::Bomb, Name::Rainbow, Name::Fireball, Name::Lightning, Name::AddBubble,
                          Name::SuperShooter, Name::FireElf})
            m_icons->m_itemData.push_back({name, booster});
    }

    /// The parts both effect templates share, filled into `effect`.
    void BuildCommon(GameItemCollectEffectBase& effect, Engine::Transform& root) {
        // Fills only the parts that both effects have. The caller still has to add its fly
        // template and its own extras, and to hide the root when it is done.
        Engine::Canvas* canvas = UIBuilder::CreateCanvas("Canvas", &root, "UI", 0);
        effect.m_canvas = canvas;
        auto* background = UIBuilder::CreateImage("Background", &canvas->transform(), RectPlacement::Fill(),
                                                  {0.0f, 0.0f, 0.05f, 0.85f});
        // This group covers the background alone. Content is a sibling of Background, not a child,
        // so fading the dimming leaves the counters as they are.
        effect.m_backgroundCanvasGroup = background->gameObject()->AddComponent<Engine::CanvasGroup>();
        // Kept in a member because BuildEffectTemplate adds the doubling offer and a canvas group
        // to it. A second template built in the same test overwrites it, so it refers to the
        // latest one.
        m_content = UIBuilder::CreateRect("Content", &canvas->transform(), RectPlacement::Fill());
        // The anchors span the parent's top edge and the pivot lies on the bar's own top edge, so
        // at offset 0 the bar hangs 160 units down from the top at the parent's full width.
        auto* bar = UIBuilder::CreateImage("TopBar", &m_content->transform(),
                                           {{0, 1}, {1, 1}, {0, 0}, {0, 160}, {0.5f, 1.0f}}, kBar);
        effect.m_topBarTransform = bar->rectTransform();
        Engine::Transform* barT = &bar->transform();

        auto* coinRoot = UIBuilder::CreateRect("Coins", barT, RectPlacement::Centered({-380, 0}, {280, 110}));
        auto* coins = coinRoot->gameObject()->AddComponent<UICoinView>();
        coins->m_coinItem = Item(Name::Coin);
        coins->m_dropTargetTransform =
            UIBuilder::CreateImage("CoinIcon", &coinRoot->transform(), RectPlacement::Centered({-100, 0}, {80, 80}), kGold)
                ->rectTransform();
        coins->m_label =
            UIBuilder::CreateText("Label", &coinRoot->transform(), RectPlacement::Centered({40, 0}, {180, 90}), "", 56, kWhite);
        coins->m_hintContainerTr =
            UIBuilder::CreateRect("Hints", &coinRoot->transform(), RectPlacement::Centered({40, -90}, {180, 60}));
        // The hint template lies beside the Hints container rather than in it, so the container's
        // children are just the hints on show. It is switched off so that it is not itself seen.
        coins->m_hintTemplate = MakeHint("HintTemplate", &coinRoot->transform());
        coins->m_hintTemplate->gameObject()->SetActive(false);
        effect.m_coinView = coins;
        // Unlike the template above, this hint stays active and belongs to the effect itself.
        // MakeHint centres it on its parent, so it is moved below the label afterwards.
        effect.m_coinItemCollectAmountHint = MakeHint("CoinHint", &coinRoot->transform());
        effect.m_coinItemCollectAmountHint->GetComponent<Engine::RectTransform>()->setAnchoredPosition({40, -100});

        auto* livesRoot = UIBuilder::CreateRect("Lives", barT, RectPlacement::Centered({-40, 0}, {320, 110}));
        auto* livesCount = livesRoot->gameObject()->AddComponent<UILivesCountView>();
        auto* heart = UIBuilder::CreateImage("Heart", &livesRoot->transform(), RectPlacement::Centered({-110, 0}, {90, 90}), kHeart);
        livesCount->m_dropTargetTransform = heart->rectTransform();
        // The count and the unlimited sign both fill the heart and would overlap if shown
        // together; the view switches between them.
        livesCount->m_livesCountLabel = UIBuilder::CreateText("Count", &heart->transform(), RectPlacement::Fill(), "", 48, kWhite);
        livesCount->m_unlimitedLivesGameObject =
            UIBuilder::CreateText("Unlimited", &heart->transform(), RectPlacement::Fill(), "oo", 44, kWhite)->gameObject();
        auto* livesTime = livesRoot->gameObject()->AddComponent<UILivesTimeView>();
        livesTime->m_nextRecoverTimeLabel = UIBuilder::CreateText(
            "Timer", &livesRoot->transform(), RectPlacement::Centered({50, 0}, {200, 90}), "", 44, kWhite);
        // The timer has no icon of its own, so its label's rectangle doubles as the place where
        // timed lives land.
        livesTime->m_dropTargetTransform = livesTime->m_nextRecoverTimeLabel->rectTransform();
        effect.m_livesCountView = livesCount;
        effect.m_livesTimeView = livesTime;

        auto* boosterRoot = UIBuilder::CreateRect("Boosters", barT, RectPlacement::Centered({340, 0}, {340, 110}));
        auto* boosters = boosterRoot->gameObject()->AddComponent<UIBoosterStockView>();
        // Only these two boosters go into the sum. The other five have icons but do not change
        // this counter.
        boosters->m_boosterItems = {Item(Name::Bomb), Item(Name::Rainbow)};
        boosters->m_dropTargetTransform = UIBuilder::CreateImage(
            "BoosterIcon", &boosterRoot->transform(), RectPlacement::Centered({-110, 0}, {80, 80}), kBooster)->rectTransform();
        boosters->m_sumLabel = UIBuilder::CreateText("Sum", &boosterRoot->transform(),
                                                     RectPlacement::Centered({40, 0}, {160, 90}), "", 48, kWhite);
        // Without this the sum would wait for a call to UpdateView; with it, the counter follows
        // the inventory frame by frame.
        boosters->m_autoUpdate = true;
        effect.m_boosterStockView = boosters;

        // The item layer hangs from the root, beside the canvas and not inside it, and carries its
        // own sorting group.
        Engine::GameObject* layer = Engine::GameObject::Create("Items", &root);
        layer->AddComponent<Engine::SortingGroup>();
        layer->AddComponent<WorldLayerOverlay>();
        effect.m_objectTransform = &layer->transform();
        // Created before the layer's other children, so the flight container starts as the first
        // sibling. BuildEffectTemplate has to move it to the end later.
        effect.m_flyObjectContainer = &Engine::GameObject::Create("Flights", &layer->transform())->transform();
    }

    GameItemCollectAmountHint* MakeHint(const std::string& name, Engine::Transform* parent) {
        // The text and the hint component share one object, so switching off or moving the hint
        // takes its text along. The text starts empty.
        auto* text = UIBuilder::CreateText(name, parent, RectPlacement::Centered({}, {180, 60}), "", 44, kGold);
        auto* hint = text->gameObject()->AddComponent<GameItemCollectAmountHint>();
        hint->m_label = text;
        return hint;
    }

    /// A fly template: the icon, the infinity sign and minutes for timed items, and a short burst.
    template <typename Fly>
    Fly* MakeFly(Engine::Transform* parent) {
        // The type parameter lets both effects use the same steps; Fly must be a component with a
        // BuildTemplate that takes a sprite and a colour. The circle is a neutral picture, not one
        // from the icon table.
        auto* fly = Engine::GameObject::Create("Fly", parent)->AddComponent<Fly>();
        fly->BuildTemplate(Engine::Sprite::Circle(), kGold);
        return fly;
    }

    /// The first effect's template, hidden, as the editor leaves it.
    GameItemCollectEffect* BuildEffectTemplate() {
        Engine::GameObject* root = Engine::GameObject::Create("CollectEffect");
        auto* effect = root->AddComponent<GameItemCollectEffect>();
        BuildCommon(*effect, root->transform());
        // Reads the icon table, so it must already be filled; SetUp sees to that.
        effect->SetItemInfos(*m_icons);
        Engine::Transform* layer = effect->m_objectTransform;
        auto* light = Engine::GameObject::Create("Light", layer);
        light->AddComponent<Engine::SpriteRenderer>()->setSprite(Engine::Sprite::RoundedBox(0.1f));
        light->GetComponent<Engine::SpriteRenderer>()->setColor({1.0f, 0.95f, 0.6f, 0.35f});
        light->transform().setLocalScale({2.5f, 2.5f, 1.0f});
        effect->m_lightTransform = &light->transform();
        auto* centre = Engine::GameObject::Create("Centre", layer);
        centre->transform().setLocalPosition({0.0f, -0.5f, 0.0f});
        // Stands in for a real clip player on the effect centre, so a test can read which clips
        // were asked for.
        centre->AddComponent<RecordingClips>();
        auto* particles = centre->AddComponent<Engine::ParticleSystem>();
        // Together with the Stop call below, this keeps particles from appearing before the effect
        // starts them itself.
        particles->main.playOnAwake = false;
        particles->main.startLifetime = 0.6f;
        particles->main.startSize = 0.1f;
        particles->main.startSpeed = 1.5f;
        particles->main.startColor = {1.0f, 0.9f, 0.5f, 1.0f};
        // At 30 particles a second living 0.6 seconds each, about 18 are alive at a time once the
        // flow is steady.
        particles->emission.rateOverTime = 30.0f;
        particles->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
        effect->m_effectTransform = &centre->transform();
        effect->m_effectParticleSystem = particles;
        effect->m_iconContainerTransform = &Engine::GameObject::Create("IconContainer", layer)->transform();
        // The order of these two calls matters. Children were created as Flights, Light, Centre,
        // IconContainer; after both moves they stand as Light, IconContainer, Centre, Flights.
        // Swapping the calls would put the centre after the flights.
        effect->m_effectTransform->SetAsLastSibling();
        effect->m_flyObjectContainer->SetAsLastSibling();

        auto* content = m_content->gameObject();
        // One group for the whole content, so the top bar and the doubling offer can fade together
        // while the background keeps its own alpha.
        effect->m_contentCanvasGroup = content->AddComponent<Engine::CanvasGroup>();
        auto* offer = UIBuilder::CreateRect("Double", &m_content->transform(), RectPlacement::Centered({0, -500}, {800, 300}));
        offer->gameObject()->AddComponent<Engine::CanvasGroup>();
        effect->m_doubleTransform = &offer->transform();
        effect->m_doubleButton = UIBuilder::CreateButton("DoubleButton", &offer->transform(),
                                                         RectPlacement::Centered({0, 60}, {500, 140}), kGold, "x2", 56, kWhite);
        effect->m_skipDoubleButton = UIBuilder::CreateButton("Skip", &offer->transform(),
                                                             RectPlacement::Centered({0, -100}, {300, 90}), kBar, "No, thanks", 40, kWhite);
        // The skip button gets a group of its own, so its alpha can change apart from the rest of
        // the offer.
        effect->m_skipDoubleButton->gameObject()->AddComponent<Engine::CanvasGroup>();
        offer->gameObject()->SetActive(false);
        effect->m_gameItemFlyTemplate = MakeFly<GameItemFly>(effect->m_flyObjectContainer);
        // Hidden last, when every part is in place. The template itself stays inactive; Open
        // switches on only the copy.
        root->SetActive(false);
        return effect;
    }

    /// The second effect's template with its own coin flyers, hidden.
    GameItemCollectEffect2* BuildEffect2Template() {
        Engine::GameObject* root = Engine::GameObject::Create("CollectEffect2");
        auto* effect = root->AddComponent<GameItemCollectEffect2>();
        BuildCommon(*effect, root->transform());
        // Definitions keep the order of the icon table and reuse its sprites, so both effects show
        // the same picture for an item.
        for (const auto& pair : m_icons->m_itemData) effect->m_gameItemDefs.push_back({Item(pair.itemName), pair.icon});
        auto* flyers = Engine::GameObject::Create("CoinFlyers", effect->m_objectTransform)->AddComponent<CoinFlyerController>();
        auto* coin = Engine::GameObject::Create("CoinFlyer", &flyers->transform());
        auto* flyer = coin->AddComponent<CoinFlyer>();
        flyer->m_renderer = coin->AddComponent<Engine::SpriteRenderer>();
        flyer->m_renderer->setSprite(m_icons->GetIcon(Name::Coin));
        flyers->m_flyerTemplate = flyer;
        flyers->m_flyerScale = 0.5f;
        // Coins that are given no other receiver go to this effect's own coin counter.
        flyers->m_defaultCoinReceiver = effect->m_coinView;
        effect->m_coinFlyerController = flyers;
        effect->m_gameItemFlyTemplate = MakeFly<GameItemFly2>(effect->m_flyObjectContainer);
        root->SetActive(false);
        return effect;
    }

    /// A copy of a template under the opener, as openers make it.
    template <typename Effect>
    static Effect* Open(Effect& effectTemplate) {
        // The template is inactive, so its copy has to be switched on before it can run. The
        // returned pointer does not own the effect, which removes itself when finished.
        Effect* effect = Engine::GameObject::Instantiate(effectTemplate);
        effect->gameObject()->SetActive(true);
        return effect;
    }

    /// What a whole collection did, watched frame by frame.
    struct Watch {
        /// Distinct flying icons seen per item name.
        std::map<Name, std::set<uint64_t>> icons;
        // One text for each timed fly, taken in the first frame it is seen. Flies without an
        // active time label add nothing.
        std::map<Name, std::vector<std::string>> labels;
        int frames = 0;
        // First frame after which m_isShow was false. It stays -1 if that was never seen, also
        // when the effect vanished within the same frame.
        int isShowOffFrame = -1;
        // Frame in which the effect disappeared, or -1 if the frame limit ran out first; a test
        // can tell a stuck effect by this.
        int goneFrame = -1;
    };
    /// Steps frames until the effect has removed itself, noting the icons in flight.
    template <typename Effect>
    Watch RunToEnd(Effect* effect, int maxFrames = 60 * 30) {
        Watch watch;
        // The reference turns empty when the effect is destroyed. The raw pointer would not show
        // that, so the loop looks only at this one.
        Engine::Ref<Effect> alive(effect);
        // The container belongs to the effect and goes with it, hence the check right after Frame
        // and before the children are read.
        Engine::Transform* container = effect->m_flyObjectContainer;
        for (int frame = 1; frame <= maxFrames && alive; ++frame) {
            Frame();
            watch.frames = frame;
            if (!alive) {
                watch.goneFrame = frame;
                break;
            }
            // Only the first such frame is kept; later frames find the value no longer negative.
            if (!alive->m_isShow && watch.isShowOffFrame < 0) watch.isShowOffFrame = frame;
            for (const auto& child : container->children()) {
                auto* fly = child->GetComponent<GameItemFlyBase>();
                // Children without a fly component and children that are switched off are not in
                // flight and are passed over.
                if (!fly || !child->activeSelf()) continue;
                // The insert succeeds only the first time an instance is seen under a name, so a
                // fly that stays up for 40 frames counts once and its label is noted once. A label
                // switched on after that first frame is not picked up.
                if (watch.icons[fly->itemName()].insert(fly->GetInstanceID()).second && fly->m_timeLabel &&
                    fly->m_timeLabel->gameObject()->activeSelf())
                    watch.labels[fly->itemName()].push_back(fly->m_timeLabel->text());
            }
        }
        return watch;
    }

    // Both pointers refer to scene objects and own nothing. This one is set in SetUp, m_content by
    // the latest call to BuildCommon.
    GameItemIconManager* m_icons = nullptr;
    Engine::RectTransform* m_content = nullptr;
};

}  // namespace Morvu::Testing
