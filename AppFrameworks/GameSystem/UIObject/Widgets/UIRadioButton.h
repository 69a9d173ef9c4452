// UIRadioButton: holds check buttons as options of which one is selected; bound to an integer item, it shows the
// item's value as the selection. Main thread only.
#pragma once

#include <cstdint>

#include "UIDataLink.h"
#include "UINode.h"

class UICheckButton;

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

// Shows the integer item's value as the selection of its radio button.
class UIRadioButtonDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
    // Stores the value in the item and notifies; nothing without an item.
    void SetValue(std::int32_t iValue);
};
