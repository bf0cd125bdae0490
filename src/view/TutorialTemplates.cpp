// The templates of the tutorial steps, stored at "BubbleTutorials/" plus each step's class name.
#include <string>

#include "core/PanelFactory.h"
#include "core/PopupTemplate.h"
#include "data/LanguageManager.h"
#include "data/LocalizedText.h"
#include "engine/kernel/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "view/PanelArt.h"
#include "view/TutorialManager.h"
#include "view/TutorialMaskShade.h"
#include "view/TutorialPanel.h"

namespace Morvu::BubbleGameNS {

namespace {
using Engine::Color;
using Engine::RectPlacement;
using Engine::UIBuilder;
using Engine::Vector2;

// An alpha of 0.65 lets about a third of the stage's brightness through outside the holes.
constexpr Color kShadeColor{0.08f, 0.04f, 0.2f, 0.65f};
constexpr Vector2 kFingerSize{150.0f, 170.0f};
/// The finger's tip, as a share of its picture from the lower left.
constexpr Vector2 kFingerTip{0.3f, 0.95f};
constexpr Vector2 kArrowSize{110.0f, 150.0f};
// The hole sizes are the full sizes in canvas units. The steps start each hole at a scale of 0.2,
// so the turret's hole grows from 66 to 330.
constexpr float kTurretHoleSize = 330.0f;
constexpr float kBoosterHoleSize = 210.0f;
constexpr float kSlotHoleSize = 190.0f;
constexpr float kGemHoleSize = 150.0f;
// Positions are offsets from the parent's centre to the box's centre. At 430 with a height of 240,
// the tip covers 310 to 550 above the middle.
constexpr Vector2 kTipPosition{0.0f, 430.0f};
constexpr Vector2 kTipSize{900.0f, 240.0f};
// The hole steps use this lower place, from 270 to 30 below the middle, for their text.
constexpr Vector2 kLowTipPosition{0.0f, -150.0f};
constexpr int kTipFontSize = 46;
constexpr Vector2 kDialogSize{820.0f, 330.0f};
constexpr Vector2 kContinueSize{360.0f, 110.0f};
constexpr int kButtonFontSize = 48;
// The parts of this box are stacked by hand, measured from its centre: title 345 to 435, icon 20
// to 320, description -210 to -10, button -390 to -270, inside edges at 460 and -460. Changing one
// size means checking its neighbours.
constexpr Vector2 kExplainBoxSize{860.0f, 920.0f};
constexpr Vector2 kIconPosition{0.0f, 170.0f};
constexpr float kIconSize = 300.0f;
constexpr Vector2 kExplainDescPosition{0.0f, -110.0f};
constexpr Vector2 kExplainDescSize{760.0f, 200.0f};
constexpr Vector2 kPlayPosition{0.0f, -330.0f};
constexpr Vector2 kPlaySize{400.0f, 120.0f};
// With half of kCloseSize added, the button reaches 428 and 458, two units inside the box's right
// and upper edges at 430 and 460.
constexpr Vector2 kClosePosition{380.0f, 410.0f};
constexpr float kCloseSize = 96.0f;


/// A label showing a term; `localized`: it follows the language, else it keeps the text it was built with.
Engine::Text* TermLabel(const char* name, Engine::Transform* parent, const RectPlacement& place, const std::string& term,
                        int fontSize, Color color, bool localized = true) {
    // The text is translated once while the label is built, so even a label that does not follow
    // the language starts with readable words.
    Engine::Text* text = UIBuilder::CreateText(name, parent, place, LanguageManager2::Instance().GetTr(term), fontSize, color);
    // The label lets presses through, so a label lying on a button does not take the button's
    // clicks.
    text->setRaycastTarget(false);
    // A label whose text a step writes itself is left out here, so that the fixed term is not tied
    // to it.
    if (localized) Localize(text, term);
    return text;
}

/// A speech box with a text in it.
Engine::Text* Tip(Engine::Transform* parent, Vector2 position, const std::string& term, bool localized) {
    Engine::Image* box = PanelArt::Image("Tip", parent, RectPlacement::Centered(position, kTipSize), "ui/panel_small");
    // The text is 820 by 200 inside a box of 900 by 240, which leaves 40 units at each side and 20
    // above and below.
    return TermLabel("Text", &box->transform(), RectPlacement::Centered({}, {kTipSize.x - 80.0f, kTipSize.y - 40.0f}), term,
                     kTipFontSize, PopupTemplate::kTextColor, localized);
}

/// The panel frame of a step: its canvas and the dimmed backdrop that takes every press.
template <typename T>
T* Frame(const char* name, Engine::Transform* parent) {
    // These steps draw no popup box, so it gets no size and is switched off below. Their parts
    // hang from the step's own transform; anything put under the box would be hidden with it.
    PopupTemplate frame = PopupTemplate::Create(name, parent, {0.0f, 0.0f});
    auto* step = frame.root->AddComponent<T>();
    frame.Attach(step);
    frame.box->gameObject()->SetActive(false);
    return step;
}

/// The spotlight layer: a canvas of its own with the shade and one hole of `holeSize`.
Engine::RectTransform* AddSpotlight(TutorialPanel* step, float holeSize) {
    Engine::Canvas* mask = UIBuilder::CreateCanvas("Mask", &step->transform(), "UI", 0);
    // Sorting of its own lets the mask be ordered apart from the panel's canvas. The order 0 given
    // above is a starting value, as the opening places the mask just below the panel.
    mask->setOverrideSorting(true);
    mask->GetComponent<Engine::RectTransform>()->Stretch();
    auto* shade = UIBuilder::CreateRect("Shade", &mask->transform(), RectPlacement::Fill())->gameObject()->AddComponent<TutorialMaskShade>();
    shade->setColor(kShadeColor);
    // The shade takes no presses. The hole steps read the pointer directly and compare it with the
    // hole's rectangle, so they do not rely on the shade to block or report a press.
    shade->setRaycastTarget(false);
    // The hole is a sibling of the shade under the mask canvas, and the gems step puts its copies
    // under that same parent.
    Engine::Image* hole = PanelArt::Image("Hole", &mask->transform(), RectPlacement::Centered({}, {holeSize, holeSize}), "ui/tutorial_hole");
    // The shade has to be told about each hole. This is the first entry; the gems step appends its
    // copies after it.
    shade->m_holes.push_back(hole->rectTransform());
    // The mask canvas is a field of the common base and can be set here. The hole's field belongs
    // to the derived steps, so the rectangle is returned for the caller to store.
    step->m_maskCanvas = mask;
    return hole->rectTransform();
}

Engine::RectTransform* AddFinger(Engine::Transform* parent) {
    RectPlacement place = RectPlacement::Centered({}, kFingerSize);
    // With the pivot on the tip, placing the finger places its tip. In a picture of 150 by 170
    // that point lies 45 from the left and 161.5 from the bottom.
    place.pivot = kFingerTip;
    return PanelArt::Image("Finger", parent, place, "ui/tutorial_finger")->rectTransform();
}

Engine::RectTransform* AddArrow(Engine::Transform* parent) {
    RectPlacement place = RectPlacement::Centered({}, kArrowSize);
    // The pivot is the middle of the lower edge, so PlaceArrow's rise is measured from the target
    // to that edge and not to the arrow's centre.
    place.pivot = {0.5f, 0.0f};
    return PanelArt::Image("Arrow", parent, place, "ui/tutorial_arrow")->rectTransform();
}

// T must derive from TutorialSwipeBase, which holds the finger's field. No spotlight is added
// here, because the swipe steps build their shade in world space when they run.
template <typename T>
T* SwipeStep(const char* name, Engine::Transform* parent, const char* tipTerm) {
    T* step = Frame<T>(name, parent);
    Tip(&step->transform(), kTipPosition, tipTerm, true);
    step->m_fingerTransform = AddFinger(&step->transform());
    return step;
}

/// A hole step; booster steps describe their booster, the others show a fixed tip.
template <typename T>
T* HoleStep(const char* name, Engine::Transform* parent, float holeSize, const char* tipTerm, bool finger, bool arrow,
            bool boosterText) {
    T* step = Frame<T>(name, parent);
    step->m_maskTransform = AddSpotlight(step, holeSize);
    // The flag is inverted: a booster step's label does not follow the language, since
    // BoosterDescriptionCo replaces its text with the booster's own. The given term is what shows
    // until then, or if no translation is found.
    step->m_descLabel = Tip(&step->transform(), kLowTipPosition, tipTerm, !boosterText);
    // A pointer that is not asked for stays null, and the step's code skips it.
    if (finger) step->m_fingerTransform = AddFinger(&step->transform());
    if (arrow) step->m_arrowTransform = AddArrow(&step->transform());
    return step;
}

Tutorial_CollectableBubble* CollectableStep(Engine::Transform* parent) {
    auto* step = Frame<Tutorial_CollectableBubble>(Tutorial_CollectableBubble::kClassName, parent);
    step->m_maskTransform = AddSpotlight(step, kGemHoleSize);
    RectPlacement place = RectPlacement::Centered({}, kDialogSize);
    // The pivot on the lower edge makes the dialog stand on the point it is given and grow upwards
    // from there.
    place.pivot = {0.5f, 0.0f};
    Engine::Image* dialog = PanelArt::Image("Dialog", &step->transform(), place, "ui/panel_small");
    // The text covers -15 to 135 around the dialog's centre and the button -145 to -35, which
    // leaves 20 units between them and 20 below the button.
    TermLabel("Text", &dialog->transform(), RectPlacement::Centered({0.0f, 60.0f}, {kDialogSize.x - 80.0f, 150.0f}),
              "Tutorial_CollectableBubble_Desc", kTipFontSize, PopupTemplate::kTextColor);
    Engine::Image* button = PanelArt::Image("Continue", &dialog->transform(), RectPlacement::Centered({0.0f, -90.0f}, kContinueSize),
                                     "ui/button_green");
    // The picture must take presses for the button on it to be clicked.
    button->setRaycastTarget(true);
    // No click handler is added here. The step adds it in Start, through the remapped pointer, so
    // the handler belongs to the clone and not to the template.
    step->m_continueButton = button->gameObject()->AddComponent<Engine::Button>();
    TermLabel("Label", &button->transform(), RectPlacement::Fill(), "Continue", kButtonFontSize, PopupTemplate::kButtonTextColor);
    step->m_dialogTransform = dialog->rectTransform();
    return step;
}

Tutorial_BubbleExplain* BubbleExplainStep(Engine::Transform* parent) {
    // This step is a real popup with a visible box, so it uses PopupTemplate directly instead of
    // Frame, which hides the box. Its parts are children of that box.
    PopupTemplate frame = PopupTemplate::Create(Tutorial_BubbleExplain::kClassName, parent, kExplainBoxSize);
    auto* step = frame.root->AddComponent<Tutorial_BubbleExplain>();
    frame.Attach(step);
    frame.box->gameObject()->GetComponent<Engine::Image>()->setSprite(Engine::ArtCatalogue::Shared().Get("ui/panel"));
    TermLabel("Title", frame.box, RectPlacement::Centered({0.0f, 390.0f}, {700.0f, 90.0f}), "Tutorial_NewBubble", 62,
              PopupTemplate::kTextColor);
    // The image is built without a picture. StepCo makes it transparent and LoadIconCo gives it
    // the sprite for the bubble being explained.
    step->m_iconImage = UIBuilder::CreateImage("Icon", frame.box, RectPlacement::Centered(kIconPosition, {kIconSize, kIconSize}),
                                               {1, 1, 1, 1});
    step->m_iconImage->setRaycastTarget(false);
    // The label does not follow the language because StepCo writes the bubble's own text into it;
    // the default term remains when there is none.
    step->m_descLabel = TermLabel("Desc", frame.box, RectPlacement::Centered(kExplainDescPosition, kExplainDescSize),
                                  "Tutorial_Explain_Default", kTipFontSize, PopupTemplate::kTextColor, false);
    Engine::Image* play = PanelArt::Image("Play", frame.box, RectPlacement::Centered(kPlayPosition, kPlaySize), "ui/button_green");
    play->setRaycastTarget(true);
    step->m_playButton = play->gameObject()->AddComponent<Engine::Button>();
    TermLabel("Label", &play->transform(), RectPlacement::Fill(), "Continue", kButtonFontSize, PopupTemplate::kButtonTextColor);
    Engine::Image* close = PanelArt::Image("Close", frame.box, RectPlacement::Centered(kClosePosition, {kCloseSize, kCloseSize}), "icon/close");
    close->setRaycastTarget(true);
    // The close button goes into a field inherited from the panel's base, while Play has a field
    // of this class. The step treats both as the same request to close.
    step->m_closeButton = close->gameObject()->AddComponent<Engine::Button>();
    return step;
}

template <typename T>
void Store(PanelFactory::Builder builder) {
    // The key is the folder plus the class name, such as "BubbleTutorials/Tutorial_Swipe". Using
    // kClassName for both the key and the object's name keeps the two from drifting apart.
    PanelFactory::RegisterResource(std::string(TutorialManager::kResourceFolder) + T::kClassName, std::move(builder));
}
}  // namespace

// A new step needs an entry here to have a template under its name. The builders capture nothing
// and work from the parent they are given, so they hold no pointer that could go stale.
void TutorialManager::RegisterTemplates() {
    Store<Tutorial_Swipe>([](Engine::Transform* parent) -> UIPanel* {
        return SwipeStep<Tutorial_Swipe>(Tutorial_Swipe::kClassName, parent, "Tutorial_Swipe_Desc");
    });
    Store<Tutorial_Reflection>([](Engine::Transform* parent) -> UIPanel* {
        return SwipeStep<Tutorial_Reflection>(Tutorial_Reflection::kClassName, parent, "Tutorial_Reflection_Desc");
    });
    // The three flags are finger, arrow and booster text. The swap step points with a finger and
    // keeps a fixed tip, matching its PlacePointer and its null description prefix.
    Store<Tutorial_SwapBubble>([](Engine::Transform* parent) -> UIPanel* {
        return HoleStep<Tutorial_SwapBubble>(Tutorial_SwapBubble::kClassName, parent, kTurretHoleSize, "Tutorial_SwapBubble_Desc",
                                             true, false, false);
    });
    Store<Tutorial_BoosterExplain>([](Engine::Transform* parent) -> UIPanel* {
        return HoleStep<Tutorial_BoosterExplain>(Tutorial_BoosterExplain::kClassName, parent, kBoosterHoleSize,
                                                 "Tutorial_ExplainBooster_Default", true, false, true);
    });
    // Both steps that call PlaceArrow, this one and the next, ask for an arrow and no finger; with
    // the arrow flag off, PlaceArrow would return without showing anything.
    Store<Tutorial_EnergyBooster_Unlock>([](Engine::Transform* parent) -> UIPanel* {
        return HoleStep<Tutorial_EnergyBooster_Unlock>(Tutorial_EnergyBooster_Unlock::kClassName, parent, kBoosterHoleSize,
                                                       "Tutorial_ExplainBooster_Default", false, true, true);
    });
    Store<Tutorial_EnergyBooster_Full>([](Engine::Transform* parent) -> UIPanel* {
        return HoleStep<Tutorial_EnergyBooster_Full>(Tutorial_EnergyBooster_Full::kClassName, parent, kBoosterHoleSize,
                                                     "Tutorial_ExplainBooster_Full_Default", false, true, true);
    });
    // Neither pointer is built, as this step leaves PlacePointer at its empty default. The smaller
    // hole over the turret's slot does the pointing.
    Store<Tutorial_EnergyBooster_Shoot>([](Engine::Transform* parent) -> UIPanel* {
        return HoleStep<Tutorial_EnergyBooster_Shoot>(Tutorial_EnergyBooster_Shoot::kClassName, parent, kSlotHoleSize,
                                                      "Tutorial_ExplainBooster_Shoot_Default", false, false, true);
    });
    Store<Tutorial_CollectableBubble>([](Engine::Transform* parent) -> UIPanel* { return CollectableStep(parent); });
    Store<Tutorial_BubbleExplain>([](Engine::Transform* parent) -> UIPanel* { return BubbleExplainStep(parent); });
}

}  // namespace Morvu::BubbleGameNS
