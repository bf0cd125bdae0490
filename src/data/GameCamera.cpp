/*
 * Takes the camera component of its own object on waking.
 */
#include "data/GameCamera.h"

#include "engine/render/Camera.h"

namespace Morvu {

void GameCamera::Awake() { m_camera = GetComponent<Engine::Camera>(); }

}  // namespace Morvu
