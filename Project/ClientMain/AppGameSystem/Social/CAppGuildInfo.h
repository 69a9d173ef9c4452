// CAppGuildInfo: the player's own guild: its id, name, master, notice and introduction, the guild grade with its
// grade text and member limit, the player's member id and grade, the guild's and the player's points, the emblem,
// and whether the guild record of the character data has been taken. The values are also published as the named
// data items the guild window, the status window and the guild-war windows show (DID_GUILDNAME ... DID_GUILDMAXMEMBER;
// without the data registries only the values are kept).
//
// A player without a guild has the guild id -1, the member grade 6, the guild grade 5 (grade text a blank, limit 0)
// and no emblem; the own member id is -1 until set. Singleton, created on first use; main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "CAppGuildEmblem.h"

class CAppGuildInfo : public AppSingletonBase<CAppGuildInfo>
{
public:
    static constexpr std::int32_t NO_GUILD = -1;

    static CAppGuildInfo* GetInstance();
    ~CAppGuildInfo() override;

    // Back to a player without a guild; the own member id -1, not loaded.
    void Reset();

    bool HasGuild() const { return m_iGuildID != NO_GUILD; }
    std::int32_t GetGuildID() const { return m_iGuildID; }
    std::int32_t GetOwnMemberID() const { return m_iOwnMemberID; }
    const std::string& GetGuildName() const { return m_kGuildName; }
    const std::string& GetMasterName() const { return m_kMasterName; }
    const std::string& GetNotice() const { return m_kNotice; }
    const std::string& GetIntro() const { return m_kIntro; }
    std::int32_t GetGrade() const { return m_iGrade; }
    const std::string& GetGradeText() const { return m_kGradeText; }
    std::int32_t GetMemberGrade() const { return m_iMemberGrade; }
    std::int32_t GetPoint() const { return m_iPoint; }
    std::int32_t GetMyPoint() const { return m_iMyPoint; }
    std::int32_t GetMaxMember() const { return m_iMaxMember; }
    bool IsLoaded() const { return m_bLoaded; }
    CAppGuildEmblem GetEmblem() const { return m_kEmblem; }

    void SetGuildID(std::int32_t iID) { m_iGuildID = iID; }
    void SetOwnMemberID(std::int32_t iID) { m_iOwnMemberID = iID; }
    void SetGuildName(const std::string& kName);
    void SetMasterName(const std::string& kName);
    // The guild grade, then its grade text ("5" for grade 0 ... "1" for grade 4, else a blank) and its member limit
    // (GetMaxMembersForGrade): a later SetMaxMember overrides the limit.
    void SetGrade(std::int32_t iGrade);
    void SetMemberGrade(std::int32_t iGrade);
    void SetPoint(std::int32_t iPoint);
    void SetMyPoint(std::int32_t iPoint);
    void SetMaxMember(std::int32_t iCount);
    void SetLoaded(bool bLoaded) { m_bLoaded = bLoaded; }
    void SetEmblem(CAppGuildEmblem kEmblem) { m_kEmblem = kEmblem; }
    // Received texts: one holding a word of the keyword filter is stored as the text of "CHATTING_MSG_FILTERING".
    void SetNotice(const std::string& kText);
    void SetIntro(const std::string& kText);

private:
    CAppGuildInfo();
    void SetInt(const char* pcItem, std::int32_t& iField, std::int32_t iValue);
    void SetString(const char* pcItem, std::string& kField, const std::string& kValue);

    CAppDataItemSet m_kItems;
    std::int32_t m_iGuildID = NO_GUILD;
    std::int32_t m_iOwnMemberID = -1;
    std::string m_kGuildName;
    std::string m_kMasterName;
    std::string m_kNotice;
    std::string m_kIntro;
    std::int32_t m_iGrade = 5;
    std::string m_kGradeText;
    std::int32_t m_iMemberGrade = 6;
    std::int32_t m_iPoint = 0;
    std::int32_t m_iMyPoint = 0;
    std::int32_t m_iMaxMember = 0;
    bool m_bLoaded = false;
    CAppGuildEmblem m_kEmblem;
};

// Whether the keyword filter finds a forbidden word in the text; the text shown for such a text.
bool GuildTextIsFiltered(const std::string& kText);
std::string GuildFilteredText(const std::string& kText);
