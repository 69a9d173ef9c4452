#include "CAppWorldMapHooks.h"

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppAvatarActor.h"
#include "CAppDataTableManager.h"
#include "CAppStringTable.h"
#include "CAppUserActor.h"
#include "PathFinding.h"

#include "NiVector3.h"
#include <cstring>

namespace
{
CAppWorldMapHooks s_kDefaults;
CAppWorldMapHooks* s_pkHooks = nullptr;
} // namespace

CAppWorldMapHooks::~CAppWorldMapHooks() = default;

CAppWorldMapHooks& CAppWorldMapHooks::Get()
{
    return s_pkHooks ? *s_pkHooks : s_kDefaults;
}

void CAppWorldMapHooks::SetHooks(CAppWorldMapHooks* pkHooks)
{
    s_pkHooks = pkHooks;
}

bool CAppWorldMapHooks::HasAvatar() const
{
    return GetAvatarActor() != nullptr;
}

bool CAppWorldMapHooks::MoveAvatar(const NiVector3& kTo)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    return pkAvatar && pkAvatar->MoveToPosition(kTo);
}

bool CAppWorldMapHooks::HasPath(const NiVector3& /*kFrom*/, const NiVector3& kTo) const
{
    // The avatar's land agent stands at the start; its path query answers for the goal.
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    IPFPath* pkPath = pkAvatar ? pkAvatar->FindPathTo(kTo) : nullptr;
    if (!pkPath)
        return false;
    pkPath->Release();
    return true;
}

bool CAppWorldMapHooks::GetNpcInfo(const char* pcCode, std::int32_t& iType, std::int32_t& iJob,
                                   std::string& kName) const
{
    iType = GetObjTblTypeByCode(pcCode);
    iJob = -1;
    kName.clear();
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    std::int32_t iRecordType = 0;
    const CAppCharacterRecord* pkRecord = pkTables ? pkTables->FindCharacterRecordByCode(pcCode, iRecordType) : nullptr;
    if (!pkRecord)
        return false;
    iJob = pkRecord->m_iNpcJob;
    kName.assign(pkRecord->m_acName, strnlen(pkRecord->m_acName, sizeof pkRecord->m_acName));
    return true;
}

std::string CAppWorldMapHooks::GetText(const char* pcKey) const
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings && pcKey ? pkStrings->GetString(pcKey) : nullptr;
    return pcText ? pcText : (pcKey ? pcKey : "");
}

bool CAppWorldMapHooks::GetPlayerPortraitClass(const CAppObjectBase* pkObject, std::int32_t& iOrigin,
                                               std::int32_t& iSex, char& cLetter) const
{
    const auto* pkUser = pkObject ? NiCastTo<CAppUserActor>(pkObject) : nullptr;
    if (!pkUser)
        return false;
    // Without a class definition table every class shares the origin class's portrait.
    iOrigin = pkUser->GetClassInfo().GetRootClass();
    iSex = pkUser->GetSex();
    cLetter = '#';
    return true;
}
