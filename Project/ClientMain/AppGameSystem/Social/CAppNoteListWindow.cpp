/*
 * Holds one letter list and drives its paging, selection, reading view and deletion, leaving rows
 * and server requests to the derived lists. Loading runs as a loop: RequestPage asks, AddLetters
 * stores the answer, and OnPageLoaded asks for the next page until the total is reached or a page
 * adds nothing. Opening runs from OpenSelected through RequestDetails to UpdateDetails, whose last
 * slot shows the letter. Most changes to the list end in SetPage, which refills the rows and also
 * drops the selection and any pending delete.
 */
#include "CAppNoteListWindow.h"

#include <algorithm>

#include "CAppIconData.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"

namespace
{
// The gelt icon of a game master's letter: icon set "def004", index 1.
constexpr const char* NOTE_GELT_ICON_SET = "def004";
} // namespace

CAppNoteListWindow::CAppNoteListWindow(CAppNoteBox eBox, CAppNoteServices& kServices,
                                       CAppIconListData* pkAttachmentIcons, std::uint32_t uiPageButtons,
                                       bool bUnreadFirst, const char* pcRowsItem, const char* pcPageItem,
                                       const nsDataType* peColumns, std::uint32_t uiColumns)
    : m_eBox(eBox), m_kServices(kServices), m_pkAttachmentIcons(pkAttachmentIcons), m_uiPageButtons(uiPageButtons),
      m_bUnreadFirst(bUnreadFirst)
{
    if (CAppDataItem* pkRows = m_kItems.Add(pcRowsItem, eSTRUCTLIST))
    {
        m_pkRows = static_cast<CAppStructListData*>(pkRows);
        auto* pkLayout = new CAppStructLayout;
        for (std::uint32_t i = 0; i < uiColumns; ++i)
            pkLayout->AddMember(peColumns[i]);
        m_pkRows->SetLayout(pkLayout);
    }
    m_pkPageItem = m_kItems.Add(pcPageItem, eINT);
    // From here on a change of the page item reaches OnPageChanged through the observer.
    if (m_pkPageItem)
        m_pkPageItem->AddObserver(&m_kPageObserver);
}

CAppNoteListWindow::~CAppNoteListWindow()
{
    // The observer is declared after m_kItems and so is destroyed before it; it has to be detached
    // while both still exist.
    if (m_pkPageItem)
    {
        m_pkPageItem->RemoveObserver(&m_kPageObserver);
        m_kPageObserver.OnDetach(m_pkPageItem);
    }
    if (m_pkRows)
        m_pkRows->RemoveAll();
    m_kItems.RemoveAll();
}

void CAppNoteListWindow::PageObserver::OnNotify(std::int32_t, std::uint32_t, void*)
{
    // m_bSettingPage is set while this class writes the page item itself, so its own writes are
    // not taken for a click on a page button.
    if (m_kList.m_bSettingPage || !m_kList.m_pkPageItem)
        return;
    m_kList.OnPageChanged(static_cast<CAppNumericData*>(m_kList.m_pkPageItem)->GetInt());
}

CAppNote* CAppNoteListWindow::GetLetter(std::uint32_t uiIndex) const
{
    return uiIndex < m_kLetters.size() ? m_kLetters[uiIndex].get() : nullptr;
}

CAppNote* CAppNoteListWindow::FindLetter(std::uint32_t uiMailID, std::int32_t* piIndex) const
{
    // When no letter matches, *piIndex keeps the caller's value.
    for (std::size_t i = 0; i < m_kLetters.size(); ++i)
    {
        if (m_kLetters[i]->GetMailID() == uiMailID)
        {
            if (piIndex)
                *piIndex = static_cast<std::int32_t>(i);
            return m_kLetters[i].get();
        }
    }
    return nullptr;
}

std::uint32_t CAppNoteListWindow::GetPageCount() const
{
    // Rounds up, with at least one page: a total of 0 or 8 gives 1, and 9 gives 2.
    return m_iTotal <= 0 ? 1 : static_cast<std::uint32_t>(m_iTotal - 1) / ROWS_PER_PAGE + 1;
}

