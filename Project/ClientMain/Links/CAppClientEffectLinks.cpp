#include "CAppClientEffectLinks.h"
#include "CAppClientFishingLinks.h"
#include "CAppClientPartyLinks.h"
#include "CAppClientShipLinks.h"

#include <bit>
#include <cfloat>
#include <string_view>

#include "AppGameAccessors.h"
#include "AppItemTables.h"
#include "AppObjectDefine.h"
#include "AppSkillTables.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppActionRequestGate.h"
#include "CAppActorBase.h"
#include "CAppActorBuff.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppActorResourceData.h"
#include "CAppAttackResult.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppCombatResultList.h"
#include "CAppDamageTable.h"
#include "CAppDataTableManager.h"
#include "CAppEffectBase.h"
#include "CAppEffectManager.h"
#include "CAppEquipAppearanceManager.h"
#include "CAppEventSound.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGameOptions.h"
#include "CAppGroundObjectManager.h"
#include "CAppGuildSystem.h"
#include "CAppHitShake.h"
#include "CAppInputController.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemModelResourceManager.h"
#include "CAppItemMsgProtocolManager.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppLinkMsgProtocolManager.h"
#include "CAppLootingSystem.h"
#include "CAppMainActorHud.h"
#include "CAppNetworkManager.h"
#include "CAppNodeEffect.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanSystem.h"
#include "CAppPartySystem.h"
#include "CAppPathEngine.h"
#include "CAppPetRecord.h"
#include "CAppPetSystem.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppProjectileEffect.h"
#include "CAppQuestSystem.h"
#include "CAppReservedTarget.h"
#include "CAppSceneOcean.h"
#include "CAppShipBase.h"
#include "CAppShipData.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppShipShotEffectLink.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillVisualTable.h"
#include "CAppSkillWindow.h"
#include "CAppSoundManager.h"
#include "CAppSoundSource.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppTargetCamera.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTargetTracker.h"
#include "CAppTracerEffect.h"
#include "CAppTutorialSystem.h"
#include "CAppUserShip.h"
#include "CAppUserShipControl.h"
#include "CAppWaterManager.h"
#include "CmdBackGround.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "NiVector3.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace
{
CAppClientEffectLinks s_kLinks;

// The action request gate's moves go out on the position family of the one connection.
bool SendPositionMessage(uint8_t ucSubtype, const void* pvPayload, uint16_t usLength)
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    const BYTE aucHeader[2] = {5, ucSubtype};
    return pkNetwork && pkNetwork->Send(0, 0, aucHeader, pvPayload, usLength);
}

CAppClientEffectLinks::PositionSender s_pfnPositionSender = &SendPositionMessage;

void PutFloats(uint8_t* pucAt, const float* pfValues, size_t uiCount)
{
    std::memcpy(pucAt, pfValues, uiCount * sizeof(float));
}
} // namespace

void CAppClientEffectLinks::SetPositionSender(PositionSender pfnSender)
{
    s_pfnPositionSender = pfnSender ? pfnSender : &SendPositionMessage;
}

void CAppClientEffectLinks::SendSitState(uint8_t ucSeated)
{
    s_pfnPositionSender(SIT_STATE, &ucSeated, 1);
}

// The trade family's cancel: one filler byte.
bool CAppClientEffectLinks::SendTradeCancel()
{
    constexpr BYTE TRADE_FAMILY = 10;
    constexpr BYTE TRADE_CANCEL = 161;
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    const BYTE aucHeader[2] = {TRADE_FAMILY, TRADE_CANCEL};
    const uint8_t ucFiller = 0;
    return pkNetwork && pkNetwork->Send(0, 0, aucHeader, &ucFiller, 1);
}

void CAppClientEffectLinks::SendWeaponSet(uint8_t ucSlot)
{
    if (CAppLinkMsgProtocolManager* pkLinks = CAppLinkMsgProtocolManager::Get())
        pkLinks->SendLinkAct(ucSlot);
}

void CAppClientEffectLinks::SetInventoryBusy(bool bBusy)
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (!pkInventory)
        return;
    if (bBusy)
    {
        pkInventory->SetWeaponChangeHeld(true);
        pkInventory->SetWeaponSlotsLocked(true);
        return;
    }
    pkInventory->SetWeaponSlotsLocked(false);
    pkInventory->ReleaseWeaponLock();
}

void CAppClientEffectLinks::SendMove(const float* pfValues)
{
    uint8_t aucPayload[CLICK_MOVE_LENGTH];
    PutFloats(aucPayload, pfValues, 7);
    s_pfnPositionSender(CLICK_MOVE, aucPayload, sizeof(aucPayload));
}

void CAppClientEffectLinks::SendKeyMove(const NiVector3& kPosition, const NiVector3& kSecond, int8_t cHeading,
                                        int32_t iValue1, int32_t iValue2)
{
    // The position, the unit direction towards the second position, the heading byte and the two values (the
    // direction code and the running flag) as bytes.
    NiVector3 kDirection = kSecond - kPosition;
    const float fLength = kDirection.Length();
    kDirection = fLength > 0.0f ? kDirection * (1.0f / fLength) : NiVector3(0.0f, 0.0f, 0.0f);
    uint8_t aucPayload[KEY_MOVE_LENGTH];
    const float afValues[6] = {kPosition.x, kPosition.y, kPosition.z, kDirection.x, kDirection.y, kDirection.z};
    PutFloats(aucPayload, afValues, 6);
    aucPayload[24] = static_cast<uint8_t>(cHeading);
    aucPayload[25] = static_cast<uint8_t>(iValue1);
    aucPayload[26] = static_cast<uint8_t>(iValue2);
    s_pfnPositionSender(KEY_MOVE, aucPayload, sizeof(aucPayload));
}

