/*
 * Runs a panel of icon slots, from drawing and mouse input to filling it from icon data. Slot i is
 * one index into three vectors: SetIconCapacity gives icons and enable bytes their common length,
 * while AddSlotRect grows the rectangles separately. Capacity and rectangles come before icons,
 * because SetIconAt stores below the capacity and hands over the rectangle at that moment. Mouse
 * handlers turn a point into a slot with HitTestSlot, then drag, fire command links or show item
 * information. List data arrives through UIIconSetDataLink, which builds icons with MakeEntryIcon;
 * OnDataChanged fills slot 0 alone.
 */
#include "UIIconSet.h"

#include <cmath>
#include <cstdio>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppIconData.h"
#include "CAppUIManager.h"
#include "UICommandLink.h"
#include "UIDragIconInfo.h"
#include "UIIDRegistry.h"
#include "UIIcon.h"
#include "UIIconCommand.h"
#include "UIIconEntry.h"
#include "UIIconExplainManager.h"
#include "UIIconManager.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIMouseOverManager.h"
#include "UIPeerCalls.h"
#include "UIStaticImage.h"
#include "winuser.h"

UIIconSet::UIIconSet() = default;

UIIconSet::~UIIconSet()
{
    Clear();
}

void UIIconSet::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    // Runs over the capacity, not the rectangles. m_kEnabled can be indexed with the same ui
    // because SetIconCapacity and Clear change both vectors together.
    for (std::size_t ui = 0; ui < m_kIcons.size(); ++ui)
    {
        if (m_kIcons[ui])
        {
            m_kIcons[ui]->Draw(pkRenderer);
            continue;
        }
        // With a capacity of 100 and 20 rectangles, empty slots 20 to 99 have no place on screen
        // and are skipped.
        if (ui >= m_kSlotRects.size())
            continue;
        NiRefPtr<UIObjectBase> spImage = m_spDisabledSlotImage;
        if (m_kEnabled[ui] != 0)
        {
            // The common empty-slot image wins; a slot's own image from SetSlotImage is used when
            // no common one is set.
            spImage = m_spEmptySlotImage;
            if (!spImage)
                spImage = GetSlotImage(static_cast<std::uint32_t>(ui));
        }
        if (!spImage)
            continue;
        // An image wider than an icon is grown around the slot so that it frames it.
        UIRect kRect = m_kSlotRects[ui];
        const std::int32_t iWidth = spImage->GetRect().GetWidth();
        if (iWidth > m_iIconSize)
        {
            // Half of the excess goes to each side: an image 40 wide with icon size 32 gives 4, so
            // a slot from 10 to 42 is drawn from 6 to 46.
            const std::int16_t sGrow = static_cast<std::int16_t>((iWidth - m_iIconSize) / 2);
            kRect.SetLTRB(
                static_cast<std::int16_t>(kRect.m_sLeft - sGrow), static_cast<std::int16_t>(kRect.m_sTop - sGrow),
                static_cast<std::int16_t>(kRect.m_sRight + sGrow), static_cast<std::int16_t>(kRect.m_sBottom + sGrow));
        }
        // One image object can serve many slots, so its rectangle is set again right before each
        // draw.
        spImage->SetRect(kRect);
        spImage->Draw(pkRenderer);
    }
    if (UIObjectBase* pkHighlight = m_kHoverHighlight.Get())
        pkHighlight->Draw(pkRenderer);
}

void UIIconSet::Update(float fTime, float fDelta)
{
    // There is no IsShow check as in Draw, so icons go on updating while the set is hidden.
    for (const NiRefPtr<UIIcon>& spIcon : m_kIcons)
        if (spIcon)
            spIcon->Update(fTime, fDelta);
}

void UIIconSet::UpdateRect()
{
    // Calls UIObjectBase directly, past UIForm, because the set acts as a leaf. The set comes
    // before its icons and outline, whose rectangles are relative to it.
    UIObjectBase::UpdateRect();
    for (const NiRefPtr<UIIcon>& spIcon : m_kIcons)
        if (spIcon)
            spIcon->UpdateRect();
    if (UIObjectBase* pkHighlight = m_kHoverHighlight.Get())
        pkHighlight->UpdateRect();
}

