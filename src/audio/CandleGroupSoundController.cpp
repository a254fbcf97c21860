/*
 * Hands out a running number: the first GetCandleLitUpIndex after Start returns 1, the next 2, and
 * CandleTurnedOff gives one back.
 */
#include "audio/CandleGroupSoundController.h"

#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(CandleGroupSoundController, engine::Component) {
    type.field("candleIndex", &CandleGroupSoundController::candleIndex)
        .op("CandleTurnedOff", &CandleGroupSoundController::CandleTurnedOff);
}

void CandleGroupSoundController::Start() {
    // Overwrites whatever value the registered field was given before Start.
    candleIndex = 1;
}

int CandleGroupSoundController::GetCandleLitUpIndex() {
    return candleIndex++;
}

void CandleGroupSoundController::CandleTurnedOff() {
    --candleIndex;
}
