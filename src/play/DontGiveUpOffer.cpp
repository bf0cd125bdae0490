/*
 * Decides from two saved counters and the time of the last show whether the offer may appear.
 */
#include "play/DontGiveUpOffer.h"

#include "data/GameStorage.h"
#include "engine/core/Time.h"

namespace Morvu::BubbleGameNS {

void DontGiveUpOffer::AddCloseReviveCount() { ++GameStorage::GetData().dontGiveUpCloseReviveCount; }

void DontGiveUpOffer::ClearCloseReviveCount() { GameStorage::GetData().dontGiveUpCloseReviveCount = 0; }

void DontGiveUpOffer::AddShowCount() {
    ++GameStorage::GetData().dontGiveUpShowCount;
    sLastShowTime = Engine::Time::unscaledTime();
}

void DontGiveUpOffer::ClearShowCount() {
    GameStorage::GetData().dontGiveUpShowCount = 0;
    sLastShowTime = 0.0f;
}

bool DontGiveUpOffer::ShouldShow() {
    const GameStorage::Data& data = GameStorage::GetData();
    // Counts 0 to 4 pass and 5 blocks.
    if (data.dontGiveUpShowCount > kMaxShowCountIndex) return false;
    // Zero stands for no show in this run and skips the interval; a show at 100 seconds blocks
    // until 700.
    if (sLastShowTime != 0.0f && Engine::Time::unscaledTime() - sLastShowTime < kShowInterval) return false;
    const int closes = data.dontGiveUpCloseReviveCount;
    // Two closes are enough while no show is counted; after one it takes three.
    return closes > kCloseCountAfterShow || (closes == kCloseCountFirstShow && data.dontGiveUpShowCount == 0);
}

}  // namespace Morvu::BubbleGameNS
