// UITabPane: pages (UITabPanePage nodes, numbered by position) of which exactly one is shown, over an optional
// background covering the pane; it follows an integer data item holding the page id. Pane and pages are not hit
// themselves: a mouse message passed to the pane goes to the object under the point in the current page, else to
// the child under the point. Main thread only.
#pragma once

#include <cstdint>

#include "UIDataLink.h"
#include "UINode.h"

class UITabPane : public UINode
{
    NiDeclareTypeRecord(UITabPane, UINode)

public:
    UITabPane();
    ~UITabPane() override;

    // The background, the current page, the highlight.
    void Draw(NiRenderer* pkRenderer) override;
    void UpdateRect() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // Its children are numbered by place: only what lies below them is searched (FindChildByIDSkippingPlaces).
    UIObjectBase* FindChildByID(std::int32_t iID) override { return FindChildByIDSkippingPlaces(iID); }
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // The background covers the new rectangle.
    void SetRect(const UIRect& kRect) override;

    // The page gets the id of its position; false for a null page.
    bool AddPage(UIObjectBase* pkPage);
    // The first matching page goes; when it was the current one, page 0 is shown; the rest are renumbered.
    void RemovePage(UIObjectBase* pkPage);
    void RemovePageByID(std::int32_t iID);
    // Pages with that id are shown (the last becomes current), every other page is hidden.
    void ShowPage(std::int32_t iID);
    UIObjectBase* GetCurrentPage() const { return m_spCurrentPage; }
    void SetBackImage(UIObjectBase* pkImage);
    UIObjectBase* GetBackImage() const { return m_spBackImage; }

private:
    void RemovePageAt(std::uint32_t uiIndex);
    bool RouteToPage(bool (UIObjectBase::*pfnHandler)(HWND, UINT, WPARAM, LPARAM), HWND hWnd, UINT uiMsg, WPARAM wParam,
                     LPARAM lParam);

    NiRefPtr<UIObjectBase> m_spCurrentPage;
    NiRefPtr<UIObjectBase> m_spBackImage;
};

class UITabPanePage : public UINode
{
    NiDeclareTypeRecord(UITabPanePage, UINode)

public:
    UITabPanePage();
    ~UITabPanePage() override;

    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // Presses go to the child under the point and report not handled; moves report the child's answer.
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
};

// Shows the page of the observed integer item's value.
class UITabPaneDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
};