void CAppClientEffectLinks::SendStopPosition(const NiVector3& kPosition)
{
    uint8_t aucPayload[STOP_LENGTH];
    const float afValues[3] = {kPosition.x, kPosition.y, kPosition.z};
    PutFloats(aucPayload, afValues, 3);
    s_pfnPositionSender(STOP_POSITION, aucPayload, sizeof(aucPayload));
}

void CAppClientEffectLinks::Install()
{
    SetObjectServices(&s_kLinks);
    CAppSceneHooks::SetHooks(&s_kLinks);
    SetCombatServices(&s_kLinks);
    SetItemSkillServices(&s_kLinks);
    CAppClientShipLinks::Install();
    CAppClientPartyLinks::Install();
    CAppClientFishingLinks::Install();
}

void CAppClientEffectLinks::Uninstall()
{
    SetObjectServices(nullptr);
    CAppSceneHooks::SetHooks(nullptr);
    SetCombatServices(nullptr);
    SetItemSkillServices(nullptr);
    CAppClientShipLinks::Uninstall();
    CAppClientPartyLinks::Uninstall();
    CAppClientFishingLinks::Uninstall();
}

void CAppClientEffectLinks::CreateEffectAt(const char* pcFile, float fX, float fY, float fZ, int32_t iFlag)
{
    // An object asks for an effect by file name at a point; the flag is its loop flag.
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->CreateEffectAt(pcFile, NiVector3(fX, fY, fZ), iFlag != 0);
}

bool CAppClientEffectLinks::RequestMove(const NiVector3& kFrom, const NiVector3& kTo, uint8_t ucRun)
{
    // The walk is shown locally whether or not the request could go out (offline the server hears nothing).
    // The seven values: where the walk starts, its destination and the running flag.
    const float afValues[7] = {kFrom.x, kFrom.y, kFrom.z, kTo.x, kTo.y, kTo.z, ucRun != 0 ? 1.0f : 0.0f};
    if (CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstance())
        pkGate->RequestMove(afValues);
    return true;
}

void CAppClientEffectLinks::RequestStop(const NiVector3& kAt)
{
    if (CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstance())
        pkGate->SendStopPosition(kAt);
}

int32_t CAppClientEffectLinks::GetAvatarStat(int32_t iStat)
{
    return iStat == 30 ? LAND_RUN_SPEED : 0;
}

void CAppClientEffectLinks::HudSetHP(int32_t iHP, int32_t /*iMaxHP*/)
{
    CAppMainActorHud::OnHPChanged(iHP);
}

void CAppClientEffectLinks::HudSetMaxHP(int32_t iMaxHP)
{
    CAppMainActorHud::OnMaxHPChanged(iMaxHP);
}

void CAppClientEffectLinks::HudSetMP(int32_t iMP)
{
    CAppMainActorHud::OnMPChanged(iMP);
}

void CAppClientEffectLinks::HudSetMaxMP(int32_t iMaxMP)
{
    CAppMainActorHud::OnMaxMPChanged(iMaxMP);
}

void CAppClientEffectLinks::HudSetStunned(bool bStunned)
{
    // The actor has shown or hidden its marker already; the HUD keeps the figure for the next avatar.
    CAppMainActorHud::SetFigure(bStunned);
}

bool CAppClientEffectLinks::HudIsStunned(bool /*bOwn*/)
{
    return CAppMainActorHud::IsFigure();
}

void CAppClientEffectLinks::HudSetReflectPose(bool bOn)
{
    CAppMainActorHud::SetPvp(bOn);
}

void CAppClientEffectLinks::HudSetCamp(int32_t iCode, int32_t iID)
{
    CAppMainActorHud::SetPendingWarState(iCode, iID);
}

bool CAppClientEffectLinks::HudGetReflectPose(bool /*bOwn*/)
{
    return CAppMainActorHud::IsPvp();
}

bool CAppClientEffectLinks::HudSetPvpMark(bool bOn)
{
    CAppMainActorHud::SetPvp(bOn);
    return true;
}

CAppActorBuffList* CAppClientEffectLinks::GetAvatarBuffList()
{
    return &CAppMainActorHud::GetEffectSet();
}

bool CAppClientEffectLinks::FindOrLoadActorResource(int32_t iType, uint16_t usRecord)
{
    CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstance();
    return pkResources->Find(iType, usRecord) || pkResources->Load(iType, usRecord);
}

float CAppClientEffectLinks::GetActorCullingDistance()
{
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        return pkOptions->GetActorCullingDistance();
    return CAppObjectServices::GetActorCullingDistance();
}

bool CAppClientEffectLinks::GetNameOption(const char* pcName)
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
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
    return true;
}

void CAppClientEffectLinks::OnObjectDied(CAppObjectBase* pkObject)
{
    if (pkObject)
        CAppLootingSystem::GetInstance()->ApplyPendingDrops(pkObject->GetObjectID());
}

