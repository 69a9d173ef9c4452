/*
 * Drives one attempt at a time to break an item's seal, from filling three slots out of the bag to
 * sending the request. PlaceFromBag picks the slot; SetSlot and RemoveSlot keep the slot serials,
 * the inventory's in-use marks and the request fields in step, and FollowReady makes the OK button
 * follow. Execute starts the clock that Update advances, and after the last tick SendRequest
 * checks the slots again and sends. m_ucBusy freezes the slots during an attempt, so code that
 * wants to empty them must lower it first.
 */
#include "CAppItemSealSystem.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppItemTables.h"
#include "AppWorldTables.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemServiceHost.h"
#include "CAppUIManager.h"
#include "UITextBox.h"

namespace
{
const char* const s_apcSealTexts[] = {"DID_SEALEDITEM_NAME", "DID_SEALEDITEM_COUNT", "DID_SEALEDITEM_PROVISO",
                                      "DID_SEALEDITEM_POSSIBLE"};

void SealMessage(const char* pcKey, const std::vector<std::string>& kArgs = {})
{
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->ShowMessage(pcKey, kArgs);
}

std::string SealText(const char* pcKey)
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    return pkHost ? pkHost->GetText(pcKey) : std::string(pcKey);
}

std::string SealFormat(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    return pkHost ? pkHost->FormatText(pcKey, kArgs) : std::string(pcKey);
}

std::string SealItemName(const CAppItemBase* pkItem)
{
    return pkItem && pkItem->GetName() ? pkItem->GetName() : "";
}

// The cost row of a target: "s_SealBreakCostData.bin" at its seal level - 1.
const CAppSealBreakCostRecord* SealCostRow(const CAppItemBase* pkTarget)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || !pkTarget || !pkTarget->GetItemData())
        return nullptr;
    const std::int32_t iLevel = GetItemSealLevel(pkTarget->GetItemType(), pkTarget->GetItemData());
    // Level 1 reads row 0. The lower bound keeps level 0 from wrapping to row 65535 in the cast,
    // the upper one keeps the index within 16 bits.
    return iLevel >= 1 && iLevel <= 0xFFFF ? pkTables->GetSealBreakCostRecord(static_cast<std::uint16_t>(iLevel - 1))
                                           : nullptr;
}

std::string RequirementCode(const CAppSealBreakCostRecord& kRow, std::int32_t i)
{
    // The code may fill its array without a terminating zero, so the length is bounded by the
    // array size. Callers take "#" or an empty code as no requirement.
    return std::string(kRow.m_akItems[i].m_acItem,
                       strnlen(kRow.m_akItems[i].m_acItem, sizeof kRow.m_akItems[i].m_acItem));
}

// The first bag item of that table code, and the amount the bag holds of it.
CAppItemBase* FindBagItemOfCode(const std::string& kCode, std::int32_t& iTotal)
{
    iTotal = 0;
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    CAppItemBase* pkFirst = nullptr;
    for (std::uint16_t usBag = 0; pkInven && usBag < CAppInventorySystem::BAG_SLOT_CNT; ++usBag)
    {
        CAppItemBase* pkItem = pkInven->GetBagItem(usBag);
        const char* pcCode = pkItem ? pkItem->GetItemCode() : nullptr;
        if (!pcCode || kCode != pcCode)
            continue;
        if (!pkFirst)
            pkFirst = pkItem;
        // The amount adds up over all stacks: 4 in one bag slot and 7 in a later one give 11, with
        // the first stack returned.
        iTotal += pkItem->GetAmount();
    }
    return pkFirst;
}

void PutSealU16(std::uint8_t* pucOut, std::uint16_t usValue)
{
    pucOut[0] = static_cast<std::uint8_t>(usValue);
    pucOut[1] = static_cast<std::uint8_t>(usValue >> 8);
}
} // namespace

