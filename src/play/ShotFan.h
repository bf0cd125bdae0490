#pragma once
// A fan of shot directions, each followed to the cell its shot comes to rest in, kept up to date as the board
// changes.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace Morvu::BubbleGameNS {

class IBubbleLevel;

/// Following a shot's path is the dear part of weighing a board, and between two looks at it most of the
/// board stays as it was. The fan keeps each direction's path; on the next look it follows again only the
/// directions whose path passes near a collider of the board's physics scene that came, went, moved or
/// changed since, and every direction when the start point or the cell size differs. A path is found by the
/// same casts as the shot's own, so a kept path is the path the shot would take now.
class ShotFan {
public:
    /// Where one direction's shot comes to rest.
    struct Ray {
        /// The path ends at a bubble or the top wall (not unfinished, not past the side-wall limit).
        bool reaches = false;
        /// The cell the shot's centre is in at the final contact.
        Engine::Vector2Int cell{};
    };

    /// Extra room around a path, in cell radii, beyond the shot's own radius, within which a changed
    /// collider makes the direction followed again.
    static constexpr float kClearance = 0.25f;

    explicit ShotFan(std::vector<Engine::Vector2> directions);

    /// Brings every direction up to date with the board as it stands, for shots from `startWorld`. False,
    /// with every ray cleared, when the level has no board or no board physics scene.
    bool Update(const IBubbleLevel& level, Engine::Vector3 startWorld, int maxBounceCount);
    /// Forgets every path: the next update follows every direction.
    void Reset();

    const std::vector<Engine::Vector2>& directions() const { return m_directions; }
    /// One per direction, in the directions' order.
    const std::vector<Ray>& rays() const { return m_rays; }
    /// Directions followed by the last update.
    int followed() const { return m_followed; }

private:
    /// What a cast sees of one collider.
    struct Seen {
        const Engine::Collider2D* collider = nullptr;
        int layer = 0;
        bool trigger = false;
        bool linked = false;
        Engine::ColliderGeometry geometry;
        /// The same to the last bit: a cast tells apart shapes a hair's breadth apart.
        bool Same(const Seen& other) const;
    };
    struct Box {
        Engine::Vector2 lo;
        Engine::Vector2 hi;
    };
    struct Path {
        /// Board-local points: the start, each reflection, the end.
        std::vector<Engine::Vector2> points;
        Box bounds{};
        /// False until followed, and for a path that ended unfinished.
        bool kept = false;
    };

    void TakeSnapshot(const Engine::Scene* scene);
    void CollectChanges(float margin);
    bool MeetsChange(const Path& path) const;

    std::vector<Engine::Vector2> m_directions;
    std::vector<Ray> m_rays;
    std::vector<Path> m_paths;
    std::vector<Seen> m_seen;
    std::vector<Seen> m_seenNow;
    std::vector<Box> m_changed;
    std::vector<Engine::Collider2D*> m_found;
    Engine::Vector2 m_start{};
    float m_radius = 0.0f;
    float m_innerRadius = 0.0f;
    bool m_hitTriggers = false;
    bool m_valid = false;
    int m_followed = 0;
};

}  // namespace Morvu::BubbleGameNS
