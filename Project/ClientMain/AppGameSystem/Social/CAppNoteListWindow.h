// CAppNoteListWindow: the base of the mail window's three letter lists (received, sent, kept): the letters held
// (server pages appended at the back, letters arriving later put at the front), the server's total, the current
// page of eight rows with its page buttons, the selection, opened-letter and pending-delete cursors, the rows data
// item and the page data item, sorting, the reading view, deleting and taking attachments. Each list adds its rows,
// its labels and its requests. Owned by CAppNoteSystemManager; reaches the client through CAppNoteServices (not
// owned). Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "CAppDataItem.h"
#include "CAppDataItemSet.h"
#include "CAppNote.h"
#include "CAppNoteCursor.h"
#include "CAppNoteServices.h"

class CAppIconListData;
class CAppStructListData;

class CAppNoteListWindow
{
public:
    static constexpr std::uint32_t ROWS_PER_PAGE = 8;
    // The most letters a list holds from server pages (the totals the server sends are bytes).
    static constexpr std::uint32_t MAX_LETTERS = 255;

    CAppNoteListWindow(CAppNoteBox eBox, CAppNoteServices& kServices, CAppIconListData* pkAttachmentIcons,
                       std::uint32_t uiPageButtons, bool bUnreadFirst, const char* pcRowsItem, const char* pcPageItem,
                       const nsDataType* peColumns, std::uint32_t uiColumns);
    virtual ~CAppNoteListWindow();
    CAppNoteListWindow(const CAppNoteListWindow&) = delete;
    CAppNoteListWindow& operator=(const CAppNoteListWindow&) = delete;

    CAppNoteBox GetBox() const { return m_eBox; }

    void SetPage(std::uint32_t uiPage);
    void SelectRow(std::int32_t iRow);
    void OpenSelected();
    void CloseLetter();
    void AskDeleteSelected();
    void AskDeleteOpen();
    void ConfirmDelete();
    void CancelDelete();
    virtual void OnTabShown();
    virtual void OnTabHidden();
    void OnPageLoaded();
    void RemoveLetter(std::uint32_t uiMailID);
    // A letter of a server page: replaces the letter of the same id in place, else is appended.
    void AddLetters(const CAppNoteValues& kValues);
    // A letter arriving while playing (or the copy of one just sent): only once the list is loaded and the id is
    // new; put at the front unread and not replied, the last letter dropped past the list's capacity.
    void AddNewLetter(const CAppNoteValues& kValues);
    // One of the four calls of a detail message; the last (slot 3) shows the letter.
    void UpdateDetails(std::uint32_t uiMailID, const std::string& kText, double dGelt, std::uint32_t uiSlot,
                       const CAppNoteItemSlot& kItem);
    bool ItemReceived(std::uint32_t uiMailID, std::uint32_t uiNewState);
    void MarkReplied(std::uint32_t uiMailID);
    virtual void SetTotal(std::int32_t iTotal) { m_iTotal = iTotal; }
    virtual void IncTotal() { ++m_iTotal; }
    // The player clicked a page button.
    void OnPageChanged(std::int32_t iPage);
    void SortLetters();
    // Every letter deleted; not loaded.
    void ClearLetters();

    // What each list asks of the server and does with the server's answers; every list says what it does with each
    // (the kept list has no server box and asks for nothing).
    virtual void RequestPage(std::uint32_t uiPage) = 0;
    virtual void RequestDetails(std::uint32_t uiMailID) = 0;
    virtual void RequestDelete(std::uint32_t uiMailID) = 0;
    virtual void RequestGelt() = 0;
    virtual void AttachmentTaken(std::uint32_t uiMailID) = 0;
    virtual void GeltReceived() = 0;
    virtual void RecipientRead(std::uint32_t uiMailID) = 0;
    virtual void OnLetterOpened(std::uint32_t uiRow, CAppNote& kLetter) = 0;

    void ShowLetter(CAppNote& kLetter);
    CAppNote* GetOpenLetter() { return m_kOpened.GetLetter(); }
    CAppNote* GetLetter(std::uint32_t uiIndex) const;
    CAppNote* FindLetter(std::uint32_t uiMailID, std::int32_t* piIndex = nullptr) const;
    std::uint32_t GetLetterCount() const { return static_cast<std::uint32_t>(m_kLetters.size()); }
    std::int32_t GetTotal() const { return m_iTotal; }
    std::uint32_t GetCurrentPage() const { return m_uiPage; }
    std::uint32_t GetPageCount() const;
    std::int32_t GetSelectedIndex() { return m_kSelection.GetIndex(); }
    bool IsLoaded() const { return m_bLoaded; }
    bool IsDeletePending() { return m_kPendingDelete.GetIndex() != -1; }
    CAppStructListData* GetRows() const { return m_pkRows; }
    CAppDataItem* GetPageItem() const { return m_pkPageItem; }

protected:
    // The rows of the current page into the rows data item.
    virtual void FillRows() = 0;
    void AskDelete();

    CAppNoteBox m_eBox;
    CAppNoteServices& m_kServices;
    CAppIconListData* m_pkAttachmentIcons;
    std::uint32_t m_uiPageButtons;
    std::uint32_t m_uiPage = 0;
    std::deque<std::unique_ptr<CAppNote>> m_kLetters;
    CAppNoteCursor m_kSelection{m_kLetters};
    CAppNoteCursor m_kOpened{m_kLetters};
    CAppNoteCursor m_kPendingDelete{m_kLetters};
    std::int32_t m_iTotal = 0;
    std::int32_t m_iViewMailID = -1;
    std::int32_t m_iViewAttachState = -1;
    bool m_bDeleteFromSelection = false;
    bool m_bLoaded = false;
    // The letters held when the last following page was asked for (-1 none).
    std::int64_t m_iHeldAtRequest = -1;
    bool m_bPageShown = false;
    bool m_bUnreadFirst;
    bool m_bSettingPage = false;
    CAppDataItemSet m_kItems;
    CAppStructListData* m_pkRows = nullptr;
    CAppDataItem* m_pkPageItem = nullptr;

private:
    class PageObserver : public CAppDataObserver
    {
    public:
        explicit PageObserver(CAppNoteListWindow& kList) : m_kList(kList) {}
        void OnNotify(std::int32_t iEvent, std::uint32_t uiIndex, void* pvExtra) override;

    private:
        CAppNoteListWindow& m_kList;
    };
    PageObserver m_kPageObserver{*this};
};
