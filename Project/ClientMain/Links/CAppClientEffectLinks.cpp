/*
 * Answers what the scene, the combat code and the item and skill code ask of the rest of the
 * client, by passing each call on to the manager that owns the matter. One file-level object is
 * registered under three service interfaces by Install and taken back by Uninstall, and both also
 * switch the separate link classes for ships, parties, fishing, objects, the ship game and area
 * entry. The class declares no data of its own: managers are looked up at the time of the call,
 * and where a lookup is tested and finds nothing, the answer is a neutral one such as false, zero,
 * null or no action. Outgoing avatar moves are packed into fixed-size byte buffers and leave
 * through one replaceable function pointer, while skill requests and weapon-set changes go through
 * their own protocol managers.
 */
#include "CAppClientEffectLinks.h"
#include "CAppClientAreaEntryLinks.h"
#include "CAppClientFishingLinks.h"
#include "CAppClientObjectLinks.h"
#include "CAppClientPartyLinks.h"
#include "CAppClientShipGameLinks.h"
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
#include "CAppClientCameraShake.h"
#include "CAppCollisionMesh.h"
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
#include "CAppMoveAgent.h"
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
#include "CAppUnansweredServices.h"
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
// The one instance, registered by address as three different base classes. Static storage keeps
// those pointers valid between Install and Uninstall, so nobody has to own or delete it.
CAppClientEffectLinks s_kLinks;

// The action request gate's moves go out on the position family of the one connection.
bool SendPositionMessage(uint8_t ucSubtype, const void* pvPayload, uint16_t usLength)
{
    // The header is the family byte 5 followed by the subtype. Without a network manager the
    // result is false and nothing is sent.
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    const BYTE aucHeader[2] = {5, ucSubtype};
    return pkNetwork && pkNetwork->Send(0, 0, aucHeader, pvPayload, usLength);
}

// Never null: it starts at the default and SetPositionSender replaces a null with the default. The
// send methods below rely on this and call it unchecked.
CAppClientEffectLinks::PositionSender s_pfnPositionSender = &SendPositionMessage;

// Copies the floats as raw bytes in the machine's own byte order. The caller provides room for
// four bytes per value; memcpy also spares the byte buffer from having to be aligned for floats.
void PutFloats(uint8_t* pucAt, const float* pfValues, size_t uiCount)
{
    std::memcpy(pucAt, pfValues, uiCount * sizeof(float));
}
} // namespace

void CAppClientEffectLinks::SetPositionSender(PositionSender pfnSender)
{
    // Takes effect for every later position message. Uninstall does not touch this pointer, so a
    // replaced sender stays until this is called again with null.
    s_pfnPositionSender = pfnSender ? pfnSender : &SendPositionMessage;
}

void CAppClientEffectLinks::SendSitState(uint8_t ucSeated)
{
    // The payload is the parameter's own byte, which lives only until this method returns, so a
    // sender has to use or copy it during the call.
    s_pfnPositionSender(SIT_STATE, &ucSeated, 1);
}

void CAppClientEffectLinks::SendWeaponSet(uint8_t ucSlot)
{
    // This goes through the link family and not through s_pfnPositionSender, so replacing the
    // position sender does not redirect weapon-set changes.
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
        // Busy sets two separate states, the hold on weapon changes and the lock on the weapon
        // slots. Both have to be undone below, or the player stays unable to change weapons.
        pkInventory->SetWeaponChangeHeld(true);
        pkInventory->SetWeaponSlotsLocked(true);
        return;
    }
    // The slots are unlocked before the weapon lock is released, because the release can send a
    // held set change, which then finds the slots already open.
    pkInventory->SetWeaponSlotsLocked(false);
    pkInventory->ReleaseWeaponLock();
}

