/*
 * Keeps the shared list of enabled renderers and their sorting settings, and bumps the sorting
 * version on changes so that cameras sort again.
 */
#include "engine/render/Renderer.h"

#include "engine/render/SortingLayer.h"

namespace Engine {
namespace {
uint64_t NextSequence() {
    static uint64_t s_sequence = 0;
    return ++s_sequence;
}
}  // namespace

Renderer::Renderer() : m_sequence(NextSequence()) {}

// The copy takes the sorting settings but its own sequence number, and starts off the list, as its
// index keeps the default -1.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      m_sortingLayerID(other.m_sortingLayerID),
      m_sortingOrder(other.m_sortingOrder),
      m_sequence(NextSequence()) {}

Renderer::~Renderer() {
    if (m_registryIndex >= 0) OnDisable();
}

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(m_sortingLayerID); }

void Renderer::setSortingLayerName(std::string_view name) {
    m_sortingLayerID = SortingLayer::IDOrDefault(name);
    SortingChanged();
}

void Renderer::setSortingLayerID(int id) {
    m_sortingLayerID = SortingLayer::IDToName(id).empty() ? 0 : id;
    SortingChanged();
}

const std::vector<Renderer*>& Renderer::enabledRenderers() { return s_registry; }

void Renderer::OnDisable() {
    if (m_registryIndex < 0) return;
    auto& registry = s_registry;
    // The last entry fills the gap, so removal is quick but reorders the list. This may itself be
    // the last entry, so its index is set to -1 only afterwards.
    Renderer* last = registry.back();
    registry[m_registryIndex] = last;
    last->m_registryIndex = m_registryIndex;
    registry.pop_back();
    m_registryIndex = -1;
    SortingChanged();
}

}  // namespace Engine
