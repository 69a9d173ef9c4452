// A world for the game-object tests: the data registries, the object registry, the actor pool and the actor
// manager, with recording services installed in place of the systems other parts of the client build.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppDataRegistry.h"
#include "CAppObjectCombatServices.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectEquipmentServices.h"
#include "CAppObjectFishingServices.h"
#include "CAppObjectHudServices.h"
#include "CAppObjectInputServices.h"
#include "CAppObjectLootServices.h"
#include "CAppObjectNpcServices.h"
#include "CAppObjectOptionServices.h"
#include "CAppObjectPetServices.h"
#include "CAppObjectRadarServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectReservationServices.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectSkillWindowServices.h"
#include "CAppObjectTargetServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppPartyServices.h"
#include "CAppUserActor.h"
#include "NiActorManager.h"
#include "NiEngineAlloc.h"
#include "NiKfmDefinition.h"
#include "NiNode.h"
#include "NiTriShape.h"

// One triangle with the three corners, named: the geometry of a test model.
inline NiTriShape* MakeTriangle(const char* pcName, const NiVector3& kA, const NiVector3& kB, const NiVector3& kC)
{
    // Neither array is freed here: both go to the shape's constructor as raw pointers. They come
    // from NiEngineAlloc, so swapping in new[] or a local array would change what the shape is
    // given to hold.
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 3));
    pkVertices[0] = kA;
    pkVertices[1] = kB;
    pkVertices[2] = kC;
    auto* pusList = static_cast<uint16_t*>(NiEngineAlloc(sizeof(uint16_t) * 3));
    // The one triangle takes the corners in argument order, so its winding follows kA, kB, kC;
    // swapping two arguments turns its face the other way.
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 2;
    auto* pkShape = new NiTriShape(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList);
    // A null name skips the call and leaves the shape unnamed.
    if (pcName)
        pkShape->SetName(pcName);
    return pkShape;
}

// One object stands in for every topic the client asks about. The Absent bases answer whatever is
// not overridden here; the overrides either record the call in a public member or return a public
// field that the test sets beforehand. To watch another call, override it here; a new topic also
// needs its base in this list and a Set line in InstallObjectServices.
class RecordingObjectServices : public CAppPartyServicesAbsent,
                                public CAppObjectTargetServicesAbsent,
                                public CAppObjectCombatServicesAbsent,
                                public CAppObjectWorldServicesAbsent,
                                public CAppObjectResourceServicesAbsent,
                                public CAppObjectInputServicesAbsent,
                                public CAppObjectEquipmentServicesAbsent,
                                public CAppObjectReservationServicesAbsent,
                                public CAppObjectSkillWindowServicesAbsent,
                                public CAppObjectEffectServicesAbsent,
                                public CAppObjectOptionServicesAbsent,
                                public CAppObjectHudServicesAbsent,
                                public CAppObjectNpcServicesAbsent,
                                public CAppObjectPetServicesAbsent,
                                public CAppObjectFishingServicesAbsent,
                                public CAppObjectRadarServicesAbsent,
                                public CAppObjectLootServicesAbsent
{
public:
    // The id and the object come from two separate fields that nothing keeps in step, so a test
    // that wants a consistent target sets both.
    uint32_t GetTargetId() override { return m_uiTargetId; }
    CAppObjectBase* GetTargetObject() override { return m_pkTarget; }
    // Clearing and releasing only count. The target fields keep their values, so GetTargetId still
    // gives the old id afterwards.
    void ClearTarget() override { ++m_iClearTarget; }
    void ReleaseTarget() override { ++m_iReleaseTarget; }
    // Additions are kept as pointers, removals as ids. A stored pointer does not keep its object
    // alive, so once the object may be gone, compare it but do not follow it.
    void RadarAddObject(CAppObjectBase* pkObject, bool, bool) override { m_kRadarAdded.push_back(pkObject); }
    void RadarRemoveObject(uint32_t uiObjectID) override { m_kRadarRemoved.push_back(uiObjectID); }
    // The same answer goes for whichever object is asked about.
    bool IsLootableByMe(CAppObjectBase* pkObject) override { return m_bLootable; }
    void OnObjectDied(CAppObjectBase*) override { ++m_iDied; }
    void RefreshNpcMarks() override { ++m_iRefreshMarks; }
    bool PartyHasMembers() override { return m_bParty; }
    int32_t GetEmblemIndex(uint32_t) override { return m_iEmblem; }
    bool FindOrLoadActorResource(int32_t, uint16_t) override { return m_bResource; }
    // Keeps the modes in call order and reports each send as successful.
    bool SendShipBattleMode(uint8_t ucMode) override
    {
        m_kShipMessages.push_back(ucMode);
        return true;
    }
    void ShowRebirthMenu(bool bShow) override { m_kRebirth.push_back(bShow); }
    // Copies the file name, so the caller's buffer need not outlive the call; the name must not be
    // null. The position and the last argument are dropped.
    void CreateEffectAt(const char* pcFile, float, float, float, int32_t) override { m_kEffects.push_back(pcFile); }
    int32_t GetTradeState() override { return m_iTradeState; }
    bool SendTradeCancel() override
    {
        // Counted before the answer is chosen, so an attempt that reports false through
        // m_bTradeCancelSent still shows up in the count.
        ++m_iTradeCancels;
        return m_bTradeCancelSent;
    }
    // Builds a fresh, minimal model on each call, whatever type and record are asked for: a
    // definition without sequences and a single empty node.
    NiRefPtr<NiActorManager> CreateShipModel(int32_t, uint16_t) override
    {
        // With the flag off the caller gets null, which lets a test play a ship whose model cannot
        // be had.
        if (!m_bShipModel)
            return nullptr;
        NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
        spKfm->SetModelRootName("ship");
        NiRefPtr<NiActorManager> spSet = new NiActorManager(spKfm, true);
        NiNode* pkRoot = new NiNode(0);
        // Same name as the model root in the definition above; change the two together.
        pkRoot->SetName("ship");
        spSet->ChangeModelRoot(pkRoot);
        return spSet;
    }

    // The defaults describe a quiet world: no target object, no party, resources and ship models
    // available, and trade cancels reported as sent.
    uint32_t m_uiTargetId = 0xFFFFFFFFu;
    CAppObjectBase* m_pkTarget = nullptr;
    int m_iClearTarget = 0;
    int m_iReleaseTarget = 0;
    std::vector<CAppObjectBase*> m_kRadarAdded;
    std::vector<uint32_t> m_kRadarRemoved;
    bool m_bLootable = true;
    int m_iDied = 0;
    int m_iRefreshMarks = 0;
    bool m_bParty = false;
    int32_t m_iEmblem = -1;
    bool m_bResource = true;
    bool m_bShipModel = true;
    std::vector<uint8_t> m_kShipMessages;
    std::vector<bool> m_kRebirth;
    std::vector<std::string> m_kEffects;
    int32_t m_iTradeState = 0;
    int m_iTradeCancels = 0;
    bool m_bTradeCancelSent = true;
};

