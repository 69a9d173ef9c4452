// UIObjectBase: the root of every UI control: a reference-counted engine object with a layout and a screen
// rectangle, flags, an id and a name, and the virtual operations through which the UI manager routes input, the
// layers update and draw, layout files configure and clone, and data items push values.
//
// Ownership: nodes hold their children and layers their forms through NiRefPtr; an object owns its command-link
// list, data link and resize layout. The parent is a handle (null once the parent is gone). Kind-of tests go
// through the engine type records, whose bases are those of the UI class tree (not always the C++ bases).
// Main thread only. Mouse handlers take the window message as it arrived and answer whether they handled it.
#pragma once

#include <cstdint>

#include "CAppDataItem.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"
#include "NiRefString.h"
#include "NiTypeRecord.h"
#include "UIObjectHandle.h"
#include "UIRect.h"
#include "windef.h"

class NiRenderer;
class UICommandLink;
class UICommandLinkList;
class UIDataLink;
class UIDragIconInfo;
class UIForm;
class UIResizeLayout;
class UIResizeRect;

class UIObjectBase : public NiRefCountedBase
{
    NiDeclareRootTypeRecord(UIObjectBase)

public:
    enum
    {
        ALIGN_NONE = 0,
        ALIGN_LEFT = 1,
        ALIGN_TOP = 2,
        ALIGN_RIGHT = 3,
        ALIGN_BOTTOM = 4,
        ALIGN_CENTER = 5
    };
    static constexpr std::int32_t DEFAULT_EXPLAIN_TYPE = 23;

    UIObjectBase();
    ~UIObjectBase() override;

    UIObjectBase(const UIObjectBase&) = delete;
    UIObjectBase& operator=(const UIObjectBase&) = delete;

