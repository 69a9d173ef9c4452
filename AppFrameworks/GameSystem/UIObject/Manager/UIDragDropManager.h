// UIDragDropManager: the one icon drag that can be under way. It owns the drag record, draws the dragged picture
// at the mouse over everything, sees every mouse message before the UI manager, posts "CID_DRAG_ENTER" and
// "CID_DRAG_LEAVE" as the control under the dragged icon changes, and ends the drag with a drop on a control
// (that control's OnDrop), a drop outside every window ("CID_DROPICON" with "<set type>,<value>,0,0") or a cancel
// with the right button. Clicks on a window's background leave the drag running.
//
// Ownership: the record from SetDrag until it is replaced or the drag ends; the hover target by reference. A
// drop outside with no "CID_DROPICON" registered ends the drag without a command. Created with the UI manager and
// deleted by it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "windef.h"

class NiRenderer;
class UIDragIconInfo;
class UIObjectBase;

class UIDragDropManager : public AppSingletonBase<UIDragDropManager>
{
public:
    static constexpr std::int32_t DRAG_ICON = 2;

    static UIDragDropManager* GetInstance();

    UIDragDropManager();
    ~UIDragDropManager() override;

    // Deletes the previous record, takes the new one (null allowed), stores the state and forgets the hover
    // target without notice; true.
    bool SetDrag(UIDragIconInfo* pkDrag, std::int32_t iState);
    UIDragIconInfo* GetDragRecord() const { return m_pkDrag.get(); }
    std::int32_t GetDragState() const { return m_iState; }
    UIObjectBase* GetHoverTarget() const { return m_spHover; }
    // True when the message was taken (the routing ends).
    bool HandleMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    void Draw(NiRenderer* pkRenderer);
    // The target's OnDrop; true without a target.
    bool DropOn(UIObjectBase* pkTarget, std::int16_t sX, std::int16_t sY);
    // A change posts a leave notice for the old target and an enter notice for the new one.
    void SetHoverTarget(UIObjectBase* pkTarget);
    // False when no drag is under way.
    bool Cancel();

private:
    static void PostNotice(const char* pcCommand, const char* pcArgument);

    std::unique_ptr<UIDragIconInfo> m_pkDrag;
    std::int32_t m_iState = 0;
    NiRefPtr<UIObjectBase> m_spHover;
};
