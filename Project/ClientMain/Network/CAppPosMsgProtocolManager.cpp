/*
 * Translates between the server's messages about placement, movement and looks and the client's
 * world objects. The handler table picks a static function by message number; those that need a
 * payload decode it first and return false when a read fails, before they change anything. Changes
 * to other objects are mostly packed into commands for the low-priority queue, while the player's
 * own avatar or ship and a few small updates are changed at once. The map-in message sets the own
 * object id, and many later handlers compare against it to tell the player from everyone else. The
 * Send methods fill small fixed-size records, with each field at an explicit offset, and pass them
 * to SendMsg.
 */
#include "CAppPosMsgProtocolManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppAreaEntryServices.h"
#include "CAppAreaNameMessage.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppChatGameServices.h"
#include "CAppExitState.h"
#include "CAppGlobalLock.h"
#include "CAppItemNetServices.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppLootingSystem.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMapMarkerStore.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetGameServices.h"
#include "CAppNetworkManager.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectStateFlags.h"
#include "CAppOceanSystem.h"
#include "CAppReservedTarget.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppShipBase.h"
#include "CAppShipMotion.h"
#include "CAppShipStatusWindow.h"
#include "CAppStageManager.h"
#include "CAppTownIdleState.h"
#include "CAppTownStage.h"
#include "CAppTutorialSystem.h"
#include "CmdChangeStage.h"
#include "CmdKeyboardMoveActor.h"
#include "CmdObject.h"
#include "CmdRecvMapOutResult.h"
#include "CmdVisualInfo.h"
#include "NiNode.h"

namespace
{
// The first factor is 360 / 65535, which turns a 16-bit heading into degrees, and the second turns
// degrees into radians. A heading of 16384 gives about 90 degrees, or 1.571.
constexpr float HEADING_TO_RADIANS = 0.005493248f * 0.017453292f;

// A u32 (a flag or an object id) followed by a position, as the placement messages carry them.
bool ReadWordAndPosition(CAppMsgReader& kReader, std::uint32_t& uiWord, NiVector3& kPosition)
{
    return kReader.U32(uiWord) && kReader.FiniteF32(kPosition.x) && kReader.FiniteF32(kPosition.y) &&
           kReader.FiniteF32(kPosition.z);
}

// Ground under an object: asked from this far above the map's height.
constexpr float GROUND_QUERY_ABOVE = 200.0f;

// Returns 0 both without a scene manager and where the map reports no ground, so the sentinel
// never ends up as an object's height. The exact float comparison works because the sentinel is a
// fixed constant that is passed through without arithmetic.
float GroundHeight(float fX, float fY)
{
    const CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    const float fHeight =
        pkScenes ? pkScenes->GetGroundHeight(fX, fY, GROUND_QUERY_ABOVE) : CAppSceneBase::NO_GROUND_HEIGHT;
    return fHeight == CAppSceneBase::NO_GROUND_HEIGHT ? 0.0f : fHeight;
}

// On land, no more other players are made once the shown and waiting ones reach the actor manager's cap.
bool LandPlayersFull()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // Outside a land world the cap does not apply, so at sea this never holds a player back.
    if (!pkStages || !pkStages->IsLandWorld())
        return false;
    CAppGlobalLockGuard kLock;
    CAppActorManager* pkActors = CAppActorManager::GetInstancePointer();
    // Waiting players count as well, because they will be shown later and would otherwise push the
    // total over the cap. With a cap of 50, 45 shown and 5 waiting already count as full.
    return pkActors && pkActors->GetUserGroup()->GetCount() + pkActors->GetWaitingCount() >= pkActors->m_uiPlayerCap;
}

// Takes the global lock for the time of the insertion only. The handlers set every field of a
// command before they call this and do not touch the command afterwards, and new ones must do the
// same, since it may run at any time once it is queued.
void PostLow(CAppCommandBase* pkCommand)
{
    CAppGlobalLockGuard kLock;
    CAppObjectCommandQueue::GetInstance()->PostLow(pkCommand);
}
} // namespace

// Several numbers share a handler: five are accepted unread, and two carry a plain result word.
// The entries are plain functions without an object, so a handler that has to send something must
// first look the manager up, as RecvEcho does.
const CAppMsgHandlerEntry CAppPosMsgProtocolManager::ms_akHandlers[] = {{5, &RecvMapIn},
                                                                        {10, &RecvCreateObject},
                                                                        {40, &RecvRemoveObject},
                                                                        {80, &RecvMoveActor},
                                                                        {9, &RecvIgnored},
                                                                        {28, &RecvIgnored},
                                                                        {56, &RecvIgnored},
                                                                        {57, &RecvIgnored},
                                                                        {91, &RecvIgnored},
                                                                        {62, &RecvPosResult},
                                                                        {161, &RecvPosResult},
                                                                        {78, &RecvRefused},
                                                                        {253, &RecvEcho},
                                                                        {102, &RecvDockEnter},
                                                                        {103, &RecvDockEnterFail},
                                                                        {50, &RecvObjectState},
                                                                        {70, &RecvWarpAvatar},
                                                                        {93, &RecvStopActor},
                                                                        {172, &RecvAreaEntered},
                                                                        {23, &RecvDropAnnounced},
                                                                        {150, &RecvMapOutResult},
                                                                        {81, &RecvMoveShip},
                                                                        {76, &RecvShipPosition},
                                                                        {89, &RecvBreakActor},
                                                                        {19, &RecvShipVisualInfo},
                                                                        {20, &RecvPlayerVisualInfo},
                                                                        {21, &RecvDropItemVisualInfo},
                                                                        {25, &RecvNPCVisualInfo},
                                                                        {27, &RecvGuardVisualInfo},
                                                                        {31, &RecvPetVisualInfo},
                                                                        {79, &RecvKeyboardMoveActor},
                                                                        {90, &RecvPooledActorPosition},
                                                                        {115, &RecvTutorialPosition},
                                                                        {171, &RecvAvatarReady},
                                                                        {173, &RecvMapObjectAdd},
                                                                        {174, &RecvMapObjectRemove},
                                                                        {175, &RecvMapObjectUpdate},
                                                                        {181, &RecvSavePointResult},
                                                                        {190, &RecvObjectValue}};

