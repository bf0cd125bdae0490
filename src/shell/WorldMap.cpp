/*
 * Lays the levels out along a repeating map and keeps views only for the pages and entries near
 * the visible area. WorldMapData reads the entry points, SetupMap sizes the content and creates
 * the page views, and GenerateColliders places one indexed collider for each level and page.
 * UpdateMap then queries those colliders with the visible box, and ItemUpdater shows, reuses or
 * hides views to match. Layout and physics use map units while the UI uses canvas pixels, with
 * kPixelsPerUnit between them. SetupMap must come before GenerateColliders, which needs its
 * resources and size.
 */
#include "shell/WorldMap.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "core/LevelManager.h"
#include "data/IntToStringStatic.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/kernel/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/platform/SafeFile.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "shell/LevelMapPhysics.h"

namespace Morvu::LevelMapNS {

using Engine::Vector2;
using Engine::Vector3;

namespace {
/// Top margin of the map above the last entry, in map units.
constexpr float kMapTopMargin = 4.0f;
/// Where a hidden entry view waits, in canvas pixels.
constexpr Vector2 kHiddenEntryPosition{-1000.0f, 0.0f};
/// Entry view art sizes, in canvas pixels (the art's own size at the reference resolution).
constexpr Vector2 kEntrySize{150.0f, 150.0f};
constexpr Vector2 kStarRowSize{160.0f, 64.0f};
constexpr Vector2 kStarRowOffset{0.0f, -62.0f};
constexpr Vector2 kLabelOffset{0.0f, 6.0f};
constexpr int kLabelFontSize = 54;
constexpr Engine::Color kLabelColor{0.16f, 0.12f, 0.30f, 1.0f};

// Rounds down for negative numbers too, where plain division rounds towards zero: FloorDiv(-1, 5)
// is -1 and FloorDiv(-6, 5) is -2. The divisor must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// The remainder that goes with FloorDiv, in 0 to b - 1 for a positive b: PositiveMod(-1, 5) is 4,
// where the plain remainder would be -1.
int PositiveMod(int a, int b) { return ((a % b) + b) % b; }
Vector2 ToCanvas(Vector2 mapUnits) { return mapUnits * kPixelsPerUnit; }
}  // namespace

// --- Layout ---

Vector2 WorldMapData::GetPointPosition(int levelIndex) const {
    const int n = static_cast<int>(levelEntryPoints.size());
    // Without entry points there is nothing to repeat, and the divisions below would be by zero.
    if (n == 0) return {};
    const Vector2 p = levelEntryPoints[static_cast<size_t>(PositiveMod(levelIndex, n))].position;
    // The layout repeats upwards without end. With 10 points, level index 23 takes point 3 raised
    // by two map heights, and index -1 takes point 9 lowered by one.
    return {p.x, mapSize.y * static_cast<float>(FloorDiv(levelIndex, n)) + p.y};
}

const WorldMapPoint& WorldMapData::GetPointData(int levelIndex) const {
    // Static because the method returns a reference, which must outlive the call even when the
    // layout is empty.
    static const WorldMapPoint kNone;
    const int n = static_cast<int>(levelEntryPoints.size());
    return n == 0 ? kNone : levelEntryPoints[static_cast<size_t>(PositiveMod(levelIndex, n))];
}

// Reads the layout and returns empty data, after logging, when the file or its outer structure is
// unusable. A malformed entry point is only skipped, so later points move down one level index.
WorldMapData WorldMapData::Load(const std::string& path) {
    WorldMapData data;
    std::optional<std::string> text = Engine::SafeFile::Read(path);
    // With exceptions turned off, broken text gives a discarded value that is not an object, so it
    // fails the same check as a missing file.
    const nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    const bool sized = json.is_object() && json.contains("pageSize") && json["pageSize"].is_array() &&
                       json["pageSize"].size() == 2 && json["pageSize"][0].is_number() && json["pageSize"][1].is_number();
    if (!sized || !json.contains("pages") || !json["pages"].is_array()) {
        Engine::Log::Error("Cannot read the map layout " + path);
        return data;
    }
    const float pageWidth = json["pageSize"][0].get<float>();
    const float pageHeight = json["pageSize"][1].get<float>();
    int page = 0;
    for (const auto& art : json["pages"]) {
        if (art.is_object() && art.contains("entries") && art["entries"].is_array())
            for (const auto& e : art["entries"]) {
                if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_number()) {
                    Engine::Log::Error("Skipping a malformed entry point on page " + std::to_string(page + 1) + " of " + path);
                    continue;
                }
                WorldMapPoint point;
                // The file measures pixels from the page's top left corner; the map measures units
                // from its bottom centre. On pages of 800 by 1000, the point (500, 200) of the
                // second page becomes 100 pixels right and 1000 + 1000 - 200 = 1800 pixels up,
                // before the division by kPixelsPerUnit.
                point.position = {(e[0].get<float>() - pageWidth / 2) / kPixelsPerUnit,
                                  (page * pageHeight + pageHeight - e[1].get<float>()) / kPixelsPerUnit};
                // The theme is the number of the page the point lies on, so levels on later
                // repeats of the map get the same themes again.
                point.themeIndex = page;
                data.levelEntryPoints.push_back(point);
            }
        // Counted even for a page without usable entries, since it still takes up its height and
        // the pages above must keep their place.
        ++page;
    }
    data.mapSize = {pageWidth / kPixelsPerUnit, page * pageHeight / kPixelsPerUnit};
    if (data.levelEntryPoints.empty()) Engine::Log::Error("The map layout " + path + " has no entry points");
    return data;
}

