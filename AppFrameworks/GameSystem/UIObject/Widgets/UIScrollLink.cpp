/*
 * Finds the object that a control names in its scroll-position command link and passes wheel
 * messages on to it. ForwardWheel resolves the target through FindTarget and calls its
 * OnMouseWheel, which may come back here for the next link of a chain. A static list shared by
 * these nested calls records who is already handling the message, and that ends cycles.
 * ScrollByWheel scrolls the control itself first and forwards after every step.
 */
#include "UIScrollLink.h"

#include <algorithm>
#include <vector>

#include "CAppCommandManager.h"
#include "CAppUIManager.h"
#include "UICommandLink.h"
#include "UIIDRegistry.h"
#include "UIObjectBase.h"
#include "winuser.h"

namespace
{
// The controls whose forwarded wheel message is being handled, outermost first.
std::vector<const UIObjectBase*>& Forwarding()
{
    static std::vector<const UIObjectBase*> s_kChain;
    return s_kChain;
}
} // namespace

UIObjectBase* UIScrollLink::FindTarget(const UIObjectBase* pkControl, unsigned& uiIndex, unsigned uiFrom)
{
    const UICommandLinkList* pkLinks = pkControl != nullptr ? pkControl->GetCommandLinkList() : nullptr;
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (pkLinks == nullptr || pkCommands == nullptr || pkUI == nullptr)
        return nullptr;
    const std::int32_t iScrollID = pkCommands->GetCommandID("CID_UISCROLLPOSITION");
    if (iScrollID == -1)
        return nullptr;
    // The link at uiFrom itself is included, so a caller that wants the next link passes the last
    // index plus one.
    for (unsigned ui = uiFrom; ui < pkLinks->GetCount(); ++ui)
    {
        const UICommandLink* pkLink = pkLinks->GetAt(ui);
        if (pkLink == nullptr || pkLink->GetCommandID() != iScrollID)
            continue;
        // Set before the name is resolved: the index is valid even if the object is not found, and
        // is left untouched when no link matches.
        uiIndex = ui;
        const std::int32_t iID = UIIDRegistry::GetInstance()->GetID(pkLink->GetParam().GetText());
        return iID != -1 ? pkUI->FindObjectByID(iID) : nullptr;
    }
    return nullptr;
}

void UIScrollLink::ForwardWheel(UIObjectBase* pkControl, HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    unsigned uiIndex = 0;
    UIObjectBase* pkTarget = FindTarget(pkControl, uiIndex);
    std::vector<const UIObjectBase*>& kChain = Forwarding();
    if (pkTarget == nullptr || pkTarget == pkControl ||
        std::find(kChain.begin(), kChain.end(), pkTarget) != kChain.end())
        return;
    // The target is held while it runs, so a target that removes itself is not destroyed under its handler.
    NiRefPtr<UIObjectBase> spTarget = pkTarget;
    // With A linked to B and B back to A, B's own ForwardWheel finds A listed here and stops.
    kChain.push_back(pkControl);
    kChain.push_back(pkTarget);
    spTarget->OnMouseWheel(hWnd, uiMsg, wParam, lParam);
    kChain.pop_back();
    kChain.pop_back();
}

void UIScrollLink::ScrollByWheel(UIObjectBase* pkControl, HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam,
                                 int iSteps)
{
    NiRefPtr<UIObjectBase> spHold = pkControl;
    for (int i = 0; i < iSteps; ++i)
    {
        // A delta of 0 counts as down.
        if (GET_WHEEL_DELTA_WPARAM(wParam) > 0)
            pkControl->ScrollUp();
        else
            pkControl->ScrollDown();
        ForwardWheel(pkControl, hWnd, uiMsg, wParam, lParam);
    }
}
