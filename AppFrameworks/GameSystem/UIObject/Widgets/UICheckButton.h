// UICheckButton: a button that keeps a checked state (shown pushed while checked). A click toggles it, or, as an
// option of a radio button, selects it there, or, with a data link, writes the negated check to the bound bool
// item, whose notification then sets the button. A dropped icon runs the drop command at once with
// "source id,slot,button name". UIRadioButton holds check buttons as options of which one is selected; bound to
// an integer item, it shows the item's value as the selection. Main thread only.
#pragma once

#include <cstdint>

#include "UIButton.h"
#include "UIDataLink.h"
#include "UINode.h"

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

class UIRadioButton : public UINode
{
    NiDeclareTypeRecord(UIRadioButton, UINode)

public:
    UIRadioButton();
    ~UIRadioButton() override;

    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // The node copy; the target then selects the source's index.
    bool CopyTo(UIObjectBase* pkTarget) override;
    // The option under the point gets the press; handled when there is none.
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Fires the group's own links on a release inside while it holds the capture; never handled.
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool AddChildNode(UIObjectBase* pkChild) override;

    // Bound: the index goes to the item, whose notification shows it; unbound: option k is checked when k = i.
    void Select(std::int32_t iIndex);
    // Selects the position of the option among the children; nothing when it is not a child.
    void SelectOption(UICheckButton* pkOption);
    // The index becomes the selection and only the pictures follow (1 for the selected option, 0 for the others).
    void ShowSelection(std::int32_t iIndex);
    std::int32_t GetSelectedIndex() const { return m_iSelected; }

private:
    std::int32_t m_iSelected = 0;
};

// Shows the bool item's value on its check button.
class UICheckButtonDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
    // Stores the value in the item and notifies its observers; nothing without an item.
    void SetValue(bool bValue);
};

// Shows the integer item's value as the selection of its radio button.
class UIRadioButtonDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
    // Stores the value in the item and notifies; nothing without an item.
    void SetValue(std::int32_t iValue);
};
