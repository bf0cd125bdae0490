/*
 * Maps each object to its enabled sorting group, so that a lookup by object needs no search
 * through components. Enabling enters a group and disabling removes it; both, like the setters,
 * bump the renderers' sorting version, because a group changes how the renderers are ordered.
 */
#include "engine/render/SortingGroup.h"

#include <unordered_map>

#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"

namespace Engine {
namespace {
std::unordered_map<const GameObject*, SortingGroup*>& Groups() {
    static std::unordered_map<const GameObject*, SortingGroup*> groups;
    return groups;
}
uint64_t NextSequence() {
    static uint64_t s_sequence = 0;
    return ++s_sequence;
}
}  // namespace

// The copy starts unregistered with sequence 0 and enters the map only through its own OnEnable.
SortingGroup::SortingGroup(const SortingGroup& other)
    : Component(other), m_sortingLayerID(other.m_sortingLayerID), m_sortingOrder(other.m_sortingOrder) {}

SortingGroup::~SortingGroup() {
    if (m_registered) OnDisable();
}

std::string SortingGroup::sortingLayerName() const { return SortingLayer::IDToName(m_sortingLayerID); }

void SortingGroup::setSortingLayerName(std::string_view name) {
    m_sortingLayerID = SortingLayer::IDOrDefault(name);
    Renderer::SortingChanged();
}

void SortingGroup::setSortingOrder(int order) {
    m_sortingOrder = order;
    Renderer::SortingChanged();
}

SortingGroup* SortingGroup::OnObject(const GameObject* object) {
    auto& groups = Groups();
    auto it = groups.find(object);
    return it == groups.end() ? nullptr : it->second;
}

bool SortingGroup::AnyEnabled() { return !Groups().empty(); }

void SortingGroup::OnEnable() {
    // Drawn anew at each enable, so a group switched off and on again counts as the newest.
    m_sequence = NextSequence();
    Groups()[gameObject()] = this;
    m_registered = true;
    Renderer::SortingChanged();
}

void SortingGroup::OnDisable() {
    auto& groups = Groups();
    auto it = groups.find(gameObject());
    // A group enabled later on the same object takes over the entry, so only the group that still
    // holds it may erase it.
    if (it != groups.end() && it->second == this) groups.erase(it);
    m_registered = false;
    Renderer::SortingChanged();
}

}  // namespace Engine
