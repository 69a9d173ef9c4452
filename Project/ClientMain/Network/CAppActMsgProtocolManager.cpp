/*
 * Packs and sends the client's action messages (skills, ship weapons, pet orders, bonus quiz
 * answers, attendance) and handles the server's messages of the same family. A sender writes its
 * arguments at fixed byte offsets and gives the bytes to SendMsg with a subtype number; attack
 * records also carry a number from NextSequence, and skill casts must first pass CheckSkill.
 * Incoming messages reach static handlers through a table keyed by subtype. Handlers that read the
 * payload check pointer and length first, then issue an object command or call a game service. A
 * false result means that the payload or its object was refused, or passes on a service's own
 * answer.
 */
#include "CAppActMsgProtocolManager.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppItemNetServices.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetGameServices.h"
#include "CAppNetworkManager.h"
#include "CAppStageManager.h"

namespace
{
// Result codes of the act family that have a message of their own.
constexpr std::uint32_t ACT_CAN_NOT_TARGET = 3;
constexpr std::uint32_t ACT_DIFFER_MAP = 5;
constexpr std::uint32_t ACT_OBSTACLE_BETWEEN = 9;
constexpr std::uint32_t ACT_CANNOT_ACT_ON_STATE = 11;

// Copies the bytes instead of casting the pointer, because fields may sit at unaligned offsets,
// such as the time at offset 1 in RecvCoolTime. There is no length check here: the caller must
// already know that uiOffset + 4 bytes are present.
std::uint32_t ReadU32At(const char* pMsg, std::uint32_t uiOffset)
{
    std::uint32_t uiValue = 0;
    std::memcpy(&uiValue, pMsg + uiOffset, sizeof uiValue);
    return uiValue;
}

// The own character's command runs at once, another's is posted to the low lane. A payload shorter than the
// record fails; the command handlers take every whole record.
bool RunRecordCommand(const char* pcCommand, const char* pMsg, std::uint32_t uiLength, std::uint32_t uiRecordSize,
                      std::uint32_t uiIdOffset)
{
    // The last test guards the id read against a wrong pair of constants from the caller. For DIE
    // the id is at 4 in a 12-byte record, so 8 <= 12 passes.
    if (!pMsg || uiLength < uiRecordSize || uiIdOffset + 4 > uiRecordSize)
        return false;
    const bool bOwn = ReadU32At(pMsg, uiIdOffset) == GetAvatarObjectID();
    // The pending target is cleared before the command is issued, so a command that runs at once
    // already finds it cleared.
    if (bOwn)
        CAppNetGameServices::Get()->ClearTargetPending();
    // Passes uiRecordSize and not uiLength, so bytes after the record never reach the command.
    CAppMsgProtocolManager::IssueObjectCommand(pcCommand, pMsg, uiRecordSize, bOwn);
    return true;
}

// A skill (kind, level, i16 id) for the skill window's skill or pet-skill list.
bool TakeSkillAdd(bool bPet, const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 4)
        return false;
    // With the payload bytes 2, 5, 44, 1 the kind is 2, the level is 5 and the id is 44 + 1 * 256
    // = 300. The casts to uint8_t keep bytes above 127 from turning negative where char is signed.
    std::int16_t sSkill = 0;
    std::memcpy(&sSkill, pMsg + 2, sizeof sSkill);
    CAppNetGameServices::Get()->AddSkill(bPet, std::uint8_t(pMsg[0]), std::uint8_t(pMsg[1]), sSkill);
    return true;
}

// A one-byte update of the skill or pet-skill list.
bool TakeSkillListByte(bool bPet, const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 1)
        return false;
    // The list byte fills the second argument and the third is a fixed 0; RecvPetSkillList calls
    // the same service with a real value there.
    CAppNetGameServices::Get()->UpdateSkillList(bPet, std::uint8_t(pMsg[0]), 0);
    return true;
}

bool IsActLandOrSea(std::int32_t iWorld)
{
    return iWorld == eWorldLand || iWorld == eWorldSea;
}

// Gives eWorldNone while there is no stage manager, so callers need no null check of their own.
std::int32_t ActWorldType()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages ? pkStages->GetWorldType() : eWorldNone;
}

} // namespace

