// The sea tutorial's next button moves its step machine on: the step state becomes 2 whatever it was.
#include "CmdOceanTutorialSendNextStage.h"
#include "CAppOceanTutorialSystem.h"

#include <gtest/gtest.h>

TEST(CmdOceanTutorialSendNextStageTest, TheNextButtonFinishesTheCurrentStep)
{
    CAppOceanTutorialSystem* pkTutorial = CAppOceanTutorialSystem::GetInstance();
    for (std::int32_t iState : {0, 1, 2})
    {
        pkTutorial->SetStepState(iState);
        CmdOceanTutorialSendNextStage kCommand;
        EXPECT_EQ(0, kCommand.Execute());
        EXPECT_EQ(2, pkTutorial->GetStepState()) << iState;
    }
    CAppOceanTutorialSystem::DestroyInstance();
}
