// The ships' test world: a recording stand-in for the ship services (effects, sounds, results and requests as
// they were handed over), a generated hull with named attach and cannon nodes, and its animation set.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CAppObjectRegistry.h"
#include "CAppShipBase.h"
#include "CAppShipServices.h"
#include "NiActorManager.h"
#include "NiKfmDefinition.h"
#include "NiNode.h"

// Gives ship tests a world they can steer and inspect. Calls from the ship code land in
// call-ordered lists or counters, while questions are answered from plain fields that a test sets
// beforehand. The hull builders supply a node tree with known cannon and attach positions, and an
// animation manager around it. ShipFixture installs the recorder before each test and takes it out
// afterwards, and also resets the wind and the object registry, which would otherwise carry over
// between tests.
class RecordingShipServices : public CAppShipServicesAbsent
{
public:
    struct Effect
    {
        std::string m_kFile;
        std::string m_kNode; // the node's name; empty for an effect at a position
        NiVector3 m_kAt;
    };

    void CreateEffectAt(const char* pcFile, const NiVector3& kAt) override { m_kEffects.push_back({pcFile, "", kAt}); }
    void AttachEffect(const char* pcFile, NiNode* pkNode, uint32_t) override
    {
        // A null node and a node without a name are both stored with an empty name, so they look
        // the same in the list. The position is a snapshot of the world translation at the time of
        // the call; it is right only if the node's scene was updated before, and it does not
        // follow the node later.
        m_kEffects.push_back({pcFile, pkNode && pkNode->GetName().GetString() ? pkNode->GetName().GetString() : "",
                              pkNode ? pkNode->GetWorldTranslate() : NiVector3()});
    }
    void RemoveEffect(const char* pcFile, NiNode*) override { m_kRemoved.push_back(pcFile); }
    void SetEffectHidden(const char* pcFile, NiNode* pkNode, bool bHidden) override
    {
        m_kHiddenCalls.push_back(
            {pcFile, pkNode && pkNode->GetName().GetString() ? pkNode->GetName().GetString() : "", bHidden});
    }
    void PlaySound3D(const char* pcFile, const NiVector3&) override { m_kSounds.push_back(pcFile); }
    void ApplyResult(const CAppShipResult& kResult) override { m_kResults.push_back(kResult); }
    bool IsCameraShakeOn() override { return m_bShake; }
    float GetProjectileEffectDistance() override { return m_fProjectileDistance; }
    int32_t GetWorldType() override { return m_iWorldType; }
    bool GetAvatarPosition(NiVector3& kAt) override
    {
        // The position is written even when the answer is false, so a caller that ignores the
        // result still sees m_kAvatar.
        kAt = m_kAvatar;
        return m_bAvatar;
    }
    float GetTime() override { return m_fTime; }
    bool GetShipSkill(int32_t, uint16_t, CAppShipSkill& kOut) override
    {
        // The same skill is handed out for whatever id and level is asked; a test that needs
        // another one changes m_kSkill between the calls.
        kOut = m_kSkill;
        return m_bSkill;
    }
    bool GetShipGunKeys(char cClass, const char* apcOut[4]) override
    {
        // The strings are static because the caller gets bare pointers that must outlive the call.
        // One set is shared by every recorder, so the next successful call overwrites the keys
        // handed out before.
        static std::string s_akKeys[4];
        // For another class letter the output pointers stay untouched, so the caller may read them
        // only after a true result.
        if (cClass != 'S' && cClass != 'M' && cClass != 'B' && cClass != 'G')
            return false;
        const char* apcNames[4] = {"FIRE_EFFECT_", "FIRE_SOUND_", "DAMAGE_EFFECT_", "DAMAGE_SOUND_"};
        for (int i = 0; i < 4; i++)
        {
            // Class 'M' gives FIRE_EFFECT_M, FIRE_SOUND_M, DAMAGE_EFFECT_M and DAMAGE_SOUND_M, in
            // this fixed order.
            s_akKeys[i] = std::string(apcNames[i]) + cClass;
            apcOut[i] = s_akKeys[i].c_str();
        }
        return true;
    }
    const char* GetClassTitle(int32_t iClass) override
    {
        // The member keeps the text alive for the returned pointer, which holds only until the
        // next call. Class 3 reads "title3".
        m_kTitle = "title" + std::to_string(iClass);
        return m_kTitle.c_str();
    }
    void SendSeaMove(const NiVector3& kFrom, const NiVector3& kTo, float fHeading) override
    {
        m_kMoves.push_back({kFrom, kTo, fHeading});
    }
    void SendHeartbeat() override { ++m_iHeartbeats; }
    void SendSpeed(float fSpeed) override { m_kSpeeds.push_back(fSpeed); }
    void SendBlocked(const NiVector3&, bool bStuck) override { m_kBlocked.push_back(bStuck); }
    void SendBattleMode(uint8_t ucMode) override { m_kBattleModes.push_back(ucMode); }
    bool SendCannonRequest(const NiVector3& kPoint, int32_t iSide, bool bAutomatic, int32_t iTargetID,
                           const std::vector<uint8_t>& kBalls) override
    {
        // The request is stored whole and reported as sent; there is no switch to make it fail.
        m_kCannonRequests.push_back({kPoint, iSide, bAutomatic, iTargetID, kBalls});
        return true;
    }
    bool GetCannonBalls(int32_t iSide, std::vector<uint8_t>& kBalls) override
    {
        // The side is noted and the balls are filled in even when the check is set to fail, so a
        // test can tell a refused check from one that was not made.
        m_kBallChecks.push_back(iSide);
        kBalls = m_kBalls;
        return m_bBallsPass;
    }
    bool IsCastingLocked() override { return m_bCastingLocked; }
    bool IsCursorOverPortEntrance() override { return m_bOverPort; }
    void SendSeaToPort() override { ++m_iSeaToPort; }
    CAppObjectBase* PickObjectUnderCursor(NiVector3& kPoint) override
    {
        // The point is written even when no object is picked, which is how a click on open sea is
        // played: m_pkPicked null and m_kPickedAt set.
        kPoint = m_kPickedAt;
        return m_pkPicked;
    }
    void HighlightObject(CAppObjectBase* pkObject) override { m_kHighlighted.push_back(pkObject); }
    bool HasLoot(CAppObjectBase*) override { return m_bHasLoot; }
    bool IsAutoAcquisitionOn() override { return m_bAutoAcquire; }
    bool IsHostileTo(CAppObjectBase*) override { return m_bHostile; }
    bool IsPortraitOpen() override { return m_bPortraitOpen; }
    void SetBrakeIndicator(int32_t iImage) override { m_kBrakeImages.push_back(iImage); }
    void SetThrottleIndicator(float fFraction) override { m_kThrottles.push_back(fFraction); }
    void SetSpeedScale(float fTopSpeed) override { m_kSpeedScales.push_back(fTopSpeed); }
    void ShowShipSpeed(float fSpeed) override { m_kShownSpeeds.push_back(fSpeed); }
    void OnTutorialBattleEvent(int32_t iEvent) override { m_kTutorialEvents.push_back(iEvent); }
    void RunTutorialBarrage(int32_t iSide) override { m_kTutorialBarrages.push_back(iSide); }
    void FireTutorialShot(int32_t iSide, const NiVector3& kPoint) override
    {
        m_kTutorialShots.push_back({iSide, kPoint});
    }
    void UseTutorialWeapon() override { ++m_iTutorialWeapons; }
    bool UseSelectedGroundSkill(const NiVector3& kPoint) override
    {
        // A refused skill leaves no trace in m_kGroundSkillPoints, so the list holds just the
        // points that were accepted.
        if (!m_bGroundSkill)
            return false;
        m_kGroundSkillPoints.push_back(kPoint);
        return true;
    }
    bool SendCloseAttack(int32_t iSide) override
    {
        m_kCloseAttacks.push_back(iSide);
        return true;
    }
    void ShowCannonTarget(const NiVector3& kPoint, float, float fLifetime) override
    {
        m_kCannonMarkers.push_back({kPoint, fLifetime});
    }
    // These three share m_pkSelected, so a target the ship code selects or clears is what it reads
    // back afterwards, and a test may set the field directly.
    CAppObjectBase* GetSelectedTarget() override { return m_pkSelected; }
    void ClearSelectedTarget() override { m_pkSelected = nullptr; }
    void SelectTarget(CAppObjectBase* pkObject) override { m_pkSelected = pkObject; }
    // A plain node stands for the hit-range marker model when asked for.
    NiNode* LoadHitRangeMarker() override { return m_bHitRangeModel ? new NiNode : nullptr; }
    bool GetCannonRecord(float& fRange, float& fHitRadius) override
    {
        // A range of 0, the default, stands for a missing cannon record: the outputs are still
        // written but the result is false. The hit radius is a fixed 300 that tests can rely on.
        fRange = m_fCannonRange;
        fHitRadius = 300.0f;
        return m_fCannonRange > 0.0f;
    }
    void ShowMessage(const char* pcKey) override { m_kMessages.push_back(pcKey); }
    // Statistic 23 is the one a test can set, through m_iCannonStatistic; any other index reads 0.
    int32_t GetShipStatistic(int32_t iStat) override { return iStat == 23 ? m_iCannonStatistic : 0; }