bool CAppItemSealResult::Read(const char* pcMsg, std::uint32_t uiLength)
{
    if (!pcMsg || uiLength < MIN_SIZE)
        return false;
    // The fields are copied because the payload is packed and the records start at the unaligned
    // offset 11. Five records of 8 bytes end at 51; the last byte read is 55, which is why 56
    // bytes are the minimum.
    std::memcpy(&m_uiObjectID, pcMsg, 4);
    std::memcpy(&m_iCode, pcMsg + 4, 4);
    std::memcpy(&m_usSerial, pcMsg + 8, 2);
    // Counts above the five records an item holds are cut to them.
    m_ucCount = static_cast<std::uint8_t>(pcMsg[10]);
    if (m_ucCount > MAX_RECORDS)
        m_ucCount = MAX_RECORDS;
    std::memcpy(m_aaucRecords, pcMsg + 11, sizeof m_aaucRecords);
    m_ucExtra = static_cast<std::uint8_t>(pcMsg[55]);
    return true;
}

CAppItemSealSystem* CAppItemSealSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppItemSealSystem;
    return ms_pkInstance;
}

CAppItemSealSystem::CAppItemSealSystem() : m_kFrame(CAppItemServiceFrame::eSeal)
{
    if (CAppDataItem* pkList = m_kItems.Add(ICON_LIST, eICONLIST))
    {
        // If the list could not be added, m_pkIcons stays null and PlaceFromBag turns items away,
        // which is why SetSlot uses the pointer unchecked.
        m_pkIcons = static_cast<CAppIconListData*>(pkList);
        m_pkIcons->SetSize(SLOT_COUNT);
    }
    for (const char* pcName : s_apcSealTexts)
        m_kItems.Add(pcName, eSTRING, "");
}

CAppItemSealSystem::~CAppItemSealSystem()
{
    Close();
}

std::uint16_t CAppItemSealSystem::GetSlotSerial(std::int32_t iSlot) const
{
    return iSlot >= 0 && iSlot < SLOT_COUNT ? m_ausSlots[iSlot] : NO_SERIAL;
}

// Slots hold serials rather than pointers, so each call asks the inventory anew. An empty slot, an
// index out of range or a missing inventory gives null, and callers have to expect it even for a
// filled slot.
CAppItemBase* CAppItemSealSystem::SlotItem(std::int32_t iSlot) const
{
    const std::uint16_t usSerial = GetSlotSerial(iSlot);
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return usSerial != NO_SERIAL && pkInven ? pkInven->FindItemBySerial(usSerial) : nullptr;
}

// Layout, low byte first: position at 0, target at 4, five material serials at 6 to 15, slot 0's
// material at 16, help at 18. A field with nothing in it goes out as 0xFFFF, so a request without
// help ends in FF FF.
void CAppItemSealSystem::WriteRequest(std::uint8_t (&aucOut)[20]) const
{
    std::memset(aucOut, 0, sizeof aucOut);
    const std::uint32_t uiPosition = static_cast<std::uint32_t>(m_iPosition);
    PutSealU16(aucOut, static_cast<std::uint16_t>(uiPosition));
    PutSealU16(aucOut + 2, static_cast<std::uint16_t>(uiPosition >> 16));
    PutSealU16(aucOut + 4, m_usTarget);
    for (std::int32_t i = 0; i < MAX_MATERIALS; ++i)
        PutSealU16(aucOut + 6 + 2 * i, m_ausMaterials[i]);
    PutSealU16(aucOut + 16, m_usSlotMaterial);
    PutSealU16(aucOut + 18, m_usHelp);
}

bool CAppItemSealSystem::Open()
{
    if (!m_kFrame.Open())
        return false;
    // RemoveSlot ignores calls while busy, so the flag has to fall before ClearSlots.
    m_ucBusy = 0;
    ClearSlots();
    m_iTicks = 0;
    return true;
}

void CAppItemSealSystem::Close()
{
    if (!m_kFrame.IsOpen())
        return;
    m_ucBusy = 0;
    m_iCost = 0;
    m_iTicks = 0;
    m_iRevealed = 0;
    // A start time of 0 stops Update, so closing during the progress frames sends nothing.
    // m_ausSent is left alone: a result that arrives after closing still finds its target through
    // it.
    m_fStartTime = 0.0f;
    ClearSlots();
    m_kFrame.Close();
}

