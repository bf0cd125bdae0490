// What each view class draws of its definition: the type stamp, the builder, and every construct row.
#include <gtest/gtest.h>

#include <vector>

#include "board/BubbleDefExtension.h"
#include "engine/anim/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "ViewFixture.h"
#include "view/BlackHoleBubbleView.h"
#include "view/ChameleonBubbleView.h"
#include "view/ColorBubbleView.h"
#include "view/DirectionalLaserBubbleView.h"
#include "view/FireBallBubbleView.h"
#include "view/GemBubbleView.h"
#include "view/IceBubbleView.h"
#include "view/ModifiedBubbleView.h"
#include "view/RainbowBubbleView.h"
#include "view/SlateBubbleView.h"
#include "view/SwitchBubbleView.h"

namespace {

using namespace Morvu::BubbleGameNS;

// Builds views from definitions, changes a definition in place, constructs the view again and
// reads back the sprites, parts and transforms.
class BubbleViewConstructTest : public TestSupport::ViewFixture {
protected:
    // Works on a part that has not been made yet, so a test can ask before the first showing.
    template <typename Part>
    static bool Shown(const OnDemandPart<Part>& part) { return part.shown(); }
    /// Rebuilds a view after a change of its definition in place, as the board's rules do.
    static void Change(BubbleView* view, Tag add, Tag remove = Tag::None) {
        // Tags are added before they are removed, so a tag named in both arguments ends up
        // cleared. The rebuild takes no definition: it redraws from the one the view holds and
        // does not run the builder, which could drop the new tag.
        BubbleDefExtension::AddTag(*view->m_def, add);
        BubbleDefExtension::RemoveTag(*view->m_def, remove);
        view->Construct();
    }
    /// The web and cloud overlays of a view, whichever class draws them; null where it has none.
    static Overlay* Web(BubbleView* view) {
        // A returned overlay may still have nothing to draw, so callers check available() as well
        // as null.
        auto* web = dynamic_cast<WebBubbleView*>(view);
        return web != nullptr ? &web->m_spiderWebRenderer : nullptr;
    }
    // Colour and gem views hold their cloud in a member of another name than CloudWebBubbleView
    // does, so each class is tried in turn. A view class with its own cloud member needs a branch
    // here, or its row in the overlay table fails.
    static Overlay* Cloud(BubbleView* view) {
        if (auto* cloud = dynamic_cast<CloudWebBubbleView*>(view)) return &cloud->m_cloudRenderer;
        if (auto* color = dynamic_cast<ColorBubbleView*>(view)) return &color->m_cloudedRenderer;
        if (auto* gem = dynamic_cast<GemBubbleView*>(view)) return &gem->m_cloudedRenderer;
        return nullptr;
    }
};

TEST_F(BubbleViewConstructTest, EachViewStampsItsTypeAndBuildsOnlyANewDefinition) {
    // A definition naming another type takes the view's.
    BubbleDef def = Def(BubbleKind::Type::Wood, 0, Tag::Bomb);
    Factory();
    // With false as the last argument the view is made without taking the definition. The
    // Construct call further down is the first to hand it over, after its type and colour have
    // been changed.
    BubbleView* view = factory->CreateBubble(&def, parent, false);
    def.kindType = BubbleKind::Type::Color;
    def.color = 4;
    view->Construct(&def);
    EXPECT_EQ(def.kindType, BubbleKind::Type::Wood);
    // The wood builder made it colourless and dropped the tag it does not allow.
    EXPECT_EQ(def.color, 0);
    EXPECT_EQ(def.tags, Tag::None);
    // The same definition again is not built again.
    def.tags = Tag::Bomb;
    // Bomb is a tag the wood builder drops, so its survival shows that neither form of Construct
    // ran the builder again.
    view->Construct(&def);
    view->Construct();
    EXPECT_EQ(def.tags, Tag::Bomb);
    // Another definition object is, even when it is already built.
    BubbleDef other = def;
    // The view tells definitions apart by address, not by content. The copy already says Wood, yet
    // it goes through the builder and loses its Bomb tag.
    view->Construct(&other);
    EXPECT_EQ(other.tags, Tag::None);
}

// Which views draw a web overlay and which a cloud too.
struct OverlayRow {
    BubbleKind::Type type;
    bool web;
    bool cloud;
};
// GoogleTest finds this by argument lookup and prints the type's name in a failure, where it would
// otherwise print the bytes of the row.
void PrintTo(const OverlayRow& row, std::ostream* out) { *out << BubbleKind::ToString(row.type); }

// Joins the fixture to the parameter interface, so the parameterised test can use Web, Cloud and
// Change.
class BubbleViewOverlayTest : public BubbleViewConstructTest, public ::testing::WithParamInterface<OverlayRow> {};

TEST_P(BubbleViewOverlayTest, TheWebAndCloudShowExactlyWhileTheirTagsAreSet) {
    const OverlayRow row = GetParam();
    // Each row is made with colour 2, whether or not its type has a colour. The test reads just
    // the type and the overlays.
    BubbleView* view = Make<BubbleView>(Def(row.type, 2));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_def->kindType, row.type);
    Overlay* web = Web(view);
    Overlay* cloud = Cloud(view);
    // These two stop the test on a mismatch, so the code below dereferences web and cloud only
    // where they exist. An overlay that is present but not available counts as having none.
    ASSERT_EQ(web != nullptr && web->available(), row.web);
    ASSERT_EQ(cloud != nullptr && cloud->available(), row.cloud);
    if (row.web) {
        EXPECT_FALSE(Shown(*web));
        Change(view, Tag::SpiderWeb);
        EXPECT_TRUE(Shown(*web));
        // The two overlays follow their own tags: setting the web must not bring up the cloud, and
        // the block below checks the reverse.
        if (row.cloud) EXPECT_FALSE(Shown(*cloud));
        Change(view, Tag::None, Tag::SpiderWeb);
        EXPECT_FALSE(Shown(*web));
    }
    if (row.cloud) {
        Change(view, Tag::Clouded);
        EXPECT_TRUE(Shown(*cloud));
        if (row.web) EXPECT_FALSE(Shown(*web));
        Change(view, Tag::None, Tag::Clouded);
        EXPECT_FALSE(Shown(*cloud));
    }
}

