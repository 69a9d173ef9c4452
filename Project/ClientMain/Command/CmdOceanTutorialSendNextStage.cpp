/*
 * Sets the sea tutorial's step state when a tutorial exists, and returns 0 either way.
 */
#include "CmdOceanTutorialSendNextStage.h"

#include "CAppOceanTutorialSystem.h"

std::int32_t CmdOceanTutorialSendNextStage::Execute()
{
    if (CAppOceanTutorialSystem* pkTutorial = CAppOceanTutorialSystem::GetInstance())
        pkTutorial->SetStepState(2);
    return 0;
}
