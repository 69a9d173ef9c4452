// The server state flags of world objects: UpdateObjectStateFlags applies a change (death, revival, seating,
// hiding, PvP mode, the head mark) by the object's class; PlayObjectDeath runs the death sequence. Reasons: 8 the
// object dies now, 9 it is already dead (a dead object created), -1 a plain state change.
//
// Main thread, or a loader-thread command under the global lock.
#pragma once

#include <cstdint>

class CAppObjectBase;

void UpdateObjectStateFlags(CAppObjectBase* pkObject, uint32_t uiNewFlags, int32_t iReason);
void PlayObjectDeath(CAppObjectBase* pkObject, int32_t iReason);
