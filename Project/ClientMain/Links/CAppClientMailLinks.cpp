#include "CAppClientMailLinks.h"

#include "CAppClientSocialOutput.h"
#include "CAppMailMsgProtocolManager.h"
#include "CAppUnansweredServices.h"

namespace
{
CAppClientMailLinks s_kMailLinks;

void MailBoxes()
{
    ReportNotBuilt(CAppUnanswered::eMailBoxes);
}
} // namespace

void CAppClientMailLinks::Install()
{
    CAppMailMsgProtocolManager::SetServices(&s_kMailLinks);
}

void CAppClientMailLinks::Uninstall()
{
    if (CAppMailMsgProtocolManager::GetServices() == &s_kMailLinks)
        CAppMailMsgProtocolManager::SetServices(nullptr);
}

void CAppClientMailLinks::ShowBox(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowBox(pcKey, kArgs);
}

void CAppClientMailLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowMessage(pcKey, kArgs);
}

void CAppClientMailLinks::AddMail(std::int32_t, const CAppMailEntry&)
{
    MailBoxes();
}

void CAppClientMailLinks::SetPage(std::int32_t, std::int32_t, std::int32_t)
{
    MailBoxes();
}

void CAppClientMailLinks::Refresh(std::int32_t)
{
    MailBoxes();
}

void CAppClientMailLinks::OnNewMail(const CAppMailEntry&)
{
    MailBoxes();
}

void CAppClientMailLinks::SetMailContent(std::int32_t, std::uint32_t, const std::string&, double,
                                         const CAppMailAttachment (&)[4])
{
    MailBoxes();
}

void CAppClientMailLinks::RemoveMail(std::int32_t, std::uint32_t)
{
    MailBoxes();
}

void CAppClientMailLinks::OnTakeMoney(std::uint32_t)
{
    MailBoxes();
}

void CAppClientMailLinks::OnTakeItem(std::uint32_t, std::uint32_t)
{
    ShowMessage("ITEMGET_MSG1", {});
    MailBoxes();
}

void CAppClientMailLinks::OnBoxNotice(const char*, std::uint32_t)
{
    MailBoxes();
}

void CAppClientMailLinks::OnBoxNotice2(const char*, std::uint32_t)
{
    MailBoxes();
}