// Handlers receive only the payload and its length, not the subtype. Where the subtype matters,
// each number therefore needs its own entry point: 13, 24 and 25 have thin wrappers round
// ShipActTo, and the pet messages use a template argument. Subtypes that share one handler, such
// as 26 to 30, can't be told apart inside it. Each subtype appears once, and the entries are not
// in numeric order, so a lookup must not assume sorting.
const CAppMsgHandlerEntry CAppActMsgProtocolManager::ms_akHandlers[] = {{1, &RecvActResult},
                                                                        {5, &RecvCastingResult},
                                                                        {7, &RecvCastingCancel},
                                                                        {13, &RecvShipAct},
                                                                        {24, &RecvShipActB},
                                                                        {25, &RecvShipActC},
                                                                        {17, &RecvUserShipAct},
                                                                        {19, &RecvUserShipAct},
                                                                        {22, &RecvUserShipAct},
                                                                        {31, &RecvUserShipAct},
                                                                        {26, &RecvUserShipResult},
                                                                        {27, &RecvUserShipResult},
                                                                        {28, &RecvUserShipResult},
                                                                        {29, &RecvUserShipResult},
                                                                        {30, &RecvUserShipResult},
                                                                        {23, &RecvActSuccess},
                                                                        {33, &RecvItemSuccess},
                                                                        {37, &RecvActError},
                                                                        {38, &RecvActMiss},
                                                                        {39, &RecvCastingTimeChange},
                                                                        {40, &RecvDie},
                                                                        {61, &RecvPushAfterDamage},
                                                                        {62, &RecvDashAttack},
                                                                        {81, &RecvIgnored},
                                                                        {84, &RecvIgnored},
                                                                        {112, &RecvIgnored},
                                                                        {136, &RecvAttendance},
                                                                        {2, &RecvActStop},
                                                                        {3, &RecvCoolTime},
                                                                        {32, &RecvMineAct},
                                                                        {47, &RecvExploMine},
                                                                        {52, &RecvSkillAdd},
                                                                        {53, &RecvSkillUpdate},
                                                                        {60, &RecvStun},
                                                                        {77, &RecvBonusGameStartResult},
                                                                        {79, &RecvBonusSkill},
                                                                        {82, &RecvBonusGameStart},
                                                                        {101, &RecvPetMessage<101>},
                                                                        {103, &RecvPetMessage<103>},
                                                                        {109, &RecvPetMessage<109>},
                                                                        {111, &RecvIgnored},
                                                                        {113, &RecvPetMessage<113>},
                                                                        {122, &RecvPetSkillAdd},
                                                                        {123, &RecvPetSkillList},
                                                                        {125, &RecvPetSkillUpdate}};

CAppActMsgProtocolManager::CAppActMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

// Returns null while there is no network manager. The cast is unchecked and relies on the manager
// registered under FAMILY being of this class.
CAppActMsgProtocolManager* CAppActMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppActMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

// Not a pure test: the landmark is hidden even when the skill is then refused, and a refusal shows
// its own message. Callers can simply return false without reporting anything more.
bool CAppActMsgProtocolManager::CheckSkill(std::uint32_t uiSkill)
{
    CAppNetGameServices* pkServices = CAppNetGameServices::Get();
    pkServices->HideLandMark();
    if (pkServices->SkillUsability(std::int32_t(uiSkill)) == 0)
    {
        pkServices->DispatchMessage("ERR_WRONGSKILL");
        return false;
    }
    return true;
}

bool CAppActMsgProtocolManager::SendResurrect(std::uint8_t ucMode, std::uint32_t uiValue)
{
    // The record is packed without padding: the mode takes byte 0 and the value bytes 1 to 4, five
    // bytes in all.
    CAppMsgWriter<5> kRecord;
    kRecord.U8(0, ucMode);
    kRecord.U32(1, uiValue);
    return SendMsg(0, kRecord.Data(), kRecord.Size());
}

bool CAppActMsgProtocolManager::SendSkillToTarget(std::uint32_t uiA, std::uint32_t uiSkill,
                                                  std::uint32_t uiTargetSecond, std::uint32_t uiTarget,
                                                  std::uint32_t uiB, std::uint32_t uiC, std::uint32_t uiD)
{
    // Runs before NextSequence, so a refused skill neither takes a sequence number nor sends
    // anything.
    if (!CheckSkill(uiSkill))
        return false;
    CAppMsgWriter<32> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U32(4, NextSequence());
    // The skill fills a whole four-byte field here, but only its low byte is kept; the two
    // messages with target lists store it in a single byte.
    kRecord.U32(8, uiSkill & 0xFF);
    kRecord.U32(12, uiTargetSecond);
    kRecord.U32(16, uiTarget);
    kRecord.U32(20, uiB);
    kRecord.U32(24, uiC);
    kRecord.U32(28, uiD);
    return SendMsg(4, kRecord.Data(), kRecord.Size());
}

