#pragma once
// The panels of a level's end and of its pause as the level controller drives them.
#include "play/ILevelStartParts.h"

namespace Morvu::BubbleGameNS {

/// A panel the level's routines open, poll and close, whose end they also wait for: the handle outlives the
/// panel, and a panel that has closed destroys itself and then no longer exists.
class ILevelPanel : public IStartPanel {
public:
    virtual bool Exists() const = 0;
};

/// The rate prompt: it answers Close (1) once closed, rated or sent feedback, and tells whether the player
/// went on to the store's rating.
class IRatePanel : public ILevelPanel {
public:
    virtual bool isRateClick() const = 0;
};

/// Completion codes of the level's end and pause panels.
enum class PausePanelCode : int { None = 0, Close = 1, Restart = 2, Home = 3 };
enum class QuitPanelCode : int { None = 0, Close = 1, Ok = 2 };
enum class WinPanelCode : int { None = 0, Next = 1, Retry = 2, Close = 3 };
enum class LivesShopPanelCode : int { None = 0, Close = 1 };

}  // namespace Morvu::BubbleGameNS
