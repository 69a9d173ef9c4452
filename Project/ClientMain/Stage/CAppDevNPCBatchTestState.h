// CAppDevNPCBatchTestState: the developer stage's NPC placement state (state 5): the town test state on the
// stage's map with the layout "DevNPCBatchInclude.xml" (the developer keys, the spawn key and the console). Main
// thread.
#pragma once

#include "CAppTownTestState.h"

class CAppDevNPCBatchTestState : public CAppTownTestState
{
    NiDeclareTypeRecord(CAppDevNPCBatchTestState, CAppTownTestState)

public:
    static constexpr int32_t STATE_ID = 5;

    explicit CAppDevNPCBatchTestState(const char* pcMapName);
};