bool CAppActMsgProtocolManager::SendCastCancel()
{
    return SendZeroByte(6);
}

// The record has a fixed head of 30 bytes followed by the target bytes: uiA at 0, the skill at 4,
// the sequence number at 5, five values from 9, the target count at 29. The targets are copied as
// raw bytes, so the count is a count of bytes.
bool CAppActMsgProtocolManager::SendSkillToTargets(std::uint32_t uiA, std::uint8_t ucSkill,
                                                   const std::uint32_t (&auiValues)[5],
                                                   std::span<const std::uint8_t> kTargets)
{
    // The count must fit into one byte, hence the limit of 255. It is tested first because
    // CheckSkill has visible effects, which a list that is too long thus doesn't trigger.
    if (kTargets.size() > 255 || !CheckSkill(ucSkill))
        return false;
    CAppMsgWriter<30 + 255> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U8(4, ucSkill);
    kRecord.U32(5, NextSequence());
    // The values are four bytes apart: i = 4 writes at 9 + 16 = 25 and ends at byte 28, just
    // before the count.
    for (std::uint32_t i = 0; i < 5; ++i)
        kRecord.U32(9 + 4 * i, auiValues[i]);
    kRecord.U8(29, std::uint8_t(kTargets.size()));
    kRecord.Put(30, kTargets.data(), std::uint32_t(kTargets.size()));
    // Only the used part of the buffer is sent: two target bytes give 32 bytes out of 285. An
    // empty list is allowed and sends the 30-byte head with a count of 0.
    return SendMsg(10, kRecord.Data(), std::uint16_t(30 + kTargets.size()));
}

// Works as SendSkillToTargets does, but with three values in place of five, which moves the count
// to 21 and the targets to 22. The offsets, the buffer size and the sent length all depend on that
// number and must change together.
bool CAppActMsgProtocolManager::SendSkillToArea(std::uint32_t uiA, std::uint8_t ucSkill,
                                                const std::uint32_t (&auiValues)[3],
                                                std::span<const std::uint8_t> kTargets)
{
    if (kTargets.size() > 255 || !CheckSkill(ucSkill))
        return false;
    CAppMsgWriter<22 + 255> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U8(4, ucSkill);
    kRecord.U32(5, NextSequence());
    // The last value, i = 2, starts at 9 + 8 = 17 and ends at byte 20, so the count follows
    // without a gap.
    for (std::uint32_t i = 0; i < 3; ++i)
        kRecord.U32(9 + 4 * i, auiValues[i]);
    kRecord.U8(21, std::uint8_t(kTargets.size()));
    kRecord.Put(22, kTargets.data(), std::uint32_t(kTargets.size()));
    return SendMsg(11, kRecord.Data(), std::uint16_t(22 + kTargets.size()));
}

// Uses the same byte layout as SendSkillToTargets under another subtype, with ucB in the skill's
// place. CheckSkill is not called, so the landmark stays as it is and no skill message can appear.
bool CAppActMsgProtocolManager::SendActToTargets(std::uint32_t uiA, std::uint8_t ucB,
                                                 const std::uint32_t (&auiValues)[5],
                                                 std::span<const std::uint8_t> kTargets)
{
    if (kTargets.size() > 255)
        return false;
    // The tutorial is told once the list length has passed and before sending, so the event is
    // raised even if SendMsg then fails.
    CAppNetGameServices::Get()->TutorialEvent(5);
    CAppMsgWriter<30 + 255> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U8(4, ucB);
    kRecord.U32(5, NextSequence());
    for (std::uint32_t i = 0; i < 5; ++i)
        kRecord.U32(9 + 4 * i, auiValues[i]);
    kRecord.U8(29, std::uint8_t(kTargets.size()));
    kRecord.Put(30, kTargets.data(), std::uint32_t(kTargets.size()));
    return SendMsg(12, kRecord.Data(), std::uint16_t(30 + kTargets.size()));
}

