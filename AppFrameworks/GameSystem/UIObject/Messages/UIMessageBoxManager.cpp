/*
 * Keeps the open boxes in a map by id, with each box's form in UI layer 0. A show call clones a
 * template, binds and places the clone, fills it and ends in Register, which adds to the map, the
 * count and the layer; CloseMessageBox undoes all three. Keys go by the layer's order, not the
 * map's: the last form in the layer decides which box answers. Links run by a key or a count-down
 * can close boxes, so code that fires them must not rely on a box or map iterator afterwards.
 */
#include "UIMessageBoxManager.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AppIniUtil.h"
#include "CAppPathManager.h"
#include "CAppScreenSettings.h"
#include "CAppUIManager.h"
#include "UIEditMessageBox.h"
#include "UIForm.h"
#include "UILayer.h"
#include "UIMessageBox.h"
#include "UIPeerCalls.h"
#include "UIStream.h"
#include "winuser.h"

namespace
{
constexpr std::int32_t MESSAGE_BOX_LAYER = 0;
}

UIMessageBoxManager* UIMessageBoxManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UIMessageBoxManager;
    return ms_pkInstance;
}

UIMessageBoxManager::UIMessageBoxManager()
{
    LoadTemplates();
}

UIMessageBoxManager::~UIMessageBoxManager()
{
    CloseAll();
}

// Each failed step returns early and leaves both templates null. The manager still works then, but
// its show calls log an error and return null.
void UIMessageBoxManager::LoadTemplates()
{
    if (g_pkAppPathManager == nullptr)
        return;
    // The parts are joined as they stand, so m_szSettingPath must end with a separator; the same
    // goes for m_szUIXmlPath below.
    const std::string kSettings = std::string(g_pkAppPathManager->m_szSettingPath) + "SystemUISetting.ini";
    NiRefString kFile;
    GetINI_StringOrDefault(kFile, kSettings.c_str(), "UI_MESSAGEBOX", "FILE_NAME");
    if (kFile.IsEmpty())
        return;
    const std::string kLayout = std::string(g_pkAppPathManager->m_szUIXmlPath) + kFile.GetText();
    UIStream kStream;
    if (!kStream.Load(kLayout.c_str()))
        return;
    // Object 0 is the ordinary box and object 1 the edit variant. These references keep both alive
    // until SetTemplates has taken its own.
    NiRefPtr<UIObjectBase> spBox = kStream.GetObjectAt(0);
    NiRefPtr<UIObjectBase> spEdit = kStream.GetObjectAt(1);
    SetTemplates(NiCastTo<UIForm>(spBox.Get()), NiCastTo<UIForm>(spEdit.Get()));
}

void UIMessageBoxManager::SetTemplates(UIForm* pkMessageBox, UIForm* pkEditMessageBox)
{
    m_spMessageBox = pkMessageBox;
    m_spEditMessageBox = pkEditMessageBox;
}

UIForm* UIMessageBoxManager::GetMessageBoxTemplate() const
{
    return m_spMessageBox;
}

UIForm* UIMessageBoxManager::GetEditMessageBoxTemplate() const
{
    return m_spEditMessageBox;
}

UIMessageBox* UIMessageBoxManager::GetMessageBox(std::int32_t iID) const
{
    const auto kFound = m_kBoxes.find(iID);
    return kFound != m_kBoxes.end() ? kFound->second.get() : nullptr;
}

std::int32_t UIMessageBoxManager::NextFreeID() const
{
    // The count after the increment, moved past ids still in use: no two open boxes share an id.
    std::int32_t iID = m_iCount + 1;
    // With ids 1, 2 and 3 open and 1 then closed, the count is 2, so the search starts at 3, finds
    // it in use and returns 4. Ids chosen by callers of ShowMessageBoxWithID are passed over in
    // the same way.
    while (m_kBoxes.count(iID) != 0)
        iID++;
    return iID;
}

UIMessageBox* UIMessageBoxManager::ShowMessageBox(const char* pcTitle, const char* pcText, std::int32_t iKind,
                                                  std::int32_t iPosition, bool bModal)
{
    const char* pcShown = pcText != nullptr ? pcText : "";
    // The test covers every open box, hidden ones included. A null text counts as empty, so it is
    // refused while a box with an empty text is open.
    for (const auto& kEntry : m_kBoxes)
    {
        if (std::strcmp(kEntry.second->GetText().GetText(), pcShown) == 0)
            return nullptr;
    }
    return Open(NextFreeID(), pcTitle, pcShown, iKind, iPosition, bModal);
}