void UIIconSet::OnFocusOut()
{
    // With -1 no slot counts as hovered, so the next move into the same slot passes the early
    // return in OnMouseMove and shows its outline and information again.
    m_iHoveredSlot = -1;
    m_kHoverHighlight = nullptr;
}

void UIIconSet::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIIconSet;
}

bool UIIconSet::CopyTo(UIObjectBase* pkTarget)
{
    UIIconSet* pkSet = NiCastTo<UIIconSet>(pkTarget);
    if (pkSet == nullptr || !UIForm::CopyTo(pkTarget))
        return false;
    // The capacity must come first, since SetIconCapacity releases every icon, then the
    // rectangles, so that SetIconAt finds both. The new capacity is the number of rectangles.
    // AddSlotRect appends, so rectangles already in the target would keep the lower slot numbers.
    if (!m_kSlotRects.empty())
        pkSet->SetIconCapacity(static_cast<std::int32_t>(m_kSlotRects.size()));
    for (const UIRect& kRect : m_kSlotRects)
        pkSet->AddSlotRect(kRect);
    for (std::size_t ui = 0; ui < m_kSlotRects.size() && ui < m_kIcons.size(); ++ui)
        if (m_kIcons[ui])
            pkSet->SetIconAt(static_cast<std::int32_t>(ui), m_kIcons[ui]);
    pkSet->m_iDataCount = m_iDataCount;
    pkSet->m_iSetType = m_iSetType;
    pkSet->m_bSlotHighlight = m_bSlotHighlight;
    pkSet->m_iIconSize = m_iIconSize;
    pkSet->m_bDragEnabled = m_bDragEnabled;
    for (const auto& kEntry : m_kSlotImages)
        pkSet->SetSlotImage(kEntry.first, kEntry.second);
    return true;
}

UIPoint UIIconSet::LocalPoint(LPARAM lParam) const
{
    UIPoint kPoint = UIPoint::FromLParam(lParam);
    ToLocal(kPoint);
    return kPoint;
}

bool UIIconSet::StartDrag(UIIcon* pkIcon, LPARAM lParam, double dValue)
{
    // The record belongs to this method until BeginDrag accepts it; a result of 0 means it was not
    // taken and must be deleted here. The press counts as handled in both cases.
    UIDragIconInfo* pkDrag = new UIDragIconInfo;
    pkDrag->SetImage(pkIcon->GetImage(), UIPoint(-16, -16));
    pkDrag->SetValue(dValue);
    pkDrag->SetSetType(m_iSetType);
    // Without a picture the record is not taken by the drag-and-drop manager.
    if (pkDrag->BeginDrag(this, lParam) == 0)
        delete pkDrag;
    return true;
}

void UIIconSet::PostChatItemInfo(UIIcon* pkIcon)
{
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    CAppCommandBase* pkCommand = pkCommands != nullptr ? pkCommands->CreateCommand("CID_CHATITEMINFO") : nullptr;
    if (pkCommand == nullptr)
        return;
    if (UIIconCommand* pkIconCommand = NiCastTo<UIIconCommand>(pkCommand))
        pkIconCommand->SetIcon(pkIcon);
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
}

bool UIIconSet::OnLButtonDown(HWND, UINT, WPARAM, LPARAM lParam)
{
    // Turning drag off also turns off the Shift press that sends an icon to the chat, as both run
    // through PressSlot.
    if (!m_bDragEnabled)
        return false;
    return PressSlot(lParam);
}

