#pragma once
// Between the heads-up display's overlay canvases and the game world.
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace Engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Morvu::BubbleGameNS {

/// The display's canvases overlay the screen; the world camera of their root canvas (else the main camera)
/// says where on the screen a world point lies. The root canvas is laid over the screen first, so the
/// answers hold right after a window resize and while the camera is still switched off.
class HudSpace {
public:
    /// The camera that the root canvas above `transform` names, else the main camera; null without one.
    static const Engine::Camera* CameraOf(const Engine::Transform& transform);
    /// World position of a transform on an overlay canvas; its own position off any canvas or without a camera.
    static Engine::Vector3 WorldPosition(const Engine::Transform& transform);
    /// World box of a rectangle on an overlay canvas.
    static Engine::Bounds WorldBounds(Engine::RectTransform& rect);
    /// A world point in the local space (canvas units) of `rect`.
    static Engine::Vector2 WorldToLocal(Engine::Vector3 world, Engine::RectTransform& rect);
    /// World units per canvas unit of the root canvas above `transform` (1 without a camera).
    static float WorldPerCanvasUnit(const Engine::Transform& transform);
    /// Brings the rectangles from `transform` up to its root canvas up to date with the screen.
    static void Sync(const Engine::Transform& transform);
};

}  // namespace Morvu::BubbleGameNS
