/*
 * Exchanges one chosen bag item through a countdown and a request. PlaceFromBag records the bag
 * index and marks the item in use, StartAnimation sets busy and the timing, and Update shows the
 * frames and then calls SendRequest. Answers enter through OnAnswer, which checks their length and
 * passes them to OnResultCode or OnItemChanged. The slot is remembered by bag index, not by
 * serial, so each step looks the item up again through ChangeBagItem.
 */
#include "CAppItemChangeSystem.h"

#include <cstring>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemServiceHost.h"
#include "UIStateImage.h"

namespace
{
void ChangeMessage(const char* pcKey, const std::vector<std::string>& kArgs = {})
{
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->ShowMessage(pcKey, kArgs);
}

// Returns null for an index outside the bag, so NO_BAG_INDEX can be passed without a test of its
// own.
CAppItemBase* ChangeBagItem(std::uint16_t usBagIndex)
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return pkInven && usBagIndex < CAppInventorySystem::BAG_SLOT_CNT ? pkInven->GetBagItem(usBagIndex) : nullptr;
}
} // namespace

CAppItemChangeSystem* CAppItemChangeSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppItemChangeSystem;
    return ms_pkInstance;
}

CAppItemChangeSystem::CAppItemChangeSystem() : m_kFrame(CAppItemServiceFrame::eChange)
{
    if (CAppDataItem* pkList = m_kItems.Add(ICON_LIST, eICONLIST))
    {
        m_pkIcons = static_cast<CAppIconListData*>(pkList);
        m_pkIcons->SetSize(1);
    }
}

CAppItemChangeSystem::~CAppItemChangeSystem()
{
    Close();
}

bool CAppItemChangeSystem::Open()
{
    if (!m_kFrame.Open())
        return false;
    m_ucBusy = 0;
    return true;
}

void CAppItemChangeSystem::Close()
{
    if (!m_kFrame.IsOpen())
        return;
    m_fDuration = 0.0f;
    m_fElapsed = 0.0f;
    m_ucBusy = 0;
    // RemoveSlot has no busy or open check here, so it still empties the slot after the frame is
    // closed.
    m_kFrame.Close();
    RemoveSlot();
}

void CAppItemChangeSystem::PlaceFromBag(std::uint16_t usBagIndex)
{
    CAppItemBase* pkItem = ChangeBagItem(usBagIndex);
    if (!pkItem || m_ucBusy)
        return;
    CAppIconData* pkIcon = pkItem->CreateIcon();
    if (!pkIcon)
        return;
    const std::int32_t iKind = pkItem->GetItemType();
    // Accepted kinds are the whole range from item_tbl_hat to item_tbl_cloak, both ends included,
    // plus item_tbl_accessory. The range test relies on the order of these constants.
    if (!((iKind >= item_tbl_hat && iKind <= item_tbl_cloak) || iKind == item_tbl_accessory))
    {
        delete pkIcon;
        m_kFrame.EnableOk(false);
        ChangeMessage("ITEMCHANGE_NO_EQUIP");
        return;
    }
    if (pkItem->GetSealOptionCount() > 0)
        pkIcon->SetOutline(true);
    pkIcon->SetIconIndex(1);
    // The icon goes in before any mark or index changes, so a refusal leaves m_usChosen and the
    // in-use marks as they were.
    if (!m_pkIcons || !m_pkIcons->SetAt(0, pkIcon))
    {
        delete pkIcon;
        return;
    }
    m_kFrame.EnableOk(true);
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // No null test is needed: pkItem was found through this same inventory.
    pkInven->MarkInUse(SERVICE, pkItem->GetSerial());
    // The item chosen before goes back to the bag.
    CAppItemBase* pkPrevious = m_usChosen != usBagIndex ? ChangeBagItem(m_usChosen) : nullptr;
    // Placing the same index again leaves pkPrevious null. Otherwise this would release the mark
    // that was just set for the item.
    if (pkPrevious)
        pkInven->UnmarkInUse(SERVICE, pkPrevious->GetSerial());
    m_usChosen = usBagIndex;
}