bool UIIconSet::PressSlot(LPARAM lParam)
{
    std::uint32_t uiSlot = 0;
    if (!HitTestSlot(LocalPoint(lParam), uiSlot))
        return true;
    UIIcon* pkIcon = GetIconAt(uiSlot);
    if (pkIcon == nullptr)
        return false;
    // The lock is tested before Shift, so a locked icon can be neither dragged nor sent to the
    // chat.
    if (pkIcon->IsLocked())
        return true;
    // The high bit of GetAsyncKeyState means the key is down now; the mask drops the other bits,
    // which do not say that.
    if ((GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0)
    {
        PostChatItemInfo(pkIcon);
        return true;
    }
    return StartDrag(pkIcon, lParam, DragValue(uiSlot));
}

std::int32_t UIIconSet::ReportedIndex(std::uint32_t uiSlot) const
{
    // Derived sets can override this to number slots differently. It serves right clicks and
    // drops; the index a drag carries comes from DragValue instead.
    return static_cast<std::int32_t>(uiSlot);
}

double UIIconSet::DragValue(std::uint32_t uiSlot) const
{
    // A set in a list row drags the record the list has selected.
    const UIObjectBase* pkRow = GetParent();
    // If the list has record 7 selected, a drag from slot 0 carries 7. A row whose parent is not a
    // UIListControl falls through to the slot number.
    if (pkRow != nullptr && NiIsKindOf(UIListItem::ms_kTypeRecord, pkRow))
        if (const UIListControl* pkList = NiCastTo<UIListControl>(pkRow->GetParent()))
            return pkList->GetSelectedIndex();
    return uiSlot;
}

bool UIIconSet::OnMouseMove(HWND, UINT, WPARAM, LPARAM lParam)
{
    UIMouseOverManager* pkMouseOver = UIMouseOverManager::GetInstance();
    if (!pkMouseOver->IsMouseOver(this))
        pkMouseOver->SetMouseOver(this);
    std::uint32_t uiSlot = 0;
    if (!HitTestSlot(LocalPoint(lParam), uiSlot))
    {
        // Forgetting the slot here makes a return to it count as a new hover.
        m_iHoveredSlot = -1;
        UIPeer::IconExplainHideAll();
        return false;
    }
    UIIcon* pkIcon = GetIconAt(uiSlot);
    // A move inside the hovered slot keeps what it shows.
    if (static_cast<std::int32_t>(uiSlot) == m_iHoveredSlot)
        return pkIcon != nullptr;
    // The index is within range because HitTestSlot searches no further than the shorter of the
    // rectangles and enable bytes.
    const UIRect& kSlot = m_kSlotRects[uiSlot];
    if (m_bSlotHighlight)
    {
        const bool bSmall = m_iIconSize == 18;
        UIObjectBase* pkOutline =
            bSmall ? static_cast<UIObjectBase*>(pkMouseOver->GetEmoticonOutline()) : pkMouseOver->GetSlotOutline();
        if (pkOutline != nullptr)
        {
            const std::int16_t sSize = bSmall ? 24 : 40;
            // The outline belongs to the mouse-over manager and is shared, so it must be attached
            // to this set before it takes a rectangle relative to the set.
            pkOutline->SetParent(this);
            UIRect kRect;
            // For a 32-pixel slot at left 10 the outline starts at 6 and is 40 wide, which leaves
            // a border of 4 pixels on both sides.
            kRect.Set(static_cast<std::int16_t>(kSlot.m_sLeft - 4), static_cast<std::int16_t>(kSlot.m_sTop - 4), sSize,
                      sSize);
            pkOutline->SetRect(kRect);
        }
        m_kHoverHighlight = pkOutline;
    }
    m_iHoveredSlot = static_cast<std::int32_t>(uiSlot);
    if (pkIcon != nullptr)
    {
        if (UIIconExplainManager* pkExplain = UIIconExplainManager::GetInstancePointer())
            pkExplain->ShowInfo(pkIcon, m_iSetType, kSlot, m_iHoveredSlot);
        return true;
    }
    UIPeer::IconExplainHideAll();
    return false;
}

bool UIIconSet::OnRButtonDown(HWND, UINT, WPARAM, LPARAM lParam)
{
    std::uint32_t uiSlot = 0;
    // An enabled slot fires even when it holds no icon; a click beside the slots is consumed
    // without a command.
    if (HitTestSlot(LocalPoint(lParam), uiSlot))
        FireSlotCommand(ReportedIndex(uiSlot));
    return true;
}

bool UIIconSet::OnRButtonUp(HWND, UINT, WPARAM, LPARAM)
{
    return true;
}

bool UIIconSet::OnRButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // Windows sends the double-click message in place of the second button-down, so without this a
    // quick second click would be lost. The qualified call runs this class's handler even when a
    // derived class overrides OnRButtonDown.
    return UIIconSet::OnRButtonDown(hWnd, uiMsg, wParam, lParam);
}

