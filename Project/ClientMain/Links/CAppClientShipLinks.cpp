/*
 * Holds one static object per topic of the ship services and hands their addresses over in a
 * single call. The registry keeps no ownership: the objects live as long as the program.
 */
#include "CAppClientShipLinks.h"

#include "CAppClientShipArmsLinks.h"
#include "CAppClientShipEffectLinks.h"
#include "CAppClientShipHudLinks.h"
#include "CAppClientShipNetLinks.h"
#include "CAppClientShipTargetLinks.h"
#include "CAppClientShipTutorialLinks.h"
#include "CAppClientShipWorldLinks.h"
#include "CAppShipServices.h"

namespace
{
CAppClientShipEffectLinks s_kEffects;
CAppClientShipWorldLinks s_kWorld;
CAppClientShipNetLinks s_kNet;
CAppClientShipTargetLinks s_kTargets;
CAppClientShipHudLinks s_kHud;
CAppClientShipArmsLinks s_kArms;
CAppClientShipTutorialLinks s_kTutorial;
} // namespace

void CAppClientShipLinks::Install()
{
    // The list is positional, so its order must match what SetShipServices expects.
    SetShipServices({&s_kEffects, &s_kWorld, &s_kNet, &s_kTargets, &s_kHud, &s_kArms, &s_kTutorial});
}

void CAppClientShipLinks::Uninstall()
{
    // The empty set replaces all topics at once, whoever installed them.
    SetShipServices({});
}
