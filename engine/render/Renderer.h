#pragma once
// Base of everything a camera draws: a sorting layer and order, and world bounds for culling.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/kernel/Component.h"
#include "engine/render/RenderContext.h"

namespace Engine {

class Renderer : public Component {
public:
    Renderer();
    Renderer(const Renderer& other);
    ~Renderer() override;

    std::string sortingLayerName() const;
    /// An unknown name is logged and leaves the renderer on "Default".
    void setSortingLayerName(std::string_view name);
    int sortingLayerID() const { return m_sortingLayerID; }
    void setSortingLayerID(int id);
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) {
        if (m_sortingOrder == order) return;
        m_sortingOrder = order;
        SortingChanged();
    }

    /// World-space box around what the renderer draws.
    Rect bounds() const { return ComputeBounds(); }
    /// Draws through one camera; called by the cameras in sorting order.
    virtual void Draw(const RenderContext& ctx) = 0;

    /// Every renderer on an active object that is enabled.
    static const std::vector<Renderer*>& enabledRenderers();
    /// Stable creation order, the last tie-break of sorting.
    uint64_t sequence() const { return m_sequence; }
    /// Grows whenever a renderer comes or goes or a sorting setting changes (the transforms aside), so the
    /// cameras know to sort again.
    static uint64_t sortingVersion() { return s_sortingVersion; }
    static void SortingChanged() { ++s_sortingVersion; }

protected:
    virtual Rect ComputeBounds() const = 0;
    /// Subclasses that override these call them first. Switching on is inline: a pooled effect switches several
    /// renderers on at every play.
    void OnEnable() override {
        if (m_registryIndex >= 0) return;
        m_registryIndex = static_cast<int>(s_registry.size());
        s_registry.push_back(this);
        SortingChanged();
    }
    void OnDisable() override;

private:
    /// Every enabled renderer; made before any code runs (an empty vector needs no start-up), so it is read
    /// without a first-use check at every switch on and off.
    constinit inline static std::vector<Renderer*> s_registry;
    int m_sortingLayerID = 0;
    int m_sortingOrder = 0;
    uint64_t m_sequence;
    int m_registryIndex = -1;
    inline static uint64_t s_sortingVersion = 0;
};

}  // namespace Engine
