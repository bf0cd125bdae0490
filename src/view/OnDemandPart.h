#pragma once
// A part of a view that few views ever show, made the first time it is shown.
#include <type_traits>

#include "engine/kernel/Component.h"
#include "engine/kernel/GameObject.h"

namespace Morvu::BubbleGameNS {

/// A hidden part of a view (an overlay, a rider), copied from the template's prototype under the view's root
/// the first time the view shows it. A board makes a view for every bubble, and most never show a cloud, a
/// web or a pigment dot: parts made up front would cost each view several objects it never draws.
/// `Part` is a component on the part's root object, or the object itself.
template <typename Part>
class OnDemandPart {
public:
    OnDemandPart() = default;
    /// `prototype` is the part as the template keeps it, inactive, outside the view's own tree.
    explicit OnDemandPart(const Part* prototype) : m_prototype(prototype) {}

    /// Whether the view has this part at all.
    bool available() const { return m_prototype != nullptr; }
    /// The view's own part; null until it is first shown.
    Part* get() const { return m_made; }
    /// Whether the part is made and showing.
    bool shown() const { return m_made != nullptr && ObjectOf(*m_made).activeSelf(); }
    const Part* prototype() const { return m_prototype; }

    /// Shows or hides the part; showing it the first time makes it under `root`. A part never shown is
    /// never made. Returns the part, or null when it is not made (or the view has none).
    Part* Show(Engine::Transform& root, bool show) {
        if (m_made == nullptr) {
            if (!show || m_prototype == nullptr) return nullptr;
            m_made = Engine::GameObject::Instantiate(*m_prototype, &root);
            if (m_made == nullptr) return nullptr;
        }
        ObjectOf(*m_made).SetActive(show);
        return m_made;
    }

    /// A copied view owns copies of the parts it had made; the prototype stays the template's.
    void Remap(const Engine::CloneMap& map) { m_made = map.Remap(m_made); }

private:
    static Engine::GameObject& ObjectOf(const Part& part) {
        if constexpr (std::is_same_v<Part, Engine::GameObject>)
            return const_cast<Engine::GameObject&>(part);
        else
            return *part.gameObject();
    }

    const Part* m_prototype = nullptr;
    Part* m_made = nullptr;
};

}  // namespace Morvu::BubbleGameNS
