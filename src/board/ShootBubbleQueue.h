#pragma once
// The player's ammunition for one level and the level's two colour pickers.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "board/BubbleDef.h"
#include "core/PseudoRandomData.h"
#include "engine/core/Event.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class BoardManager;

/// The shots not yet loaded into the turret, and the seeded pickers that colour the player's shots and every
/// bubble whose colour the board draws at random. Predefined shots are ready definitions the level fixed;
/// virtual shots are a count, each coloured when it is taken.
class ShootBubbleQueue : public Engine::Component {
public:
    static constexpr float kPlayerColorReward = 1.5f;
    static constexpr float kOtherColorReward = 0.5f;
    /// Shots of a level played without a move limit.
    static constexpr int32_t kUnlimitedMoves = 400;

    /// The shot colours of a level: its colours 1 to 8 in their order (repeats stay), or colour 1 alone.
    static std::vector<uint8_t> ShotColors(std::span<const uint8_t> bubbleColors);
    /// A colour shot of `color`, normalised.
    static BubbleDef MakeColorBubble(uint8_t color);

    /// Sets the queue up for a level: pickers from the shot colours and the seed, the predefined shots from
    /// `shootQueue` (entries that are no shot colour drawn from the shot colours, the first entry shot first),
    /// and virtual shots up to `moves` in all (400 for 0, none for a negative count).
    void Setup(int32_t levelSeed, std::span<const uint8_t> bubbleColors, std::span<const uint8_t> shootQueue,
               int32_t moves);

    /// Empties the queue and both pickers.
    void ResetState();
    /// Both pickers get the colours in order, each with base weight 1; a colour listed twice is drawn twice as often.
    void SetRandomColor(std::span<const uint8_t> colors);
    /// Seeds both pickers with the same seed.
    void SetRandom(int32_t seed);
    /// Appends a colour shot for each colour, walking from the last to the first: the first colour is shot next.
    void AddPredefineColor(std::span<const uint8_t> colors);

    /// A colour of the player picker. See NextOtherColor for the filter.
    uint8_t NextPlayerColor(bool filter, bool onlyVisualColor, std::span<const uint8_t> ignore = {});
    /// A colour of the board picker. Without `filter` any colour; with it the colours on the board, or with
    /// `onlyVisualColor` too the colours on the visible rows (the whole board's when none is visible).
    /// Colours in `ignore` are never drawn.
    uint8_t NextOtherColor(bool filter, bool onlyVisualColor, std::span<const uint8_t> ignore = {});
    /// A colour shot coloured by the board picker.
    BubbleDef NextOtherBubble(bool filter, bool onlyVisualColor);
    /// Appends the player picker's colours in entry order.
    void GetColors(std::vector<uint8_t>& colors) const;

    /// Predefined shots plus virtual ones.
    int32_t GetPlayerBubbleCount() const;
    /// The next shot, or none when no shot is left: the next predefined shot as stored, else a virtual shot
    /// coloured now from the board's colours (only the visible rows' with `onlyVisualColor`).
    std::optional<BubbleDef> NextPlayerBubble(bool onlyVisualColor);
    /// Puts a shot back as the very next one.
    void PushPlayerQueue(BubbleDef def, bool triggerEvent);
    /// Adds `count` shots coloured when they are taken.
    void AddPlayerColorBubble(int32_t count);
    /// Removes up to `count` shots, the virtual ones first, then the predefined ones that would be shot last;
    /// returns how many of them were not there to remove.
    int32_t DecreasePlayerBubble(int32_t count, bool triggerEvent = true);
    void TriggerChangeEvent();
    /// Every predefined shot whose colour is set and not allowed any more gets a colour of the visible rows.
    void OnBoardColorChanged(std::span<const uint8_t> colorsAllow);

    PseudoRandomData<uint8_t> m_playerRandomColor;
    PseudoRandomData<uint8_t> m_otherRandomColor;
    /// Predefined shots; the last entry is the next shot.
    std::vector<BubbleDef> m_playerBubbleList;
    int32_t m_virtualPlayerBubbleCount = 0;
    /// Raised with the shot count when shots are taken or added.
    Engine::Event<int32_t> m_onPlayerBubbleCountChangeEvent;
    BoardManager* m_boardManager = nullptr;

protected:
    void Awake() override;

private:
    const std::vector<uint8_t>* AllowList(bool filter, bool onlyVisualColor) const;
};

}  // namespace Morvu::BubbleGameNS
