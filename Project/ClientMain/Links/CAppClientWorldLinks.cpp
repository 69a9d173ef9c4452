/*
 * Fans one install call and one uninstall call out to nine link classes, each of which looks after
 * its own topic. The class keeps no state and no record of whether it has been installed.
 */
#include "CAppClientWorldLinks.h"

#include "CAppClientAreaEntryLinks.h"
#include "CAppClientCombatLinks.h"
#include "CAppClientFishingLinks.h"
#include "CAppClientItemSkillLinks.h"
#include "CAppClientObjectLinks.h"
#include "CAppClientPartyLinks.h"
#include "CAppClientSceneLinks.h"
#include "CAppClientShipGameLinks.h"
#include "CAppClientShipLinks.h"

void CAppClientWorldLinks::Install()
{
    CAppClientSceneLinks::Install();
    CAppClientCombatLinks::Install();
    CAppClientItemSkillLinks::Install();
    CAppClientShipLinks::Install();
    CAppClientPartyLinks::Install();
    CAppClientFishingLinks::Install();
    CAppClientObjectLinks::Install();
    CAppClientShipGameLinks::Install();
    CAppClientAreaEntryLinks::Install();
}

// Goes through the same nine classes in the same order as Install, not in reverse. A topic added
// to one list needs its line in the other too.
void CAppClientWorldLinks::Uninstall()
{
    CAppClientSceneLinks::Uninstall();
    CAppClientCombatLinks::Uninstall();
    CAppClientItemSkillLinks::Uninstall();
    CAppClientShipLinks::Uninstall();
    CAppClientPartyLinks::Uninstall();
    CAppClientFishingLinks::Uninstall();
    CAppClientObjectLinks::Uninstall();
    CAppClientShipGameLinks::Uninstall();
    CAppClientAreaEntryLinks::Uninstall();
}
