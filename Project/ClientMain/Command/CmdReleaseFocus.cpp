/*
 * Gives one key press to the escape key chain and returns 0.
 */
#include "CmdReleaseFocus.h"

#include "CAppEscapeKeyChain.h"

std::int32_t CmdReleaseFocus::Execute()
{
    CAppEscapeKeyChain::GetInstance().CloseFirstOpen();
    return 0;
}
