// UITabControl: a row of tabs, one check button per caption, each with its own clone of one tab picture, laid
// out left to right one item gap apart. The selected tab is checked and its caption takes colour 1; the others
// take colour 0. A click on another tab selects it (through the bound integer item when there is one) and fires
// the control's command links with the tab id as "%d". The control is hit as a whole; its tabs never receive
// mouse messages directly. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "NiColorA.h"
#include "UIDataLink.h"
#include "UINode.h"

class UICheckButton;
class UIStateImage;
class UIStaticText;

class UITabControl : public UINode
{
    NiDeclareTypeRecord(UITabControl, UINode)

public:
    UITabControl();
    ~UITabControl() override;

    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // Its children are numbered by place: only what lies below them is searched (FindChildByIDSkippingPlaces).
    UIObjectBase* FindChildByID(std::int32_t iID) override { return FindChildByIDSkippingPlaces(iID); }
    // Into another tab control only: the node's copy (clones of the tabs), the gap and a clone of the picture;
    // not the colours nor the selection.
    bool CopyTo(UIObjectBase* pkTarget) override;
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // The control itself for its whole rectangle.
    UIObjectBase* HitTest(std::int16_t sX, std::int16_t sY) override;

    // A new tab showing the caption; false for a null caption.
    bool AddTab(UIStaticText* pkCaption);
    // The first tab with that caption object, respectively id, goes; the rest are laid out again.
    void RemoveTab(UIStaticText* pkCaption);
    void RemoveTabByID(std::int32_t iID);
    void SelectTab(std::int32_t iID);
    std::int32_t GetSelected() const { return m_iSelected; }
    // Every tab gets a clone; the control takes the picture's size. Tabs added before any picture take its size
    // too, and existing tabs are laid out. Null clears the picture.
    void SetTabImage(UIStateImage* pkImage);
    UIStateImage* GetTabImage() const;
    void SetTabColor(std::uint32_t uiIndex, const NiColorA& kColor);
    bool HasTabColor(std::uint32_t uiIndex) const { return uiIndex < m_kColors.size(); }
    // White past the colours set.
    NiColorA GetTabColor(std::uint32_t uiIndex) const;
    void SetItemGap(std::int32_t iGap);
    std::int32_t GetItemGap() const { return m_iItemGap; }
    // Null past the end, respectively for an id no tab has.
    UICheckButton* GetTab(std::uint32_t uiIndex) const;
    UICheckButton* GetTabByID(std::int32_t iID) const;
    UIStaticText* GetTabCaption(std::uint32_t uiIndex) const;
    std::uint32_t GetTabCount() const { return GetChildCount(); }
    // Fires the command links with the selected id (a link with its own parameter keeps it).
    void FireSelection();
    // Places the tabs from x 0, picture width plus gap apart; nothing without a picture.
    void LayoutTabs();

private:
    UICheckButton* TabAt(LPARAM lParam);
    void RemoveTabAt(std::uint32_t uiIndex);

    NiRefPtr<UIObjectBase> m_spTabImage;
    std::vector<NiColorA> m_kColors;
    std::int32_t m_iSelected = 0;
    std::int32_t m_iItemGap = 0;
};

// Selects the tab of the observed integer item's value.
class UITabControlDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
    // Writes the id into the item and notifies its observers; nothing without an item.
    void SetValue(std::int32_t iValue);
};