WorldMapData WorldMapData::LoadShipped() {
    return Load(Engine::Paths::Combine(Engine::Paths::streamingAssetsPath(), "art/map/layout.json"));
}

std::shared_ptr<LevelItemViewDefAsset> LevelItemViewDefAsset::LoadShipped() {
    const Engine::ArtCatalogue& art = Engine::ArtCatalogue::Shared();
    auto def = std::make_shared<LevelItemViewDefAsset>();
    // The index is the star count, 0 to 3, which UpdateView relies on when it picks a sprite by
    // rate.
    for (int stars = 0; stars < 4; ++stars) def->m_stars[static_cast<size_t>(stars)] = art.Get("map/stars/" + std::to_string(stars));
    def->bg_unlockSprite_normal = art.Get("map/entry/open");
    def->bg_lockedSprite_normal = art.Get("map/entry/locked");
    def->bg_unlockSprite_hard = art.Get("map/entry/hard");
    def->bg_lockedSprite_hard = art.Get("map/entry/locked_hard");
    return def;
}

// --- Entry views ---

Vector3 BaseLevelEntryItemView::GetStarPosition(int) const {
    // The star number is ignored: any star gets the position of the whole row, or of the entry
    // itself when there is no row.
    return m_starTransform ? m_starTransform->transform().position() : transform().position();
}

LevelEntryItemView* LevelEntryItemView::Create(Engine::Transform* parent, std::shared_ptr<LevelItemViewDefAsset> def) {
    using Engine::RectPlacement;
    using Engine::UIBuilder;
    Engine::RectTransform* rect = UIBuilder::CreateRect("LevelEntry", parent, RectPlacement::Centered({}, kEntrySize));
    // Anchored to the bottom centre of the content, so an anchored position is the layout position
    // in pixels, the origin WorldMapData uses.
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    auto* view = rect->gameObject()->AddComponent<LevelEntryItemView>();
    view->m_def = std::move(def);
    view->m_rectTransform = rect;
    view->m_backgroundImage = rect->gameObject()->AddComponent<Engine::Image>();
    view->m_button = rect->gameObject()->AddComponent<Engine::Button>();
    view->m_starRenderer =
        UIBuilder::CreateImage("Stars", &rect->transform(), RectPlacement::Centered(kStarRowOffset, kStarRowSize), Engine::Color::White());
    // Stars and label ignore raycasts, so a click on them goes to the entry's button beneath.
    view->m_starRenderer->setRaycastTarget(false);
    view->m_starTransform = view->m_starRenderer->GetComponent<Engine::RectTransform>();
    view->m_indexLable = UIBuilder::CreateText("Index", &rect->transform(), RectPlacement::Centered(kLabelOffset, kEntrySize), "",
                                               kLabelFontSize, kLabelColor);
    view->m_indexLable->setRaycastTarget(false);
    return view;
}

void LevelEntryItemView::Start() {
    // The listener is added once per view and passes the view itself, so a pooled view reports
    // whatever level it shows at the time of the click. The map is found by walking up the
    // parents, which spares the view a pointer to it.
    m_button->onClick.Add([this] {
        for (Engine::Transform* t = transform().parent(); t; t = t->parent())
            if (auto* map = t->gameObject()->GetComponent<WorldMap>()) {
                map->OnLevelEntryClick(this);
                return;
            }
    });
}