bool UIIconSet::DropOnIndex(UIDragIconInfo* pkDrag, bool bHit, std::int32_t iIndex)
{
    if (bHit && pkDrag != nullptr)
    {
        // An unregistered drop command ends the drag without a command.
        const CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
        if (CAppCommandBase* pkCommand = pkCommands != nullptr ? pkCommands->CreateCommand("CID_DROPICON") : nullptr)
        {
            char acArgument[64];
            // A drag of index 5 from a set of type 2 onto slot 0 of a set of type 1 gives
            // "2,5,1,0". Four signed 32-bit numbers with commas need at most 47 characters, so the
            // text fits the buffer.
            std::snprintf(acArgument, sizeof(acArgument), "%d,%d,%d,%d", pkDrag->GetSetType(),
                          UIIconEntry::ToIndex(pkDrag->GetValue()), m_iSetType, iIndex);
            pkCommand->SetArgument(acArgument);
            CAppCommandQueue::GetInstance()->Post(0, pkCommand);
        }
    }
    // Runs for misses and null drags too, so that the base class finishes the drop whether or not
    // a command was posted.
    return UIObjectBase::OnDrop(pkDrag, 0, 0);
}

bool UIIconSet::OnDrop(UIDragIconInfo* pkDrag, std::int16_t sX, std::int16_t sY)
{
    std::uint32_t uiSlot = 0;
    UIPoint kPoint(sX, sY);
    ToLocal(kPoint);
    const bool bHit = HitTestSlot(kPoint, uiSlot);
    // On a miss uiSlot is still 0, which is harmless because DropOnIndex ignores the index when
    // bHit is false.
    return DropOnIndex(pkDrag, bHit, ReportedIndex(uiSlot));
}

UIObjectBase* UIIconSet::HitTest(std::int16_t sX, std::int16_t sY)
{
    return UIObjectBase::HitTest(sX, sY);
}

bool UIIconSet::IsDataTypeSupported(nsDataType eType)
{
    return eType == eICON || eType == eICONLIST;
}

bool UIIconSet::OnDataChanged(CAppDataItem* pkItem)
{
    if (pkItem == nullptr)
    {
        // A null item empties slot 0 and leaves the other slots as they are.
        if (!m_kIcons.empty())
            SetIconAt(0, nullptr);
        return true;
    }
    if (!IsDataTypeSupported(pkItem->GetDataType()))
        return false;
    // The static casts rely on the type check above. A list contributes its entry 0 alone; when
    // that is null, the slot keeps its icon and the change still counts as handled.
    CAppIconData* pkEntry = pkItem->GetDataType() == eICON ? static_cast<CAppIconData*>(pkItem)
                                                           : static_cast<CAppIconListData*>(pkItem)->GetAt(0);
    if (pkEntry == nullptr)
        return true;
    char acName[UIIcon::NAME_SIZE + 1] = {};
    std::uint32_t uiCount = 0;
    std::int32_t iNumber = 0;
    pkEntry->GetIcon(acName, uiCount, iNumber);
    NiRefPtr<UIIcon> spIcon = new UIIcon(acName);
    spIcon->SetIconSize(m_iIconSize);
    spIcon->SetCount(static_cast<std::int32_t>(uiCount));
    spIcon->SetFromIconData(pkEntry);
    spIcon->SetIconInfo(pkEntry->GetItemInfo());
    spIcon->SetShow(pkEntry->m_ucVisible != 0);
    const NiColor& kColor = pkEntry->GetColor();
    spIcon->SetColor(kColor.r, kColor.g, kColor.b);
    SetIconAt(0, spIcon);
    return true;
}