CAppPosMsgProtocolManager::CAppPosMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

// The cast is unchecked and relies on the network manager holding this class under FAMILY. The
// result is null while there is no network manager, so callers have to test it.
CAppPosMsgProtocolManager* CAppPosMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppPosMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

// Marks the manager as waiting before the ready message goes out, so the mark is already set when
// an answer comes in.
bool CAppPosMsgProtocolManager::SendStateByte()
{
    MarkWaiting();
    return SendMapReady();
}

bool CAppPosMsgProtocolManager::SendSitState(std::uint8_t ucValue)
{
    return SendMsg(8, &ucValue, 1);
}

// The second id comes first in the record and the server id follows at offset 4, in the same order
// as the parameters. Both are plain 32-bit values, so swapping them would compile without a
// warning.
bool CAppPosMsgProtocolManager::SendFollowRequest(std::uint32_t uiSecondID, std::uint32_t uiServerID)
{
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiServerID);
    return SendMsg(170, kRecord.Data(), kRecord.Size());
}

bool CAppPosMsgProtocolManager::SendSeaMoveRequest(std::uint32_t uiValue, const NiVector3& kFrom, const NiVector3& kTo)
{
    OutputDebugStringA("SendSeaMoveRequest()\n");
    // The tick is taken before the send, so it marks when the request was made, even if SendMsg
    // then fails.
    m_uiSeaMoveTick = GetTickCount();
    CAppMsgWriter<28> kRecord;
    kRecord.U32(0, uiValue);
    const float afValues[6] = {kFrom.x, kFrom.y, kFrom.z, kTo.x, kTo.y, kTo.z};
    // The value fills bytes 0 to 3, the start point 4 to 15 and the goal 16 to 27, so the last
    // float at offset 24 ends exactly at the record's 28 bytes. bit_cast keeps each float's bit
    // pattern, where a numeric cast would drop the fraction.
    for (std::uint32_t i = 0; i < 6; ++i)
        kRecord.U32(4 + 4 * i, std::bit_cast<std::uint32_t>(afValues[i]));
    return SendMsg(75, kRecord.Data(), kRecord.Size());
}

// The message number alone says what is wanted; no field is set in its one-byte record.
bool CAppPosMsgProtocolManager::SendSeaMoveStop()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(77, kRecord.Data(), kRecord.Size());
}

bool CAppPosMsgProtocolManager::SendDockEnter()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(101, kRecord.Data(), kRecord.Size());
}

// Uses the same message number and layout as SendTargetPosition, but sends the ids whatever their
// values, while that method refuses -1. A change to the layout has to be made in both.
bool CAppPosMsgProtocolManager::SendTownToDock(std::int32_t iSecondID, std::int32_t iObjectID)
{
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, static_cast<std::uint32_t>(iSecondID));
    kRecord.U32(4, static_cast<std::uint32_t>(iObjectID));
    return SendMsg(100, kRecord.Data(), kRecord.Size());
}

bool CAppPosMsgProtocolManager::RecvMapOutResult(const char* pMsg, std::uint32_t uiLength)
{
    // One command for every map-out answer, run at once outside the queue.
    static CmdRecvMapOutResult s_kCommand;
    // A body that the command does not accept ends here, so Execute does not run on an answer that
    // failed to decode.
    if (!s_kCommand.SetBody(pMsg, uiLength))
        return false;
    s_kCommand.Execute();
    return true;
}

bool CAppPosMsgProtocolManager::SendMapReady()
{
    CAppMsgWriter<1> kRecord;
    kRecord.U8(0, m_ucMapReady);
    // The record already holds the old value at this point, so the change affects later messages
    // only. From the second call on the byte is 1, whether or not the first send succeeded.
    m_ucMapReady = 1;
    return SendMsg(160, kRecord.Data(), kRecord.Size());
}

bool CAppPosMsgProtocolManager::RecvMapIn(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiValue = 0;
    std::uint32_t uiOwnID = 0;
    float afPosition[3] = {};
    std::uint16_t usHeading = 0;
    if (!kReader.U32(uiValue) || !kReader.U32(uiOwnID) || !kReader.FiniteF32(afPosition[0]) ||
        !kReader.FiniteF32(afPosition[1]) || !kReader.FiniteF32(afPosition[2]) || !kReader.U16(usHeading))
        return false;
    // The own id is set before an avatar is placed or created, because the other handlers in this
    // class recognise the player by it.
    SetAvatarObjectID(uiOwnID);
    CAppMainActorHud::SetAvatarID(uiOwnID);
    // Position and heading have to be saved before the calls below: those take no arguments, so
    // the saved values are what this handler leaves for them to place the avatar with.
    CAppMainActorHud::SetSavedPosition(NiVector3(afPosition[0], afPosition[1], afPosition[2]));
    CAppMainActorHud::SetSavedHeading(static_cast<float>(usHeading) * HEADING_TO_RADIANS);
    // At sea the character's avatar is its ship.
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // An avatar that already exists is moved and no second one is made, so a repeated map-in is
    // harmless. Without a stage manager the land avatar is created.
    if (GetAvatar())
        CAppMainActorHud::PlaceAvatar();
    else if (pkStages && pkStages->GetWorldType() == eWorldSea)
        CAppMainActorHud::CreateAvatarShip();
    else
        CAppMainActorHud::CreateLandAvatar();
    return true;
}

