/*
 * Builds UI objects in code, each creator returning the component it added. All of them go through
 * CreateRect, which makes the game object and applies the placement to its RectTransform; the
 * others then add a canvas, image or text to that same object. CreateButton combines CreateImage
 * and CreateText, so a button is an image object with its label as a child.
 */
#include "engine/ui/UIBuilder.h"

#include "engine/kernel/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Anchors and pivot keep their defaults of 0.5, which makes the position an offset from the
// parent's centre: position (0, 50) with size (200, 80) spans -100 to 100 across and 10 to 90 in
// height.
RectPlacement RectPlacement::Centered(Vector2 position, Vector2 size) {
    RectPlacement p;
    p.anchoredPosition = position;
    p.sizeDelta = size;
    return p;
}

// The anchors take the parent's opposite corners, so sizeDelta is only what is added to the
// parent's size. The default of 100 by 100 has to be zeroed or the rectangle would stick out.
RectPlacement RectPlacement::Fill() {
    RectPlacement p;
    p.anchorMin = {0.0f, 0.0f};
    p.anchorMax = {1.0f, 1.0f};
    p.sizeDelta = {0.0f, 0.0f};
    return p;
}

RectTransform* UIBuilder::CreateRect(const std::string& name, Transform* parent, const RectPlacement& placement) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rt = object->AddComponent<RectTransform>();
    rt->SetAnchors(placement.anchorMin, placement.anchorMax);
    rt->setPivot(placement.pivot);
    rt->setSizeDelta(placement.sizeDelta);
    rt->setAnchoredPosition(placement.anchoredPosition);
    return rt;
}

Canvas* UIBuilder::CreateCanvas(const std::string& name, Transform* parent, const std::string& sortingLayer,
                                int sortingOrder) {
    RectTransform* rt = CreateRect(name, parent, RectPlacement::Fill());
    auto* canvas = rt->gameObject()->AddComponent<Canvas>();
    canvas->setSortingLayerName(sortingLayer);
    canvas->setSortingOrder(sortingOrder);
    return canvas;
}

Image* UIBuilder::CreateImage(const std::string& name, Transform* parent, const RectPlacement& placement,
                              Color color) {
    RectTransform* rt = CreateRect(name, parent, placement);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->setColor(color);
    return image;
}

Text* UIBuilder::CreateText(const std::string& name, Transform* parent, const RectPlacement& placement,
                            const std::string& text, int fontSize, Color color, TextAnchor alignment) {
    RectTransform* rt = CreateRect(name, parent, placement);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->setText(text);
    label->setFontSize(fontSize);
    label->setColor(color);
    label->setAlignment(alignment);
    return label;
}

Button* UIBuilder::CreateButton(const std::string& name, Transform* parent, const RectPlacement& placement,
                                Color color, const std::string& label, int fontSize, Color labelColor) {
    Image* image = CreateImage(name, parent, placement, color);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->setTargetGraphic(image);
    if (!label.empty()) {
        Text* text = CreateText("Label", &image->transform(), RectPlacement::Fill(), label, fontSize, labelColor);
        // The label covers the whole button, so as a raycast target it would take pointer hits in
        // place of the image that the button uses as its graphic.
        text->setRaycastTarget(false);
    }
    return button;
}

}  // namespace Engine