// One record whose id bytes are FF FF is enough; the others may already be revealed. The kind test
// takes each value from item_tbl_hat to item_tbl_magicball, so it depends on the order of that
// enumeration.
bool CAppItemSealSystem::IsSealable(const CAppItemBase* pkItem)
{
    if (!pkItem || pkItem->GetSealOptionCount() <= 0)
        return false;
    bool bSealed = false;
    for (std::int32_t i = 0; i < pkItem->GetSealOptionCount() && i < CAppItemSealResult::MAX_RECORDS; ++i)
    {
        const std::uint8_t* pucRecord = pkItem->GetSealOption(i);
        if (pucRecord && pucRecord[0] == 0xFF && pucRecord[1] == 0xFF)
            bSealed = true;
    }
    const std::int32_t iKind = pkItem->GetItemType();
    const bool bKind =
        (iKind >= item_tbl_hat && iKind <= item_tbl_magicball) || iKind == item_tbl_shoe || iKind == item_tbl_accessory;
    return bSealed && bKind;
}

bool CAppItemSealSystem::CheckSealHelp(const CAppItemBase* pkHelp) const
{
    CAppItemBase* pkTarget = SlotItem(2);
    if (!pkHelp || pkHelp->GetItemType() != item_tbl_sealhelp || !pkHelp->GetItemData() || !pkTarget ||
        !pkTarget->GetItemData())
        return false;
    const auto* pkRow = reinterpret_cast<const CAppSealHelpItemRecord*>(pkHelp->GetItemData());
    const std::int32_t iLevel = GetItemRequiredLevel(pkTarget->GetItemType(), pkTarget->GetItemData());
    // Each grade covers 20 more levels: grade 0 serves targets up to level 20, grade 4 up to level
    // 100.
    return pkRow->m_iTypeCode == 0 && pkRow->m_iGrade >= 0 && pkRow->m_iGrade <= 4 && iLevel >= 1 &&
           iLevel <= 20 * (pkRow->m_iGrade + 1);
}

// The code must match the first entry of the target's cost row, then the whole bag must hold the
// required count. On success the serial of the first matching stack is stored, which may differ
// from the stack in the slot. A wrong code or a short amount shows a message, so a call is more
// than a test.
bool CAppItemSealSystem::CheckMaterial(const CAppItemBase* pkMaterial)
{
    const CAppSealBreakCostRecord* pkRow = SealCostRow(SlotItem(2));
    if (!pkRow || !pkMaterial)
        return false;
    const std::string kCode = RequirementCode(*pkRow, 0);
    if (kCode == "#" || kCode.empty())
        return false;
    const char* pcCode = pkMaterial->GetItemCode();
    if (!pcCode || kCode != pcCode)
    {
        SealMessage("ITEMSEAL_OTHER");
        return false;
    }
    std::int32_t iTotal = 0;
    CAppItemBase* pkFirst = FindBagItemOfCode(kCode, iTotal);
    if (pkFirst && iTotal >= pkRow->m_akItems[0].m_iCount)
    {
        m_ausMaterials[0] = pkFirst->GetSerial();
        return true;
    }
    SealMessage("BANK_SYSTEM_ITEM_LACK_OF_AMOUNT");
    return false;
}

// RefreshSealInfo sets m_usTarget only once a cost row is found, so a target without a row sits in
// slot 2 but never gets ready. The seal help is optional and not tested. Through CheckMaterial
// this call can rewrite m_ausMaterials[0] and show a message.
bool CAppItemSealSystem::IsReady()
{
    CAppItemBase* pkTarget = SlotItem(2);
    return m_usTarget != NO_SERIAL && m_usSlotMaterial != NO_SERIAL && pkTarget && IsSealable(pkTarget) &&
           CheckMaterial(SlotItem(0));
}

