/*
 * Keeps recruiting posts in one list per category and mirrors the shown category into the board's
 * data items. AddOrReplacePost, RemovePost and ResetBoard change m_akPosts and then call
 * RefreshRows, which rebuilds the count, the rows and the scroll range from the posts. The three
 * commands lead to ToggleBoard, WhisperToPoster and AskToJoin; the last two act on the post behind
 * the selected row. The client is reached through one shared pointer, which is null until
 * SetServices is called, so posts can be stored before the client is connected.
 */
#include "CAppBalloonBoardSystem.h"

#include "CAppBalloonBoardServices.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppIconData.h"
#include "CAppStructData.h"

namespace
{
CAppBalloonBoardServices* s_pkBoardServices = nullptr;

// The board's commands: no argument, each runs one operation of the board.
template <void (CAppBalloonBoardSystem::*Operation)()> std::int32_t RunBoardOperation()
{
    (CAppBalloonBoardSystem::GetInstance()->*Operation)();
    return 0;
}
} // namespace

class CmdToggleBalloonBoard : public CAppCommandBase
{
    AppDeclareCommand(CmdToggleBalloonBoard, CAppCommandBase) public : std::int32_t Execute() override
    {
        return RunBoardOperation<&CAppBalloonBoardSystem::ToggleBoard>();
    }
};

class CmdSendBalloonBoardWhisper : public CAppCommandBase
{
    AppDeclareCommand(CmdSendBalloonBoardWhisper, CAppCommandBase) public : std::int32_t Execute() override
    {
        return RunBoardOperation<&CAppBalloonBoardSystem::WhisperToPoster>();
    }
};

class CmdSendBalloonBoardAskJoinParty : public CAppCommandBase
{
    AppDeclareCommand(CmdSendBalloonBoardAskJoinParty, CAppCommandBase) public : std::int32_t Execute() override
    {
        return RunBoardOperation<&CAppBalloonBoardSystem::AskToJoin>();
    }
};

CAppBalloonBoardSystem* CAppBalloonBoardSystem::GetInstance()
{
    // The constructor stores the new object in ms_pkInstance, so later calls find the same one.
    return ms_pkInstance ? ms_pkInstance : new CAppBalloonBoardSystem;
}

CAppBalloonBoardSystem::CAppBalloonBoardSystem()
{
    ms_pkInstance = this;
    if (CAppDataItem* pkIcon = m_kItems.Add("DID_CURRENT_CHARICON", eICONLIST))
        static_cast<CAppIconListData*>(pkIcon)->SetSize(1);
    m_kItems.Add("DID_TOTALBALLOONBOARDCOUNT", eUINT);
    if (CAppDataItem* pkRows = m_kItems.Add("DID_BALLOONBOARINFOLIST", eSTRUCTLIST))
    {
        // Borrowed from m_kItems and kept for RefreshRows; stays null when the item could not be
        // added, and the rows are then skipped.
        m_pkRows = static_cast<CAppStructListData*>(pkRows);
        auto* pkLayout = new CAppStructLayout;
        // The order fixes the column numbers 0 to 10 that RefreshRows writes by index: 0 is the
        // icon, 1, 2 and 5 are texts, the rest numbers. A change here needs the same change there.
        const nsDataType aeColumns[] = {eICON, eSTRING, eSTRING, eUINT, eUINT, eSTRING,
                                        eUINT, eUINT,   eUINT,   eUINT, eUINT};
        for (nsDataType eColumn : aeColumns)
            pkLayout->AddMember(eColumn);
        m_pkRows->SetLayout(pkLayout);
    }
    if (CAppDataItem* pkRange = m_kItems.Add("DID_BALLOONBOARDLISTRANGE", eUINT))
        pkRange->SetRange(0, 1, 1);
    // Without a command manager the board still works through its methods; just the commands are
    // missing.
    if (CAppCommandManager::GetInstance())
    {
        RegisterCommand("CID_TOGGLEBALLOONBOARD", new CmdToggleBalloonBoard);
        RegisterCommand("CID_SENDBALLOONBOARDWHISPER", new CmdSendBalloonBoardWhisper);
        RegisterCommand("CID_SENDBALLOONBOARDASKJOINPARTY", new CmdSendBalloonBoardAskJoinParty);
    }
}