void UIIconSet::AddSlotRect(const UIRect& kRect)
{
    // The order of calls numbers the slots: the first rectangle is slot 0. The capacity does not
    // grow with it.
    m_kSlotRects.push_back(kRect);
}

bool UIIconSet::SetIconCapacity(std::int32_t iTot)
{
    // The upper limit matches the 16-bit result of GetIconCapacity, where 65536 would read back as
    // 0. A refused call leaves icons and enable bytes untouched.
    if (iTot < 1 || iTot > MAX_CAPACITY)
        return false;
    m_kIcons.assign(static_cast<std::size_t>(iTot), nullptr);
    m_kEnabled.assign(static_cast<std::size_t>(iTot), 1);
    return true;
}

bool UIIconSet::HitTestSlot(const UIPoint& kPoint, std::uint32_t& uiSlot) const
{
    // A slot needs both a rectangle and a place below the capacity to be hit. On a miss uiSlot
    // keeps the caller's value.
    const std::size_t uiCount = std::min(m_kSlotRects.size(), m_kEnabled.size());
    for (std::size_t ui = 0; ui < uiCount; ++ui)
        if (m_kEnabled[ui] != 0 && m_kSlotRects[ui].Contains(kPoint))
        {
            uiSlot = static_cast<std::uint32_t>(ui);
            return true;
        }
    return false;
}

void UIIconSet::FireSlotCommand(std::int32_t iSlot)
{
    if (GetCommandLinkList() == nullptr)
        return;
    // The longest 32-bit value, "-2147483648", takes 11 characters and the terminator.
    char acText[16];
    std::snprintf(acText, sizeof(acText), "%d", iSlot);
    ExecuteCommandLinks(acText, false);
}

void UIIconSet::SetIconAt(std::int32_t iSlot, UIIcon* pkIcon)
{
    // The sign is tested before the cast, since -1 would become a huge unsigned index. A null icon
    // for a slot out of range does nothing.
    const bool bStored = iSlot >= 0 && static_cast<std::size_t>(iSlot) < m_kIcons.size();
    if (pkIcon == nullptr)
    {
        if (bStored)
            m_kIcons[static_cast<std::size_t>(iSlot)] = nullptr;
        return;
    }
    // Held while it moves, in case it is the icon the slot already holds.
    NiRefPtr<UIIcon> spIcon = pkIcon;
    // Rectangle and storage are checked separately: with 20 rectangles and a capacity of 100, an
    // icon for slot 50 is stored but keeps the rectangle it came with.
    if (iSlot >= 0 && static_cast<std::size_t>(iSlot) < m_kSlotRects.size())
        pkIcon->SetRect(m_kSlotRects[static_cast<std::size_t>(iSlot)]);
    pkIcon->SetParent(this);
    if (bStored)
        m_kIcons[static_cast<std::size_t>(iSlot)] = spIcon;
}

UIIcon* UIIconSet::GetIconAt(std::uint32_t uiSlot) const
{
    // The set keeps ownership; a caller that needs the icon after the slot changes must take its
    // own reference. Null stands for both an empty slot and one past the capacity.
    return uiSlot < m_kIcons.size() ? m_kIcons[uiSlot].Get() : nullptr;
}

void UIIconSet::RemoveAllIcons()
{
    // Empties the slots but keeps the capacity and enable bytes, unlike Clear.
    for (NiRefPtr<UIIcon>& spIcon : m_kIcons)
        spIcon = nullptr;
}

void UIIconSet::SetCoolTimeVisible(bool bVisible)
{
    // Reaches the icons present now; an icon stored later keeps its own setting.
    for (const NiRefPtr<UIIcon>& spIcon : m_kIcons)
        if (spIcon)
            spIcon->SetCoolTimeVisible(bVisible);
}

