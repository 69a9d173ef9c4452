/*
 * Turns the server's messages about HP, stats, experience, levels, buffs, skills and targets into
 * calls on world objects and on the service singletons, and packs the client's own requests of the
 * same family. The handler table passed to the base class binds each subtype to a static handler.
 * A handler reads its fields in wire order through a bounds-checked reader, and returns false when
 * the message is too short for them. The handlers keep no state of their own: results live in the
 * objects and services. Small shared helpers serve the subtypes that differ only in width, sign or
 * target.
 */
#include "CAppParamMsgProtocolManager.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppCallbackActor.h"
#include "CAppItemNetServices.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CAppObjectRegistry.h"
#include "CAppStageManager.h"

namespace
{
// Null both when the registry does not exist and when it has no object for the ID, so a caller
// needs only one test.
CAppObjectBase* FindParamObject(std::uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
}

// Compares with the player's own avatar. Handlers pass the answer on as a flag, so the services
// can treat the own character apart from others.
bool IsOwnParamID(std::uint32_t uiObjectID)
{
    return uiObjectID == GetAvatarObjectID();
}

// Without a stage manager the answer is eWorldNone, so the handlers can compare the world type
// without a null check of their own.
std::int32_t ParamWorldType()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages ? pkStages->GetWorldType() : eWorldNone;
}

// The HP-change effect of a level-up: the new HP a, kind 6, from the object itself, the amount c.
void ApplyLevelUpEffect(CAppObjectBase* pkObject, std::uint32_t uiA, std::uint32_t uiObjectID, std::uint32_t uiC)
{
    CAppHPChange kChange;
    kChange.m_iNewHP = static_cast<std::int32_t>(uiA);
    kChange.m_iKind = 6;
    kChange.m_iValue = -1;
    kChange.m_ucDelayed = 1;
    kChange.m_uiSourceID = uiObjectID;
    kChange.m_iDelta = static_cast<std::int32_t>(uiC);
    pkObject->ApplyHPChange(kChange);
}

// Sets only the new HP. Kind, source, delta and delay keep the defaults of CAppHPChange, unlike in
// ApplyLevelUpEffect, which fills them in.
void ApplyParamObjectHP(CAppObjectBase* pkObject, std::int32_t iHP)
{
    CAppHPChange kChange;
    kChange.m_iNewHP = iHP;
    pkObject->ApplyHPChange(kChange);
}

// A message the pet system reads whole: fixed words, or a count of 8-byte records behind one byte.
template <std::int32_t SUBTYPE, std::uint32_t FIXED, bool COUNTED = false>
bool RecvPetWhole(const char* pMsg, std::uint32_t uiLength)
{
    // The reader is used only to prove the length. The pet service gets the raw bytes and reads
    // the fields itself.
    CAppMsgReader kReader(pMsg, uiLength);
    if (COUNTED)
    {
        std::uint8_t ucCount = 0;
        // The count byte comes before the records, so a count of 3 needs 1 + 3 * 8 = 25 bytes. A
        // count of 0 is valid and passes on the single byte.
        if (!kReader.U8(ucCount) || !kReader.Skip(8u * ucCount))
            return false;
    }
    else if (!kReader.Skip(FIXED))
        return false;
    // Position is the length just checked, not uiLength, so bytes after the expected end are not
    // passed on. A counted message with 2 records arrives as 17 bytes however long the original
    // was.
    CAppItemNetPetServices::Get().PetEvent(CAppParamMsgProtocolManager::FAMILY, SUBTYPE, pMsg, kReader.Position());
    // These three subtypes also redraw the inventory, after the pet event so that the refresh can
    // show what the event changed.
    if (SUBTYPE == 24 || SUBTYPE == 26 || SUBTYPE == 27)
        CAppItemNetInventoryServices::Get().RefreshInventory();
    return true;
}