bool CAppActMsgProtocolManager::SendAct(std::uint32_t uiA, std::uint8_t ucB, std::uint32_t uiC, std::uint32_t uiD)
{
    CAppMsgWriter<17> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U8(4, ucB);
    // The sequence number is at offset 5, after the one-byte ucB, as in the messages with target
    // lists.
    kRecord.U32(5, NextSequence());
    kRecord.U32(9, uiC);
    kRecord.U32(13, uiD);
    return SendMsg(14, kRecord.Data(), kRecord.Size());
}

// Serves the requests that have nothing to say beyond their subtype: they still carry a payload of
// one byte, set to zero.
bool CAppActMsgProtocolManager::SendZeroByte(std::uint8_t ucSubtype)
{
    const std::uint8_t ucZero = 0;
    return SendMsg(ucSubtype, &ucZero, 1);
}

// Common path of the ship weapon messages. The first four bytes of kRecord are a placeholder that
// is replaced by the sequence number, so callers must keep them free of data. The record must be
// at least 4 and at most SHIP_FIRE_MAX_SIZE bytes long, as neither limit is checked here.
bool CAppActMsgProtocolManager::SendShipRequest(std::uint8_t ucSubtype, std::span<const std::uint8_t> kRecord)
{
    CAppNetGameServices::Get()->TutorialEvent(7);
    std::uint8_t aucRecord[SHIP_FIRE_MAX_SIZE];
    // The span is read-only, so the number is written into a local copy and the caller's record
    // stays unchanged.
    std::memcpy(aucRecord, kRecord.data(), kRecord.size());
    const std::uint32_t uiSequence = NextSequence();
    std::memcpy(aucRecord, &uiSequence, sizeof uiSequence);
    return SendMsg(ucSubtype, aucRecord, std::uint16_t(kRecord.size()));
}

bool CAppActMsgProtocolManager::SendShipFire(std::span<const std::uint8_t> kRecord)
{
    // Byte 8 holds the number of eight-byte entries that follow the nine-byte head: a count of 3
    // needs exactly 8 * 3 + 9 = 33 bytes, and a count of 0 needs 9. The test for 9 bytes must come
    // first, because the second one reads byte 8. The largest size that can pass is 8 * 255 + 9 =
    // 2049.
    if (kRecord.size() < 9 || kRecord.size() != 8u * kRecord[8] + 9u)
        return false;
    return SendShipRequest(15, kRecord);
}

bool CAppActMsgProtocolManager::SendShipWeaponTarget(std::uint32_t uiA, const std::uint8_t (&aucRecord)[12])
{
    CAppMsgWriter<20> kRecord;
    // Writing starts at 4 because SendShipRequest puts the sequence number into bytes 0 to 3.
    kRecord.U32(4, uiA);
    kRecord.Put(8, aucRecord, 12);
    return SendShipRequest(16, {kRecord.Data(), kRecord.Size()});
}

bool CAppActMsgProtocolManager::SendShipWeapon(const std::uint8_t (&aucRecord)[12])
{
    CAppMsgWriter<16> kRecord;
    // Without a target value the twelve bytes follow directly after the four reserved for the
    // sequence number, giving 16 in all.
    kRecord.Put(4, aucRecord, 12);
    return SendShipRequest(18, {kRecord.Data(), kRecord.Size()});
}

bool CAppActMsgProtocolManager::SendShipWeaponPosition(const float (&afPosition)[3])
{
    CAppMsgWriter<16> kRecord;
    // Three floats take twelve bytes, so this record has the same size as that of SendShipWeapon
    // and is told apart by its subtype, 20 instead of 18.
    kRecord.Put(4, afPosition, sizeof afPosition);
    return SendShipRequest(20, {kRecord.Data(), kRecord.Size()});
}

bool CAppActMsgProtocolManager::SendShipWeaponEx(const std::uint8_t (&aucRecord)[12])
{
    CAppMsgWriter<20> kRecord;
    kRecord.Put(8, aucRecord, 12);
    return SendShipRequest(21, {kRecord.Data(), kRecord.Size()});
}

