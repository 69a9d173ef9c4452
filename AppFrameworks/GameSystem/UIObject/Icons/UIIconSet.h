// UIIconSet: a window area holding icons in fixed slots (bag, equipment, quick slots, shop and trade panels). The
// slots are rectangles relative to the set; each holds at most one icon. The set draws its icons, the images of its
// enabled empty slots and the disabled-slot image on its disabled empty slots, outlines the slot under the mouse and
// shows the item information window for it, starts a drag when an icon is pressed, turns a drop on a slot into
// "CID_DROPICON" ("<source type>,<source index>,<type>,<slot>"), fires its command links with the slot of a right
// click, and fills its slots from an icon list item.
//
// The set is a form by derivation but behaves as one leaf control: its children are neither drawn, updated nor
// hit. Its icons are not children; they live in the slot table with the set as parent. The icon capacity (the
// slots that can hold an icon, 1 to 65535) can exceed the slot rectangles (a scrolling icon array); a slot at or
// past the capacity is never hit nor stored. The hover outline belongs to the mouse-over manager and is held by
// handle. Every set carries a set type that travels with drags and drops. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "UIDataLink.h"
#include "UIForm.h"
#include "UIObjectHandle.h"

class CAppIconData;
class UIIcon;

// Observes an icon list item for an icon set: slot i shows entry i.
class UIIconSetDataLink : public UIDataLink
{
public:
    // Every slot of the capacity whose entry exists gets a new icon from it; then the data count.
    void Refresh();
    // 1: the slot empties; 2: every slot empties; 0 and 3: the slot's icon is made again from its entry (3 flashes
    // the use effect); a missing entry changes nothing.
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
};

class UIIconSet : public UIForm
{
    NiDeclareTypeRecord(UIIconSet, UIForm)

public:
    static constexpr std::int32_t MAX_CAPACITY = 0xFFFF;

    UIIconSet();
    ~UIIconSet() override;

    // Icons, then the empty-slot images of enabled empty slots and the disabled-slot image of disabled empty slots
    // that have a rectangle, then the hover outline.
    void Draw(NiRenderer* pkRenderer) override;
    // The icons' updates, in slot order.
    void Update(float fTime, float fDelta) override;
    void UpdateRect() override;
    // Forgets the hovered slot and the hover outline.
    void OnFocusOut() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // The form's copy, then the slots (all enabled), the same icon objects, data count, set type, slot highlight,
    // icon size, drag flag and the same slot images.
    bool CopyTo(UIObjectBase* pkTarget) override;
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnDrop(UIDragIconInfo* pkDrag, std::int16_t sX, std::int16_t sY) override;
    // The set itself (never an icon or a child) when shown, enabled and holding the point.
    UIObjectBase* HitTest(std::int16_t sX, std::int16_t sY) override;
    bool IsDataTypeSupported(nsDataType eType) override;
    bool OnDataChanged(CAppDataItem* pkItem) override;

    // Operations the set appends to the virtual table.
    virtual void AddSlotRect(const UIRect& kRect);
    // Releases every icon and enables iTot slots; refused (false) below 1 and above MAX_CAPACITY.
    virtual bool SetIconCapacity(std::int32_t iTot);
    virtual std::uint16_t GetIconCapacity() const { return static_cast<std::uint16_t>(m_kIcons.size()); }
    virtual std::int32_t GetDataCount() const { return m_iDataCount; }
    virtual void SetDataCount(std::int32_t iCount) { m_iDataCount = iCount; }
    // The first enabled slot whose rectangle holds the point (relative to the set's screen top-left corner).
    virtual bool HitTestSlot(const UIPoint& kPoint, std::uint32_t& uiSlot) const;
    // Fires the command links with the index in decimal.
    virtual void FireSlotCommand(std::int32_t iSlot);

    // The icon takes the slot's rectangle (when the slot has one) and the set as parent, and is stored below the
    // capacity; null empties the slot.
    void SetIconAt(std::int32_t iSlot, UIIcon* pkIcon);
    UIIcon* GetIconAt(std::uint32_t uiSlot) const;
    void RemoveAllIcons();
    void SetCoolTimeVisible(bool bVisible);
    // Ignored at or past the capacity.
    void SetSlotEnabled(std::uint32_t uiSlot, bool bEnabled);
    bool IsSlotEnabled(std::uint32_t uiSlot) const;
    std::uint32_t GetSlotCount() const { return static_cast<std::uint32_t>(m_kSlotRects.size()); }
    // Null past the slots.
    const UIRect* GetSlotRect(std::uint32_t uiSlot) const;
    void DeleteSlotRects() { m_kSlotRects.clear(); }
    // Slot rectangles, icons, enable bytes, empty-slot, disabled-slot and slot images.
    void Clear();

