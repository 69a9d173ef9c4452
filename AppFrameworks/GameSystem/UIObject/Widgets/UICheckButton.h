// UICheckButton: a button that keeps a checked state (shown pushed while checked). A click toggles it, or, as an
// option of a radio button, selects it there, or, with a data link, writes the negated check to the bound bool
// item, whose notification then sets the button. A dropped icon runs the drop command at once with
// "source id,slot,button name". Main thread only.
#pragma once

#include <cstdint>

#include "UIButton.h"
#include "UIDataLink.h"

class CAppCommandBase;

class UICheckButton : public UIButton
{
    NiDeclareTypeRecord(UICheckButton, UIButton)

public:
    UICheckButton();
    ~UICheckButton() override;

    // Normal again unless checked or disabled.
    void OnFocusOut() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // The button copy, then the check, the option index and the radio-option flag (not the drop command).
    bool CopyTo(UIObjectBase* pkTarget) override;
    // Takes the capture; the picture does not change.
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Handled; check buttons have no mouse-over picture.
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnDrop(UIDragIconInfo* pkDrag, std::int16_t sX, std::int16_t sY) override;
    // eBOOL only.
    bool IsDataTypeSupported(nsDataType eType) override;
    bool OnDataChanged(CAppDataItem* pkItem) override;

    // Nothing while locked; shows 3 while disabled, else 1 checked and 0 not.
    void SetCheck(bool bCheck);
    bool GetCheck() const { return m_bChecked; }
    void SetRadioOption(bool bOption, std::int32_t iIndex);
    bool IsRadioOption() const { return m_bRadioOption; }
    std::int32_t GetOptionIndex() const { return m_iOptionIndex; }
    // Not owned.
    void SetDropCommand(CAppCommandBase* pkCommand) { m_pkDropCommand = pkCommand; }
    CAppCommandBase* GetDropCommand() const { return m_pkDropCommand; }
    // Nothing without a state image.
    void SetImageRect(const UIRect& kRect);

private:
    bool m_bChecked = false;
    bool m_bRadioOption = false;
    std::int32_t m_iOptionIndex = 0;
    CAppCommandBase* m_pkDropCommand = nullptr;
};

// Shows the bool item's value on its check button.
class UICheckButtonDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
    // Stores the value in the item and notifies its observers; nothing without an item.
    void SetValue(bool bValue);
};
