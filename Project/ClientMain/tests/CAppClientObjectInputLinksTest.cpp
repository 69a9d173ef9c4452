// The input links' move-mode reset: a server move order that stops the avatar puts the input controller back to idle
// from whatever mode it walked in.
#include <gtest/gtest.h>

#include "CAppClientObjectInputLinks.h"
#include "CAppInputController.h"

TEST(CAppClientObjectInputLinksTest, TheMoveModeResetPutsTheInputControllerBackToIdle)
{
    CAppClientObjectInputLinks kLinks;
    if (!CAppInputController::GetInstancePointer())
        kLinks.ResetInputMoveMode(); // no controller: nothing to reset, and no crash
    CAppInputController* pkInput = CAppInputController::GetInstance();
    for (const int32_t iMode : {CAppInputController::eModeKeyboard, CAppInputController::eModeFollow})
    {
        pkInput->SetMode(iMode);
        kLinks.ResetInputMoveMode();
        EXPECT_EQ(pkInput->GetMode(), CAppInputController::eModeIdle) << "from mode " << iMode;
    }
    CAppInputController::DestroyInstance();
}