void CAppClientEffectLinks::OpenLoot(CAppObjectBase* pkObject, bool bAll)
{
    if (!pkObject)
        return;
    CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstance();
    if (pkLoot->OpenLooting(pkObject->GetObjectID()) && bAll)
        pkLoot->StartTakeAll();
}

bool CAppClientEffectLinks::IsLootableByMe(CAppObjectBase* pkObject)
{
    return CAppLootingSystem::GetInstance()->IsLootableByMe(pkObject);
}

bool CAppClientEffectLinks::IsAttackAllowed(CAppObjectBase* pkTarget, bool bCampRule)
{
    const CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(GetAvatar());
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget);
    if (!pkAvatar || !pkActor)
        return false;
    if (bCampRule && !IsSameCampSide(pkAvatar->GetCampCode(), pkAvatar->GetCampID(), pkActor->GetCampCode()))
        return false;
    CAppItemSkillServices& kSkills = GetItemSkillServices();
    return IsHostile(pkAvatar->GetCampCode(), pkAvatar->GetCampID(), pkActor->GetCampCode(), pkActor->GetCampID(),
                     kSkills.GetAreaType(), pkActor->GetPvPState(), kSkills.IsPartyMember(pkActor),
                     bCampRule && kSkills.IsMyPet(pkActor), false);
}

void CAppClientEffectLinks::ReservationClear()
{
    CAppReservedTarget::GetInstance()->Clear();
}

void CAppClientEffectLinks::ReservationReservePosition(const NiVector3& kPosition)
{
    CAppReservedTarget::GetInstance()->SetMovePosition(kPosition.x, kPosition.y, kPosition.z);
}

void CAppClientEffectLinks::ReservationReserve(int32_t iKind, uint32_t uiTargetID, int32_t /*iSkill*/, float fX,
                                               float fY, float fZ)
{
    CAppReservedTarget::GetInstance()->Reserve(iKind, static_cast<int32_t>(uiTargetID), nullptr, fX, fY, fZ);
}

void CAppClientEffectLinks::ReservationSetPendingObject(int32_t iKind, uint32_t uiObjectID)
{
    CAppReservedTarget::GetInstance()->SetPendingObject(static_cast<uint8_t>(iKind), static_cast<int32_t>(uiObjectID));
}

void CAppClientEffectLinks::ReservationStartTimer(int32_t iTimer, int32_t iMilliseconds)
{
    CAppReservedTarget::GetInstance()->StartTimer(iTimer, iMilliseconds);
}

bool CAppClientEffectLinks::ReservationTimerRunning(int32_t iTimer)
{
    return !CAppReservedTarget::GetInstance()->IsTimerDone(iTimer);
}

uint32_t CAppClientEffectLinks::ReservationGetPendingObject()
{
    const CAppReservedTarget* pkReserved = CAppReservedTarget::GetInstance();
    return pkReserved->GetPendingFlag() ? static_cast<uint32_t>(pkReserved->GetPendingObjectID()) : 0xFFFFFFFFu;
}

void CAppClientEffectLinks::ReservationReserveAttack(uint32_t uiTargetID)
{
    CAppReservedTarget::GetInstance()->Reserve(0, static_cast<int32_t>(uiTargetID), nullptr, FLT_MAX, FLT_MAX,
                                               FLT_MAX);
}

bool CAppClientEffectLinks::RequestAttack(int32_t iKind, uint32_t /*uiSecondID*/, uint32_t uiTargetID)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    const CAppObjectBase* pkTarget = pkRegistry ? pkRegistry->GetObject(uiTargetID) : nullptr;
    return pkTarget && CAppActionRequestGate::GetInstance()->RequestAttack(iKind, pkTarget, 0);
}

bool CAppClientEffectLinks::IsActionRequestPending()
{
    const CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstancePointer();
    return pkGate && pkGate->IsRequestPending();
}

void CAppClientEffectLinks::SetCurrentTarget(uint32_t uiObjectID)
{
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    const CAppObjectBase* pkCurrent = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    if (!pkCurrent || pkCurrent->GetObjectID() != uiObjectID)
        SelectTargetById(uiObjectID);
}

bool CAppClientEffectLinks::UseArmedOrQueuedSkill()
{
    // The armed skill once both its timers ran out, else the armed pet skill, on the current target.
    CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer();
    if (!pkSkills)
        return false;
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    CAppObjectBase* pkTarget = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    if (pkSkills->IsArmedSkillReady())
    {
        pkSkills->FireArmedSkill(pkTarget ? pkTarget->GetObjectID() : 0xFFFFFFFFu);
        return true;
    }
    return pkSkills->FireArmedPetSkill(pkTarget);
}

void CAppClientEffectLinks::MoveAvatarTo(const NiVector3& kPosition)
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->MoveToPosition(kPosition);
}

void CAppClientEffectLinks::ContinueAction(CAppObjectBase* pkTarget, int32_t iKind, CAppSkillObjectBase* /*pkSkill*/,
                                           const NiVector3& kPosition)
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->ExecuteAction(pkTarget, iKind, -1, kPosition.x, kPosition.y, kPosition.z, 0);
}

void CAppClientEffectLinks::RequestAttack(CAppObjectBase* pkTarget)
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor(); pkAvatar && pkTarget)
        pkAvatar->RequestAction(pkTarget, 0, -1, FLT_MAX, FLT_MAX, FLT_MAX);
}

