// Recording services for the combat tests: applied and split results, effects on actors and nodes, the
// requests an act aimed at the local player sends, the world type and the skill and item-action rows.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CAppActorBuff.h"
#include "CAppAttackProjectile.h"
#include "CAppAttackResult.h"
#include "CAppCombatResultList.h"
#include "CAppHitShake.h"
#include "GameObjectsFixture.h"

// A projectile that records its flight and owns the results it was given.
class RecordingProjectile : public CAppAttackProjectile
{
public:
    // Results given to AddAttackResult belong to the projectile from then on. They must come from
    // new and be added once, or this loop would delete them wrongly.
    ~RecordingProjectile() override
    {
        for (CAppAttackResult* pkResult : m_kResults)
            delete pkResult;
    }
    // Both kept names must be non-null, since a std::string cannot be assigned from a null
    // pointer. The tracer names below may be null and are stored as empty.
    void SetResultNames(const char* pcTargetEffect, const char*, const char*, const char*, const char* pcNode) override
    {
        m_kTargetEffect = pcTargetEffect;
        m_kNode = pcNode;
    }
    // Leaves m_pkHit null and m_iTargetID at -1, so a test can tell a shot at a point from a shot
    // at an actor.
    void SetTargetPosition(NiAVObject* pkStart, float fX, float, float, float, const char* pcTracer, int32_t,
                           bool) override
    {
        m_pkStart = pkStart;
        m_fX = fX;
        m_kTracer = pcTracer ? pcTracer : "";
    }
    void SetTargetActor(NiAVObject* pkStart, NiAVObject* pkHit, int32_t iTargetID, float, const char* pcTracer,
                        int32_t) override
    {
        m_kTracer = pcTracer ? pcTracer : "";
        m_pkStart = pkStart;
        m_pkHit = pkHit;
        m_iTargetID = iTargetID;
    }
    void AddAttackResult(CAppAttackResult* pkResult) override { m_kResults.push_back(pkResult); }

    int32_t m_iKey = 0;
    int32_t m_iIndex = 0;
    std::string m_kTargetEffect;
    std::string m_kNode;
    std::string m_kTracer;
    NiAVObject* m_pkStart = nullptr;
    NiAVObject* m_pkHit = nullptr;
    int32_t m_iTargetID = -1;
    float m_fX = 0.0f;
    std::vector<CAppAttackResult*> m_kResults;
};

// Stands in for the game's services in two ways: calls are stored in the vectors for the test to
// check, and answers come from the maps and flags that the test fills beforehand.
class CombatServices : public RecordingObjectServices
{
public:
    CAppAttackProjectile* CreateProjectileEffect(const char* pcName, CAppAttackEventQueue*, uint32_t, int32_t iKey,
                                                 int32_t iIndex, uint8_t) override
    {
        // The name is recorded before the switch is checked, so a refused request still shows up
        // in the list.
        m_kProjectileNames.push_back(pcName);
        if (!m_bProjectiles)
            return nullptr;
        auto* pkProjectile = new RecordingProjectile;
        pkProjectile->m_iKey = iKey;
        pkProjectile->m_iIndex = iIndex;
        // The services own the projectile and the caller gets a bare pointer that it must not
        // delete. The object stays alive for the test to inspect after the shot is over.
        m_kProjectiles.emplace_back(pkProjectile);
        return pkProjectile;
    }
    void PlaySoundAt(const char* pcFile, const NiVector3&) override { m_kSounds.push_back(pcFile); }
    // Rows are found by act type and index, and the flag is ignored. If there is no row, kOut
    // stays as it was.
    bool FindBuffData(int32_t iActType, uint16_t usIndex, bool, CAppBuffData& kOut) override
    {
        const auto kIt = m_kBuffData.find({iActType, usIndex});
        if (kIt == m_kBuffData.end())
            return false;
        kOut = kIt->second;
        return true;
    }
    float GetGlobalTime() override { return m_fTime; }
    bool FindHitShake(const char* pcKey, CAppHitShakeDefinition& kOut) override
    {
        // Null is checked first because the map would build a std::string from it. Checking count
        // before the indexing below keeps an unknown key from adding an empty entry.
        if (!pcKey || m_kShakes.count(pcKey) == 0)
            return false;
        kOut = m_kShakes[pcKey];
        return true;
    }
    bool GetCameraPosition(NiVector3& kPosition) override
    {
        // The position is written even when the answer is false, so the caller has to go by the
        // return value.
        kPosition = m_kCamera;
        return m_bCamera;
    }
    bool StartWeaponTrail(const CAppFirePoints*, bool bFourPoints, const char* const* ppcNames, bool bSecondRibbon,
                          uint32_t uiOwnerID, float fDuration) override
    {
        // Of the names only the first is kept, and it may be null. The array itself must have at
        // least one element.
        m_kTrails.push_back({bFourPoints, bSecondRibbon, uiOwnerID, fDuration, ppcNames[0] ? ppcNames[0] : ""});
        return true;
    }

    struct ItemEffects
    {
        std::string m_akFiles[4];
        std::string m_akNodes[4];
    };