void CAppClientEffectLinks::SendMove(const float* pfValues)
{
    // Seven floats of four bytes fill the 28 bytes exactly. pfValues must point to at least seven
    // readable floats; it is not checked, and a change to the count needs the same change to
    // CLICK_MOVE_LENGTH.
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
    // Scaling by the inverse length gives a unit vector: from (0, 0, 0) to (3, 4, 0) the length is
    // 5 and the direction (0.6, 0.8, 0). Two equal positions give length 0 and would divide by
    // zero, so they send a zero direction instead.
    kDirection = fLength > 0.0f ? kDirection * (1.0f / fLength) : NiVector3(0.0f, 0.0f, 0.0f);
    // Six floats take bytes 0 to 23 and the three single bytes follow at 24, 25 and 26, which
    // makes the 27 of KEY_MOVE_LENGTH.
    uint8_t aucPayload[KEY_MOVE_LENGTH];
    const float afValues[6] = {kPosition.x, kPosition.y, kPosition.z, kDirection.x, kDirection.y, kDirection.z};
    PutFloats(aucPayload, afValues, 6);
    // The casts keep only the low eight bits. A negative heading travels as its two's complement
    // byte, so -1 is sent as 255, and the two values must lie within a byte to arrive unchanged.
    aucPayload[24] = static_cast<uint8_t>(cHeading);
    aucPayload[25] = static_cast<uint8_t>(iValue1);
    aucPayload[26] = static_cast<uint8_t>(iValue2);
    s_pfnPositionSender(KEY_MOVE, aucPayload, sizeof(aucPayload));
}

void CAppClientEffectLinks::SendStopPosition(const NiVector3& kPosition)
{
    // Only the three coordinates are sent, 12 bytes in all, with no direction or heading.
    uint8_t aucPayload[STOP_LENGTH];
    const float afValues[3] = {kPosition.x, kPosition.y, kPosition.z};
    PutFloats(aucPayload, afValues, 3);
    s_pfnPositionSender(STOP_POSITION, aucPayload, sizeof(aucPayload));
}

void CAppClientEffectLinks::Install()
{
    // The same object is passed three times, and each call converts it to a different base class.
    // An interface added to the class needs its own line here and a matching one in Uninstall, or
    // its callers never reach this object.
    CAppSceneHooks::SetHooks(&s_kLinks);
    SetCombatServices(&s_kLinks);
    SetItemSkillServices(&s_kLinks);
    CAppClientShipLinks::Install();
    CAppClientPartyLinks::Install();
    CAppClientFishingLinks::Install();
    CAppClientObjectLinks::Install();
    CAppClientShipGameLinks::Install();
    CAppClientAreaEntryLinks::Install();
}

void CAppClientEffectLinks::Uninstall()
{
    // Null takes this object out of each registration. The topic links go in the same order as
    // they were installed, not in reverse, so none of them should count on another still being
    // there.
    CAppSceneHooks::SetHooks(nullptr);
    SetCombatServices(nullptr);
    SetItemSkillServices(nullptr);
    CAppClientShipLinks::Uninstall();
    CAppClientPartyLinks::Uninstall();
    CAppClientFishingLinks::Uninstall();
    CAppClientObjectLinks::Uninstall();
    CAppClientShipGameLinks::Uninstall();
    CAppClientAreaEntryLinks::Uninstall();
}

bool CAppClientEffectLinks::IsActionRequestPending()
{
    const CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstancePointer();
    // A missing gate counts as no pending request, so callers are not held up by it.
    return pkGate && pkGate->IsRequestPending();
}

void CAppClientEffectLinks::MoveAvatarTo(const NiVector3& kPosition)
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->MoveToPosition(kPosition);
}

bool CAppClientEffectLinks::UseArmedOrQueuedSkill()
{
    // The armed skill once both its timers ran out, else the armed pet skill, on the current target.
    CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer();
    // False means that no skill was fired from here. The target is optional for both kinds of
    // skill.
    if (!pkSkills)
        return false;
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    CAppObjectBase* pkTarget = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    if (pkSkills->IsArmedSkillReady())
    {
        // Without a target the id is 0xFFFFFFFF. The result is true once the skill has been handed
        // over, whatever FireArmedSkill makes of it, so the pet skill is not tried in the same
        // call.
        pkSkills->FireArmedSkill(pkTarget ? pkTarget->GetObjectID() : 0xFFFFFFFFu);
        return true;
    }
    return pkSkills->FireArmedPetSkill(pkTarget);
}

bool CAppClientEffectLinks::RunDeferredKey()
{
    CAppInputController* pkInput = CAppInputController::GetInstancePointer();
    // -1 marks that no key is kept; false then tells the caller that there was nothing to run.
    if (!pkInput || pkInput->GetPendingKey() == -1)
        return false;
    // A key that is no binding is dropped as well: the step ran either way.
    if (!pkInput->ReplayPendingKey())
        pkInput->SetPendingKey(-1);
    return true;
}

