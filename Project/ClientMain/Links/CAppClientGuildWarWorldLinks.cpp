#include "CAppClientGuildWarWorldLinks.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "AppWorldTables.h"
#include "CAppActorBase.h"
#include "CAppActorBuffList.h"
#include "CAppActorHeadInfo.h"
#include "CAppAreaNameMessage.h"
#include "CAppAvatarActor.h"
#include "CAppBankMsgProtocolManager.h"
#include "CAppCameraManager.h"
#include "CAppChatGameServices.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppDataTableManager.h"
#include "CAppDelayedAction.h"
#include "CAppDelayedActionList.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppEffectInstance.h"
#include "CAppEffectManager.h"
#include "CAppEquipAppearanceManager.h"
#include "CAppEscapeKeyChain.h"
#include "CAppEventSound.h"
#include "CAppFrameTimer.h"
#include "CAppFreeMarketSystem.h"
#include "CAppFuseOptionSystem.h"
#include "CAppFusionExtensionSystem.h"
#include "CAppGameObjectBase.h"
#include "CAppGuildInfo.h"
#include "CAppGuildSystem.h"
#include "CAppGuildWarMsgProtocolManager.h"
#include "CAppGuildWarSystem.h"
#include "CAppInputController.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppLevelTrialMsgProtocolManager.h"
#include "CAppLoginMsgProtocolManager.h"
#include "CAppLoginSystem.h"
#include "CAppLootingSystem.h"
#include "CAppMailMsgProtocolManager.h"
#include "CAppMailNotifySystem.h"
#include "CAppMainActorHud.h"
#include "CAppNameColorTable.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPartySystem.h"
#include "CAppPetSystem.h"
#include "CAppPortWarLoadingState.h"
#include "CAppPortWarStage.h"
#include "CAppPortraitSystem.h"
#include "CAppQuestMsgProtocolManager.h"
#include "CAppQuickSlotSystem.h"
#include "CAppSceneManager.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillWindow.h"
#include "CAppSoundManager.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppStageStateBase.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTownIdleState.h"
#include "CAppUIManager.h"
#include "CAppUnansweredServices.h"
#include "CAppWorldMapSystem.h"
#include "CAppWorldStateHooks.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "NiVector3.h"
#include "NiViewportRect.h"

namespace
{
// Above the highest ground of every map.
constexpr float GROUND_SEARCH_TOP = 100000.0f;
// How far above the avatar the ground is searched when it enters the battle field.
constexpr float AVATAR_GROUND_SEARCH = 500.0f;

// The battle field's wall and the radius of its fence.
constexpr const char* WALL_MODEL = "pvprtwall.nif";
// How long a ground effect without a time of its own runs (as long as a capture point's destruction).
constexpr float GROUND_EFFECT_SECONDS = 10.0f;
// The consumable uses and skills the battle blocks before it starts.
constexpr std::int32_t WAR_ITEM_USES[] = {28, 9, 8, 15, 24};
constexpr const char* WAR_SKILL_CODES[] = {"cp002900", "cp006400"};

CAppClientGuildWarWorldLinks s_kGuildWarWorldLinks;
// The capture points' models by handle, and the wall: clones the link owns under the effect manager's ground
// root (which animates them); a ground-effect clear detaches them, their release then finds no parent.
std::map<std::uint32_t, NiRefPtr<NiAVObject>> s_kFieldModels;
std::uint32_t s_uiNextModelHandle = 1;
NiRefPtr<NiAVObject> s_spWall;

bool IsWarConsumable(const CAppItemBase* pkItem)
{
    if (!pkItem || pkItem->GetItemType() != item_tbl_consume)
        return false;
    const std::int32_t iUse = pkItem->GetUseType();
    return std::find(std::begin(WAR_ITEM_USES), std::end(WAR_ITEM_USES), iUse) != std::end(WAR_ITEM_USES);
}

// A clone of the effect file's model at the point under the ground-effect root, updated once; null when the
// file is missing.
NiRefPtr<NiAVObject> PlaceFieldModel(const char* pcFile, const NiVector3& kAt)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    NiNode* pkRoot = pkEffects ? pkEffects->GetGroundEffectRoot() : nullptr;
    if (!pkRoot || !pcFile)
        return nullptr;
    NiRefPtr<NiAVObject> spModel = CAppEffectManager::CloneModel(pkEffects->GetCachedModel(pcFile));
    if (!spModel)
        return nullptr;
    spModel->SetTranslate(kAt);
    // The field's models stand and loop for as long as they are shown.
    CAppEffectInstance kAnimation(spModel);
    kAnimation.SetAnimType(0);
    kAnimation.SetCycleType(0);
    pkRoot->AddChildNode(spModel, true);
    spModel->Update(CAppFrameTimer::GetGlobal().GetAccumTime(), true);
    pkRoot->RebuildPropertyState();
    pkRoot->RebuildEffectState();
    return spModel;
}

