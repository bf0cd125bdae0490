#pragma once
// The level map's long strip of level entries over repeating background pages, and its culling: only what
// the screen shows has a view, decided every frame by one box query in the map's own physics scene.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/PhysicsScene2D.h"

namespace Engine {
class Button;
class Camera;
class CircleCollider2D;
class Collider2D;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace Engine

namespace Morvu {
class LevelItemData;
class LevelManager;
}  // namespace Morvu

namespace Morvu::LevelMapNS {

/// Map units: one background page tile is this tall, tile i centred at i x kPageTileHeight + half of it.
constexpr float kPageTileHeight = 5.12f;
/// Canvas pixels (at the 1080-wide reference) per map unit: a tile of 5.12 units is a 1920-pixel page.
constexpr float kPixelsPerUnit = 375.0f;

/// One entry point of the page layout.
struct WorldMapPoint {
    /// The entry's position within its page, in map units (x from the page's centre line, y from its bottom).
    Engine::Vector2 position{};
    /// The level's theme, handed to the game scene.
    int themeIndex = 0;
};

/// The layout repeated page after page: level k sits at point k mod n of page k div n.
struct WorldMapData {
    std::vector<WorldMapPoint> levelEntryPoints;
    /// Page width and page height, in map units.
    Engine::Vector2 mapSize{};

    Engine::Vector2 GetPointPosition(int levelIndex) const;
    const WorldMapPoint& GetPointData(int levelIndex) const;

    /// Reads the authored layout ("art/map/layout.json": page pixel size and each art page's entries, in
    /// pixels from the top left); the art pages follow each other in one layout page. An unreadable file is
    /// logged and gives an empty layout.
    static WorldMapData Load(const std::string& path);
    /// The shipped layout from the streaming folder.
    static WorldMapData LoadShipped();
};

class WorldMap;

/// A collider in the map's physics scene that stands for one map item.
class ItemCollider : public Engine::Component {
public:
    Engine::CircleCollider2D* m_collider = nullptr;
    int m_index = 0;
};
class LevelEntryItemCollider : public ItemCollider {};
class BackgroundItemCollider : public ItemCollider {};

/// The sprites shared by every entry view.
struct LevelItemViewDefAsset {
    /// For 0 to 3 stars.
    std::array<std::shared_ptr<Engine::Sprite>, 4> m_stars;
    std::shared_ptr<Engine::Sprite> bg_unlockSprite_normal;
    std::shared_ptr<Engine::Sprite> bg_lockedSprite_normal;
    std::shared_ptr<Engine::Sprite> bg_unlockSprite_hard;
    std::shared_ptr<Engine::Sprite> bg_lockedSprite_hard;

    /// The shipped map art.
    static std::shared_ptr<LevelItemViewDefAsset> LoadShipped();
};

/// The shown entry of one level.
class BaseLevelEntryItemView : public Engine::Component {
public:
    std::shared_ptr<LevelItemViewDefAsset> m_def;
    LevelItemData* m_levelItem = nullptr;
    int m_index = -1;
    Engine::RectTransform* m_rectTransform = nullptr;
    Engine::Image* m_starRenderer = nullptr;
    Engine::RectTransform* m_starTransform = nullptr;

    virtual void SetLevelIndex(int index, LevelItemData* levelItem) = 0;
    virtual void RefreshView() = 0;
    /// Where earned stars fly from.
    virtual Engine::Vector3 GetStarPosition(int index) const;
};

/// The round level button with its number and its star row.
class LevelEntryItemView : public BaseLevelEntryItemView {
public:
    Engine::Text* m_indexLable = nullptr;
    Engine::Button* m_button = nullptr;
    Engine::Image* m_backgroundImage = nullptr;

    void SetLevelIndex(int index, LevelItemData* levelItem) override;
    void RefreshView() override;

    /// The view as the map shows it: the button art, the number over it and the star row below.
    static LevelEntryItemView* Create(Engine::Transform* parent, std::shared_ptr<LevelItemViewDefAsset> def);

protected:
    void Start() override;

private:
    void UpdateView();
};

/// One background page.
class MapItemView : public Engine::Component {
public:
    Engine::RectTransform* m_rectTransform = nullptr;
    Engine::Image* m_backgroundRenderer = nullptr;
    int m_indexInMap = 0;
    int m_mapTemplateIndex = 0;
};

/// What the level map's scene provides to build the map from.
class LevelMapResources : public Engine::Component {
public:
    WorldMapData m_worldMapData;
    std::shared_ptr<LevelItemViewDefAsset> m_levelItemViewDef;
    /// The art of each page view: view 0 is the ground below the first page, the others repeat.
    std::vector<std::string> m_mapPageArt;
    /// Circle radii of the collider templates, in map units.
    float m_entryColliderRadius = 0.4f;
    float m_backgroundColliderRadius = 2.94f;
};

/// Lays out the entries of the main level group and the background pages, builds their colliders, and
/// every frame shows views for what the screen shows.
class WorldMap : public Engine::Component {
public:
    /// The per-frame culling.
    class ItemUpdater {
    public:
        static constexpr int kColliderBufferSize = 100;