bool CAppActMsgProtocolManager::SendBonusAnswer(std::uint8_t ucA, std::span<const std::uint8_t> kAnswer)
{
    // The answer's length is sent in one byte, so longer answers are refused rather than cut. An
    // empty answer is sent as two bytes, the second being 0.
    if (kAnswer.size() > 255)
        return false;
    CAppMsgWriter<2 + 255> kRecord;
    kRecord.U8(0, ucA);
    kRecord.U8(1, std::uint8_t(kAnswer.size()));
    kRecord.Put(2, kAnswer.data(), std::uint32_t(kAnswer.size()));
    return SendMsg(78, kRecord.Data(), std::uint16_t(2 + kAnswer.size()));
}

bool CAppActMsgProtocolManager::SendBonusStart()
{
    return SendZeroByte(80);
}

bool CAppActMsgProtocolManager::SendBonusEnd()
{
    return SendZeroByte(83);
}

bool CAppActMsgProtocolManager::SendTutorialAct(std::uint8_t ucA, std::uint32_t uiB, std::uint32_t uiC)
{
    CAppMsgWriter<9> kRecord;
    kRecord.U8(0, ucA);
    kRecord.U32(1, uiB);
    kRecord.U32(5, uiC);
    return SendMsg(90, kRecord.Data(), kRecord.Size());
}

bool CAppActMsgProtocolManager::SendPetSummon()
{
    return SendZeroByte(100);
}

bool CAppActMsgProtocolManager::SendPetUnsummon()
{
    return SendZeroByte(102);
}

bool CAppActMsgProtocolManager::SendPetOrderA()
{
    return SendZeroByte(105);
}

bool CAppActMsgProtocolManager::SendPetOrderB()
{
    return SendZeroByte(106);
}

bool CAppActMsgProtocolManager::SendPetAct(std::uint32_t uiValue)
{
    return SendMsg(104, &uiValue, 4);
}

bool CAppActMsgProtocolManager::SendPetSkill(std::uint32_t uiValue)
{
    return SendMsg(107, &uiValue, 4);
}

bool CAppActMsgProtocolManager::SendSkillEnd(bool bPet, std::uint16_t usSkillID)
{
    // The id is sent as two bytes; whether it belongs to the pet or the character shows only in
    // the subtype.
    return SendMsg(bPet ? 124 : 46, &usSkillID, 2);
}

bool CAppActMsgProtocolManager::SendPetValue(std::uint32_t uiValue)
{
    return SendMsg(110, &uiValue, 4);
}

bool CAppActMsgProtocolManager::SendSkillLearn(std::uint8_t ucB, std::uint32_t uiA)
{
    CAppMsgWriter<17> kRecord;
    kRecord.U8(0, ucB);
    kRecord.U32(1, uiA);
    return SendMsg(120, kRecord.Data(), kRecord.Size());
}

bool CAppActMsgProtocolManager::SendSkillLevel(std::uint8_t ucD, std::uint32_t uiA, std::uint32_t uiB,
                                               std::uint32_t uiC)
{
    CAppMsgWriter<13> kRecord;
    // The order of the parameters is not the order on the wire: ucD goes first, then uiA, uiB and
    // uiC at 1, 5 and 9.
    kRecord.U8(0, ucD);
    kRecord.U32(1, uiA);
    kRecord.U32(5, uiB);
    kRecord.U32(9, uiC);
    return SendMsg(121, kRecord.Data(), kRecord.Size());
}

bool CAppActMsgProtocolManager::SendAttendanceCheck(std::uint8_t ucFlag)
{
    return SendMsg(135, &ucFlag, 1);
}

bool CAppActMsgProtocolManager::RecvActResult(const char* pMsg, std::uint32_t uiLength)
{
    // Nothing is changed or shown here; the result is true only for a code of 0. A null or short
    // payload gives false, just as a nonzero code does.
    return pMsg && uiLength >= 4 && ReadU32At(pMsg, 0) == 0;
}

bool CAppActMsgProtocolManager::RecvCastingResult(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(CASTING_RESULT, pMsg, uiLength, 31, 0);
}

bool CAppActMsgProtocolManager::RecvCastingCancel(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(CASTING_CANCEL, pMsg, uiLength, 12, 0);
}

bool CAppActMsgProtocolManager::RecvActSuccess(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(ACT_SUCCESS, pMsg, uiLength, ACT_SUCCESS_SIZE, 0);
}

bool CAppActMsgProtocolManager::RecvItemSuccess(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(ITEM_SUCCESS, pMsg, uiLength, 145, 0);
}

