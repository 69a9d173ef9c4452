// CAppNote: one letter of a mail list: who sent it (or to whom), its title, text and date, days left, the read and
// replied flags, what is attached (gelt and up to four items), and who the sender is (a player, a game master or a
// port-war NPC). The filtered title and text (the keyword filter's verdict) are kept when the texts arrive, so a
// page is drawn without filtering again; the letter itself keeps its texts unchanged. Owned by its list. Main
// thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppNoteServices;

// A letter's values as its list message carries them (texts already converted to multi-byte text).
struct CAppNoteValues
{
    std::uint32_t m_uiMailID = 0;
    std::uint32_t m_uiAttachState = 0;
    bool m_bRead = false;
    bool m_bReplied = false;
    bool m_bGameMaster = false;
    std::int32_t m_iSenderCode = 0;
    std::string m_kName;
    std::string m_kTitle;
    std::uint32_t m_uiYear = 0;
    std::uint32_t m_uiMonth = 0;
    std::uint32_t m_uiDay = 0;
    std::uint32_t m_uiDaysLeft = 0;
    // A port-war letter's message number (carried in place of its title).
    std::uint32_t m_uiPortWarMessage = 0;
};

struct CAppNoteItemSlot
{
    std::string m_kCode;
    std::uint16_t m_usCount = 0;
    std::uint16_t m_usValue = 0;
};

class CAppNote
{
public:
    static constexpr std::int32_t NOTICE_KIND = 3;
    static constexpr std::uint32_t ITEM_SLOTS = 4;

    enum SenderType : std::uint32_t
    {
        ePlayer = 0,
        eGameMaster = 1,
        ePortWarNPC = 2
    };

    // Sender type 1 for a game master, 2 for sender codes -5 to -2 (a port-war letter: the name becomes
    // "PORTWAR_NPC", the title "To. " and the player's name for message numbers 0 and 1, empty for others).
    CAppNote(const CAppNoteValues& kValues, CAppNoteServices& kServices);

    // Notice matching: the same kind and mail id.
    bool Matches(const CAppNote& kOther) const { return kOther.m_uiMailID == m_uiMailID; }

    // The detail message: "\r\n" becomes "\n" (a port-war letter's text is the congratulation of its number or
    // empty), the gelt, and the item slot 0-3 (other slots set nothing).
    void SetDetails(const std::string& kText, double dGelt, std::uint32_t uiSlot, const CAppNoteItemSlot& kItem,
                    CAppNoteServices& kServices);

    std::uint32_t GetMailID() const { return m_uiMailID; }
    const std::string& GetName() const { return m_kName; }
    const std::string& GetTitle() const { return m_kTitle; }
    const std::string& GetText() const { return m_kText; }
    const std::string& GetFilteredTitle() const { return m_kFilteredTitle; }
    const std::string& GetFilteredText() const { return m_kFilteredText; }
    const std::string& GetDate() const { return m_kDate; }
    std::uint32_t GetDaysLeft() const { return m_uiDaysLeft; }
    bool IsRead() const { return m_bRead; }
    void SetRead(bool bRead) { m_bRead = bRead; }
    bool IsReplied() const { return m_bReplied; }
    void SetReplied(bool bReplied) { m_bReplied = bReplied; }
    std::uint32_t GetAttachState() const { return m_uiAttachState; }
    void SetAttachState(std::uint32_t uiState) { m_uiAttachState = uiState; }
    double GetGelt() const { return m_dGelt; }
    void SetGelt(double dGelt) { m_dGelt = dGelt; }
    // The gelt's whole-number part as decimal text.
    std::string GetGeltText() const;
    const CAppNoteItemSlot& GetItem(std::uint32_t uiSlot) const { return m_akItems[uiSlot % ITEM_SLOTS]; }
    SenderType GetSenderType() const { return m_eSenderType; }
    std::uint32_t GetPortWarMessage() const { return m_uiPortWarMessage; }

private:
    std::uint32_t m_uiMailID;
    std::string m_kName;
    std::string m_kTitle;
    std::string m_kText;
    std::string m_kFilteredTitle;
    std::string m_kFilteredText;
    std::string m_kDate;
    std::uint32_t m_uiDaysLeft;
    bool m_bRead;
    bool m_bReplied;
    std::uint32_t m_uiAttachState;
    double m_dGelt = 0.0;
    CAppNoteItemSlot m_akItems[ITEM_SLOTS];
    SenderType m_eSenderType = ePlayer;
    std::uint32_t m_uiPortWarMessage = 0;
};
