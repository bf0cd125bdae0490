/*
 * Carries a component's enabled switch through to the loop: a change takes effect at once only
 * while the owning object is active, with Awake run first if it has not been.
 */
#include "engine/kernel/Component.h"

#include "engine/kernel/World.h"

namespace Engine {

// What the loop knows of the class goes with the copy.
Component::Component(const Component& other)
    : Object(other), m_enabled(other.m_enabled), m_idlePhases(other.m_idlePhases), m_plainHooks(other.m_plainHooks) {}

Component::~Component() {
    // SetLive rather than GoQuiet: from a base destructor, OnDisable could no longer reach a
    // derived override.
    if (m_live) SetLive(false);
    if (m_startIndex >= 0) World::ForgetStart(this);
}

Transform& Component::transform() const { return m_gameObject->transform(); }

bool Component::isActiveAndEnabled() const { return m_enabled && m_gameObject && m_gameObject->activeInHierarchy(); }

void Component::Relist(bool live) {
    if (live) World::AddLive(this);
    else World::RemoveLive(this);
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_gameObject || !m_gameObject->activeInHierarchy() || m_destroyed) return;
    if (enabled) {
        if (!m_awoken) {
            // Set before the call, so an Awake that toggles its own component is not entered
            // twice.
            m_awoken = true;
            Awake();
        }
        GoLive();
    } else if (m_live) {
        GoQuiet();
    }
}

void Component::QueueOwnStart() { World::QueueStart(this); }

}  // namespace Engine
