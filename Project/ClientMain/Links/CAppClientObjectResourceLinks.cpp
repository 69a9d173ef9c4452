/*
 * Answers resource questions by looking them up in the game's managers and tables, and copies
 * table records into the plain structures the callers hold. A lookup that finds nothing gives
 * false, null or -1, and the structure filled by reference is then left as it was. Text passes
 * through CopyTableText, which always terminates it. Skill rows differ from the other copies: they
 * live in a cache shared by all callers, so the pointers handed out stay valid for the run.
 */
#include "CAppClientObjectResourceLinks.h"

#include <cstddef>
#include <cstring>
#include <map>
#include <utility>

#include "AppItemTables.h"
#include "AppSkillTables.h"
#include "CAppActorBuff.h"
#include "CAppActorResourceData.h"
#include "CAppDamageTable.h"
#include "CAppDataTableManager.h"
#include "CAppGuildSystem.h"
#include "CAppHitShake.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppShadowManager.h"
#include "CAppSkillRow.h"
#include "CAppSkillVisualTable.h"
#include "NiActorManager.h"
#include "NiGeometry.h"
#include "NiNode.h"

namespace
{
// Copies the smaller of N - 1 and M characters and terminates behind them, so a table field that
// fills its whole array without a terminator still becomes a proper string. With N = 13 and M = 32
// the text is cut to 12 characters; with N = 33 and M = 32 all 32 are copied and the terminator
// lands at index 32. Both sizes come from the array types, so a pointer cannot be passed by
// mistake.
template <std::size_t N, std::size_t M> void CopyTableText(char (&acOut)[N], const char (&acIn)[M])
{
    constexpr std::size_t uiCount = N - 1 < M ? N - 1 : M;
    std::memcpy(acOut, acIn, uiCount);
    acOut[uiCount] = '\0';
    acOut[N - 1] = '\0';
}
} // namespace

bool CAppClientObjectResourceLinks::FindOrLoadActorResource(int32_t iType, uint16_t usRecord)
{
    CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstance();
    // The order matters: when Find succeeds the || stops there, so Load runs only for a resource
    // that is not held yet.
    return pkResources->Find(iType, usRecord) || pkResources->Load(iType, usRecord);
}

bool CAppClientObjectResourceLinks::GetItemActionEffects(int32_t iActKind, uint16_t usIndex, char (*paacFiles)[33],
                                                         char (*paacNodes)[13])
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppSkillActionRespRecord* pkRecord =
        pkTables ? pkTables->GetSkillActionRespRecord(iActKind, usIndex) : nullptr;
    if (!pkRecord)
        return false;
    // The caller's two arrays need room for four entries, one for each instant effect. Their types
    // fix only the row widths, 33 and 13, which CopyTableText takes as its limits.
    for (int i = 0; i < 4; i++)
    {
        CopyTableText(paacFiles[i], pkRecord->m_akInstant[i].m_acEffectFile);
        CopyTableText(paacNodes[i], pkRecord->m_akInstant[i].m_acTargetDummy);
    }
    return true;
}

