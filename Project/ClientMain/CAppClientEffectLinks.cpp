/*
 * Connects the object, scene, combat, item-skill and ship code to the client's managers through
 * one shared object. Install registers that object for all five roles and Uninstall puts null in
 * its place. A call from one of those systems looks up its manager at that moment and passes the
 * request on; where a manager may be absent, the call does nothing or returns a default. Movement
 * requests go to the action request gate, while the Send functions pack position messages into
 * byte payloads and pass them to a replaceable sender.
 */
#include "CAppClientEffectLinks.h"

#include "AppGameAccessors.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppActionRequestGate.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppActorResourceData.h"
#include "CAppAttackResult.h"
#include "CAppEffectManager.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGameOptions.h"
#include "CAppItemModelResourceManager.h"
#include "CAppNetworkManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPathEngine.h"
#include "CAppSceneOcean.h"
#include "CAppSoundManager.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppTargetTracker.h"
#include "CAppTutorialSystem.h"
#include "NiNode.h"
#include "NiVector3.h"

#include <cstring>

namespace
{
// A static object, so the pointers handed out by Install stay valid while the program runs.
CAppClientEffectLinks s_kLinks;

// The action request gate's moves go out on the position family of the one connection.
bool SendPositionMessage(uint8_t ucSubtype, const void* pvPayload, uint16_t usLength)
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    const BYTE aucHeader[2] = {5, ucSubtype};
    // Without a network manager the message is dropped and the result is false. The header carries
    // the message family, 5, followed by the subtype.
    return pkNetwork && pkNetwork->Send(0, 0, aucHeader, pvPayload, usLength);
}

// The sender is never null, as SetPositionSender swaps null for the default, so the Send functions
// call it unchecked.
CAppClientEffectLinks::PositionSender s_pfnPositionSender = &SendPositionMessage;

void PutFloats(uint8_t* pucAt, const float* pfValues, size_t uiCount)
{
    // memcpy writes the floats in the machine's own byte order and puts no alignment demand on the
    // byte buffer. The caller must provide room for uiCount * 4 bytes.
    std::memcpy(pucAt, pfValues, uiCount * sizeof(float));
}
} // namespace

void CAppClientEffectLinks::SetPositionSender(PositionSender pfnSender)
{
    // Passing null restores the network sender, which lets a caller undo its own replacement.
    s_pfnPositionSender = pfnSender ? pfnSender : &SendPositionMessage;
}

void CAppClientEffectLinks::SendSitState(uint8_t ucSeated)
{
    // The payload is the parameter itself, so its address is good only until this call returns.
    s_pfnPositionSender(SIT_STATE, &ucSeated, 1);
}

void CAppClientEffectLinks::SendMove(const float* pfValues)
{
    uint8_t aucPayload[CLICK_MOVE_LENGTH];
    // Seven floats fill 28 bytes. The sender gets the whole array, so CLICK_MOVE_LENGTH has to
    // match that layout.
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
    // Two equal positions give length 0, and the test avoids dividing by it: the direction is then
    // all zeros. Otherwise an offset of (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0).
    kDirection = fLength > 0.0f ? kDirection * (1.0f / fLength) : NiVector3(0.0f, 0.0f, 0.0f);
    uint8_t aucPayload[KEY_MOVE_LENGTH];
    const float afValues[6] = {kPosition.x, kPosition.y, kPosition.z, kDirection.x, kDirection.y, kDirection.z};
    PutFloats(aucPayload, afValues, 6);
    // The six floats take bytes 0 to 23, so the single bytes start at 24 and KEY_MOVE_LENGTH must
    // be at least 27. A negative heading keeps its bit pattern: -1 is sent as 255.
    aucPayload[24] = static_cast<uint8_t>(cHeading);
    // Only the low eight bits of the two values are sent, so 256 would arrive as 0.
    aucPayload[25] = static_cast<uint8_t>(iValue1);
    aucPayload[26] = static_cast<uint8_t>(iValue2);
    s_pfnPositionSender(KEY_MOVE, aucPayload, sizeof(aucPayload));
}

void CAppClientEffectLinks::SendStopPosition(const NiVector3& kPosition)
{
    uint8_t aucPayload[STOP_LENGTH];
    const float afValues[3] = {kPosition.x, kPosition.y, kPosition.z};
    // Only the position is sent, three floats in 12 bytes.
    PutFloats(aucPayload, afValues, 3);
    s_pfnPositionSender(STOP_POSITION, aucPayload, sizeof(aucPayload));
}

void CAppClientEffectLinks::Install()
{
    // The same object is registered under five interfaces. A registration added here needs its
    // counterpart in Uninstall, or that system would keep calling this object afterwards.
    SetObjectServices(&s_kLinks);
    CAppSceneHooks::SetHooks(&s_kLinks);
    SetCombatServices(&s_kLinks);
    SetItemSkillServices(&s_kLinks);
    SetShipServices(&s_kLinks);
}