    // Lists just the file names, in call order and with repeats, mixing effects at a position with
    // those attached to a node.
    std::vector<std::string> EffectFiles() const
    {
        std::vector<std::string> kFiles;
        for (const Effect& kEffect : m_kEffects)
            kFiles.push_back(kEffect.m_kFile);
        return kFiles;
    }

    struct Move
    {
        NiVector3 m_kFrom;
        NiVector3 m_kTo;
        float m_fHeading;
    };
    std::vector<Effect> m_kEffects;
    std::vector<std::string> m_kRemoved;
    struct Hiding
    {
        std::string m_kFile;
        std::string m_kNode;
        bool m_bHidden;
        // Compares file, node and flag together, so a test can check a recorded call or the whole
        // list against expected values.
        bool operator==(const Hiding&) const = default;
    };
    std::vector<Hiding> m_kHiddenCalls;
    std::vector<std::string> m_kSounds;
    std::vector<CAppShipResult> m_kResults;
    std::vector<Move> m_kMoves;
    std::vector<float> m_kSpeeds;
    std::vector<bool> m_kBlocked;
    std::vector<uint8_t> m_kBattleModes;
    struct CannonRequest
    {
        NiVector3 m_kPoint;
        int32_t m_iSide;
        bool m_bAutomatic;
        int32_t m_iTargetID;
        std::vector<uint8_t> m_kBalls;
    };
    std::vector<CannonRequest> m_kCannonRequests;
    // The cannon-ball check: the sides asked, its answer and data; the skill window's lock and ground skill.
    std::vector<int32_t> m_kBallChecks;
    std::vector<uint8_t> m_kBalls;
    bool m_bBallsPass = true;
    bool m_bCastingLocked = false;
    bool m_bGroundSkill = false;
    std::vector<NiVector3> m_kGroundSkillPoints;
    // The sea control's surroundings: the port entrance and its requests, the object under the cursor and the
    // point picked with it, the highlights, the loot and talk answers, brake images and tutorial events.
    bool m_bOverPort = false;
    int32_t m_iSeaToPort = 0;
    // A plain pointer that the recorder does not own; the test must keep the object alive while
    // ship code may pick it.
    CAppObjectBase* m_pkPicked = nullptr;
    NiVector3 m_kPickedAt = NiVector3(0.0f, 0.0f, 0.0f);
    std::vector<CAppObjectBase*> m_kHighlighted;
    bool m_bHasLoot = false;
    bool m_bAutoAcquire = false;
    bool m_bHostile = false;
    bool m_bPortraitOpen = false;
    std::vector<int32_t> m_kBrakeImages;
    std::vector<float> m_kThrottles;
    std::vector<float> m_kSpeedScales;
    std::vector<float> m_kShownSpeeds;
    std::vector<int32_t> m_kTutorialEvents;
    std::vector<int32_t> m_kCloseAttacks;
    std::vector<std::pair<NiVector3, float>> m_kCannonMarkers;
    std::vector<std::string> m_kMessages;
    float m_fCannonRange = 0.0f;
    int32_t m_iCannonStatistic = 0;
    int m_iHeartbeats = 0;
    bool m_bShake = true;
    bool m_bHitRangeModel = false;
    CAppObjectBase* m_pkSelected = nullptr;
    float m_fProjectileDistance = 10000.0f;
    int32_t m_iWorldType = 2;
    std::vector<int32_t> m_kTutorialBarrages;
    std::vector<std::pair<int32_t, NiVector3>> m_kTutorialShots;
    int32_t m_iTutorialWeapons = 0;
    bool m_bAvatar = true;
    NiVector3 m_kAvatar{0.0f, 0.0f, 0.0f};
    float m_fTime = 0.0f;
    bool m_bSkill = false;
    CAppShipSkill m_kSkill;
    std::string m_kTitle;
};

