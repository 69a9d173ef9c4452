/*
 * Keeps the identity of the summoned pet, writes its name and kind texts into the data registry,
 * and turns command bar actions into requests. ExecuteCommand picks a handler; most handlers check
 * the equipped record, the cooldown or the target, then either show a message or send through
 * CAppPetServices. No handler changes the record or the pet id, so sending a request leaves this
 * state as it was. SetPet and ClearPet do not touch the texts: the two UI updates have to be
 * called after them. The summon cooldown runs down only through Update.
 */
#include "CAppPetSystem.h"

#include <cstring>
#include <iterator>

#include "AppObjectDefine.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppPetServices.h"

namespace
{
// A null text is stored as an empty one; without a registry the call does nothing.
void SetPetItemText(const char* pcItem, const char* pcText)
{
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        if (CAppDataItem* pkItem = pkRegistry->GetOrCreate(pcItem, eSTRING))
            pkItem->SetText(pcText ? pcText : "");
}
} // namespace

CAppPetSystem* CAppPetSystem::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppPetSystem;
    return ms_pkInstance;
}

CAppPetSystem::CAppPetSystem()
{
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        // Both items exist from construction on, before a pet has given them a text.
        pkRegistry->GetOrCreate(NAME_ITEM, eSTRING);
        pkRegistry->GetOrCreate(CLASS_ITEM, eSTRING);
    }
}

CAppPetSystem::~CAppPetSystem()
{
    RemoveWindowItems();
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        for (const char* pcName : {NAME_ITEM, CLASS_ITEM})
            pkRegistry->RemoveNamed(pcName, pkRegistry->Find(pcName));
}

void CAppPetSystem::SetPet(std::uint32_t uiObjectID, std::uint16_t usCode, const char* pcGivenName)
{
    m_uiPetID = uiObjectID;
    m_usPetCode = usCode;
    // A std::string must not be built from null, so a missing name becomes the empty string that
    // UpdatePetNameUI tests for.
    m_kGivenName = pcGivenName ? pcGivenName : "";
}

void CAppPetSystem::ClearPet()
{
    SetPet(NO_PET, NO_CODE, nullptr);
}

const char* CAppPetSystem::TableName() const
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // The id decides whether there is a pet; the code alone is not enough for a name.
    if (!pkTables || m_uiPetID == NO_PET)
        return "";
    const char* pcName = pkTables->GetCharacterName(obj_tbl_pet, m_usPetCode);
    return pcName ? pcName : "";
}

void CAppPetSystem::UpdatePetNameUI()
{
    SetPetItemText(NAME_ITEM, m_kGivenName.empty() ? TableName() : m_kGivenName.c_str());
}

void CAppPetSystem::UpdatePetKindUI()
{
    SetPetItemText(CLASS_ITEM, TableName());
}

// --- Commands ---

namespace
{
// Copies the bytes, so the record needs no alignment. The offset may be at most 204 for the four
// bytes to stay within the 208.
std::int32_t RecordWord(const std::uint8_t* pucRecord, std::uint32_t uiOffset)
{
    std::int32_t iValue = 0;
    std::memcpy(&iValue, pucRecord + uiOffset, sizeof iValue);
    return iValue;
}

// The AI modes' messages, mode texts and picture states, by mode 0-4.
struct AIModeText
{
    const char* m_pcMessage;
    const char* m_pcText;
    std::int32_t m_iState;
};
// A row's position is the mode number, so the order must not change: mode 3 is the auto looting
// row with picture state 2.
constexpr AIModeText s_akAIModes[] = {
    {"PET_AI_DEFENSIVE_MSG1", "PET_AI_DEFENSIVE", 1},   {"PET_AI_ATTACK_MSG1", "PET_AI_ATTACK", 1},
    {"PET_AI_PASSIVE_MSG1", "PET_AI_PASSIVE", 1},       {"PET_AI_AUTO_LOOTING_MSG1", "PET_AI_AUTO_LOOTING", 2},
    {"PET_AI_AGGRESSIVE_MSG1", "PET_AI_AGGRESSIVE", 0},
};
} // namespace

std::int32_t CAppPetSystem::GetSummonedLevel() const
{
    const std::uint8_t* pucRecord = CAppPetServices::Get().GetEquippedPetRecord();
    if (pucRecord == nullptr)
        return -1;
    const CAppPetRecord kRecord = CAppPetRecord::Read(pucRecord);
    // A level byte of 37 gives 37 under condition 1, but -1 when the pet is dead or sealed.
    return kRecord.m_iCondition == CAppPetRecord::CONDITION_SUMMONED ? kRecord.m_ucLevel : -1;
}

void CAppPetSystem::ExecuteCommand(std::int32_t iAction)
{
    CAppPetServices& kServices = CAppPetServices::Get();
    if (!kServices.HasAvatar())
        return;
    // Actions 16-20 choose the AI modes passive, aggressive, auto looting, defensive and attack.
    static constexpr std::int32_t s_aiModes[] = {2, 4, 3, 0, 1};
    // The subtractions turn ids into indexes: action 13 uses slot 2, and action 18 reads entry 2,
    // which is mode 3. Other ids fall through without effect.
    if (iAction == 8)
        OrderAttack();
    else if (iAction == 9)
        SendStandBy();
    else if (iAction == 10)
        SendPullOut();
    else if (iAction >= 11 && iAction <= 15)
        UseSkillSlot(iAction - 11);
    else if (iAction >= 16 && iAction <= 20)
        ChangeAIMode(s_aiModes[iAction - 16]);
    else if (iAction == 21)
        RequestSummon();
    else if (iAction == 22)
        RequestSeal();
}

