#include "CAppWorldMapHooks.h"

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "AppLogOnce.h"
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
// Before the client installs its hooks (a library's own test, a tool): the first call says so in the debug log; the
// world map answers as one without network, party, quests or guild war would. The avatar, path, NPC, text and
// portrait answers keep their own defaults.
class NotInstalledWorldMapHooks final : public CAppWorldMapHooks
{
public:
    void LoadGroundEffects(const char* pcPath) override { Missing(); }
    void LoadMonsterData(const char* pcMapFolder) override { Missing(); }
    void AddGroundEffect(const char* pcModel, const NiVector3& kPosition, float fRotation, float fScale) override
    {
        Missing();
    }
    bool SendPortalRequest(std::uint16_t usPortalID) override
    {
        Missing();
        return false;
    }
    std::int32_t GetPartyID() const override
    {
        Missing();
        return -1;
    }
    void GetPartyMembers(std::vector<std::uint32_t>& kMembers) const override { Missing(); }
    bool IsPartyMember(std::uint32_t uiObjectID) const override
    {
        Missing();
        return false;
    }
    bool IsPortStage() const override
    {
        Missing();
        return false;
    }
    bool IsWindowed() const override
    {
        Missing();
        return false;
    }
    bool IsOceanStage() const override
    {
        Missing();
        return false;
    }
    std::int32_t GetWorldType() const override
    {
        Missing();
        return 0;
    }
    std::int32_t GetApproachDistance() const override
    {
        Missing();
        return 100;
    }
    void OnClickMoveStarted(bool) override { Missing(); }
    std::int32_t GetQuestNpcState(const char*) const override
    {
        Missing();
        return -1;
    }
    void GetRunningQuests(std::vector<CAppMapQuest>&) const override { Missing(); }
    void GetPartyMemberRecords(std::vector<CAppMapPartyMember>&) const override { Missing(); }
    void GetNpcLists(const char*, std::vector<CAppMapNpcEntry> (&)[3]) const override { Missing(); }
    std::int32_t GetWarObjectJob(const CAppObjectBase*) const override
    {
        Missing();
        return -1;
    }
    std::string GetTerritoryOwner(std::int32_t) const override
    {
        Missing();
        return std::string();
    }
    std::uint32_t GetTerritoryMark(std::int32_t) const override
    {
        Missing();
        return 0xFFFFFFFFu;
    }
    void SetWorldPickBlocked(bool) override { Missing(); }
    void PlayEventSound(const char*) override { Missing(); }
    bool SendSelectTarget(std::uint32_t, std::uint32_t) override
    {
        Missing();
        return false;
    }
    bool SendReleaseTarget() override
    {
        Missing();
        return false;
    }
    bool IsNetworkStarted() const override
    {
        Missing();
        return false;
    }
    void HideLandMark() override { Missing(); }
    bool IsHpMpBarShown() const override
    {
        Missing();
        return false;
    }
    bool IsTrackedObject(std::uint32_t) const override
    {
        Missing();
        return false;
    }
    void OnTutorialTarget(CAppObjectBase*) override { Missing(); }

private:
    // Const because the const queries call it too, which is why the flag it passes on is mutable.
    // One flag serves all the overrides, so a second missing operation adds no further message of
    // its own.
    void Missing() const
    {
        WriteLogOnce(m_bReported, "world map hooks are not installed: the maps' requests and lists reach no client");
    }

    mutable bool m_bReported = false;
};

// A static object rather than one made on demand, so Get can return a reference at once and nobody
// has to free it.
NotInstalledWorldMapHooks s_kDefaults;
CAppWorldMapHooks* s_pkHooks = nullptr;
} // namespace

CAppWorldMapHooks::~CAppWorldMapHooks() = default;

CAppWorldMapHooks& CAppWorldMapHooks::Get()
{
    // The pointer is tested on each call. Whoever installed the hooks must call SetHooks with null
    // before destroying them, or this would hand out a reference to a dead object.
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
    // Without an avatar the result is false, the same answer as a refused move, so callers need no
    // separate HasAvatar test.
    return pkAvatar && pkAvatar->MoveToPosition(kTo);
}

bool CAppWorldMapHooks::HasPath(const NiVector3& /*kFrom*/, const NiVector3& kTo) const
{
    // The avatar's land agent stands at the start; its path query answers for the goal.
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    // The path serves just as proof that one exists. The reference that FindPathTo returns is
    // given back below with Release; without that, each query would keep a path object alive.
    IPFPath* pkPath = pkAvatar ? pkAvatar->FindPathTo(kTo) : nullptr;
    if (!pkPath)
        return false;
    pkPath->Release();
    return true;
}

bool CAppWorldMapHooks::GetNpcInfo(const char* pcCode, std::int32_t& iType, std::int32_t& iJob,
                                   std::string& kName) const
{
    // The type is looked up apart from the record and is written even when the method returns
    // false. Job and name get their empty values first, so a failed lookup leaves -1 and an empty
    // name rather than the caller's old contents.
    iType = GetObjTblTypeByCode(pcCode);
    iJob = -1;
    kName.clear();
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    std::int32_t iRecordType = 0;
    const CAppCharacterRecord* pkRecord = pkTables ? pkTables->FindCharacterRecordByCode(pcCode, iRecordType) : nullptr;
    if (!pkRecord)
        return false;
    iJob = pkRecord->m_iNpcJob;
    // The name sits in a fixed-size array, and strnlen stops at its end, so a name that fills the
    // whole field without a terminator is still read correctly.
    kName.assign(pkRecord->m_acName, strnlen(pkRecord->m_acName, sizeof pkRecord->m_acName));
    return true;
}

std::string CAppWorldMapHooks::GetText(const char* pcKey) const
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings && pcKey ? pkStrings->GetString(pcKey) : nullptr;
    // A key without a text is shown as itself, and a null key gives an empty string. The fallback
    // also keeps a null pointer out of the std::string constructor, which must not receive one.
    return pcText ? pcText : (pcKey ? pcKey : "");
}

bool CAppWorldMapHooks::GetPlayerPortraitClass(const CAppObjectBase* pkObject, std::int32_t& iOrigin,
                                               std::int32_t& iSex, char& cLetter) const
{
    const auto* pkUser = pkObject ? NiCastTo<CAppUserActor>(pkObject) : nullptr;
    // A null object or one that is not a user actor ends here, before the three outputs are
    // touched, so the caller's values stay as they were.
    if (!pkUser)
        return false;
    // Without a class definition table every class shares the origin class's portrait.
    iOrigin = pkUser->GetClassInfo().GetRootClass();
    iSex = pkUser->GetSex();
    cLetter = '#';
    return true;
}