// The skill window's messages: (a, b, c) read by their widths, the rest of the message as the block.
template <std::int32_t SUBTYPE> bool RecvSkillWhole(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    // Starts at zero because subtypes 38 and 42 fill only the first two values; the third then
    // reaches the skill window as 0.
    std::uint32_t auiValues[3] = {};
    std::uint8_t ucByte = 0;
    std::uint16_t usWord = 0;
    std::int16_t sSigned = 0;
    bool bRead = false;
    // SUBTYPE is a template argument, so each instantiation in the handler table keeps one layout.
    // A subtype added to the table without a case here is read as two u32.
    switch (SUBTYPE)
    {
    case 37: // u8 a, u16 b, u8 c, block
        bRead = kReader.U8(ucByte) && kReader.U16(usWord);
        // ucByte is used again for the third field, so the first one has to be stored before the
        // next U8 read overwrites it.
        auiValues[0] = ucByte;
        auiValues[1] = usWord;
        bRead = bRead && kReader.U8(ucByte);
        auiValues[2] = ucByte;
        break;
    case 38: // two points
        bRead = kReader.U8(ucByte);
        auiValues[0] = ucByte;
        bRead = bRead && kReader.U8(ucByte);
        auiValues[1] = ucByte;
        break;
    case 40: // level, kind, skill id
        bRead = kReader.U8(ucByte);
        auiValues[0] = ucByte;
        bRead = bRead && kReader.U8(ucByte) && kReader.U16(usWord);
        auiValues[1] = ucByte;
        // The skill ID is signed on the wire. The copy keeps its bits and the casts extend the
        // sign: 0xFFFE becomes -2 and is passed as 0xFFFFFFFE, where a plain widening would give
        // 65534.
        std::memcpy(&sSigned, &usWord, sizeof sSigned);
        auiValues[2] = static_cast<std::uint32_t>(static_cast<std::int32_t>(sSigned));
        break;
    case 42: // u8, u16
        bRead = kReader.U8(ucByte) && kReader.U16(usWord);
        auiValues[0] = ucByte;
        auiValues[1] = usWord;
        break;
    default: // 43, 72, 73: two u32
        bRead = kReader.U32(auiValues[0]) && kReader.U32(auiValues[1]);
        break;
    }
    if (!bRead)
        return false;
    // Must follow the field reads, since it counts what is left behind them. For subtype 37 the
    // fields take 1 + 2 + 1 = 4 bytes, so a 20-byte message has a block of 16 bytes starting at
    // offset 4. The block points into the message itself.
    const std::uint32_t uiBlock = SUBTYPE == 37 ? kReader.Remaining() : 0;
    CAppItemNetSkillWindowServices::Get().SkillWindowEvent(SUBTYPE, auiValues[0], auiValues[1], auiValues[2],
                                                           SUBTYPE == 37 ? pMsg + kReader.Position() : nullptr,
                                                           uiBlock);
    return true;
}

// Serves both adding and removing: fSign is 1 or -1 and multiplies each amount. A slot with '+'
// and 5 gives 5 when the buff starts and -5 when it ends, so both messages must find the same buff
// row for the sum to return to where it was.
bool RecvParamStatMod(const char* pMsg, std::uint32_t uiLength, float fSign)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucKind = 0;
    std::uint16_t usID = 0;
    if (!kReader.U8(ucKind) || !kReader.U16(usID))
        return false;
    CAppStatModSlot akSlots[3];
    // A buff without a row is no error of the message: nothing changes and the message counts as
    // taken.
    if (!CAppItemNetBuffServices::Get().FindBuffRow(ucKind, static_cast<std::int16_t>(usID), akSlots))
        return true;
    for (const CAppStatModSlot& kSlot : akSlots)
    {
        // Skips slots whose index is outside the modifier table, negative ones included; the
        // remaining slots of the row are still applied.
        if (kSlot.m_iIndex < 0 || kSlot.m_iIndex >= CAppParamMsgProtocolManager::STAT_MOD_COUNT)
            continue;
        // The operator chooses the table: false for the added amounts, true for the factors. A
        // slot with another operator changes nothing.
        if (kSlot.m_cOperator == '+')
            CAppItemNetBuffServices::Get().AddStatModifier(false, kSlot.m_iIndex, fSign * kSlot.m_fAmount);
        else if (kSlot.m_cOperator == '*')
            CAppItemNetBuffServices::Get().AddStatModifier(true, kSlot.m_iIndex, fSign * kSlot.m_fAmount);
    }
    return true;
}

// Reads the two words in wire order and gives them no meaning. The callers differ: subtypes 14 and
// 15 send the value before the object ID, 28 and 180 send the ID first, and 61 sends index then
// value. Check the argument order when adding a caller.
bool ReadParamPair(const char* pMsg, std::uint32_t uiLength, std::uint32_t& uiA, std::uint32_t& uiB)
{
    CAppMsgReader kReader(pMsg, uiLength);
    return kReader.U32(uiA) && kReader.U32(uiB);
}

// bSecond chooses the second bar (MP) instead of HP. An object the client does not know is passed
// over and the message still counts as taken, whereas RecvHPChange returns false in that case.
bool RecvParamMaximum(const char* pMsg, std::uint32_t uiLength, bool bSecond)
{
    std::uint32_t uiValue = 0;
    std::uint32_t uiObjectID = 0;
    if (!ReadParamPair(pMsg, uiLength, uiValue, uiObjectID))
        return false;
    if (CAppObjectBase* pkObject = FindParamObject(uiObjectID))
    {
        if (bSecond)
            pkObject->SetMaxMP(static_cast<std::int32_t>(uiValue));
        else
            pkObject->SetMaxHP(static_cast<std::int32_t>(uiValue));
    }
    return true;
}

// Fixed words into an indexed stat block, then its refresh.
bool RecvParamStatBlock(const char* pMsg, std::uint32_t uiLength, std::uint32_t uiCount, bool bShip)
{
    CAppMsgReader kReader(pMsg, uiLength);
    // Tests the whole block before anything is stored, so a short message leaves all stats as they
    // were instead of changing the first few. This is also why the results of the reads in the
    // loop need no test.
    if (!kReader.Skip(4u * uiCount))
        return false;
    // A second reader, because the first has already moved past the block. The position of a word
    // is its stat index: bytes 8 to 11 are stat 2.
    CAppMsgReader kValues(pMsg, uiLength);
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        std::uint32_t uiValue = 0;
        kValues.U32(uiValue);
        if (bShip)
            CAppItemNetShipServices::Get().SetShipStat(i, uiValue);
        else
            CAppItemNetCharacterServices::Get().SetStat(i, uiValue);
    }
    // One refresh after the loop, so the display is rebuilt once and from a complete set of
    // values.
    if (bShip)
        CAppItemNetShipServices::Get().RefreshShipStats();
    else
        CAppItemNetCharacterServices::Get().RefreshStats();
    return true;
}
} // namespace

