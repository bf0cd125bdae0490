/*
 * Assembles the aim preview's objects in code: sprites, lines, sparks and templates, which the
 * drawers and controllers receive through their fields. Create makes the controller, puts a dot
 * drawer and a range indicator beneath it and joins them in Setup. The two line drawers have
 * builders of their own, which Create does not call. All three drawers get their ghost bubble from
 * the same helper, and templates and ghosts are switched off here, so nothing of them is drawn
 * until something activates them or a copy.
 */
#include "view/AimPreviewFactory.h"

#include "engine/kernel/GameObject.h"
#include "engine/kernel/Transform.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BubbleEffectRangeIndicatorController.h"
#include "play/BubbleGame.h"
#include "play/PhysicsIndicatorController.h"
#include "view/DotShooterIndicatorDrawer.h"
#include "view/LineShooterIndicatorDrawer.h"
#include "view/LineShooterIndicatorDrawerNew.h"
#include "view/ShooterDot.h"

namespace Morvu::BubbleGameNS {

using Engine::GameObject;

namespace {
constexpr const char* kDotArt = "aim/dot";
constexpr const char* kMarkerArt = "aim/target";
/// Seconds one corner spark lives, and how many a corner keeps alive.
constexpr float kCornerSparkLife = 0.4f;
// Lives range from half of kCornerSparkLife to all of it, 0.3 seconds on average, so 12 sparks a
// second keep between three and four alive at once.
constexpr float kCornerSparkRate = 12.0f;

// Shared by the dots, the ghost and the markers, so they all land in kLayer and only `order`
// decides which covers which.
Engine::SpriteRenderer* AddSprite(GameObject& object, const char* art, Engine::Vector2 size, int order,
                                  Engine::Color color = Engine::Color::White()) {
    auto* renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer->setSprite(Engine::ArtCatalogue::Shared().Get(art));
    renderer->setSize(size);
    renderer->setColor(color);
    renderer->setSortingLayerName(AimPreviewFactory::kLayer);
    renderer->setSortingOrder(order);
    return renderer;
}

/// The ghost bubble: a faint bubble one unit across, scaled to the cell by the drawer.
Engine::Transform* CreateGhost(Engine::Transform* parent) {
    GameObject* ghost = GameObject::Create("GridHintBubble", parent);
    // The base size of one unit makes the scale set by the drawer equal to the bubble's width in
    // world units.
    AddSprite(*ghost, kDotArt, {1.0f, 1.0f}, AimPreviewFactory::kGhostOrder,
              {1.0f, 1.0f, 1.0f, AimPreviewFactory::kGhostAlpha});
    ghost->SetActive(false);
    return &ghost->transform();
}

Engine::LineRenderer* CreateLine(const char* name, Engine::Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    auto* line = object->AddComponent<Engine::LineRenderer>();
    line->setStartWidth(AimPreviewFactory::kLineWidth);
    line->setEndWidth(AimPreviewFactory::kLineWidth);
    line->setSortingLayerName(AimPreviewFactory::kLayer);
    line->setSortingOrder(AimPreviewFactory::kTrailOrder);
    // Starts with room for one segment: a start and an end point.
    line->setPositionCount(2);
    object->SetActive(false);
    return line;
}
}  // namespace

DotShooterIndicatorDrawer* AimPreviewFactory::CreateDotDrawer(Engine::Transform* parent) {
    GameObject* object = GameObject::Create("DotShooterIndicatorDrawer", parent);
    auto* drawer = object->AddComponent<DotShooterIndicatorDrawer>();
    GameObject* root = GameObject::Create("Dots", &object->transform());
    // Anything placed under this root is hidden or shown together with it in one call.
    root->SetActive(false);
    drawer->dotRootTr = &root->transform();
    drawer->firstDotOffset = kFirstDotOffset;

    // The template is a sibling of the root rather than a child, so it is not among the root's
    // children.
    GameObject* dotTemplate = GameObject::Create("DotTemplate", &object->transform());
    dotTemplate->SetActive(false);
    auto* dot = dotTemplate->AddComponent<ShooterDot>();
    dot->m_spriteRenderer = AddSprite(*dotTemplate, kDotArt, {kDotSize, kDotSize}, kTrailOrder);
    drawer->m_shooterDotTemplate = dot;
    drawer->m_gridHintBubbleTransform = CreateGhost(&object->transform());
    return drawer;
}

LineShooterIndicatorDrawer* AimPreviewFactory::CreateLineDrawer(Engine::Transform* parent) {
    GameObject* object = GameObject::Create("LineShooterIndicatorDrawer", parent);
    auto* drawer = object->AddComponent<LineShooterIndicatorDrawer>();
    drawer->m_endLineRenderer = CreateLine("EndLine", &object->transform());
    // The list starts with a single line; the end line is kept apart from it in its own field.
    drawer->m_intermediaLineRenderers.push_back(CreateLine("Line", &object->transform()));
    drawer->m_gridHintBubbleTransform = CreateGhost(&object->transform());
    return drawer;
}

LineShooterIndicatorDrawerNew* AimPreviewFactory::CreateFadingLineDrawer(Engine::Transform* parent) {
    GameObject* object = GameObject::Create("LineShooterIndicatorDrawerNew", parent);
    auto* drawer = object->AddComponent<LineShooterIndicatorDrawerNew>();
    drawer->m_lineRenderer = CreateLine("Line", &object->transform());

    GameObject* corner = GameObject::Create("CornerEffect", &object->transform());
    // Switched off before the particle system is added, so the template itself emits nothing.
    corner->SetActive(false);
    auto* sparks = corner->AddComponent<Engine::ParticleSystem>();
    sparks->main.startLifetime = {kCornerSparkLife * 0.5f, kCornerSparkLife};
    sparks->main.startSpeed = {0.3f, 0.8f};
    sparks->main.startSize = {0.08f, 0.16f};
    sparks->emission.rateOverTime = kCornerSparkRate;
    sparks->shape.radius = 0.05f;
    sparks->setSprite(Engine::ArtCatalogue::Shared().Get("effect/spark"));
    sparks->setSortingLayerName(kLayer);
    // At 11, the sparks cover the line at its corners and still lie under the markers at 20.
    sparks->setSortingOrder(kTrailOrder + 1);
    drawer->m_cornerEffectTemplate = sparks;

    // Colourless boosters pulse from gold through pink to sky blue.
    drawer->m_boosterModeGradient.SetKeys({{{1.0f, 0.85f, 0.2f}, 0.0f}, {{1.0f, 0.45f, 0.75f}, 0.5f},
                                           {{0.35f, 0.8f, 1.0f}, 1.0f}},
                                          {{1.0f, 0.0f}, {1.0f, 1.0f}});
    drawer->m_gridHintBubbleTransform = CreateGhost(&object->transform());
    return drawer;
}

BubbleEffectRangeIndicatorController* AimPreviewFactory::CreateRangeIndicator(Engine::Transform* parent,
                                                                              BubbleGame* game) {
    GameObject* object = GameObject::Create("BubbleEffectRangeIndicatorController", parent);
    auto* controller = object->AddComponent<BubbleEffectRangeIndicatorController>();
    GameObject* marker = GameObject::Create("IndicatorTemplate", &object->transform());
    marker->SetActive(false);
    AddSprite(*marker, kMarkerArt, {1.0f, 1.0f}, kMarkerOrder);
    controller->m_indicatorTransformTemplate = marker;
    controller->m_bubbleGame = game;
    return controller;
}

// The drawer gets its game before Setup hands it to the controller, and the range indicator gets
// its own inside CreateRangeIndicator, so all three hold the same game when Setup runs.
PhysicsIndicatorController* AimPreviewFactory::Create(Engine::Transform* parent, BubbleGame* game) {
    GameObject* object = GameObject::Create("PhysicsIndicatorController", parent);
    auto* controller = object->AddComponent<PhysicsIndicatorController>();
    DotShooterIndicatorDrawer* drawer = CreateDotDrawer(&object->transform());
    drawer->m_bubbleGame = game;
    controller->m_bubbleGame = game;
    controller->Setup(drawer, CreateRangeIndicator(&object->transform(), game));
    return controller;
}

}  // namespace Morvu::BubbleGameNS