bool CAppClientEffectLinks::RunDeferredWeaponSet()
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // False only says that no set was waiting. Once one was, the result is true even if the
    // request below is refused again.
    if (!pkInven || pkInven->GetPendingWeaponSet() == CAppInventorySystem::NO_WEAPON_SET)
        return false;
    // Cleared before the request, so that a request still refused (the avatar busy again) keeps its set pending.
    const int32_t iSet = pkInven->GetPendingWeaponSet();
    pkInven->SetPendingWeaponSet(CAppInventorySystem::NO_WEAPON_SET);
    pkInven->RequestWeaponSet(iSet);
    return true;
}

void CAppClientEffectLinks::ContinueAction(CAppObjectBase* pkTarget, int32_t iKind, CAppSkillObjectBase* pkSkill,
                                           const NiVector3& kPosition)
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->ExecuteAction(pkTarget, iKind, pkSkill ? pkSkill->GetSkillIndex() : -1, kPosition.x, kPosition.y,
                                kPosition.z, 0);
}

void CAppClientEffectLinks::RequestAttack(CAppObjectBase* pkTarget)
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor(); pkAvatar && pkTarget)
        pkAvatar->RequestAction(pkTarget, 0, -1, FLT_MAX, FLT_MAX, FLT_MAX);
}

void CAppClientEffectLinks::AttachActorGroups(NiAVObject* pkActorGroup)
{
    // The cast yields null both for a null group and for an object that is not a node; in either
    // case nothing is attached.
    NiNode* pkGroup = NiCastTo<NiNode>(pkActorGroup);
    if (!pkGroup)
        return;
    // Both managers are used without a null check, so they must exist before a scene attaches its
    // groups.
    CAppActorManager::GetInstance()->AttachGroups(pkGroup);
    CAppGroundObjectManager::GetInstance()->AttachToScene(pkGroup);
}

void CAppClientEffectLinks::AttachShips(NiAVObject* pkActorGroup, NiAVObject* pkControlGroup)
{
    // The ships the sea factory makes hang under the actor group, so every ship in sight draws; the ship
    // control's battle-mode markers under the control group.
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstance();
    // The two groups are treated differently: ships are attached only to a valid node, while
    // SetModeRoot is called in any case and receives null when the control group is missing or no
    // node.
    if (NiNode* pkGroup = NiCastTo<NiNode>(pkActorGroup))
        pkOcean->AttachShipGroups(pkGroup);
    pkOcean->GetUserShipControl().SetModeRoot(NiCastTo<NiNode>(pkControlGroup));
}

void CAppClientEffectLinks::AttachEffectRoots(NiAVObject* pkActorGroup, NiAVObject* pkEffectGroup)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkEffects)
        return;
    // The cast results are not checked here, so a missing group reaches the effect manager as
    // null. The effect group carries the general effects and the actor group the node effects'
    // root.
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

void CAppClientEffectLinks::RemovePointLightsFromModels(CAppSceneBase* pkScene)
{
    // The two model caches are independent, so one that does not exist does not keep the other
    // from restoring its shaders for this scene.
    if (CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstancePointer())
        pkResources->RestoreSceneShaders(pkScene);
    if (CAppItemModelResourceManager* pkItems = CAppItemModelResourceManager::GetInstancePointer())
        pkItems->RestoreSceneShaders(pkScene);
}

bool CAppClientEffectLinks::GetPlayerPosition(NiVector3& kPosition) const
{
    CAppObjectBase* pkAvatar = GetAvatar();
    NiNode* pkNode = pkAvatar ? pkAvatar->GetNode() : nullptr;
    // Without an avatar or its scene node kPosition is left as it was, so callers have to test the
    // result before using it.
    if (!pkNode)
        return false;
    // This is the node's world translation as of its last scene-graph update, not a position taken
    // from the move agent.
    kPosition = pkNode->GetWorldTranslate();
    return true;
}

float CAppClientEffectLinks::GetLandHeight(float fX, float fY) const
{
    const CAppPathEngine* pkPaths = CAppPathEngine::GetInstance();
    // The query point's height is passed as 0. Without a path engine the result is also 0, which a
    // caller cannot tell from ground that really lies at height 0.
    return pkPaths ? pkPaths->GetHeight(NiVector3(fX, fY, 0.0f)) : 0.0f;
}

void CAppClientEffectLinks::LoadCollisionMesh(const char* pcPath)
{
    // A file that cannot be read leaves the map without walls; the path engine reports its own mesh.
    if (pcPath)
        CAppCollisionMesh::GetInstance()->Load(pcPath);
}