// A handler is not told the subtype it was called for, so the template handlers repeat it as their
// argument; the two numbers in such a row must agree. The second argument of RecvPetWhole is the
// byte count the message must have, and the row with true takes a counted list instead. Subtypes
// must stay below 256 to fit the network manager's table, so 255 is the last one possible.
const CAppMsgHandlerEntry CAppParamMsgProtocolManager::ms_akHandlers[] = {{10, &RecvHP},
                                                                          {11, &RecvHPChange},
                                                                          {12, &RecvShipHP},
                                                                          {13, &RecvPetWhole<13, 4>},
                                                                          {14, &RecvMaxHP},
                                                                          {15, &RecvMaxACT},
                                                                          {20, &RecvExp},
                                                                          {21, &RecvPetWhole<21, 8>},
                                                                          {23, &RecvPetWhole<23, 4>},
                                                                          {24, &RecvPetWhole<24, 4>},
                                                                          {25, &RecvPetWhole<25, 8>},
                                                                          {26, &RecvPetWhole<26, 8>},
                                                                          {27, &RecvPetWhole<27, 10>},
                                                                          {28, &RecvPetActorValue},
                                                                          {30, &RecvLevelUp},
                                                                          {32, &RecvCharStats},
                                                                          {33, &RecvCharValue},
                                                                          {35, &RecvStat},
                                                                          {37, &RecvSkillWhole<37>},
                                                                          {38, &RecvSkillWhole<38>},
                                                                          {40, &RecvSkillWhole<40>},
                                                                          {42, &RecvSkillWhole<42>},
                                                                          {43, &RecvSkillWhole<43>},
                                                                          {44, &RecvStatusPoints},
                                                                          {50, &RecvAllStats},
                                                                          {51, &RecvStatList},
                                                                          {52, &RecvPetWhole<52, 4 * PET_ALL_STATS>},
                                                                          {53, &RecvPetWhole<53, 0, true>},
                                                                          {60, &RecvShipAllStats},
                                                                          {61, &RecvShipStat},
                                                                          {65, &RecvBuffTime},
                                                                          {71, &RecvIgnored},
                                                                          {130, &RecvIgnored},
                                                                          {72, &RecvSkillWhole<72>},
                                                                          {73, &RecvSkillWhole<73>},
                                                                          {81, &RecvJobChange},
                                                                          {102, &RecvStatModAdd},
                                                                          {103, &RecvStatModRemove},
                                                                          {104, &RecvAddResp},
                                                                          {105, &RecvDelResp},
                                                                          {106, &RecvAddRespList},
                                                                          {121, &RecvTargetInfo},
                                                                          {126, &RecvTargetResult},
                                                                          {149, &RecvAddBuf},
                                                                          {150, &RecvDelBuf},
                                                                          {151, &RecvAddBufList},
                                                                          {163, &RecvClassInitFail},
                                                                          {180, &RecvObjectTitle},
                                                                          {255, &RecvSkillLearnFail}};

CAppParamMsgProtocolManager::CAppParamMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

// Null while there is no network manager or while it has no manager for this family, so callers
// must test the result. The cast is unchecked and relies on the family's slot holding an object of
// this class.
CAppParamMsgProtocolManager* CAppParamMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppParamMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

bool CAppParamMsgProtocolManager::SendStatIncrease(std::uint8_t ucStat, std::uint32_t uiValue)
{
    // The writer places fields at explicit byte offsets, so the record is packed: the stat at 0
    // and the value at 1 to 4, 5 bytes in all. A plain struct of the same fields would usually be
    // padded to 8.
    CAppMsgWriter<5> kRecord;
    kRecord.U8(0, ucStat);
    kRecord.U32(1, uiValue);
    return SendMsg(31, kRecord.Data(), kRecord.Size());
}

bool CAppParamMsgProtocolManager::SendClassInit(std::uint8_t ucValue)
{
    return SendMsg(34, &ucValue, 1);
}

bool CAppParamMsgProtocolManager::SendSkillReset(std::uint8_t ucValue)
{
    return SendMsg(36, &ucValue, 1);
}

// The common record of subtypes 39 and 45, which differ only in the subtype: two u16 at offsets 0
// and 2 and a byte at 4. A change of the layout here changes both messages.
bool CAppParamMsgProtocolManager::SendSkillBook(std::uint8_t ucSubtype, std::uint16_t usA, std::uint16_t usB,
                                                std::uint8_t ucC)
{
    CAppMsgWriter<5> kRecord;
    kRecord.U16(0, usA);
    kRecord.U16(2, usB);
    kRecord.U8(4, ucC);
    return SendMsg(ucSubtype, kRecord.Data(), kRecord.Size());
}