CAppBalloonBoardSystem::~CAppBalloonBoardSystem()
{
    // m_pkRows came from m_kItems, so it is emptied and dropped before the set itself is cleared.
    if (m_pkRows)
        m_pkRows->RemoveAll();
    m_pkRows = nullptr;
    m_kItems.RemoveAll();
}

void CAppBalloonBoardSystem::SetServices(CAppBalloonBoardServices* pkServices)
{
    s_pkBoardServices = pkServices;
}

CAppBalloonBoardServices* CAppBalloonBoardSystem::GetServices()
{
    return s_pkBoardServices;
}

void CAppBalloonBoardSystem::ToggleBoard()
{
    // Without services nothing changes, not even m_bOpen, so the flag cannot drift from what the
    // server was told.
    if (!s_pkBoardServices)
        return;
    if (m_bOpen)
    {
        s_pkBoardServices->SendBoardClose();
        HideBoard();
    }
    else
    {
        s_pkBoardServices->SendBoardOpen();
        ShowBoard();
    }
}

void CAppBalloonBoardSystem::ShowBoard()
{
    m_bOpen = true;
    if (s_pkBoardServices)
        s_pkBoardServices->ShowBoardForm(true);
}

void CAppBalloonBoardSystem::HideBoard()
{
    m_bOpen = false;
    if (s_pkBoardServices)
        s_pkBoardServices->ShowBoardForm(false);
}

void CAppBalloonBoardSystem::AddOrReplacePost(const CAppBalloonPost& kPost)
{
    // The category indexes m_akPosts directly, so 4 and above must stop here.
    if (kPost.m_uiCategory >= CAppBalloonPost::CATEGORY_COUNT)
        return;
    auto& kList = m_akPosts[kPost.m_uiCategory];
    bool bReplaced = false;
    for (auto& pkOld : kList)
    {
        // The poster is looked up in this category alone; the same poster may also have a post in
        // another one. Overwriting in place keeps the post's position, and with it its row number.
        if (pkOld->m_uiPosterID == kPost.m_uiPosterID)
        {
            *pkOld = kPost;
            bReplaced = true;
            break;
        }
    }
    if (!bReplaced)
        kList.push_back(std::make_unique<CAppBalloonPost>(kPost));
    RefreshRows();
}

void CAppBalloonBoardSystem::RemovePost(std::uint32_t uiPosterID)
{
    for (auto& kList : m_akPosts)
    {
        for (auto kIt = kList.begin(); kIt != kList.end(); ++kIt)
        {
            if ((*kIt)->m_uiPosterID == uiPosterID)
            {
                kList.erase(kIt);
                RefreshRows();
                // The erase invalidates the loop's iterator, so the search has to end here. A
                // second post of the poster in a later category stays.
                return;
            }
        }
    }
}

void CAppBalloonBoardSystem::ResetBoard()
{
    // Lowers the flag alone: unlike ToggleBoard and HideBoard, this sends no close request and
    // does not touch the form.
    m_bOpen = false;
    for (auto& kList : m_akPosts)
        kList.clear();
    RefreshRows();
}

std::uint32_t CAppBalloonBoardSystem::GetPostCount(std::uint32_t uiCategory) const
{
    return uiCategory < CAppBalloonPost::CATEGORY_COUNT ? static_cast<std::uint32_t>(m_akPosts[uiCategory].size()) : 0;
}

const CAppBalloonPost* CAppBalloonBoardSystem::GetPost(std::uint32_t uiCategory, std::uint32_t uiIndex) const
{
    // GetPostCount gives 0 for an unknown category, so this one comparison guards both indices:
    // category 4 yields null for any index.
    return uiIndex < GetPostCount(uiCategory) ? m_akPosts[uiCategory][uiIndex].get() : nullptr;
}

