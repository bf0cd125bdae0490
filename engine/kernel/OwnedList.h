#pragma once

#include <memory>

#include "engine/kernel/Transform.h"

namespace Engine {

/// Takes `object` out of the list that owns it (a transform's children or a scene's roots) and hands back
/// its ownership; null when it is not there. The search runs from both ends at once, since the objects moved
/// or destroyed are mostly the first (pools hand out their oldest) or the last; taking those is cheap. The
/// order of the others stays.
inline std::unique_ptr<GameObject> TakeOwned(OwnedObjects& list, const GameObject* object) {
    auto take = [&list](size_t i) { return list.take(i); };
    for (size_t front = 0, back = list.size(); front < back; ++front) {
        if (list[front].get() == object) return take(front);
        if (list[--back].get() == object) return take(back);
    }
    return nullptr;
}

}  // namespace Engine