void DetachFieldModel(NiAVObject* pkModel)
{
    if (NiNode* pkParent = pkModel ? pkModel->GetParent() : nullptr)
        pkParent->RemoveChildNode(pkModel);
}

CAppGuildWarMsgProtocolManager* GuildWarFamily()
{
    return CAppGuildWarMsgProtocolManager::Get();
}

UIObjectBase* FindReservationButton()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject("UID_INSTANCE_SERVER_RESERVATE_INFO_BT") : nullptr;
}
} // namespace

void CAppClientGuildWarWorldLinks::Install()
{
    CAppGuildWarWorld::Set(&s_kGuildWarWorldLinks);
}

void CAppClientGuildWarWorldLinks::Uninstall()
{
    if (CAppGuildWarWorld::Get() == &s_kGuildWarWorldLinks)
        CAppGuildWarWorld::Set(nullptr);
    // The field's clones hold renderer data: they go with the link, before the renderer.
    for (auto& kEntry : s_kFieldModels)
        DetachFieldModel(kEntry.second);
    s_kFieldModels.clear();
    if (s_spWall)
        s_kGuildWarWorldLinks.RemoveWall();
}

std::string CAppClientGuildWarWorldLinks::GetText(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    return pcText ? pcText : "";
}

void CAppClientGuildWarWorldLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    if (CAppChatGameServices* pkMessages = CAppChatGameServices::Get())
        pkMessages->ShowMessage(pcKey, kArgs);
}

void CAppClientGuildWarWorldLinks::ShowBox(const char* pcTitle, const char* pcText, bool)
{
    // The network's box is modal; the modeless answers of the reservation show the same box.
    ShowNetBox(pcTitle, pcText);
}

void CAppClientGuildWarWorldLinks::ShowQuitBox()
{
    ShowClosedFromServerBox();
}

void CAppClientGuildWarWorldLinks::PlaySoundFile(const char* pcFile)
{
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->PlaySound(pcFile);
}

void CAppClientGuildWarWorldLinks::PlayEventSound(const char* pcName)
{
    if (CAppEventSound* pkSound = CAppEventSound::GetInstancePointer())
        pkSound->Play(pcName);
}

bool CAppClientGuildWarWorldLinks::IsPortWarStage()
{
    return CAppGuildWarMsgProtocolManager::IsPortWarStage();
}

bool CAppClientGuildWarWorldLinks::IsPortWarLoading()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    const CAppStageStateBase* pkState = pkStage ? pkStage->GetCurrentState() : nullptr;
    return pkState && pkStage->GetStageID() == CAppPortWarStage::STAGE_ID &&
           pkState->GetStateID() == CAppPortWarLoadingState::STATE_ID;
}

std::uint32_t CAppClientGuildWarWorldLinks::GetTownTerritory()
{
    return static_cast<std::uint32_t>(GetCurrentMapTerritoryIndex());
}

std::string CAppClientGuildWarWorldLinks::GetAvatarName()
{
    const CAppAvatarActor* pkAvatar = GetAvatarActor();
    return pkAvatar ? pkAvatar->GetName() : std::string();
}

