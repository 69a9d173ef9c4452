// UIIconCommand: the base of commands whose argument is an icon (a shift-click on an item posts one to show the
// item in the chat line). The command holds a counted reference, so the icon outlives a set that drops it
// before the queue runs the command. Main thread only.
#pragma once

#include "CAppCommandBase.h"
#include "NiRefPtr.h"
#include "UIIcon.h"

class UIIconCommand : public CAppCommandBase
{
    NiDeclareTypeRecord(UIIconCommand, CAppCommandBase)

public:
    void SetIcon(UIIcon* pkIcon) { m_spIcon = pkIcon; }
    UIIcon* GetIcon() const { return m_spIcon; }

private:
    NiRefPtr<UIIcon> m_spIcon;
};