void CAppClientEffectLinks::Uninstall()
{
    SetObjectServices(nullptr);
    CAppSceneHooks::SetHooks(nullptr);
    SetCombatServices(nullptr);
    SetItemSkillServices(nullptr);
    SetShipServices(nullptr);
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
    // Without a gate the request is skipped, yet the result stays true, so the caller goes on with
    // the walk. A nonzero ucRun is sent as exactly 1.0.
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
    // Stat 30 alone has a value here, LAND_RUN_SPEED; other indexes read 0.
    return iStat == 30 ? LAND_RUN_SPEED : 0;
}

bool CAppClientEffectLinks::FindOrLoadActorResource(int32_t iType, uint16_t usRecord)
{
    CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstance();
    // Load runs only when Find fails, so a resource already present isn't loaded again. The result
    // is false only if both fail.
    return pkResources->Find(iType, usRecord) || pkResources->Load(iType, usRecord);
}

float CAppClientEffectLinks::GetActorCullingDistance()
{
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        return pkOptions->GetActorCullingDistance();
    // Before the options exist, the base class supplies the distance.
    return CAppObjectServices::GetActorCullingDistance();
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

void CAppClientEffectLinks::RemovePointLightsFromModels(CAppSceneBase* pkScene)
{
    // The two managers are handled independently, so if one is missing the other still restores
    // its shaders for the scene.
    if (CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstancePointer())
        pkResources->RestoreSceneShaders(pkScene);
    if (CAppItemModelResourceManager* pkItems = CAppItemModelResourceManager::GetInstancePointer())
        pkItems->RestoreSceneShaders(pkScene);
}

bool CAppClientEffectLinks::GetPlayerPosition(NiVector3& kPosition) const
{
    CAppObjectBase* pkAvatar = GetAvatar();
    NiNode* pkNode = pkAvatar ? pkAvatar->GetNode() : nullptr;
    // Both a missing avatar and an avatar without a node end here. kPosition is left untouched, so
    // callers must check the result before using it.
    if (!pkNode)
        return false;
    kPosition = pkNode->GetWorldTranslate();
    return true;
}

float CAppClientEffectLinks::GetLandHeight(float fX, float fY) const
{
    const CAppPathEngine* pkPaths = CAppPathEngine::GetInstance();
    // The height is looked up from x and y, with z passed as 0. A result of 0 can also mean that
    // there is no path engine.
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

// The cast to const selects the const overload below. Without it the call would pick this same
// non-const function and recurse without end.
bool CAppClientEffectLinks::IsSeaWorld()
{
    // The combat services ask the same question as the scene hooks.
    return static_cast<const CAppClientEffectLinks*>(this)->IsSeaWorld();
}

bool CAppClientEffectLinks::IsShowHPBarOn()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    // Without options the bar counts as switched off.
    return pkOptions && pkOptions->GetBool(CAppGameOptions::eShowHpMpBar);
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

// Holds the actual test for both overloads. Without a stage manager it returns false.
bool CAppClientEffectLinks::IsSeaWorld() const
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsSeaWorld();
}

bool CAppClientEffectLinks::IsLandWorld()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // This isn't the opposite of IsSeaWorld: without a stage manager both return false.
    return pkStages && pkStages->IsLandWorld();
}

void CAppClientEffectLinks::ShowMessage(const char* pcKey)
{
    // The key is looked up in the string table and the entry found is dispatched. Without the
    // table nothing is shown.
    if (CAppStringTable* pkTable = CAppStringTable::GetInstancePointer())
        CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->GetEntry(pcKey));
}

// Unlike the overload that takes a flag, this one passes a fixed false, so the effect doesn't
// loop.
void CAppClientEffectLinks::CreateEffectAt(const char* pcFile, const NiVector3& kPosition)
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->CreateEffectAt(pcFile, kPosition, false);
}

void CAppClientEffectLinks::AttachEffect(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    // A null node is ignored here, so callers may pass an object's node without testing it first.
    if (pkEffects && pkNode)
        pkEffects->CreateEffectOnNode(pcFile, pkNode, true, uiOwnerID, false, false, false);
}

// The node plays no part: removal goes by file name alone and isn't limited to the effect on one
// node.
void CAppClientEffectLinks::RemoveEffect(const char* pcFile, NiNode* /*pkNode*/)
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->RemoveEffectsByName(pcFile);
}

void CAppClientEffectLinks::PlaySound3D(const char* pcFile, const NiVector3& kPosition)
{
    if (CAppSoundManager* pkSounds = CAppSoundManager::GetInstancePointer())
        pkSounds->PlaySound3D(pcFile, kPosition.x, kPosition.y, kPosition.z);
}

