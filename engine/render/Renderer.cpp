#include "engine/render/Renderer.h"

#include "engine/render/SortingLayer.h"

namespace Engine {
namespace {
// Every enabled renderer; made before any code runs (an empty vector needs no start-up), so it is read
// without the first-use check a local static would take at every switch on and off.
std::vector<Renderer*> g_registry;
std::vector<Renderer*>& Registry() { return g_registry; }
uint64_t NextSequence() {
    static uint64_t s_sequence = 0;
    return ++s_sequence;
}
}  // namespace

Renderer::Renderer() : m_sequence(NextSequence()) {}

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

const std::vector<Renderer*>& Renderer::enabledRenderers() { return Registry(); }

void Renderer::OnEnable() {
    if (m_registryIndex >= 0) return;
    auto& registry = Registry();
    m_registryIndex = static_cast<int>(registry.size());
    registry.push_back(this);
    SortingChanged();
}

void Renderer::OnDisable() {
    if (m_registryIndex < 0) return;
    auto& registry = Registry();
    Renderer* last = registry.back();
    registry[m_registryIndex] = last;
    last->m_registryIndex = m_registryIndex;
    registry.pop_back();
    m_registryIndex = -1;
    SortingChanged();
}

}  // namespace Engine