// The order of the checks decides which message is shown: a running cooldown hides a missing pet
// item, and both come before a pet that is already out. The record is read only after its null
// check.
void CAppPetSystem::RequestSummon()
{
    CAppPetServices& kServices = CAppPetServices::Get();
    const std::uint8_t* pucRecord = kServices.GetEquippedPetRecord();
    if (IsSummonCooldownRunning())
        kServices.ShowCenterMessage("PET_NO_SUMMONS_MSG1");
    else if (!pucRecord)
        kServices.ShowCenterMessage("PET_NO_EQUIP_MSG1");
    else if (m_uiPetID != NO_PET)
        kServices.ShowCenterMessage("PET_SUMMONS_MSG1");
    else
    {
        switch (RecordWord(pucRecord, RECORD_CONDITION))
        {
        case 0:
        // The record may still say summoned while no pet id is set; the request is sent then too.
        case 1:
            kServices.SendSummon();
            break;
        case 2:
            kServices.ShowCenterMessage("PET_DIE_MSG2");
            break;
        case 3:
            kServices.ShowCenterMessage("PET_SUMMONS_SEAL_MSG1");
            break;
        default:
            break;
        }
    }
}

// Goes by the record's condition, not by m_uiPetID, and stays silent without a pet item, where
// RequestSummon shows a message.
void CAppPetSystem::RequestSeal()
{
    CAppPetServices& kServices = CAppPetServices::Get();
    const std::uint8_t* pucRecord = kServices.GetEquippedPetRecord();
    if (IsSummonCooldownRunning())
        kServices.ShowCenterMessage("PET_NO_SUMMONS_MSG2");
    else if (!pucRecord)
        return;
    else if (RecordWord(pucRecord, RECORD_CONDITION) == 1)
        kServices.SendSeal();
    else
        kServices.ShowCenterMessage("PET_NP_SUMMONS_MSG1");
}

void CAppPetSystem::OrderAttack()
{
    CAppPetServices& kServices = CAppPetServices::Get();
    std::int32_t iType = -1;
    std::uint32_t uiSecondID = 0;
    bool bSelf = false;
    if (!kServices.GetTarget(iType, uiSecondID, bSelf))
        kServices.ShowCenterMessage("PET_NO_ATTACK_TARGET");
    else if ((iType != obj_tbl_player && iType != obj_tbl_monster && iType != obj_tbl_pet &&
              iType != obj_tbl_gwobject) ||
             bSelf)
        kServices.ShowCenterMessage("PET_NO_ATTACK_TARGET_MSG1");
    else
        kServices.SendAttack(uiSecondID);
}

void CAppPetSystem::SendStandBy()
{
    CAppPetServices::Get().SendStandBy();
}

void CAppPetSystem::SendPullOut()
{
    CAppPetServices::Get().SendPullOut();
}

// The form is checked before the condition, so a dead soul pet gets the soul pet message, not the
// one for a pet that is not out. Obedience counts only for a summoned pet, and a condition outside
// 0-3 ends the call silently.
void CAppPetSystem::ChangeAIMode(std::int32_t iMode)
{
    CAppPetServices& kServices = CAppPetServices::Get();
    const std::uint8_t* pucRecord = kServices.GetEquippedPetRecord();
    if (!pucRecord)
        return;
    const std::int32_t iForm = RecordWord(pucRecord, RECORD_FORM);
    const std::int32_t iCondition = RecordWord(pucRecord, RECORD_CONDITION);
    if (iForm == 0)
        return kServices.ShowCenterMessage("PET_SOUL_PET_NO_ACTION_ORDER");
    if (iForm == 1)
        return kServices.ShowCenterMessage("PET_AUTO_LOOTING_NO_ACTION_ORDER");
    if (iCondition == 0 || iCondition == 2 || iCondition == 3)
        return kServices.ShowCenterMessage("PET_NP_SUMMONS_MSG1");
    if (iCondition != 1)
        return;
    if (RecordWord(pucRecord, RECORD_OBEDIENCE) == 0)
        return kServices.ShowCenterMessage("PET_VERY_BAD_MSG1");
    // The range test protects the table lookup only. The message and picture change at once,
    // before the server has answered, and the mode is sent either way.
    if (iMode >= 0 && iMode < static_cast<std::int32_t>(std::size(s_akAIModes)))
    {
        kServices.ShowCenterMessage(s_akAIModes[iMode].m_pcMessage);
        kServices.SetModeImage(s_akAIModes[iMode].m_pcText, s_akAIModes[iMode].m_iState);
    }
    kServices.SendAIMode(iMode);
}

void CAppPetSystem::UseSkillSlot(std::int32_t iSlot)
{
    CAppPetServices& kServices = CAppPetServices::Get();
    const std::uint8_t* pucRecord = kServices.GetEquippedPetRecord();
    // The slot limits keep the read below inside the five entries.
    if (!pucRecord || iSlot < 0 || iSlot >= SKILL_SLOT_CNT)
        return;
    std::int16_t sPosition = -1;
    // Slots are two bytes wide, so slot 3 is read at 152 + 6 = 158.
    std::memcpy(&sPosition, pucRecord + RECORD_SKILL_SLOTS + 2 * iSlot, sizeof sPosition);
    if (sPosition != -1)
        kServices.UsePetSkill(sPosition);
}

void CAppPetSystem::StartSummonCooldown(std::uint32_t uiMilliseconds)
{
    m_kCooldown.Start(uiMilliseconds);
}

// Needs to run each frame: while the countdown is running, both RequestSummon and RequestSeal
// refuse with a message.
void CAppPetSystem::Update(float /*fTime*/, float fDelta)
{
    m_kCooldown.Advance(fDelta);
}
