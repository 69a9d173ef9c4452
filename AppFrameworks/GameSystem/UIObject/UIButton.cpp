/*
 * Supplies a fresh button through CreateObject, held by a counted reference.
 */
#include "UIButton.h"

UIButton::UIButton() = default;

UIButton::~UIButton() = default;

void UIButton::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIButton;
}