std::string CAppClientGuildWarWorldLinks::GetOwnGuildName()
{
    const CAppGuildInfo* pkGuild = CAppGuildInfo::GetInstancePointer();
    return pkGuild && pkGuild->HasGuild() ? pkGuild->GetGuildName() : std::string();
}

std::int32_t CAppClientGuildWarWorldLinks::GetOwnGuildGrade()
{
    const CAppGuildInfo* pkGuild = CAppGuildInfo::GetInstancePointer();
    return pkGuild && pkGuild->HasGuild() ? pkGuild->GetMemberGrade() : 6;
}

std::int32_t CAppClientGuildWarWorldLinks::GetReservationButton()
{
    const UIObjectBase* pkButton = FindReservationButton();
    return pkButton ? (pkButton->IsShow() ? 1 : 0) : -1;
}

void CAppClientGuildWarWorldLinks::SetReservationButton(bool bShow)
{
    if (UIObjectBase* pkButton = FindReservationButton())
        pkButton->SetShow(bShow);
}

void CAppClientGuildWarWorldLinks::RunReservationInfoCommand()
{
    // The join box's command, run at once rather than posted.
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    std::unique_ptr<CAppCommandBase> spCommand(
        pkCommands ? pkCommands->CreateCommand("CID_UIINSTANCE_SERVER_RESERVATE_INFO") : nullptr);
    if (spCommand && spCommand->SetArgument(nullptr))
        spCommand->Execute();
}

void CAppClientGuildWarWorldLinks::ListActors(std::vector<CAppGuildWarActor>& kActors)
{
    kActors.clear();
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (!pkRegistry)
        return;
    pkRegistry->ForEach(
        [&kActors](CAppObjectBase* pkObject)
        {
            const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
            if (!pkActor)
                return false;
            CAppGuildWarActor kActor;
            kActor.m_uiObjectID = pkActor->GetObjectID();
            kActor.m_iCampCode = pkActor->GetCampCode();
            kActor.m_iSide = pkActor->GetCampID();
            kActor.m_iRole = pkActor->GetObjectTableType() == obj_tbl_gwobject ? pkActor->GetRecordKind() : 0;
            kActors.push_back(kActor);
            return false;
        });
}

bool CAppClientGuildWarWorldLinks::HasAvatar()
{
    return GetAvatar() != nullptr;
}

std::uint32_t CAppClientGuildWarWorldLinks::GetAvatarObjectID()
{
    return ::GetAvatarObjectID();
}

std::int32_t CAppClientGuildWarWorldLinks::GetAvatarSide()
{
    return GetAvatarCampId();
}

void CAppClientGuildWarWorldLinks::SetNameColor(std::uint32_t uiObjectID, float fR, float fG, float fB, float fA)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    const CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    if (CAppActorHeadInfo* pkHead = pkObject ? pkObject->GetHeadInfo() : nullptr)
        pkHead->SetNameColor(NiColorA(fR, fG, fB, fA));
}

void CAppClientGuildWarWorldLinks::MoveObject(std::uint32_t uiObjectID, float fX, float fY, float fZ)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr)
        pkObject->SetPosition(NiVector3(fX, fY, fZ));
}

void CAppClientGuildWarWorldLinks::HideRebirthMenu()
{
    ShowRebirthMenu(false);
}

std::string CAppClientGuildWarWorldLinks::GetCharacterName(const char* pcCode)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    std::int32_t iType = 0;
    const CAppCharacterRecord* pkRecord =
        pkTables && pcCode ? pkTables->FindCharacterRecordByCode(pcCode, iType) : nullptr;
    return pkRecord ? std::string(pkRecord->m_acName, strnlen(pkRecord->m_acName, sizeof(pkRecord->m_acName))) : "";
}

float CAppClientGuildWarWorldLinks::GetGroundHeight(float fX, float fY)
{
    // The scene's ground under the point, searched from high above every map.
    const CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    return pkScenes ? pkScenes->GetGroundHeight(fX, fY, GROUND_SEARCH_TOP) : 0.0f;
}