// A hull: the model root "hull" with the attach nodes, 3 front, 4 right and 4 left cannons (front cannon 0 and
// right cannon 1 under their "_fire" names) at known places: the bow at -y (heading 0 travels along -y), right
// cannons at -x, left at +x.
inline NiNode* MakeHull(bool bHead = true, bool bTop = false)
{
    // The root comes back without an owner, so the caller has to put it into a smart pointer or
    // hand it to something that holds it, as MakeHullSet does.
    NiNode* pkRoot = new NiNode(0);
    pkRoot->SetName("hull");
    // Each node becomes a direct child of the root, so its translation is also its position in the
    // hull's own space.
    auto Add = [pkRoot](const std::string& kName, const NiVector3& kAt)
    {
        NiNode* pkNode = new NiNode(0);
        pkNode->SetName(kName.c_str());
        pkNode->SetTranslate(kAt);
        pkRoot->AddChildNode(pkNode);
    };
    Add("center", NiVector3(0.0f, 0.0f, 50.0f));
    Add("fdamage", NiVector3(0.0f, -200.0f, 50.0f));
    Add("damage", NiVector3(0.0f, 0.0f, 60.0f));
    Add("rdamage", NiVector3(0.0f, 200.0f, 50.0f));
    Add("camera", NiVector3(0.0f, 300.0f, 300.0f));
    Add("buff", NiVector3(0.0f, 0.0f, 100.0f));
    // The two flags let a test build hulls with either node, both or neither, and so see how the
    // ship code copes when one is absent.
    if (bHead)
        Add("head", NiVector3(0.0f, 0.0f, 260.0f));
    if (bTop)
        Add("top", NiVector3(0.0f, 0.0f, 320.0f));
    Add("fcannon00_fire", NiVector3(0.0f, -250.0f, 40.0f));
    Add("fcannon01", NiVector3(10.0f, -250.0f, 40.0f));
    Add("fcannon02", NiVector3(-10.0f, -250.0f, 40.0f));
    for (int i = 0; i < 4; i++)
    {
        char acName[32];
        // Numbers are padded to two digits, so the loop makes rcannon00, rcannon01_fire, rcannon02
        // and rcannon03. Just index 1 takes the suffix, which puts both spellings into one row.
        std::snprintf(acName, sizeof(acName), i == 1 ? "rcannon%.2d_fire" : "rcannon%.2d", i);
        // Along the hull the four cannons stand at y = -60, -20, 20 and 60, and each left cannon
        // mirrors the right one of the same number across x = 0.
        Add(acName, NiVector3(-60.0f, -60.0f + 40.0f * static_cast<float>(i), 40.0f));
        std::snprintf(acName, sizeof(acName), "lcannon%.2d", i);
        Add(acName, NiVector3(60.0f, -60.0f + 40.0f * static_cast<float>(i), 40.0f));
    }
    return pkRoot;
}

// The hull as an animation set without sequences (the ship's controller).
inline NiRefPtr<NiActorManager> MakeHullSet(NiNode* pkHull)
{
    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    // This must stay the name MakeHull gives its root, so that the definition and the model it is
    // used with agree.
    spKfm->SetModelRootName("hull");
    NiRefPtr<NiActorManager> spSet = new NiActorManager(spKfm, true);
    spSet->ChangeModelRoot(pkHull);
    return spSet;
}

class ShipFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test framework builds a new fixture for each test, so the recorder's lists start
        // empty here. Ship code run before this point would not reach the recorder.
        SetShipServices(CAppShipServices::AllOf(m_kServices));
        CAppShipBase::SetWind(NiVector3(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        // The recorder is a member and dies with the fixture after this method, so the services
        // must be replaced first. The wind and the registry are static state and would leak into
        // the next test.
        SetShipServices({});
        CAppShipBase::SetWind(NiVector3(0.0f, 0.0f, 0.0f));
        CAppObjectRegistry::DestroyInstance();
    }
    RecordingShipServices m_kServices;
};