void CAppNoteListWindow::SetPage(std::uint32_t uiPage)
{
    // Row and pending delete belong to the page being left. The opened letter's cursor is kept, so
    // the reading view survives a page change.
    SelectRow(-1);
    m_kPendingDelete.SetIndex(-1);
    m_uiPage = uiPage;
    const std::uint32_t uiPages = GetPageCount();
    if (uiPage >= uiPages)
    {
        // Past the last page: clamped, redrawn by the next SetPage.
        m_uiPage = uiPages - 1;
        return;
    }
    m_kServices.LayoutPageButtons(m_eBox, std::min(uiPages, m_uiPageButtons));
    if (!m_pkRows)
        return;
    // The old rows go first, then one Notify announces the refilled page.
    m_pkRows->RemoveAll();
    FillRows();
    m_pkRows->Notify(0, 0, nullptr);
}

void CAppNoteListWindow::OnPageChanged(std::int32_t iPage)
{
    if (m_kLetters.empty() || iPage < 0)
        return;
    // Page 2 needs at least 16 letters held; page 0 passes whenever the list is not empty.
    if (m_kLetters.size() < static_cast<std::size_t>(iPage) * ROWS_PER_PAGE)
    {
        // The pages before it have not all arrived: the page item goes back to the current page.
        m_bSettingPage = true;
        m_pkPageItem->SetIntValue(m_uiPage);
        m_bSettingPage = false;
        return;
    }
    SetPage(static_cast<std::uint32_t>(iPage));
}

void CAppNoteListWindow::SelectRow(std::int32_t iRow)
{
    // Turns a row of the page into a list index: row 3 on page 2 is 3 + 2 * 8 = 19. The sum is
    // made in 64 bits so that it cannot wrap before the check against the list size.
    std::int64_t llIndex = iRow < 0 ? -1 : static_cast<std::int64_t>(iRow) + std::int64_t(m_uiPage) * ROWS_PER_PAGE;
    if (llIndex >= static_cast<std::int64_t>(m_kLetters.size()))
        llIndex = -1;
    m_kSelection.SetIndex(static_cast<std::int32_t>(llIndex));
}

void CAppNoteListWindow::OpenSelected()
{
    // This only asks for the details; the reading view opens when UpdateDetails receives slot 3.
    if (CAppNote* pkLetter = m_kSelection.GetLetter())
        RequestDetails(pkLetter->GetMailID());
}

void CAppNoteListWindow::CloseLetter()
{
    // m_iViewMailID is left alone, so a delete asked from the reading view can still be confirmed
    // after the view closes.
    m_kServices.HideReadingView();
    m_kOpened.SetIndex(-1);
}

void CAppNoteListWindow::OnTabShown()
{
    if (m_kLetters.empty())
    {
        SetPage(0);
        RequestPage(0);
    }
    SortLetters();
    if (m_pkPageItem)
    {
        // Brings the page item back to m_uiPage, with the flag keeping the observer from treating
        // it as a page change.
        m_bSettingPage = true;
        m_pkPageItem->SetIntValue(m_uiPage);
        m_bSettingPage = false;
    }
    m_iViewMailID = -1;
    m_iViewAttachState = -1;
    m_bPageShown = true;
}

void CAppNoteListWindow::OnTabHidden()
{
    m_bPageShown = false;
    CloseLetter();
}

