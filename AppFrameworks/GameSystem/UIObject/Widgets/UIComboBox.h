// UIComboBox: a drop-down selector made of four parts from the layout: a frame picture showing whether it is open,
// a text showing the selected entry, a check button serving as the drop arrow and a list control with the entries.
// Opening shows the list as the top object of the form holding the box, so it covers the form's other controls;
// the selection is an index into the list's records, bound to an integer item through the box's data link. The
// game's selection commands read the list, call Select and close the box.
//
// Ownership: the box holds its four parts by reference, each with the box as parent. Main thread only.
#pragma once

#include <cstdint>

#include "UIDataLink.h"
#include "UIObjectBase.h"

class UICheckButton;
class UIListControl;
class UIStateImage;
class UIStaticText;

// Observes an integer item whose value is the selected index.
class UIComboBoxDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
    // Stores the index in the item, which notifies its observers; nothing without an integer item.
    void SetValue(std::int32_t iIndex);
};

class UIComboBox : public UIObjectBase
{
    NiDeclareTypeRecord(UIComboBox, UIObjectBase)

public:
    UIComboBox();
    ~UIComboBox() override;

    // When shown: the frame, the text and the button (the open list is drawn by the form).
    void Draw(NiRenderer* pkRenderer) override;
    void UpdateRect() override;
    void ClosePopup() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // Clones of the text, frame, button and list (not the selected index).
    bool CopyTo(UIObjectBase* pkTarget) override;
    // A press on the text or the arrow opens or closes the box.
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Not handled.
    bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    UIObjectBase* HitTest(std::int16_t sX, std::int16_t sY) override;

    void SetFrameImage(const NiRefPtr<UIStateImage>& spFrame);
    void SetText(const NiRefPtr<UIStaticText>& spText);
    void SetButton(const NiRefPtr<UICheckButton>& spButton);
    void SetList(const NiRefPtr<UIListControl>& spList);
    UIStateImage* GetFrameImage() const;
    UIStaticText* GetText() const;
    UICheckButton* GetButton() const;
    UIListControl* GetList() const;

    // Shows or hides the list; inside a form, the open list becomes its top object, the frame and arrow follow
    // and the selected entry is scrolled into view and highlighted.
    void Open(bool bOpen);
    bool IsOpen() const;
    // The text shows the entry's text (empty when there is none) and the index is kept; nothing without the text
    // or the list.
    void Select(std::int32_t iIndex);
    std::int32_t GetSelectedIndex() const { return m_iSelectedIndex; }
    // The first string member of the entry; null when the list, its link, its item or the entry is missing.
    const char* GetItemText(std::int32_t iIndex) const;
    // The number of entries, or -1 without a list, link or item.
    std::int32_t GetItemCount() const;

private:
    NiRefPtr<UIObjectBase> m_spFrame;
    NiRefPtr<UIObjectBase> m_spText;
    NiRefPtr<UIObjectBase> m_spButton;
    NiRefPtr<UIObjectBase> m_spList;
    std::int32_t m_iSelectedIndex = 0;
};
