// Fuzzes the mail window, the party-recruiting board and the scheduled notices with the client's own links
// installed: a message of the mail (24), download (17) or chat (9) family through the network manager's handler
// table, then what the systems keep is used: every list's letters, their texts and rows, paging and sorting, the
// open letter, the board's posts and rows, and a second of the scheduled notices' cycles.
//
// Input: byte 0 chooses the family (0 mail, 1 download, 2 chat, other values by their remainder of 3), byte 1 the
// subtype; the rest is the payload.
#include <cstddef>
#include <cstdint>
#include <string>

#include <Win32Detail.h>
#include <windows.h>

#include "CAppBalloonBoardSystem.h"
#include "CAppChatGameServicesStub.h"
#include "CAppClientBalloonBoardLinks.h"
#include "CAppClientMailLinks.h"
#include "CAppClientNoteLinks.h"
#include "CAppClientScheduledNoticeLinks.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppKeptNoteList.h"
#include "CAppNetworkManager.h"
#include "CAppNoteSystemManager.h"
#include "CAppRecvNoteList.h"
#include "CAppScheduledNotice.h"
#include "CAppScheduledNoticeSystem.h"
#include "CAppSentNoteList.h"
#include "CAppStructData.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
int SilentMailBox(HWND, const char*, const char*, UINT)
{
    return IDOK;
}

// The chat family's board and notice calls go where the client sends them.
class MailFuzzChatServices : public CAppChatGameServicesStub
{
public:
    void OpenPartyBoard() override { CAppClientBalloonBoardLinks::AnswerOpenBoard(); }
    void ClearPartyBoard() override { CAppClientBalloonBoardLinks::AnswerClearBoard(); }
    void AddPartyBoardEntry(const CAppPartyBoardEntryInfo& kEntry) override
    {
        CAppClientBalloonBoardLinks::AnswerAddPost(kEntry);
    }
    void RemovePartyBoardEntry(std::uint32_t uiObjectID) override
    {
        CAppClientBalloonBoardLinks::AnswerRemovePost(uiObjectID);
    }
    void AddScheduledNotice(const CAppScheduledNoticeInfo& kNotice) override
    {
        CAppClientScheduledNoticeLinks::AnswerAdd(kNotice);
    }
    void RemoveScheduledNotice(std::uint32_t uiNoticeID) override
    {
        CAppClientScheduledNoticeLinks::AnswerRemove(uiNoticeID);
    }
};
MailFuzzChatServices s_kMailFuzzChat;

volatile std::size_t g_stMailSink = 0;

std::size_t UseList(CAppNoteListWindow& kList)
{
    std::size_t stSum = kList.GetLetterCount() + static_cast<std::size_t>(kList.GetTotal() & 0xFF);
    kList.SortLetters();
    for (std::uint32_t uiPage = 0; uiPage < 3; ++uiPage)
        kList.OnPageChanged(static_cast<std::int32_t>(uiPage));
    for (std::uint32_t i = 0; i < kList.GetLetterCount(); ++i)
    {
        const CAppNote* pkLetter = kList.GetLetter(i);
        stSum += pkLetter->GetFilteredTitle().size() + pkLetter->GetFilteredText().size() + pkLetter->GetName().size() +
                 pkLetter->GetDate().size() + pkLetter->GetGeltText().size() + pkLetter->GetItem(i).m_kCode.size();
    }
    if (kList.GetRows() && kList.GetRows()->GetCount() > CAppNoteListWindow::ROWS_PER_PAGE)
        __builtin_trap(); // a page never shows more rows than it has
    kList.SelectRow(0);
    kList.OpenSelected();
    if (CAppNote* pkOpen = kList.GetOpenLetter())
        stSum += pkOpen->GetText().size();
    return stSum;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    detail::SetMessageBoxHook(SilentMailBox);
    CAppDataRegistry::GetInstance();
    CAppCommandManager::Create();
    CAppNetworkManager::Create();
    CAppClientNoteLinks::Create();
    CAppClientMailLinks::Install();
    CAppBalloonBoardSystem::GetInstance();
    CAppClientBalloonBoardLinks::Install();
    CAppScheduledNoticeSystem::GetInstance();
    CAppClientScheduledNoticeLinks::Install();
    CAppChatGameServices::Set(&s_kMailFuzzChat);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    if (stSize < 2)
        return 0;
    static const std::uint8_t aucFamilies[] = {24, 17, 9};
    const std::uint8_t ucFamily = aucFamilies[pucData[0] % 3];
    CAppNetworkManager::GetInstance()->DispatchMessage(
        0, 0, ucFamily, pucData[1], reinterpret_cast<const char*>(pucData + 2), static_cast<std::uint32_t>(stSize - 2));
    CAppNoteSystemManager* pkMail = CAppNoteSystemManager::GetInstancePointer();
    std::size_t stSum = UseList(pkMail->GetReceived()) + UseList(pkMail->GetSent()) + UseList(pkMail->GetKept());

    CAppBalloonBoardSystem* pkBoard = CAppBalloonBoardSystem::GetInstance();
    for (std::uint32_t uiCategory = 0; uiCategory < CAppBalloonPost::CATEGORY_COUNT; ++uiCategory)
        for (std::uint32_t i = 0; i < pkBoard->GetPostCount(uiCategory); ++i)
        {
            const CAppBalloonPost* pkPost = pkBoard->GetPost(uiCategory, i);
            stSum += pkPost->m_kName.size() + pkPost->m_kText.size() + pkPost->GetFaceIconSet().size();
        }
    pkBoard->WhisperToPoster();
    pkBoard->AskToJoin();

    CAppScheduledNoticeSystem* pkNotices = CAppScheduledNoticeSystem::GetInstance();
    for (int i = 0; i < 4; ++i)
        pkNotices->Update(0.25f);
    stSum += pkNotices->GetCount();
    g_stMailSink = g_stMailSink + stSum;

    // Keep the state small across inputs.
    if (pkMail->GetReceived().GetLetterCount() + pkMail->GetSent().GetLetterCount() > 200)
        pkMail->BindUI();
    if (pkNotices->GetCount() > 64)
        pkNotices->RemoveAllNotices();
    return 0;
}
