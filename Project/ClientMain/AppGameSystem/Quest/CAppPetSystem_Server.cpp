// CAppPetSystem: the server's pet messages of the act and parameter families. Bodies are little-endian and read
// within their length.
#include "CAppPetSystem.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "CAppPetServices.h"

namespace
{
// memcpy is used because body offsets such as 6 or 22 are not aligned for a four-byte type. No
// length is checked here: the caller must already know that uiOffset plus sizeof(T) bytes are
// present.
template <class T> T Read(const char* pcBody, std::uint32_t uiOffset)
{
    T tValue{};
    std::memcpy(&tValue, pcBody + uiOffset, sizeof tValue);
    return tValue;
}

// The type of the argument decides how many record bytes are overwritten, so it must match the
// field's width: four bytes for the condition, form and attack kind, eight for the experience.
template <class T> void WriteRecord(std::uint32_t uiOffset, const T& tValue)
{
    CAppPetServices::Get().WriteEquippedPetRecord(uiOffset, &tValue, sizeof tValue);
}

// The AI mode's tooltip text and picture state as the mini view shows it; null for a mode of no picture.
const char* ModeText(std::int32_t iMode, std::int32_t& iState)
{
    static const char* const apcTexts[] = {"PET_AI_DEFENSIVE", "PET_AI_ATTACK", "PET_AI_PASSIVE", "PET_AI_AUTO_LOOTING",
                                           "PET_AI_AGGRESSIVE"};
    // iState is left untouched when null is returned, so it means something only together with a
    // text.
    if (iMode < 0 || iMode > 4)
        return nullptr;
    iState = iMode == 4 ? 0 : 1;
    return apcTexts[iMode];
}

constexpr std::int32_t FORM_COMBAT = 2;
constexpr std::int32_t CONDITION_NOT_SUMMONED = 0, CONDITION_SUMMONED = 1;
} // namespace

// Returns true when the message was taken, false for an unknown pair or a body shorter than the
// handler's fixed reads. The length checks made here are what the handlers rely on, as Read makes
// none. True does not promise a change: a summon success too short to carry the pet is still
// taken.
bool CAppPetSystem::OnServerMessage(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg,
                                    std::uint32_t uiLength)
{
    if (!pcMsg)
        return false;
    if (iFamily == 6)
    {
        switch (iSubtype)
        {
        case 101:
            if (uiLength < 4)
                return false;
            OnSummonResult(pcMsg, uiLength);
            return true;
        case 103:
            if (uiLength < 4)
                return false;
            OnSummonCancelled(Read<std::uint32_t>(pcMsg, 0));
            return true;
        case 109:
            if (uiLength < 4)
                return false;
            CAppPetServices::Get().PlayPetAction(Read<std::uint32_t>(pcMsg, 0));
            return true;
        case 113:
            if (uiLength < 1)
                return false;
            OnActionOrderResult(pcMsg[0]);
            return true;
        default:
            return false;
        }
    }
    // A body too short for subtype 21 or 23 passes on to the last switch, which has no case for
    // either, and so ends in false.
    if (iFamily == 8 && iSubtype == 21 && uiLength >= 8)
    {
        OnCombatExp(Read<double>(pcMsg, 0));
        return true;
    }
    if (iFamily == 8 && iSubtype == 23 && uiLength >= 4)
    {
        OnSatisfaction(Read<std::int32_t>(pcMsg, 0));
        // OnSatisfaction stores the grade and shows its messages but does not touch the window, so
        // the display is updated here, after the store it reads from.
        UpdateSatisfactionDisplay();
        return true;
    }
    if (iFamily == 7 && iSubtype == 190)
    {
        if (uiLength < 8 + CAppPetRecord::SIZE)
            return false;
        OnPetItemData(pcMsg, uiLength);
        return true;
    }
    if (iFamily != 8)
        return false;
    switch (iSubtype)
    {
    case 13:
        if (uiLength < 4)
            return false;
        SetPetMP(Read<std::int32_t>(pcMsg, 0));
        return true;
    case 25:
    case 26:
        if (uiLength < 8)
            return false;
        OnTrait(Read<std::int32_t>(pcMsg, 0), Read<std::int32_t>(pcMsg, 4), iSubtype == 26);
        return true;
    case 27:
        // Four bytes of id, two of code and four of grade make 10.
        if (uiLength < 10)
            return false;
        OnGrade(Read<std::uint32_t>(pcMsg, 0), Read<std::uint16_t>(pcMsg, 4), Read<std::int32_t>(pcMsg, 6));
        return true;
    case 30:
        // 21 bytes is the shorter form of this body; OnLevelUp looks for a further four-byte word
        // itself.
        if (uiLength < 21)
            return false;
        OnLevelUp(pcMsg, uiLength);
        return true;
    case 52:
        if (uiLength < STAT_WORDS * 4u)
            return false;
        OnStatsBlock(pcMsg, uiLength);
        return true;
    case 53:
        // The count byte alone is enough here, because OnStatWords tests each pair against the
        // length.
        if (uiLength < 1)
            return false;
        OnStatWords(pcMsg, uiLength);
        return true;
    default:
        break;
    }
    return false;
}

