/*
 * Supplies the factory method that hands out a new menu bar.
 */
#include "UIMenuBar.h"

UIMenuBar::UIMenuBar() = default;

UIMenuBar::~UIMenuBar() = default;

void UIMenuBar::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIMenuBar;
}