// Reads the full creation record first and then copies it into a CreateInfo for a queued command.
// The four bytes after x and y are skipped, and the height is taken from the local map instead, so
// the object stands on the ground this client knows.
bool CAppPosMsgProtocolManager::RecvCreateObject(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    CAppObjectFactoryBase::CreateInfo kInfo;
    std::uint32_t uiInfoWord = 0;
    std::uint8_t ucType = 0;
    std::uint16_t usRecord = 0;
    std::uint32_t uiValue = 0;
    std::uint16_t usHeading = 0;
    std::uint32_t uiPvP = 0;
    std::uint32_t uiAlignment = 0;
    std::uint8_t aucBytes[2] = {};
    std::uint32_t auiWords[4] = {};
    std::uint8_t ucLast = 0;
    float fX = 0.0f;
    float fY = 0.0f;
    if (!kReader.U32(uiInfoWord) || !kReader.U8(ucType) || !kReader.U16(usRecord) || !kReader.U32(kInfo.m_uiObjectID) ||
        !kReader.U32(kInfo.m_uiSecondID) || !kReader.U32(uiValue) || !kReader.FiniteF32(fX) || !kReader.FiniteF32(fY) ||
        !kReader.Skip(4) || !kReader.U16(usHeading) || !kReader.Skip(1) || !kReader.U32(uiPvP) ||
        !kReader.U32(uiAlignment) || !kReader.Bytes(aucBytes, 2) || !kReader.U32(auiWords[0]) ||
        !kReader.U32(auiWords[1]) || !kReader.U32(auiWords[2]) || !kReader.U32(auiWords[3]) || !kReader.U8(ucLast))
        return false;
    // Dropped and looted items are not created from this message, nor is the player's own object,
    // which RecvMapIn handles; a second object under the own id would compete with the avatar. The
    // answer is still true, because the message itself was well formed.
    if (ucType == obj_tbl_dropitem || ucType == obj_tbl_lootitem || kInfo.m_uiObjectID == GetAvatarObjectID())
        return true;
    // A player over the cap is dropped here and not kept for later, so it appears only if the
    // server announces it again.
    if (ucType == obj_tbl_player && LandPlayersFull())
        return true;
    kInfo.m_iTableType = ucType;
    kInfo.m_usTableRecord = usRecord;
    kInfo.m_uiStateFlags = uiValue;
    kInfo.m_iAppear = static_cast<std::int32_t>(uiInfoWord);
    kInfo.m_afPosition[0] = fX;
    kInfo.m_afPosition[1] = fY;
    kInfo.m_afPosition[2] = GroundHeight(fX, fY);
    // The heading stays in degrees here, unlike the radians saved in RecvMapIn, so 16384 becomes
    // about 90. Mixing up the two conversions would turn objects the wrong way.
    kInfo.m_fHeading = static_cast<float>(usHeading) * 0.005493248f;
    kInfo.m_iPvPState = static_cast<std::int32_t>(uiPvP);
    kInfo.m_iAlignmentPoints = static_cast<std::int32_t>(uiAlignment);
    // Each maximum comes before its current value on the wire: maximum HP, HP, maximum MP, MP.
    kInfo.m_iMaxHP = static_cast<std::int32_t>(auiWords[0]);
    kInfo.m_iHP = static_cast<std::int32_t>(auiWords[1]);
    kInfo.m_iMaxMP = static_cast<std::int32_t>(auiWords[2]);
    kInfo.m_iMP = static_cast<std::int32_t>(auiWords[3]);
    kInfo.m_iSex = aucBytes[0];
    kInfo.m_iAppearance0 = aucBytes[1];
    kInfo.m_iAppearance11 = ucLast;
    CmdCreateObject* pkCommand = new CmdCreateObject;
    pkCommand->SetCreateInfo(kInfo);
    PostLow(pkCommand);
    return true;
}

// Removal goes through the same low-priority queue as creation and does not act on the object
// directly, so it does not overtake a creation by being carried out here at once.
bool CAppPosMsgProtocolManager::RecvRemoveObject(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiValue = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(uiValue))
        return false;
    CmdRemoveObject* pkCommand = new CmdRemoveObject;
    pkCommand->SetFields(uiObjectID, uiValue);
    PostLow(pkCommand);
    return true;
}

bool CAppPosMsgProtocolManager::RecvMoveActor(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t auiValues[3] = {};
    float afPosition[3] = {};
    std::uint32_t uiValue = 0;
    std::uint8_t ucFlag = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(auiValues[0]) || !kReader.U32(auiValues[1]) ||
        !kReader.U32(auiValues[2]) || !kReader.FiniteF32(afPosition[0]) || !kReader.FiniteF32(afPosition[1]) ||
        !kReader.FiniteF32(afPosition[2]) || !kReader.U32(uiValue) || !kReader.U8(ucFlag))
        return false;
    if (uiObjectID == GetAvatarObjectID())
    {
        // The own character walks by the player's input; only a move the server drives applies, at once.
        CAppAvatarActor* pkAvatar = GetAvatarActor();
        // Without a server-driven move the message is accepted and dropped; applying it would pull
        // the character away from where the player's keys have taken it.
        if (pkAvatar && pkAvatar->GetServerMoveByte() != 0)
        {
            // This command lives on the stack because it is finished before the function returns.
            // The one for other actors is made with new, as it has to outlive this call in the
            // queue.
            CmdMoveActor kCommand;
            kCommand.SetFields(uiObjectID, auiValues, NiVector3(afPosition[0], afPosition[1], afPosition[2]), uiValue,
                               ucFlag);
            kCommand.Execute();
        }
        return true;
    }
    CmdMoveActor* pkCommand = new CmdMoveActor;
    pkCommand->SetFields(uiObjectID, auiValues, NiVector3(afPosition[0], afPosition[1], afPosition[2]), uiValue,
                         ucFlag);
    PostLow(pkCommand);
    return true;
}

