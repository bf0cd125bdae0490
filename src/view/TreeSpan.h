#pragma once
// Where a pooled copy's objects and components lie around one of its components, so that a pool can ask for the
// next idle copy's memory ahead of its turn.
#include <cstddef>

namespace Engine {
class Component;
}

namespace Morvu::BubbleGameNS {

/// A copy of a template takes one block for its whole tree: its objects and components lie within a few kilobytes
/// of any of its components, at the same offsets in every copy. Learnt once from one copy, the span lets a pool
/// fetch the next idle copy's cache lines when it hands one out, ahead of that copy's own turn.
class TreeSpan {
public:
    bool known() const { return m_known; }
    /// Learns the span from the tree of `component`'s object; a tree spread wider than one block holds is not
    /// fetched at all.
    void Learn(const Engine::Component& component);
    /// Asks for the cache lines of the span around `component`, without waiting for them.
    void FetchAhead(const Engine::Component& component) const;

private:
    bool m_known = false;
    std::ptrdiff_t m_from = 0;
    std::ptrdiff_t m_to = 0;
};

}  // namespace Morvu::BubbleGameNS
