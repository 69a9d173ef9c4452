// CAppItemSealSystem: the server's answers to the seal window and the reveal of the drawn options.
#include "CAppItemSealSystem.h"

#include <cstring>
#include <vector>

#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemServiceHost.h"

// True means the payload was read, not that the sealing worked: subtype 6 with code 0 changes
// nothing and still returns true. Other subtypes and short payloads return false with no state
// touched.
bool CAppItemSealSystem::OnAnswer(std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength)
{
    if (iSubtype == 6)
    {
        std::int32_t iCode = 0;
        if (!pcMsg || uiLength < 4)
            return false;
        std::memcpy(&iCode, pcMsg, 4);
        OnRequestRefused(iCode);
        return true;
    }
    CAppItemSealResult kResult;
    if (iSubtype != 7 || !kResult.Read(pcMsg, uiLength))
        return false;
    OnResult(kResult);
    return true;
}

void CAppItemSealSystem::OnRequestRefused(std::int32_t iCode)
{
    // Code 0 leaves the attempt running: the slots stay frozen until the result of subtype 7.
    if (iCode == 0)
        return;
    // The attempt is over: the slots can be emptied.
    m_ucBusy = 0;
    ClearSlots();
}

void CAppItemSealSystem::PlayRandomAction(const std::int32_t (&aiActions)[3])
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    if (!pkHost)
        return;
    const std::int32_t iDraw = pkHost->NextRandom();
    // The draw can be negative, and the remainder of a negative number would be a negative index;
    // -4 becomes 4 and picks entry 1.
    pkHost->PlaySocialAction(aiActions[(iDraw < 0 ? -iDraw : iDraw) % 3]);
}

// Writes the options to the item of the result and to the target of the attempt, which may be the
// same object. With the window closed slot 2 is empty, so the target comes from m_ausSent;
// OnResult must not reset that before this call.
void CAppItemSealSystem::ApplySealOptions(CAppItemBase& kItem, const CAppItemSealResult& kResult)
{
    const std::int32_t iCount = kResult.m_ucCount;
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    CAppItemBase* pkTarget = IsOpen() ? SlotItem(2) : (pkInven ? pkInven->FindItemBySerial(m_ausSent[2]) : nullptr);
    for (CAppItemBase* pkItem : {&kItem, pkTarget})
    {
        if (!pkItem)
            continue;
        pkItem->SetSealOptionCount(&iCount);
        for (std::int32_t i = 0; i < CAppItemSealResult::MAX_RECORDS; ++i)
            pkItem->SetSealOption(i, kResult.m_aaucRecords[i]);
    }
    if (CAppIconData* pkIcon = m_pkIcons ? m_pkIcons->GetAt(2) : nullptr)
    {
        pkIcon->SetSocketCount(iCount);
        pkIcon->SetOutline(false);
        m_pkIcons->Notify(3, 2, nullptr);
    }
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->RefreshQuickSlots();
}