using T = BubbleKind::Type;
// The last argument names each case after its type. GoogleTest needs these names to be unique and
// made of letters, digits and underscores, so a type may appear in one row only. A type without a
// row is not tested, so add one for each new type.
INSTANTIATE_TEST_SUITE_P(
    EveryType, BubbleViewOverlayTest,
    ::testing::Values(OverlayRow{T::Color, true, true}, OverlayRow{T::Animal_1, false, false},
                      OverlayRow{T::Animal_3, false, false}, OverlayRow{T::Animal_7, false, false},
                      OverlayRow{T::Empty, false, false}, OverlayRow{T::Wood, true, true}, OverlayRow{T::Iron, false, false},
                      OverlayRow{T::DirectionalLaser, true, true}, OverlayRow{T::Lightning, true, true},
                      OverlayRow{T::Bomb, true, false}, OverlayRow{T::ColorClone, true, false},
                      OverlayRow{T::TintBomb, true, false}, OverlayRow{T::Modified, false, false},
                      OverlayRow{T::BlackHole, false, false}, OverlayRow{T::Ice, true, false},
                      OverlayRow{T::LittleSpirit, true, false}, OverlayRow{T::Spirit, true, false},
                      OverlayRow{T::FireBall, false, false}, OverlayRow{T::Rainbow, false, false},
                      OverlayRow{T::BigBomb, false, false}, OverlayRow{T::Switch, true, false},
                      OverlayRow{T::Volcano, true, false}, OverlayRow{T::Smoke, true, false},
                      OverlayRow{T::GemCollect, true, true}, OverlayRow{T::Slate, false, false},
                      OverlayRow{T::Iron2, false, false}, OverlayRow{T::Iron3, false, false},
                      OverlayRow{T::Wheel, true, false}, OverlayRow{T::RandomBooster, true, false},
                      OverlayRow{T::Chameleon, true, true}, OverlayRow{T::Power, true, true}),
    [](const ::testing::TestParamInfo<OverlayRow>& info) { return std::string(BubbleKind::ToString(info.param.type)); });