void LevelEntryItemView::SetLevelIndex(int index, LevelItemData* levelItem) {
    // Both fields must be set before UpdateView, which reads them. This is also how a pooled view
    // changes level.
    m_index = index;
    m_levelItem = levelItem;
    UpdateView();
}

void LevelEntryItemView::RefreshView() { UpdateView(); }

void LevelEntryItemView::UpdateView() {
    Engine::GameObject* stars = m_starRenderer->gameObject();
    // A level without data or status gets the plain locked art and neither number nor stars, so a
    // pooled view shows nothing of its previous level.
    if (!m_levelItem || !m_levelItem->status) {
        m_backgroundImage->setSprite(m_def->bg_lockedSprite_normal);
        stars->SetActive(false);
        m_indexLable->setEnabled(false);
        return;
    }
    const LevelStatus& status = *m_levelItem->status;
    stars->SetActive(status.isUnlock());
    // Indices start at 0 and the numbers shown at 1, so index 0 reads "1".
    m_indexLable->setText(IntToStringStatic::GetString(m_index + 1));
    m_indexLable->setEnabled(true);
    const bool hard = m_levelItem->isHardLevel;
    if (!status.isUnlock()) {
        m_backgroundImage->setSprite(hard ? m_def->bg_lockedSprite_hard : m_def->bg_lockedSprite_normal);
        return;
    }
    m_starTransform->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    m_backgroundImage->setSprite(hard ? m_def->bg_unlockSprite_hard : m_def->bg_unlockSprite_normal);
    // The clamp keeps the index inside the four star sprites: a rate of 5 shows three stars and a
    // negative one shows none.
    m_starRenderer->setSprite(m_def->m_stars[static_cast<size_t>(std::clamp(status.rate, 0, 3))]);
}

// --- World map ---

float WorldMap::CalculateMapHeight(const WorldMapData& data, int levelCount) {
    const int n = static_cast<int>(data.levelEntryPoints.size());
    // Guards the division by n, and a map without levels keeps just the margin.
    if (n == 0 || levelCount <= 0) return kMapTopMargin;
    const int last = levelCount - 1;
    // Whole repeats below the last level, plus that level's height within its own repeat. With 10
    // points and 25 levels the last index is 24, so two map heights plus the y of point 4, plus
    // the margin.
    return data.mapSize.y * static_cast<float>(last / n) + data.levelEntryPoints[static_cast<size_t>(last % n)].position.y +
           kMapTopMargin;
}

void WorldMap::SetupMap(Engine::Camera* camera, LevelMapResources* mapResources, const Engine::Bounds& worldBounds,
                        Engine::PhysicsScene2D physicsScene) {
    m_camera = camera;
    m_resources = mapResources;
    m_worldBounds = worldBounds;
    m_physics = physicsScene;
    // The order matters: the size needs m_resources, the content needs m_size, and LoadMaps adds
    // its page views to m_updater, which must exist by then.
    CalculateLevelMapSize();
    SetupMapContent();
    m_updater = std::make_unique<ItemUpdater>(this);
    LoadMaps();
}

void WorldMap::CalculateLevelMapSize() {
    const WorldMapData& data = m_resources->m_worldMapData;
    const int count = LevelManager::Instance() ? LevelManager::Instance()->GetLevelCount(0) : 0;
    const int n = static_cast<int>(data.levelEntryPoints.size());
    m_size = {data.mapSize.x, CalculateMapHeight(data, count)};
    // The index of the repeat that holds the last level, counted from 0: 25 levels on 10 points
    // give 2, and 10 levels give 0.
    m_pages = n > 0 && count > 0 ? (count - 1) / n : 0;
}

void WorldMap::SetupMapContent() {
    if (m_mapContentTransform) {
        // Only heights change; the widths stay as they were. The scroll content also covers the
        // map's offset within it, so the top of the map can be scrolled to.
        m_mapContentTransform->setSizeDelta({m_mapContentTransform->sizeDelta().x, ToCanvas(m_size).y});
        if (m_scrollContentTransform)
            m_scrollContentTransform->setSizeDelta(
                {m_scrollContentTransform->sizeDelta().x, m_mapContentTransform->anchoredPosition().y + ToCanvas(m_size).y});
    }
}

