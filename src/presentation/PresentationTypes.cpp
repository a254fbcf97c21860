// Names of the presentation enumerations as scene and controller data write them.
#include "platform/data/Registry.h"
#include "presentation/AnimationEventType.h"
#include "presentation/AnimationVariableType.h"
#include "presentation/OperationType.h"

VELUN_REGISTER_ENUM(AnimationEventType, {{"Enter", 0}, {"Exit", 1}});
VELUN_REGISTER_ENUM(AnimationVariableType,
                    {{"Bool", 0}, {"Int", 1}, {"Float", 2}, {"Trigger", 3}, {"Function", 4}});
VELUN_REGISTER_ENUM(OperationType, {{"Set", 0}, {"Add", 1}, {"Sub", 2}, {"Mult", 3}, {"Div", 4}});
