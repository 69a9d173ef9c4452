// Recording fakes of the guild, guild-war and battle services and of the game messages: every call is one line
// of a shared log ("Name|arg|arg"), so that a test sees what the handlers asked and in which order. The guild fake
// keeps a real member and applicant list, so handlers that look members up find them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CAppBattleServices.h"
#include "CAppChatGameServicesStub.h"
#include "CAppGuildServices.h"
#include "CAppGuildWarServices.h"

namespace nettest
{
using CallLog = std::vector<std::string>;

// Holds the log by reference, so the log must outlive this object. Fakes built over one log write
// into it in call order, which lets a test compare the order across services.
class RecordingGameMessages : public CAppChatGameServicesStub
{
public:
    explicit RecordingGameMessages(CallLog& kLog) : m_kLog(kLog) {}
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        // ShowMessage with key "K" and arguments "a" and "b" logs "msg:K|a|b", and without
        // arguments "msg:K". The "msg:" prefix tells messages apart from service calls in the
        // shared log.
        std::string kLine = std::string("msg:") + pcKey;
        for (const std::string& kArg : kArgs)
            kLine += "|" + kArg;
        m_kLog.push_back(kLine);
    }
    bool IsFilteredWhisper(const char* pcText) override
    {
        // The search is case-sensitive and matches inside words: "a curse" and "cursed" are
        // filtered, "Curse" is not. The text must not be null, since a std::string is built from
        // it. The query leaves no log line.
        return std::string(pcText).find("curse") != std::string::npos;
    }
    CallLog& m_kLog;
};

// Commands leave a log line, while the lookups and the two state queries answer silently, so a
// handler may look things up without disturbing the expected log. Members and candidates live in
// maps that the add, remove and clear calls really change.
class RecordingGuildServices : public CAppGuildServices
{
public:
    explicit RecordingGuildServices(CallLog& kLog) : m_kLog(kLog) {}