bool CAppClientEffectLinks::IsLootSource(uint32_t uiObjectID)
{
    const CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstancePointer();
    return pkLoot && pkLoot->IsLootedObject(static_cast<std::int32_t>(uiObjectID));
}

void CAppClientEffectLinks::CloseLooting()
{
    if (CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstancePointer())
        pkLoot->CloseLooting();
}

void CAppClientEffectLinks::OpenLootWindow(CAppObjectBase* pkObject)
{
    if (pkObject)
        CAppLootingSystem::GetInstance()->OpenLooting(pkObject->GetObjectID());
}

void CAppClientEffectLinks::StartLootTimer()
{
    CAppLootingSystem::GetInstance()->StartTakeAll();
}

void CAppClientEffectLinks::AttachActorGroups(NiAVObject* pkActorGroup)
{
    NiNode* pkGroup = NiCastTo<NiNode>(pkActorGroup);
    if (!pkGroup)
        return;
    CAppActorManager::GetInstance()->AttachGroups(pkGroup);
    CAppGroundObjectManager::GetInstance()->AttachToScene(pkGroup);
}

void CAppClientEffectLinks::AttachShips(NiAVObject* pkActorGroup, NiAVObject* pkControlGroup)
{
    // The ships the sea factory makes hang under the actor group, so every ship in sight draws; the ship
    // control's battle-mode markers under the control group.
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstance();
    if (NiNode* pkGroup = NiCastTo<NiNode>(pkActorGroup))
        pkOcean->AttachShipGroups(pkGroup);
    pkOcean->GetUserShipControl().SetModeRoot(NiCastTo<NiNode>(pkControlGroup));
}

void CAppClientEffectLinks::AttachEffectRoots(NiAVObject* pkActorGroup, NiAVObject* pkEffectGroup)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkEffects)
        return;
    pkEffects->AttachToScene(NiCastTo<NiNode>(pkEffectGroup));
    pkEffects->AttachNodeRootToScene(NiCastTo<NiNode>(pkActorGroup));
}

void CAppClientEffectLinks::RemoveAllEffects()
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->RemoveAllEffects();
}

void CAppClientEffectLinks::ReleaseLandmarkEffects()
{
    // The markers leave the going scene's landmark group.
    if (CAppLandMarkEffectManager* pkMarkers = CAppLandMarkEffectManager::GetInstancePointer())
        pkMarkers->HideAll();
}

float CAppClientEffectLinks::GetWaterHeight(const NiVector3& kPosition)
{
    CAppWaterManager* pkWater = CAppWaterManager::GetInstancePointer();
    return pkWater ? pkWater->GetWaterHeight(kPosition, GetGlobalTime()) : kPosition.z;
}

bool CAppClientEffectLinks::GetShipForward(CAppObjectBase* pkObject, NiVector3& kForward)
{
    auto* pkShip = NiCastTo<CAppShipBase>(pkObject);
    if (!pkShip)
        return false;
    kForward = pkShip->GetShipForward();
    return true;
}

void CAppClientEffectLinks::RockShip(CAppObjectBase* pkShip, float fSign)
{
    if (auto* pkTarget = NiCastTo<CAppShipBase>(pkShip))
        CAppShipBase::Shake(pkTarget, fSign);
}

void CAppClientEffectLinks::RemovePointLightsFromModels(CAppSceneBase* pkScene)
{
    if (CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstancePointer())
        pkResources->RestoreSceneShaders(pkScene);
    if (CAppItemModelResourceManager* pkItems = CAppItemModelResourceManager::GetInstancePointer())
        pkItems->RestoreSceneShaders(pkScene);
}

bool CAppClientEffectLinks::GetPlayerPosition(NiVector3& kPosition) const
{
    CAppObjectBase* pkAvatar = GetAvatar();
    NiNode* pkNode = pkAvatar ? pkAvatar->GetNode() : nullptr;
    if (!pkNode)
        return false;
    kPosition = pkNode->GetWorldTranslate();
    return true;
}

float CAppClientEffectLinks::GetLandHeight(float fX, float fY) const
{
    const CAppPathEngine* pkPaths = CAppPathEngine::GetInstance();
    return pkPaths ? pkPaths->GetHeight(NiVector3(fX, fY, 0.0f)) : 0.0f;
}

void CAppClientEffectLinks::ClearWorldObjects()
{
    // Each only where it exists: a town that goes at shut-down may outlive some of them.
    if (CAppActorPool* pkPool = CAppActorPool::GetInstancePointer())
        pkPool->Clear();
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->RemoveAllActors();
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkRegistry->Clear();
}

bool CAppClientEffectLinks::IsSeaWorld()
{
    // The combat services ask the same question as the scene hooks.
    return static_cast<const CAppClientEffectLinks*>(this)->IsSeaWorld();
}

bool CAppClientEffectLinks::IsShowHPBarOn()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->GetBool(CAppGameOptions::eShowHpMpBar);
}

void CAppClientEffectLinks::ApplyPendingDamage(CAppObjectBase* pkObject, int32_t iFromID, int32_t iPart)
{
    // The hit shows its share of the HP change the server announced for it.
    if (pkObject)
        pkObject->ApplyPendingHPPart(static_cast<uint32_t>(iFromID), iPart);
}

bool CAppClientEffectLinks::IsCameraShakeOn()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->IsCameraShakeOn();
}