uint32_t CAppClientEffectLinks::GetCollisionEdgeCount() const
{
    // Valid indices for GetCollisionEdge run from 0 to one below this count, for as long as the
    // mesh is not loaded again.
    return static_cast<uint32_t>(CAppCollisionMesh::GetInstance()->GetSegmentCount());
}

void CAppClientEffectLinks::GetCollisionEdge(uint32_t uiIndex, float& fX0, float& fY0, float& fX1, float& fY1) const
{
    const float* pfSegment = CAppCollisionMesh::GetInstance()->GetSegment(static_cast<int32_t>(uiIndex));
    // When there is no such segment the four outputs keep their old values, and no error is
    // returned, so callers should stay below GetCollisionEdgeCount.
    if (!pfSegment)
        return;
    // A segment is four floats in a row: x and y of one end, then x and y of the other. Walls have
    // no height here.
    fX0 = pfSegment[0];
    fY0 = pfSegment[1];
    fX1 = pfSegment[2];
    fY1 = pfSegment[3];
}

bool CAppClientEffectLinks::FindStandPoint(const NiVector3& kStart, const NiVector3& kEnd, float fClearance,
                                           bool bNearEnd, NiVector3& kPoint) const
{
    // The walls are the collision mesh's; the path engine says whether the avatar's agent may stand at a crossing.
    const CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(GetAvatar());
    const CAppMoveAgent* pkAgent = pkAvatar ? pkAvatar->GetMoveAgent() : nullptr;
    // The crossing is tested for the avatar's own path agent, so without an avatar or agent there
    // is no answer. On every false result kPoint stays unchanged.
    if (!pkAgent)
        return false;
    const NiVector3* pkCrossing =
        CAppCollisionMesh::GetInstance()->FindWallCrossing(pkAgent->GetMeshAgent(), kStart, kEnd, fClearance, bNearEnd);
    if (!pkCrossing)
        return false;
    // Copied out by value, so the caller does not hold on to the pointer the collision mesh
    // returned.
    kPoint = *pkCrossing;
    return true;
}

void CAppClientEffectLinks::AttachGroundObjects(NiAVObject* pkEffectGroup)
{
    // The same root that AttachActorGroups hangs under the actor group is placed under the effect
    // group here. A group that is no node is passed on as null.
    CAppGroundObjectManager::GetInstance()->AttachToScene(NiCastTo<NiNode>(pkEffectGroup));
}

bool CAppClientEffectLinks::IsGrassOptionOn() const
{
    ReportNotBuilt(CAppUnanswered::eGrassOption);
    return true;
}

void CAppClientEffectLinks::SetViewDistances(int32_t iGroup, float fLevel2, float fLevel1, float fBase)
{
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        pkOptions->SetCullingDistances(iGroup, fLevel2, fLevel1, fBase);
}

void CAppClientEffectLinks::SetTreeSwitchDistances(float fLevel2, float fLevel1, float fBase)
{
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        pkOptions->SetTreeSwitchDistances(fLevel2, fLevel1, fBase);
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
    // Without the game options the bars count as switched off; IsCameraShakeOn answers in the same
    // way.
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
    // This is the one place that works out the answer for both IsSeaWorld overloads. Without a
    // stage manager it is false.
    return pkStages && pkStages->IsSeaWorld();
}

bool CAppClientEffectLinks::IsLandWorld()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // Also false without a stage manager, so sea and land can both be false at once; neither may
    // be taken as the opposite of the other.
    return pkStages && pkStages->IsLandWorld();
}

void CAppClientEffectLinks::ShowMessage(const char* pcKey)
{
    if (CAppStringTable* pkTable = CAppStringTable::GetInstancePointer())
        CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->GetEntry(pcKey));
}

bool CAppClientEffectLinks::IsPartyMember(const CAppObjectBase* pkObject)
{
    // Membership is decided by object id, not by the pointer. A null object is no member.
    return pkObject && CAppPartyServices::Get().PartyIsMember(pkObject->GetObjectID());
}

void CAppClientEffectLinks::ApplyPendingBuffs(CAppObjectBase* pkTarget, int32_t iSourceID)
{
    // Only actors have the buff list used here; for null or another kind of object the cast gives
    // null and nothing starts.
    if (CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget))
        pkActor->GetBuffList().AttachCasterEffects(iSourceID);
}