    void ApplyAttackResult(const CAppAttackResult& kResult) override { m_kApplied.push_back(kResult); }
    void SplitCombatResults(CAppCombatResultList& kList, int32_t iParts, int32_t iFlag) override
    {
        // The size is taken now because the list belongs to the caller and may change later. Entry
        // i of m_kSplits and entry i of m_kSplitSizes describe the same call.
        m_kSplits.emplace_back(iParts, iFlag);
        m_kSplitSizes.push_back(kList.GetSize());
    }
    void RemoveLootOwnershipEffect(CAppObjectBase* pkActor) override { m_kLootEffectRemoved.push_back(pkActor); }
    // Counts the call and reports success, since the count is at least 1 after the increment.
    bool SendTradeCancel() override { return ++m_iTradeCancels > 0; }
    void SendSitState(uint8_t ucSeated) override { m_kSitStates.push_back(ucSeated); }
    int32_t GetTradeState() override { return m_iTradeState; }
    void ReservationSetPendingObject(int32_t iKind, uint32_t uiObjectID) override
    {
        m_kPending.emplace_back(iKind, uiObjectID);
    }
    bool IsSeaWorldStage() override { return m_bSea; }
    CAppEffectBase* CreateActorEffect(const char* pcFile, NiAVObject* pkNode, uint32_t uiOwnerID, int32_t,
                                      float fScale) override
    {
        if (!m_bEffectsCreated)
            return nullptr;
        // The index is the number of effects so far modulo 16: the first effect gets token 1, the
        // sixteenth token 0, and the seventeenth token 1 again. Up to 16 effects can therefore be
        // told apart by pointer.
        m_kActorEffects.push_back({pcFile, pkNode, uiOwnerID, fScale});
        // A token the world-object code only hands back; never dereferenced.
        return reinterpret_cast<CAppEffectBase*>(&m_acTokens[m_kActorEffects.size() % sizeof(m_acTokens)]);
    }
    void ReleaseActorEffect(CAppEffectBase* pkEffect) override { m_kReleased.push_back(pkEffect); }
    // True reports the effect as finished. A test picks one by setting m_pkFinished to its token;
    // while that is null, no created effect ends.
    bool UpdateActorEffect(CAppEffectBase* pkEffect, float, float) override { return pkEffect == m_pkFinished; }
    void CreateEffectOnNode(const char* pcFile, NiAVObject* pkNode, uint32_t uiOwnerID) override
    {
        m_kNodeEffects.push_back({pcFile, pkNode, uiOwnerID, 1.0f});
    }
    const CAppSkillRow* FindSkillRow(int32_t iActKind, int32_t iSkillCode) override
    {
        const auto kIt = m_kSkillRows.find({iActKind, iSkillCode});
        // Points into the map, so the row stays valid while other rows are added, but not after it
        // is erased.
        return kIt == m_kSkillRows.end() ? nullptr : &kIt->second;
    }
    bool GetItemActionEffects(int32_t iActKind, uint16_t usIndex, char (*paacFiles)[33], char (*paacNodes)[13]) override
    {
        const auto kIt = m_kItemEffects.find({iActKind, usIndex});
        if (kIt == m_kItemEffects.end())
            return false;
        for (int i = 0; i < 4; i++)
        {
            // std::string::copy writes no terminating zero, so the caller must pass zeroed
            // buffers. The limits of 32 and 12 leave the last byte of each buffer untouched, and a
            // longer name is cut there.
            kIt->second.m_akFiles[i].copy(paacFiles[i], 32);
            kIt->second.m_akNodes[i].copy(paacNodes[i], 12);
        }
        return true;
    }

    struct EffectCall
    {
        std::string m_kFile;
        NiAVObject* m_pkNode;
        uint32_t m_uiOwner;
        float m_fScale;
    };
    struct Trail
    {
        bool m_bFourPoints;
        bool m_bSecondRibbon;
        uint32_t m_uiOwner;
        float m_fDuration;
        std::string m_kFirstShader;
    };
    std::map<std::pair<int32_t, int32_t>, CAppBuffData> m_kBuffData;
    std::map<std::string, CAppHitShakeDefinition> m_kShakes;
    float m_fTime = 1.0f;
    bool m_bProjectiles = true;
    std::vector<std::string> m_kProjectileNames;
    std::vector<std::unique_ptr<RecordingProjectile>> m_kProjectiles;
    std::vector<std::string> m_kSounds;
    bool m_bCamera = true;
    NiVector3 m_kCamera{0.0f, 0.0f, 0.0f};
    std::vector<Trail> m_kTrails;
    std::vector<CAppAttackResult> m_kApplied;
    std::vector<std::pair<int32_t, int32_t>> m_kSplits;
    std::vector<std::size_t> m_kSplitSizes;
    std::vector<CAppObjectBase*> m_kLootEffectRemoved;
    int m_iTradeCancels = 0;
    int32_t m_iTradeState = 0;
    std::vector<uint8_t> m_kSitStates;
    std::vector<std::pair<int32_t, uint32_t>> m_kPending;
    bool m_bSea = false;
    bool m_bEffectsCreated = true;
    CAppEffectBase* m_pkFinished = nullptr;
    std::vector<EffectCall> m_kActorEffects;
    std::vector<CAppEffectBase*> m_kReleased;
    std::vector<EffectCall> m_kNodeEffects;
    std::map<std::pair<int32_t, int32_t>, CAppSkillRow> m_kSkillRows;
    std::map<std::pair<int32_t, int32_t>, ItemEffects> m_kItemEffects;
    // Serves only to supply distinct addresses for the effect tokens. Its size sets how many there
    // are.
    char m_acTokens[16] = {};
};

class CombatFixture : public GameObjectsFixture
{
protected:
    void SetUp() override
    {
        GameObjectsFixture::SetUp();
        // Comes after the base SetUp so that these services are the ones in force. Calls made from
        // here on are recorded in m_kCombat, which is where the tests have to look.
        InstallObjectServices(&m_kCombat);
    }

    // As a member of the fixture it is there before SetUp and lasts until after TearDown, so the
    // installed pointer stays valid for the whole test.
    CombatServices m_kCombat;
};
