#include "view/TreeSpan.h"

#include <algorithm>

#include "engine/kernel/GameObject.h"

namespace Morvu::BubbleGameNS {
namespace {
// A tree further apart than this did not come from one block: nothing is fetched ahead.
constexpr std::ptrdiff_t kLargestSpan = 4096;
constexpr std::ptrdiff_t kLine = 64;

void Widen(const Engine::Object& object, const char* at, std::ptrdiff_t& from, std::ptrdiff_t& to) {
    const auto start = reinterpret_cast<const char*>(&object) - at;
    from = std::min(from, start);
    to = std::max(to, start + static_cast<std::ptrdiff_t>(Engine::Object::HeapBytes(object)));
}

void WidenTree(const Engine::GameObject& object, const char* at, std::ptrdiff_t& from, std::ptrdiff_t& to) {
    Widen(object, at, from, to);
    for (const auto& component : object.components()) Widen(*component, at, from, to);
    for (const auto& child : object.transform().children()) WidenTree(*child, at, from, to);
}
}  // namespace

void TreeSpan::Learn(const Engine::Component& component) {
    m_known = true;
    const char* at = reinterpret_cast<const char*>(&component);
    std::ptrdiff_t from = 0, to = 0;
    WidenTree(*component.gameObject(), at, from, to);
    if (to - from > kLargestSpan) return;
    m_from = from;
    m_to = to;
}

void TreeSpan::FetchAhead(const Engine::Component& component) const {
    const char* at = reinterpret_cast<const char*>(&component) + m_from;
    const char* const end = reinterpret_cast<const char*>(&component) + m_to;
    // Asked for as for reading, although a hand-out writes most of these lines: asking for them as for writing
    // made a mass pop slower on this machine. Four lines a turn: a span is a few dozen lines, and counting them
    // one by one costs as much as asking.
    for (; at + 3 * kLine < end; at += 4 * kLine) {
        __builtin_prefetch(at);
        __builtin_prefetch(at + kLine);
        __builtin_prefetch(at + 2 * kLine);
        __builtin_prefetch(at + 3 * kLine);
    }
    for (; at < end; at += kLine) __builtin_prefetch(at);
}

}  // namespace Morvu::BubbleGameNS
