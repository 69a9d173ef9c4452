/*
 * Converts the mail family's entries into letters and puts them in the note manager's received or
 * sent list. MailList maps a box number to a list and MailValues copies the common fields, after
 * which each caller sets the flags whose position depends on the message. The manager is looked up
 * on every call, so it may come and go while the one static object stays registered.
 */
#include "CAppClientMailLinks.h"

#include <cstring>

#include "CAppClientSocialOutput.h"
#include "CAppMailMsgProtocolManager.h"
#include "CAppNoteSystemManager.h"
#include "CAppRecvNoteList.h"
#include "CAppSentNoteList.h"

namespace
{
// Static storage keeps the registered address valid until the program ends, and a repeated Install
// just sets the same pointer again.
CAppClientMailLinks s_kMailLinks;

CAppNoteSystemManager* MailManager()
{
    return CAppNoteSystemManager::GetInstancePointer();
}

// The list of the family's box: 0 received, 2 the kept sent mails (the window's sent list).
CAppNoteListWindow* MailList(std::int32_t iBox)
{
    CAppNoteSystemManager* pkManager = MailManager();
    if (!pkManager)
        return nullptr;
    if (iBox == CAppMailNetServices::RECEIVED_BOX)
        return &pkManager->GetReceived();
    if (iBox == CAppMailNetServices::KEPT_BOX)
        return &pkManager->GetSent();
    // Any other box, such as 1, gives null like a missing manager, and the callers then skip the
    // call.
    return nullptr;
}

// The replied, read and game-master flags are left at their defaults because their bytes differ
// between messages; AddMail and OnNewMail set them afterwards. The title's first byte goes through
// an unsigned type so that 0xC8 gives 200 and not a sign-extended number.
CAppNoteValues MailValues(const CAppMailEntry& kEntry)
{
    CAppNoteValues kValues;
    kValues.m_uiMailID = kEntry.m_uiID;
    kValues.m_uiAttachState = kEntry.m_uiValue;
    kValues.m_kName = kEntry.m_kName;
    kValues.m_kTitle = kEntry.m_kTitle;
    kValues.m_uiYear = kEntry.m_usYear;
    kValues.m_uiMonth = kEntry.m_ucMonth;
    kValues.m_uiDay = kEntry.m_ucDay;
    kValues.m_uiDaysLeft = kEntry.m_ucValue128;
    kValues.m_iSenderCode = static_cast<std::int32_t>(kEntry.m_uiType);
    // A port-war letter carries its message number in place of the title: the title's first unit.
    kValues.m_uiPortWarMessage = kEntry.m_kTitle.empty() ? 0 : static_cast<std::uint8_t>(kEntry.m_kTitle[0]);
    return kValues;
}
} // namespace

void CAppClientMailLinks::Install()
{
    CAppMailMsgProtocolManager::SetServices(&s_kMailLinks);
}