void CAppItemSealSystem::OnResult(const CAppItemSealResult& kResult)
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    CAppItemBase* pkItem = pkInven ? pkInven->FindItemBySerial(kResult.m_usSerial) : nullptr;
    // Answers for another avatar or an unknown item change nothing.
    if (!pkHost || !pkItem || kResult.m_uiObjectID != pkHost->GetAvatarID())
        return;
    if (kResult.m_iCode == 0)
    {
        m_iExtra = kResult.m_ucExtra;
        ApplySealOptions(*pkItem, kResult);
        m_kItems.SetText("DID_SEALEDITEM_PROVISO", "");
        m_kReveal.clear();
        m_kItems.SetColoredText("DID_SEALEDITEM_COUNT", pkHost->GetText("ITEMSEAL_OPTION").c_str(), 1.0f, 1.0f, 1.0f,
                                1.0f);
        SetTextBox("");
        m_usTarget = pkItem->GetSerial();
        for (std::uint16_t& usMaterial : m_ausMaterials)
            usMaterial = NO_SERIAL;
        m_kFrame.EnableOk(false);
        if (IsOpen())
        {
            // The reveal borrows the tick clock: this value sends Update to RevealStep, and the
            // first option follows more than one second later. Busy stays up until RevealStep ends
            // the attempt; with the window closed there is no reveal, so it falls at once.
            m_iTicks = REVEAL_TICKS;
            m_iRevealed = 0;
            m_fStartTime = m_fLastTime > 0.0f ? m_fLastTime : 1e-6f;
        }
        else
            m_ucBusy = 0;
    }
    else
    {
        // The attempt is over before the slots are emptied.
        m_ucBusy = 0;
        if (kResult.m_iCode == 1)
        {
            // Code 1 leaves the item with no options, and a count of 0 makes IsSealable refuse it
            // from then on. The icon is changed before ClearSlots takes it away.
            const std::int32_t iNone = 0;
            pkItem->SetSealOptionCount(&iNone);
            if (CAppIconData* pkIcon = m_pkIcons ? m_pkIcons->GetAt(2) : nullptr)
            {
                pkIcon->SetSocketCount(0);
                pkIcon->SetOutline(false);
                m_pkIcons->Notify(3, 2, nullptr);
            }
            pkHost->RefreshQuickSlots();
            ClearSlots();
            pkHost->ShowMessage("ITEMSEAL_WRONG_CNT0", {pkItem->GetName() ? pkItem->GetName() : ""});
            PlayRandomAction(FAIL_ACTIONS);
        }
        else
            ClearSlots();
    }
    for (std::uint16_t& usSent : m_ausSent)
        usSent = NO_SERIAL;
}

// Each call shows one option, and the call after the last one ends the attempt: with 3 options the
// lines come after about 1, 2 and 3 s and the completion message after about 4 s.
void CAppItemSealSystem::RevealStep(float fAccumulateTime)
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    CAppItemBase* pkTarget = SlotItem(2);
    if (!pkTarget)
    {
        // Nothing left to reveal: the attempt ends.
        m_iTicks = 0;
        m_fStartTime = 0.0f;
        m_ucBusy = 0;
        return;
    }
    const std::int32_t iCount = pkTarget->GetSealOptionCount();
    if (m_iRevealed < iCount && m_iRevealed < CAppItemSealResult::MAX_RECORDS)
    {
        // A fresh icon shows the options revealed so far; later ones stay sealed.
        if (CAppIconData* pkIcon = pkTarget->CreateIcon())
        {
            pkIcon->SetIconIndex(1);
            pkIcon->SetOutline(false);
            pkIcon->SetSocketCount(iCount);
            if (!m_pkIcons || !m_pkIcons->SetAt(2, pkIcon))
                delete pkIcon;
        }
        // Without a record the default id 0xFFFF remains, which FormatOptionLine turns into the
        // failure line. Byte 3 of a record is not read.
        const std::uint8_t* pucRecord = pkTarget->GetSealOption(m_iRevealed);
        CAppSealOptionRecord kOption;
        if (pucRecord)
        {
            std::memcpy(&kOption.m_usOptionID, pucRecord, 2);
            kOption.m_cSign = static_cast<char>(pucRecord[2]);
            std::memcpy(&kOption.m_fValue, pucRecord + 4, 4);
        }
        const std::string kLine = FormatOptionLine(kOption.m_usOptionID, kOption.m_cSign, kOption.m_fValue);
        if (pkHost)
        {
            // The chat takes the line without the text box's line break, which would add an empty row.
            pkHost->ShowSystemLine(kLine.substr(0, kLine.find_last_not_of('\n') + 1));
            pkHost->PlaySound("changegemitem");
        }
        // The box is given the whole text each time, so the lines pile up.
        m_kReveal += kLine;
        SetTextBox(m_kReveal);
        ++m_iRevealed;
        m_fStartTime = fAccumulateTime;
        return;
    }
    if (pkHost)
        pkHost->ShowMessage("ITEMSEAL_COMPLETE", {std::to_string(iCount), std::to_string(m_iExtra)});
    PlayRandomAction(DONE_ACTIONS);
    m_iTicks = 0;
    m_fStartTime = 0.0f;
    // Lowered before ClearSlots, which would otherwise leave the slots full.
    m_ucBusy = 0;
    ClearSlots();
}