// Walks one view through several changes of its definition. Each step starts from what the last
// one left behind, so the order matters: the pigment dot must exist before its hiding can be
// checked.
TEST_F(BubbleViewConstructTest, AColourBubbleShowsItsSkinPigmentRiderAndChameleon) {
    auto* view = Make<ColorBubbleView>(Def(T::Color, 4));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_baseRenderer->sprite(), Resource().GetColorDesc(4).baseSprite);
    // No pigment: no dot is made.
    view->Construct();
    // The part is made on first showing, so before that get() gives null rather than a hidden
    // renderer.
    EXPECT_EQ(view->m_pigmentRenderer.get(), nullptr);
    view->m_def->extraPigment = 6;
    view->Construct();
    ASSERT_TRUE(Shown(view->m_pigmentRenderer));
    EXPECT_EQ(view->m_pigmentRenderer.get()->sprite(), Resource().GetColorDesc(6).extraPigmentSprite);
    // A level may hold a pigment past the skins: the placeholder's dot, nothing read past the list.
    view->m_def->extraPigment = 200;
    view->Construct();
    EXPECT_EQ(view->m_pigmentRenderer.get()->sprite(), Resource().GetColorDesc(9).extraPigmentSprite);
    // The pigment taken away: the dot hides, and no pigment sprite is looked up.
    const auto sentinel = Resource().GetColorDesc(1).gemSprite;
    // Puts an unrelated sprite on the dot as a marker. Had Construct looked up a sprite for
    // pigment 0, it would have replaced the marker, and the comparison below would fail.
    view->m_pigmentRenderer.get()->setSprite(sentinel);
    view->m_def->extraPigment = 0;
    view->Construct();
    EXPECT_FALSE(Shown(view->m_pigmentRenderer));
    EXPECT_EQ(view->m_pigmentRenderer.get()->sprite(), sentinel);

    EXPECT_FALSE(Shown(view->m_attachedSpiritObject));
    Change(view, Tag::AttachedFireElf);
    EXPECT_TRUE(Shown(view->m_attachedSpiritObject));
    EXPECT_FALSE(Shown(view->m_chameleonRenderer));
    // Swaps both tags in a single rebuild, so one part has to appear and the other has to hide in
    // the same Construct call.
    Change(view, Tag::Chameleon, Tag::AttachedFireElf);
    EXPECT_TRUE(Shown(view->m_chameleonRenderer));
    EXPECT_FALSE(Shown(view->m_attachedSpiritObject));
    view->m_def->color = 7;
    view->Construct();
    EXPECT_EQ(view->m_baseRenderer->sprite(), Resource().GetColorDesc(7).baseSprite);
}

