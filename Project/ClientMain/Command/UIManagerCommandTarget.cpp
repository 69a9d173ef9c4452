/*
 * Carries out UI commands on the live UI. Callers get object pointers from the lookups here and
 * hand them back to the other methods, which test the pointer or its runtime type and then forward
 * the call to the object, to its layer or to one of the UI singletons. Failed lookups and objects
 * of the wrong kind end in a neutral answer such as false, -1, 0 or an empty string. The class
 * keeps no state of its own, so results depend on what the managers hold at the time of the call.
 * A button menu is built over several calls: begin, add items, show.
 */
#include "UIManagerCommandTarget.h"

#include "CAppUIManager.h"
#include "UIButton.h"
#include "UIButtonMenuManager.h"
#include "UICalculator.h"
#include "UIEditBox.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UILayer.h"
#include "UIListControl.h"
#include "UIMenuBar.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"
#include "UIMouseOverManager.h"
#include "UIPopupMenuManager.h"

std::int32_t UIManagerCommandTarget::GetID(const char* pcName)
{
    return UIIDRegistry::GetInstance()->GetID(pcName);
}

UIObjectBase* UIManagerCommandTarget::FindObjectByID(std::int32_t iID)
{
    // The manager pointer can be null, so it is tested before use; callers then see the same
    // nullptr as for an unknown ID.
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
    // Goes from name to ID in the registry and from ID to object in the manager, whereas
    // FindObject hands the name itself to the manager. An object that is not a UIForm comes back
    // as nullptr.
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
    // Null is ignored, so the result of a failed lookup can be passed straight in. The scroll and
    // position setters below follow the same rule.
    if (pkObject)
        pkObject->SetShow(bShow);
}

void UIManagerCommandTarget::BringToTop(UIObjectBase* pkObject)
{
    UIForm* pkForm = NiCastTo<UIForm>(pkObject);
    CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
    if (pkForm == nullptr || pkManager == nullptr)
        return;
    // The caller does not name a layer, so the layers are searched from 0 upwards and the form is
    // raised in the first one that contains it. A form that is in no layer is left as it is.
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
    // Tests for the exact type, so an object of a class derived from UIEditBox is answered with
    // false. GetEditText and RestoreEditText rely on this test before their static_cast.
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
    // A null object is measured as a default-built UIPoint, so both outputs are written on every
    // path.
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
    // The ID is the caller's handle for CloseMessageBox, LinkMessageBoxButton and
    // SetMessageBoxCountDown. When no box was made it is -1, which the last two refuse.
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
    // A form without a sub-form is skipped, for showing and for hiding alike.
    if (pkAsForm && pkAsForm->GetSubForm())
        pkAsForm->ShowSubForm(bShow);
}