// Installs the recording services as the object services and as every topic they answer (null restores the
// stand-ins).
inline void InstallObjectServices(RecordingObjectServices* pkServices)
{
    // Each call converts the pointer to that topic's own base class. A null pointer stays null
    // through the conversion, so one list serves both installing and restoring.
    CAppPartyServices::Set(pkServices);
    CAppObjectTargetServices::Set(pkServices);
    CAppObjectCombatServices::Set(pkServices);
    CAppObjectWorldServices::Set(pkServices);
    CAppObjectResourceServices::Set(pkServices);
    CAppObjectInputServices::Set(pkServices);
    CAppObjectEquipmentServices::Set(pkServices);
    CAppObjectReservationServices::Set(pkServices);
    CAppObjectSkillWindowServices::Set(pkServices);
    CAppObjectEffectServices::Set(pkServices);
    CAppObjectOptionServices::Set(pkServices);
    CAppObjectHudServices::Set(pkServices);
    CAppObjectNpcServices::Set(pkServices);
    CAppObjectPetServices::Set(pkServices);
    CAppObjectFishingServices::Set(pkServices);
    CAppObjectRadarServices::Set(pkServices);
    CAppObjectLootServices::Set(pkServices);
}

// Builds the world anew for each test. A derived fixture calls this SetUp before its own steps,
// because the registries and managers must exist first.
class GameObjectsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        InstallObjectServices(&m_kServices);
        // The results are dropped: these calls are made to bring the singletons up in a fixed
        // order, after the data and the services they may ask for.
        CAppObjectRegistry::GetInstance();
        CAppActorPool::GetInstance();
        CAppActorManager::GetInstance();
    }
    void TearDown() override
    {
        // The avatar is forgotten first, so the global accessor does not point at an actor that
        // the following lines destroy.
        SetAvatar(nullptr);
        SetAvatarObjectID(0xFFFFFFFFu);
        // Runs in the reverse order of SetUp. The services stay installed until the manager, pool
        // and registry are gone, so calls made during their destruction still reach the recorder.
        CAppActorManager::DestroyInstance();
        CAppActorPool::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        // Must happen before the fixture object dies, since m_kServices is a member and the topics
        // would be left pointing at it.
        InstallObjectServices(nullptr);
        DestroyDataRegistries();
    }

public:
    // Do not keep these references beyond a test: TearDown destroys both instances.
    static CAppActorManager& Manager() { return *CAppActorManager::GetInstance(); }
    static CAppObjectRegistry& Registry() { return *CAppObjectRegistry::GetInstance(); }

    // A player with a node, registered, as the land factory leaves it.
    static CAppUserActor* NewUser(AppObjectID uiID)
    {
        // The user stands at the origin and is not made the avatar; a test that needs that calls
        // SetAvatar itself.
        CAppUserActor* pkUser = new CAppUserActor(uiID);
        pkUser->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        return pkUser;
    }

protected:
    // Held by value, so counters and lists start afresh with each test's fixture object.
    RecordingObjectServices m_kServices;
};
