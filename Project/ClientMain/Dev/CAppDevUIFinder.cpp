/*
 * Finds controls by name through the UI manager and reads or writes their text, for edit boxes and
 * static texts alone.
 */
#include "CAppDevUIFinder.h"

#include "CAppUIManager.h"
#include "UIEditBox.h"
#include "UIStaticText.h"

CAppDevUIFinder CAppDevUI::ManagerFinder()
{
    return [](const char* pcName) -> UIObjectBase*
    {
        // Looked up on each call, so a finder made before the manager exists works once it does.
        CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
        return pkUI && pcName ? pkUI->FindObject(pcName) : nullptr;
    };
}

const char* CAppDevUI::GetControlText(UIObjectBase* pkControl)
{
    if (auto* pkEdit = NiCastTo<UIEditBox>(pkControl))
        return pkEdit->GetText();
    if (auto* pkText = NiCastTo<UIStaticText>(pkControl))
        return pkText->GetText();
    return nullptr;
}

bool CAppDevUI::SetControlText(UIObjectBase* pkControl, const char* pcText)
{
    if (auto* pkEdit = NiCastTo<UIEditBox>(pkControl))
    {
        // Passes the box's own style and colour back in, so the new text keeps them.
        pkEdit->SetText(pcText, pkEdit->GetStyle(), pkEdit->GetTextColor());
        return true;
    }
    if (auto* pkText = NiCastTo<UIStaticText>(pkControl))
    {
        pkText->SetText(pcText, false);
        return true;
    }
    return false;
}