std::uint32_t CAppClientGuildWarWorldLinks::CreateModel(const char* pcFile, float fX, float fY, float fZ)
{
    NiRefPtr<NiAVObject> spModel = PlaceFieldModel(pcFile, NiVector3(fX, fY, fZ));
    if (!spModel)
        return 0;
    const std::uint32_t uiHandle = s_uiNextModelHandle++;
    if (s_uiNextModelHandle == 0)
        s_uiNextModelHandle = 1;
    s_kFieldModels[uiHandle] = spModel;
    return uiHandle;
}

void CAppClientGuildWarWorldLinks::ReleaseModel(std::uint32_t uiHandle)
{
    auto kFound = s_kFieldModels.find(uiHandle);
    if (kFound == s_kFieldModels.end())
        return;
    DetachFieldModel(kFound->second);
    s_kFieldModels.erase(kFound);
}

void CAppClientGuildWarWorldLinks::PlayGroundEffect(const char* pcFile, std::uint32_t uiObjectID, float fX, float fY,
                                                    float fDelay, float fScale, float fTime)
{
    CAppDelayedActionList* pkList = CAppDelayedActionList::GetInstancePointer();
    if (!pkList || !pcFile)
        return;
    const NiVector3 kGround(fX, fY, GetGroundHeight(fX, fY));
    if (uiObjectID != 0)
    {
        // For the object: at its place when it fires, else at the ground point.
        auto* pkAction = static_cast<CAppDelayedEffectAt*>(pkList->Create(CAppDelayedActionList::KIND_EFFECT_AT));
        if (!pkAction)
            return;
        pkAction->m_iMode = 0;
        pkAction->m_iObjectID = static_cast<std::int32_t>(uiObjectID);
        pkAction->m_kFileName = pcFile;
        pkAction->m_ucLoop = 0;
        pkAction->m_kPosition = kGround;
        pkAction->Arm(fDelay);
        pkList->Push(pkAction);
        return;
    }
    auto* pkAction =
        static_cast<CAppDelayedCountdownEffect*>(pkList->Create(CAppDelayedActionList::KIND_COUNTDOWN_EFFECT));
    if (!pkAction)
        return;
    pkAction->m_kTransform = NiSpatialTransform();
    pkAction->m_kTransform.m_kTranslate = kGround;
    pkAction->m_kTransform.m_fScale = fScale;
    pkAction->m_kFileName = pcFile;
    pkAction->m_fSeconds = fTime > 0.0f ? fTime : GROUND_EFFECT_SECONDS;
    pkAction->m_ucViewTest = 0;
    pkAction->Arm(fDelay);
    pkList->Push(pkAction);
}

void CAppClientGuildWarWorldLinks::QueueScores(std::uint32_t uiOffence, std::uint32_t uiDefence)
{
    if (CAppDelayedActionList* pkList = CAppDelayedActionList::GetInstancePointer())
        pkList->PushGuildWarScore(static_cast<std::int32_t>(uiOffence), static_cast<std::int32_t>(uiDefence));
    else
        CAppGuildWarSystem::GetInstance()->SetScores(uiOffence, uiDefence);
}