void CAppClientMailLinks::Uninstall()
{
    // The comparison keeps this from removing a service that other code has registered since.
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

void CAppClientMailLinks::AddMail(std::int32_t iBox, const CAppMailEntry& kEntry)
{
    CAppNoteListWindow* pkList = MailList(iBox);
    if (!pkList)
        return;
    CAppNoteValues kValues = MailValues(kEntry);
    if (iBox == RECEIVED_BOX)
    {
        kValues.m_bReplied = kEntry.m_aucValues[0] != 0;
        kValues.m_bRead = kEntry.m_aucValues[1] != 0;
        kValues.m_bGameMaster = kEntry.m_ucValue129 != 0;
    }
    else
    {
        // A kept mail has its read flag in byte 0, where a received one has the replied flag. The
        // sender code and days left were already copied by MailValues, so clearing them must come
        // after that call.
        kValues.m_bRead = kEntry.m_aucValues[0] != 0;
        kValues.m_iSenderCode = 0;
        kValues.m_uiDaysLeft = 0;
    }
    pkList->AddLetters(kValues);
}

void CAppClientMailLinks::AddSentMail(const CAppMailEntry& kEntry)
{
    if (CAppNoteSystemManager* pkManager = MailManager())
    {
        CAppNoteValues kValues = MailValues(kEntry);
        // Only the sender code is cleared here; the days left stay as the entry gave them, unlike
        // in AddMail.
        kValues.m_iSenderCode = 0;
        pkManager->GetSent().AddNewLetter(kValues);
    }
}

void CAppClientMailLinks::OnSendResult(std::uint32_t uiResult, const std::string& kReceiver)
{
    if (CAppNoteSystemManager* pkManager = MailManager())
        pkManager->OnSendResult(uiResult);
    else
    {
        // Without the manager the result is still shown, in a box. A result without a key gives an
        // empty one, and only result 7 passes the receiver's name as an argument.
        const char* pcKey = CAppMailMsgProtocolManager::GetSendResultKey(uiResult);
        ShowBox(pcKey ? pcKey : "", uiResult == 7 ? std::vector<std::string>{kReceiver} : std::vector<std::string>{});
    }
}

void CAppClientMailLinks::SetPage(std::int32_t iPage, std::int32_t iPageCount, std::int32_t iValue)
{
    // The received list's message carries the received total and the unread count here.
    if (CAppNoteSystemManager* pkManager = MailManager())
        pkManager->SetCounts(iPage, iPageCount, iValue);
}

void CAppClientMailLinks::Refresh(std::int32_t iBox)
{
    if (CAppNoteListWindow* pkList = MailList(iBox))
        pkList->OnPageLoaded();
}

void CAppClientMailLinks::OnNewMail(const CAppMailEntry& kEntry)
{
    CAppNoteSystemManager* pkManager = MailManager();
    if (!pkManager)
        return;
    // The bytes mean something else here than in AddMail: m_ucValue129 is the unread count, and
    // the game-master flag is in m_aucValues[1]. With AddMail's mapping, any unread mail would
    // mark the new letter as a game master's.
    pkManager->OnNewLetterCount(kEntry.m_ucValue129);
    CAppNoteValues kValues = MailValues(kEntry);
    kValues.m_bGameMaster = kEntry.m_aucValues[1] != 0;
    pkManager->GetReceived().AddNewLetter(kValues);
}

void CAppClientMailLinks::SetMailContent(std::int32_t iBox, std::uint32_t uiID, const std::string& kText, double dMoney,
                                         const CAppMailAttachment (&akSlots)[4])
{
    CAppNoteListWindow* pkList = MailList(iBox);
    if (!pkList)
        return;
    // UpdateDetails runs once per slot, 0 to 3, with the same text and money each time. It
    // therefore has to assign the money, not add it: 500 would otherwise end up as 2000.
    for (std::uint32_t i = 0; i < 4; ++i)
        pkList->UpdateDetails(uiID, kText, dMoney, i, {akSlots[i].m_kItemCode, akSlots[i].m_usA, akSlots[i].m_usB});
}

void CAppClientMailLinks::RemoveMail(std::int32_t iBox, std::uint32_t uiID)
{
    if (CAppNoteListWindow* pkList = MailList(iBox))
        pkList->RemoveLetter(uiID);
}

void CAppClientMailLinks::OnTakeMoney(std::uint32_t uiResult)
{
    CAppNoteSystemManager* pkManager = MailManager();
    // Only result 0 reaches the received list; any other result changes nothing here.
    if (pkManager && uiResult == 0)
        pkManager->GetReceived().GeltReceived();
}

void CAppClientMailLinks::OnTakeItem(std::uint32_t uiID, std::uint32_t uiValue)
{
    if (CAppNoteSystemManager* pkManager = MailManager())
        pkManager->OnItemsReceived(uiID, uiValue);
}

void CAppClientMailLinks::OnBoxNotice(const char* pcRecord, std::uint32_t uiSize)
{
    std::uint32_t uiID = 0;
    CAppNoteSystemManager* pkManager = MailManager();
    // A record shorter than the four-byte mail id is dropped, since the copy below would read past
    // its end.
    if (!pkManager || !pcRecord || uiSize < sizeof uiID)
        return;
    // Copying the bytes avoids reading a 32-bit value through a pointer that may not be aligned
    // for it. The id is taken in the machine's byte order: 05 01 00 00 gives 261 on a
    // little-endian one. Anything after these four bytes is ignored.
    std::memcpy(&uiID, pcRecord, sizeof uiID);
    pkManager->GetSent().RecipientRead(uiID);
}

void CAppClientMailLinks::OnBoxNotice2(const char* pcRecord, std::uint32_t uiSize)
{
    std::uint32_t uiID = 0;
    CAppNoteSystemManager* pkManager = MailManager();
    if (!pkManager || !pcRecord || uiSize < sizeof uiID)
        return;
    std::memcpy(&uiID, pcRecord, sizeof uiID);
    // The record is read just as in OnBoxNotice, but here the sent letter is marked as having its
    // attachment taken, not as read by the recipient.
    pkManager->GetSent().AttachmentTaken(uiID);
}
