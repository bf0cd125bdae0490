#pragma once
// The panels and shows of a level's start as the start sequence drives them.

namespace Morvu::BubbleGameNS {

/// A panel the start sequence opens and polls: its completion code stays 0 until the player answers.
class IStartPanel {
public:
    virtual ~IStartPanel() = default;
    virtual int completionCode() const = 0;
    virtual void Close(bool instant) = 0;
};

/// The goal's information panel, shown while the board scrolls in; it answers through flags.
class ITargetInfoPanel {
public:
    virtual ~ITargetInfoPanel() = default;
    /// Its extra-bubbles video was watched to the end.
    virtual bool isVideoWatch() const = 0;
    /// The player tapped it away.
    virtual bool skipClick() const = 0;
    virtual bool isPlayingVideo() const = 0;
    virtual void Close(bool instant) = 0;
};

/// A hand-out show of the level's start; it runs until it has handed everything out.
class IRewardShow {
public:
    virtual ~IRewardShow() = default;
    /// The show still exists and plays.
    virtual bool IsRunning() const = 0;
};

}  // namespace Morvu::BubbleGameNS