bool CAppClientObjectResourceLinks::FindBuffData(int32_t iActType, uint16_t usIndex, bool /*bCondition*/,
                                                 CAppBuffData& kOut)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppSkillActionRecord* pkAction = pkTables ? pkTables->GetSkillActionRecord(iActType, usIndex) : nullptr;
    if (!pkAction)
        return false;
    // Start from defaults, because the buff and resource records below are optional: a reused kOut
    // would otherwise keep the effect files or icon of an earlier buff. The action record alone
    // decides the result, so a buff without those two records still returns true.
    kOut = CAppBuffData();
    CopyTableText(kOut.m_acCode, pkAction->m_kHead.m_acCode);
    CopyTableText(kOut.m_acName, pkAction->m_acName);
    for (int i = 0; i < 4; i++)
    {
        kOut.m_aiEffectType[i] = pkAction->m_akLasting[i].m_iCode;
        kOut.m_afEffectValue[i] = pkAction->m_akLasting[i].m_fValue;
    }
    kOut.m_iDurationMs = pkAction->m_iDurationMs;
    // The table's UI category tells buffs (2) from debuffs, its effect trigger class marks permanent effects (2),
    // and its response lasting-effect code names the condition (-1: none).
    kOut.m_iBenefit = pkAction->m_iUICategory;
    kOut.m_iDurationKind = pkAction->m_iTrigger;
    kOut.m_iCondition = pkAction->m_iResponseLastingCode;
    if (const CAppSkillActionBuffRecord* pkBuff = pkTables->GetSkillActionBuffRecord(iActType, usIndex))
    {
        for (int i = 0; i < 4; i++)
        {
            CopyTableText(kOut.m_aacEffectFiles[i], pkBuff->m_akEffects[i].m_acEffectFile);
            CopyTableText(kOut.m_aacEffectNodes[i], pkBuff->m_akEffects[i].m_acTargetDummy);
        }
    }
    if (const CAppSkillActionResRecord* pkRes = pkTables->GetSkillActionResRecord(iActType, usIndex))
    {
        CopyTableText(kOut.m_acIconSet, pkRes->m_acIconCode);
        // The icon number is narrowed to 16 bits. It is stored together with the act type, and
        // both stay at their defaults when there is no resource record.
        kOut.m_iIconValue = uint16_t(pkRes->m_kHead.m_iNumber);
        kOut.m_iIconActType = iActType;
    }
    return true;
}

bool CAppClientObjectResourceLinks::FindHitShake(const char* pcKey, CAppHitShakeDefinition& kOut)
{
    const CAppDamageTable* pkTable = CAppDamageTable::GetInstancePointer();
    const CAppDamageInfo* pkInfo = pkTable && pcKey ? pkTable->Find(pcKey) : nullptr;
    if (!pkInfo)
        return false;
    // The fresh definition drops the bones of an earlier lookup; the loop below only appends, so a
    // reused kOut would otherwise collect both sets.
    kOut = CAppHitShakeDefinition();
    for (const CAppDamageBone& kBone : pkInfo->m_kBones)
    {
        // The name can be null. Such a bone is kept with an empty name and its three values, so
        // the list stays as long as the table's.
        const char* pcName = kBone.m_kBoneName;
        kOut.m_kBones.push_back({pcName ? pcName : "", {kBone.m_fX, kBone.m_fY, kBone.m_fZ}});
    }
    kOut.m_fDuration = pkInfo->m_fTime;
    kOut.m_iType = pkInfo->m_iType;
    return true;
}

const CAppSkillVisualView* CAppClientObjectResourceLinks::FindSkillVisual(const char* pcCode)
{
    const CAppSkillVisualTable* pkTable = CAppSkillVisualTable::GetInstancePointer();
    return pkTable && pcCode ? pkTable->Find(pcCode) : nullptr;
}

int32_t CAppClientObjectResourceLinks::GetEmblemIndex(uint32_t uiKey)
{
    const CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer();
    const CAppGuildEmblem kEmblem{uiKey};
    // A missing guild system and an emblem value that means none both give -1, without asking for
    // a number.
    return pkGuild && !kEmblem.IsNone() ? pkGuild->GetEmblemNumber(kEmblem) : -1;
}

NiTexture* CAppClientObjectResourceLinks::GetEmblemTexture(int32_t iIndex)
{
    CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer();
    return pkGuild ? pkGuild->GetEmblemTexture(iIndex) : nullptr;
}

NiRefPtr<NiNode> CAppClientObjectResourceLinks::CloneActorModel(int32_t, uint16_t)
{
    return nullptr;
}

CAppActorModelInstance* CAppClientObjectResourceLinks::CloneActorInstance(int32_t iType, uint16_t usRecord)
{
    return CloneHeldActorInstance(*this, iType, usRecord);
}

NiRefPtr<NiActorManager> CAppClientObjectResourceLinks::CreateShipModel(int32_t iType, uint16_t usRecord)
{
    return CloneCachedShipModel(iType, usRecord);
}