bool CAppActMsgProtocolManager::RecvActMiss(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(ACT_MISS, pMsg, uiLength, 20, 0);
}

bool CAppActMsgProtocolManager::RecvCastingTimeChange(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(CASTING_TIME, pMsg, uiLength, 12, 0);
}

bool CAppActMsgProtocolManager::RecvDie(const char* pMsg, std::uint32_t uiLength)
{
    // The id that decides whether this is the own character is the second field here, at offset 4;
    // most of the neighbouring records have it at 0.
    return RunRecordCommand(DIE, pMsg, uiLength, 12, 4);
}

bool CAppActMsgProtocolManager::RecvPushAfterDamage(const char* pMsg, std::uint32_t uiLength)
{
    // As in RecvDie, the deciding id is at offset 4, not 0.
    return RunRecordCommand(PUSH_AFTER_DAMAGE, pMsg, uiLength, 36, 4);
}

bool CAppActMsgProtocolManager::RecvDashAttack(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(DASH_ATTACK, pMsg, uiLength, 28, 0);
}

// Shared by the three ship handlers, which differ only in the subtype they pass on. The payload
// goes to ShipAct whole, with its full length, and the service's answer becomes the handler's
// result.
bool CAppActMsgProtocolManager::ShipActTo(std::uint8_t ucSubtype, const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 4)
        return false;
    CAppNetGameServices* pkServices = CAppNetGameServices::Get();
    const std::uint32_t uiShip = ReadU32At(pMsg, 0);
    // A ship of kind 0 is refused before anything is changed, so the pending target also survives.
    if (pkServices->ShipKind(uiShip) == 0)
        return false;
    // Subtype 24 leaves the own ship's pending target alone; 13 and 25 clear it.
    if (ucSubtype != 24 && uiShip == GetAvatarObjectID())
        pkServices->ClearTargetPending();
    return pkServices->ShipAct(ucSubtype, uiShip, pMsg, uiLength);
}

bool CAppActMsgProtocolManager::RecvShipAct(const char* pMsg, std::uint32_t uiLength)
{
    return ShipActTo(13, pMsg, uiLength);
}

bool CAppActMsgProtocolManager::RecvShipActB(const char* pMsg, std::uint32_t uiLength)
{
    return ShipActTo(24, pMsg, uiLength);
}

bool CAppActMsgProtocolManager::RecvShipActC(const char* pMsg, std::uint32_t uiLength)
{
    return ShipActTo(25, pMsg, uiLength);
}

bool CAppActMsgProtocolManager::RecvUserShipAct(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 4)
        return false;
    CAppNetGameServices* pkServices = CAppNetGameServices::Get();
    const std::uint32_t uiShip = ReadU32At(pMsg, 0);
    // Only ships of kind 2 are accepted, while ShipActTo accepts every kind except 0.
    if (pkServices->ShipKind(uiShip) != 2)
        return false;
    // The false flag separates these messages from those of RecvUserShipResult, which passes true.
    // The pending target is not touched here.
    pkServices->UserShipWeapon(uiShip, false, pMsg, uiLength);
    return true;
}

bool CAppActMsgProtocolManager::RecvUserShipResult(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 4)
        return false;
    CAppNetGameServices* pkServices = CAppNetGameServices::Get();
    const std::uint32_t uiShip = ReadU32At(pMsg, 0);
    if (pkServices->ShipKind(uiShip) != 2)
        return false;
    // Comes after the kind test, so a refused message doesn't clear the pending target.
    if (uiShip == GetAvatarObjectID())
        pkServices->ClearTargetPending();
    pkServices->UserShipWeapon(uiShip, true, pMsg, uiLength);
    return true;
}

bool CAppActMsgProtocolManager::RecvActError(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 8)
        return false;
    CAppNetGameServices* pkServices = CAppNetGameServices::Get();
    // The code is the second field, which is why at least 8 bytes are required. The first field is
    // not read.
    switch (ReadU32At(pMsg, 4))
    {
    case ACT_CAN_NOT_TARGET:
        pkServices->ShowChatSystemLine("ERR_WRONGTARGET");
        break;
    // Both codes lead to the same chat line, so the player can't tell one cause from the other.
    case ACT_DIFFER_MAP:
    case ACT_OBSTACLE_BETWEEN:
        pkServices->ShowChatSystemLine("TARGETPC_FAR_FROMPC_MSG1");
        break;
    case ACT_CANNOT_ACT_ON_STATE:
        pkServices->DispatchMessage("SKILLINNOTUSE");
        break;
    default:
        break;
    }
    // Reached for every code, including those without a message, so the service's cleanup must not
    // be moved into the cases.
    return pkServices->OnActError();
}