TEST_F(BubbleViewConstructTest, AnOverlayIsMadeUnderItsViewWhenFirstShownAndKeptThroughThePool) {
    // The pool starts empty and has no limit. Without a pool for the type, recycling would destroy
    // the view, and there would be nothing to get back further down.
    Factory({Pool(T::Color, 0, 0)});
    auto* view = Make<ColorBubbleView>(Def(T::Color, 2));
    ASSERT_NE(view, nullptr);
    // A plain bubble's view carries its picture and nothing it does not show.
    EXPECT_EQ(view->transform().childCount(), 1);
    EXPECT_EQ(view->m_cloudedRenderer.get(), nullptr);
    Change(view, Tag::Clouded);
    Engine::SpriteRenderer* cloud = view->m_cloudedRenderer.get();
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->transform().parent(), &view->transform());
    // The overlay is copied from a prototype, so it must keep the scale set there even though it
    // now has another parent.
    EXPECT_EQ(cloud->transform().localScale(), view->m_cloudedRenderer.prototype()->transform().localScale());
    EXPECT_TRUE(cloud->gameObject()->activeInHierarchy());
    // The template's prototype stays as it was, hidden.
    EXPECT_FALSE(view->m_cloudedRenderer.prototype()->gameObject()->activeSelf());

    // A copy of the view has a cloud of its own.
    auto* copy = Engine::GameObject::Instantiate(*view, parent);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->m_cloudedRenderer.get(), nullptr);
    EXPECT_NE(copy->m_cloudedRenderer.get(), cloud);
    EXPECT_EQ(copy->m_cloudedRenderer.get()->transform().parent(), &copy->transform());

    // Back in the pool and out again for a bubble without a cloud: the same cloud, hidden, none made again.
    factory->RecycleBubble(view);
    auto* again = Make<ColorBubbleView>(Def(T::Color, 3));
    // The recycled view is the one view in the pool: nothing was preloaded, and the copy made
    // above was not recycled. So the same object must come back.
    ASSERT_EQ(again, view);
    EXPECT_EQ(again->m_cloudedRenderer.get(), cloud);
    EXPECT_FALSE(Shown(again->m_cloudedRenderer));
    // One child is the picture and the other is the cloud, kept but hidden. A third would mean
    // that a second cloud had been made.
    EXPECT_EQ(again->transform().childCount(), 2);
}

// Both views take a part of a colour's skin other than the base sprite. The gem picks it by color,
// the chameleon by fragileColor, which is why the chameleon is given colour 0.
TEST_F(BubbleViewConstructTest, GemAndChameleonBubblesShowTheirColoursSkinParts) {
    auto* gem = Make<GemBubbleView>(Def(T::GemCollect, 3));
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->m_baseRenderer->sprite(), Resource().GetColorDesc(3).gemSprite);
    BubbleDef chameleonDef = Def(T::Chameleon, 0);
    chameleonDef.fragileColor = 5;
    auto* chameleon = Make<ChameleonBubbleView>(chameleonDef);
    ASSERT_NE(chameleon, nullptr);
    // The builder has to leave fragileColor alone. This is checked before the sprite, so a lost
    // value can be told from a wrong lookup.
    EXPECT_EQ(chameleon->m_def->fragileColor, 5);
    EXPECT_EQ(chameleon->m_baseViewRenderer->sprite(), Resource().GetColorDesc(5).fragileColorSprite);
    chameleon->m_def->fragileColor = 2;
    chameleon->Construct();
    EXPECT_EQ(chameleon->m_baseViewRenderer->sprite(), Resource().GetColorDesc(2).fragileColorSprite);
}

TEST_F(BubbleViewConstructTest, ALaserTurnsToThreeHundredSixtyLessSixtyDegreesARotation) {
    auto* laser = Make<DirectionalLaserBubbleView>(Def(T::DirectionalLaser, 0));
    ASSERT_NE(laser, nullptr);
    // The angle is 360 − 60 × rotation, so rotation 2 gives 240. Rotation 0 reads as 360 and not
    // as 0: the transform gives back the angle as it was set, without wrapping it.
    const float expected[] = {360, 300, 240, 180, 120, 60};
    for (uint8_t rotation = 0; rotation < 6; ++rotation) {
        laser->m_def->rotation = rotation;
        laser->Construct();
        EXPECT_FLOAT_EQ(laser->m_ctrlTransform->localRotationZ(), expected[rotation]) << int(rotation);
    }
    laser->PlayIdleAnimation();
    EXPECT_TRUE(laser->m_idleAnimation->IsPlaying());
    laser->StopIdleAnimation();
    EXPECT_FALSE(laser->m_idleAnimation->IsPlaying());
}