void CAppClientEffectLinks::ApplyResult(const CAppShipResult& kResult)
{
    // Ship results are copied into the common attack result so that both take the same route
    // through Apply. Several fields change names on the way: the hit kind becomes the display
    // kind, and the three extra fields become the effect act type, the effect skill index and the
    // second amount.
    CAppAttackResult kApplied;
    kApplied.m_iAttackerID = kResult.m_iAttackerID;
    kApplied.m_iTargetID = kResult.m_iTargetID;
    kApplied.m_iDamage = kResult.m_iDamage;
    kApplied.m_iPartNumber = kResult.m_iPartNumber;
    kApplied.m_iDisplayKind = kResult.m_iHitKind;
    kApplied.m_iResultCode = kResult.m_iResultCode;
    kApplied.m_iEffectActType = kResult.m_iExtraKind;
    kApplied.m_usEffectSkillIndex = kResult.m_usExtraValue;
    kApplied.m_iSecondAmount = kResult.m_iExtraAmount;
    CAppAttackResult::Apply(kApplied);
}

float CAppClientEffectLinks::GetProjectileEffectDistance()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    // The option is converted to float; without options the base class supplies the distance.
    return pkOptions ? static_cast<float>(pkOptions->GetProjectileEffectDistance())
                     : CAppShipServices::GetProjectileEffectDistance();
}

int32_t CAppClientEffectLinks::GetWorldType()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // A world type of 0 is also the answer when there is no stage manager.
    return pkStages ? pkStages->GetWorldType() : 0;
}

// The caller provides room for four pointers. They are filled only when the class letter is known;
// otherwise the result is false and apcOut is left as it was.
bool CAppClientEffectLinks::GetShipGunKeys(char cClass, const char* apcOut[4])
{
    // The sea scene's ship-gun names come in fours (fire effect, fire sound, damage effect, damage sound) for
    // the size classes S, M, B and G.
    static constexpr char CLASSES[] = {'S', 'M', 'B', 'G'};
    for (uint32_t i = 0; i < 4; i++)
    {
        if (CLASSES[i] != cClass)
            continue;
        // The position in CLASSES picks the group of four: 'M' is at 1, so it reads names 4 to 7,
        // and 'G' at 3 reads 12 to 15. Changing the order of the letters would pair classes with
        // the wrong names.
        for (uint32_t j = 0; j < 4; j++)
            apcOut[j] = CAppSceneOcean::GetShipGunName(i * 4 + j);
        return true;
    }
    return false;
}

void CAppClientEffectLinks::ForgetHoveredObject(uint32_t uiObjectID)
{
    // The tracker takes signed ids, so the id is converted and keeps its bit pattern.
    CAppTargetTracker::GetInstance()->ForgetObject(int32_t(uiObjectID));
}

void CAppClientEffectLinks::SendActRequest(int32_t iSubtype, const CAppActRequest& kRequest)
{
    CAppActMsgProtocolManager* pkAct = CAppActMsgProtocolManager::Get();
    if (!pkAct)
        return;
    const uint32_t uiSkill = uint32_t(kRequest.m_iSkill);
    // The request supplies the first three values and the last two are zero, because subtypes 10
    // and 12 pass an array of five.
    const uint32_t auiValues[5] = {uint32_t(kRequest.m_aiValues[0]), uint32_t(kRequest.m_aiValues[1]),
                                   uint32_t(kRequest.m_aiValues[2]), 0, 0};
    // The subtype chooses the send function, and the argument order differs between them: 4, 10
    // and 11 take the slot before the skill, 12 and 14 the skill before the slot.
    switch (iSubtype)
    {
    case 4:
        // The sub id goes ahead of the target id. Both are unsigned 32-bit values here, so the
        // compiler wouldn't notice if they were swapped.
        pkAct->SendSkillToTarget(kRequest.m_ucSlot, uiSkill, uint32_t(kRequest.m_iTargetSubID),
                                 uint32_t(kRequest.m_iTargetID), auiValues[0], auiValues[1], auiValues[2]);
        break;
    case 10:
        // The skill is cut to one byte here and for subtype 11, so 300 would be sent as 44. The
        // other subtypes pass all 32 bits.
        pkAct->SendSkillToTargets(kRequest.m_ucSlot, uint8_t(uiSkill), auiValues, {});
        break;
    case 11:
    {
        // The area call gets an array of just three values, without the two zeros.
        const uint32_t auiArea[3] = {auiValues[0], auiValues[1], auiValues[2]};
        pkAct->SendSkillToArea(kRequest.m_ucSlot, uint8_t(uiSkill), auiArea, {});
        break;
    }
    case 12:
        pkAct->SendActToTargets(uiSkill, kRequest.m_ucSlot, auiValues, {});
        break;
    case 14:
        // Only the first two values are used; the third is dropped.
        pkAct->SendAct(uiSkill, kRequest.m_ucSlot, auiValues[0], auiValues[1]);
        break;
    // Other subtypes send nothing, and the caller isn't told.
    default:
        break;
    }
}
