/*
 * Carries one dragged icon from pick-up to drop or cancel. The UIPeer functions at the end are the
 * entry points for other UI code: they start and end the drag and pass on messages and drawing. A
 * drag counts as running while m_pkDrag holds a record; the state number is only stored. For each
 * message HandleMessage looks up what lies under the mouse and then moves the picture, drops or
 * cancels.
 */
#include "UIDragDropManager.h"

#include <cstdio>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppUIManager.h"
#include "UIDragIconInfo.h"
#include "UIObjectBase.h"
#include "UIPeerCalls.h"
#include "winuser.h"

UIDragDropManager* UIDragDropManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UIDragDropManager;
    return ms_pkInstance;
}

UIDragDropManager::UIDragDropManager() = default;

UIDragDropManager::~UIDragDropManager()
{
    m_spHover = nullptr;
    m_pkDrag.reset();
}

bool UIDragDropManager::SetDrag(UIDragIconInfo* pkDrag, std::int32_t iState)
{
    // Setting the same record again must skip the reset, which would delete the very object being
    // kept.
    if (pkDrag != m_pkDrag.get())
        m_pkDrag.reset(pkDrag);
    m_iState = iState;
    m_spHover = nullptr;
    return true;
}

// Does nothing when the command cannot be created, so notices are optional for the drag. A created
// command goes to the queue and is not executed here.
void UIDragDropManager::PostNotice(const char* pcCommand, const char* pcArgument)
{
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    CAppCommandBase* pkCommand = pkCommands != nullptr ? pkCommands->CreateCommand(pcCommand) : nullptr;
    if (pkCommand == nullptr)
        return;
    pkCommand->SetArgument(pcArgument);
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
}

void UIDragDropManager::SetHoverTarget(UIObjectBase* pkTarget)
{
    // Moving within one control posts nothing. Going from control A to control B posts a leave and
    // then an enter; a null target posts only the leave.
    if (pkTarget == m_spHover.Get())
        return;
    if (m_spHover)
        PostNotice("CID_DRAG_LEAVE", nullptr);
    m_spHover = pkTarget;
    if (pkTarget != nullptr)
        PostNotice("CID_DRAG_ENTER", nullptr);
}

bool UIDragDropManager::DropOn(UIObjectBase* pkTarget, std::int16_t sX, std::int16_t sY)
{
    if (pkTarget == nullptr)
        return true;
    // Keeps the target alive until OnDrop returns, even if the drop removes it from its window.
    // The record is only lent to the target; the manager still owns it.
    NiRefPtr<UIObjectBase> spHold = pkTarget;
    return pkTarget->OnDrop(m_pkDrag.get(), sX, sY);
}

bool UIDragDropManager::Cancel()
{
    if (!m_pkDrag)
        return false;
    // The picture must be cleared while the record still exists. The hover target is forgotten
    // without a leave notice.
    m_pkDrag->ClearImage();
    m_pkDrag.reset();
    m_iState = 0;
    m_spHover = nullptr;
    return true;
}

void UIDragDropManager::Draw(NiRenderer* pkRenderer)
{
    if (m_pkDrag && m_pkDrag->GetImage() != nullptr)
        m_pkDrag->GetImage()->Draw(pkRenderer);
}

// Separates three cases: over a control, over a window's background and outside every window.
// Button releases are not handled in any of them, so a drop needs a new press of the left button.
bool UIDragDropManager::HandleMessage(HWND, UINT uiMsg, WPARAM, LPARAM lParam)
{
    if (!m_pkDrag)
        return false;
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    std::int32_t iLayer = 0;
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    NiRefPtr<UIObjectBase> spTop = pkUI != nullptr ? pkUI->FindFormAt(kPoint.x, kPoint.y, iLayer) : nullptr;
    NiRefPtr<UIObjectBase> spControl = spTop ? spTop->HitTest(kPoint.x, kPoint.y) : nullptr;
    if (spControl == spTop)
        spControl = nullptr; // a form is never the drop target itself
    if (spControl)
    {
        switch (uiMsg)
        {
        case WM_MOUSEMOVE:
            if (spControl != m_spHover)
                SetHoverTarget(spControl);
            m_pkDrag->MoveImage(lParam);
            return true;
        case WM_LBUTTONDOWN:
            DropOn(spControl, kPoint.x, kPoint.y);
            return true;
        case WM_RBUTTONDOWN:
            Cancel();
            return true;
        default:
            return false;
        }
    }
    if (spTop)
    {
        // Over a window's background: the UI manager handles the message as usual and the drag goes on.
        if (uiMsg == WM_MOUSEMOVE)
            m_pkDrag->MoveImage(lParam);
        return false;
    }
    switch (uiMsg)
    {
    case WM_MOUSEMOVE:
        m_pkDrag->MoveImage(lParam);
        return true;
    case WM_LBUTTONDOWN:
    {
        // Large enough for the longest text: two 32-bit numbers of up to 11 characters plus
        // ",0,0". Set type 3 with value 120 gives "3,120,0,0".
        char acArgument[64];
        std::snprintf(acArgument, sizeof(acArgument), "%d,%d,%d,%d", m_pkDrag->GetSetType(),
                      static_cast<std::int32_t>(m_pkDrag->GetValue()), 0, 0);
        PostNotice("CID_DROPICON", acArgument);
        // Comes after the argument is built, because it deletes the record the numbers are read
        // from.
        Cancel();
        return true;
    }
    case WM_RBUTTONDOWN:
        Cancel();
        return true;
    default:
        return false;
    }
}

bool UIPeer::DragDropHandleMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    UIDragDropManager* pkDrags = UIDragDropManager::GetInstancePointer();
    // Without a manager the message counts as not taken and goes on to the usual handling.
    return pkDrags != nullptr && pkDrags->HandleMessage(hWnd, uiMsg, wParam, lParam);
}

void UIPeer::DragDropDraw(NiRenderer* pkRenderer)
{
    if (UIDragDropManager* pkDrags = UIDragDropManager::GetInstancePointer())
        pkDrags->Draw(pkRenderer);
}

void UIPeer::DragDropEnd()
{
    if (UIDragDropManager* pkDrags = UIDragDropManager::GetInstancePointer())
    {
        if (UIDragIconInfo* pkDrag = pkDrags->GetDragRecord())
            pkDrag->ClearImage();
        // Deletes the record, so the picture has to be cleared before this call.
        pkDrags->SetDrag(nullptr, 0);
    }
}

// Creates the manager if needed and hands it the record; the record of a drag still running is
// deleted.
std::int32_t UIPeer::DragDropBegin(UIDragIconInfo* pkDrag)
{
    return UIDragDropManager::GetInstance()->SetDrag(pkDrag, UIDragDropManager::DRAG_ICON)
               ? UIDragDropManager::DRAG_ICON
               : 0;
}