    // The data pointer is ignored and only the length is logged, so a test checks how many bytes
    // the handler passed on, not their content.
    void OnCreateGuildResult(const char*, std::uint32_t uiLength) override { Log("OnCreateGuildResult", uiLength); }
    void ResetGuild() override { Log("ResetGuild"); }
    // The flag converts to the 64-bit value of the second Log overload, so true is logged as
    // "SetLeaveLock|1" and false as "SetLeaveLock|0".
    void SetLeaveLock(bool bLocked) override { Log("SetLeaveLock", bLocked); }
    void ApplySelectedEmblem() override { Log("ApplySelectedEmblem"); }
    void OnJoinAskSent() override { Log("OnJoinAskSent"); }
    void ShowInviteAsk(std::uint32_t uiFirst, std::uint32_t uiSecond, const std::string& kInviter,
                       const std::string& kGuild) override
    {
        m_kLog.push_back("ShowInviteAsk|" + std::to_string(uiFirst) + "|" + std::to_string(uiSecond) + "|" + kInviter +
                         "|" + kGuild);
    }
    void OnInviteResult(std::uint32_t uiResult, const std::string& kName) override
    {
        m_kLog.push_back("OnInviteResult|" + std::to_string(uiResult) + "|" + kName);
    }
    void ShowTransferAsk(const std::string& kName) override { m_kLog.push_back("ShowTransferAsk|" + kName); }
    void ShowGuildIntroduce(std::uint32_t uiGuildID, const std::string& kText) override
    {
        m_kLog.push_back("ShowGuildIntroduce|" + std::to_string(uiGuildID) + "|" + kText);
    }
    void RefreshGuildView() override { Log("RefreshGuildView"); }
    void ShowGuildView(bool bShow) override { Log("ShowGuildView", bShow); }
    void ReleaseAll() override { Log("ReleaseAll"); }
    void OnUpgraded() override { Log("OnUpgraded"); }
    // The answer is whatever the test put in m_bNpcOpen; SetNpcDialogScript does not change it.
    bool IsNpcDialogOpen() override { return m_bNpcOpen; }
    void SetNpcDialogScript(std::int32_t iStage, const char* pcKey) override
    {
        m_kLog.push_back("SetNpcDialogScript|" + std::to_string(iStage) + "|" + pcKey);
    }
    // Entries are kept whole, in arrival order and with duplicates, and are checked through
    // m_kList because no log line is written.
    void AddListEntry(const CAppGuildListEntry& kEntry) override { m_kList.push_back(kEntry); }
    void OnGuildListPageLoaded() override {}
    bool LoadGuildRecord(const char*, std::uint32_t uiLength, bool bSendBlocked) override
    {
        // The blocked flag becomes part of the name: length 12 gives "LoadGuildRecord|blocked|12"
        // when blocked and "LoadGuildRecord|12" otherwise. The call succeeds either way.
        Log(bSendBlocked ? "LoadGuildRecord|blocked" : "LoadGuildRecord", uiLength);
        return true;
    }
    bool LoadMemberList(const char*, std::uint32_t uiLength) override
    {
        Log("LoadMemberList", uiLength);
        return true;
    }
    bool LoadCandidateList(const char*, std::uint32_t uiLength) override
    {
        Log("LoadCandidateList", uiLength);
        return true;
    }
    // Records the request only; m_kList still holds the entry afterwards.
    void RemoveListEntry(std::uint32_t uiGuildID) override { Log("RemoveListEntry", uiGuildID); }
    CAppGuildMember* FindMember(std::uint32_t uiID) override
    {
        // The pointer leads to the stored member itself, so a handler's change through it is
        // visible to the test. Being a std::map element, it stays valid while other members come
        // and go, until this one is erased or the map is cleared.
        auto it = m_kMembers.find(uiID);
        return it == m_kMembers.end() ? nullptr : &it->second;
    }
    void AddMember(const CAppGuildMember& kMember) override
    {
        // Adding an id that is already present overwrites the stored member, so the map does not
        // grow, but the call is logged again.
        m_kMembers[kMember.m_uiID] = kMember;
        Log("AddMember", kMember.m_uiID);
    }
    void RemoveMember(std::uint32_t uiID) override
    {
        // Erasing an unknown id changes nothing, yet the call is still logged, so the log alone
        // does not prove that the member existed.
        m_kMembers.erase(uiID);
        Log("RemoveMember", uiID);
    }
    void ClearMembers() override
    {
        m_kMembers.clear();
        Log("ClearMembers");
    }
    void RefreshMemberList() override { Log("RefreshMemberList"); }
    void RequestMemberList() override { Log("RequestMemberList"); }
    void CloseMemberWindows() override { Log("CloseMemberWindows"); }
    // Just one id counts as shown, the one the test sets; with the default of 0, any non-zero id
    // is answered with false.
    bool IsMemberShown(std::uint32_t uiID) override { return uiID == m_uiShownMember; }
    void ShowMemberInfo(std::uint32_t uiID, const std::string& kText) override
    {
        m_kLog.push_back("ShowMemberInfo|" + std::to_string(uiID) + "|" + kText);
    }
    void ShowChannelError() override { Log("ShowChannelError"); }
    CAppGuildCandidate* FindCandidate(std::uint32_t uiID) override
    {
        // Works like FindMember: null for an unknown id, otherwise a pointer to the stored
        // candidate that a handler can change in place.
        auto it = m_kCandidates.find(uiID);
        return it == m_kCandidates.end() ? nullptr : &it->second;
    }
    void AddCandidate(const CAppGuildCandidate& kCandidate) override
    {
        m_kCandidates[kCandidate.m_uiID] = kCandidate;
        Log("AddCandidate", kCandidate.m_uiID);
    }
    void RemoveCandidate(std::uint32_t uiID) override
    {
        m_kCandidates.erase(uiID);
        Log("RemoveCandidate", uiID);
    }
    void ClearCandidates() override
    {
        m_kCandidates.clear();
        Log("ClearCandidates");
    }
    void RequestCandidateList() override { Log("RequestCandidateList"); }
    void ShowCandidateText(std::uint32_t uiID, const std::string& kText) override
    {
        m_kLog.push_back("ShowCandidateText|" + std::to_string(uiID) + "|" + kText);
    }
    void HideGuildDisplay(std::uint32_t uiObjectID) override { Log("HideGuildDisplay", uiObjectID); }