bool CAppParamMsgProtocolManager::SendSkillBookLearn(std::uint16_t usA, std::uint16_t usB, std::uint8_t ucC)
{
    return SendSkillBook(39, usA, usB, ucC);
}

// The wire order is not the parameter order: ucC goes to offset 1, before usB at offset 2.
bool CAppParamMsgProtocolManager::SendSkillLearnRequest(std::uint8_t ucA, std::uint16_t usB, std::uint8_t ucC)
{
    CAppMsgWriter<4> kRecord;
    kRecord.U8(0, ucA);
    kRecord.U8(1, ucC);
    kRecord.U16(2, usB);
    return SendMsg(41, kRecord.Data(), kRecord.Size());
}

bool CAppParamMsgProtocolManager::SendSkillBookLearnB(std::uint16_t usA, std::uint16_t usB, std::uint8_t ucC)
{
    return SendSkillBook(45, usA, usB, ucC);
}

bool CAppParamMsgProtocolManager::SendParamCommand(std::uint8_t ucA, std::uint16_t usB)
{
    CAppMsgWriter<3> kRecord;
    kRecord.U8(0, ucA);
    kRecord.U16(1, usB);
    return SendMsg(46, kRecord.Data(), kRecord.Size());
}

// The record runs opposite to the parameters: ucC at 0, uiB at 1 to 4 and ucA at 5. Both bytes
// have the same type, so swapping them would compile without a warning.
bool CAppParamMsgProtocolManager::SendParam70(std::uint8_t ucA, std::uint32_t uiB, std::uint8_t ucC)
{
    CAppMsgWriter<6> kRecord;
    kRecord.U8(0, ucC);
    kRecord.U32(1, uiB);
    kRecord.U8(5, ucA);
    return SendMsg(70, kRecord.Data(), kRecord.Size());
}

bool CAppParamMsgProtocolManager::SendJobChange(std::uint32_t uiClass)
{
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiClass);
    return SendMsg(80, kRecord.Data(), kRecord.Size());
}

// Both IDs have the same type and the second ID comes first, in the parameters as on the wire. A
// caller that swaps them gets no compile error.
bool CAppParamMsgProtocolManager::SendSelectTarget(std::uint32_t uiSecondID, std::uint32_t uiObjectID)
{
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    return SendMsg(120, kRecord.Data(), kRecord.Size());
}

// The message has no content, but it is sent with one zero byte as its payload.
bool CAppParamMsgProtocolManager::SendReleaseTarget()
{
    const std::uint8_t ucUnused = 0;
    return SendMsg(125, &ucUnused, 1);
}

bool CAppParamMsgProtocolManager::SendParam162(std::uint16_t usValue)
{
    CAppMsgWriter<2> kRecord;
    kRecord.U16(0, usValue);
    return SendMsg(162, kRecord.Data(), kRecord.Size());
}

bool CAppParamMsgProtocolManager::RecvHP(const char* pMsg, std::uint32_t uiLength)
{
    // The object that takes the change decides: the own character's runs at once, another's is posted low.
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    // Only the object ID at offset 4 is read here, yet the full record size is required, because
    // the raw record is passed on below and is read by its receiver.
    if (uiLength < HP_RECORD_SIZE || !kReader.Skip(4) || !kReader.U32(uiObjectID))
        return false;
    // Exactly one record is handed over, so extra bytes behind it are dropped.
    IssueObjectCommand(HP_COMMAND, pMsg, HP_RECORD_SIZE, IsOwnParamID(uiObjectID));
    return true;
}

// Wire order is new HP, object ID, cause. The HP is an absolute value, not a difference, so
// receiving the same message twice leads to the same HP.
bool CAppParamMsgProtocolManager::RecvHPChange(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiHP = 0;
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiCause = 0;
    if (!kReader.U32(uiHP) || !kReader.U32(uiObjectID) || !kReader.U32(uiCause))
        return false;
    CAppObjectBase* pkObject = FindParamObject(uiObjectID);
    if (!pkObject)
        return false;
    ApplyParamObjectHP(pkObject, static_cast<std::int32_t>(uiHP));
    // The effect needs both cause 2 and an object of the callback actor kind. It comes after the
    // HP change, and other causes change the HP without it.
    if (uiCause == 2 && NiIsKindOf(CAppCallbackActor::ms_kTypeRecord, pkObject))
        CAppItemNetWorldServices::Get().PlayPotionEffect(uiObjectID);
    return true;
}

// The record is 9 packed bytes: the ship slot, then two u32. The ship service gets all three in
// every world; the avatar is touched only in the case below.
bool CAppParamMsgProtocolManager::RecvShipHP(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucSlot = 0;
    std::uint32_t uiA = 0;
    std::uint32_t uiB = 0;
    if (!kReader.U8(ucSlot) || !kReader.U32(uiA) || !kReader.U32(uiB))
        return false;
    CAppItemNetShipServices::Get().SetShipHP(ucSlot, uiA, uiB);
    const std::int32_t iWorld = ParamWorldType();
    // In port and at sea the avatar's HP takes the ship's first value. On land it keeps the
    // character's own HP. A missing avatar is skipped, since the ship service has already been
    // updated.
    if (iWorld == eWorldPort || iWorld == eWorldSea)
        if (CAppObjectBase* pkAvatar = GetAvatar())
            ApplyParamObjectHP(pkAvatar, static_cast<std::int32_t>(uiA));
    return true;
}