bool CAppActMsgProtocolManager::RecvAttendance(const char* pMsg, std::uint32_t uiLength)
{
    // All 12 bytes are required for every code, although only code 1 reads the two numbers at 4
    // and 8.
    if (!pMsg || uiLength < 12)
        return false;
    CAppNetGameServices* pkServices = CAppNetGameServices::Get();
    switch (ReadU32At(pMsg, 0))
    {
    case 0:
        pkServices->ShowChatSystemLine("ATTEND_CHECK_COMPLETE");
        pkServices->OnAttendanceComplete();
        break;
    case 1:
        // Without an avatar name the line is left out, but the message still counts as handled.
        if (const char* pcName = pkServices->GetAvatarName())
            pkServices->ShowChatSystemLine("ATTEND_CHECK_COMPLETE_MSG00", pcName, ReadU32At(pMsg, 4),
                                           ReadU32At(pMsg, 8));
        break;
    case 2:
        pkServices->ShowChatSystemLine("ATTEND_CHECK_PASS_MSG00");
        break;
    default:
        break;
    }
    return true;
}

// Accepts a subtype without acting on it. The payload is never looked at, so even a null or empty
// one returns true.
bool CAppActMsgProtocolManager::RecvIgnored(const char*, std::uint32_t)
{
    return true;
}

bool CAppActMsgProtocolManager::RecvActStop(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 4)
        return false;
    CAppNetGameServices::Get()->StopAct(ReadU32At(pMsg, 0));
    return true;
}

bool CAppActMsgProtocolManager::RecvCoolTime(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 5)
        return false;
    const std::int32_t iWorld = ActWorldType();
    // Outside land and sea the message is dropped but still returns true, because it is well
    // formed and merely has no use there.
    if (!IsActLandOrSea(iWorld))
        return true;
    const std::uint8_t ucKey = std::uint8_t(pMsg[0]);
    CAppNetGameServices* pkServices = CAppNetGameServices::Get();
    // Key 255 is a marker, not a single cool time: at sea the whole payload goes to ShipCoolTime,
    // on land it is ignored. Any other key starts one cool time with the four-byte value at offset
    // 1.
    if (ucKey != 255)
        pkServices->StartCoolTime(ucKey, ReadU32At(pMsg, 1));
    else if (iWorld == eWorldSea)
        pkServices->ShipCoolTime(pMsg, uiLength);
    return true;
}

bool CAppActMsgProtocolManager::RecvMineAct(const char* pMsg, std::uint32_t uiLength)
{
    // The order of the tests matters: the service is called only once the pointer and the four
    // bytes of the first field are known to be there.
    return pMsg && uiLength >= 4 && CAppNetGameServices::Get()->MineAct(ReadU32At(pMsg, 0), pMsg, uiLength);
}

bool CAppActMsgProtocolManager::RecvExploMine(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 12)
        return false;
    // Unlike RunRecordCommand, this compares no id: the command is posted with the false flag
    // whoever it concerns, and the pending target stays as it is.
    CAppMsgProtocolManager::IssueObjectCommand(EXPLO_MINE, pMsg, 12, false);
    return true;
}

bool CAppActMsgProtocolManager::RecvSkillAdd(const char* pMsg, std::uint32_t uiLength)
{
    return TakeSkillAdd(false, pMsg, uiLength);
}

bool CAppActMsgProtocolManager::RecvSkillUpdate(const char* pMsg, std::uint32_t uiLength)
{
    return TakeSkillListByte(false, pMsg, uiLength);
}

bool CAppActMsgProtocolManager::RecvStun(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 5)
        return false;
    // Always posted, even when the own character is concerned. Only the first five bytes go along.
    CAppMsgProtocolManager::IssueObjectCommand(STUN, pMsg, 5, false);
    return true;
}