// Steers a ship towards a target in the sea plane. The 40-byte record holds the id at 0, the
// target's x and y at 16 and 20, the final heading at 28, the speed word at 32 and the turn rate
// in degrees at 36; the rest is skipped. The own ship takes only speed and turn rate from it,
// while another ship also gets a destination heading and its arrived flag.
bool CAppPosMsgProtocolManager::RecvMoveShip(const char* pMsg, std::uint32_t uiLength)
{
    // The own ship's speed from a course is at most the sea's top speed.
    constexpr std::uint32_t MAX_SHIP_SPEED = static_cast<std::uint32_t>(CAppAvatarShip::MAX_SPEED);
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    float afTarget[2] = {};
    float fFinalHeading = 0.0f;
    std::uint32_t uiValue = 0;
    float fTurnDegrees = 0.0f;
    if (!kReader.U32(uiObjectID) || !kReader.Skip(12) || !kReader.FiniteF32(afTarget[0]) ||
        !kReader.FiniteF32(afTarget[1]) || !kReader.Skip(4) || !kReader.FiniteF32(fFinalHeading) ||
        !kReader.U32(uiValue) || !kReader.FiniteF32(fTurnDegrees))
        return false;
    const float fTurnRate = fTurnDegrees * 0.017453292f;
    const NiVector3 kTarget(afTarget[0], afTarget[1], 0.0f);
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstance();
    // The player's own ship keeps the course its control steers from the keys; the server's course brings its
    // speed (the word at 32), at which it sails on from where its hull is, and its turn rate. The ship status window
    // and the ship control HUD's speed bar show that speed.
    if (uiObjectID == GetAvatarObjectID())
    {
        CAppAvatarShip* pkOwn = GetAvatarShip();
        CAppShipMotion* pkOwnMotion = pkOwn ? pkOwn->GetShipMotion() : nullptr;
        // While the ship or its model is not there yet the message is accepted without effect,
        // since there is no hull position to sail on from.
        if (!pkOwnMotion || !pkOwn->GetNode())
            return true;
        // The limit is applied while the value is still unsigned, so a word with its top bit set
        // counts as very large and is cut to the top speed, and cannot turn into a negative speed.
        const float fSpeed = static_cast<float>(std::min<std::uint32_t>(uiValue, MAX_SHIP_SPEED));
        // Passing the hull's present position and heading keeps the ship from jumping. A turn rate
        // of zero or less in the message leaves the present rate in force.
        pkOcean->MoveShip(uiObjectID, kTarget, pkOwn->GetNode()->GetTranslate(), pkOwnMotion->GetHeading(), fSpeed,
                          fTurnRate > 0.0f ? fTurnRate : pkOwnMotion->GetTurnRate());
        CAppShipStatusWindow::GetInstance()->SetCurrentSpeed(fSpeed);
        return true;
    }
    CAppShipBase* pkShip = nullptr;
    {
        CAppGlobalLockGuard kLock;
        CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
        pkShip = pkRegistry ? NiCastTo<CAppShipBase>(pkRegistry->GetObject(uiObjectID)) : nullptr;
    }
    if (!pkShip || !pkShip->GetNode() || !pkShip->GetShipMotion())
        return true;
    NiVector3 kGap = kTarget - pkShip->GetNode()->GetTranslate();
    // Only the distance across the water counts; a hull that sits above or below zero would
    // otherwise never seem close to its target.
    kGap.z = 0.0f;
    const float fHalf = kGap.Length() * 0.5f;
    CAppShipMotion* pkMotion = pkShip->GetShipMotion();
    float fSteering = fTurnRate;
    float fSpeed = pkMotion->GetSpeed();
    // Half the gap is compared with 1, so the ship counts as under way while it is more than 2
    // units from the target, and as arrived at 2 or less.
    if (fHalf > 1.0f)
    {
        // A ship sails along (-sin h, -cos h): the heading that points it at the target.
        pkShip->SetDestHeading(std::atan2(-kGap.x, -kGap.y));
        // Distant targets raise the turn rate, and the server's rate is the lower bound. A gap of
        // 1000 gives 500 * 0.003 = 1.5, which beats 10 degrees (0.175); a gap of 40 gives only
        // 0.06, so the 0.175 is used.
        fSteering = std::max(fHalf * 0.003f, fTurnRate);
        pkShip->SetArrived(false);
        // A ship at rest would be handed on with speed 0 and stay where it is, so it is set to
        // full speed and the speed is read again. For other ships the message's speed word is not
        // used.
        if (fSpeed <= 0.0f)
        {
            pkShip->SetFullSpeed();
            fSpeed = pkMotion->GetSpeed();
        }
    }
    else
    {
        // Near the target the direction of the gap says little, so the ship turns to the heading
        // the server names for the end of the course.
        pkShip->SetDestHeading(fFinalHeading);
        pkShip->SetArrived(true);
    }
    pkMotion->SetMode(1);
    // The sea control steers it from where its hull is towards the target.
    pkOcean->MoveShip(uiObjectID, kTarget, pkShip->GetNode()->GetTranslate(), pkMotion->GetHeading(), fSpeed,
                      fSteering);
    return true;
}

bool CAppPosMsgProtocolManager::RecvShipPosition(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiFlag = 0;
    NiVector3 kPosition(0.0f, 0.0f, 0.0f);
    if (!ReadWordAndPosition(kReader, uiFlag, kPosition))
        return false;
    CAppAvatarShip* pkShip = GetAvatarShip();
    // A zero flag leaves the ship where it is, and a message that comes before the ship exists is
    // accepted and dropped.
    if (uiFlag == 0 || !pkShip)
        return true;
    // The ship and its motion each hold a position, so both are set; if only the ship were moved,
    // the motion would go on from the old place.
    pkShip->SetPosition(kPosition);
    if (CAppShipMotion* pkMotion = pkShip->GetShipMotion())
        pkMotion->SetPosition(kPosition);
    return true;
}

bool CAppPosMsgProtocolManager::RecvBreakActor(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    NiVector3 kPosition(0.0f, 0.0f, 0.0f);
    if (!ReadWordAndPosition(kReader, uiObjectID, kPosition))
        return false;
    if (uiObjectID == GetAvatarObjectID())
    {
        if (CAppObjectBase* pkAvatar = GetAvatar())
        {
            // The saved position moves along with the avatar, so a later placement from the saved
            // values does not take it back to an older spot.
            CAppMainActorHud::SetSavedPosition(kPosition);
            pkAvatar->SetPosition(kPosition);
        }
        return true;
    }
    // Others are stopped through the queue here, while RecvPooledActorPosition calls BreakActor
    // directly under the lock.
    CmdBreakActor* pkCommand = new CmdBreakActor;
    pkCommand->SetInfo(uiObjectID, kPosition, 1);
    PostLow(pkCommand);
    return true;
}

// Reports success without looking at the payload, so these numbers count as handled and a change
// in their length has no effect.
bool CAppPosMsgProtocolManager::RecvIgnored(const char*, std::uint32_t)
{
    return true;
}

// False stands for two cases that the caller cannot tell apart: a message too short to hold the
// result word, and a result other than 0.
bool CAppPosMsgProtocolManager::RecvPosResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    return kReader.U32(uiResult) && uiResult == 0;
}

// Reports failure whatever the payload holds, since the arrival of this number is itself the
// refusal.
bool CAppPosMsgProtocolManager::RecvRefused(const char*, std::uint32_t)
{
    return false;
}

bool CAppPosMsgProtocolManager::SendEcho(std::uint32_t uiValue)
{
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiValue);
    return SendMsg(254, kRecord.Data(), kRecord.Size());
}

