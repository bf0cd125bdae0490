/*
 * Reads and changes the list of marked level indexes in the game data directly; a lookup stops at
 * the first match, so repeated indexes do not affect it.
 */
#include "play/SpecialLevelOffer.h"

#include <algorithm>

#include "data/GameStorage.h"

namespace Morvu::BubbleGameNS {

bool SpecialLevelOffer::IsLevelMarked(int level) {
    const std::vector<int>& marked = GameStorage::GetData().specialLevelOfferMarked;
    return std::find(marked.begin(), marked.end(), level) != marked.end();
}

void SpecialLevelOffer::MarkLevel(int level) { GameStorage::GetData().specialLevelOfferMarked.push_back(level); }

void SpecialLevelOffer::Clear() { GameStorage::GetData().specialLevelOfferMarked.clear(); }

}  // namespace Morvu::BubbleGameNS