// Only result 0 leaves the switch and reaches the pet. Its body holds the result at 0, the id at
// 4, the code at 8, the cooldown at 10, the mode at 22 and three arrays of five at 26, 36 and 56.
// The last array ends at byte 76, so SUMMON_RESULT_SIZE must not be below that.
void CAppPetSystem::OnSummonResult(const char* pcBody, std::uint32_t uiLength)
{
    CAppPetServices& kServices = CAppPetServices::Get();
    const std::int32_t iResult = Read<std::int32_t>(pcBody, 0);
    switch (iResult)
    {
    case 0:
        break;
    case 1:
        kServices.ShowCenterMessage("PET_NO_EQUIP_MSG1");
        return;
    // Unlike the other refusals, this one also sets the record's condition back to not summoned
    // and redraws the item.
    case 2:
        kServices.ShowCenterMessage("PET_PCLV_LOW_MSG1");
        WriteRecord(RECORD_CONDITION, CONDITION_NOT_SUMMONED);
        kServices.RefreshPetItem();
        return;
    case 3:
        kServices.ShowCenterMessage("PET_SUMMONS_MSG1");
        return;
    case 4:
        kServices.ShowCenterMessage("PET_SUMMONS_SEAL_MSG1");
        return;
    case 6:
        kServices.ShowCenterMessage("PET_PVP_NOSUMMONED");
        return;
    case 7:
        kServices.ShowCenterMessage("PET_PCDIE_MSG1");
        return;
    default:
        return;
    }
    // A success carries the pet; a body too short for it changes nothing.
    if (uiLength < SUMMON_RESULT_SIZE)
        return;
    kServices.ShowCenterMessage("PET_SUMMONS");
    std::int32_t iForm = 0;
    std::int32_t iAttackKind = 0;
    // When the lookup fails, the record keeps the form and attack kind it had, and the combat test
    // further down works on those.
    if (kServices.GetEquippedPetKind(iForm, iAttackKind))
    {
        WriteRecord(RECORD_FORM, iForm);
        WriteRecord(RECORD_ATTACK_KIND, iAttackKind);
    }
    WriteRecord(RECORD_CONDITION, CONDITION_SUMMONED);
    kServices.WriteEquippedPetRecord(RECORD_SKILL_SLOTS, pcBody + 26, 5 * sizeof(std::int16_t));
    kServices.WriteEquippedPetRecord(RECORD_SKILL_VALUES, pcBody + 36, 5 * sizeof(std::int32_t));
    kServices.WriteEquippedPetRecord(RECORD_SKILL_VALUES2, pcBody + 56, 5 * sizeof(std::int32_t));
    std::int32_t iState = 0;
    // A mode outside 0 to 4 gives no text and leaves the current picture as it is.
    if (const char* pcMode = ModeText(Read<std::int32_t>(pcBody, 22), iState))
        kServices.SetModeImage(pcMode, iState);
    kServices.RefreshPetItem();
    SetPet(Read<std::uint32_t>(pcBody, 4), Read<std::uint16_t>(pcBody, 8), m_kGivenName.c_str());
    UpdatePetNameUI();
    UpdatePetKindUI();
    kServices.RefreshPetSkills();
    // The record is fetched after the form has been written, so the test sees the form of this
    // summon. Without a record the mini view is not opened.
    const std::uint8_t* pucRecord = kServices.GetEquippedPetRecord();
    if (pucRecord && Read<std::int32_t>(reinterpret_cast<const char*>(pucRecord), RECORD_FORM) == FORM_COMBAT)
        kServices.ShowMiniView(true);
    const std::uint32_t uiCooldown = Read<std::uint32_t>(pcBody, 10);
    StartSummonCooldown(uiCooldown);
    kServices.SetCommandBarCooldown(uiCooldown);
}

// Undoes a summon: the record's condition is written before the item is refreshed, then the held
// pet, mini view and texts are cleared. The cooldown starts here too, so a cancel also delays the
// next summon.
void CAppPetSystem::OnSummonCancelled(std::uint32_t uiCooldownMs)
{
    CAppPetServices& kServices = CAppPetServices::Get();
    kServices.ShowCenterMessage("PET_SUMMONS_CANCEL");
    WriteRecord(RECORD_CONDITION, CONDITION_NOT_SUMMONED);
    kServices.RefreshPetItem();
    ClearPet();
    kServices.ShowMiniView(false);
    ClearUI();
    kServices.RefreshPetSkills();
    StartSummonCooldown(uiCooldownMs);
    kServices.SetCommandBarCooldown(uiCooldownMs);
}

