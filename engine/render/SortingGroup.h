#pragma once
// Sorts the renderers on its object and below it as one unit, by the group's own layer and order.
#include <string>
#include <string_view>

#include "engine/kernel/Component.h"

namespace Engine {

class SortingGroup : public Component {
public:
    SortingGroup() = default;
    SortingGroup(const SortingGroup& other);
    ~SortingGroup() override;

    std::string sortingLayerName() const;
    void setSortingLayerName(std::string_view name);
    int sortingLayerID() const { return m_sortingLayerID; }
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order);
    uint64_t sequence() const { return m_sequence; }

    /// The enabled group on exactly this object, or null.
    static SortingGroup* OnObject(const GameObject* object);
    static bool AnyEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_sortingLayerID = 0;
    int m_sortingOrder = 0;
    uint64_t m_sequence = 0;
    bool m_registered = false;
};

}  // namespace Engine
