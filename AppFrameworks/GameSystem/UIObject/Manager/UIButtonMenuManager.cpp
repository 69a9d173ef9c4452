/*
 * Runs one menu form whose entries are clones of a template item found in the form. Load or
 * BindForm comes first, since both drop the previous menu and take the template out of the form;
 * SetTitle then empties the entries, so it belongs before the AddButton calls, each of which lays
 * out the whole list again. Show puts the form into a layer of CAppUIManager and Hide takes it
 * out, while the form stays bound for the next Show. Without a bound form these calls fail or do
 * nothing.
 */
#include "UIButtonMenuManager.h"

#include <string>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIStaticText.h"
#include "UIStream.h"

UIButtonMenuManager::ExitCommandFactory UIButtonMenuManager::ms_pfnExitFactory = nullptr;

namespace
{
const char* const EXIT_COMMAND = "CID_BNMENU_EXIT";

UIObjectBase* FindByUID(UIForm* pkForm, const char* pcName)
{
    const std::int32_t iID = UIIDRegistry::GetInstance()->GetID(pcName);
    // An unregistered name gives -1, the id of objects that have none, so it must not reach the
    // search.
    return iID == -1 ? nullptr : pkForm->FindChildByID(iID);
}
} // namespace

UIButtonMenuManager* UIButtonMenuManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UIButtonMenuManager;
    return ms_pkInstance;
}

UIButtonMenuManager::UIButtonMenuManager()
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // The factory is read in the constructor, so it has to be set before the first GetInstance. A
    // command already registered under the name is kept.
    if (ms_pfnExitFactory != nullptr && pkCommands != nullptr && pkCommands->GetCommandID(EXIT_COMMAND) == -1)
        RegisterCommand(EXIT_COMMAND, ms_pfnExitFactory());
}

UIButtonMenuManager::~UIButtonMenuManager()
{
    Release();
}

UIForm* UIButtonMenuManager::GetForm() const
{
    // The unchecked cast holds because BindForm stores nothing but a UIForm here; GetTitle relies
    // in the same way on the checked cast made there.
    return static_cast<UIForm*>(m_spForm.Get());
}

UIStaticText* UIButtonMenuManager::GetTitle() const
{
    return static_cast<UIStaticText*>(m_spTitle.Get());
}

UIObjectBase* UIButtonMenuManager::GetButton(std::uint32_t uiIndex) const
{
    return uiIndex < m_kButtons.size() ? m_kButtons[uiIndex].Get() : nullptr;
}

void UIButtonMenuManager::Release()
{
    // Only references are dropped here: the form is neither hidden nor taken out of its layer. A
    // menu on screen needs Hide first, as Hide can no longer find the form afterwards.
    m_kButtons.clear();
    m_spTemplate = nullptr;
    m_spExit = nullptr;
    m_spTitle = nullptr;
    m_spForm = nullptr;
}

bool UIButtonMenuManager::Load(const char* pcFileName)
{
    // The old menu is given up before the new file is tried, so a failed load leaves no menu
    // bound.
    Release();
    if (pcFileName == nullptr || g_pkAppPathManager == nullptr)
        return false;
    // The two parts are joined as they are, so the path must bring its own trailing separator.
    const std::string kPath = std::string(g_pkAppPathManager->m_szUIXmlPath) + pcFileName;
    UIStream kStream;
    if (!kStream.Load(kPath.c_str()) || kStream.GetNumObject() == 0)
        return false;
    // Only the first object of the file is used. BindForm takes its own reference before kStream
    // goes away with this function.
    UIForm* pkForm = NiCastTo<UIForm>(kStream.GetObjectAt(0).Get());
    if (pkForm == nullptr)
        return false;
    BindForm(pkForm);
    return true;
}

void UIButtonMenuManager::BindForm(UIForm* pkForm)
{
    Release();
    if (pkForm == nullptr)
        return;
    m_spForm = pkForm;
    pkForm->SetShow(false);
    // The template must not appear as an entry itself, so it is taken out and kept in m_spTemplate
    // for cloning and for its position and height. RemoveChildNode hands the removed object over
    // through its first argument.
    if (UIObjectBase* pkTemplate = FindByUID(pkForm, "UID_MENU_ITEM"))
    {
        // The template leaves its own parent, which need not be the form itself.
        if (UINode* pkParent = NiCastTo<UINode>(pkTemplate->GetParent()))
            pkParent->RemoveChildNode(m_spTemplate, pkTemplate);
        else
            m_spTemplate = pkTemplate;
    }
    m_spExit = FindByUID(pkForm, "UID_MENU_EXIT");
    if (m_spExit)
    {
        CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
        m_spExit->AddCommandLink(pkCommands ? pkCommands->GetCommandID(EXIT_COMMAND) : -1, nullptr);
    }
    m_spTitle = NiCastTo<UIStaticText>(FindByUID(pkForm, "UID_MENU_TITLE"));
    // Stored before any entry exists, so Layout can always grow the form from its loaded size and
    // repeated calls do not add up.
    m_kLoadedRect = pkForm->GetRect();
}

