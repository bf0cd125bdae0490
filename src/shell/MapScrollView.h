#pragma once
// The level map's vertical scroll: dragging and the mouse wheel move the map content.
#include "engine/kernel/Component.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Morvu::LevelMapNS {

class WorldMap;

/// The main world's input receiver: while enabled, drags and the wheel scroll the content and the entries
/// take taps; while disabled neither happens. Positions are in map units; the content's bottom edge sits
/// at the viewport's bottom minus the scroll offset.
class MapScrollView : public Engine::Component,
                      public Engine::IBeginDragHandler,
                      public Engine::IDragHandler,
                      public Engine::IEndDragHandler {
public:
    /// Map units one wheel step scrolls.
    static constexpr float kWheelStep = 0.6f;

    Engine::RectTransform* m_content = nullptr;
    WorldMap* m_worldMap = nullptr;
    /// Switched with the receiver so that entry buttons take taps only while it is enabled.
    Engine::CanvasGroup* m_canvasGroup = nullptr;
    /// The viewport's width and height, in map units.
    float m_viewportWidth = 0.0f;
    float m_viewportHeight = 0.0f;

    float contentHeight() const;
    /// 0 at the bottom, 1 at the top; 0 when the content is no taller than the viewport.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float position);
    float scrollOffset() const { return m_offset; }
    void ScrollBy(float units);

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply();
    float Range() const;

    float m_offset = 0.0f;
};

}  // namespace Morvu::LevelMapNS