// The result as the delayed result action holds it: the result code, the guild names and point totals, and per
// side the members with land and sea level as its two bytes, the class as its count and the points as its score.
void CAppClientGuildWarWorldLinks::QueueResult(const CGWBattleResult& kResult)
{
    CAppDelayedActionList* pkList = CAppDelayedActionList::GetInstancePointer();
    CAppDelayedGuildWarResult* pkAction = pkList ? pkList->CreateGuildWarResult() : nullptr;
    if (!pkAction)
    {
        CAppGuildWarSystem::GetInstance()->ShowResult(kResult);
        return;
    }
    pkAction->m_iTitle = static_cast<std::int32_t>(kResult.m_uiResult);
    pkAction->m_kText1 = kResult.m_akGuild[0];
    pkAction->m_kText2 = kResult.m_akGuild[1];
    for (std::size_t uiSide = 0; uiSide < 2; ++uiSide)
    {
        pkAction->m_aiValues[uiSide] = static_cast<std::int32_t>(kResult.m_auiGuildPoints[uiSide]);
        for (const CGWResultMember& kMember : kResult.m_akMembers[uiSide])
        {
            CAppDelayedGuildWarResult::Member kEntry;
            kEntry.m_kName = kMember.m_kName;
            kEntry.m_aucBytes[0] = kMember.m_ucLandLevel;
            kEntry.m_aucBytes[1] = kMember.m_ucSeaLevel;
            kEntry.m_iCount = kMember.m_ucClass;
            kEntry.m_uiScore = kMember.m_ucPoints;
            pkAction->m_akSides[uiSide].push_back(kEntry);
        }
    }
    pkList->Push(pkAction);
}

bool CAppClientGuildWarWorldLinks::CreateWall(float fX, float fY, float fRadius)
{
    if (s_spWall)
        return true;
    const NiVector3 kCentre(fX, fY, GetGroundHeight(fX, fY));
    s_spWall = PlaceFieldModel(WALL_MODEL, kCentre);
    if (!s_spWall)
        return false;
    // The avatar stays inside the fence around the wall's centre.
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->SetAreaRestriction(true, kCentre.x, kCentre.y, kCentre.z, fRadius);
    return true;
}

void CAppClientGuildWarWorldLinks::RemoveWall()
{
    if (s_spWall)
        DetachFieldModel(s_spWall);
    s_spWall = nullptr;
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->SetAreaRestriction(false, 0.0f, 0.0f, 0.0f, 0.0f);
}