bool CAppParamMsgProtocolManager::RecvMaxHP(const char* pMsg, std::uint32_t uiLength)
{
    return RecvParamMaximum(pMsg, uiLength, false);
}

bool CAppParamMsgProtocolManager::RecvMaxACT(const char* pMsg, std::uint32_t uiLength)
{
    return RecvParamMaximum(pMsg, uiLength, true);
}

// The experience is a 64-bit float behind a u32 kind, so the message needs 12 bytes.
bool CAppParamMsgProtocolManager::RecvExp(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiKind = 0;
    std::uint8_t aucExperience[8] = {};
    if (!kReader.U32(uiKind) || !kReader.Bytes(aucExperience, 8))
        return false;
    std::uint64_t ullBits = 0;
    // The bytes arrive lowest first, so the loop starts at the last one and shifts it up. For 00
    // 00 00 00 00 00 F0 3F it takes 3F, then F0, then the zeros, giving 0x3FF0000000000000, which
    // is 1.0. Building the value by shifts makes it independent of the machine's byte order.
    for (int i = 7; i >= 0; --i)
        ullBits = (ullBits << 8) | aucExperience[i];
    double dExperience = 0.0;
    // Copies the bits into the double; a cast would convert the integer to a number instead.
    std::memcpy(&dExperience, &ullBits, sizeof dExperience);
    CAppItemNetCharacterServices::Get().SetExperience(uiKind, dExperience);
    CAppItemNetCharacterServices::Get().ResetClosestEnemyCycle();
    return true;
}

// The object ID comes first here, the reverse of the maximum messages that use the same
// ReadParamPair.
bool CAppParamMsgProtocolManager::RecvPetActorValue(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiValue = 0;
    if (!ReadParamPair(pMsg, uiLength, uiObjectID, uiValue))
        return false;
    CAppItemNetWorldServices::Get().SetPetActorValue(uiObjectID, uiValue);
    return true;
}

// Three cases share this message: the own pet, another object and the own avatar. Kind 0 is the
// level on land, while any other kind is treated as the ship's level. The HP value serves as both
// the new maximum and the new current HP for kind 0.
bool CAppParamMsgProtocolManager::RecvLevelUp(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucKind = 0;
    std::uint8_t ucLevel = 0;
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiA = 0;
    std::uint32_t uiB = 0;
    std::uint32_t uiC = 0;
    // The kind takes four bytes, of which only the first is used. The level is a single byte, so
    // the words behind it start at the unaligned offset 5 and the record is 21 bytes long.
    if (!kReader.U8(ucKind) || !kReader.Skip(3) || !kReader.U8(ucLevel) || !kReader.U32(uiObjectID) ||
        !kReader.U32(uiA) || !kReader.U32(uiB) || !kReader.U32(uiC))
        return false;
    if (!IsOwnParamID(uiObjectID))
    {
        // An ID of 0 is never taken for the pet, even if the pet service answers 0. The pet gets
        // the raw message with its full length, and this test comes before the registry lookup, so
        // a pet that is not in the registry still gets its level-up.
        if (uiObjectID != 0 && uiObjectID == CAppItemNetPetServices::Get().GetOwnPetID())
        {
            CAppItemNetPetServices::Get().PetEvent(FAMILY, 30, pMsg, uiLength);
            return true;
        }
        CAppObjectBase* pkObject = FindParamObject(uiObjectID);
        if (!pkObject)
            return false;
        CAppItemNetWorldServices::Get().SetObjectLevel(uiObjectID, ucKind, ucLevel);
        // For kind 0 the maximum is raised before the effect brings the same number as the new HP,
        // and the MP is filled to its new maximum afterwards. Example: uiA = 500 sets maximum 500
        // and passes 500 as new HP. Other kinds leave the HP maximum and the current MP alone.
        if (ucKind == 0)
            pkObject->SetMaxHP(static_cast<std::int32_t>(uiA));
        ApplyLevelUpEffect(pkObject, uiA, uiObjectID, uiC);
        pkObject->SetMaxMP(static_cast<std::int32_t>(uiB));
        if (ucKind == 0)
            pkObject->SetMP(static_cast<std::int32_t>(uiB));
        CAppItemNetCharacterServices::Get().RefreshQuestLevelLists();
        return true;
    }

    CAppObjectBase* pkAvatar = GetAvatar();
    // Leaves before anything is stored, so without an avatar neither the stats nor the level
    // change.
    if (!pkAvatar)
        return false;
    CAppItemNetCharacterServices::Get().OnLevelUp(ucKind, ucLevel);
    const std::int32_t iWorld = ParamWorldType();
    if (ucKind == 0)
    {
        // The character's own values are stored in every world, so they are right when the player
        // comes back to land. Stats 8 and 9 receive the same numbers as the current HP and ACT,
        // which fills both to the new maximum.
        CAppItemNetCharacterServices::Get().SetCurrentHP(static_cast<std::int32_t>(uiA));
        CAppItemNetCharacterServices::Get().SetStat(8, uiA);
        CAppItemNetCharacterServices::Get().SetCurrentACT(static_cast<std::int32_t>(uiB));
        CAppItemNetCharacterServices::Get().SetStat(9, uiB);
        CAppItemNetCharacterServices::Get().RefreshStats();
        // The avatar object takes the character's values only on land. In port and at sea
        // RecvShipHP writes the ship's HP into the same object, and these values would overwrite
        // it.
        if (iWorld == eWorldLand)
        {
            CAppItemNetWorldServices::Get().SetObjectLevel(uiObjectID, ucKind, ucLevel);
            pkAvatar->SetMaxHP(static_cast<std::int32_t>(uiA));
            ApplyLevelUpEffect(pkAvatar, uiA, uiObjectID, uiC);
            pkAvatar->SetMaxMP(static_cast<std::int32_t>(uiB));
            pkAvatar->SetMP(static_cast<std::int32_t>(uiB));
        }
        CAppItemNetMessageServices::Get().PlayEventSound("landlevelup");
    }
    else
    {
        // For the other kinds uiA is the durability of the ship in the current slot, not the HP of
        // the character. The avatar shows it only at sea.
        CAppItemNetShipServices::Get().SetShipDurability(CAppItemNetShipServices::Get().GetCurrentShipSlot(), uiA);
        if (iWorld == eWorldSea)
        {
            ApplyLevelUpEffect(pkAvatar, uiA, uiObjectID, uiC);
            pkAvatar->SetMaxMP(static_cast<std::int32_t>(uiB));
        }
        CAppItemNetMessageServices::Get().PlayEventSound("sealevelup");
    }
    // Runs for both kinds, after the new level has been passed on, because the quest lists depend
    // on the level.
    CAppItemNetCharacterServices::Get().RefreshQuestLevelLists();
    return true;
}