void CAppNoteListWindow::SortLetters()
{
    // Stays 0 when unread letters are not put first; the first range below is then empty and the
    // second covers the whole list.
    std::size_t stUnread = 0;
    if (m_bUnreadFirst)
    {
        std::stable_sort(m_kLetters.begin(), m_kLetters.end(),
                         [](const auto& a, const auto& b) { return !a->IsRead() && b->IsRead(); });
        // Counts the unread letters now at the front, which gives the border between the two
        // parts.
        while (stUnread < m_kLetters.size() && !m_kLetters[stUnread]->IsRead())
            ++stUnread;
    }
    const auto ByDaysLeft = [](const auto& a, const auto& b) { return a->GetDaysLeft() > b->GetDaysLeft(); };
    // Each part is sorted by itself, most days left first, so unread letters stay ahead. Read 9,
    // unread 2, unread 5, read 1 becomes unread 5, unread 2, read 9, read 1.
    std::stable_sort(m_kLetters.begin(), m_kLetters.begin() + static_cast<std::ptrdiff_t>(stUnread), ByDaysLeft);
    std::stable_sort(m_kLetters.begin() + static_cast<std::ptrdiff_t>(stUnread), m_kLetters.end(), ByDaysLeft);
}

void CAppNoteListWindow::AddLetters(const CAppNoteValues& kValues)
{
    auto pkLetter = std::make_unique<CAppNote>(kValues, m_kServices);
    for (auto& pkOld : m_kLetters)
    {
        if (pkOld->Matches(*pkLetter))
        {
            // Replacing in place keeps the other letters' indexes and the size. The old letter is
            // destroyed, so pointers to it end here.
            pkOld = std::move(pkLetter);
            return;
        }
    }
    // The server's totals are bytes: a list holding that many letters takes no more pages.
    if (m_kLetters.size() < MAX_LETTERS)
        m_kLetters.push_back(std::move(pkLetter));
}

void CAppNoteListWindow::OnPageLoaded()
{
    if (m_bLoaded)
        return;
    const auto uiHeld = static_cast<std::uint32_t>(m_kLetters.size());
    if (m_iTotal > 0 && uiHeld < static_cast<std::uint32_t>(m_iTotal))
    {
        // A server page that added nothing would ask for the same page for ever: the list then counts as loaded
        // with what it holds.
        if (m_iHeldAtRequest != static_cast<std::int64_t>(uiHeld))
        {
            // The letters held give the next page: 8 of 20 held asks for page 1, 16 for page 2,
            // and at 20 the list is loaded.
            const std::uint32_t uiNext = uiHeld / ROWS_PER_PAGE;
            m_iHeldAtRequest = uiHeld;
            RequestPage(uiNext);
            // Draws the current page once the first eight letters are in, without waiting for the
            // rest.
            if (uiNext == 1)
                SetPage(m_uiPage);
            return;
        }
    }
    // Raises a total that is too small, so that GetPageCount covers every letter held.
    if (static_cast<std::int64_t>(uiHeld) > m_iTotal)
        m_iTotal = static_cast<std::int32_t>(uiHeld);
    m_bLoaded = true;
    SetPage(m_uiPage);
}

void CAppNoteListWindow::AddNewLetter(const CAppNoteValues& kValues)
{
    if (!m_bLoaded || FindLetter(kValues.m_uiMailID))
        return;
    CAppNoteValues kNew = kValues;
    kNew.m_bRead = false;
    kNew.m_bReplied = false;
    m_kLetters.push_front(std::make_unique<CAppNote>(kNew, m_kServices));
    // The capacity is what the page buttons can reach: five buttons allow 5 * 8 = 40 letters.
    // m_iTotal is not changed here; IncTotal does that separately.
    if (m_kLetters.size() > ROWS_PER_PAGE * m_uiPageButtons)
        m_kLetters.pop_back();
    SetPage(m_uiPage);
}

void CAppNoteListWindow::UpdateDetails(std::uint32_t uiMailID, const std::string& kText, double dGelt,
                                       std::uint32_t uiSlot, const CAppNoteItemSlot& kItem)
{
    std::int32_t iIndex = -1;
    CAppNote* pkLetter = FindLetter(uiMailID, &iIndex);
    if (!pkLetter)
        return;
    pkLetter->SetDetails(kText, dGelt, uiSlot, kItem, m_kServices);
    // The earlier slots only store their data, so the letter is shown once, with all its items in
    // place.
    if (uiSlot == 3)
    {
        ShowLetter(*pkLetter);
        // Set after ShowLetter, so while OnLetterOpened runs, GetOpenLetter does not yet answer
        // with this letter.
        m_kOpened.SetIndex(iIndex);
    }
}