void CAppClientEffectLinks::SendActRequest(int32_t iSubtype, const CAppActRequest& kRequest)
{
    CAppActMsgProtocolManager* pkAct = CAppActMsgProtocolManager::Get();
    if (!pkAct)
        return;
    const uint32_t uiSkill = uint32_t(kRequest.m_iSkill);
    // The request holds three values but the list calls take five, so the last two are filled with
    // zeros. Negative values wrap to unsigned: -1 goes out as 0xFFFFFFFF.
    const uint32_t auiValues[5] = {uint32_t(kRequest.m_aiValues[0]), uint32_t(kRequest.m_aiValues[1]),
                                   uint32_t(kRequest.m_aiValues[2]), 0, 0};
    switch (iSubtype)
    {
    case 4:
        // The target's sub id comes before its id. Both have the same type, so an exchange would
        // compile without a warning.
        pkAct->SendSkillToTarget(kRequest.m_ucSlot, uiSkill, uint32_t(kRequest.m_iTargetSubID),
                                 uint32_t(kRequest.m_iTargetID), auiValues[0], auiValues[1], auiValues[2]);
        break;
    case 10:
        // Subtypes 10 and 11 pass the skill as a single byte, so its index has to be within 0 to
        // 255 there; 4, 12 and 14 hand over all 32 bits.
        pkAct->SendSkillToTargets(kRequest.m_ucSlot, uint8_t(uiSkill), auiValues, {});
        break;
    case 11:
    {
        const uint32_t auiArea[3] = {auiValues[0], auiValues[1], auiValues[2]};
        pkAct->SendSkillToArea(kRequest.m_ucSlot, uint8_t(uiSkill), auiArea, {});
        break;
    }
    case 12:
        // Here and in subtype 14 the skill comes before the slot, the reverse of 4, 10 and 11.
        // Only this subtype forwards the request's trailing data.
        pkAct->SendActToTargets(uiSkill, kRequest.m_ucSlot, auiValues, kRequest.m_kTrailing);
        break;
    case 14:
        pkAct->SendAct(uiSkill, kRequest.m_ucSlot, auiValues[0], auiValues[1]);
        break;
    default:
        // Other subtypes are dropped without a message; a new kind of request needs its own case
        // above.
        break;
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
    // 0xFFFF is the id GetSummonedPetSkill reports for an empty slot, so it is turned away before
    // it can be used as a list position.
    return pkWindow && usSkillID != 0xFFFF ? pkWindow->GetPetList()->GetAt(usSkillID) : nullptr;
}

bool CAppClientEffectLinks::GetSummonedPetSkill(int32_t iSlot, uint16_t& usSkillID)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkPet = pkInventory ? pkInventory->GetEquippedPetItem() : nullptr;
    const uint8_t* pucRecord = pkPet ? pkPet->GetPetRecord() : nullptr;
    // Covers a missing inventory, pet item or record in one test, together with a slot outside 0
    // to SKILL_SLOT_CNT - 1, which would read past the slot array below.
    if (!pucRecord || iSlot < 0 || iSlot >= CAppPetRecord::SKILL_SLOT_CNT)
        return false;
    const CAppPetRecord kRecord = CAppPetRecord::Read(pucRecord);
    if (kRecord.m_iCondition != CAppPetRecord::CONDITION_SUMMONED)
        return false;
    // The stored slot is read as signed, and every negative value becomes the one empty mark: 5
    // stays 5, while 0xFFFF (-1) and 0x8000 (-32768) both give 0xFFFF.
    const auto sPosition = static_cast<int16_t>(kRecord.m_ausSkillSlots[iSlot]);
    usSkillID = sPosition < 0 ? 0xFFFF : static_cast<uint16_t>(sPosition);
    // True with 0xFFFF means that the pet is out but this slot is empty; false means that there is
    // no summoned pet or no such slot, and usSkillID is then unchanged.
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
    // The inventory takes the item index as signed 16 bits, so 0xFFFF arrives there as -1. The two
    // bag methods below convert it in the same way.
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
    // Kinds other than 0 and 1 give 0 and never reach the window, so 0 stands for an unknown
    // level.
    return pkWindow && (iKind == 0 || iKind == 1) ? pkWindow->GetLevel(iKind) : 0;
}

void CAppClientEffectLinks::StartCameraShake(const CAppCameraShakeInfo& kShake, int32_t iKind)
{
    // The helper takes the kind first and the shake second, the reverse of this method's own
    // parameters.
    ShakeCurrentTargetCamera(iKind, kShake);
}