void CAppClientGuildWarWorldLinks::SetWarItemsUsable(bool bUsable)
{
    // The consumables of the blocked uses in the bag.
    if (const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        for (std::uint16_t usSlot = 0; usSlot < CAppInventorySystem::BAG_SLOT_CNT; ++usSlot)
            if (CAppItemBase* pkItem = pkInventory->GetBagItem(usSlot); IsWarConsumable(pkItem))
                pkItem->SetUsable(bUsable);
    // The blocked skills of the skill window's lists.
    CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer();
    std::vector<const CAppGameObjectBase*> kWarSkills;
    for (const char* pcCode : WAR_SKILL_CODES)
        if (CAppSkillObjectBase* pkSkill = pkSkills ? pkSkills->FindLearntSkill(pcCode) : nullptr)
        {
            pkSkill->SetUsable(bUsable);
            pkSkills->RefreshSkillIcon(pkSkill);
            kWarSkills.push_back(pkSkill);
        }
    // The quick-slot links to either, then the bar again.
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    if (!pkBar)
        return;
    for (std::uint16_t usSlot = 0; usSlot < CAppQuickSlotSystem::SLOT_CNT; ++usSlot)
    {
        CAppGameObjectBase* pkLink = pkBar->GetSlotObject(usSlot);
        if (!pkLink)
            continue;
        const CAppGameObjectBase* pkLinked = pkBar->GetLinkedObject(pkLink);
        if (pkLink->GetObjectKind() == GOK_LINK_CONSUME)
        {
            // A consumable link stands for its first stack in the bag.
            if (IsWarConsumable(NiCastTo<CAppItemBase>(const_cast<CAppGameObjectBase*>(pkLinked))))
                pkLink->SetUsable(bUsable);
        }
        else if (pkLink->GetObjectKind() == GOK_LINK_SKILL && pkLinked &&
                 std::find(kWarSkills.begin(), kWarSkills.end(), pkLinked) != kWarSkills.end())
            pkLink->SetUsable(bUsable);
    }
    pkBar->RefreshSlots();
}

void CAppClientGuildWarWorldLinks::RefreshGuardHeads()
{
    // Territory guards show the owning guild's name and emblem; the others keep their own head display.
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    const CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstancePointer();
    if (!pkRegistry || !pkWar)
        return;
    pkRegistry->ForEach(
        [](CAppObjectBase* pkObject)
        {
            ShowGuardOwner(NiCastTo<CAppActorBase>(pkObject));
            return false;
        });
}

bool CAppClientGuildWarWorldLinks::ShowGuardOwner(CAppActorBase* pkActor)
{
    const CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstancePointer();
    CAppActorHeadInfo* pkHead = pkActor ? pkActor->GetHeadInfo() : nullptr;
    std::string kGuild;
    std::uint32_t uiEmblem = 0;
    if (!pkHead || !pkWar || !pkWar->GetGuardHeadInfo(pkActor->GetRecordKind(), kGuild, uiEmblem))
        return false;
    pkHead->SetGuildNameText(kGuild.c_str(), CAppNameColorTable::GetInstance().GetColor(6));
    pkHead->SetGuildEmblem(uiEmblem);
    return true;
}

void CAppClientGuildWarWorldLinks::EnterBattleField()
{
    // The current camera draws to the whole screen.
    if (const CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        if (NiCamera* pkCamera = pkCameras->GetCurrentNiCamera())
            pkCamera->SetViewPort(NiViewportRect());
    // The queued area names shown, the input's move state reset, the inventory's ship list rebuilt and the quick
    // slots shown.
    CAppTownIdleState::ShowPendingAreaNames();
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    if (kHooks.m_pfnInputReset)
        kHooks.m_pfnInputReset();
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->RefreshShipListControls();
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
        pkBar->ShowQuickSlotForms(true);
    // The avatar stands on the field's ground, searched from a little above it.
    CAppObjectBase* pkAvatar = GetAvatar();
    const CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    if (pkAvatar && pkAvatar->GetNode() && pkScenes)
    {
        const NiVector3 kAt = pkAvatar->GetNode()->GetTranslate();
        pkAvatar->SetPosition(
            NiVector3(kAt.x, kAt.y, pkScenes->GetGroundHeight(kAt.x, kAt.y, kAt.z + AVATAR_GROUND_SEARCH)));
    }
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->SetLandDistance();
    // No ranking on the battle field; nothing hovered, picked, faded or targeted from before.
    CAppTownIdleState::HideRankingIcon();
    CAppTownIdleState::ClearWorldPicks();
    if (CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer())
        pkTarget->ClearTarget();
    // The land skill list with nothing selected and the casting bar at rest.
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
    {
        pkSkills->SetListMode(0);
        pkSkills->ClearSelectedSkill();
        pkSkills->ResetCastingBar();
    }
    // The skill window has no quick view to clear.
    ReportNotBuilt(CAppUnanswered::eSkillQuickView);
}

void CAppClientGuildWarWorldLinks::LeaveBattleField()
{
    // The main HUD's war mark and stun figure off the avatar, its buffs' effects those of the land groups again.
    CAppMainActorHud::SetPvp(false);
    CAppMainActorHud::SetFigure(false);
    CAppMainActorHud::GetEffectSet().RefreshEffects(false);
    // The NPC dialog and the fusion windows closed, the target panel cleared.
    if (CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer())
        pkPortrait->Close();
    if (CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer())
        pkTarget->ClearTarget();
    if (CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer(); pkFuse && pkFuse->IsOpen())
        pkFuse->Close();
    if (CAppFusionExtensionSystem* pkFusion = CAppFusionExtensionSystem::GetInstancePointer();
        pkFusion && pkFusion->IsOpen())
        pkFusion->Close();
    // The avatar's equipment shown again as its record holds it.
    if (CAppEquipAppearanceManager* pkLooks = CAppEquipAppearanceManager::GetInstancePointer(); pkLooks && HasAvatar())
        pkLooks->ReapplyAll(::GetAvatarObjectID());
    // The shop list forgotten and the loot window reset; then, as a town's idle state ends, the focus, the
    // camera's auto revert, the input's clicks and move mode, the reserved target, the picks and the hovered
    // object let go, and nothing faded from the field.
    if (CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstancePointer())
        pkMarket->Reset();
    if (CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstancePointer())
        pkLoot->ClearAll();
    CAppTownIdleState::ReleaseWorldInput();
    if (const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get(); kHooks.m_pfnClearCameraBlock)
        kHooks.m_pfnClearCameraBlock();
}

bool CAppClientGuildWarWorldLinks::SendReservation(std::uint32_t uiTerritory,
                                                   const std::vector<std::uint32_t>& kMembers)
{
    CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily();
    return pkFamily && pkFamily->SendGuildWarReservation(uiTerritory, kMembers, 0);
}

bool CAppClientGuildWarWorldLinks::SendCancelReservation(std::uint32_t uiTerritory)
{
    CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily();
    return pkFamily && pkFamily->SendGuildWarCancel(uiTerritory, 0);
}

bool CAppClientGuildWarWorldLinks::SendNotifyEntered()
{
    CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily();
    return pkFamily && pkFamily->SendRequestWarState();
}

bool CAppClientGuildWarWorldLinks::SendRequestTerritoryInfo(std::uint32_t uiTerritory)
{
    CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily();
    return pkFamily && pkFamily->SendRequestTerritoryInfo(uiTerritory);
}

bool CAppClientGuildWarWorldLinks::SendRequestRanking(std::uint32_t uiTerritory)
{
    CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily();
    return pkFamily && pkFamily->SendRequestTerritoryList(uiTerritory);
}

bool CAppClientGuildWarWorldLinks::SendTaxRateChange(std::uint32_t uiTerritory, std::uint32_t uiRate)
{
    CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily();
    return pkFamily && pkFamily->SendChangeTaxRate(uiTerritory, uiRate);
}

bool CAppClientGuildWarWorldLinks::SendTaxDrawOut(std::uint32_t uiTerritory, std::uint32_t uiAmount)
{
    CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily();
    return pkFamily && pkFamily->SendDrawoutTax(uiTerritory, uiAmount);
}

bool CAppClientGuildWarWorldLinks::FindPortal(const std::string& kGroup, const std::string& kPortal,
                                              std::uint16_t& usID)
{
    // The first portal record whose texts at record bytes 16 and 28 are the pair gives its id.
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables)
        return false;
    for (std::int32_t i = 0; i < pkTables->GetPortalCount(); ++i)
    {
        const CAppTravelRecord* pkRecord = pkTables->GetPortalRecord(static_cast<std::uint16_t>(i));
        if (!pkRecord)
            continue;
        const std::string kMap(pkRecord->m_acMapCode, strnlen(pkRecord->m_acMapCode, sizeof(pkRecord->m_acMapCode)));
        const std::string kDummy(pkRecord->m_acDummyCode,
                                 strnlen(pkRecord->m_acDummyCode, sizeof(pkRecord->m_acDummyCode)));
        if (kMap == kGroup && kDummy == kPortal)
        {
            usID = static_cast<std::uint16_t>(pkRecord->m_kHead.m_iNumber);
            return true;
        }
    }
    return false;
}

bool CAppClientGuildWarWorldLinks::SendPortalWarp(std::uint16_t usPortalID)
{
    CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily();
    return pkFamily && pkFamily->SendSelectServer(usPortalID, 0);
}

bool CAppClientGuildWarWorldLinks::SendRequestBattleServer()
{
    CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily();
    return pkFamily && pkFamily->SendRequestWarServer();
}

bool CAppClientGuildWarWorldLinks::SendRequestServerMove()
{
    CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily();
    return pkFamily && pkFamily->SendMoveServerReady();
}

std::int32_t CAppClientGuildWarWorldLinks::GetSwitchStatus(std::int32_t iIndex)
{
    return GetSharedState(iIndex);
}

void CAppClientGuildWarWorldLinks::SetSwitchStatus(std::int32_t iIndex, std::int32_t iValue)
{
    SetSharedState(iIndex, iValue);
}

std::int32_t CAppClientGuildWarWorldLinks::GetAddressValue(std::int32_t iIndex)
{
    return GetSharedValue(iIndex);
}

void CAppClientGuildWarWorldLinks::PrepareSwitch(bool bToBattle)
{
    // The pet forgotten and the avatar released (the new server's game entry makes it again), the party left.
    if (CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer())
        pkPets->ClearPet();
    CAppMainActorHud::ReleaseAvatar();
    if (CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer(); pkParty && pkParty->HasMembers())
    {
        pkParty->Leave();
        pkParty->Reset();
    }
    // The notice icons hidden on the way to the battle, shown again with their entries at home.
    if (CAppMailNotifySystem* pkNotices = CAppMailNotifySystem::GetInstancePointer())
    {
        if (bToBattle)
            pkNotices->HideIcons();
        else
            pkNotices->RefreshIcons();
    }
    if (CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstancePointer())
        pkLogin->SetState(2);
    if (CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance())
        pkNetwork->SetServerKind(CAppNetworkManager::eServerSilent);
}

void CAppClientGuildWarWorldLinks::CloseConnection()
{
    if (CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance())
        pkNetwork->Disconnect(CAppNetworkManager::eServerSilent);
}

bool CAppClientGuildWarWorldLinks::IsConnected()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork && pkNetwork->IsConnected(0, 0);
}

