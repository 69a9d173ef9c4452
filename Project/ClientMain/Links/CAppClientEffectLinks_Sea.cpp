// CAppClientEffectLinks: the ship control's draw in the sea scene.
#include "CAppClientEffectLinks.h"

#include "CAppOceanSystem.h"
#include "CAppShipBattleMode.h"
#include "CAppUserShipControl.h"
#include "NiRenderer.h"

void CAppClientEffectLinks::RenderShipControl(NiCamera* pkCamera)
{
    // The mode is reached through the ocean system, so nothing is drawn without that system or
    // while the ship control has no current mode.
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer();
    CAppShipBattleMode* pkMode = pkOcean ? pkOcean->GetUserShipControl().GetCurrentMode() : nullptr;
    if (pkMode)
        pkMode->DrawLockOn(NiRenderer::GetRenderer(), pkCamera);
}