void UIIconSet::SetSlotEnabled(std::uint32_t uiSlot, bool bEnabled)
{
    if (uiSlot < m_kEnabled.size())
        m_kEnabled[uiSlot] = bEnabled ? 1 : 0;
}

bool UIIconSet::IsSlotEnabled(std::uint32_t uiSlot) const
{
    return uiSlot < m_kEnabled.size() && m_kEnabled[uiSlot] != 0;
}

const UIRect* UIIconSet::GetSlotRect(std::uint32_t uiSlot) const
{
    // The pointer goes into the vector, so it does not survive a later AddSlotRect,
    // DeleteSlotRects or Clear.
    return uiSlot < m_kSlotRects.size() ? &m_kSlotRects[uiSlot] : nullptr;
}

void UIIconSet::Clear()
{
    // Afterwards the capacity is 0, and SetIconAt stores nothing until SetIconCapacity is called
    // again. Set type, icon size and flags stay.
    DeleteSlotRects();
    RemoveAllIcons();
    m_kEnabled.clear();
    m_kIcons.clear();
    m_spEmptySlotImage = nullptr;
    m_spDisabledSlotImage = nullptr;
    m_kSlotImages.clear();
}

void UIIconSet::SetDisabledSlotImage(UIObjectBase* pkImage)
{
    m_spDisabledSlotImage = pkImage;
    if (pkImage != nullptr)
        pkImage->SetParent(this);
}

void UIIconSet::SetEmptySlotImage(UIObjectBase* pkImage)
{
    // Because null is ignored here, Clear is the way to remove the common image;
    // SetDisabledSlotImage, by contrast, accepts null.
    if (pkImage == nullptr)
        return;
    m_spEmptySlotImage = pkImage;
    pkImage->SetParent(this);
}

void UIIconSet::SetSlotImage(std::uint32_t uiSlot, UIObjectBase* pkImage)
{
    if (pkImage == nullptr)
    {
        // Removing the entry lets GetSlotImage report an empty reference for the slot again.
        m_kSlotImages.erase(uiSlot);
        return;
    }
    pkImage->SetParent(this);
    m_kSlotImages[uiSlot] = pkImage;
}

NiRefPtr<UIObjectBase> UIIconSet::GetSlotImage(std::uint32_t uiSlot) const
{
    const auto kFound = m_kSlotImages.find(uiSlot);
    return kFound != m_kSlotImages.end() ? kFound->second : NiRefPtr<UIObjectBase>();
}

NiRefPtr<UIIcon> UIIconSet::MakeEntryIcon(const CAppIconData& kEntry, std::int32_t iIconSize)
{
    char acName[UIIcon::NAME_SIZE + 1] = {};
    std::uint32_t uiCount = 0;
    std::int32_t iNumber = 0;
    // Count and number are read because GetIcon returns them together with the name, but they are
    // not put on the icon; OnNotify sets them from UIIconEntry.
    kEntry.GetIcon(acName, uiCount, iNumber);
    NiRefPtr<UIIcon> spIcon = new UIIcon(acName);
    spIcon->SetIconSize(iIconSize);
    // When the manager has no picture for the name, the icon is still returned, without SetImage
    // having been called.
    if (UIIconManager* pkIcons = UIIconManager::GetInstance())
        if (NiRefPtr<UIStaticImage> spPicture = pkIcons->GetIcon(acName, static_cast<std::uint32_t>(iIconSize)))
            spIcon->SetImage(spPicture);
    return spIcon;
}

