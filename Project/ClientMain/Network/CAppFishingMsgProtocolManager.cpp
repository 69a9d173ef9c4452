/*
 * Translates between fishing messages and the client's fishing, avatar and loot objects. Requests
 * are packed into fixed-size records and sent, while arriving subtypes are routed by the handler
 * table to static functions. Actions that name a fisher are turned into commands on the command
 * queue; the other answers act at once on the fishing system, the avatar's fishing state or the
 * loot window. A catch is first kept and shown, then answered by a loot request, and the result of
 * that request closes the window.
 */
#include "CAppFishingMsgProtocolManager.h"

#include <cmath>
#include <cstring>

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppCommandQueue.h"
#include "CAppFishingState.h"
#include "CAppFishingSystem.h"
#include "CAppLootingSystem.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CmdFishing.h"

namespace
{
// Copies the bits unchanged, because the record writer is given floats as u32 values. 1.0f becomes
// 0x3F800000; a plain cast would send 1 and lose fractions. memcpy avoids the undefined behaviour
// of reading a float through an integer pointer.
std::uint32_t FloatBits(float fValue)
{
    std::uint32_t uiBits = 0;
    std::memcpy(&uiBits, &fValue, sizeof uiBits);
    return uiBits;
}

// The fisher and the float's point of subtypes 3, 4 and 8 (and the head of 5's record).
template <class T> bool PostAction(const char* pMsg, std::uint32_t uiLength)
{
    // T needs a default constructor and SetFields with two ids and a point. The message holds only
    // x and y, so z is set to 0.
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiSecondID = 0;
    std::uint32_t uiObjectID = 0;
    float fX = 0.0f;
    float fY = 0.0f;
    if (!kReader.U32(uiSecondID) || !kReader.U32(uiObjectID) || !kReader.FiniteF32(fX) || !kReader.FiniteF32(fY))
        return false;
    // The command is created only after all four reads have succeeded, so the early return has
    // nothing to free. After Post this function no longer touches it.
    T* pkCommand = new T;
    pkCommand->SetFields(uiSecondID, uiObjectID, NiVector3(fX, fY, 0.0f));
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
    return true;
}

// The message of a refused cast; null for codes without one.
const char* StartRefusalKey(std::uint32_t uiResult)
{
    // Result 0 never gets here, as the caller returns first. A code without a key, such as 3,
    // shows no text but still ends the fishing in the caller.
    switch (uiResult)
    {
    case 1:
        return "FISHINGMSG_WRONGSTATE";
    case 2:
        return "FISHINGMSG_ALREADYFISHING";
    case 5:
        return "FISHINGMSG002";
    case 6:
        return "FISHINGNSG_NOLEARNEDSKILL";
    case 9:
        return "FISHINGMSG_WRONGITEM";
    case 10:
        return "SKILLLEVEL_UPGRADE_MSG1";
    default:
        return nullptr;
    }
}
} // namespace

// Holds only the subtypes that arrive; 1, 6 and 10 are the ones sent from here. A new handler must
// have its row here to be reached through the table.
const CAppMsgHandlerEntry CAppFishingMsgProtocolManager::ms_akHandlers[] = {
    {2, &RecvFishingStartResult}, {3, &RecvFishingStart},  {4, &RecvFishingPull},  {5, &RecvFishingResult},
    {7, &RecvFishingEnd},         {8, &RecvFishingCancel}, {9, &RecvFishingCatch}, {11, &RecvFishingLootResult}};

CAppFishingMsgProtocolManager::CAppFishingMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

CAppFishingMsgProtocolManager* CAppFishingMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The cast is unchecked, so the manager registered under FAMILY has to be of this class.
    // Callers must be ready for null when there is no network manager.
    return pkNetwork ? static_cast<CAppFishingMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

bool CAppFishingMsgProtocolManager::SendFishingStart(float fX, float fY, std::uint32_t uiSkillPosition,
                                                     std::uint8_t ucBait)
{
    // The fields are packed without padding: four 4-byte values fill offsets 0 to 15 and the bait
    // byte at 16 makes 17.
    CAppMsgWriter<17> kRecord;
    kRecord.U32(0, CAppFishingSystem::START_VALUE);
    kRecord.U32(4, FloatBits(fX));
    kRecord.U32(8, FloatBits(fY));
    kRecord.U32(12, uiSkillPosition);
    kRecord.U8(16, ucBait);
    return SendMsg(1, kRecord.Data(), kRecord.Size());
}

bool CAppFishingMsgProtocolManager::SendFishingCancel()
{
    const char cBody = 0;
    return SendMsg(6, &cBody, 1);
}

