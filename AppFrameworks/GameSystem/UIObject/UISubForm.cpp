/*
 * CreateObject hands out a new UISubForm through the base-class pointer.
 */
#include "UISubForm.h"

UISubForm::UISubForm() = default;

UISubForm::~UISubForm() = default;

void UISubForm::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UISubForm;
}