// Follows the same clean-up as OnSummonCancelled but starts no cooldown and records a different
// condition.
void CAppPetSystem::OnPetDied()
{
    CAppPetServices& kServices = CAppPetServices::Get();
    kServices.DispatchMessage("PET_DIE_MSG1", nullptr);
    // Condition 2 selects PET_CONDITION_DIE in RefreshAll's table. The explicit type makes
    // WriteRecord cover the whole four-byte field.
    WriteRecord(RECORD_CONDITION, std::int32_t(2));
    kServices.RefreshPetItem();
    ClearPet();
    kServices.ShowMiniView(false);
    ClearUI();
    kServices.RefreshPetSkills();
}

void CAppPetSystem::SendNpcRequest(std::uint32_t uiNpcSecondID)
{
    CAppPetServices::Get().SendNpcRequest(uiNpcSecondID);
}

// The codes are characters, not small numbers: '/' to '5' are the byte values 47 to 53. An unknown
// code shows nothing, though OnServerMessage still reports the message as taken.
void CAppPetSystem::OnActionOrderResult(char cCode)
{
    CAppPetServices& kServices = CAppPetServices::Get();
    switch (cCode)
    {
    case '/':
        kServices.ShowCenterMessage("PET_UI_ACTION_ORDER_ATTACK_MSG1");
        break;
    case '0':
        kServices.ShowCenterMessage("PET_UI_ACTION_ORDER_PULL_OUT");
        break;
    case '1':
        kServices.ShowCenterMessage("PET_UI_ACTION_ORDER_STANDBY");
        break;
    case '2':
        kServices.ShowCenterMessage("PET_SOUL_PET_NO_ACTION_ORDER");
        break;
    case '3':
        kServices.ShowCenterMessage("PET_AUTO_LOOTING_NO_ACTION_ORDER");
        break;
    case '4':
        kServices.ShowCenterMessage("PET_AI_AUTO_LOOTING_MSG2");
        break;
    // Besides its message, this code ends the area cursor.
    case '5':
        kServices.ShowCenterMessage("PET_VERY_BAD_MSG1");
        kServices.CancelAreaCursor();
        break;
    default:
        break;
    }
}

void CAppPetSystem::OnSatisfaction(std::int32_t iGrade)
{
    static const char* const apcKeys[] = {"PET_SATISFACTION_VERY_BAD", "PET_SATISFACTION_BAD",
                                          "PET_SATISFACTION_NORMAL", "PET_SATISFACTION_GOOD",
                                          "PET_SATISFACTION_VERY_GOOD"};
    // Stored before the range check on purpose of the display: a grade of 7 shows no message here,
    // but UpdateSatisfactionDisplay then finds it unknown and blanks the text of a combat pet.
    m_iSatisfaction = iGrade;
    if (iGrade < 0 || iGrade > 4)
        return;
    CAppPetServices& kServices = CAppPetServices::Get();
    kServices.ShowCenterMessage(apcKeys[iGrade]);
    // The lowest grade shows two messages, its own and this warning.
    if (iGrade == 0)
        kServices.ShowCenterMessage("PET_VERY_BAD_MSG1");
}

// dExperience is the new total, not the gain. The gain is the difference from the record's total,
// so it must be worked out before the record is overwritten. A lower total is stored as well, just
// without a message.
void CAppPetSystem::OnCombatExp(double dExperience)
{
    CAppPetServices& kServices = CAppPetServices::Get();
    const std::uint8_t* pucRecord = kServices.GetEquippedPetRecord();
    // A record of level 0 takes no experience; a value that is no number is refused.
    if (!pucRecord || pucRecord[RECORD_LEVEL] == 0 || !std::isfinite(dExperience))
        return;
    const double dGain = dExperience - Read<double>(reinterpret_cast<const char*>(pucRecord), RECORD_EXP);
    if (dGain > 0.0)
    {
        char acGain[32];
        // floor keeps "%.0f" from rounding up: going from 1250.4 to 1500.0 gains 249.6 and reports
        // 249, not 250.
        std::snprintf(acGain, sizeof acGain, "%.0f", std::floor(dGain));
        kServices.DispatchMessage("PET_COMBATEXP_UP_MSG1", acGain);
    }
    // The record is written first because UpdateExpDisplay reads the experience back from it.
    WriteRecord(RECORD_EXP, dExperience);
    UpdateExpDisplay();
    kServices.RefreshPetItem();
}