bool CAppFishingMsgProtocolManager::RecvFishingStartResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    // An accepted cast changes nothing here; the start of fishing is handled by subtype 3, through
    // CmdFishingStart.
    if (uiResult == 0)
        return true;
    if (const char* pcKey = StartRefusalKey(uiResult))
        CAppFishingSystem::GetServices().ShowMessage(pcKey, nullptr);
    // The local fishing stops even without an avatar, so the next toggle casts again.
    if (CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer())
        pkFishing->SetFishing(false);
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (!pkAvatar)
        return true;
    // A missing avatar is accepted, but an avatar without a fishing state gives false. In both
    // cases the message has been shown and the local flag is already cleared.
    CAppFishingState* pkState = pkAvatar->GetFishingState();
    if (!pkState)
        return false;
    pkState->SetFishing(0);
    return true;
}

bool CAppFishingMsgProtocolManager::RecvFishingStart(const char* pMsg, std::uint32_t uiLength)
{
    return PostAction<CmdFishingStart>(pMsg, uiLength);
}

bool CAppFishingMsgProtocolManager::RecvFishingPull(const char* pMsg, std::uint32_t uiLength)
{
    return PostAction<CmdFishingPull>(pMsg, uiLength);
}

bool CAppFishingMsgProtocolManager::RecvFishingCancel(const char* pMsg, std::uint32_t uiLength)
{
    return PostAction<CmdFishingCancel>(pMsg, uiLength);
}

bool CAppFishingMsgProtocolManager::RecvFishingResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiSecondID = 0;
    std::uint32_t uiObjectID = 0;
    std::uint8_t ucCaught = 0;
    float fX = 0.0f;
    float fY = 0.0f;
    std::uint8_t ucKind = 0;
    std::uint16_t usIndex = 0;
    // The caught byte sits between the ids and the point, so PostAction cannot read this layout.
    // The read order is the wire order: 4 + 4 + 1 + 4 + 4 + 1 + 2 = 20 bytes, or RESULT_SIZE.
    if (!kReader.U32(uiSecondID) || !kReader.U32(uiObjectID) || !kReader.U8(ucCaught) || !kReader.FiniteF32(fX) ||
        !kReader.FiniteF32(fY) || !kReader.U8(ucKind) || !kReader.U16(usIndex))
        return false;
    auto* pkCommand = new CmdFishingResult;
    pkCommand->SetFields(uiSecondID, uiObjectID, NiVector3(fX, fY, 0.0f));
    pkCommand->SetCatch(ucCaught != 0, ucKind, usIndex);
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
    return true;
}

bool CAppFishingMsgProtocolManager::RecvFishingEnd(const char*, std::uint32_t)
{
    if (CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer())
        pkFishing->SetFishing(false);
    return true;
}

bool CAppFishingMsgProtocolManager::SendFishingLoot(bool bTake, const char* pcCode, std::uint16_t usNumber)
{
    CAppMsgWriter<13> kRecord;
    kRecord.U8(0, bTake ? 1 : 0);
    // At most nine characters are copied into the ten-byte field at offset 1, which leaves its
    // last byte for the terminator. The number therefore starts at 11, and a null code writes
    // nothing into the field.
    if (pcCode)
        kRecord.Put(1, pcCode, static_cast<std::uint32_t>(strnlen(pcCode, CAppFishingSystem::CATCH_CODE_SIZE - 1)));
    kRecord.U16(11, usNumber);
    return SendMsg(10, kRecord.Data(), kRecord.Size());
}

bool CAppFishingMsgProtocolManager::RecvFishingCatch(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    char acCode[CAppFishingSystem::CATCH_CODE_SIZE + 1] = {};
    std::uint16_t usNumber = 0;
    if (!kReader.Bytes(acCode, CAppFishingSystem::CATCH_CODE_SIZE) || !kReader.U16(usNumber))
        return false;
    // Ends the text inside the field even when all ten bytes are used: "ABCDEFGHIJ" becomes
    // "ABCDEFGHI". SendFishingLoot applies the same nine-character limit when a code goes back.
    acCode[CAppFishingSystem::CATCH_CODE_SIZE - 1] = '\0';
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    pkFishing->KeepCatch(acCode, usNumber);
    CAppLootingSystem::GetInstance()->ShowFishingCatch(acCode, usNumber);
    pkFishing->SetLootingCatch(true);
    return true;
}

bool CAppFishingMsgProtocolManager::RecvFishingLootResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    // A non-zero result leaves the catch window open and still counts as handled; only a payload
    // too short for the result gives false.
    if (uiResult == 0)
        if (CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstancePointer())
            pkLoot->CloseFishingCatch(true);
    return true;
}