// Creates one hidden view per page art, in list order. That order matters, because
// UpdateBackgrounds gives the first view to page -1 and cycles through the rest.
void WorldMap::LoadMaps() {
    if (!m_mapContentTransform) return;
    const Vector2 size = ToCanvas({m_resources->m_worldMapData.mapSize.x, kPageTileHeight});
    int k = 0;
    for (const std::string& art : m_resources->m_mapPageArt) {
        Engine::Image* image = Engine::UIBuilder::CreateImage("Page" + std::to_string(k), &m_mapContentTransform->transform(),
                                                              Engine::RectPlacement::Centered({}, size), Engine::Color::White());
        image->setSprite(Engine::ArtCatalogue::Shared().Get(art));
        auto* rect = image->GetComponent<Engine::RectTransform>();
        rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        auto* view = image->gameObject()->AddComponent<MapItemView>();
        view->m_rectTransform = rect;
        view->m_backgroundRenderer = image;
        view->m_mapTemplateIndex = k++;
        // Pages sit below everything else in the content.
        image->transform().SetSiblingIndex(k - 1);
        image->gameObject()->SetActive(false);
        m_updater->m_mapItemViews.push_back(view);
    }
}

void WorldMap::GenerateColliders(Engine::Transform* root) {
    const int count = LevelManager::Instance() ? LevelManager::Instance()->GetLevelCount(0) : 0;
    const int pointLayer = Engine::LayerMask::NameToLayer(LevelMapPhysics::kPointLayer);
    const int backgroundLayer = Engine::LayerMask::NameToLayer(LevelMapPhysics::kBackgroundLayer);
    // The last parameter is a null pointer that is never read; it only lets the compiler deduce
    // which collider component to add.
    auto make = [root]<typename T>(const char* name, Vector2 at, float radius, int layer, int index, T*) {
        Engine::GameObject* object = Engine::GameObject::Create(name, root);
        object->setLayer(layer);
        object->transform().setLocalPosition({at.x, at.y, 0.0f});
        auto* collider = object->AddComponent<T>();
        collider->m_collider = object->AddComponent<Engine::CircleCollider2D>();
        collider->m_collider->setRadius(radius);
        collider->m_index = index;
    };
    for (int i = 0; i < count; ++i)
        make("Entry", GetLevelEntryMapPosition(i), m_resources->m_entryColliderRadius, pointLayer, i,
             static_cast<LevelEntryItemCollider*>(nullptr));
    // Pages run from one below the map to one past its rounded-up height. A map of 25 units with
    // tiles of 10 gets indices -1 to 4.
    const int last = static_cast<int>(std::ceil(m_size.y / kPageTileHeight)) + 1;
    for (int i = -1; i <= last; ++i)
        make("Page", GetBackgroundPosition(i), m_resources->m_backgroundColliderRadius, backgroundLayer, i,
             static_cast<BackgroundItemCollider*>(nullptr));
}

Engine::Bounds WorldMap::CalculateVisibleBounds() const {
    // The content's frame is the world's moved by the scroll position: a point maps by subtraction, a size as is.
    Engine::Bounds bounds;
    bounds.center = m_worldBounds.center - Vector3{m_scrollContentPosition.x, m_scrollContentPosition.y, 0.0f};
    bounds.extents = m_worldBounds.extents;
    return bounds;
}

void WorldMap::UpdateMap(const Engine::Bounds& visibleBounds) {
    if (!m_updater) return;
    Engine::Bounds bounds = visibleBounds;
    if (m_mapContentTransform) {
        const Vector2 anchored = m_mapContentTransform->anchoredPosition() / kPixelsPerUnit;
        // Colliders lie in the map content's own space, so its offset is taken off the box.
        // GetLevelEntryPosition adds the same offset to go the other way.
        bounds.center = bounds.center - Vector3{anchored.x, anchored.y, 0.0f};
    }
    m_updater->UpdateItem(bounds);
}

Vector2 WorldMap::GetLevelEntryMapPosition(int levelIndex) const {
    return m_resources ? m_resources->m_worldMapData.GetPointPosition(levelIndex) : Vector2{};
}

Vector3 WorldMap::GetLevelEntryPosition(int levelIndex) const {
    Vector2 p = GetLevelEntryMapPosition(levelIndex);
    if (m_mapContentTransform) p = p + m_mapContentTransform->anchoredPosition() / kPixelsPerUnit;
    return {p.x, p.y, 0.0f};
}

