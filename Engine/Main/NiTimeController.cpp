/*
 * Links controllers into a chain through counted references and counts its length.
 */
#include "NiTimeController.h"

NiTimeController::NiTimeController() = default;

NiTimeController::~NiTimeController() = default;

void NiTimeController::SetNext(NiTimeController* pkNext)
{
    m_spNext = pkNext;
}

bool NiTimeController::IsSaved() const
{
    return true;
}

// The chain must end in null, since a loop would never finish. Three linked controllers give 3.
unsigned int NiTimeController::CountChain(const NiTimeController* pkFirst)
{
    unsigned int uiCount = 0;
    for (const NiTimeController* pkWalk = pkFirst; pkWalk; pkWalk = pkWalk->GetNext())
        uiCount++;
    return uiCount;
}
