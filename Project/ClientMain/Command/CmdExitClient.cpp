/*
 * Asks the running application to quit, and does nothing when there is none.
 */
#include "CmdExitClient.h"

#include "NiApplication.h"

std::int32_t CmdExitClient::Execute()
{
    if (NiApplication* pkApp = NiApplication::ms_pkCurrentApp)
        pkApp->RequestQuit();
    return 0;
}