UIMessageBox* UIMessageBoxManager::ShowMessageBoxWithID(std::int32_t iID, const char* pcTitle, const char* pcText,
                                                        std::int32_t iKind, std::int32_t iPosition, bool bModal)
{
    // Without this, Register would overwrite the map entry while the old form stayed in layer 0,
    // and the count would rise twice for one id. The old box is gone even if Open then returns
    // null.
    CloseMessageBox(iID);
    return Open(iID, pcTitle, pcText != nullptr ? pcText : "", iKind, iPosition, bModal);
}

UIMessageBox* UIMessageBoxManager::Open(std::int32_t iID, const char* pcTitle, const char* pcText, std::int32_t iKind,
                                        std::int32_t iPosition, bool bModal)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    if (!m_spMessageBox)
    {
        pkUI->WriteErrorLog("UIMessageBoxManager: no message box template");
        return nullptr;
    }
    NiRefPtr<UIObjectBase> spClone;
    // Each box works on its own copy, so captions, hidden buttons and links set on it do not reach
    // the template.
    m_spMessageBox->Clone(spClone);
    NiRefPtr<UIForm> spForm = NiCastTo<UIForm>(spClone.Get());
    if (!spForm)
        return nullptr;
    std::unique_ptr<UIMessageBox> pkBox = std::make_unique<UIMessageBox>(iID, iKind, iPosition, spForm);
    // Nothing is registered yet, so returning here just drops the box and its form.
    if (!pkBox->Bind())
    {
        pkUI->WriteErrorLog("UIMessageBoxManager: the message box template lacks UID_MB_TITLEBAR, UID_MB_TEXT, "
                            "UID_MB_COUNTDOWN_TEXT, UID_MB_OK or UID_MB_CANCEL");
        return nullptr;
    }

    // The box must not be in m_kBoxes yet: PlaceForm counts the open boxes at this position and
    // would otherwise count the new one too.
    PlaceForm(spForm, iPosition);
    pkBox->Setup(pcTitle, pcText);
    return static_cast<UIMessageBox*>(Register(iID, std::move(pkBox), spForm, bModal));
}

UIEditMessageBox* UIMessageBoxManager::ShowEditMessageBox(const char* pcText, std::int32_t iKind,
                                                          std::int32_t iPosition, bool bModal)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    if (!m_spEditMessageBox)
    {
        pkUI->WriteErrorLog("UIMessageBoxManager: no edit message box template");
        return nullptr;
    }
    NiRefPtr<UIObjectBase> spClone;
    m_spEditMessageBox->Clone(spClone);
    NiRefPtr<UIForm> spForm = NiCastTo<UIForm>(spClone.Get());
    if (!spForm)
        return nullptr;
    const std::int32_t iID = NextFreeID();
    std::unique_ptr<UIEditMessageBox> pkBox = std::make_unique<UIEditMessageBox>(iID, iKind, iPosition, spForm);
    if (!pkBox->BindEdit())
    {
        pkUI->WriteErrorLog("UIMessageBoxManager: the edit message box template lacks UID_COMMUNI_TEXTBOX, "
                            "UID_COMMUNI_EDITBOX, UID_COMMUNI_RECORDBT or UID_COMMUNI_CANCELBT");
        return nullptr;
    }
    PlaceForm(spForm, iPosition);
    pkBox->SetQuestion(pcText);
    // Register takes ownership as a base-class pointer, so the edit type is kept here. The object
    // itself does not move, and the pointer stays valid until the box is closed.
    UIEditMessageBox* pkOpened = pkBox.get();
    Register(iID, std::move(pkBox), spForm, bModal);
    pkOpened->FocusEditBox();
    return pkOpened;
}

void UIMessageBoxManager::PlaceForm(UIForm* pkForm, std::int32_t iPosition) const
{
    CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstance();
    const std::int32_t iScreenWidth = static_cast<std::int32_t>(pkScreen->m_uiScreenWidth);
    const std::int32_t iScreenHeight = static_cast<std::int32_t>(pkScreen->m_uiScreenHeight);
    std::int32_t iX = (iScreenWidth - pkForm->GetRect().GetWidth()) / 2;
    std::int32_t iY = 0;
    if (iPosition == 0)
        iY = TOP_POSITION_Y;
    else if (iPosition == 1)
        iY = (iScreenHeight - pkForm->GetRect().GetHeight()) / 2;
    // On a 1024 pixel wide screen, a form 400 wide starts at x 312. With two boxes already open at
    // position 0, it goes to x 332 and y 120.
    std::int32_t iSame = 0;
    for (const auto& kEntry : m_kBoxes)
        iSame += kEntry.second->GetPosition() == iPosition ? 1 : 0;
    iX += CASCADE_STEP * iSame;
    iY += CASCADE_STEP * iSame;
    pkForm->SetPos(static_cast<std::int16_t>(iX), static_cast<std::int16_t>(iY));
    pkForm->SetShow(true);
}

