/*
 * Reads display, tracer, camera and looting settings from CAppGameOptions on each call, so a
 * changed option counts from the next question on. Without an options instance each getter falls
 * back to a fixed answer: names are shown, tracers have no size, and camera shake and automatic
 * looting are off.
 */
#include "CAppClientObjectOptionLinks.h"

#include <string_view>

#include "CAppGameOptions.h"

float CAppClientObjectOptionLinks::GetActorCullingDistance()
{
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        return pkOptions->GetActorCullingDistance();
    // The culling distance used while there are no options.
    return 10000.0f;
}

bool CAppClientObjectOptionLinks::GetNameOption(const char* pcName)
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    // A null name has to be caught before the string_view is built, since building one from a null
    // pointer is undefined.
    if (!pkOptions || !pcName)
        return true;
    const std::string_view kName(pcName);
    if (kName == "SHOWPLAYERNAME")
        return pkOptions->IsPlayerNameShown();
    if (kName == "SHOWONESELFNAME")
        return pkOptions->IsOwnNameShown();
    if (kName == "SHOWGUILDNAME")
        return pkOptions->IsGuildNameShown();
    if (kName == "SHOWNPCNAME")
        return pkOptions->IsNpcNameShown();
    if (kName == "SHOWMONSTERNAME")
        return pkOptions->IsMonsterNameShown();
    if (kName == "SHOWGUILDEMBLEM")
        return pkOptions->IsGuildEmblemShown();
    // The match is exact and case-sensitive, so an unknown or differently written name counts as
    // shown.
    return true;
}

int32_t CAppClientObjectOptionLinks::GetProjectileTracerLength()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    // Zero and negative lengths both come out as 0: a stored -5 gives 0, a stored 12 gives 12.
    return pkOptions && pkOptions->GetTracerLength() > 0 ? pkOptions->GetTracerLength() : 0;
}

float CAppClientObjectOptionLinks::GetProjectileTracerWidth()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->GetTracerWidth() > 0 ? float(pkOptions->GetTracerWidth()) : 0.0f;
}

bool CAppClientObjectOptionLinks::IsCameraShakeOn()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->IsCameraShakeOn();
}

// The automatic acquisition option: a corpse the avatar walks to gives everything, as a Ctrl-click does.
bool CAppClientObjectOptionLinks::IsAutoLootOn()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->IsOceanAutoAcquisitionOn();
}