// Sends the received word back unchanged under number 254. The && chain stops at the first
// failure, so nothing is sent when the word could not be read or no manager is found.
bool CAppPosMsgProtocolManager::RecvEcho(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiValue = 0;
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    auto* pkManager =
        pkNetwork ? static_cast<CAppPosMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
    return kReader.U32(uiValue) && pkManager && pkManager->SendEcho(uiValue);
}

bool CAppPosMsgProtocolManager::SendTargetPosition(std::int32_t iValue1, std::int32_t iValue2)
{
    // Either id being -1 stops the request before a record is built, and false tells the caller
    // that nothing was sent.
    if (iValue1 == -1 || iValue2 == -1)
        return false;
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, static_cast<std::uint32_t>(iValue1));
    kRecord.U32(4, static_cast<std::uint32_t>(iValue2));
    return SendMsg(100, kRecord.Data(), kRecord.Size());
}

// The fields are packed without padding: the first at 0, the 16-bit one at 4 and the byte at 6,
// which makes 7 bytes. A plain struct with these types would normally be padded to 8.
bool CAppPosMsgProtocolManager::SendUsePortal(std::int32_t iFirst, std::uint16_t usSecond, std::uint8_t ucThird)
{
    CAppMsgWriter<7> kRecord;
    kRecord.U32(0, static_cast<std::uint32_t>(iFirst));
    kRecord.U16(4, usSecond);
    kRecord.U8(6, ucThird);
    return SendMsg(110, kRecord.Data(), kRecord.Size());
}

bool CAppPosMsgProtocolManager::SendSavePoint(std::int32_t iNpcSecondID, std::int32_t iNpcObjectID,
                                              const char* pcAreaText)
{
    constexpr std::uint32_t AREA_BYTES = 10;
    CAppMsgWriter<8 + AREA_BYTES> kRecord;
    kRecord.U32(0, static_cast<std::uint32_t>(iNpcSecondID));
    kRecord.U32(4, static_cast<std::uint32_t>(iNpcObjectID));
    const std::size_t uiLength = pcAreaText ? std::strlen(pcAreaText) : 0;
    // At most nine bytes of text are copied into the ten-byte field, so the text never reaches the
    // field's last byte. An area text of eleven characters such as "as1_field01" is sent as
    // "as1_field".
    const std::uint32_t uiCopy = static_cast<std::uint32_t>(uiLength < AREA_BYTES - 1 ? uiLength : AREA_BYTES - 1);
    // A null or empty text skips the copy, which also keeps a null pointer away from Put.
    if (uiCopy > 0)
        kRecord.Put(8, pcAreaText, uiCopy);
    return SendMsg(180, kRecord.Data(), kRecord.Size());
}

// Moves the player from the town to the dock by way of the town's exit state. All conditions are
// checked before the first change, so a false result leaves the stage as it was: the current stage
// must be a town in its idle state, the current map must be known and the stage must have an exit
// state.
bool CAppPosMsgProtocolManager::RecvDockEnter(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiFlag = 0;
    if (!kReader.U32(uiFlag))
        return false;
    if (uiFlag == 0)
        return true;
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    if (!NiCastTo<CAppTownStage>(pkStage))
        return false;
    CAppStageStateBase* pkIdle = pkStage->GetCurrentState();
    if (!NiCastTo<CAppTownIdleState>(pkIdle) || !CAppNetGameServices::Get()->IsCurrentMapKnown())
        return false;
    CAppExitState* pkExit = NiCastTo<CAppExitState>(pkStage->FindState(CAppStageBase::eExit));
    if (!pkExit)
        return false;
    // The idle state is told to give way to the exit state, and the stage change is attached to
    // that exit state as its pending command and not queued here. Both halves are needed: without
    // the command the exit state would have no dock to lead to.
    pkIdle->SetNextStateID(CAppStageBase::eExit);
    pkIdle->SetUpdateState(eChangeState);
    CmdChangeStage* pkCommand = new CmdChangeStage;
    pkCommand->SetTarget(eStageDock, 0, NiRefString("map_dock"));
    pkExit->SetPendingCommand(pkCommand);
    pkStages->SetEntryMode(2);
    return true;
}

bool CAppPosMsgProtocolManager::RecvDockEnterFail(const char* pMsg, std::uint32_t uiLength)
{
    // The dock asks for a naval level of five.
    constexpr std::uint32_t LEVEL_TOO_LOW = 24;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiCode = 0;
    if (!kReader.U32(uiCode))
        return false;
    // Only this code produces a text for the player; other codes are accepted silently. The "5"
    // fills in the level that the message names.
    if (uiCode == LEVEL_TOO_LOW)
        CAppChatGameServices::Get()->ShowMessage("IMPOSSIBLELEVEL_MSG2", {"5"});
    return true;
}

namespace
{
// The world object of a server id: the avatar for the own id, else the registry's (under the global lock, which
// the caller holds).
CAppObjectBase* FindServerObject(std::uint32_t uiObjectID)
{
    if (uiObjectID == GetAvatarObjectID())
        return GetAvatar();
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
}
} // namespace

bool CAppPosMsgProtocolManager::RecvObjectState(const char* pMsg, std::uint32_t uiLength)
{
    // Death comes with its act message, which plays it.
    constexpr std::uint32_t DEAD = 2;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiFlags = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(uiFlags))
        return false;
    // One set bit drops the whole update, along with any other flags in it: 6 (4 + 2) is skipped,
    // while 5 (4 + 1) goes through.
    if (uiFlags & DEAD)
        return true;
    // The lock covers both the lookup and the update, as FindServerObject expects, so the object
    // found is still the one being changed.
    CAppGlobalLockGuard kLock;
    UpdateObjectStateFlags(FindServerObject(uiObjectID), uiFlags, -1);
    return true;
}