void CAppClientEffectLinks::OnTutorialBattleEvent(int32_t iSubEvent)
{
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        pkTutorial->OnBattleEvent(iSubEvent);
}

bool CAppClientEffectLinks::IsSeaWorld() const
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsSeaWorld();
}

bool CAppClientEffectLinks::IsLandWorld()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsLandWorld();
}

void CAppClientEffectLinks::ShowMessage(const char* pcKey)
{
    if (CAppStringTable* pkTable = CAppStringTable::GetInstancePointer())
        CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->GetEntry(pcKey));
}

NiRefPtr<NiAVObject> CAppClientEffectLinks::GetEffectModel(const char* pcFile)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    return pkEffects ? pkEffects->GetCachedModel(pcFile) : nullptr;
}

CAppCommandBase* CAppClientEffectLinks::CreateEquipCommand(uint32_t uiActorID, int32_t iKind, int32_t iIndex,
                                                           int32_t iSex, int32_t iClassIndex, int32_t iSlot,
                                                           int16_t sState)
{
    auto* pkCommand = new CmdBackGroundEquipItem;
    pkCommand->SetFields(uiActorID, iKind, iIndex, iClassIndex, iSex, iSlot, sState);
    return pkCommand;
}

void CAppClientEffectLinks::OnMainActorChanged(CAppActorBase*)
{
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->CancelAreaSkillTargeting();
}

void CAppClientEffectLinks::RegisterMerchantNpc(uint32_t uiObjectID)
{
    CAppQuestSystem::GetInstance()->RefreshNpcMarkById(uiObjectID);
}

void CAppClientEffectLinks::RegisterGuardNpc(uint32_t uiObjectID)
{
    CAppQuestSystem::GetInstance()->RefreshNpcMarkById(uiObjectID);
}

void CAppClientEffectLinks::RefreshNpcMarks()
{
    CAppQuestSystem::GetInstance()->RefreshAllNpcMarks();
}

bool CAppClientEffectLinks::IsPartyMember(const CAppObjectBase* pkObject)
{
    return pkObject && CAppPartyServices::Get().PartyIsMember(pkObject->GetObjectID());
}

uint32_t CAppClientEffectLinks::GetMyPetId()
{
    const CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer();
    return pkPets ? pkPets->GetPetID() : CAppPetSystem::NO_PET;
}

void CAppClientEffectLinks::RequestEquipView(uint32_t uiSecondID, uint32_t uiObjectID)
{
    if (CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get())
        pkItems->SendAppearanceReq(uiSecondID, uiObjectID);
}

void CAppClientEffectLinks::ApplyAttackResult(const CAppAttackResult& kResult)
{
    CAppAttackResult::Apply(kResult);
}

void CAppClientEffectLinks::SplitCombatResults(CAppCombatResultList& kList, int32_t iParts, int32_t iFlag)
{
    CAppAttackResult::ApplySplit(kList, iParts, iFlag);
}

CAppEffectBase* CAppClientEffectLinks::CreateActorEffect(const char* pcFile, NiAVObject* pkNode, uint32_t /*uiOwnerID*/,
                                                         int32_t iFlag, float fScale)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    CAppEffectBase* pkEffect = pkEffects ? pkEffects->CreateActorEffect(pcFile, pkNode, 0, iFlag != 0, 1.0f) : nullptr;
    if (pkEffect && pkEffect->GetRoot())
        pkEffect->GetRoot()->SetScale(fScale);
    return pkEffect;
}

bool CAppClientEffectLinks::UpdateActorEffect(CAppEffectBase* pkEffect, float fTime, float fDelta)
{
    // The effect's update answers false once it has finished.
    return pkEffect && !pkEffect->Update(fTime, fDelta);
}

void CAppClientEffectLinks::SetActorEffectHidden(CAppEffectBase* pkEffect, bool bHidden)
{
    if (pkEffect && pkEffect->GetRoot())
        pkEffect->GetRoot()->SetAppCulled(bHidden);
}

const char* CAppClientEffectLinks::GetActorEffectName(CAppEffectBase* pkEffect)
{
    return pkEffect ? pkEffect->GetName() : nullptr;
}

void CAppClientEffectLinks::ReleaseActorEffect(CAppEffectBase* pkEffect)
{
    if (!pkEffect)
        return;
    // An actor outliving the manager still owns its effect.
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->RemoveActorEffect(pkEffect);
    else
        pkEffect->Destroy();
}

void CAppClientEffectLinks::CreateEffectOnNode(const char* pcFile, NiAVObject* pkNode, uint32_t uiOwnerID)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (pkEffects && pkNode)
        pkEffects->CreateEffectOnNode(pcFile, pkNode, false, uiOwnerID, false, false, true);
}

bool CAppClientEffectLinks::GetCameraPosition(NiVector3& kPosition)
{
    NiCamera* pkCamera = CAppTracerEffect::GetCamera();
    if (!pkCamera)
        return false;
    kPosition = pkCamera->GetWorldTranslate();
    return true;
}

