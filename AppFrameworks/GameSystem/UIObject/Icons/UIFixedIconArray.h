// UIFixedIconArray: an icon array whose clicks do not drag: a left or right click on a filled slot toggles a
// marker drawn over the slot (one marker at most by default: a new choice replaces the old; several when allowed)
// and fires the command links with the clicked index. The array whose marker a click toggled last is kept as a
// handle (null once that array is gone), so the command handling the click can toggle its markers again. Main
// thread only.
#pragma once

#include <vector>

#include "UIIconArray.h"

class UIFixedIconArray : public UIIconArray
{
    NiDeclareTypeRecord(UIFixedIconArray, UIIconArray)

public:
    UIFixedIconArray();
    ~UIFixedIconArray() override;

    // The set's drawing, then the markers in slot order.
    void Draw(NiRenderer* pkRenderer) override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // The array's copy, a clone of the marker image and the maximum (not the markers).
    bool CopyTo(UIObjectBase* pkTarget) override;
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // While scrolling is enabled the markers go first.
    bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // The set's capacity, and one marker place per slot.
    bool SetIconCapacity(std::int32_t iTot) override;

    // The grid at the icon size, start 0, locked or not; false as the icon array's SetLayout.
    bool SetLayout(std::int32_t iCol, std::int32_t iRow, std::int32_t iRowGap, std::int32_t iColumnGap, bool bLock,
                   std::int32_t iSize);
    void SetMarkerImage(UIObjectBase* pkImage) { m_spMarkerImage = pkImage; }
    UIObjectBase* GetMarkerImage() const { return m_spMarkerImage; }
    void SetMaxMarkers(std::int32_t iMax) { m_iMaxMarkers = iMax; }
    std::int32_t GetMaxMarkers() const { return m_iMaxMarkers; }
    const std::vector<NiRefPtr<UIIcon>>& GetMarkers() const { return m_kMarkers; }
    UIIcon* GetMarker(std::uint32_t uiSlot) const;
    void ClearMarkers();
    bool IsMarkerFull() const;
    // Removes the slot's marker or adds one (a maximum of 1 replaces the old choice; a larger maximum refuses a
    // new marker once full); false without a marker image, for slots outside 0 .. 254 and at or past the capacity.
    bool ToggleMarker(std::int32_t iSlot);

    static UIFixedIconArray* GetLastClicked();

private:
    void Toggled(std::int32_t iIndex);

    std::vector<NiRefPtr<UIIcon>> m_kMarkers;
    NiRefPtr<UIObjectBase> m_spMarkerImage;
    std::int32_t m_iMaxMarkers = 1;

    static UIObjectHandle ms_kLastClicked;
};