    CallLog& m_kLog;
    std::vector<CAppGuildListEntry> m_kList;
    std::map<std::uint32_t, CAppGuildMember> m_kMembers;
    std::map<std::uint32_t, CAppGuildCandidate> m_kCandidates;
    std::uint32_t m_uiShownMember = 0;
    bool m_bNpcOpen = false;

private:
    void Log(const char* pcName) { m_kLog.emplace_back(pcName); }
    // The 64-bit parameter takes ids, lengths and flags alike, so Log("RemoveMember", 7) writes
    // "RemoveMember|7".
    void Log(const char* pcName, std::uint64_t ullValue)
    {
        m_kLog.push_back(std::string(pcName) + "|" + std::to_string(ullValue));
    }
};

// The calls that carry data come from one macro and share one answer; the three without data are
// written out below.
class RecordingGuildWarServices : public CAppGuildWarServices
{
public:
    explicit RecordingGuildWarServices(CallLog& kLog) : m_kLog(kLog) {}

// The method's own name is turned into the log text, so the two cannot drift apart, and override
// makes the compiler reject a name the base class lacks. With length 8, OnWarPhase logs
// "OnWarPhase|8".
#define TALUVESTA_RECORD_PASS(name)                                                                                    \
    bool name(const char*, std::uint32_t uiLength) override                                                            \
    {                                                                                                                  \
        m_kLog.push_back(std::string(#name) + "|" + std::to_string(uiLength));                                         \
        return m_bAnswer;                                                                                              \
    }
    TALUVESTA_RECORD_PASS(OnReservationResult)
    TALUVESTA_RECORD_PASS(OnReservationCancelResult)
    TALUVESTA_RECORD_PASS(OnInstanceServerReservateInfo)
    TALUVESTA_RECORD_PASS(OnTerritoryInfo)
    TALUVESTA_RECORD_PASS(OnWarPhaseSync)
    TALUVESTA_RECORD_PASS(OnWarPhase)
    TALUVESTA_RECORD_PASS(OnWarEntrance)
    TALUVESTA_RECORD_PASS(OnRebirth)
    TALUVESTA_RECORD_PASS(OnResurrect)
    TALUVESTA_RECORD_PASS(OnPointEffect)
    TALUVESTA_RECORD_PASS(PrintMessage_ObtainScoreBy)
    TALUVESTA_RECORD_PASS(CallChangePointOwnerShip)
    TALUVESTA_RECORD_PASS(CallDie)
    TALUVESTA_RECORD_PASS(OnWarGuilds)
    TALUVESTA_RECORD_PASS(OnWarResult)
    TALUVESTA_RECORD_PASS(OnTerritoryList)
    TALUVESTA_RECORD_PASS(OnTaxRateChanged)
    TALUVESTA_RECORD_PASS(OnTaxInfo)
    TALUVESTA_RECORD_PASS(OnTaxDrawout)
    TALUVESTA_RECORD_PASS(OnTaxRates)
    TALUVESTA_RECORD_PASS(OnReservationState)
    TALUVESTA_RECORD_PASS(OnHomeServer)
#undef TALUVESTA_RECORD_PASS
    void WarpHome() override
    {
        // Calls without data return nothing, so they log the bare name and do not depend on
        // m_bAnswer.
        m_kLog.emplace_back("WarpHome");
    }
    void OnBattleServerDead() override
    {
        m_kLog.emplace_back("OnBattleServerDead");
    }
    void ClearAreaName() override
    {
        m_kLog.emplace_back("ClearAreaName");
    }

    CallLog& m_kLog;
    // Set to false, it makes the macro's methods report failure; they still log the call first.
    bool m_bAnswer = true;
};

// Notices are kept as whole records in m_kNotices, in arrival order, so a test reads their fields
// there and not in the log.
class RecordingBattleServices : public CAppBattleServices
{
public:
    explicit RecordingBattleServices(CallLog& kLog) : m_kLog(kLog) {}
    void AddRequestNotice(const CAppBattleNotice& kNotice) override { m_kNotices.push_back(kNotice); }
    CallLog& m_kLog;
    std::vector<CAppBattleNotice> m_kNotices;
};
} // namespace nettest
