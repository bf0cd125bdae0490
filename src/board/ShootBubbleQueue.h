#pragma once
// The player's ammunition for one level and the level's two colour pickers.
#include <cstdint>
#include <span>
#include <vector>

#include "board/BubbleDef.h"
#include "core/PseudoRandomData.h"
#include "engine/kernel/Component.h"

namespace Morvu::BubbleGameNS {

class BoardManager;

/// The shots not yet loaded into the turret, and the seeded pickers that colour the player's shots and every
/// bubble whose colour the board draws at random.
class ShootBubbleQueue : public Engine::Component {
public:
    static constexpr float kPlayerColorReward = 1.5f;
    static constexpr float kOtherColorReward = 0.5f;

    /// Empties the queue and both pickers.
    void ResetState();
    /// Both pickers get the colours in order, each with base weight 1; a colour listed twice is drawn twice as often.
    void SetRandomColor(std::span<const uint8_t> colors);
    /// Seeds both pickers with the same seed.
    void SetRandom(int32_t seed);

    /// A colour of the player picker. See NextOtherColor for the filter.
    uint8_t NextPlayerColor(bool filter, bool onlyVisualColor, std::span<const uint8_t> ignore = {});
    /// A colour of the board picker. Without `filter` any colour; with it the colours on the board, or with
    /// `onlyVisualColor` too the colours on the visible rows (the whole board's when none is visible).
    /// Colours in `ignore` are never drawn.
    uint8_t NextOtherColor(bool filter, bool onlyVisualColor, std::span<const uint8_t> ignore = {});
    /// Appends the player picker's colours in entry order.
    void GetColors(std::vector<uint8_t>& colors) const;
    /// Predefined shots plus added ones.
    int32_t GetPlayerBubbleCount() const;
    /// Adds `count` shots coloured when they are taken.
    void AddPlayerColorBubble(int32_t count);
    /// Removes up to `count` shots, the added ones first, then the predefined ones that would be shot last;
    /// returns how many of them were not there to remove.
    int32_t DecreasePlayerBubble(int32_t count);

    PseudoRandomData<uint8_t> m_playerRandomColor;
    PseudoRandomData<uint8_t> m_otherRandomColor;
    /// Predefined shots; the last entry is the next shot.
    std::vector<BubbleDef> m_playerBubbleList;
    int32_t m_virtualPlayerBubbleCount = 0;
    BoardManager* m_boardManager = nullptr;

protected:
    void Awake() override;

private:
    const std::vector<uint8_t>* AllowList(bool filter, bool onlyVisualColor) const;
};

}  // namespace Morvu::BubbleGameNS
