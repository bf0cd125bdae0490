#pragma once
// The colours a level leaves open.
#include <cstdint>
#include <vector>

#include "board/BubbleDef.h"
#include "engine/kernel/Routine.h"

namespace Morvu::BubbleGameNS {

class Board;
class BubbleFinder;
class OnBoardBubble;
class ShootBubbleQueue;

/// Picks the colours a level leaves open (colour 9) for a whole board: outward from the board's lower middle,
/// each open bubble is coloured together with its neighbours from the colours already around them, with only
/// a few different colours in each neighbourhood. Every draw comes from one generator seeded with the level's
/// seed, so the same board, shot colours and seed give the same colours.
class RandomizeLevel {
public:
    /// The colouring routine; ends once every open colour is set.
    Engine::Routine RandomizeCo(Board& board, ShootBubbleQueue& shootBubbleQueue, int32_t seed, BubbleFinder& bubbleFinder);

    /// The colour, extra pigment or fragile colour is open.
    static bool HasRandomColor(const BubbleDef& def);
    /// A bubble that has or will have a colour.
    static bool ChooseAroundBubble(const OnBoardBubble& bubble);
    static bool ChooseAroundRandomBubble(const OnBoardBubble& bubble);
    /// Appends the colours 1 to 8 of the bubbles (colour, extra pigment, fragile colour) not listed yet.
    static void BubblesToColors(const std::vector<OnBoardBubble*>& bubbles, std::vector<uint8_t>& colors);
    /// Appends possible colours not present yet while fewer than `maxFill` are listed.
    static void FillColor(std::vector<uint8_t>& colorsToFill, const std::vector<uint8_t>& allPossibleColors, int maxFill);
    /// How many different colours a neighbourhood of `bubbleCount` bubbles may hold, `randomBubbleCount` of
    /// them open and `secondColorCount` with an extra pigment.
    static int CalculateMaxFillColorCount(int bubbleCount, int randomBubbleCount, int secondColorCount);
    /// Highest row first; within a row the columns furthest from the middle first.
    static void SortBubbles(std::vector<OnBoardBubble*>& list);
    /// Appends the open neighbours of every listed bubble.
    void AddAllAroundBubblesToList(std::vector<OnBoardBubble*>& addToList, const std::vector<OnBoardBubble*>& bubbles,
                                   BubbleFinder& bubbleFinder);

    std::vector<OnBoardBubble*> m_tmpBubbleList;
};

}  // namespace Morvu::BubbleGameNS