void CAppItemSealSystem::FollowReady()
{
    const bool bReady = IsReady();
    m_kFrame.EnableOk(bReady);
    if (bReady)
        m_kItems.SetColoredText("DID_SEALEDITEM_POSSIBLE", SealText("ITEMSEAL_POSSIBLE").c_str(), 0.6f, 0.8f, 0.0f,
                                1.0f);
    else
        m_kItems.SetColoredText("DID_SEALEDITEM_POSSIBLE", SealText("ITEMSEAL_IMPOSSIBLE").c_str(), 1.0f, 0.0f, 0.0f,
                                1.0f);
}

void CAppItemSealSystem::PlaceFromBag(std::uint16_t usBagIndex, std::uint16_t usSlot)
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (m_ucBusy || usBagIndex >= CAppInventorySystem::BAG_SLOT_CNT || !pkInven || !m_pkIcons)
        return;
    CAppItemBase* pkItem = pkInven->GetBagItem(usBagIndex);
    if (!pkItem)
        return;
    const std::vector<std::string> kName = {SealItemName(pkItem)};
    const std::int32_t iKind = pkItem->GetItemType();
    if (iKind == item_tbl_material || iKind == item_tbl_sealhelp)
    {
        // Material and help are judged against the target's cost row and level, so the target has
        // to be placed first.
        if (!SlotItem(2))
        {
            if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
                pkHost->ShowSystemLine(SealText("ITEMSEAL_SELECT"));
            return;
        }
        const std::int32_t iSlot = iKind == item_tbl_material ? 0 : 1;
        if (usSlot != iSlot && usSlot != ANY_SLOT)
            return SealMessage("ITEMUPGRADE_WRONG_SLOT", kName);
        if (iSlot == 0 ? CheckMaterial(pkItem) : CheckSealHelp(pkItem))
            SetSlot(pkItem, iSlot);
        return;
    }
    if (!IsSealable(pkItem))
        return SealMessage("ITEMSEAL_WRONG_ITEM", kName);
    if (usSlot != 2 && usSlot != ANY_SLOT)
        return SealMessage("ITEMUPGRADE_WRONG_SLOT", kName);
    SetSlot(pkItem, 2);
}

void CAppItemSealSystem::SetSlot(CAppItemBase* pkItem, std::int32_t iSlot)
{
    // The icon is made before anything changes, so a failure here leaves the old slot content in
    // place.
    CAppIconData* pkIcon = pkItem ? pkItem->CreateIcon() : nullptr;
    if (!pkIcon)
        return;
    RemoveSlot(static_cast<std::uint16_t>(iSlot));
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    m_ausSlots[iSlot] = pkItem->GetSerial();
    if (pkInven)
        pkInven->MarkInUse(SERVICE, pkItem->GetSerial());
    pkIcon->SetIconIndex(1);
    if (!SlotItem(2) && iSlot != 2)
    {
        delete pkIcon;
        return;
    }
    switch (iSlot)
    {
    case 0:
        m_usSlotMaterial = pkItem->GetSerial();
        break;
    case 1:
        m_usHelp = pkItem->GetSerial();
        break;
    default:
        // Material and help were checked against the former target, so a new one empties both
        // slots.
        RemoveSlot(0);
        RemoveSlot(1);
        pkIcon->SetOutline(true);
        break;
    }
    if (!m_pkIcons->SetAt(static_cast<std::uint32_t>(iSlot), pkIcon))
        delete pkIcon;
    if (iSlot == 2)
        RefreshSealInfo(pkItem);
    // Comes last because readiness depends on m_usTarget, which RemoveSlot reset and
    // RefreshSealInfo has just set.
    FollowReady();
}

void CAppItemSealSystem::RemoveSlot(std::uint16_t usSlot)
{
    if (m_ucBusy || usSlot >= SLOT_COUNT)
        return;
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // The mark is released by the old serial, so this has to come before the slot is overwritten.
    if (pkInven && m_ausSlots[usSlot] != NO_SERIAL)
        pkInven->UnmarkInUse(SERVICE, m_ausSlots[usSlot]);
    m_ausSlots[usSlot] = NO_SERIAL;
    if (usSlot == 0)
        m_usSlotMaterial = NO_SERIAL;
    else if (usSlot == 1)
        m_usHelp = NO_SERIAL;
    else
    {
        m_usTarget = NO_SERIAL;
        m_kFrame.EnableOk(false);
        for (const char* pcName : s_apcSealTexts)
            m_kItems.SetText(pcName, "");
        m_kInfo.clear();
        SetTextBox(" ");
        m_iCost = 0;
    }
    FollowReady();
    if (m_pkIcons)
        m_pkIcons->RemoveAt(usSlot);
}