bool CAppClientEffectLinks::StartWeaponTrail(const CAppFirePoints* pkPoints, bool bFourPoints,
                                             const char* const* ppcNames, bool bSecondRibbon, uint32_t uiOwnerID,
                                             float fDuration)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkEffects || !ppcNames)
        return false;
    constexpr int32_t TRAIL_PAIRS = 300;
    const TracerIndexList& kIndices = TracerIndexList::GetShared();
    CAppAfterImageTracer* pkTrail = bFourPoints ? new CAppDualAfterImageTracer(pkPoints, &kIndices, TRAIL_PAIRS)
                                                : new CAppAfterImageTracer(pkPoints, &kIndices, TRAIL_PAIRS);
    auto Name = [&](int i) { return ppcNames[i] ? ppcNames[i] : ""; };
    pkTrail->SetDuration(fDuration);
    pkTrail->SetOwnerActor(int32_t(uiOwnerID));
    pkTrail->SetShaderName(Name(0));
    pkTrail->SetTexture(Name(1));
    pkTrail->SetShaderMap(Name(2));
    if (bSecondRibbon)
    {
        pkTrail->SetSecondShaderName(Name(3));
        pkTrail->SetSecondTexture(Name(4));
        pkTrail->SetSecondShaderMap(Name(5));
        pkTrail->SetSecondStripEnabled(true);
    }
    pkEffects->AddTracerEffect(pkTrail);
    return true;
}

void CAppClientEffectLinks::ApplyPendingBuffs(CAppObjectBase* pkTarget, int32_t iSourceID)
{
    if (CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget))
        pkActor->GetBuffList().AttachCasterEffects(iSourceID);
}

namespace
{
template <std::size_t N, std::size_t M> void CopyTableText(char (&acOut)[N], const char (&acIn)[M])
{
    constexpr std::size_t uiCount = N - 1 < M ? N - 1 : M;
    std::memcpy(acOut, acIn, uiCount);
    acOut[uiCount] = '\0';
    acOut[N - 1] = '\0';
}
} // namespace

bool CAppClientEffectLinks::FindBuffData(int32_t iActType, uint16_t usIndex, bool /*bCondition*/, CAppBuffData& kOut)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppSkillActionRecord* pkAction = pkTables ? pkTables->GetSkillActionRecord(iActType, usIndex) : nullptr;
    if (!pkAction)
        return false;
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
        kOut.m_iIconValue = uint16_t(pkRes->m_kHead.m_iNumber);
        kOut.m_iIconActType = iActType;
    }
    return true;
}

bool CAppClientEffectLinks::GetItemActionEffects(int32_t iActKind, uint16_t usIndex, char (*paacFiles)[33],
                                                 char (*paacNodes)[13])
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppSkillActionRespRecord* pkRecord =
        pkTables ? pkTables->GetSkillActionRespRecord(iActKind, usIndex) : nullptr;
    if (!pkRecord)
        return false;
    for (int i = 0; i < 4; i++)
    {
        CopyTableText(paacFiles[i], pkRecord->m_akInstant[i].m_acEffectFile);
        CopyTableText(paacNodes[i], pkRecord->m_akInstant[i].m_acTargetDummy);
    }
    return true;
}

bool CAppClientEffectLinks::FindHitShake(const char* pcKey, CAppHitShakeDefinition& kOut)
{
    const CAppDamageTable* pkTable = CAppDamageTable::GetInstancePointer();
    const CAppDamageInfo* pkInfo = pkTable && pcKey ? pkTable->Find(pcKey) : nullptr;
    if (!pkInfo)
        return false;
    kOut = CAppHitShakeDefinition();
    for (const CAppDamageBone& kBone : pkInfo->m_kBones)
    {
        const char* pcName = kBone.m_kBoneName;
        kOut.m_kBones.push_back({pcName ? pcName : "", {kBone.m_fX, kBone.m_fY, kBone.m_fZ}});
    }
    kOut.m_fDuration = pkInfo->m_fTime;
    kOut.m_iType = pkInfo->m_iType;
    return true;
}

void CAppClientEffectLinks::ForgetHoveredObject(uint32_t uiObjectID)
{
    CAppTargetTracker::GetInstance()->ForgetObject(int32_t(uiObjectID));
}

void CAppClientEffectLinks::SendActRequest(int32_t iSubtype, const CAppActRequest& kRequest)
{
    CAppActMsgProtocolManager* pkAct = CAppActMsgProtocolManager::Get();
    if (!pkAct)
        return;
    const uint32_t uiSkill = uint32_t(kRequest.m_iSkill);
    const uint32_t auiValues[5] = {uint32_t(kRequest.m_aiValues[0]), uint32_t(kRequest.m_aiValues[1]),
                                   uint32_t(kRequest.m_aiValues[2]), 0, 0};
    switch (iSubtype)
    {
    case 4:
        pkAct->SendSkillToTarget(kRequest.m_ucSlot, uiSkill, uint32_t(kRequest.m_iTargetSubID),
                                 uint32_t(kRequest.m_iTargetID), auiValues[0], auiValues[1], auiValues[2]);
        break;
    case 10:
        pkAct->SendSkillToTargets(kRequest.m_ucSlot, uint8_t(uiSkill), auiValues, {});
        break;
    case 11:
    {
        const uint32_t auiArea[3] = {auiValues[0], auiValues[1], auiValues[2]};
        pkAct->SendSkillToArea(kRequest.m_ucSlot, uint8_t(uiSkill), auiArea, {});
        break;
    }
    case 12:
        pkAct->SendActToTargets(uiSkill, kRequest.m_ucSlot, auiValues, kRequest.m_kTrailing);
        break;
    case 14:
        pkAct->SendAct(uiSkill, kRequest.m_ucSlot, auiValues[0], auiValues[1]);
        break;
    default:
        break;
    }
}