bool CAppClientGuildWarWorldLinks::Connect(std::uint32_t uiAddress, std::uint16_t usPort)
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork && pkNetwork->ConnectToChecked(uiAddress, usPort, CAppNetworkManager::eServerNone);
}

bool CAppClientGuildWarWorldLinks::SendLogin()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    auto* pkLogin = pkNetwork ? static_cast<CAppLoginMsgProtocolManager*>(pkNetwork->GetProtocolManager(2)) : nullptr;
    return pkLogin && pkLogin->LoginWithKey();
}

std::int32_t CAppClientGuildWarWorldLinks::GetLoginState()
{
    const CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstancePointer();
    return pkLogin ? pkLogin->GetState() : 0;
}

void CAppClientGuildWarWorldLinks::SetNetworkSuspended(bool bSuspended)
{
    // Every family that carries a suspension flag.
    CAppBankMsgProtocolManager::SetSuspended(bSuspended);
    CAppChatMsgProtocolManager::SetSuspended(bSuspended);
    CAppDownMsgProtocolManager::SetSuspended(bSuspended);
    CAppLevelTrialMsgProtocolManager::SetSuspended(bSuspended);
    CAppMailMsgProtocolManager::SetSuspended(bSuspended);
    CAppQuestMsgProtocolManager::SetSuspended(bSuspended);
    CAppShipMsgProtocolManager::SetSuspended(bSuspended);
}

void CAppClientGuildWarWorldLinks::EnterGame(bool bToBattle)
{
    // On the way to the battle the world map form is made again for the battle server's maps.
    if (CAppWorldMapSystem* pkMap = CAppWorldMapSystem::GetInstancePointer(); pkMap && bToBattle)
    {
        pkMap->Release();
        pkMap->Create();
    }
    if (CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstancePointer())
    {
        pkLogin->SelectCharacter();
        pkLogin->CloseMessageBox();
    }
}

void CAppClientGuildWarWorldLinks::FinishHome()
{
    if (CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer())
        pkGuild->Refresh();
    // Every dialog of layer 2 closed with its sound, then the layer hidden.
    CAppEscapeKeySystems kSystems;
    kSystems.HideLayerFormsWithSound(CAppEscapeKeyChain::DIALOG_LAYER);
    kSystems.HideLayer(CAppEscapeKeyChain::DIALOG_LAYER);
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->SelectPage(0);
    if (CAppWorldMapSystem* pkMap = CAppWorldMapSystem::GetInstancePointer())
        pkMap->Release();
    if (CAppAreaNameMessage* pkAreaNames = CAppAreaNameMessage::GetInstancePointer())
        pkAreaNames->ClearFlags();
}
