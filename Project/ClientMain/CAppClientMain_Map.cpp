// The client's map steps: the loading state's barracks sound, login map and main camera, and the world-map
// systems' hooks into the network layer (the portal request), the window mode (the radar's tooltip zones), the
// effect manager (ground effects), the map marker store (the NPC lists), the party system (the members the radar
// marks), the actor resource data (the map's monsters) and the model caches (the scene's shaders).
#include "CAppClientMain.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "AppCharacterTables.h"
#include "CAppActorResourceData.h"
#include "CAppCallbackActor.h"
#include "CAppCollisionMesh.h"
#include "CAppEffectManager.h"
#include "CAppEventSound.h"
#include "CAppGameOptions.h"
#include "CAppInputController.h"
#include "CAppItemModelResourceManager.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppLoginLoadingState.h"
#include "CAppMapLoader.h"
#include "CAppMapMarkerStore.h"
#include "CAppMapViewBase.h"
#include "CAppNetworkManager.h"
#include "CAppObjectBase.h"
#include "CAppOceanStage.h"
#include "CAppParamMsgProtocolManager.h"
#include "CAppPartyMember.h"
#include "CAppPartySystem.h"
#include "CAppQuestSystem.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppSelectCharacterState.h"
#include "CAppSoundManager.h"
#include "CAppStageManager.h"
#include "CAppTargetTracker.h"
#include "CAppTutorialSystem.h"
#include "CAppWorldMapHooks.h"
#include "CGWTerritoryData.h"
#include "NiApplication.h"
#include "NiVector3.h"