// Rebuilds everything the board shows from the posts of SHOWN_CATEGORY. Count, rows and icon item
// are reset first, so they hold no stale posts even when the form is missing and the method stops
// early; the posts themselves are kept for the next call.
void CAppBalloonBoardSystem::RefreshRows()
{
    const auto& kShown = m_akPosts[SHOWN_CATEGORY];
    const auto uiCount = static_cast<std::uint32_t>(kShown.size());
    m_kItems.SetUInt("DID_TOTALBALLOONBOARDCOUNT", uiCount);
    if (m_pkRows)
        m_pkRows->RemoveAll();
    if (CAppDataItem* pkIcon = m_kItems.Find("DID_CURRENT_CHARICON"))
        static_cast<CAppIconListData*>(pkIcon)->RemoveAll();
    const std::int32_t iRows = s_pkBoardServices ? s_pkBoardServices->GetBoardListRows() : -1;
    // -1 stands for missing services as well as a missing form or list, so the service calls below
    // need no further null check.
    if (iRows < 0 || !m_pkRows)
        return;
    if (uiCount == 0)
        s_pkBoardServices->ClearBoardSelection();
    for (const auto& pkPost : kShown)
    {
        // Rows are added in the order of the posts because GetSelectedPost uses the row number as
        // the index into the same list.
        CAppStructData* pkRow = m_pkRows->AddStruct();
        if (!pkRow)
            continue;
        CAppIconItemInfo kInfo{};
        pkRow->SetIcon(0, pkPost->GetFaceIconSet().c_str(), 0, &kInfo, 0.0f, 0.0f, true);
        pkRow->SetString(1, pkPost->m_kName.c_str());
        pkRow->SetString(2, pkPost->m_kText.c_str());
        pkRow->SetUInt(3, pkPost->m_ucValue3);
        pkRow->SetUInt(4, pkPost->m_ucValue4);
        pkRow->SetString(5, pkPost->m_kMapName.c_str());
        pkRow->SetUInt(6, 1);
        pkRow->SetUInt(7, 1);
        pkRow->SetUInt(8, pkPost->m_ucValue8);
        pkRow->SetUInt(9, 1);
        pkRow->SetUInt(10, 1);
    }
    // One notification after the loop, once all rows are filled.
    m_pkRows->Notify(0, 0, nullptr);
    if (CAppDataItem* pkRange = m_kItems.Find("DID_BALLOONBOARDLISTRANGE"))
    {
        // The range covers the posts that do not fit: 12 posts in 8 rows scroll from 0 to 4. With
        // 5 posts the difference is -3 and the range ends at 0; the signed 64-bit type keeps it
        // from wrapping to a huge number.
        const std::int64_t llMax = static_cast<std::int64_t>(uiCount) - iRows;
        pkRange->SetRange(0, llMax > 0 ? static_cast<std::uint32_t>(llMax) : 0, 1);
        pkRange->SetIntValue(0);
    }
    s_pkBoardServices->RefreshBoardScroll();
}

// The pointer belongs to m_akPosts and is good until that post is removed or the board is reset. A
// row past the last post gives null.
const CAppBalloonPost* CAppBalloonBoardSystem::GetSelectedPost() const
{
    const std::int32_t iRow = s_pkBoardServices ? s_pkBoardServices->GetSelectedBoardRow() : -1;
    return iRow >= 0 ? GetPost(SHOWN_CATEGORY, static_cast<std::uint32_t>(iRow)) : nullptr;
}

void CAppBalloonBoardSystem::WhisperToPoster()
{
    const CAppBalloonPost* pkPost = GetSelectedPost();
    // A post is returned only when services are set, so the calls below use the pointer unchecked.
    if (!pkPost)
        return;
    if (pkPost->m_kName != s_pkBoardServices->GetPlayerName())
        s_pkBoardServices->StartWhisper(pkPost->m_kName.c_str());
    else
        s_pkBoardServices->ShowMessage("SELF_DONOTWHISPER", {});
}

// The checks run in order and the first match decides: one's own post, then a refused poster, then
// the party. A player whose party has members invites the poster; one without asks to join, and
// only this last case confirms with a message after sending.
void CAppBalloonBoardSystem::AskToJoin()
{
    const CAppBalloonPost* pkPost = GetSelectedPost();
    if (!pkPost)
        return;
    if (pkPost->m_kName == s_pkBoardServices->GetPlayerName())
        s_pkBoardServices->ShowMessage("BALLOONBOARD_MSG1", {});
    else if (s_pkBoardServices->IsRefused(pkPost->m_kName.c_str()))
        s_pkBoardServices->ShowMessage("PCREFUSE_RECORD_MSG1", {pkPost->m_kName});
    else if (s_pkBoardServices->HasPartyMembers())
        s_pkBoardServices->SendPartyInvite(pkPost->m_uiSecondID, pkPost->m_uiPosterID);
    else
    {
        s_pkBoardServices->SendPartyJoin(pkPost->m_uiSecondID, pkPost->m_uiPosterID);
        s_pkBoardServices->ShowMessage("PARTY_PARTYMAKE", {pkPost->m_kName});
    }
}