void CAppItemSealSystem::ClearSlots()
{
    for (std::uint16_t usSlot = 0; usSlot < SLOT_COUNT; ++usSlot)
        RemoveSlot(usSlot);
}

void CAppItemSealSystem::SetTextBox(const std::string& kText) const
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (UITextBox* pkBox = pkUI ? NiCastTo<UITextBox>(pkUI->FindObject(TEXT_BOX)) : nullptr)
        pkBox->SetText(kText.c_str());
}

// Builds the box text from the option count, the materials joined by "/" and the gelt, and sets
// m_usTarget last. A missing cost row returns before that, which keeps IsReady false.
void CAppItemSealSystem::RefreshSealInfo(CAppItemBase* pkTarget)
{
    const std::string kName = SealItemName(pkTarget);
    m_kItems.SetColoredText("DID_SEALEDITEM_NAME", kName.c_str(), 0.0f, 0.8f, 1.0f, 1.0f);
    m_kItems.SetColoredText("DID_SEALEDITEM_COUNT", SealText("ITEMSEAL_CNT").c_str(), 1.0f, 1.0f, 1.0f, 1.0f);
    m_kInfo = SealFormat("REWARD_SELECTCOUNT2", {std::to_string(pkTarget->GetSealOptionCount())}) + "\n \n";
    m_kItems.SetColoredText("DID_SEALEDITEM_PROVISO", SealText("ITEMSEAL_PROVISO").c_str(), 1.0f, 1.0f, 1.0f, 1.0f);
    const CAppSealBreakCostRecord* pkRow = SealCostRow(pkTarget);
    if (!pkRow)
    {
        SealMessage("ITEMSEAL_WRONG_ITEM", {kName});
        return;
    }
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    for (std::int32_t i = 0; i < MAX_MATERIALS; ++i)
    {
        const std::string kCode = RequirementCode(*pkRow, i);
        if (kCode == "#" || kCode.empty())
            break;
        std::int32_t iTotal = 0;
        CAppItemBase* pkFirst = FindBagItemOfCode(kCode, iTotal);
        // With 10 required, stacks of 4 and 6 are enough, and the serial of the first stack is
        // noted.
        if (pkFirst && iTotal >= pkRow->m_akItems[i].m_iCount)
            m_ausMaterials[i] = pkFirst->GetSerial();
        if (i > 0)
            m_kInfo += "/";
        const char* pcName = pkTables ? pkTables->GetItemNameByCode(kCode.c_str()) : nullptr;
        char acEntry[160];
        std::snprintf(acEntry, sizeof acEntry, "%s %d", pcName ? pcName : kCode.c_str(), pkRow->m_akItems[i].m_iCount);
        m_kInfo += acEntry;
    }
    m_iCost = pkRow->m_iGelt;
    m_kInfo += "\n" + SealFormat("SEAL_ITEM_GELT", {std::to_string(m_iCost)});
    SetTextBox(m_kInfo);
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (pkInven && static_cast<std::int64_t>(pkInven->GetMoney()) < m_iCost)
        if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
            pkHost->ShowBox("ITEMSEAL_FAIL_MSG8", {std::to_string(m_iCost)});
    if (m_usTarget != pkTarget->GetSerial())
    {
        m_usTarget = pkTarget->GetSerial();
        m_iPosition = 18;
    }
}

void CAppItemSealSystem::Execute(float fAccumulateTime)
{
    m_iTicks = 0;
    // A start time of 0 means idle to Update, so a clock at 0 is replaced by 0.000001.
    m_fStartTime = fAccumulateTime > 0.0f ? fAccumulateTime : 1e-6f;
    m_kFrame.ShowFrame(1, true);
    m_ucBusy = 1;
    m_kFrame.EnableOk(false);
}

