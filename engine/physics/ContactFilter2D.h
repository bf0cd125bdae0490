#pragma once
// Which colliders an overlap query reports.
#include "engine/physics/LayerMask.h"

namespace Engine {

struct ContactFilter2D {
    /// When off, colliders on every layer are reported.
    bool useLayerMask = false;
    LayerMask layerMask = LayerMask::Everything();
    /// When off, trigger colliders are left out.
    bool useTriggers = false;

    void SetLayerMask(LayerMask mask) {
        layerMask = mask;
        useLayerMask = true;
    }
    void ClearLayerMask() { useLayerMask = false; }
    /// Reports everything, triggers included.
    static ContactFilter2D NoFilter() {
        ContactFilter2D f;
        f.useTriggers = true;
        return f;
    }
    bool Accepts(int layer, bool isTrigger) const {
        if (isTrigger && !useTriggers) return false;
        return !useLayerMask || layerMask.Contains(layer);
    }
};

}  // namespace Engine