bool CAppActMsgProtocolManager::RecvBonusGameStartResult(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 8)
        return false;
    CAppBonusQuizStart kStart;
    // The time arrives as one byte and is passed on as a float, so 30 becomes 30.0 and 255 is the
    // highest value.
    kStart.m_fTime = float(std::uint8_t(pMsg[0]));
    kStart.m_ucA = std::uint8_t(pMsg[1]);
    std::memcpy(&kStart.m_sB, pMsg + 2, sizeof kStart.m_sB);
    std::memcpy(kStart.m_aucBytes, pMsg + 4, 3);
    kStart.m_ucD = std::uint8_t(pMsg[7]);
    // The block is not copied: it points into the received message and is valid only as long as
    // that buffer. With a payload of exactly 8 bytes its size is 0, so its length must be checked
    // before reading.
    kStart.m_pcBlock = pMsg + 8;
    kStart.m_uiBlockSize = uiLength - 8;
    // The quiz data must be handed over before the command is issued, because the command carries
    // no record and runs at once.
    CAppNetGameServices::Get()->BonusQuizStart(kStart);
    CAppMsgProtocolManager::IssueObjectCommand(BONUS_GAME_START_RESULT, nullptr, 0, true);
    return true;
}

bool CAppActMsgProtocolManager::RecvBonusSkill(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 4)
        return false;
    // The command's record: the three bytes, then the time as a float.
    std::uint8_t aucRecord[7];
    std::memcpy(aucRecord, pMsg, 3);
    const float fTime = float(std::uint8_t(pMsg[3]));
    // The float starts at offset 3, which is not aligned for it, so it is copied bytewise. The
    // record comes to 3 + 4 = 7 bytes.
    std::memcpy(aucRecord + 3, &fTime, sizeof fTime);
    CAppMsgProtocolManager::IssueObjectCommand(SUCCESS_BONUS_SKILL, aucRecord, sizeof aucRecord, true);
    return true;
}

bool CAppActMsgProtocolManager::RecvBonusGameStart(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 1)
        return false;
    const float fTime = float(std::uint8_t(pMsg[0]));
    // The record is a single float on the stack. The one-byte time is widened first, so the
    // command gets four bytes where the message had one.
    CAppMsgProtocolManager::IssueObjectCommand(BONUS_GAME_START, &fTime, sizeof fTime, true);
    return true;
}

// The subtype is a template argument because a handler isn't told which message called it. Each
// instance passes its own number on to PetEvent, with the whole payload.
template <std::int32_t SUBTYPE> bool CAppActMsgProtocolManager::RecvPetMessage(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 4)
        return false;
    CAppItemNetPetServices::Get().PetEvent(FAMILY, SUBTYPE, pMsg, uiLength);
    return true;
}

bool CAppActMsgProtocolManager::RecvPetSkillAdd(const char* pMsg, std::uint32_t uiLength)
{
    // This call also checks the pointer and the length of 4, which the reads below rely on, so it
    // must stay first.
    if (!TakeSkillAdd(true, pMsg, uiLength))
        return false;
    std::int16_t sPosition = 0;
    std::memcpy(&sPosition, pMsg + 2, sizeof sPosition);
    // The slot gets the same three values that the pet skill list has just received; bytes 2 and 3
    // serve both calls.
    CAppNetGameServices::Get()->SetPetSkillSlot(std::uint8_t(pMsg[0]), std::uint8_t(pMsg[1]), sPosition);
    return true;
}

bool CAppActMsgProtocolManager::RecvPetSkillList(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 8)
        return false;
    // The fields are passed in reverse: the one at offset 4 comes first, the one at offset 0
    // second. Both calls need the same order, or list and cooldown would disagree.
    CAppNetGameServices::Get()->UpdateSkillList(true, ReadU32At(pMsg, 4), ReadU32At(pMsg, 0));
    CAppNetGameServices::Get()->SetPetSkillCooldown(ReadU32At(pMsg, 4), ReadU32At(pMsg, 0));
    return true;
}

bool CAppActMsgProtocolManager::RecvPetSkillUpdate(const char* pMsg, std::uint32_t uiLength)
{
    if (!TakeSkillListByte(true, pMsg, uiLength))
        return false;
    // The byte that updated the list also names the slot to clear. The helper has already made
    // sure that it is present.
    CAppNetGameServices::Get()->ClearPetSkillSlot(std::uint8_t(pMsg[0]));
    return true;
}
