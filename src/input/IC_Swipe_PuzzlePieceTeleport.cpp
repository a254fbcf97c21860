/*
 * Registers the teleport tile and its partner reference with the type registry.
 */
#include "input/IC_Swipe_PuzzlePieceTeleport.h"

#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(IC_Swipe_PuzzlePieceTeleport, IC_Swipe_PuzzlePiece) {
    type.field("targetTeleport", &IC_Swipe_PuzzlePieceTeleport::targetTeleport);
}