// The block is handed on whole and unread together with its length; reading it is left to the
// character service.
bool CAppParamMsgProtocolManager::RecvCharStats(const char* pMsg, std::uint32_t uiLength)
{
    CAppItemNetCharacterServices::Get().SetCharStats(pMsg, uiLength);
    return true;
}

bool CAppParamMsgProtocolManager::RecvCharValue(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiValue = 0;
    if (!kReader.U32(uiValue))
        return false;
    CAppItemNetCharacterServices::Get().SetCharValue(uiValue);
    return true;
}

// One stat in 3 packed bytes. The value is only 16 bits wide here, while RecvAllStats and
// RecvStatList carry 32 bits for each stat.
bool CAppParamMsgProtocolManager::RecvStat(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucIndex = 0;
    std::uint16_t usValue = 0;
    if (!kReader.U8(ucIndex) || !kReader.U16(usValue))
        return false;
    CAppItemNetCharacterServices::Get().SetStat(ucIndex, usValue);
    return true;
}

bool CAppParamMsgProtocolManager::RecvStatusPoints(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usPoints = 0;
    if (!kReader.U16(usPoints))
        return false;
    CAppItemNetCharacterServices::Get().SetStatusPoints(usPoints);
    return true;
}

bool CAppParamMsgProtocolManager::RecvAllStats(const char* pMsg, std::uint32_t uiLength)
{
    return RecvParamStatBlock(pMsg, uiLength, ALL_STATS, false);
}

bool CAppParamMsgProtocolManager::RecvStatList(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucCount = 0;
    // Checks the count against the bytes present before a stat is set. With 20 bytes left, 20 / 8
    // = 2 records fit, so a count of 3 is refused as a whole. The unchecked reads in the loop
    // depend on this test.
    if (!kReader.U8(ucCount) || kReader.Remaining() / 8u < ucCount)
        return false;
    for (std::uint8_t i = 0; i < ucCount; ++i)
    {
        std::uint32_t uiIndex = 0;
        std::uint32_t uiValue = 0;
        kReader.U32(uiIndex);
        kReader.U32(uiValue);
        CAppItemNetCharacterServices::Get().SetStat(uiIndex, uiValue);
    }
    // Also runs for a count of 0, which is a valid message that sets nothing.
    CAppItemNetCharacterServices::Get().RefreshStats();
    return true;
}

bool CAppParamMsgProtocolManager::RecvShipAllStats(const char* pMsg, std::uint32_t uiLength)
{
    return RecvParamStatBlock(pMsg, uiLength, SHIP_ALL_STATS, true);
}

// The single form of RecvShipAllStats: index first, then value, followed by the same refresh.
bool CAppParamMsgProtocolManager::RecvShipStat(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiIndex = 0;
    std::uint32_t uiValue = 0;
    if (!ReadParamPair(pMsg, uiLength, uiIndex, uiValue))
        return false;
    CAppItemNetShipServices::Get().SetShipStat(uiIndex, uiValue);
    CAppItemNetShipServices::Get().RefreshShipStats();
    return true;
}