void CAppNoteListWindow::ShowLetter(CAppNote& kLetter)
{
    m_kServices.ShowReadingView(m_eBox, kLetter);
    const std::int32_t iSelected = m_kSelection.GetIndex();
    // The selected letter's row on its page, for example index 19 gives row 3; without a selection
    // it is row 0.
    const std::uint32_t uiRow = iSelected < 0 ? 0 : static_cast<std::uint32_t>(iSelected) % ROWS_PER_PAGE;
    OnLetterOpened(uiRow, kLetter);
    // ConfirmDelete uses this id when the delete was asked from the reading view.
    m_iViewMailID = static_cast<std::int32_t>(kLetter.GetMailID());
    m_iViewAttachState = static_cast<std::int32_t>(kLetter.GetAttachState());
    if (!m_pkAttachmentIcons)
        return;
    // Emptied before the sender check, so a letter without icons does not show those of the letter
    // before it.
    m_pkAttachmentIcons->RemoveAll();
    if (kLetter.GetSenderType() != CAppNote::eGameMaster || kLetter.GetAttachState() == 0)
        return;
    // Room for one gelt icon and the four item slots.
    m_pkAttachmentIcons->SetSize(5);
    // Counts the icons placed, not the item slots, so icons stand without gaps; without gelt the
    // first item goes to position 0.
    std::uint32_t uiSlot = 0;
    // The text is "0" also for a negative, NaN or too large gelt, so the conversion below gets a
    // positive number, capped at 4294967295.
    if (kLetter.GetGeltText() != "0")
    {
        auto* pkGelt = new CAppIconData(-1);
        pkGelt->SetIcon(NOTE_GELT_ICON_SET, static_cast<std::uint32_t>(std::min(kLetter.GetGelt(), 4294967295.0)), 0,
                        0);
        pkGelt->SetIconIndex(1);
        // When SetAt refuses the icon, it still belongs to this method and must be deleted.
        if (!m_pkAttachmentIcons->SetAt(uiSlot++, pkGelt))
            delete pkGelt;
    }
    for (std::uint32_t i = 0; i < CAppNote::ITEM_SLOTS; ++i)
    {
        const CAppNoteItemSlot& kItem = kLetter.GetItem(i);
        if (kItem.m_kCode.empty() || kItem.m_usCount == 0)
            continue;
        CAppIconData* pkIcon = m_kServices.CreateItemIcon(kItem.m_kCode.c_str(), kItem.m_usCount, kItem.m_usValue);
        // A null icon uses up no position, because the test stops before uiSlot is raised.
        if (pkIcon && !m_pkAttachmentIcons->SetAt(uiSlot++, pkIcon))
            delete pkIcon;
    }
}

void CAppNoteListWindow::AskDeleteSelected()
{
    // One question at a time: a pending delete blocks another until CancelDelete, SetPage or
    // ClearLetters drops it.
    if (m_kSelection.GetIndex() == -1 || IsDeletePending())
        return;
    m_kPendingDelete.SetIndex(m_kSelection.GetIndex());
    // Tells ConfirmDelete whether to take the letter from the pending cursor or from
    // m_iViewMailID.
    m_bDeleteFromSelection = true;
    AskDelete();
}

void CAppNoteListWindow::AskDeleteOpen()
{
    if (m_kOpened.GetIndex() == -1 || IsDeletePending())
        return;
    m_kPendingDelete.SetIndex(m_kOpened.GetIndex());
    m_bDeleteFromSelection = false;
    AskDelete();
}