namespace
{
// The portal request of the position family: u32 0, u16 portal id, u8 0.
class ClientWorldMapHooks : public CAppWorldMapHooks
{
public:
    bool SendPortalRequest(std::uint16_t usPortalID) override
    {
        CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
        if (!pkNetwork)
            return false;
        BYTE aucPayload[7] = {};
        std::memcpy(aucPayload + 4, &usPortalID, sizeof usPortalID);
        const BYTE aucHeader[2] = {5, 110};
        return pkNetwork->Send(0, 0, aucHeader, aucPayload, sizeof aucPayload);
    }
    // The monsters a map lists replace the held ones.
    // The map's ground effects and the portals' effect models go to the effect manager.
    void LoadGroundEffects(const char* pcPath) override
    {
        if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
            pkEffects->LoadGroundEffects(pcPath);
    }
    void AddGroundEffect(const char* pcModel, const NiVector3& kPosition, float fRotation, float fScale) override
    {
        if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
            pkEffects->AddGroundEffectAt(pcModel, &kPosition, fRotation, fScale);
    }
    // The held character and item models then take the new scene's shaders.
    void LoadMonsterData(const char* pcMapFolder) override
    {
        CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
        CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
        if (CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstancePointer())
        {
            pkResources->LoadMapMonsters(pcMapFolder);
            pkResources->ApplySceneShaders(pkScene);
        }
        if (CAppItemModelResourceManager* pkItems = CAppItemModelResourceManager::GetInstancePointer())
            pkItems->ApplySceneShaders(pkScene);
    }
    // The world map's open and close sounds are event sounds.
    void PlayEventSound(const char* pcName) override { CAppEventSound::GetInstance()->Play(pcName); }
    void SetWorldPickBlocked(bool bBlocked) override { CAppCollisionMesh::GetInstance()->SetPickBlocked(bBlocked); }
    bool IsWindowed() const override
    {
        return NiApplication::ms_pkCurrentApp && !NiApplication::ms_pkCurrentApp->IsFullscreen();
    }
    // The target panel's requests go to the parameter family; the rest reads the stage, options and tracker.
    bool SendSelectTarget(std::uint32_t uiSecondID, std::uint32_t uiObjectID) override
    {
        CAppParamMsgProtocolManager* pkParam = CAppParamMsgProtocolManager::Get();
        return pkParam && pkParam->SendSelectTarget(uiSecondID, uiObjectID);
    }
    bool SendReleaseTarget() override
    {
        CAppParamMsgProtocolManager* pkParam = CAppParamMsgProtocolManager::Get();
        return pkParam && pkParam->SendReleaseTarget();
    }
    // The current stage: the port (its radar builds no map squares) and the ocean stage or one derived from it.
    bool IsPortStage() const override
    {
        const CAppStageBase* pkStage = CurrentStage();
        return pkStage && pkStage->GetStageID() == eStagePort;
    }
    bool IsOceanStage() const override { return dynamic_cast<const CAppOceanStage*>(CurrentStage()) != nullptr; }
    // The avatar is a player character, whose approach distance is 50.
    std::int32_t GetApproachDistance() const override { return PLAYER_APPROACH_DISTANCE; }
    // A guild-war object's job is its character record's.
    std::int32_t GetWarObjectJob(const CAppObjectBase* pkObject) const override
    {
        const auto* pkActor = NiCastTo<CAppCallbackActor>(pkObject);
        const CAppCharacterRecord* pkRecord = pkActor ? pkActor->GetCharacterRecord() : nullptr;
        return pkRecord ? pkRecord->m_iJob : -1;
    }
    // The territory towns' owners as the guild war's territory data keeps them.
    std::string GetTerritoryOwner(std::int32_t iTown) const override
    {
        const CGWOwnerRecord* pkOwner = TerritoryOwner(iTown);
        return pkOwner ? pkOwner->m_kGuildName : std::string();
    }
    std::uint32_t GetTerritoryMark(std::int32_t iTown) const override
    {
        const CGWOwnerRecord* pkOwner = TerritoryOwner(iTown);
        return pkOwner && pkOwner->m_uiEmblem != GW_NO_EMBLEM ? pkOwner->m_uiEmblem : 0xFFFFFFFFu;
    }
    // A newly applied target is the tutorials' targeting event: its object-table type and record code.
    void OnTutorialTarget(CAppObjectBase* pkObject) override
    {
        CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer();
        if (!pkTutorial || !pkObject)
            return;
        std::string kCode;
        if (const auto* pkActor = NiCastTo<CAppCallbackActor>(pkObject))
            if (const CAppCharacterRecord* pkRecord = pkActor->GetCharacterRecord())
                kCode.assign(pkRecord->m_kHead.m_acCode,
                             strnlen(pkRecord->m_kHead.m_acCode, sizeof pkRecord->m_kHead.m_acCode));
        pkTutorial->OnTargetEvent(pkObject->GetObjectTableType(), kCode.c_str());
    }
    // A click-to-move hides the landmark; a walk to an NPC first puts the input controller's move mode back to idle.
    void OnClickMoveStarted(bool bResetMoveMode) override
    {
        if (bResetMoveMode)
            if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
                pkInput->SetMode(CAppInputController::eModeIdle);
        HideLandMark();
    }
    bool IsNetworkStarted() const override { return CAppNetworkManager::GetInstance() != nullptr; }
    std::int32_t GetWorldType() const override
    {
        CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
        return pkStages ? pkStages->GetWorldType() : 0;
    }
    void HideLandMark() override
    {
        if (CAppLandMarkEffectManager* pkLandMark = CAppLandMarkEffectManager::GetInstancePointer())
            pkLandMark->HideLandMark();
    }
    bool IsHpMpBarShown() const override
    {
        CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
        return pkOptions && pkOptions->IsHpMpBarShown();
    }
    bool IsTrackedObject(std::uint32_t uiObjectID) const override
    {
        return CAppTargetTracker::GetInstance()->GetHoveredId() == static_cast<std::int32_t>(uiObjectID);
    }
    // The party the party system keeps: its id (-1 outside a party) and the other members' object ids.
    std::int32_t GetPartyID() const override
    {
        const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
        return pkParty ? pkParty->GetPartyID() : -1;
    }
    void GetPartyMembers(std::vector<std::uint32_t>& kMembers) const override
    {
        kMembers.clear();
        if (const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer())
            for (const auto& kMember : pkParty->GetMembers())
                kMembers.push_back(kMember.first);
    }
    bool IsPartyMember(std::uint32_t uiObjectID) const override
    {
        const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
        return pkParty && pkParty->IsMember(uiObjectID);
    }
    // The members' names, maps and last positions as the party family reported them.
    void GetPartyMemberRecords(std::vector<CAppMapPartyMember>& kMembers) const override
    {
        kMembers.clear();
        const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
        if (!pkParty)
            return;
        for (const auto& [uiID, upMember] : pkParty->GetMembers())
        {
            CAppMapPartyMember kRecord;
            kRecord.m_uiID = uiID;
            kRecord.m_kName = upMember->GetName();
            kRecord.m_kMapCode = upMember->GetMapCode();
            kRecord.m_fX = upMember->GetPosition()[0];
            kRecord.m_fY = upMember->GetPosition()[1];
            kMembers.push_back(kRecord);
        }
    }
    // The quest marks the quest system keeps by NPC code: a quest to take (0), one running (1), one to report (2).
    std::int32_t GetQuestNpcState(const char* pcCode) const override
    {
        const CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer();
        switch (pkQuests ? pkQuests->GetNpcMark(pcCode) : -1)
        {
        case CAppQuestSystem::MARK_NEW:
            return 0;
        case CAppQuestSystem::MARK_RUNNING:
            return 1;
        case CAppQuestSystem::MARK_REPORT:
            return 2;
        default:
            return -1;
        }
    }
    // The running quests by slot, each work a step with its goal place.
    void GetRunningQuests(std::vector<CAppMapQuest>& kQuests) const override
    {
        const CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer();
        if (!pkQuests)
            return;
        for (const auto& [usSlot, pkRunning] : pkQuests->GetRunningQuestMap())
        {
            if (!pkRunning->m_pkInfo)
                continue;
            CAppMapQuest& kQuest = kQuests.emplace_back();
            kQuest.m_iID = usSlot;
            kQuest.m_kName = pkRunning->m_pkInfo->m_kCode;
            kQuest.m_kTitle = pkRunning->m_pkInfo->m_kTitle;
            for (std::int32_t i = 0; i < pkRunning->GetWorkCount(); ++i)
            {
                CAppMapQuestStep& kStep = kQuest.m_kSteps.emplace_back();
                pkRunning->GetMissionPosition(i, kStep.m_kGoalMap, kStep.m_fX, kStep.m_fY);
                kStep.m_kGoalName = pkRunning->m_pkInfo->m_kWorks[i].m_kText;
                kStep.m_bDone = pkRunning->m_aucPass[i] != 0;
            }
        }
    }
    // The map's three marker lists as the server sent them on entering it (empty when a list never came).
    void GetNpcLists(const char* pcResName, std::vector<CAppMapNpcEntry> (&akLists)[3]) const override
    {
        const CAppMapMarkerStore* pkMarkers = CAppMapMarkerStore::GetInstancePointer();
        for (std::int32_t i = 0; i < 3; ++i)
        {
            akLists[i].clear();
            const std::uint8_t* pucRecord = pkMarkers ? pkMarkers->Get(i, pcResName) : nullptr;
            if (pucRecord)
                ParseNpcEntries(pucRecord, CAppMapMarkerStore::RECORD_SIZE, akLists[i]);
        }
    }

private:
    static constexpr std::int32_t PLAYER_APPROACH_DISTANCE = 50;
    static const CGWOwnerRecord* TerritoryOwner(std::int32_t iTown)
    {
        CGWTerritoryData* pkTerritories = CGWTerritoryData::GetInstance();
        return pkTerritories && iTown >= 0 ? pkTerritories->GetOwner(static_cast<std::uint32_t>(iTown)) : nullptr;
    }
    static const CAppStageBase* CurrentStage()
    {
        const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
        return pkStages ? pkStages->GetCurrentStage() : nullptr;
    }
};

ClientWorldMapHooks s_kWorldMapHooks;

void PlayBarrackSound()
{
    CAppMapLoader::GetInstance()->PlayMapSound("map_barrack");
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->StartBackgroundMusic();
}

void LoadLoginMap()
{
    CAppMapLoader* pkLoader = CAppMapLoader::GetInstance();
    pkLoader->SetTextureDetail(CAppClientMain::GetTextureQuality());
    pkLoader->LoadMap("map_login", false);
}

void SelectMainCamera()
{
    CAppMapLoader::SelectSceneCamera("main Camera");
}

// The barracks character under the mouse (dead monsters and the ground left out), by its slot id; -1 for none.
std::int32_t PickBarrackCharacter()
{
    NiVector3 kPoint;
    CAppObjectBase* pkObject = nullptr;
    CAppCollisionMesh::GetInstance()->Pick(kPoint, pkObject, false, true);
    return pkObject && pkObject->GetObjectID() <= 0xFF ? static_cast<std::int32_t>(pkObject->GetObjectID()) : -1;
}
} // namespace

void CAppClientMain::RegisterMapSteps()
{
    CAppWorldMapHooks::SetHooks(&s_kWorldMapHooks);
    SetLoadingStep(5, "PlayBarrackSound", &PlayBarrackSound);
    SetLoadingStep(6, "LoadLoginMap", &LoadLoginMap);
    SetLoadingStep(7, "SelectMainCamera", &SelectMainCamera);
    CAppSelectCharacterState::SetCharacterPicker(&PickBarrackCharacter);
}

void CAppClientMain::UnregisterMapSteps()
{
    if (&CAppWorldMapHooks::Get() == &s_kWorldMapHooks)
        CAppWorldMapHooks::SetHooks(nullptr);
    CAppSelectCharacterState::SetCharacterPicker(nullptr);
}
