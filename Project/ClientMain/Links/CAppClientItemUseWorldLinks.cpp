/*
 * Answers questions about the current world and map from the item-skill services, and looks up map
 * names in the map table and save points in the character status window. Text is returned as
 * std::string, empty when its source is missing, so callers test for emptiness, not null.
 */
#include "CAppClientItemUseWorldLinks.h"

#include "CAppUnansweredServices.h"

#include "CAppCharacterStatusWindow.h"
#include "CAppItemSkillServices.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "windows.h"

int32_t CAppClientItemUseWorldLinks::GetWorld()
{
    CAppItemSkillServices& kWorld = GetItemSkillServices();
    // The first match wins: port is tested before sea and sea before land, and whatever matches
    // none of them is WORLD_OTHER.
    if (kWorld.IsPortWorld())
        return WORLD_PORT;
    if (kWorld.IsSeaWorld())
        return WORLD_SEA;
    return kWorld.IsLandWorld() ? WORLD_LAND : WORLD_OTHER;
}

std::string CAppClientItemUseWorldLinks::GetMapCode()
{
    const char* pcCode = GetItemSkillServices().GetCurrentMapCode();
    return pcCode ? pcCode : "";
}

int32_t CAppClientItemUseWorldLinks::GetMapType()
{
    return GetItemSkillServices().GetCurrentMapKind();
}

std::string CAppClientItemUseWorldLinks::GetMapDisplayName(const std::string& kName)
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = pkMaps ? pkMaps->FindByName(kName.c_str()) : nullptr;
    return pkMap ? pkMap->GetDisplayName() : std::string();
}

std::string CAppClientItemUseWorldLinks::GetSavePointMapName(int32_t iIndex)
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus ? pkStatus->GetSavePointMapName(iIndex) : std::string();
}

void CAppClientItemUseWorldLinks::RaisePositionFlag()
{
    ReportNotBuilt(CAppUnanswered::eSavePointReturnFlag);
}

uint32_t CAppClientItemUseWorldLinks::GetTickCount()
{
    // The leading :: selects the Windows function; without it this method would call itself
    // endlessly. The 32-bit millisecond count wraps after about 49.7 days, so compare times by
    // unsigned subtraction.
    return ::GetTickCount();
}