// A resource loaded while a scene is shown takes that scene's shaders at once (dungeons: the point-light skinning);
// the map loader's pass over the held resources gave them to the resources held when the scene was made.
void CAppClientObjectResourceLinks::ApplyModelShaders(int32_t iType, uint16_t usRecord)
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    const CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstancePointer();
    // Find is used and not Load, so a resource that is not held is left alone. The scene is part
    // of this condition: a data pointer, and so a root below, can exist only when there is a
    // scene, which is why pkScene is used there without another test.
    const CAppActorResourceData* pkData = pkScene && pkResources ? pkResources->Find(iType, usRecord) : nullptr;
    if (NiNode* pkRoot = pkData ? pkData->GetModelRoot() : nullptr)
        pkScene->ApplyModelShaders(pkRoot);
}

NiAVObject* CAppClientObjectResourceLinks::GetCircleShadowModel()
{
    // The shadow manager's blob-shadow disc, which every character clones under its "center" dummy.
    return CAppShadowManager::GetInstance()->GetBlobModel();
}

// The current scene's group node of that number; null without a scene, a group or when the group is no node.
NiNode* CAppClientObjectResourceLinks::GetSceneGroupNode(int32_t iGroup)
{
    const CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    const CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    return pkScene ? NiCastTo<NiNode>(pkScene->GetGroupNode(iGroup)) : nullptr;
}

// Goes to the free function, so both ways in share one cache and return the same pointer for the
// same skill.
const CAppSkillRow* CAppClientObjectResourceLinks::FindSkillRow(int32_t iActKind, int32_t iSkill)
{
    return FindClientSkillRow(iActKind, iSkill);
}

const CAppSkillRow* FindClientSkillRow(int32_t iActKind, int32_t iSkill)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // The table index is 16 bits wide. Without this range test the cast below would wrap and fetch
    // another skill's record: 65537 would become 1, and -1 would become 65535.
    if (!pkTables || iSkill < 0 || iSkill > 0xFFFF)
        return nullptr;
    const CAppSkillActionRecord* pkRecord = pkTables->GetSkillActionRecord(iActKind, static_cast<uint16_t>(iSkill));
    if (!pkRecord)
        return nullptr;
    // One view per (kind, index), kept for the run: the actors hold on to the row they selected. A reloaded table
    // gives a new record, which refills the same view.
    struct View
    {
        // The record the row was filled from. It is null in a new view, which never equals a found
        // record, so the first request always fills the row.
        const CAppSkillActionRecord* m_pkRecord = nullptr;
        CAppSkillRow m_kRow;
    };
    // A std::map leaves its elements in place when others are added, which keeps the returned row
    // pointers valid; a container that moves its elements would break the rows the actors hold.
    // Nothing here locks the map, so a loader thread must hold the global lock.
    static std::map<std::pair<int32_t, int32_t>, View> s_kViews;
    View& kView = s_kViews[{iActKind, iSkill}];
    // The test compares the record's address, not its contents. A refill writes into the same row,
    // so pointers handed out earlier then show the new values.
    if (kView.m_pkRecord != pkRecord)
    {
        kView.m_pkRecord = pkRecord;
        CAppSkillRow& kRow = kView.m_kRow;
        kRow = CAppSkillRow();
        CopyTableText(kRow.m_acCode, pkRecord->m_kHead.m_acCode);
        kRow.m_fRange = static_cast<float>(pkRecord->m_iCastMaxRange);
        kRow.m_iTargetKind = pkRecord->m_iTargeting;
        CopyTableText(kRow.m_acTypeLetters, pkRecord->m_acTarget);
        kRow.m_iFlag = pkRecord->m_iAutoAttack;
        kRow.m_iHitCount = pkRecord->m_iAttackMotions;
        kRow.m_iTotalMs = pkRecord->m_iMotionMs;
        // The row carries only the first two of the record's instant effect codes.
        kRow.m_aiActionCodes[0] = pkRecord->m_akInstant[0].m_iCode;
        kRow.m_aiActionCodes[1] = pkRecord->m_akInstant[1].m_iCode;
    }
    return &kView.m_kRow;
}