UIButtonMenuManager* UIButtonMenuManager::SetTitle(const char* pcText)
{
    // The entries go even when the form has no title and null is returned; otherwise the manager
    // itself comes back, so calls can be chained.
    ClearButtons();
    if (!m_spTitle)
        return nullptr;
    GetTitle()->SetText(pcText, true);
    return this;
}

bool UIButtonMenuManager::AddButton(const char* pcText, std::int32_t iCommandID, const char* pcParam)
{
    if (!m_spForm || !m_spTemplate)
        return false;
    NiRefPtr<UIObjectBase> spButton;
    m_spTemplate->Clone(spButton);
    if (!spButton)
        return false;
    // A template that is not a UIButton still yields an entry, only without a caption.
    if (UIButton* pkButton = NiCastTo<UIButton>(spButton.Get()))
    {
        if (UIStaticText* pkCaption = pkButton->GetCaption())
            pkCaption->SetText(pcText, true);
    }
    if (iCommandID != -1)
        spButton->AddCommandLink(iCommandID, pcParam);
    GetForm()->AddChildNode(spButton);
    // Must come before Layout, which places exactly the buttons in this list.
    m_kButtons.push_back(spButton);
    Layout();
    return true;
}

void UIButtonMenuManager::ClearButtons()
{
    for (NiRefPtr<UIObjectBase>& spButton : m_kButtons)
    {
        if (UINode* pkParent = NiCastTo<UINode>(spButton->GetParent()))
        {
            // Receives the reference the parent gives up; the button itself lives on until
            // m_kButtons is cleared below.
            NiRefPtr<UIObjectBase> spRemoved;
            pkParent->RemoveChildNode(spRemoved, spButton);
        }
    }
    m_kButtons.clear();
}

void UIButtonMenuManager::Layout()
{
    if (!m_spForm || !m_spTemplate)
        return;
    const UIPoint kPos = m_spTemplate->GetPos();
    const std::int32_t iHeight = m_spTemplate->GetSize().y;
    const std::int32_t iCount = static_cast<std::int32_t>(m_kButtons.size());
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        UIObjectBase* pkButton = m_kButtons[static_cast<std::size_t>(i)];
        pkButton->SetClone(true);
        pkButton->SetID(iCount);
        // The first button takes the template's place and the others follow below: with y 40 and
        // height 20, three buttons stand at 40, 60 and 80.
        pkButton->SetPos(kPos.x, static_cast<std::int16_t>(kPos.y + i * iHeight));
    }
    if (iCount >= 2)
    {
        UIRect kRect = m_kLoadedRect;
        // The loaded form already has room for one entry, so only the further ones add height: a
        // bottom of 100 with three buttons of height 20 becomes 140.
        kRect.m_sBottom = static_cast<std::int16_t>(kRect.m_sBottom + (iCount - 1) * iHeight);
        m_spForm->SetRect(kRect);
    }
}

bool UIButtonMenuManager::Show(std::int16_t sX, std::int16_t sY, bool bModal)
{
    if (!m_spForm)
        return false;
    CAppUIManager* pkManager = CAppUIManager::GetInstance();
    m_spForm->SetShow(true);
    pkManager->AddForm(MENU_LAYER, GetForm());
    m_spForm->SetPos(sX, sY);
    // With bModal false, a modal form that is already set stays in force.
    if (bModal)
        pkManager->SetModalForm(m_spForm);
    return true;
}

void UIButtonMenuManager::Hide()
{
    if (!m_spForm)
        return;
    // GetInstancePointer keeps a late Hide from creating the UI manager anew; without one the form
    // is merely hidden.
    CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
    if (pkManager)
        pkManager->RemoveForm(MENU_LAYER, GetForm());
    m_spForm->SetShow(false);
    if (pkManager)
        pkManager->SetModalForm(nullptr);
}
