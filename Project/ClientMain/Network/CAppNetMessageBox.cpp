/*
 * Opens, links and closes message boxes for the network layer behind a replaceable sink. The free
 * functions look up their texts by key and go through Get, so an installed sink receives them too.
 * The default sink asks UIMessageBoxManager for a box and then attaches commands to its buttons.
 * The id it returns is what Close and IsOpen take.
 */
#include "CAppNetMessageBox.h"

#include "CAppCommandManager.h"
#include "CAppStringTable.h"
#include "UIButton.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"
#include "winuser.h"
#include <string>

namespace
{
CAppNetMessageBox s_kDefaultSink;
CAppNetMessageBox* s_pkSink = nullptr;
constexpr std::int32_t CENTRED = 1;
} // namespace

CAppNetMessageBox* CAppNetMessageBox::Get()
{
    return s_pkSink ? s_pkSink : &s_kDefaultSink;
}

void CAppNetMessageBox::Set(CAppNetMessageBox* pkSink)
{
    s_pkSink = pkSink;
}

std::int32_t CAppNetMessageBox::Show(const char* pcTitle, const char* pcText, std::int32_t iKind, bool bModal,
                                     const char* pcCommand, bool bBothButtons)
{
    UIMessageBox* pkBox = UIMessageBoxManager::GetInstance()->ShowMessageBox(pcTitle, pcText, iKind, CENTRED, bModal);
    if (!pkBox)
        return -1;
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // -1 stands for no command: none was asked for, there is no command manager, or the name is
    // not registered. The box still opens, but its buttons get no link here.
    const std::int32_t iCommand = pcCommand && pkCommands ? pkCommands->GetCommandID(pcCommand) : -1;
    if (iCommand >= 0)
    {
        if (pkBox->m_pkLeftButton)
            pkBox->m_pkLeftButton->AddCommandLink(iCommand, "");
        if (bBothButtons && pkBox->m_pkRightButton)
            pkBox->m_pkRightButton->AddCommandLink(iCommand, "");
    }
    return pkBox->GetID();
}

std::int32_t CAppNetMessageBox::ShowLayout(const CAppNetBoxLayout& kLayout)
{
    UIMessageBox* pkBox = UIMessageBoxManager::GetInstance()->ShowMessageBox(
        kLayout.m_kTitle.c_str(), kLayout.m_kText.c_str(), kLayout.m_iKind, kLayout.m_iPosition, kLayout.m_bModal);
    if (!pkBox)
        return -1;
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // Does one button's part of the layout. When the box lacks that button, its caption and links
    // are dropped. Links are added in list order and unregistered names are skipped, so three
    // links with an unknown second one leave two.
    const auto Link = [pkCommands](UIButton* pkButton, const std::vector<std::pair<std::string, std::string>>& kLinks,
                                   const std::string& kCaption)
    {
        if (!pkButton)
            return;
        // An empty caption keeps the text the button already has.
        if (!kCaption.empty())
            pkButton->SetText(kCaption.c_str());
        for (const auto& kLink : kLinks)
        {
            const std::int32_t iCommand = pkCommands ? pkCommands->GetCommandID(kLink.first.c_str()) : -1;
            if (iCommand >= 0)
                pkButton->AddCommandLink(iCommand, kLink.second.c_str());
        }
    };
    Link(pkBox->m_pkLeftButton, kLayout.m_kLeftLinks, kLayout.m_kLeftCaption);
    Link(pkBox->m_pkRightButton, kLayout.m_kRightLinks, kLayout.m_kRightCaption);
    if (kLayout.m_fCountDown > 0.0f)
    {
        pkBox->m_bMinSec = true;
        pkBox->SetCountDown(true, kLayout.m_fCountDown);
    }
    return pkBox->GetID();
}

void CAppNetMessageBox::Close(std::int32_t iID)
{
    // With no box manager there is no box to close, so this does nothing; IsOpen answers false in
    // the same case.
    if (UIMessageBoxManager* pkManager = UIMessageBoxManager::GetInstancePointer())
        pkManager->CloseMessageBox(iID);
}

bool CAppNetMessageBox::IsOpen(std::int32_t iID)
{
    UIMessageBoxManager* pkManager = UIMessageBoxManager::GetInstancePointer();
    return pkManager && pkManager->GetMessageBox(iID) != nullptr;
}

void CAppNetMessageBox::ShowSystem(const char* pcCaption, const char* pcText)
{
    // MessageBoxA takes the text before the caption, the reverse of this method's parameters, and
    // blocks until the user dismisses the box.
    MessageBoxA(nullptr, pcText, pcCaption, MB_OK);
}

std::int32_t ShowNetBox(const char* pcTitleKey, const char* pcTextKey, const char* pcCommand, bool bBothButtons)
{
    CAppStringTable* pkTable = CAppStringTable::Get();
    // The title's text is copied: the table may reuse its storage for the second lookup.
    const std::string kTitle(pkTable->GetString(pcTitleKey));
    return CAppNetMessageBox::Get()->Show(kTitle.c_str(), pkTable->GetString(pcTextKey), 0, true, pcCommand,
                                          bBothButtons);
}

std::int32_t ShowClosedFromServerBox()
{
    return ShowNetBox("QUITGAME", "ERR_CLOSEFROMSERVER", "CID_EXITCLIENT", true);
}
