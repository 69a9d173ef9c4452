/*
 * Supplies a fresh form of this type through a counted reference.
 */
#include "UICombinationForm.h"

UICombinationForm::UICombinationForm() = default;

UICombinationForm::~UICombinationForm() = default;

void UICombinationForm::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UICombinationForm;
}