    // Virtual operations, in the order of the UI's virtual table.
    // Draws the highlight image over the object when it is shown and the highlight is on.
    virtual void Draw(NiRenderer* pkRenderer);
    // Pulses the highlight image and runs the blink.
    virtual void Update(float fTime, float fDelta);
    // Moves by (dx, dy) clamped to the UI screen and writes the applied move back; true.
    virtual bool SetPosition(std::int16_t& sDX, std::int16_t& sDY);
    // Recomputes the screen rectangle from the layout rectangle, the alignment and the parent.
    virtual void UpdateRect();
    virtual void OnFocusIn();
    virtual void OnFocusOut();
    virtual void SetDisable(bool bDisable);
    virtual void SetClipping(bool bClipping);
    // The object became, respectively stopped being, the active popup holder of the manager or of its form.
    virtual void OnPopupOpen();
    virtual void ClosePopup();
    // out = a new default object of this object's own class.
    virtual void CreateObject(NiRefPtr<UIObjectBase>& spOut);
    // Copies this object's state into pkTarget, an object of the same class; true on success.
    virtual bool CopyTo(UIObjectBase* pkTarget);
    virtual bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    virtual bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    virtual bool OnLButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    // Never routed by the UI manager.
    virtual bool OnMouseReserved1(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    virtual bool OnMouseReserved2(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    virtual bool OnMouseReserved3(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    virtual bool OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    virtual bool OnRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    virtual bool OnRButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    virtual bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    virtual bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    virtual bool OnKeyDown(std::int32_t iVirtualKey);
    // A drop of a dragged icon on this object; true.
    virtual bool OnDrop(UIDragIconInfo* pkDrag, std::int16_t sX, std::int16_t sY);
    virtual void SetParent(UIObjectBase* pkParent);
    virtual UIObjectBase* GetParent() const;
    // This object when it is shown, enabled and its screen rectangle holds the point; else null.
    virtual UIObjectBase* HitTest(std::int16_t sX, std::int16_t sY);
    // Sets the layout rectangle, moves the anchored objects, recomputes the screen rectangle.
    virtual void SetRect(const UIRect& kRect);
    // Pulls the data link's item value (a notify with event 0).
    virtual void UpdateData();
    virtual bool SetScrollDataLink(const char* pcDataName, std::int32_t iDataType);
    virtual void ScrollUp();
    virtual void ScrollDown();
    virtual void SetScrollPos(double dPosition);
    virtual bool IsDataTypeSupported(nsDataType eType);
    virtual bool OnDataChanged(CAppDataItem* pkItem);
    virtual void SetAlpha(float fAlpha);
    virtual float GetAlpha() const;
    virtual void UpdateHighlightRect();

    // Identity.
    // Stores the id and keeps its registered name.
    void SetID(std::int32_t iID);
    std::int32_t GetID() const { return m_iID; }
    const NiRefString& GetIDName() const { return m_kIDName; }
    void SetName(const char* pcName);
    const NiRefString& GetName() const { return m_kName; }

    // Geometry. Nothing here recomputes anything unless said.
    const UIRect& GetRect() const { return m_kRect; }
    const UIRect& GetScreenRect() const { return m_kScreenRect; }
    void SetScreenRect(const UIRect& kRect) { m_kScreenRect = kRect; }
    // Through SetRect: the layout rectangle moved to (x, y), respectively resized from its left-top corner.
    void SetPos(std::int16_t sX, std::int16_t sY);
    void SetSize(std::int16_t sWidth, std::int16_t sHeight);
    UIPoint GetPos() const { return UIPoint(m_kRect.m_sLeft, m_kRect.m_sTop); }
    UIPoint GetScreenPos() const { return UIPoint(m_kScreenRect.m_sLeft, m_kScreenRect.m_sTop); }
    UIPoint GetSize() const { return UIPoint(m_kRect.GetWidth(), m_kRect.GetHeight()); }
    void SetAlign(std::int32_t iVertical, std::int32_t iHorizontal);
    void GetAlign(std::int32_t& iVertical, std::int32_t& iHorizontal) const;
    void SetAlignOffsetX(std::int16_t sX) { m_kAlignOffset.x = sX; }
    void SetAlignOffsetY(std::int16_t sY) { m_kAlignOffset.y = sY; }
    std::int16_t GetAlignOffsetX() const { return m_kAlignOffset.x; }
    std::int16_t GetAlignOffsetY() const { return m_kAlignOffset.y; }
    const UIPoint& GetLastMove() const { return m_kLastMove; }

    // Flags.
    // The shown flag only: no relayout and no virtual call.
    void SetShow(bool bShow) { m_bShow = bShow; }
    bool IsShow() const { return m_bShow; }
    bool IsDisable() const { return m_bDisable; }
    void Lock() { m_bLocked = true; }
    void Unlock() { m_bLocked = false; }
    bool IsLocked() const { return m_bLocked; }
    bool IsFocused() const { return m_bFocused; }
    void SetFocusEnable(bool bEnable) { m_bFocusEnable = bEnable; }
    bool IsFocusEnable() const { return m_bFocusEnable; }
    bool GetClipping() const { return m_bClipping; }
    void SetTemplate(bool bTemplate) { m_bTemplate = bTemplate; }
    bool IsTemplate() const { return m_bTemplate; }
    void SetClone(bool bClone) { m_bClone = bClone; }
    bool IsClone() const { return m_bClone; }
    void SetExplainType(std::int32_t iType) { m_iExplainType = iType; }
    std::int32_t GetExplainType() const { return m_iExplainType; }
    void SetTooltipData(const char* pcText) { m_kTooltipText = pcText; }
    const NiRefString& GetTooltipData() const { return m_kTooltipText; }
    void SetTooltipKeyword(bool bKeyword) { m_bTooltipKeyword = bKeyword; }
    bool IsTooltipKeyword() const { return m_bTooltipKeyword; }
    // Set directly by game code: the object blinks while it is set.
    void SetBlink(bool bBlink) { m_bBlink = bBlink; }
    bool IsBlink() const { return m_bBlink; }
    void SetShowHighlightFlag(bool bShow) { m_bShowHighlight = bShow; }
    bool IsShowHighlight() const { return m_bShowHighlight; }

    // Links. The object owns them.
    // Deletes the present link, stores the new one (null allowed) and makes this object its owner.
    void SetDataLink(UIDataLink* pkLink);
    UIDataLink* GetDataLink() const { return m_pkDataLink; }
    // Ignored for the id -1; otherwise the list is made on first use and the link appended.
    void AddCommandLink(std::int32_t iCommandID, const char* pcParam);
    void ClearCommandLinks();
    UICommandLinkList* GetCommandLinkList() const { return m_pkCommandLinks; }
    UICommandLink* GetCommandLink(std::uint32_t uiIndex) const;
    // Fires every command link (Part of the controls' click handling); 0 without links.
    std::uint32_t ExecuteCommandLinks(const char* pcParam, bool bForce) const;

    // Anchored objects follow this object's size (the resize layout is made on first use).
    void AddResizeAnchor(UIObjectBase* pkObject, const UIResizeRect& kFactors);
    void AddResizeAnchor(UIObjectBase* pkObject, float fLeft, float fTop, float fRight, float fBottom);
    void ClearResizeAnchors();
    UIResizeLayout* GetResizeLayout() const { return m_pkResizeLayout; }

    // Shown, enabled, not locked, and the screen rectangle holds the point.
    bool IsInside(std::int16_t sX, std::int16_t sY) const;
    // Subtracts the screen rectangle's left and top from the point.
    void ToLocal(UIPoint& kPoint) const;
    // Add, respectively subtract, the layout offsets of this object and all its ancestors.
    UIRect LocalToScreen(const UIRect& kRect) const;
    UIPoint ScreenToLocal(const UIPoint& kPoint) const;
    std::int32_t GetDepth() const;
    // This object or the nearest ancestor whose class is exactly UIForm; null when there is none.
    UIForm* GetParentForm();

    // The highlight image: a white picture the size of the object drawn over it while the highlight is on.
    void CreateHighlightImage();
    void ReleaseHighlightImage();
    // Draws the highlight image when the highlight is on.
    void DrawHighlight(NiRenderer* pkRenderer);
    UIObjectBase* GetHighlightImage() const { return m_spHighlightImage; }

    // A copy made by CreateObject and CopyTo and marked as a clone; null when the copy fails or the budget of the
    // layout load under way is spent (UILoadBudget).
    void Clone(NiRefPtr<UIObjectBase>& spOut);

    // The UI screen size shared by all objects (set by the UI manager).
    static void SetScreenSize(std::int16_t sWidth, std::int16_t sHeight);
    static std::int16_t GetScreenWidth() { return ms_sScreenWidth; }
    static std::int16_t GetScreenHeight() { return ms_sScreenHeight; }

    // Counts every change of ids and of the object trees (children, forms of layers, destruction); lookup caches
    // compare it to know when to rebuild.
    static std::uint32_t GetTreeGeneration() { return ms_uiTreeGeneration; }
    static void TouchTree() { ++ms_uiTreeGeneration; }

protected:
    // Records (dx, dy) as the last move and moves the layout rectangle by it, without recomputing anything.
    void ApplyMove(std::int16_t sDX, std::int16_t sDY);
    // Stores the layout rectangle alone: no anchors move and nothing is recomputed.
    void SetLayoutRect(const UIRect& kRect) { m_kRect = kRect; }
    // The alpha GetAlpha answers (controls that apply an alpha keep it here).
    void SetStoredAlpha(float fAlpha) { m_fAlpha = fAlpha; }

    NiRefPtr<UIObjectBase> m_spHighlightImage;

private:
    friend class UIObjectHandle;

    bool m_bLocked = false;
    UIRect m_kScreenRect;
    UIRect m_kRect;
    std::int32_t m_iVerticalAlign = ALIGN_NONE;
    std::int32_t m_iHorizontalAlign = ALIGN_NONE;
    UIPoint m_kAlignOffset;
    // The part of the align offsets already added to a layout rectangle without alignment.
    UIPoint m_kAppliedAlignOffset;
    bool m_bDisable = false;
    bool m_bShow = true;
    bool m_bFocused = false;
    bool m_bFocusEnable = false;
    UIObjectHandle m_kParent;
    std::int32_t m_iID = -1;
    NiRefString m_kIDName;
    NiRefString m_kName;
    UIDataLink* m_pkDataLink = nullptr;
    UICommandLinkList* m_pkCommandLinks = nullptr;
    UIPoint m_kLastMove;
    bool m_bTooltipKeyword = false;
    NiRefString m_kTooltipText;
    UIResizeLayout* m_pkResizeLayout = nullptr;
    bool m_bTemplate = false;
    bool m_bClone = false;
    bool m_bClipping = true;
    float m_fAlpha = 0.0f;
    std::int32_t m_iExplainType = DEFAULT_EXPLAIN_TYPE;
    bool m_bBlink = false;
    bool m_bWasBlinking = false;
    bool m_bShowHighlight = false;
    // Handles pointing at this object, nulled by the destructor.
    UIObjectHandle* m_pkHandles = nullptr;

    static std::int16_t ms_sScreenWidth;
    static std::int16_t ms_sScreenHeight;
    static std::uint32_t ms_uiTreeGeneration;
};

using UIObjectBasePtr = NiRefPtr<UIObjectBase>;
