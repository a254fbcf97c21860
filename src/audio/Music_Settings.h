#pragma once
// Brings back the music a stage expects from the stage before it, when that stage was not played in this
// run (entered from the level menu or from saved progress): the previous piece's loop version starts at the
// listener, with its parameter values and ramps.
#include "audio/MusicName.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace engine {
template <class S> class StructFields;
}

class Music_Settings : public engine::Component {
public:
    struct ParameterSetting {
        std::string parameterName;
        float parameterValue = 0;

        static void Reflect(engine::StructFields<ParameterSetting>& fields);
    };
    struct ParameterLerp {
        std::string parameter;
        float from = 0;
        float to = 0;
        float lerpTime = 0;
        float waitTime = 0;
        bool stopAtEnd = false;
        bool deletePreviosParameter = false;

        static void Reflect(engine::StructFields<ParameterLerp>& fields);
    };
    struct Music_ParameterSetting {
        MusicName musicName = MusicName::None;
        bool isPreviousLevelMusic = false;
        std::vector<ParameterSetting> parametersSettings;
        std::vector<ParameterLerp> parameterLerps;

        static void Reflect(engine::StructFields<Music_ParameterSetting>& fields);
    };

    std::vector<Music_ParameterSetting> musicParameterSettings;

    void Awake() override;
};
