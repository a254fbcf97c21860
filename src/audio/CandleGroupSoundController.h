#pragma once
// Counts the lit candles of a group, from 1, so each candle that lights can pick the next sound of the
// rising series.
#include "platform/scene/Component.h"

class CandleGroupSoundController : public engine::Component {
public:
    int candleIndex = 0;

    void Start() override;

    int GetCandleLitUpIndex();
    void CandleTurnedOff();
};