bool CAppPosMsgProtocolManager::RecvWarpAvatar(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiFlag = 0;
    NiVector3 kPosition(0.0f, 0.0f, 0.0f);
    if (!ReadWordAndPosition(kReader, uiFlag, kPosition))
        return false;
    // A missing avatar is reported as a failure, while a zero flag below is a valid answer that
    // moves nothing.
    if (!GetAvatar())
        return false;
    if (uiFlag == 0)
        return true;
    // Area names arriving while the avatar is moved wait for the stage to be ready again.
    if (CAppAreaNameMessage* pkAreaName = CAppAreaNameMessage::GetInstancePointer())
        pkAreaName->SetNotReady();
    // The reserved target and the land mark belong to the place the avatar is leaving, so both are
    // cleared before it is moved.
    if (CAppReservedTarget* pkReserved = CAppReservedTarget::GetInstancePointer())
        pkReserved->Clear();
    if (CAppLandMarkEffectManager* pkMarker = CAppLandMarkEffectManager::GetInstancePointer())
        pkMarker->HideLandMark();
    // The saved position is updated together with the avatar, or a later placement from the saved
    // values would undo the warp.
    CAppMainActorHud::SetSavedPosition(kPosition);
    GetAvatar()->SetPosition(kPosition);
    return true;
}

bool CAppPosMsgProtocolManager::RecvDropAnnounced(const char* pMsg, std::uint32_t uiLength)
{
    CAppDropEntry kEntry;
    if (!kEntry.Decode(pMsg, uiLength))
        return false;
    CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstance();
    // The drop is stored as pending in either case, and this has to come first: ApplyPendingDrops
    // is given only the object's id and has to find the entry already stored.
    pkLoot->AddPendingDrop(kEntry);
    // A corpse takes its drops at once; a living object keeps them waiting for its death.
    CAppObjectBase* pkObject = FindServerObject(kEntry.m_uiObjectID);
    if (pkObject && CAppObjectBase::IsDead(pkObject))
        pkLoot->ApplyPendingDrops(kEntry.m_uiObjectID);
    return true;
}

bool CAppPosMsgProtocolManager::RecvDropItemVisualInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint8_t ucKind = 0;
    std::uint16_t usIndex = 0;
    std::uint16_t usValue = 0;
    std::uint16_t usIcon = 0;
    std::uint32_t uiMoney = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U8(ucKind) || !kReader.U16(usIndex) || !kReader.U16(usValue) ||
        !kReader.U16(usIcon) || !kReader.U32(uiMoney))
        return false;
    // The 16-bit field is signed on the wire, so 0xFFFF has to reach the command as -1 and not as
    // 65535.
    const std::int16_t sValue = static_cast<std::int16_t>(usValue);
    CmdRecvDropItemVisualInfo* pkCommand = new CmdRecvDropItemVisualInfo;
    pkCommand->SetInfo(uiObjectID, ucKind, usIndex, &sValue, usIcon, static_cast<std::int32_t>(uiMoney));
    PostLow(pkCommand);
    return true;
}

bool CAppPosMsgProtocolManager::RecvAreaEntered(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    CAppAreaNameMessage::Entry kEntry;
    if (!kReader.U8(kEntry.m_ucDiscovery) || !kReader.U8(kEntry.m_ucType))
        return false;
    // The code is a text of at most twelve bytes, not always terminated.
    const std::uint32_t uiCode = std::min(kReader.Remaining(), CAppAreaNameMessage::CODE_SIZE);
    if (uiCode == 0 || !kReader.Bytes(kEntry.m_acCode, uiCode))
        return false;
    // A code of full length puts the terminator at index CODE_SIZE, so the buffer has to be one
    // byte larger than that limit.
    kEntry.m_acCode[uiCode] = '\0';
    // A newly discovered area is entered in the map table first. If that fails the handler ends
    // here, and neither the area's name nor its colours change.
    if (kEntry.m_ucDiscovery)
    {
        CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
        if (!pkMaps || !pkMaps->AddExploredArea(kEntry.m_acCode))
            return false;
    }
    CAppAreaNameMessage::GetInstance()->OnAreaEntered(kEntry, CAppAreaNameMessage::SHOW_SECONDS);
    // The environment takes the area's colour row (water, fog, ambient, background).
    if (CAppAreaEntryServices* pkEnvironment = CAppAreaEntryServices::Get())
        pkEnvironment->OnAreaEntered(kEntry.m_acCode);
    return true;
}

// Stops the actor where this client currently shows it, so it does not jump. The second word is
// read only to make sure that the message is complete. An id that is unknown or no actor, or an
// actor without a model, changes nothing.
bool CAppPosMsgProtocolManager::RecvStopActor(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiValue = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(uiValue))
        return false;
    CAppGlobalLockGuard kLock;
    CAppActorBase* pkActor = NiCastTo<CAppActorBase>(FindServerObject(uiObjectID));
    if (pkActor && pkActor->GetNode())
        pkActor->StopAt(pkActor->GetNode()->GetTranslate(), false);
    return true;
}

namespace
{
// The name fields of the look messages: 38 bytes (19 units) for ship and guild names, 54 for a character name,
// 52 for a pet record's name.
constexpr std::uint32_t LOOK_NAME_BYTES = 38;
// The fixed field widths are in bytes, and ReadName halves them: 54 bytes are 27 UTF-16 units.
constexpr std::uint32_t CHARACTER_NAME_BYTES = 54;
// Used for both names in the pet message, the pet's and its owner's, although the owner's name has
// a 54-byte field in the player message.
constexpr std::uint32_t PET_NAME_BYTES = 52;
// A look message's guild grade when it names no guild (its flag word is 0).
constexpr std::uint32_t NO_GUILD_GRADE = 5;
// The land speed a keyboard step's speed byte of 100 percent stands for, and how far ahead of its position a
// step aims, in seconds of walking (the player's own steps look as far ahead).
constexpr float LAND_BASE_SPEED = 400.0f;
constexpr float KEY_STEP_SECONDS = 2.0f;
// A marker record of the current map goes to its list of the marker store (kept once per map and list); a
// record shorter than its 1281 bytes is refused.
bool StoreMapMarkers(std::int32_t iList, const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < CAppMapMarkerStore::RECORD_SIZE)
        return false;
    CAppMapMarkerStore::GetInstance()->Store(iList, reinterpret_cast<const std::uint8_t*>(pMsg), uiLength);
    return true;
}