// Here the angle grows with the rotation and is set on the view's own transform. Rotation 1 is 60,
// where a laser, turning an inner transform, stands at 300.
TEST_F(BubbleViewConstructTest, ASlateTurnsItsWholeViewSixtyDegreesARotation) {
    auto* slate = Make<SlateBubbleView>(Def(T::Slate, 0));
    ASSERT_NE(slate, nullptr);
    for (uint8_t rotation = 0; rotation < 6; ++rotation) {
        slate->m_def->rotation = rotation;
        slate->Construct();
        EXPECT_FLOAT_EQ(slate->transform().localRotationZ(), 60.0f * rotation);
    }
}

TEST_F(BubbleViewConstructTest, IceIsWholeOnlyAtFragileStageTwo) {
    auto* ice = Make<IceBubbleView>(Def(T::Ice, 0));
    ASSERT_NE(ice, nullptr);
    // If both fields held the same sprite, the checks below would pass whatever Construct chose.
    ASSERT_NE(ice->m_iceFullSprite, ice->m_iceBreakSprite);
    EXPECT_EQ(ice->m_def->fragile, 2);
    EXPECT_EQ(ice->m_baseRenderer->sprite(), ice->m_iceFullSprite);
    // The values lie on both sides of 2, up to the largest a uint8_t can hold. Stage 3 also shows
    // the broken sprite, so the choice is an exact match with 2 and not "2 or more".
    for (uint8_t fragile : {0, 1, 3, 255}) {
        ice->m_def->fragile = fragile;
        ice->Construct();
        EXPECT_EQ(ice->m_baseRenderer->sprite(), ice->m_iceBreakSprite) << int(fragile);
    }
}

// Goes through the four pairs of the auto-switch tag and the closed flag. The flag matters only
// together with the tag: a closed hole without it keeps the plain sprite and its swirl.
TEST_F(BubbleViewConstructTest, ABlackHoleShowsItsStateOnlyWhenItSwitchesByItself) {
    auto* hole = Make<BlackHoleBubbleView>(Def(T::BlackHole, 0));
    ASSERT_NE(hole, nullptr);
    const BubbleResource& resource = Resource();
    ASSERT_NE(resource.m_blackHoleOnSprite, resource.m_blackHoleOffSprite);
    struct Case {
        bool autoSwitch;
        bool closed;
        std::shared_ptr<Engine::Sprite> sprite;
        bool swirl;
    };
    const Case cases[] = {{false, false, resource.m_blackHoleSprite, true},
                          {false, true, resource.m_blackHoleSprite, true},
                          {true, false, resource.m_blackHoleOnSprite, true},
                          {true, true, resource.m_blackHoleOffSprite, false}};
    for (const Case& c : cases) {
        // Replaces all the tags instead of adding to them, so nothing carries over from the case
        // before. Absorb is set both ways, which leaves the auto-switch tag as the one difference.
        hole->m_def->tags = c.autoSwitch ? Tag::AutoSwitchAbsorbState | Tag::Absorb : Tag::Absorb;
        hole->m_def->blackHoleCloseState = c.closed;
        hole->Construct();
        EXPECT_EQ(hole->m_renderer->sprite(), c.sprite) << c.autoSwitch << c.closed;
        EXPECT_EQ(hole->m_onParticle->gameObject()->activeSelf(), c.swirl) << c.autoSwitch << c.closed;
    }
}