        explicit ItemUpdater(WorldMap* worldMap);
        void UpdateItem(const Engine::Bounds& bounds);
        void UpdateLevelEntry(int levelIndex);
        void HideAllLevelEntry();
        BaseLevelEntryItemView* FindLevelEntryView(int levelIndex) const;
        void RefreshVisibleLevel();

        const std::vector<BaseLevelEntryItemView*>& visibleLevelEntries() const { return m_visibleLevelEntryList; }
        const std::vector<MapItemView*>& visibleBackgrounds() const { return m_visibleBackgroundList; }
        int colliderCount() const { return m_colliderCount; }
        /// Views made so far (shown and pooled).
        int createdEntryViewCount() const { return m_createdEntryViewCount; }

        std::vector<MapItemView*> m_mapItemViews;

    private:
        void UpdateBackgrounds();
        void UpdateLevelEntries();
        void ShowLevelEntry(int index);
        void HideLevelEntry(BaseLevelEntryItemView* view);

        WorldMap* m_worldMap;
        std::vector<LevelEntryItemView*> m_levelEntryItemViewsPool;
        std::array<Engine::Collider2D*, kColliderBufferSize> m_colliders{};
        int m_colliderCount = 0;
        Engine::ContactFilter2D m_contactFilter;
        std::vector<BaseLevelEntryItemView*> m_visibleLevelEntryList;
        std::vector<MapItemView*> m_visibleBackgroundList;
        std::unordered_set<int> m_visibleLevelEntryIndexSet;
        std::vector<int> m_visiableBackgroundIndexList;
        LevelManager* m_levelManager;
        int m_createdEntryViewCount = 0;
    };

    Engine::RectTransform* m_scrollContentTransform = nullptr;
    Engine::RectTransform* m_mapContentTransform = nullptr;

    const Engine::Vector2& m_mapSize() const { return m_size; }
    int m_pageCount() const { return m_pages; }
    Engine::PhysicsScene2D m_physicsScene() const { return m_physics; }
    ItemUpdater* m_itemUpdate() const { return m_updater.get(); }
    LevelMapResources* m_mapResource() const { return m_resources; }
    Engine::Event<BaseLevelEntryItemView*> m_onLevelEntryClickEvent;

    void SetupMap(Engine::Camera* camera, LevelMapResources* mapResources, const Engine::Bounds& worldBounds,
                  Engine::PhysicsScene2D physicsScene);
    void GenerateColliders(Engine::Transform* physicsSceneRootTr);
    /// The world bounds of the screen area in the scroll content's space.
    Engine::Bounds CalculateVisibleBounds() const;
    /// Culling, with bounds in the scroll content's space.
    void UpdateMap(const Engine::Bounds& visibleBounds);

    Engine::Vector2 GetLevelEntryMapPosition(int levelIndex) const;
    /// The entry's position in the scroll content's space.
    Engine::Vector3 GetLevelEntryPosition(int levelIndex) const;
    int GetLevelTheme(int levelIndex) const;
    BaseLevelEntryItemView* FindLevelEntryView(int levelIndex) const;
    void RefreshVisibleLevel();
    void HideAllLevelEntry();
    void OnLevelEntryClick(BaseLevelEntryItemView* view);
    static Engine::Vector2 GetBackgroundPosition(int index) { return {0.0f, index * kPageTileHeight + kPageTileHeight / 2}; }

    /// The map's height for a level count: the content's size.
    static float CalculateMapHeight(const WorldMapData& data, int levelCount);
    /// Position of the scroll content in the visible world's frame (map units): the content's bottom edge.
    /// The map's scroll view keeps it.
    Engine::Vector2 m_scrollContentPosition{};
    /// The world bounds of the screen area, given at set-up.
    Engine::Bounds m_worldBounds;
    Engine::Camera* m_camera = nullptr;

private:
    void CalculateLevelMapSize();
    void SetupMapContent();
    void LoadMaps();

    LevelMapResources* m_resources = nullptr;
    std::unique_ptr<ItemUpdater> m_updater;
    Engine::PhysicsScene2D m_physics;
    Engine::Vector2 m_size{};
    int m_pages = 0;
};

}  // namespace Morvu::LevelMapNS
