/*
 * Answers from the stage manager; while there is none, the world is no dock and its type is 0.
 */
#include "CAppClientInventoryWorldLinks.h"

#include "CAppStageManager.h"

bool CAppClientInventoryWorldLinks::IsDockWorld()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsDockWorld();
}

int32_t CAppClientInventoryWorldLinks::GetWorldType()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages ? pkStages->GetWorldType() : 0;
}
