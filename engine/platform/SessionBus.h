#pragma once
// Whether SDL may look for a D-Bus session bus at start.

namespace Engine::SessionBus {

/// SDL asks D-Bus for the session bus as it starts. Where none runs and none can be started (no address
/// given, no bus in the runtime folder, no dbus-launch on the PATH to start one), libdbus still forks a
/// helper to learn that, milliseconds before the window can open: this tells it at once that there is none
/// (an empty-handed address in DBUS_SESSION_BUS_ADDRESS). Anything that could reach a bus is left alone.
void SkipWhenAbsent();

}  // namespace Engine::SessionBus