// A UTF-16 field of the message as text, or false when the message ends inside it.
bool ReadName(CAppMsgReader& kReader, std::uint32_t uiBytes, std::string& kOut)
{
    // The whole field is consumed however short the name in it is, so the next read starts at the
    // right offset. When the message is too short the output string is left untouched.
    const char* pcField = kReader.Span(uiBytes);
    if (!pcField)
        return false;
    kOut = ReadWireName(pcField, uiBytes / 2);
    return true;
}
} // namespace

// Decodes a 74-byte look record and queues it. The guild name sits in the middle, and the flag
// that says whether there is a guild comes only after it, so the grade can be settled only once
// everything has been read.
bool CAppPosMsgProtocolManager::RecvShipVisualInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    CmdRecvShipVisualInfo::Info kInfo;
    std::uint16_t usA = 0;
    std::uint16_t usB = 0;
    std::uint32_t auiWords[3] = {};
    std::uint8_t ucC = 0;
    std::uint32_t uiGrade = 0;
    std::uint32_t uiFlag = 0;
    std::uint8_t aucValues[2] = {};
    std::uint32_t uiGuildValue = 0;
    if (!kReader.U32(kInfo.m_uiObjectID) || !kReader.U16(usA) || !kReader.U16(usB) || !kReader.U32(auiWords[0]) ||
        !kReader.U32(auiWords[1]) || !kReader.U32(auiWords[2]) || !kReader.U8(ucC) || !kReader.Skip(1) ||
        !kReader.U32(uiGrade) || !ReadName(kReader, LOOK_NAME_BYTES, kInfo.m_kGuildName) || !kReader.U32(uiFlag) ||
        !kReader.Bytes(aucValues, 2) || !kReader.U32(uiGuildValue))
        return false;
    // A hull of -1 is sent on as 0.
    kInfo.m_sValueA = usA == 0xFFFF ? 0 : static_cast<std::int16_t>(usA);
    // Unlike the value before it, this one is passed on without a replacement, so 0xFFFF arrives
    // as -1.
    kInfo.m_sValueB = static_cast<std::int16_t>(usB);
    kInfo.m_iMaxHP = static_cast<std::int32_t>(auiWords[0]);
    // The order here differs from the creation message: maximum HP, then MP, then HP.
    kInfo.m_iMP = static_cast<std::int32_t>(auiWords[1]);
    kInfo.m_iHP = static_cast<std::int32_t>(auiWords[2]);
    kInfo.m_iValueC = ucC;
    // Without a guild the transmitted grade is ignored and 5 is used, so whatever the server left
    // in that field has no effect.
    kInfo.m_iGrade = static_cast<std::int32_t>(uiFlag == 0 ? NO_GUILD_GRADE : uiGrade);
    // The two bytes are taken in reverse: the second one on the wire goes to m_iValueD and the
    // first to m_iValueE.
    kInfo.m_iValueD = aucValues[1];
    kInfo.m_iValueE = aucValues[0];
    kInfo.m_iGuildValue = static_cast<std::int32_t>(uiGuildValue);
    auto* pkCommand = new CmdRecvShipVisualInfo;
    pkCommand->SetInfo(kInfo);
    PostLow(pkCommand);
    return true;
}

// Decodes 122 bytes with two name fields of different widths, the guild's with 38 bytes and the
// character's with 54. A wrong width for the first would shift the flag, the guild value and the
// character name after it.
bool CAppPosMsgProtocolManager::RecvPlayerVisualInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint16_t usA = 0;
    std::uint8_t aucClass[2] = {};
    std::uint32_t auiLooks[2] = {};
    std::uint8_t aucValues[2] = {};
    std::uint32_t uiGrade = 0;
    std::string kGuildName;
    std::uint32_t uiFlag = 0;
    std::uint32_t uiGuildValue = 0;
    std::string kName;
    if (!kReader.U32(uiObjectID) || !kReader.U16(usA) || !kReader.Bytes(aucClass, 2) || !kReader.U32(auiLooks[0]) ||
        !kReader.U32(auiLooks[1]) || !kReader.Bytes(aucValues, 2) || !kReader.U32(uiGrade) ||
        !ReadName(kReader, LOOK_NAME_BYTES, kGuildName) || !kReader.U32(uiFlag) || !kReader.U32(uiGuildValue) ||
        !ReadName(kReader, CHARACTER_NAME_BYTES, kName))
        return false;
    auto* pkCommand = new CmdRecvPlayerVisualInfo;
    // The argument order is not the wire order: the two look words are read fourth and fifth but
    // passed last. As with ships, a zero flag replaces the grade by 5.
    pkCommand->SetInfo(uiObjectID, static_cast<std::int16_t>(usA), aucClass[0], aucClass[1], aucValues[0], aucValues[1],
                       static_cast<std::int32_t>(uiFlag == 0 ? NO_GUILD_GRADE : uiGrade), kGuildName.c_str(),
                       static_cast<std::int32_t>(uiGuildValue), kName.c_str(), auiLooks[0], auiLooks[1]);
    PostLow(pkCommand);
    return true;
}

bool CAppPosMsgProtocolManager::RecvNPCVisualInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t auiWords[3] = {};
    if (!kReader.U32(auiWords[0]) || !kReader.U32(auiWords[1]) || !kReader.U32(auiWords[2]))
        return false;
    auto* pkCommand = new CmdRecvNPCVisualInfo;
    // The third word is cut to its low 16 bits, so 0x00010005 arrives as 5.
    pkCommand->SetInfo(auiWords[0], static_cast<std::int32_t>(auiWords[1]), static_cast<std::uint16_t>(auiWords[2]));
    PostLow(pkCommand);
    return true;
}

// The value is reinterpreted as signed, so 0xFFFFFFFF reaches the command as -1.
bool CAppPosMsgProtocolManager::RecvGuardVisualInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiValue = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(uiValue))
        return false;
    auto* pkCommand = new CmdVisualInfoGuard;
    pkCommand->SetInfo(uiObjectID, static_cast<std::int32_t>(uiValue));
    PostLow(pkCommand);
    return true;
}