uint32_t CAppClientEffectLinks::GetTargetId()
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    return pkTarget ? static_cast<uint32_t>(pkTarget->GetTargetId()) : 0xFFFFFFFFu;
}

CAppObjectBase* CAppClientEffectLinks::GetTargetObject()
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    return pkTarget ? pkTarget->GetTargetObject() : nullptr;
}

void CAppClientEffectLinks::ClearTarget()
{
    if (CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer())
        pkTarget->ClearTarget();
}

void CAppClientEffectLinks::ReleaseTarget()
{
    if (CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer())
        pkTarget->ReleaseTarget();
}

void CAppClientEffectLinks::SelectTargetById(uint32_t uiObjectID)
{
    CAppTargetInfoSystem::GetInstance()->SelectTargetById(uiObjectID);
}

int32_t CAppClientEffectLinks::GetEmblemIndex(uint32_t uiKey)
{
    const CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer();
    const CAppGuildEmblem kEmblem{uiKey};
    return pkGuild && !kEmblem.IsNone() ? pkGuild->GetEmblemNumber(kEmblem) : -1;
}

NiTexture* CAppClientEffectLinks::GetEmblemTexture(int32_t iIndex)
{
    CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer();
    return pkGuild ? pkGuild->GetEmblemTexture(iIndex) : nullptr;
}

bool CAppClientEffectLinks::TargetPanelHitTest(int16_t sX, int16_t sY)
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    return pkTarget && pkTarget->IsPointOnView(sX, sY);
}

bool CAppClientEffectLinks::SkillWindowHasSelectedSkill()
{
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    return pkWindow && pkWindow->GetSelectedSkill();
}

bool CAppClientEffectLinks::SkillWindowHasArmedSkill()
{
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    return pkWindow && pkWindow->GetArmedSkillIndex() != CAppSkillWindow::NO_SLOT;
}

void CAppClientEffectLinks::SkillWindowDisarmSkill()
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->DisarmSkill();
}

void CAppClientEffectLinks::SkillWindowCancelCasting()
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer(); pkWindow && pkWindow->IsCasting())
    {
        pkWindow->CancelCasting();
        pkWindow->SetCasting(false);
    }
}

bool CAppClientEffectLinks::SkillWindowIsCasting()
{
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    return pkWindow && pkWindow->IsCasting();
}

void CAppClientEffectLinks::SkillWindowOnCastCancelled()
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer(); pkWindow && pkWindow->IsCasting())
        pkWindow->ResetCastingBar();
}

void CAppClientEffectLinks::SkillWindowChangeCastingTime(int32_t iValue)
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->ExtendCast(static_cast<float>(iValue));
}

void CAppClientEffectLinks::SkillWindowUseSkill(uint32_t uiTargetID, int32_t iSkill, float fX, float fY, float fZ)
{
    // The avatar carries out a skill action: the current list's skill of that row executes.
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    CAppSkillList* pkList = pkWindow ? pkWindow->GetCurrentSkillList() : nullptr;
    if (!pkList)
        return;
    for (int32_t i = 0; i < pkList->GetCount(); i++)
        if (CAppSkillObjectBase* pkSkill = pkList->GetAt(i); pkSkill && pkSkill->GetSkillIndex() == iSkill)
        {
            CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
            pkWindow->ExecuteSkill(pkSkill, pkRegistry ? pkRegistry->GetObject(uiTargetID) : nullptr, fX, fY, fZ, 3, 0);
            return;
        }
}

CAppSkillObjectBase* CAppClientEffectLinks::FindLearntSkill(const char* pcCode)
{
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    return pkWindow ? pkWindow->FindLearntSkill(pcCode) : nullptr;
}

CAppSkillObjectBase* CAppClientEffectLinks::GetPetSkill(uint16_t usSkillID)
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    return pkWindow && usSkillID != 0xFFFF ? pkWindow->GetPetList()->GetAt(usSkillID) : nullptr;
}

bool CAppClientEffectLinks::GetSummonedPetSkill(int32_t iSlot, uint16_t& usSkillID)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkPet = pkInventory ? pkInventory->GetEquippedPetItem() : nullptr;
    const uint8_t* pucRecord = pkPet ? pkPet->GetPetRecord() : nullptr;
    if (!pucRecord || iSlot < 0 || iSlot >= CAppPetRecord::SKILL_SLOT_CNT)
        return false;
    const CAppPetRecord kRecord = CAppPetRecord::Read(pucRecord);
    if (kRecord.m_iCondition != CAppPetRecord::CONDITION_SUMMONED)
        return false;
    const auto sPosition = static_cast<int16_t>(kRecord.m_ausSkillSlots[iSlot]);
    usSkillID = sPosition < 0 ? 0xFFFF : static_cast<uint16_t>(sPosition);
    return true;
}

void CAppClientEffectLinks::SetSkillCasting(bool bCasting)
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->SetCasting(bCasting);
}

int32_t CAppClientEffectLinks::GetBagTotal(int32_t iItemType, uint16_t usItemIndex)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory ? pkInventory->CountBagConsumable(iItemType, static_cast<int16_t>(usItemIndex)) : 0;
}

