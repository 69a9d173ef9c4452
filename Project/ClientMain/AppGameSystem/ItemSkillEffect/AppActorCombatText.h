// The damage numbers and captions that attack results show over actors, through the effect manager's font effects.
// Main thread.
#pragma once

#include <cstdint>

class CAppObjectBase;

// The amount over an actor's node: "+%d" for display kinds 2 and 3, else "%d"; players, player ships and pets in
// digit set 2 for kinds 1 and 3 and 0 otherwise, monsters, monster ships and NPCs in digit set 1, other classes
// none; 2.5 times larger at sea.
void ShowActorDamageNumber(CAppObjectBase* pkObject, int32_t iAmount, int32_t iDisplayKind, bool bCritical, bool bSea);
// The critical (0) or miss (1) caption over an actor: caption group 0 for the player side, 1 for monsters and
// NPCs, none for other classes; 2.5 times larger at sea.
void ShowActorFontEffect(CAppObjectBase* pkObject, int32_t iKind, bool bSea);
