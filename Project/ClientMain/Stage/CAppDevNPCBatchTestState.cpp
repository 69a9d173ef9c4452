#include "CAppDevNPCBatchTestState.h"

CAppDevNPCBatchTestState::CAppDevNPCBatchTestState(const char* pcMapName)
    : CAppTownTestState(pcMapName, STATE_ID, "DevNPCBatchInclude.xml")
{
}
