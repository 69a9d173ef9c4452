/*
 * Turns a control's event into queued commands: a list fires its links in order, and each link
 * creates a command by id, gives it an argument and posts it. Nothing runs during the call itself.
 * Cloning is deep, so a copied list shares no links with its source.
 */
#include "UICommandLink.h"

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"

UICommandLink::UICommandLink(std::int32_t iCommandID, const char* pcParam) : m_iCommandID(iCommandID), m_kParam(pcParam)
{
}

UICommandLink* UICommandLink::Clone() const
{
    return new UICommandLink(m_iCommandID, m_kParam.IsNull() ? nullptr : m_kParam.GetText());
}

void UICommandLink::Execute(const char* pcParam, bool bForce) const
{
    const CAppCommandManager* pkManager = CAppCommandManager::GetInstance();
    CAppCommandBase* pkCommand = pkManager ? pkManager->CreateCommandByID(m_iCommandID) : nullptr;
    if (pkCommand == nullptr)
        return;
    // The link's own text wins unless forced: with "5" stored, Execute("7", false) passes "5" and
    // Execute("7", true) passes "7".
    if (bForce || m_kParam.IsEmpty())
        pkCommand->SetArgument(pcParam);
    else
        pkCommand->SetArgument(m_kParam.GetText());
    // The command is not touched after this, since the queue owns it now.
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
}

void UICommandLinkList::Add(UICommandLink* pkLink)
{
    if (pkLink != nullptr)
        m_kLinks.emplace_back(pkLink);
}

std::uint32_t UICommandLinkList::Execute(const char* pcParam, bool bForce) const
{
    // A command may not run while the list fires (it is only posted), so the list cannot change under us.
    for (const std::unique_ptr<UICommandLink>& spLink : m_kLinks)
        spLink->Execute(pcParam, bForce);
    return GetCount();
}

UICommandLinkList* UICommandLinkList::Clone() const
{
    UICommandLinkList* pkCopy = new UICommandLinkList;
    for (const std::unique_ptr<UICommandLink>& spLink : m_kLinks)
        pkCopy->Add(spLink->Clone());
    return pkCopy;
}

UICommandLink* UICommandLinkList::GetAt(std::uint32_t uiIndex) const
{
    return uiIndex < m_kLinks.size() ? m_kLinks[uiIndex].get() : nullptr;
}