int WorldMap::GetLevelTheme(int levelIndex) const {
    return m_resources ? m_resources->m_worldMapData.GetPointData(levelIndex).themeIndex : 0;
}

BaseLevelEntryItemView* WorldMap::FindLevelEntryView(int levelIndex) const {
    return m_updater ? m_updater->FindLevelEntryView(levelIndex) : nullptr;
}

void WorldMap::RefreshVisibleLevel() {
    if (m_updater) m_updater->RefreshVisibleLevel();
}

void WorldMap::HideAllLevelEntry() {
    if (m_updater) m_updater->HideAllLevelEntry();
}

void WorldMap::OnLevelEntryClick(BaseLevelEntryItemView* view) { m_onLevelEntryClickEvent.Invoke(view); }

// --- Culling ---

WorldMap::ItemUpdater::ItemUpdater(WorldMap* worldMap) : m_worldMap(worldMap), m_levelManager(LevelManager::Instance()) {
    // Limits the query to the two map layers, so other colliders do not use up places in the fixed
    // buffer.
    m_contactFilter.SetLayerMask(Engine::LayerMask::GetMask({LevelMapPhysics::kBackgroundLayer, LevelMapPhysics::kPointLayer}));
    m_visibleLevelEntryIndexSet.reserve(kColliderBufferSize);
    m_visiableBackgroundIndexList.reserve(kColliderBufferSize);
    m_visibleLevelEntryList.reserve(kColliderBufferSize);
    m_visibleBackgroundList.reserve(8);
}

// Turns the physics hits into wanted page and entry indices and lets the two update methods match
// the views to them. Both collections are empty between calls. When a kind has no hits, its update
// is skipped and its views stay as they are.
void WorldMap::ItemUpdater::UpdateItem(const Engine::Bounds& bounds) {
    const Vector3 size = bounds.size();
    m_colliderCount = m_worldMap->m_physics.OverlapBox({bounds.center.x, bounds.center.y}, {size.x, size.y}, 0.0f,
                                                       m_contactFilter, std::span<Engine::Collider2D*>(m_colliders));
    for (int i = 0; i < m_colliderCount; ++i) {
        Engine::Collider2D* hit = m_colliders[static_cast<size_t>(i)];
        if (auto* page = hit->GetComponent<BackgroundItemCollider>())
            m_visiableBackgroundIndexList.push_back(page->m_index);
        else if (auto* entry = hit->GetComponent<LevelEntryItemCollider>())
            m_visibleLevelEntryIndexSet.insert(entry->m_index);
    }
    if (!m_visiableBackgroundIndexList.empty()) {
        UpdateBackgrounds();
        m_visiableBackgroundIndexList.clear();
    }
    if (!m_visibleLevelEntryIndexSet.empty()) {
        UpdateLevelEntries();
        m_visibleLevelEntryIndexSet.clear();
    }
}

void WorldMap::ItemUpdater::UpdateBackgrounds() {
    auto& wanted = m_visiableBackgroundIndexList;
    // Views whose page is still wanted stay untouched and their index leaves the list, so what
    // remains in it are the pages to show. Going backwards makes it possible to fill a gap with
    // the last element, which has already been checked.
    for (int i = static_cast<int>(m_visibleBackgroundList.size()) - 1; i >= 0; --i) {
        MapItemView* view = m_visibleBackgroundList[static_cast<size_t>(i)];
        auto it = std::find(wanted.begin(), wanted.end(), view->m_indexInMap);
        if (it != wanted.end()) {
            wanted.erase(it);
            continue;
        }
        m_visibleBackgroundList[static_cast<size_t>(i)] = m_visibleBackgroundList.back();
        m_visibleBackgroundList.pop_back();
        view->gameObject()->SetActive(false);
    }
    const int v = static_cast<int>(m_mapItemViews.size());
    if (v < 2) return;
    for (int a : wanted) {
        // View 0 is kept for page -1, and the others repeat. With four views, pages 0, 1 and 2 use
        // views 1, 2 and 3, and page 3 uses view 1 again.
        MapItemView* view = m_mapItemViews[static_cast<size_t>(a == -1 ? 0 : 1 + PositiveMod(a, v - 1))];
        // Moved into place before it is activated, so the page does not appear at its old
        // position.
        view->m_rectTransform->setAnchoredPosition(ToCanvas(GetBackgroundPosition(a)));
        view->m_indexInMap = a;
        m_visibleBackgroundList.push_back(view);
        view->gameObject()->SetActive(true);
    }
}