void UIManagerCommandTarget::SetChildPopup(UIObjectBase* pkForm, UIObjectBase* pkPopup)
{
    // Only the form is checked; the popup is passed on as given, null included.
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

std::int32_t UIManagerCommandTarget::RegisterID(const char* pcName)
{
    UIIDRegistry* pkRegistry = UIIDRegistry::GetInstance();
    // Looks the name up before registering it, so a name that already has an ID keeps that ID and
    // repeated calls do not register it again.
    const std::int32_t iID = pkRegistry->GetID(pcName);
    return iID != UIIDRegistry::INVALID_ID ? iID : pkRegistry->RegisterID(pcName);
}

UIObjectBase* UIManagerCommandTarget::FindObjectAndLayer(std::int32_t iID, std::int32_t& iLayer)
{
    // Set before the early return so the caller reads a defined value on every path. LAYER_COUNT
    // is one past the last valid layer and stands for "no layer".
    iLayer = CAppUIManager::LAYER_COUNT;
    CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
    if (!pkManager || iID < 0)
        return nullptr;
    std::int32_t iFound = CAppUIManager::LAYER_COUNT;
    UIObjectBase* pkObject = pkManager->FindObjectByIDInLayer(iID, iFound);
    // The manager's answer goes through a local and is copied only when it is in range. An object
    // can therefore be returned while iLayer still says LAYER_COUNT.
    if (pkObject && iFound >= 0 && iFound < CAppUIManager::LAYER_COUNT)
        iLayer = iFound;
    return pkObject;
}

void UIManagerCommandTarget::BringToTopOfLayer(UIObjectBase* pkObject, std::int32_t iLayer)
{
    UIForm* pkForm = NiCastTo<UIForm>(pkObject);
    CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
    // Valid layers run from 0 to LAYER_COUNT - 1, so the "no layer" value from FindObjectAndLayer
    // is turned away here and its two results can be passed on unchecked.
    if (!pkForm || !pkManager || iLayer < 0 || iLayer >= CAppUIManager::LAYER_COUNT)
        return;
    UILayer* pkLayer = pkManager->GetLayer(iLayer);
    // Unlike BringToTop there is no search: a form that sits in another layer is not raised.
    if (pkLayer && pkLayer->Contains(pkForm))
        pkLayer->BringToTop(pkForm);
}

bool UIManagerCommandTarget::IsTopLevelForm(UIObjectBase* pkObject)
{
    // The type test stands first, so GetParent is asked only of an object already known to be a
    // form.
    return NiIsKindOf(UIForm::ms_kTypeRecord, pkObject) && pkObject->GetParent() == nullptr;
}

const char* UIManagerCommandTarget::GetName(UIObjectBase* pkObject)
{
    // A null object and a name without text both become null here and leave as an empty string, so
    // callers can compare the result without a null check.
    const char* pcName = pkObject ? pkObject->GetName().GetText() : nullptr;
    return pcName ? pcName : "";
}

bool UIManagerCommandTarget::LinkMessageBoxButton(std::int32_t iBoxID, bool bLeft, std::int32_t iCommandID,
                                                  const char* pcParam)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    // Each step yields null when the one before it failed, so the single test of the button below
    // covers a missing manager, a negative or unknown box ID and a missing button.
    UIMessageBox* pkBox = pkBoxes && iBoxID >= 0 ? pkBoxes->GetMessageBox(iBoxID) : nullptr;
    UIButton* pkButton = pkBox ? (bLeft ? pkBox->m_pkLeftButton : pkBox->m_pkRightButton) : nullptr;
    if (!pkButton || iCommandID < 0)
        return false;
    // A null parameter is linked as an empty string.
    pkButton->AddCommandLink(iCommandID, pcParam ? pcParam : "");
    return true;
}

bool UIManagerCommandTarget::BeginButtonMenu(const char* pcTitle)
{
    UIButtonMenuManager* pkMenu = UIButtonMenuManager::GetInstance();
    // The title is set only if the menu has a form. False means there is no form or the title was
    // not set, and the caller should not go on to add items.
    return pkMenu->GetForm() != nullptr && pkMenu->SetTitle(pcTitle ? pcTitle : "") != nullptr;
}

bool UIManagerCommandTarget::AddButtonMenuItem(const char* pcText, std::int32_t iCommandID, const char* pcParam)
{
    return UIButtonMenuManager::GetInstance()->AddButton(pcText ? pcText : "", iCommandID, pcParam ? pcParam : "");
}

bool UIManagerCommandTarget::ShowButtonMenu(std::int16_t sX, std::int16_t sY, bool bModal)
{
    return UIButtonMenuManager::GetInstance()->Show(sX, sY, bModal);
}

bool UIManagerCommandTarget::IsMenuBar(UIObjectBase* pkObject)
{
    return NiIsKindOf(UIMenuBar::ms_kTypeRecord, pkObject);
}