void CAppItemChangeSystem::RemoveSlot()
{
    // The mark is released first because the lookup needs m_usChosen, which is reset next.
    if (CAppItemBase* pkItem = ChangeBagItem(m_usChosen))
        CAppInventorySystem::GetInstance()->UnmarkInUse(SERVICE, pkItem->GetSerial());
    m_usChosen = NO_BAG_INDEX;
    if (m_pkIcons)
        m_pkIcons->RemoveAt(0);
    m_kFrame.EnableOk(false);
}

void CAppItemChangeSystem::StartAnimation(float fSeconds)
{
    m_fDuration = fSeconds;
    m_fSinceFrame = 0.0f;
    m_fElapsed = 0.0f;
    m_iNextFrame = 0;
    m_ucBusy = 1;
    // The time is split evenly: 1.6 s over 8 frames gives one frame every 0.2 s.
    m_fInterval = fSeconds / FRAME_COUNT;
    m_kFrame.HideFrames();
}

void CAppItemChangeSystem::Update(float fDeltaTime)
{
    if (m_fDuration <= 0.0f)
        return;
    m_fElapsed += fDeltaTime;
    m_fSinceFrame += fDeltaTime;
    if (m_fInterval <= m_fSinceFrame)
    {
        m_fSinceFrame = 0.0f;
        if (m_iNextFrame < FRAME_COUNT)
        {
            m_kFrame.ShowFrame(m_iNextFrame + 1, true);
            ++m_iNextFrame;
            if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
                pkHost->PlaySound("changegemitem");
        }
    }
    // For a duration of 1.6 s the request leaves on the first call after more than 2.1 s in total.
    if (m_fElapsed > m_fDuration + SEND_DELAY)
    {
        m_fDuration = 0.0f;
        m_fElapsed = 0.0f;
        // Busy ends with the sending, not with the answer; the answer handlers don't touch it.
        m_ucBusy = 0;
        SendRequest();
    }
}

void CAppItemChangeSystem::SendRequest()
{
    CAppItemBase* pkItem = ChangeBagItem(m_usChosen);
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    if (!pkItem || !pkHost)
        return;
    // Four bytes hold the position 18, low byte first, then two hold the serial: 0x1234 is written
    // as 0x34, 0x12.
    std::uint8_t aucRequest[6] = {18,
                                  0,
                                  0,
                                  0,
                                  static_cast<std::uint8_t>(pkItem->GetSerial()),
                                  static_cast<std::uint8_t>(pkItem->GetSerial() >> 8)};
    pkHost->SendItemChange(aucRequest);
}

void CAppItemChangeSystem::OnResultCode(std::int32_t iCode)
{
    switch (iCode)
    {
    // Code 0 is the one result that empties the slot. The others show a message and leave the item
    // placed.
    case 0:
        RemoveSlot();
        break;
    case 37:
        ChangeMessage("INVENFULL_COMMON_MSG1");
        break;
    case 41:
        ChangeMessage("ITEMCHANGE_NO_NORMAL");
        break;
    default:
        ChangeMessage("ITEMCHANGE_FAIL");
        break;
    }
}

void CAppItemChangeSystem::OnItemChanged(const char* pcCode, std::uint16_t usCount)
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    if (!pkHost || !pcCode || usCount == 0)
        return;
    const std::string kName = pkHost->GetItemNameByCode(pcCode);
    if (!kName.empty())
        pkHost->ShowMessage("ITEMCHANGE_SUCCESS", {kName, std::to_string(usCount)});
}

bool CAppItemChangeSystem::OnAnswer(std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength)
{
    if (!pcMsg)
        return false;
    if (iSubtype == 17)
    {
        std::int32_t iCode = 0;
        if (uiLength < 4)
            return false;
        std::memcpy(&iCode, pcMsg, 4);
        OnResultCode(iCode);
        return true;
    }
    // Twelve bytes are ten of item code and two of count. Longer messages are accepted and the
    // rest is ignored.
    if (iSubtype != 16 || uiLength < 12)
        return false;
    // The code field is read within its ten bytes, terminated or not.
    char acCode[11] = {};
    std::memcpy(acCode, pcMsg, 10);
    std::uint16_t usCount = 0;
    // Copied bytewise because the count's address inside the message need not be aligned for a
    // 16-bit read.
    std::memcpy(&usCount, pcMsg + 10, 2);
    OnItemChanged(acCode, usCount);
    return true;
}