void UIIconSetDataLink::Refresh()
{
    const CAppDataItem* pkItem = GetSubject(0);
    UIIconSet* pkSet = NiCastTo<UIIconSet>(GetOwner());
    if (pkItem == nullptr || pkSet == nullptr || pkItem->GetDataType() != eICONLIST)
        return;
    const CAppIconListData* pkList = static_cast<const CAppIconListData*>(pkItem);
    // The loop follows the slots, not the list, so entries past the capacity are not shown. A slot
    // whose entry is null keeps its present icon.
    for (std::uint32_t ui = 0; ui < pkSet->GetIconCapacity(); ++ui)
    {
        const CAppIconData* pkEntry = pkList->GetAt(ui);
        if (pkEntry == nullptr)
            continue;
        NiRefPtr<UIIcon> spIcon = UIIconSet::MakeEntryIcon(*pkEntry, pkSet->GetIconSize());
        const UIIconEntry kFlags(*pkEntry);
        spIcon->SetColor(kFlags.m_kColor.r, kFlags.m_kColor.g, kFlags.m_kColor.b);
        kFlags.ApplyMasks(*spIcon);
        spIcon->SetShow(kFlags.m_bVisible);
        pkSet->SetIconAt(static_cast<std::int32_t>(ui), spIcon);
    }
    // This is the full list size, which may exceed the capacity: 100 entries in 20 slots give 100.
    pkSet->SetDataCount(static_cast<std::int32_t>(pkList->GetSize()));
}

void UIIconSetDataLink::OnNotify(int32_t iEvent, uint32_t uiIndex, void*)
{
    const CAppDataItem* pkItem = GetSubject(0);
    UIIconSet* pkSet = NiCastTo<UIIconSet>(GetOwner());
    if (pkItem == nullptr || pkSet == nullptr || pkItem->GetDataType() != eICONLIST)
        return;
    const CAppIconListData* pkList = static_cast<const CAppIconListData*>(pkItem);
    // An index that does not fit a signed number becomes -1, which SetIconAt treats as no slot
    // instead of wrapping to some other value.
    const std::int32_t iSlot = uiIndex <= 0x7FFFFFFFu ? static_cast<std::int32_t>(uiIndex) : -1;
    if (iEvent == 1)
        pkSet->SetIconAt(iSlot, nullptr);
    else if (iEvent == 2)
        pkSet->RemoveAllIcons();
    else if (iEvent == 0 || iEvent == 3)
    {
        const CAppIconData* pkEntry = pkList->GetAt(uiIndex);
        if (pkEntry == nullptr)
            return;
        // The icon object is replaced, not updated, so pointers from an earlier GetIconAt no
        // longer refer to what the slot shows.
        NiRefPtr<UIIcon> spIcon = UIIconSet::MakeEntryIcon(*pkEntry, pkSet->GetIconSize());
        const UIIconEntry kFlags(*pkEntry);
        spIcon->SetCount(kFlags.m_iCount);
        spIcon->SetNumber(kFlags.m_iNumber);
        kFlags.ApplyMasks(*spIcon);
        spIcon->SetShow(kFlags.m_bVisible);
        spIcon->SetTintColor(NiColor(kFlags.m_kTint.r, kFlags.m_kTint.g, kFlags.m_kTint.b), kFlags.m_kTint.a);
        spIcon->SetColor(kFlags.m_kColor.r, kFlags.m_kColor.g, kFlags.m_kColor.b);
        // Either of the two flags locks the icon, and PressSlot then refuses to drag it.
        spIcon->SetLocked(kFlags.m_bLocked || kFlags.m_bLocked2);
        kFlags.PlayTimers(*spIcon, iEvent == 3);
        spIcon->SetIconInfo(pkEntry->GetItemInfo());
        pkSet->SetIconAt(iSlot, spIcon);
    }
    // Events 1 and 2 and unknown events also reach this line; a null entry returns earlier and
    // leaves the count as it was.
    pkSet->SetDataCount(static_cast<std::int32_t>(pkList->GetSize()));
}

bool SetIconSetTypeByName(const char* pcName, std::int32_t iType)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (pcName == nullptr || pkUI == nullptr)
        return false;
    const std::int32_t iID = UIIDRegistry::GetInstance()->GetID(pcName);
    // An ID of -1 is treated as an unknown name and not looked up. NiCastTo gives null for an
    // object of another kind, so that case fails like a missing object.
    UIIconSet* pkSet = iID != -1 ? NiCastTo<UIIconSet>(pkUI->FindObjectByID(iID)) : nullptr;
    if (pkSet == nullptr)
        return false;
    pkSet->SetIconSetType(iType);
    return true;
}
