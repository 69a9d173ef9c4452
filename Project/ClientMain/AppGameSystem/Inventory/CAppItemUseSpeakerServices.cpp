/*
 * Routes callers of Get to the speaker implementation last given to Set, or to the neutral object
 * while the pointer is null.
 */
#include "CAppItemUseSpeakerServices.h"

#include "AppLogOnce.h"
#include "CAppItemUseServicesNeutral.h"

namespace
{
CAppItemUseSpeakerServicesNeutral s_kNotInstalledSpeaker;
CAppItemUseSpeakerServices* s_pkItemUseSpeaker = nullptr;
} // namespace

CAppItemUseSpeakerServices::~CAppItemUseSpeakerServices() = default;

CAppItemUseSpeakerServices& CAppItemUseSpeakerServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseSpeaker, s_kNotInstalledSpeaker, s_bSaid,
                              "item use services are not installed: CAppItemUseSpeakerServices answers neutrally");
}

void CAppItemUseSpeakerServices::Set(CAppItemUseSpeakerServices* pkServices)
{
    // The previous object is dropped without being deleted; references callers kept from Get still
    // point to it.
    s_pkItemUseSpeaker = pkServices;
}

bool CAppItemUseSpeakerServices::IsInstalled()
{
    return s_pkItemUseSpeaker != nullptr;
}