// The record is 112 bytes long: the id, then a 52-byte name and a 16-bit value for the pet, and
// the same pair for its owner.
bool CAppPosMsgProtocolManager::RecvPetVisualInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::string kPetName;
    std::uint16_t usPetValue = 0;
    std::string kOwnerName;
    std::uint16_t usOwnerValue = 0;
    if (!kReader.U32(uiObjectID) || !ReadName(kReader, PET_NAME_BYTES, kPetName) || !kReader.U16(usPetValue) ||
        !ReadName(kReader, PET_NAME_BYTES, kOwnerName) || !kReader.U16(usOwnerValue))
        return false;
    auto* pkCommand = new CmdVisualInfoPet;
    pkCommand->SetInfo(uiObjectID, kPetName.c_str(), usPetValue, kOwnerName.c_str(), usOwnerValue);
    PostLow(pkCommand);
    return true;
}

// Turns another player's keyboard step into a walk towards a point ahead of it. The record holds
// id, position, direction, a word and three bytes, of which the second is the speed in percent.
bool CAppPosMsgProtocolManager::RecvKeyboardMoveActor(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    NiVector3 kPosition(0.0f, 0.0f, 0.0f);
    NiVector3 kDirection(0.0f, 0.0f, 0.0f);
    std::uint32_t uiValue = 0;
    std::uint8_t aucBytes[3] = {};
    if (!ReadWordAndPosition(kReader, uiObjectID, kPosition) || !kReader.FiniteF32(kDirection.x) ||
        !kReader.FiniteF32(kDirection.y) || !kReader.FiniteF32(kDirection.z) || !kReader.U32(uiValue) ||
        !kReader.Bytes(aucBytes, 3))
        return false;
    // The own steps come from the local keys, so an echo of them from the server must not be
    // applied a second time.
    if (uiObjectID == GetAvatarObjectID())
        return true;
    const float fSpeed = static_cast<float>(aucBytes[1]) * LAND_BASE_SPEED / 100.0f;
    // The step aims along the direction as far as the player's own steps do.
    const float fLength = kDirection.Length();
    // Scaling to length 1 makes the reach depend on speed alone and not on how long a direction
    // was sent. A zero direction stays zero, which avoids a division by zero and makes the step
    // aim at its own position.
    const NiVector3 kUnit = fLength > 0.0f ? kDirection * (1.0f / fLength) : NiVector3(0.0f, 0.0f, 0.0f);
    // A speed byte of 100 gives 400 and a point 800 units ahead; 50 gives 200 and 400 units.
    const NiVector3 kTo = kPosition + kUnit * (fSpeed * KEY_STEP_SECONDS);
    CmdKeyboardMoveActor kCommand;
    kCommand.SetFields(uiObjectID, kPosition, kTo, static_cast<float>(uiValue), aucBytes[2], fSpeed, aucBytes[0] != 0,
                       false);
    CAppGlobalLockGuard kLock;
    // The step runs at once and not through the queue, so the lock has to be held here around the
    // whole command.
    kCommand.Execute();
    return true;
}

bool CAppPosMsgProtocolManager::RecvPooledActorPosition(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    NiVector3 kPosition(0.0f, 0.0f, 0.0f);
    if (!ReadWordAndPosition(kReader, uiObjectID, kPosition))
        return false;
    // BreakActor is called directly, without a command, so the lock is taken here; it has to stay
    // in place until the call returns.
    CAppGlobalLockGuard kLock;
    BreakActor(uiObjectID, kPosition);
    return true;
}

// The payload is not read, since the arrival of the message is the signal. The area names recorded
// as shown are cleared too, if the name display exists.
bool CAppPosMsgProtocolManager::RecvTutorialPosition(const char*, std::uint32_t)
{
    CAppTutorialSystem::GetInstance()->SetPositionReached();
    if (CAppAreaNameMessage* pkAreaName = CAppAreaNameMessage::GetInstancePointer())
        pkAreaName->ClearShown();
    return true;
}

bool CAppPosMsgProtocolManager::RecvAvatarReady(const char*, std::uint32_t)
{
    CAppMainActorHud::SetAvatarReady(true);
    return true;
}

bool CAppPosMsgProtocolManager::RecvMapObjectAdd(const char* pMsg, std::uint32_t uiLength)
{
    return StoreMapMarkers(CAppMapMarkerStore::LIST_NPC, pMsg, uiLength);
}

// In spite of its name nothing is taken out: like its two neighbours it stores a complete marker
// record, here in the store's second list. The three handlers differ only in the list they choose.
bool CAppPosMsgProtocolManager::RecvMapObjectRemove(const char* pMsg, std::uint32_t uiLength)
{
    return StoreMapMarkers(CAppMapMarkerStore::LIST_2, pMsg, uiLength);
}

bool CAppPosMsgProtocolManager::RecvMapObjectUpdate(const char* pMsg, std::uint32_t uiLength)
{
    return StoreMapMarkers(CAppMapMarkerStore::LIST_3, pMsg, uiLength);
}

bool CAppPosMsgProtocolManager::RecvSavePointResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    // A refused save point is a valid answer, so it returns true, but the status window stays as
    // it was and the player gets no text from here.
    if (uiResult != 0)
        return true;
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
    // The success is also passed over silently while the current map is unknown, because the
    // status window needs its code.
    if (!pkMap)
        return true;
    const char* pcMapCode = pkMap->GetMapCode();
    // The area the player stands in names the save point.
    const CAppAreaNameMessage* pkAreaName = CAppAreaNameMessage::GetInstancePointer();
    const char* pcArea = pkAreaName ? pkAreaName->GetAreaCodeText() : "";
    // Only the first three characters count, so every map code that starts with "as1" goes to
    // entry 0 with "SAVEPOINT_MSG5"; all others go to entry 1 with "SAVEPOINT_MSG2".
    const bool bFirst = std::strncmp(pcMapCode, "as1", 3) == 0;
    CAppCharacterStatusWindow::GetInstance()->SetSavePoint(bFirst ? 0 : 1, pcArea, pcMapCode);
    CAppChatGameServices::Get()->ShowMessage(bFirst ? "SAVEPOINT_MSG5" : "SAVEPOINT_MSG2", {});
    return true;
}

bool CAppPosMsgProtocolManager::RecvObjectValue(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiValue = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(uiValue))
        return false;
    CAppGlobalLockGuard kLock;
    // An id that is not in the world is accepted without effect. The lock is held across lookup
    // and change, so the object cannot be swapped out between the two by code that takes the same
    // lock.
    if (CAppObjectBase* pkObject = FindServerObject(uiObjectID))
        pkObject->SetValueWord(uiValue);
    return true;
}
