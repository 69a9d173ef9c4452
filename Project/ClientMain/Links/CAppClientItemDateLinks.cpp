/*
 * Gives the cash-item expiry system its texts, clock, screen size and notice windows. The notice
 * form is read from its XML file once, on first use, and serves as a template. Each notice is a
 * clone of it that is placed, filled, given its close command and added to the UI. The clone is
 * kept under the notice's ID until CloseNoticeForm takes it out again or Uninstall drops
 * everything.
 */
#include "CAppClientItemDateLinks.h"

#include <memory>
#include <string>

#include "AppItemIcon.h"
#include "CAppCashItemExpirySystem.h"
#include "CAppClientSocialOutput.h"
#include "CAppCommandManager.h"
#include "CAppFrameTimer.h"
#include "CAppIconData.h"
#include "CAppItemDateNotice.h"
#include "CAppPathManager.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIIcon.h"
#include "UIIconSet.h"
#include "UINode.h"
#include "UIObjectBase.h"
#include "UIStaticText.h"
#include "UIStream.h"

namespace
{
CAppClientItemDateLinks s_kItemDateLinks;
// The icon-set type of a notice's icon.
constexpr std::int32_t ITEMDATE_ICON_SET_TYPE = 27;

// Null when the form is no node, the name has no registered ID (-1) or the form has no such child.
UIObjectBase* FindNoticeChild(UIObjectBase* pkForm, const char* pcUID)
{
    UINode* pkNode = NiCastTo<UINode>(pkForm);
    const std::int32_t iID = UIIDRegistry::GetInstance()->GetID(pcUID);
    return pkNode && iID != -1 ? pkNode->FindChildByID(iID) : nullptr;
}

// The item's icon in the notice's one slot, with the expired mask (mask kind 1); it cannot be dragged away.
void SetNoticeIcon(UIObjectBase* pkForm, const std::string& kCode)
{
    UIIconSet* pkIcons = NiCastTo<UIIconSet>(FindNoticeChild(pkForm, "UID_ITEMDATE_ICON"));
    // The icon data belongs to this function and is freed on every return. An empty code creates
    // none, and the slot then stays as the template has it.
    const std::unique_ptr<CAppIconData> spData(kCode.empty() ? nullptr : CreateItemIconData(kCode.c_str(), 1, 0));
    // The capacity is set last in the test, so the icon set is not touched without data, and it is
    // set before SetIconAt needs slot 0.
    if (!pkIcons || !spData || !pkIcons->SetIconCapacity(1))
        return;
    spData->SetMaskKind(1);
    NiRefPtr<UIIcon> spIcon = UIIconSet::MakeEntryIcon(*spData, pkIcons->GetIconSize());
    spIcon->SetIconInfo(spData->GetItemInfo());
    spIcon->SetMaskKind(spData->GetMaskKind());
    pkIcons->SetIconAt(0, spIcon);
    pkIcons->SetDragEnable(false);
    pkIcons->SetIconSetType(ITEMDATE_ICON_SET_TYPE);
}

void SetNoticeText(UIObjectBase* pkForm, const char* pcUID, const std::string& kText)
{
    if (UIStaticText* pkText = NiCastTo<UIStaticText>(FindNoticeChild(pkForm, pcUID)))
        pkText->SetText(kText.c_str(), true);
}
} // namespace

void CAppClientItemDateLinks::Install()
{
    CAppCashItemExpirySystem::SetServices(&s_kItemDateLinks);
}

void CAppClientItemDateLinks::Uninstall()
{
    // Services that another object has installed since stay in place; the cached forms and
    // template below are dropped either way.
    if (CAppCashItemExpirySystem::GetServices() == &s_kItemDateLinks)
        CAppCashItemExpirySystem::SetServices(nullptr);
    s_kItemDateLinks.m_kForms.clear();
    s_kItemDateLinks.m_spTemplate = nullptr;
    // Clearing the flag lets the file be read again after a new Install.
    s_kItemDateLinks.m_bTemplateRead = false;
}

std::string CAppClientItemDateLinks::GetText(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable && pcKey ? pkTable->GetString(pcKey) : nullptr;
    // A key without a text is shown as itself, and a null key gives an empty string.
    return pcText ? pcText : (pcKey ? pcKey : "");
}