void CAppNoteListWindow::AskDelete()
{
    CAppNote* pkLetter = m_kPendingDelete.GetLetter();
    // A letter that is no longer in the list counts as one without attachment.
    const bool bAttachment = pkLetter && pkLetter->GetAttachState() != 0;
    m_kServices.ShowBox(bAttachment ? "MSG_DELETE_2" : "MSG_DELETE_1", {}, "CID_MAIL_MAILDELETESEND", "0",
                        "CID_MAIL_MAILDELETESEND", "1");
}

void CAppNoteListWindow::ConfirmDelete()
{
    // Only the request goes out here; the letter stays in the list until RemoveLetter is called.
    if (m_bDeleteFromSelection)
    {
        if (CAppNote* pkLetter = m_kPendingDelete.GetLetter())
            RequestDelete(pkLetter->GetMailID());
    }
    else if (m_iViewMailID != -1)
        RequestDelete(static_cast<std::uint32_t>(m_iViewMailID));
}

void CAppNoteListWindow::CancelDelete()
{
    m_kPendingDelete.SetIndex(-1);
}

void CAppNoteListWindow::RemoveLetter(std::uint32_t uiMailID)
{
    m_iViewMailID = -1;
    std::int32_t iIndex = -1;
    CAppNote* pkLetter = FindLetter(uiMailID, &iIndex);
    if (!pkLetter)
    {
        CloseLetter();
        // The total counts the server's letters, so it falls even when the deleted one was not
        // held here.
        --m_iTotal;
        return;
    }
    // Has to run before the erase, which destroys the letter that pkLetter points to.
    OnLetterOpened(static_cast<std::uint32_t>(iIndex), *pkLetter);
    m_kLetters.erase(m_kLetters.begin() + iIndex);
    // Lowered before SetPage, which works out the page count from it.
    --m_iTotal;
    SetPage(m_uiPage);
    SelectRow(-1);
    CloseLetter();
    // Asks for the page again when fewer than eight letters are held though the total has a full
    // page from here on: 7 held on page 0 with a total of 12 asks, with a total of 7 it does not.
    if (m_kLetters.size() < ROWS_PER_PAGE && m_iTotal - static_cast<std::int64_t>(m_uiPage) * ROWS_PER_PAGE >= 8)
        RequestPage(m_uiPage);
}

bool CAppNoteListWindow::ItemReceived(std::uint32_t uiMailID, std::uint32_t uiNewState)
{
    CAppNote* pkLetter = GetOpenLetter();
    // Only the opened letter is handled; false tells the caller that nothing was changed here.
    if (!pkLetter || pkLetter->GetMailID() != uiMailID)
        return false;
    if (m_pkAttachmentIcons)
        m_pkAttachmentIcons->RemoveAt(0);
    pkLetter->SetAttachState(uiNewState);
    // Rebuilds the icons from the new state and reads the selection for its row, so it has to come
    // before SetPage clears that selection.
    ShowLetter(*pkLetter);
    SetPage(m_uiPage);
    if (uiNewState == 1)
    {
        if (m_pkAttachmentIcons)
            m_pkAttachmentIcons->RemoveAt(1);
        // With state 1 the gelt is asked for straight after the item, without another click.
        RequestGelt();
    }
    if (m_pkAttachmentIcons)
        m_pkAttachmentIcons->Notify(0, 0, nullptr);
    return true;
}

void CAppNoteListWindow::MarkReplied(std::uint32_t uiMailID)
{
    if (CAppNote* pkLetter = FindLetter(uiMailID))
    {
        pkLetter->SetReplied(true);
        // Redraws the rows with the replied flag, which also clears the selection.
        SetPage(m_uiPage);
    }
}

void CAppNoteListWindow::ClearLetters()
{
    m_kSelection.SetIndex(-1);
    m_kOpened.SetIndex(-1);
    m_kPendingDelete.SetIndex(-1);
    m_kLetters.clear();
    m_bLoaded = false;
    // Without this, a reload holding as many letters as at the last request would count as
    // finished at once. The total and the current page are kept.
    m_iHeldAtRequest = -1;
    if (m_pkRows)
        m_pkRows->RemoveAll();
}
