#include "UIManagerCommandTarget.h"

#include "CAppUIManager.h"
#include "UIButtonMenuManager.h"
#include "UICalculator.h"
#include "UIEditBox.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UILayer.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"

std::int32_t UIManagerCommandTarget::GetID(const char* pcName)
{
    return UIIDRegistry::GetInstance()->GetID(pcName);
}

UIObjectBase* UIManagerCommandTarget::FindObjectByID(std::int32_t iID)
{
    CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
    return pkManager ? pkManager->FindObjectByID(iID) : nullptr;
}

UIObjectBase* UIManagerCommandTarget::FindObject(const char* pcName)
{
    CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
    return pkManager ? pkManager->FindObject(pcName) : nullptr;
}

UIObjectBase* UIManagerCommandTarget::FindForm(const char* pcName)
{
    return NiCastTo<UIForm>(FindObjectByID(GetID(pcName)));
}

bool UIManagerCommandTarget::IsForm(UIObjectBase* pkObject)
{
    return NiIsKindOf(UIForm::ms_kTypeRecord, pkObject);
}

bool UIManagerCommandTarget::IsShown(UIObjectBase* pkObject)
{
    return pkObject && pkObject->IsShow();
}

void UIManagerCommandTarget::SetShow(UIObjectBase* pkObject, bool bShow)
{
    if (pkObject)
        pkObject->SetShow(bShow);
}

void UIManagerCommandTarget::BringToTop(UIObjectBase* pkObject)
{
    UIForm* pkForm = NiCastTo<UIForm>(pkObject);
    CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
    if (pkForm == nullptr || pkManager == nullptr)
        return;
    for (std::int32_t i = 0; i < CAppUIManager::LAYER_COUNT; i++)
    {
        UILayer* pkLayer = pkManager->GetLayer(i);
        if (pkLayer && pkLayer->Contains(pkForm))
        {
            pkLayer->BringToTop(pkForm);
            return;
        }
    }
}

void UIManagerCommandTarget::ScrollUp(UIObjectBase* pkObject)
{
    if (pkObject)
        pkObject->ScrollUp();
}

void UIManagerCommandTarget::ScrollDown(UIObjectBase* pkObject)
{
    if (pkObject)
        pkObject->ScrollDown();
}

void UIManagerCommandTarget::SetScrollPos(UIObjectBase* pkObject, double dPosition)
{
    if (pkObject)
        pkObject->SetScrollPos(dPosition);
}

void UIManagerCommandTarget::StepStateImage(UIObjectBase*, bool) {}

void UIManagerCommandTarget::ToggleCheck(UIObjectBase*) {}

bool UIManagerCommandTarget::IsEditBox(UIObjectBase* pkObject)
{
    return NiIsExactKindOf(UIEditBox::ms_kTypeRecord, pkObject);
}

const char* UIManagerCommandTarget::GetEditText(UIObjectBase* pkObject)
{
    return IsEditBox(pkObject) ? static_cast<UIEditBox*>(pkObject)->GetText() : "";
}

void UIManagerCommandTarget::RestoreEditText(UIObjectBase* pkObject)
{
    if (IsEditBox(pkObject))
        static_cast<UIEditBox*>(pkObject)->RestoreText();
}

void UIManagerCommandTarget::GetSize(UIObjectBase* pkObject, std::int32_t& iWidth, std::int32_t& iHeight)
{
    const UIPoint kSize = pkObject ? pkObject->GetSize() : UIPoint();
    iWidth = kSize.x;
    iHeight = kSize.y;
}

void UIManagerCommandTarget::SetPos(UIObjectBase* pkObject, std::int16_t sX, std::int16_t sY)
{
    if (pkObject)
        pkObject->SetPos(sX, sY);
}

std::int32_t UIManagerCommandTarget::ShowMessageBox(const char* pcTitle, const char* pcText, std::int32_t iKind,
                                                    std::int32_t iPosition, bool bModal)
{
    UIMessageBox* pkBox = UIMessageBoxManager::GetInstance()->ShowMessageBox(pcTitle, pcText, iKind, iPosition, bModal);
    return pkBox != nullptr ? pkBox->GetID() : -1;
}

void UIManagerCommandTarget::CloseMessageBox(std::int32_t iID)
{
    if (UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer())
        pkBoxes->CloseMessageBox(iID);
}

void UIManagerCommandTarget::ShowSubForm(UIObjectBase* pkForm, bool bShow)
{
    UIForm* pkAsForm = NiCastTo<UIForm>(pkForm);
    if (pkAsForm && pkAsForm->GetSubForm())
        pkAsForm->ShowSubForm(bShow);
}

void UIManagerCommandTarget::SetChildPopup(UIObjectBase* pkForm, UIObjectBase* pkPopup)
{
    if (UIForm* pkAsForm = NiCastTo<UIForm>(pkForm))
        pkAsForm->SetActiveChild(pkPopup);
}

void UIManagerCommandTarget::SetPopup(UIObjectBase* pkForm)
{
    if (CAppUIManager* pkManager = CAppUIManager::GetInstancePointer())
        pkManager->SetPopup(pkForm);
}

void UIManagerCommandTarget::CloseCalculator()
{
    if (UICalculator* pkDialog = UICalculator::GetInstancePointer())
        pkDialog->Close();
}

void UIManagerCommandTarget::CloseButtonMenu()
{
    if (UIButtonMenuManager* pkMenu = UIButtonMenuManager::GetInstancePointer())
        pkMenu->Hide();
}