bool CAppParamMsgProtocolManager::RecvBuffTime(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t auiValues[3] = {};
    if (!kReader.U32(auiValues[0]) || !kReader.U32(auiValues[1]) || !kReader.U32(auiValues[2]))
        return false;
    CAppItemNetBuffServices::Get().UpdateBuffTime(auiValues[0], auiValues[1], auiValues[2]);
    return true;
}

// Returning true marks the message as taken. Without a row in the table, DispatchMessage would
// answer false for these subtypes.
bool CAppParamMsgProtocolManager::RecvIgnored(const char*, std::uint32_t)
{
    return true;
}

bool CAppParamMsgProtocolManager::RecvJobChange(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    std::uint32_t uiValue = 0;
    // The read must be tested first: uiResult starts at 0, so without that test a short message
    // would look like success with class value 0.
    if (ReadParamPair(pMsg, uiLength, uiResult, uiValue) && uiResult == 0)
        CAppItemNetWindowServices::Get().OnJobChanged(uiValue);
    return false;
}

bool CAppParamMsgProtocolManager::RecvStatModAdd(const char* pMsg, std::uint32_t uiLength)
{
    return RecvParamStatMod(pMsg, uiLength, 1.0f);
}

bool CAppParamMsgProtocolManager::RecvStatModRemove(const char* pMsg, std::uint32_t uiLength)
{
    return RecvParamStatMod(pMsg, uiLength, -1.0f);
}

// The record is 7 packed bytes: object ID, kind and a signed 16-bit ID. The fourth argument, 0,
// marks a single message, while the entries of RecvAddRespList are passed with 1.
bool CAppParamMsgProtocolManager::RecvAddResp(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint8_t ucKind = 0;
    std::uint16_t usID = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U8(ucKind) || !kReader.U16(usID))
        return false;
    CAppItemNetBuffServices::Get().AddResp(uiObjectID, ucKind, static_cast<std::int16_t>(usID), 0,
                                           IsOwnParamID(uiObjectID));
    return true;
}

bool CAppParamMsgProtocolManager::RecvDelResp(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint8_t ucKind = 0;
    std::uint16_t usID = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U8(ucKind) || !kReader.U16(usID))
        return false;
    CAppItemNetBuffServices::Get().RemoveResp(uiObjectID, ucKind, usID, IsOwnParamID(uiObjectID));
    return true;
}

bool CAppParamMsgProtocolManager::RecvAddRespList(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint8_t ucCount = 0;
    // Each entry takes 3 bytes, a u8 and a u16. With 10 bytes left, 10 / 3 = 3 entries fit and a
    // fourth would refuse the whole list. The object ID is sent once and holds for all entries.
    if (!kReader.U32(uiObjectID) || !kReader.U8(ucCount) || kReader.Remaining() / 3u < ucCount)
        return false;
    // Asked once before the loop, since one object owns the whole list.
    const bool bOwn = IsOwnParamID(uiObjectID);
    for (std::uint8_t i = 0; i < ucCount; ++i)
    {
        std::uint8_t ucKind = 0;
        std::uint16_t usID = 0;
        kReader.U8(ucKind);
        kReader.U16(usID);
        CAppItemNetBuffServices::Get().AddResp(uiObjectID, ucKind, static_cast<std::int16_t>(usID), 1, bOwn);
    }
    return true;
}

bool CAppParamMsgProtocolManager::RecvTargetInfo(const char* pMsg, std::uint32_t uiLength)
{
    // i32 result, u32 object id, u8 level.
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiObjectID = 0;
    std::uint8_t ucLevel = 0;
    if (!kReader.U32(uiResult) || !kReader.U32(uiObjectID) || !kReader.U8(ucLevel))
        return false;
    // Result 0 carries a valid target. With another result the panel is cleared and the ID and
    // level are ignored, though they must still be present in the message.
    if (uiResult != 0)
        CAppItemNetPanelServices::Get().ClearPanelTarget();
    else
        CAppItemNetPanelServices::Get().SetPanelTarget(uiObjectID, ucLevel);
    return true;
}

bool CAppParamMsgProtocolManager::RecvTargetResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    // Only result 0 confirms the target. Another result leaves the panel as it is, and the message
    // still counts as taken.
    if (uiResult == 0)
        CAppItemNetPanelServices::Get().ConfirmPanelTarget();
    return true;
}

bool CAppParamMsgProtocolManager::RecvAddBuf(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    CAppBuffArgs kBuff;
    std::uint16_t usBuffID = 0;
    std::uint32_t uiCaster = 0;
    // The record is 16 packed bytes. The two skipped bytes lie between the value and the extra
    // byte; without the skip the extra byte and the caster would be read from the wrong offsets.
    if (!kReader.U32(kBuff.m_uiObjectID) || !kReader.U8(kBuff.m_ucKind) || !kReader.U16(usBuffID) ||
        !kReader.U16(kBuff.m_usValue) || !kReader.Skip(2) || !kReader.U8(kBuff.m_ucExtra) || !kReader.U32(uiCaster))
        return false;
    kBuff.m_sBuffID = static_cast<std::int16_t>(usBuffID);
    // The message has no duration, so the time is set to -1. The list form does the same.
    kBuff.m_fTime = -1.0f;
    // The condition covers the whole "or": buffs of kind 9, and all buffs at sea, get -1 instead
    // of the caster's ID. Elsewhere a caster of 1234 is passed on as 1234.
    kBuff.m_iCaster = kBuff.m_ucKind == 9 || ParamWorldType() == eWorldSea ? -1 : static_cast<std::int32_t>(uiCaster);
    CAppItemNetBuffServices::Get().AddBuff(kBuff, IsOwnParamID(kBuff.m_uiObjectID));
    return true;
}

