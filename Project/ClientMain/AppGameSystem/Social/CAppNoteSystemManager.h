// CAppNoteSystemManager: the mail window "UID_MESSAGELIST_VIEW": its four tabs (received, send, sent, kept), the
// three letter lists, the send form with its checks (name under 27 bytes, title under 29 bytes, text under 300
// characters, gelt at most one's own), replies, the gelt amount dialog, and every mail message of the server,
// passed to the right list. The mail commands and the mail family's link call it. Owns its lists; reaches the
// client through the CAppNoteServices given at creation (not owned; it must outlive the manager). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AppSingletonBase.h"
#include "CAppDataItem.h"
#include "CAppDataItemSet.h"
#include "CAppNoteServices.h"

class CAppIconListData;
class CAppNoteListWindow;
class CAppRecvNoteList;
class CAppSentNoteList;
class CAppKeptNoteList;

class CAppNoteSystemManager : public AppSingletonBase<CAppNoteSystemManager>
{
public:
    static constexpr std::uint32_t MAX_NAME_BYTES = 26;
    static constexpr std::uint32_t MAX_TITLE_BYTES = 28;
    static constexpr std::uint32_t MAX_TEXT_CHARACTERS = 299;
    static constexpr double MAX_ALL_GELT = 2000000000.0;
    static constexpr std::uint32_t NEW_LETTER_MARKER = 255;

    enum Tab : std::int32_t
    {
        eTabReceived = 0,
        eTabSend = 1,
        eTabSent = 2,
        eTabKept = 3
    };

    // The manager with its services; a second call answers the existing one.
    static CAppNoteSystemManager* Create(CAppNoteServices& kServices);
    explicit CAppNoteSystemManager(CAppNoteServices& kServices);
    ~CAppNoteSystemManager() override;

    // When the game's UI is set up: every list emptied and no longer loaded.
    void BindUI();
    void OpenWindow(std::int32_t iTab);
    void CloseWindow();
    bool IsOpen();
    void OnTabChanged(std::int32_t iTab);
    std::int32_t GetTab() const;
    // The current tab's list (none on the send tab).
    CAppNoteListWindow* GetCurrentList();
    CAppRecvNoteList& GetReceived() { return *m_upReceived; }
    CAppSentNoteList& GetSent() { return *m_upSent; }
    CAppKeptNoteList& GetKept() { return *m_upKept; }

    void ClearSendForm();
    void OnTextChanged();
    void SendMail();
    void SendWithoutTitle();
    void OnSendResult(std::uint32_t uiCode);
    void Reply();
    void SetRecipient(const char* pcName);

    void OpenGeltDialog();
    void OnGeltEntered(const char* pcAmount);
    void OnGeltAll();
    void TakeAttachment();
    void RequestItems();

    // Server messages: the counts (a negative sent total leaves the sent list's total), a new letter's unread
    // count, items given out.
    void SetCounts(std::int32_t iReceived, std::int32_t iUnread, std::int32_t iSent);
    void OnNewLetterCount(std::uint32_t uiUnread);
    void OnItemsReceived(std::uint32_t uiMailID, std::uint32_t uiNewState);

    std::int32_t GetReplyToID() const { return m_iReplyTo; }
    CAppDataItem* GetDataItem(const char* pcName) const { return m_kItems.Find(pcName); }

private:
    class ItemObserver : public CAppDataObserver
    {
    public:
        ItemObserver(CAppNoteSystemManager& kManager, bool bTab) : m_kManager(kManager), m_bTab(bTab) {}
        void OnNotify(std::int32_t iEvent, std::uint32_t uiIndex, void* pvExtra) override;

    private:
        CAppNoteSystemManager& m_kManager;
        bool m_bTab;
    };

    CAppNoteServices& m_kServices;
    CAppDataItemSet m_kItems;
    CAppIconListData* m_pkAttachmentIcons = nullptr;
    CAppDataItem* m_pkTab = nullptr;
    CAppDataItem* m_pkText = nullptr;
    CAppDataItem* m_pkTextLength = nullptr;
    std::unique_ptr<CAppRecvNoteList> m_upReceived;
    std::unique_ptr<CAppSentNoteList> m_upSent;
    std::unique_ptr<CAppKeptNoteList> m_upKept;
    std::string m_kLastRecipient;
    std::int32_t m_iReplyTo = -1;
    ItemObserver m_kTabObserver{*this, true};
    ItemObserver m_kTextObserver{*this, false};
};
