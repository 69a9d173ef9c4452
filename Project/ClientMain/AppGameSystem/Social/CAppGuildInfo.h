// CAppGuildInfo: the player's own guild as the guild family reports it: the guild's id, name, grade and member
// limit, the master's name, the guild's and the player's points, the player's member id and grade, the emblem,
// the notice and the introduction. A player without a guild has the guild id -1, the member grade 6, the guild
// grade 5 and the emblem selectors 255 and 0xFFFF (Clear restores them); its member id is -1 until the
// character's id is given.
//
// Singleton: created on first use, deleted with the game's singletons. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "AppSingletonBase.h"

class CAppGuildInfo : public AppSingletonBase<CAppGuildInfo>
{
public:
    static constexpr std::int32_t NO_GUILD = -1;
    static constexpr std::int32_t NO_MEMBER_GRADE = 6;
    static constexpr std::int32_t NO_GUILD_GRADE = 5;
    static constexpr std::uint32_t NO_MEMBER_ID = 0xFFFFFFFFu;

    static CAppGuildInfo* GetInstance();
    ~CAppGuildInfo() override = default;

    // Back to the state of a player without a guild (the member id stays: it is the player's character).
    void Clear();

    bool HasGuild() const { return m_iGuildID != NO_GUILD; }
    void SetGuildID(std::int32_t iID) { m_iGuildID = iID; }
    std::int32_t GetGuildID() const { return m_iGuildID; }
    void SetMyMemberID(std::uint32_t uiID) { m_uiMyMemberID = uiID; }
    std::uint32_t GetMyMemberID() const { return m_uiMyMemberID; }
    void SetMemberGrade(std::int32_t iGrade) { m_iMemberGrade = iGrade; }
    std::int32_t GetMemberGrade() const { return m_iMemberGrade; }

    // Grades 0 to 4 are shown "5" to "1" and allow 40, 60, 80, 100 and 120 members; any other grade shows a blank
    // and allows none.
    void SetGuildGrade(std::int32_t iGrade);
    std::int32_t GetGuildGrade() const { return m_iGuildGrade; }
    const std::string& GetGuildGradeText() const { return m_kGradeText; }
    void SetMaxMember(std::int32_t iCount) { m_iMaxMember = iCount; }
    std::int32_t GetMaxMember() const { return m_iMaxMember; }

    void SetGuildName(const std::string& kName) { m_kGuildName = kName; }
    const std::string& GetGuildName() const { return m_kGuildName; }
    void SetMasterName(const std::string& kName) { m_kMasterName = kName; }
    const std::string& GetMasterName() const { return m_kMasterName; }
    void SetGuildPoint(std::uint32_t uiPoint) { m_uiGuildPoint = uiPoint; }
    std::uint32_t GetGuildPoint() const { return m_uiGuildPoint; }
    void SetMyPoint(std::uint32_t uiPoint) { m_uiMyPoint = uiPoint; }
    std::uint32_t GetMyPoint() const { return m_uiMyPoint; }

    // The emblem value as it travels: byte 0 the first selector, bytes 2-3 the second.
    void SetEmblem(std::uint32_t uiValue);
    std::uint8_t GetEmblemFirst() const { return m_ucEmblemFirst; }
    std::uint16_t GetEmblemSecond() const { return m_usEmblemSecond; }

    void SetNotice(const std::string& kText) { m_kNotice = kText; }
    const std::string& GetNotice() const { return m_kNotice; }
    void SetIntroduction(const std::string& kText) { m_kIntroduction = kText; }
    const std::string& GetIntroduction() const { return m_kIntroduction; }

private:
    CAppGuildInfo() { Clear(); }

    std::int32_t m_iGuildID = NO_GUILD;
    std::uint32_t m_uiMyMemberID = NO_MEMBER_ID;
    std::int32_t m_iMemberGrade = NO_MEMBER_GRADE;
    std::int32_t m_iGuildGrade = NO_GUILD_GRADE;
    std::string m_kGradeText;
    std::int32_t m_iMaxMember = 0;
    std::string m_kGuildName;
    std::string m_kMasterName;
    std::uint32_t m_uiGuildPoint = 0;
    std::uint32_t m_uiMyPoint = 0;
    std::uint8_t m_ucEmblemFirst = 255;
    std::uint16_t m_usEmblemSecond = 0xFFFF;
    std::string m_kNotice;
    std::string m_kIntroduction;
};