UIMessageBox* UIMessageBoxManager::Register(std::int32_t iID, std::unique_ptr<UIMessageBox> pkBox, UIForm* pkForm,
                                            bool bModal)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    m_iCount++;
    UIMessageBox* pkOpened = pkBox.get();
    // The map owns the box from here on. The id must be free, which both callers ensure through
    // NextFreeID or a close beforehand.
    m_kBoxes[iID] = std::move(pkBox);
    pkUI->AddForm(MESSAGE_BOX_LAYER, pkForm);
    if (bModal)
        pkUI->SetModalForm(pkForm);
    return pkOpened;
}

void UIMessageBoxManager::CloseMessageBox(std::int32_t iID)
{
    const auto kFound = m_kBoxes.find(iID);
    if (kFound == m_kBoxes.end())
        return;
    // Held until the box is gone: the close may come from one of its own buttons.
    NiRefPtr<UIForm> spForm = kFound->second->GetForm();
    // Without a UI manager the box is still erased below, so CloseAll can finish when the
    // destructor calls it.
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer(); pkUI != nullptr && spForm)
        pkUI->RemoveForm(MESSAGE_BOX_LAYER, spForm);
    // This deletes the box, even when one of its own links led here; only the form lives on, until
    // spForm goes out of scope. Pointers returned by the show calls are invalid afterwards.
    m_kBoxes.erase(kFound);
    m_iCount--;
}

void UIMessageBoxManager::CloseAll()
{
    // Takes the first entry afresh on each pass, since closing erases it and would leave a loop
    // iterator invalid.
    while (!m_kBoxes.empty())
        CloseMessageBox(m_kBoxes.begin()->first);
    m_iCount = 0;
}

void UIMessageBoxManager::Update(float fDelta)
{
    // A box's links may close boxes: walk the ids, not the entries.
    std::vector<std::int32_t> kIDs;
    kIDs.reserve(m_kBoxes.size());
    for (const auto& kEntry : m_kBoxes)
        kIDs.push_back(kEntry.first);
    for (std::int32_t iID : kIDs)
    {
        // Looked up again by id, so a box closed by an earlier one's links is skipped. The result
        // of Update is not needed, as closing is left to the links.
        if (UIMessageBox* pkBox = GetMessageBox(iID))
            pkBox->Update(fDelta);
    }
}

bool UIMessageBoxManager::OnKeyDown(std::int32_t iVirtualKey)
{
    if (iVirtualKey != VK_ESCAPE && iVirtualKey != VK_RETURN)
        return false;
    UILayer* pkLayer = CAppUIManager::GetInstance()->GetLayer(MESSAGE_BOX_LAYER);
    if (pkLayer == nullptr || pkLayer->GetFormCount() == 0)
        return false;
    // The last form in the layer counts as the top one. If it belongs to no box, the loop finds
    // nothing and the key is left to others.
    UIForm* pkTop = pkLayer->GetFormAt(pkLayer->GetFormCount() - 1);
    for (const auto& kEntry : m_kBoxes)
    {
        UIMessageBox* pkBox = kEntry.second.get();
        if (pkBox->GetForm().Get() != pkTop)
            continue;
        // A hidden top box does not pass the key on to a box beneath it.
        if (!pkBox->IsShown())
            return false;
        if (iVirtualKey == VK_ESCAPE)
            pkBox->FireRightButton();
        else
            pkBox->FireLeftButton();
        // Returns at once because the links may have erased this entry, and going on would use an
        // invalid iterator. The key counts as handled even if the button had no links.
        return true;
    }
    return false;
}

// Uses the existing manager only, so a key press does not create one and load the templates;
// without a manager no box can be open.
bool UIPeer::MessageBoxOnKeyDown(int iVirtualKey)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    return pkBoxes != nullptr && pkBoxes->OnKeyDown(iVirtualKey);
}

void UIPeer::MessageBoxUpdate(float fDelta)
{
    if (UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer())
        pkBoxes->Update(fDelta);
}