void WorldMap::ItemUpdater::UpdateLevelEntries() {
    for (int i = static_cast<int>(m_visibleLevelEntryList.size()) - 1; i >= 0; --i) {
        BaseLevelEntryItemView* view = m_visibleLevelEntryList[static_cast<size_t>(i)];
        // Erasing does two jobs: it tells whether the entry is still visible, and it leaves in the
        // set only the indices that have no view yet.
        if (m_visibleLevelEntryIndexSet.erase(view->m_index) > 0) continue;
        m_visibleLevelEntryList[static_cast<size_t>(i)] = m_visibleLevelEntryList.back();
        m_visibleLevelEntryList.pop_back();
        // All hiding comes before the showing below, so views that have just left the screen can
        // be reused at once instead of creating new ones.
        HideLevelEntry(view);
    }
    for (int index : m_visibleLevelEntryIndexSet) ShowLevelEntry(index);
}

// Takes a view from the pool, or creates one when the pool is empty, and binds it to the level.
// The caller makes sure the level has no view yet; a second call would show it twice.
void WorldMap::ItemUpdater::ShowLevelEntry(int index) {
    LevelEntryItemView* view = nullptr;
    if (!m_levelEntryItemViewsPool.empty()) {
        view = m_levelEntryItemViewsPool.back();
        m_levelEntryItemViewsPool.pop_back();
    } else {
        view = LevelEntryItemView::Create(&m_worldMap->m_mapContentTransform->transform(),
                                          m_worldMap->m_resources->m_levelItemViewDef);
        ++m_createdEntryViewCount;
    }
    // Missing level data is allowed here: the view then shows as locked.
    view->SetLevelIndex(index, m_levelManager ? m_levelManager->GetLevel(LevelName(0, index)) : nullptr);
    m_visibleLevelEntryList.push_back(view);
    view->m_rectTransform->setAnchoredPosition(ToCanvas(m_worldMap->GetLevelEntryMapPosition(index)));
}

void WorldMap::ItemUpdater::HideLevelEntry(BaseLevelEntryItemView* view) {
    // Pooled views are moved out of sight rather than deactivated, and ShowLevelEntry only has to
    // set a new position. Removing the view from the visible list is left to the caller.
    view->m_rectTransform->setAnchoredPosition(kHiddenEntryPosition);
    if (auto* pooled = dynamic_cast<LevelEntryItemView*>(view))
        m_levelEntryItemViewsPool.push_back(pooled);
    else
        view->gameObject()->SetActive(false);
}

void WorldMap::ItemUpdater::UpdateLevelEntry(int levelIndex) {
    for (size_t i = 0; i < m_visibleLevelEntryList.size(); ++i)
        if (m_visibleLevelEntryList[i]->m_index == levelIndex) {
            BaseLevelEntryItemView* view = m_visibleLevelEntryList[i];
            m_visibleLevelEntryList[i] = m_visibleLevelEntryList.back();
            m_visibleLevelEntryList.pop_back();
            // The view goes to the end of the pool and ShowLevelEntry takes from that end, so the
            // same view normally comes straight back with the level's data looked up anew. A level
            // that is not visible is left alone.
            HideLevelEntry(view);
            ShowLevelEntry(levelIndex);
            return;
        }
}

void WorldMap::ItemUpdater::HideAllLevelEntry() {
    // HideLevelEntry does not touch the visible list, so the loop may walk it; the list is emptied
    // afterwards.
    for (BaseLevelEntryItemView* view : m_visibleLevelEntryList) HideLevelEntry(view);
    m_visibleLevelEntryList.clear();
}

BaseLevelEntryItemView* WorldMap::ItemUpdater::FindLevelEntryView(int levelIndex) const {
    // Compares the index in the level's own name, so a view without level data is not found. The
    // result is null for a level out of view, and a view found may later be reused for another
    // level.
    for (BaseLevelEntryItemView* view : m_visibleLevelEntryList)
        if (view->m_levelItem && view->m_levelItem->levelName.index() == levelIndex) return view;
    return nullptr;
}

void WorldMap::ItemUpdater::RefreshVisibleLevel() {
    // Repaints from the level data the views already hold. Pooled views need no repaint, as
    // SetLevelIndex does it when they are shown again.
    for (BaseLevelEntryItemView* view : m_visibleLevelEntryList) view->RefreshView();
}

}  // namespace Morvu::LevelMapNS