UIObjectBase* UIManagerCommandTarget::ShowPopupMenu(const char* pcDefinition, std::int32_t iID, const char* pcAnchor)
{
    CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
    UIPopupMenuManager* pkMenus = UIPopupMenuManager::GetInstancePointer();
    // The definition must be known before anything is built, so an unknown name leaves the UI and
    // the current popup untouched.
    if (!pkManager || !pkMenus || !pcDefinition || !pkMenus->FindMenu(pcDefinition))
        return nullptr;
    // This reference ends with the method. The raw pointer returned below stays valid only as long
    // as something else, such as the manager the menu was added to, holds the menu.
    NiRefPtr<UIMenuBar> spMenu;
    pkMenus->CreateMenu(spMenu, pcDefinition);
    if (!spMenu)
        return nullptr;
    spMenu->SetClone(true);
    spMenu->SetID(iID);
    spMenu->SetTitle("");
    std::int16_t sX = 0;
    std::int16_t sY = 0;
    if (UIObjectBase* pkAnchor = pcAnchor ? pkManager->FindObject(pcAnchor) : nullptr)
    {
        // Puts the menu's right edge at the anchor's left edge, with both tops level: an anchor at
        // x 500 and a menu 120 wide give 380. An anchor at x 50 gives -70, as nothing is clamped
        // here. Without an anchor, or with an unknown one, the menu goes to 0, 0.
        sX = static_cast<std::int16_t>(pkAnchor->GetScreenPos().x - spMenu->GetSize().x);
        sY = pkAnchor->GetScreenPos().y;
    }
    spMenu->SetPos(sX, sY);
    // The menu becomes the popup only after it was added; on failure the previous popup stays and
    // the local reference lets the new menu go.
    if (!pkManager->AddForm(2, spMenu))
        return nullptr;
    pkManager->SetPopup(spMenu);
    return spMenu;
}

bool UIManagerCommandTarget::IsListControl(UIObjectBase* pkObject)
{
    return NiIsKindOf(UIListControl::ms_kTypeRecord, pkObject);
}

std::int32_t UIManagerCommandTarget::GetListSelectedIndex(UIObjectBase* pkObject)
{
    const UIListControl* pkList = NiCastTo<UIListControl>(pkObject);
    // An object that is not a list control answers -1, and so do the selected and hovered row
    // queries.
    return pkList ? pkList->GetSelectedIndex() : -1;
}

std::int32_t UIManagerCommandTarget::GetListTopIndex(UIObjectBase* pkObject)
{
    const UIListControl* pkList = NiCastTo<UIListControl>(pkObject);
    // The fallback is 0, so this answer alone does not tell a list at its top from an object that
    // is no list; IsListControl does.
    return pkList ? pkList->GetTopIndex() : 0;
}

std::int32_t UIManagerCommandTarget::GetListSelectedRow(UIObjectBase* pkObject)
{
    const UIListControl* pkList = NiCastTo<UIListControl>(pkObject);
    return pkList ? pkList->GetSelectedRow() : -1;
}

std::int32_t UIManagerCommandTarget::GetListRowCount(UIObjectBase* pkObject)
{
    const UIListControl* pkList = NiCastTo<UIListControl>(pkObject);
    return pkList ? pkList->GetRowCount() : 0;
}

bool UIManagerCommandTarget::ShowMessageBoxWithID(std::int32_t iID, const char* pcTitle, const char* pcText,
                                                  std::int32_t iKind, std::int32_t iPosition, bool bModal)
{
    // The caller chooses the ID here and already knows it, so only success is reported, not the ID
    // as in ShowMessageBox.
    return UIMessageBoxManager::GetInstance()->ShowMessageBoxWithID(iID, pcTitle, pcText, iKind, iPosition, bModal) !=
           nullptr;
}

void UIManagerCommandTarget::CloseAllMessageBoxes()
{
    if (UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer())
        pkBoxes->CloseAll();
}

void UIManagerCommandTarget::ReleaseMouseOver()
{
    if (UIMouseOverManager* pkMouseOver = UIMouseOverManager::GetInstancePointer())
        pkMouseOver->ClearMouseOver();
}

std::int32_t UIManagerCommandTarget::GetListHoverRow(UIObjectBase* pkObject)
{
    const UIListControl* pkList = NiCastTo<UIListControl>(pkObject);
    return pkList ? pkList->GetHoveredIndex() : -1;
}

// The side flag is the reverse of the one in LinkMessageBoxButton: true means the right button
// here and the left button there.
bool UIManagerCommandTarget::SetMessageBoxCountDown(std::int32_t iBoxID, bool bRight, float fSeconds)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    UIMessageBox* pkBox = pkBoxes && iBoxID >= 0 ? pkBoxes->GetMessageBox(iBoxID) : nullptr;
    if (!pkBox)
        return false;
    pkBox->SetCountDown(bRight, fSeconds);
    return true;
}
