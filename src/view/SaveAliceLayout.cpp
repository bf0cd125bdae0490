/*
 * Puts the rescue scene together and holds it in place. Register hands Build over as the manager's
 * builder; Build then makes the manager's object with its information bar and, in a separate world
 * object, Alice and the drill, and stores these in the manager's fields. LateUpdate reads the same
 * fields to place the world object beside the turret, and does nothing while the game, its turret
 * or its stage is not set.
 */
#include "view/SaveAliceLayout.h"

#include <algorithm>
#include <string>

#include "board/Stage.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Paths.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "play/BubbleGame.h"
#include "play/BubbleTurret.h"
#include "play/SaveAliceManager.h"
#include "view/HudLayout.h"
#include "view/SoundSources.h"

namespace Morvu::BubbleGameNS {

namespace {
constexpr const char* kRigFile = "art/rescue/alice.skeleton.json";
constexpr const char* kSortingLayer = "Default";
constexpr int kAliceSortingOrder = 5;
// Higher than Alice's order on the same layer, so the bit is drawn over her where the two overlap.
constexpr int kDrillSortingOrder = 6;
/// The bit's art is 1.2 units long; the body follows it to the right.
constexpr float kBitLength = 1.2f;
constexpr float kBodyLength = 1.25f;
constexpr float kDrillHeight = 1.45f;
constexpr int kDrillFrames = 4;

Engine::SpriteRenderer* Sprite(const char* name, Engine::Transform* parent, const std::string& art, Engine::Vector3 position,
                               int sortingOrder) {
    Engine::GameObject* object = Engine::GameObject::Create(name, parent);
    object->transform().setLocalPosition(position);
    auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
    renderer->setSprite(Engine::ArtCatalogue::Shared().Get(art));
    renderer->setSortingLayerName(kSortingLayer);
    renderer->setSortingOrder(sortingOrder);
    return renderer;
}

AliceCharacter* BuildAlice(Engine::Transform* parent) {
    Engine::GameObject* object = Engine::GameObject::Create("Alice", parent);
    auto* alice = object->AddComponent<AliceCharacter>();
    alice->m_skeleton = object->AddComponent<Engine::SkeletonAnimation>(
        Engine::SkeletonData::Load(Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), kRigFile)));
    alice->m_skeleton->setSortingLayerName(kSortingLayer);
    alice->m_skeleton->setSortingOrder(kAliceSortingOrder);
    // AddSoundSource returns null when a sound's file is absent, so these three fields can stay
    // null.
    Engine::GameObject* sounds = Engine::GameObject::Create("Sounds", &object->transform());
    alice->m_winAudio = AddSoundSource(*sounds, "alice_win");
    alice->m_nervousAudio = AddSoundSource(*sounds, "alice_nervous");
    alice->m_failAudio = AddSoundSource(*sounds, "alice_fail");
    return alice;
}

DrillController* BuildDrill(Engine::Transform* parent) {
    Engine::GameObject* object = Engine::GameObject::Create("Drill", parent);
    auto* drill = object->AddComponent<DrillController>();
    // Body and bit hang under this inner object, so moving it along x carries both together while
    // the Drill object stays put.
    Engine::GameObject* moving = Engine::GameObject::Create("Moving", &object->transform());
    drill->m_drillMoveTransform = &moving->transform();
    drill->m_startPos = SaveAliceLayout::kDrillStartX;
    drill->m_endPos = SaveAliceLayout::kDrillEndX;
    // The group's origin is the bit's tip; the bit points left, at Alice.
    const float y = kDrillHeight;
    // Placed by its centre: 1.2 + 1.25 / 2 = 1.825, so the body spans 1.2 to 2.45 and joins the
    // bit, which spans 0 to 1.2.
    Sprite("Body", &moving->transform(), "rescue/drill_body", {kBitLength + kBodyLength / 2.0f, y, 0.0f}, kDrillSortingOrder);
    Engine::SpriteRenderer* bit = Sprite("Bit", &moving->transform(), "rescue/drill_bit_1", {kBitLength / 2.0f, y, 0.0f},
                                         kDrillSortingOrder);
    auto* spin = bit->gameObject()->AddComponent<DrillAnimation>();
    spin->m_renderer = bit;
    // The art names count from 1, so the first frame is the sprite the bit already shows.
    for (int i = 1; i <= kDrillFrames; ++i)
        spin->m_sprites.push_back(Engine::ArtCatalogue::Shared().Get("rescue/drill_bit_" + std::to_string(i)));
    drill->m_drills.push_back(spin);
    // Comes last, once the moving part, both end positions and the bit are set.
    drill->ResetState();
    return drill;
}
}  // namespace

void SaveAliceLayout::Register() { SaveAliceManager::SetBuilder([](Engine::Transform* parent) { return Build(parent); }); }

SaveAliceManager* SaveAliceLayout::Build(Engine::Transform* parent) {
    Engine::RectTransform* rect = Engine::UIBuilder::CreateRect(SaveAliceManager::kResourcePath, parent, Engine::RectPlacement::Fill());
    Engine::GameObject* root = rect->gameObject();
    auto* manager = root->AddComponent<SaveAliceManager>();
    HudLayout::BuildRescueInfoBar(&root->transform(), *manager);

    // Alice and the drill stand in the world, beside the turret.
    BubbleGame* game = BubbleGame::Instance();
    // Not a child of root, so the interface layout does not move or scale it. Without a game it is
    // created with no parent.
    Engine::GameObject* scene = Engine::GameObject::Create("SaveAliceScene", game != nullptr ? &game->transform() : nullptr);
    // The parts below keep the units of their art: the drill's start of 2.6 lies 2.6 * 0.7 = 1.82
    // from the scene's origin.
    scene->transform().setLocalScale({kSceneScale, kSceneScale, 1.0f});
    manager->m_sceneRoot = scene;
    manager->m_character = BuildAlice(&scene->transform());
    manager->m_drillController = BuildDrill(&scene->transform());
    auto* layout = root->AddComponent<SaveAliceLayout>();
    layout->m_manager = manager;
    return manager;
}

// A copy has to follow the manager copied along with it, not the one it was copied from.
void SaveAliceLayout::OnCloned(const Engine::CloneMap& map) { m_manager = map.Remap(m_manager); }

void SaveAliceLayout::LateUpdate() {
    Engine::GameObject* scene = m_manager != nullptr ? m_manager->m_sceneRoot.get() : nullptr;
    const BubbleGame* game = m_manager != nullptr ? m_manager->m_bubbleGame : nullptr;
    // Until all of these exist the scene stays where it last stood.
    if (scene == nullptr || game == nullptr || game->m_turret == nullptr || game->m_stage == nullptr) return;
    // Feet level with the turret's foot, right of it, leaving the drill its room to the screen's edge.
    const Engine::Bounds turret = game->m_turret->GetBoundsInWorld();
    const float edge = game->m_stage->m_worldBounds.max().x;
    // The larger x wins, so the gap to the turret comes before the drill's room. With the turret's
    // right edge at 1.0, a screen edge at 6.0 gives max(1.7, 2.8) = 2.8, while one at 4.0 gives
    // max(1.7, 0.8) = 1.7.
    const float x = std::max(turret.max().x + kTurretGap, edge - kRoomForDrill);
    scene->transform().setPosition({x, turret.min().y, 0.0f});
}

}  // namespace Morvu::BubbleGameNS