void CAppItemSealSystem::Update(float fAccumulateTime, float /*fDeltaTime*/)
{
    // Stored before the idle return, because OnResult is given no time and starts the reveal from
    // this value.
    m_fLastTime = fAccumulateTime;
    if (m_fStartTime == 0.0f)
        return;
    // The count is 100 only when OnResult sets it; the progress ticks go back to 0 after 5 and
    // cannot reach it.
    if (m_iTicks == REVEAL_TICKS)
    {
        if (fAccumulateTime - m_fStartTime > REVEAL_SECONDS)
            RevealStep(fAccumulateTime);
        return;
    }
    if (fAccumulateTime - m_fStartTime <= TICK_SECONDS)
        return;
    const std::int32_t iTick = m_iTicks;
    m_iTicks = iTick + 1;
    m_kFrame.ShowFrame(iTick % 4 + 1, false);
    const std::int32_t iShown = (iTick + 1) % 4 + 1;
    m_kFrame.ShowFrame(iShown, true);
    // Restarting from the current time means one tick per call: after a gap of 1 s one frame
    // follows, not three.
    m_fStartTime = fAccumulateTime;
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->PlaySound("changegemitem");
    // Ticks 1 to 5 show frames 2, 3, 4, 1, 2. Frame 2 also comes at tick 1, hence the test for
    // more than 4; the request goes out at tick 5, more than 1.5 s after Execute.
    if (m_iTicks > 4 && iShown == 2)
    {
        m_kFrame.ShowFrame(2, false);
        m_iTicks = 0;
        m_fStartTime = 0.0f;
        SendRequest();
    }
}

void CAppItemSealSystem::SendRequest()
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    // The bag may have changed during the ticks, so readiness is tested again; this also renews
    // m_ausMaterials[0] before WriteRequest copies it.
    if (!IsReady())
    {
        SealMessage("ITEMSEAL_NOT_READY");
        // Nothing goes out, so no answer will end the attempt.
        m_ucBusy = 0;
        return;
    }
    std::uint8_t aucRequest[20];
    WriteRequest(aucRequest);
    if (!pkHost || !pkHost->SendItemSeal(aucRequest))
    {
        m_ucBusy = 0;
        return;
    }
    // Kept only for a request that went out; ApplySealOptions needs the target serial after the
    // window is closed and its slots are empty.
    std::memcpy(m_ausSent, m_ausSlots, sizeof m_ausSent);
}

std::string CAppItemSealSystem::FormatOptionLine(std::uint16_t usOptionID, char cSign, float fValue)
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    char acLine[256];
    if (usOptionID == 0xFFFF)
    {
        std::snprintf(acLine, sizeof acLine, "%s\n", SealText("ITEMSEAL_FAIL").c_str());
        return acLine;
    }
    const std::string kName = pkHost ? pkHost->GetOptionStatName(usOptionID) : std::string();
    // A '*' value is shown as a percentage except for ids 20, 21 and 22; the values printed here
    // lose their fraction, so 12.7 appears as 12.
    if (cSign != '*' || usOptionID == 20 || usOptionID == 21 || usOptionID == 22)
        std::snprintf(acLine, sizeof acLine, "%s%c%d\n", kName.c_str(), cSign, static_cast<int>(fValue));
    else
    {
        // 0.05 gives "5.0%" with the ITEMSEAL_PLUS text, -0.05 gives "5.0%" with the ITEMSEAL_SUB
        // text: the word carries the direction, so the number is negated for the second case.
        const float fPercent = fValue * 100.0f;
        if (fPercent > 0.0f)
            std::snprintf(acLine, sizeof acLine, "%s%c%.1f%% %s\n", kName.c_str(), cSign, fPercent,
                          SealText("ITEMSEAL_PLUS").c_str());
        else
            std::snprintf(acLine, sizeof acLine, "%s%c%.1f%% %s\n", kName.c_str(), cSign, -fPercent,
                          SealText("ITEMSEAL_SUB").c_str());
    }
    return acLine;
}