bool CAppParamMsgProtocolManager::RecvDelBuf(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    // u32 object id, u32 buff value, u8 second value, u8 act type, u16 act index.
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiValue = 0;
    std::uint8_t ucSecond = 0;
    std::uint8_t ucActType = 0;
    std::uint16_t usActIndex = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(uiValue) || !kReader.U8(ucSecond) || !kReader.U8(ucActType) ||
        !kReader.U16(usActIndex))
        return false;
    // The buff is named by its value, second value and act type and index rather than by the kind
    // and buff ID that RecvAddBuf reads.
    CAppItemNetBuffServices::Get().RemoveBuff(uiObjectID, uiValue, ucSecond, ucActType, usActIndex,
                                              IsOwnParamID(uiObjectID));
    return true;
}

bool CAppParamMsgProtocolManager::RecvAddBufList(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint8_t ucCount = 0;
    // An entry takes 1 + 2 + 4 + 1 = 8 bytes, and a list that claims more entries than the message
    // holds is refused before a buff is added.
    if (!kReader.U32(uiObjectID) || !kReader.U8(ucCount) || kReader.Remaining() / 8u < ucCount)
        return false;
    const bool bOwn = IsOwnParamID(uiObjectID);
    for (std::uint8_t i = 0; i < ucCount; ++i)
    {
        // A fresh record for each entry, so nothing carries over from the previous buff. The
        // object ID has to be copied in every time, because the entries do not contain it.
        CAppBuffArgs kBuff;
        kBuff.m_uiObjectID = uiObjectID;
        std::uint16_t usBuffID = 0;
        std::uint32_t uiValue = 0;
        kReader.U8(kBuff.m_ucKind);
        kReader.U16(usBuffID);
        kReader.U32(uiValue);
        kReader.U8(kBuff.m_ucExtra);
        kBuff.m_sBuffID = static_cast<std::int16_t>(usBuffID);
        // The list sends the value as 32 bits but the record holds 16, so only the low half is
        // kept: 0x00010005 becomes 5.
        kBuff.m_usValue = static_cast<std::uint16_t>(uiValue);
        kBuff.m_fTime = -1.0f;
        // The entries name no caster, so it is always -1 here, the number RecvAddBuf uses at sea
        // and for kind 9.
        kBuff.m_iCaster = -1;
        CAppItemNetBuffServices::Get().AddBuff(kBuff, bOwn);
    }
    return true;
}

bool CAppParamMsgProtocolManager::RecvClassInitFail(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiCode = 0;
    if (!kReader.U32(uiCode))
        return false;
    // Three codes have a text of their own. Another code leaves the key null, and then no line is
    // shown but the message still counts as taken.
    const char* pcKey = uiCode == 9    ? "CLASSINIT_BEFAILED_BY_CONDITION"
                        : uiCode == 25 ? "CLASSINIT_BEFAILED_BY_CLASS"
                        : uiCode == 26 ? "CLASSINIT_BEFAILED_BY_EQUIPMENT"
                                       : nullptr;
    if (pcKey)
        CAppItemNetMessageServices::Get().ShowSystemLine(pcKey, false);
    return true;
}

bool CAppParamMsgProtocolManager::RecvObjectTitle(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiValue = 0;
    if (!ReadParamPair(pMsg, uiLength, uiObjectID, uiValue))
        return false;
    // The title value is passed on unread for any object, with the flag that tells the player's
    // own character from others.
    CAppItemNetWorldServices::Get().SetObjectTitle(uiObjectID, uiValue, IsOwnParamID(uiObjectID));
    return true;
}

bool CAppParamMsgProtocolManager::RecvSkillLearnFail(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiCode = 0;
    if (!kReader.U32(uiCode))
        return false;
    // Codes 19 and 20 share one text, and 27 to 29 have one each. As in RecvClassInitFail, an
    // unlisted code gives a null key and shows nothing.
    const char* pcKey = uiCode == 19 || uiCode == 20 ? "LEARN_SKILL_FAIL_BY_LEARNED"
                        : uiCode == 27               ? "LEARN_SKILL_FAIL_BY_CLASS"
                        : uiCode == 28               ? "LEARN_SKILL_FAIL_BY_LV"
                        : uiCode == 29               ? "LEARN_SKILL_FAIL_BY_PARENT"
                                                     : nullptr;
    if (pcKey)
        CAppItemNetMessageServices::Get().ShowSystemLine(pcKey, true);
    return true;
}