void CAppClientItemDateLinks::ShowDateLimit(const std::string& kItemName, const std::string& kTimeText)
{
    CAppClientSocialOutput::ShowMessage("ITEMDATE_LIMIT", {kItemName, kTimeText});
}

float CAppClientItemDateLinks::GetClientTime()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}

void CAppClientItemDateLinks::GetScreenSize(std::int32_t& iWidth, std::int32_t& iHeight)
{
    iWidth = UIObjectBase::GetScreenWidth();
    iHeight = UIObjectBase::GetScreenHeight();
}

UIObjectBase* CAppClientItemDateLinks::Template()
{
    if (!m_bTemplateRead)
    {
        // Set before the load, so a missing or broken file is tried only once; later calls return
        // null without reading it again.
        m_bTemplateRead = true;
        const std::string kPath = std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szUIXmlPath : "") +
                                  "Cash_Period_Expiration.xml";
        UIStream kStream;
        if (kStream.Load(kPath.c_str()) && kStream.GetNumObject() > 0)
            m_spTemplate = kStream.GetObjectAt(0);
    }
    return m_spTemplate;
}

// On false the four outputs are left unwritten, so the caller must test the result before using
// them.
bool CAppClientItemDateLinks::GetNoticeTemplateRect(std::int32_t& iX, std::int32_t& iY, std::int32_t& iWidth,
                                                    std::int32_t& iHeight)
{
    UIObjectBase* pkTemplate = Template();
    if (!pkTemplate)
        return false;
    iX = pkTemplate->GetPos().x;
    iY = pkTemplate->GetPos().y;
    iWidth = pkTemplate->GetSize().x;
    iHeight = pkTemplate->GetSize().y;
    return true;
}

void CAppClientItemDateLinks::OpenNoticeForm(const CAppItemDateNotice& kNotice)
{
    UIObjectBase* pkTemplate = Template();
    if (!pkTemplate)
        return;
    NiRefPtr<UIObjectBase> spCopy;
    // The template is shared by all notices, so each one changes a copy; writing to the template
    // would show up in later notices.
    pkTemplate->Clone(spCopy);
    UIForm* pkForm = NiCastTo<UIForm>(spCopy.Get());
    if (!pkForm)
        return;
    // Positions are narrowed to 16 bits and must lie between -32768 and 32767.
    pkForm->SetPos(static_cast<std::int16_t>(kNotice.m_iX), static_cast<std::int16_t>(kNotice.m_iY));
    pkForm->SetShow(true);
    // Without an item the icon and both texts stay as they are in the template.
    if (kNotice.m_bHasItem)
    {
        SetNoticeIcon(pkForm, kNotice.m_kItemCode);
        SetNoticeText(pkForm, "UID_ITEMDATE_TEXT", GetText("CASHITEM_PERIOD_EXPIRATION"));
        SetNoticeText(pkForm, "UID_ITEMDATE_NAME", kNotice.m_kItemName);
    }
    // Every notice gets its close command, with or without its item.
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    UIObjectBase* pkButton = FindNoticeChild(pkForm, "UID_ITEMDATE_BT");
    if (pkButton && pkCommands)
        pkButton->AddCommandLink(pkCommands->GetCommandID("CID_CLOSEITEMDATE_END"), kNotice.CloseArgument().c_str());
    if (CAppUIManager* pkUI = CAppUIManager::GetInstance())
        pkUI->AddForm(2, pkForm);
    // CloseNoticeForm finds the form by this ID. A second notice with the same ID would replace
    // the entry, so IDs must differ among open notices.
    m_kForms[kNotice.m_iID] = spCopy;
}

void CAppClientItemDateLinks::CloseNoticeForm(std::int32_t iID)
{
    // An ID that is unknown or already closed is ignored.
    auto kIt = m_kForms.find(iID);
    if (kIt == m_kForms.end())
        return;
    // The 2 must match the one given to AddForm. The form leaves the UI before the entry is
    // erased, because erasing gives up the reference held here and may be the end of the form.
    if (CAppUIManager* pkUI = CAppUIManager::GetInstance())
        if (UIForm* pkForm = NiCastTo<UIForm>(kIt->second.Get()))
            pkUI->RemoveForm(2, pkForm);
    m_kForms.erase(kIt);
}