TEST_F(BubbleViewConstructTest, ASwitchShowsItsColourUnderAShellOnOrOff) {
    auto* view = Make<SwitchBubbleView>(Def(T::Switch, 0));
    ASSERT_NE(view, nullptr);
    // A new switch starts switched off.
    EXPECT_EQ(view->m_shellRenderer->sprite(), Resource().m_switchSpriteOff);
    // The colour is written first and drawn by the rebuild inside Change. Clearing the SwitchOff
    // tag is what turns the switch on.
    view->m_def->color = 5;
    Change(view, Tag::None, Tag::SwitchOff);
    EXPECT_EQ(view->m_shellRenderer->sprite(), Resource().m_switchSpriteOn);
    EXPECT_EQ(view->m_colorRenderer->sprite(), Resource().GetColorDesc(5).baseSprite);
    Change(view, Tag::SwitchOff);
    EXPECT_EQ(view->m_shellRenderer->sprite(), Resource().m_switchSpriteOff);
    // Switching off changes the shell and must leave the colour beneath it as it was.
    EXPECT_EQ(view->m_colorRenderer->sprite(), Resource().GetColorDesc(5).baseSprite);
}

TEST_F(BubbleViewConstructTest, AModifiedBubbleShowsAddOrSubtract) {
    auto* view = Make<ModifiedBubbleView>(Def(T::Modified, 0));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_addSprite, view->m_subtractSprite);
    // Goes back to true at the end, so a view that could change its sprite just once would fail.
    for (bool add : {true, false, true}) {
        view->m_def->modifiedAddState = add;
        view->Construct();
        EXPECT_EQ(view->m_spriteRenderer->sprite(), add ? view->m_addSprite : view->m_subtractSprite);
    }
    // Both accessors must lead to the transform of the sprite that is drawn, so that moving or
    // scaling the animated part moves the visible picture.
    EXPECT_EQ(view->CahcedMainRendererTransform(), &view->m_spriteRenderer->transform());
    EXPECT_EQ(view->AnimatedPart(), view->CahcedMainRendererTransform());
}

TEST_F(BubbleViewConstructTest, FireballAndRainbowPlayTheirReadyEffectAndAHiddenFireballShowsAgain) {
    // The fireball has a pool so that recycling keeps it and its trail can be looked at
    // afterwards. The rainbow has none and is not recycled here.
    Factory({Pool(T::FireBall, 0, 0)});
    auto* fireball = Make<FireBallBubbleView>(Def(T::FireBall, 0));
    auto* rainbow = Make<RainbowBubbleView>(Def(T::Rainbow, 0));
    ASSERT_NE(fireball, nullptr);
    ASSERT_NE(rainbow, nullptr);
    EXPECT_FALSE(fireball->m_trailParticleSystem->isPlaying());
    // Called through the interface, as a caller that knows just IShootableBubble would do it. The
    // effect behind it differs: a trail for the fireball, a ready particle system for the rainbow.
    static_cast<IShootableBubble*>(fireball)->PlayShootReadyEffect();
    static_cast<IShootableBubble*>(rainbow)->PlayShootReadyEffect();
    EXPECT_TRUE(fireball->m_trailParticleSystem->isPlaying());
    EXPECT_TRUE(rainbow->m_boosterReadyParticleSystem->isPlaying());
    rainbow->StopShootReadyEffect();
    EXPECT_FALSE(rainbow->m_boosterReadyParticleSystem->isPlaying());

    // Hides the picture and the trail by switching off their objects, while the trail is still
    // playing. Construct then brings the picture back.
    fireball->HideView();
    EXPECT_FALSE(fireball->m_viewTransform->gameObject()->activeSelf());
    EXPECT_FALSE(fireball->m_trailParticleSystem->gameObject()->activeSelf());
    fireball->Construct();
    EXPECT_TRUE(fireball->m_viewTransform->gameObject()->activeSelf());
    // Back in its pool, its trail is ready for the next shot.
    factory->RecycleBubble(fireball);
    ASSERT_EQ(factory->GetPool(T::FireBall)->pool.size(), 1u);
    // The trail's object was switched off by HideView. Recycling has to switch it on again and
    // also stop it, or the next shot would start with no trail or with one already running.
    EXPECT_TRUE(fireball->m_trailParticleSystem->gameObject()->activeSelf());
    EXPECT_FALSE(fireball->m_trailParticleSystem->isPlaying());
}

}  // namespace