    void SetIconSetType(std::int32_t iType) { m_iSetType = iType; }
    std::int32_t GetIconSetType() const { return m_iSetType; }
    void SetIconSize(std::int32_t iSize) { m_iIconSize = iSize; }
    std::int32_t GetIconSize() const { return m_iIconSize; }
    void SetDragEnable(bool bEnable) { m_bDragEnabled = bEnable; }
    bool IsDragEnabled() const { return m_bDragEnabled; }
    void SetSlotHighlight(bool bShow) { m_bSlotHighlight = bShow; }
    bool GetSlotHighlight() const { return m_bSlotHighlight; }
    std::int32_t GetHoveredSlot() const { return m_iHoveredSlot; }
    UIObjectBase* GetHoverHighlight() const { return m_kHoverHighlight.Get(); }
    // Null is ignored.
    void SetEmptySlotImage(UIObjectBase* pkImage);
    UIObjectBase* GetEmptySlotImage() const { return m_spEmptySlotImage; }
    // The picture drawn on every disabled empty slot (null: nothing is drawn there); the set becomes its parent.
    void SetDisabledSlotImage(UIObjectBase* pkImage);
    UIObjectBase* GetDisabledSlotImage() const { return m_spDisabledSlotImage; }
    void SetSlotImage(std::uint32_t uiSlot, UIObjectBase* pkImage);
    NiRefPtr<UIObjectBase> GetSlotImage(std::uint32_t uiSlot) const;

    // An icon made from a list entry: its name, its picture at the icon size, and nothing else.
    static NiRefPtr<UIIcon> MakeEntryIcon(const CAppIconData& kEntry, std::int32_t iIconSize);
    // The point of lParam relative to the set's screen top-left corner.
    UIPoint LocalPoint(LPARAM lParam) const;

protected:
    // A left press on the slot under the point: handled when no slot is there or the icon is locked, not handled
    // on an empty slot; with Shift the icon goes to the chat, otherwise it is dragged with DragValue of the slot.
    bool PressSlot(LPARAM lParam);
    // The index a slot stands for in commands and drops: the slot itself.
    virtual std::int32_t ReportedIndex(std::uint32_t uiSlot) const;
    // What a drag from the slot carries: the slot, or for a set in a list row the record the list has selected.
    virtual double DragValue(std::uint32_t uiSlot) const;
    // A drag of the icon with the value (the dragged index); true.
    bool StartDrag(UIIcon* pkIcon, LPARAM lParam, double dValue);
    // "CID_CHATITEMINFO" with the icon, when it is registered.
    static void PostChatItemInfo(UIIcon* pkIcon);
    // "CID_DROPICON" with the drag's type and value and this set's type and the index; the drag then ends.
    bool DropOnIndex(UIDragIconInfo* pkDrag, bool bHit, std::int32_t iIndex);

private:
    bool m_bDragEnabled = true;
    std::vector<UIRect> m_kSlotRects;
    std::vector<NiRefPtr<UIIcon>> m_kIcons;
    std::vector<std::uint8_t> m_kEnabled;
    std::int32_t m_iDataCount = 0;
    std::int32_t m_iSetType = 0;
    std::int32_t m_iHoveredSlot = -1;
    UIObjectHandle m_kHoverHighlight;
    bool m_bSlotHighlight = true;
    std::int32_t m_iIconSize = 32;
    NiRefPtr<UIObjectBase> m_spEmptySlotImage;
    NiRefPtr<UIObjectBase> m_spDisabledSlotImage;
    std::map<std::uint32_t, NiRefPtr<UIObjectBase>> m_kSlotImages;
};

// Gives the icon set or icon array registered under the "UID_" name the set type; false when the name finds no
// object or the object is not an icon set.
bool SetIconSetTypeByName(const char* pcName, std::int32_t iType);