CAppItemBase* CAppClientEffectLinks::FindFirstBagStack(int32_t iItemType, uint16_t usItemIndex)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory ? pkInventory->FindBagConsumable(iItemType, static_cast<int16_t>(usItemIndex)) : nullptr;
}

void CAppClientEffectLinks::RemoveLinkFromBagStacks(CAppLinkObjectBase* pkLink, int32_t iItemType, uint16_t usItemIndex)
{
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->DetachLinkFromConsumables(pkLink, iItemType, static_cast<int16_t>(usItemIndex));
}

int32_t CAppClientEffectLinks::GetAvatarLevel(int32_t iKind)
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow && (iKind == 0 || iKind == 1) ? pkWindow->GetLevel(iKind) : 0;
}

const CAppSkillVisualView* CAppClientEffectLinks::FindSkillVisual(const char* pcCode)
{
    const CAppSkillVisualTable* pkTable = CAppSkillVisualTable::GetInstancePointer();
    return pkTable && pcCode ? pkTable->Find(pcCode) : nullptr;
}

void CAppClientEffectLinks::StartCameraShake(const CAppCameraShakeInfo& kShake, int32_t iKind)
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    if (auto* pkCamera = pkCameras ? NiCastTo<CAppTargetCamera>(pkCameras->GetCurrentCamera()) : nullptr)
        pkCamera->StartShake(iKind, kShake);
}

bool CAppClientEffectLinks::PlayFootstepKey(const char* pcKey, const NiVector3& kPosition)
{
    CAppFootstepSound* pkFootsteps = CAppFootstepSound::GetInstancePointer();
    return pkFootsteps && pkFootsteps->OnTextKey(pcKey, kPosition);
}

void CAppClientEffectLinks::HideLandMark()
{
    if (CAppLandMarkEffectManager* pkMarks = CAppLandMarkEffectManager::GetInstancePointer())
        pkMarks->HideLandMark();
}

namespace
{
// A looping source of the sound manager; muting sets its volume to 0, deleting it stops it and takes it out.
class CAppManagedLoopSound : public CAppLoopSound
{
public:
    CAppManagedLoopSound(NiRefPtr<CAppSoundSource> spSource, float fVolume)
        : m_spSource(std::move(spSource)), m_fVolume(fVolume)
    {
    }
    ~CAppManagedLoopSound() override
    {
        m_spSource->Stop();
        if (CAppSoundManager* pkSounds = CAppSoundManager::GetInstancePointer())
            pkSounds->StopSound3D(m_spSource);
    }
    void SetMuted(bool bMuted) override { m_spSource->SetVolume(bMuted ? 0.0f : m_fVolume); }

private:
    NiRefPtr<CAppSoundSource> m_spSource;
    float m_fVolume;
};
} // namespace

std::unique_ptr<CAppLoopSound> CAppClientEffectLinks::StartLoopSound(const char* pcFile, const NiVector3& kPosition,
                                                                     bool bMuted)
{
    CAppSoundManager* pkSounds = CAppSoundManager::GetInstancePointer();
    if (!pkSounds || !pcFile || !pcFile[0])
        return nullptr;
    NiRefPtr<CAppSoundSource> spSource = pkSounds->PlayLoopSound3D(pcFile, kPosition.x, kPosition.y, kPosition.z);
    if (!spSource)
        return nullptr;
    auto spSound = std::make_unique<CAppManagedLoopSound>(std::move(spSource), pkSounds->GetEffectVolume());
    if (bMuted)
        spSound->SetMuted(true);
    return spSound;
}

NiAVObject* CAppClientEffectLinks::GetShipHitNode(CAppObjectBase* pkObject, const NiVector3* pkPoint)
{
    auto* pkShip = NiCastTo<CAppShipBase>(pkObject);
    if (!pkShip)
        return nullptr;
    NiNode* pkNode = pkPoint ? pkShip->GetNearestDamageNode(*pkPoint) : nullptr;
    return pkNode ? pkNode : pkShip->GetAttachNode(4);
}

int32_t CAppClientEffectLinks::GetProjectileTracerLength()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->GetTracerLength() > 0 ? pkOptions->GetTracerLength() : 0;
}

float CAppClientEffectLinks::GetProjectileTracerWidth()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->GetTracerWidth() > 0 ? float(pkOptions->GetTracerWidth()) : 0.0f;
}

CAppAttackProjectile* CAppClientEffectLinks::CreateProjectileEffect(const char* pcName, CAppAttackEventQueue* pkQueue,
                                                                    uint32_t uiAttackerID, int32_t iKey, int32_t iIndex,
                                                                    uint8_t ucEffectFlag)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    return pkEffects ? pkEffects->CreateProjectileEffect(pcName, pkQueue, uiAttackerID, iKey, iIndex, ucEffectFlag)
                     : nullptr;
}

void CAppClientEffectLinks::AttachNodeEffect(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (pkEffects && pkNode)
        pkEffects->CreateEffectOnNode(pcFile, pkNode, true, uiOwnerID, false, false, false);
}

void CAppClientEffectLinks::PlaySoundAt(const char* pcFile, const NiVector3& kPosition)
{
    if (CAppSoundManager* pkSounds = CAppSoundManager::GetInstancePointer())
        pkSounds->PlaySound3D(pcFile, kPosition.x, kPosition.y, kPosition.z);
}
