// Fakes of the guild-war system's client (CAppGuildWarWorld) and windows (CAppGuildWarForms): each records what
// it is asked in a log of lines and answers from fields the test sets. Used by the guild-war tests and fuzzer.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CAppGuildWarForms.h"
#include "CAppGuildWarWorld.h"
#include "CGWTerritoryData.h"

// Actions become log lines, and questions are answered from the public fields. Some actions also
// change a field, so that later questions agree: the reservation button, the connection, the
// suspension and the switch states. Scores and results are held back in queues until the test
// calls FireQueued.
class GuildWarFakeWorld : public CAppGuildWarWorld
{
public:
    std::vector<std::string> m_kLog;
    std::vector<CAppGuildWarActor> m_kActors;
    std::map<std::string, std::uint16_t> m_kPortals; // "group/portal" -> id
    // Indexed by switch step. The fake's own sends write 3 here: index 0 for the battle server
    // request, 1 for the server move, 2 for the login and 3 for the portal warp. A later value has
    // to come from SetSwitchStatus or the test.
    std::int32_t m_aiStatus[4] = {0, 0, 0, 0};
    std::int32_t m_aiAddress[6] = {0, 0, 0, 0, 0, 0};
    bool m_bPortWarStage = false;
    bool m_bPortWarLoading = false;
    std::uint32_t m_uiTownTerritory = 4;
    std::string m_kGuild;
    std::int32_t m_iGrade = 6;
    std::int32_t m_iButton = 0;
    bool m_bAvatar = true;
    std::uint32_t m_uiAvatarID = 1000;
    std::int32_t m_iAvatarSide = 1;
    bool m_bWallModel = true;
    // Starts connected; CloseConnection clears it and a successful Connect sets it again.
    bool m_bConnected = true;
    bool m_bConnectRefused = false;
    std::int32_t m_iLoginState = 2;
    bool m_bSuspended = false;
    // Handles count up from 1, so the first model gets 1 and the second 2.
    std::uint32_t m_uiNextModel = 1;
    // The delayed scores and results, in the order they were queued, until FireQueued hands them on.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_kQueuedScores;
    std::vector<CGWBattleResult> m_kQueuedResults;

    void Add(const std::string& kLine) { m_kLog.push_back(kLine); }
    bool Has(const std::string& kLine) const;
    std::size_t Count(const std::string& kLine) const;

    std::string GetText(const char* pcKey) override { return std::string("<") + pcKey + ">"; }
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowBox(const char* pcTitle, const char* pcText, bool bModal) override
    {
        // Title and text are separated by a bar, then comes the mode: "box Title|Text|modal".
        Add(std::string("box ") + pcTitle + "|" + pcText + (bModal ? "|modal" : "|modeless"));
    }
    void ShowQuitBox() override { Add("quit box"); }
    void PlaySoundFile(const char* pcFile) override { Add(std::string("sound ") + pcFile); }
    void PlayEventSound(const char* pcName) override { Add(std::string("event ") + pcName); }
    bool IsPortWarStage() override { return m_bPortWarStage; }
    bool IsPortWarLoading() override { return m_bPortWarLoading; }
    std::uint32_t GetTownTerritory() override { return m_uiTownTerritory; }
    std::string GetAvatarName() override { return "Me"; }
    std::string GetOwnGuildName() override { return m_kGuild; }
    std::int32_t GetOwnGuildGrade() override { return m_iGrade; }
    std::int32_t GetReservationButton() override { return m_iButton; }
    void SetReservationButton(bool bShow) override
    {
        // The field follows the call, so GetReservationButton reports 1 after showing and 0 after
        // hiding.
        m_iButton = bShow ? 1 : 0;
        Add(bShow ? "button shown" : "button hidden");
    }
    void RunReservationInfoCommand() override { Add("reservation info command"); }
    // The assignment replaces whatever the caller's list held; it does not append.
    void ListActors(std::vector<CAppGuildWarActor>& kActors) override { kActors = m_kActors; }
    bool HasAvatar() override { return m_bAvatar; }
    std::uint32_t GetAvatarObjectID() override { return m_uiAvatarID; }
    std::int32_t GetAvatarSide() override { return m_iAvatarSide; }
    void SetNameColor(std::uint32_t uiObjectID, float fR, float fG, float fB, float) override;
    void MoveObject(std::uint32_t uiObjectID, float, float, float) override
    {
        // Only the object is logged, so the target position cannot be checked from the line.
        Add("move " + std::to_string(uiObjectID));
    }
    void HideRebirthMenu() override { Add("rebirth menu hidden"); }
    std::string GetCharacterName(const char* pcCode) override { return std::string("name of ") + pcCode; }
    // The ground is flat at 5 everywhere, which makes heights derived from it predictable.
    float GetGroundHeight(float, float) override { return 5.0f; }
    std::uint32_t CreateModel(const char* pcFile, float, float, float) override
    {
        // The handle is not part of this line, but the release line carries it: the first model
        // created is released as "release model 1". Releasing does not check that the handle was
        // given out.
        Add(std::string("model ") + pcFile);
        return m_uiNextModel++;
    }
    void ReleaseModel(std::uint32_t uiHandle) override { Add("release model " + std::to_string(uiHandle)); }
    void PlayGroundEffect(const char* pcFile, std::uint32_t, float, float, float, float, float) override
    {
        Add(std::string("effect ") + pcFile);
    }
    void QueueScores(std::uint32_t uiOffence, std::uint32_t uiDefence) override
    {
        // Nothing reaches the war system yet, so a test can examine the state between queueing and
        // delivery.
        m_kQueuedScores.emplace_back(uiOffence, uiDefence);
    }
    void QueueResult(const CGWBattleResult& kResult) override { m_kQueuedResults.push_back(kResult); }
    // What the client's delayed actions do when they fire: the queued scores and results reach the system.
    void FireQueued();
    bool CreateWall(float, float, float fRadius) override
    {
        // The radius is cut to a whole number, so 12.9 logs "wall 12". The line is written even
        // when m_bWallModel makes the call report failure.
        Add("wall " + std::to_string(static_cast<int>(fRadius)));
        return m_bWallModel;
    }
    void RemoveWall() override { Add("wall removed"); }
    void SetWarItemsUsable(bool bUsable) override { Add(bUsable ? "war items usable" : "war items blocked"); }
    void RefreshGuardHeads() override { Add("guard heads"); }
    void EnterBattleField() override { Add("enter field"); }
    void LeaveBattleField() override { Add("leave field"); }
    bool SendReservation(std::uint32_t uiTerritory, const std::vector<std::uint32_t>& kMembers) override
    {
        // Members are logged by count only: territory 4 with three members gives "send 1 4 3".
        Add("send 1 " + std::to_string(uiTerritory) + " " + std::to_string(kMembers.size()));
        return true;
    }
    bool SendCancelReservation(std::uint32_t uiTerritory) override
    {
        Add("send 3 " + std::to_string(uiTerritory));
        return true;
    }
    bool SendNotifyEntered() override
    {
        Add("send 15");
        return true;
    }
    bool SendRequestTerritoryInfo(std::uint32_t uiTerritory) override
    {
        Add("send 13 " + std::to_string(uiTerritory));
        return true;
    }
    bool SendRequestRanking(std::uint32_t uiTerritory) override
    {
        Add("send 50 " + std::to_string(uiTerritory));
        return true;
    }
    bool SendTaxRateChange(std::uint32_t uiTerritory, std::uint32_t uiRate) override
    {
        Add("send 52 " + std::to_string(uiTerritory) + " " + std::to_string(uiRate));
        return true;
    }
    bool SendTaxDrawOut(std::uint32_t uiTerritory, std::uint32_t uiAmount) override
    {
        Add("send 56 " + std::to_string(uiTerritory) + " " + std::to_string(uiAmount));
        return true;
    }
    bool FindPortal(const std::string& kGroup, const std::string& kPortal, std::uint16_t& usID) override;
    bool SendPortalWarp(std::uint16_t usPortalID) override
    {
        // The state changes along with the send, so the caller sees the step as begun at once. The
        // fake does not advance it further, which leaves the test to play the server's answer.
        m_aiStatus[3] = 3;
        Add("send 60 " + std::to_string(usPortalID));
        return true;
    }
    bool SendRequestBattleServer() override
    {
        // Same pattern as the portal warp, on index 0.
        m_aiStatus[0] = 3;
        Add("send 5");
        return true;
    }
    bool SendRequestServerMove() override
    {
        m_aiStatus[1] = 3;
        Add("send 7");
        return true;
    }
    // The index is not checked, so it must lie in 0 to 3.
    std::int32_t GetSwitchStatus(std::int32_t iIndex) override { return m_aiStatus[iIndex]; }
    void SetSwitchStatus(std::int32_t iIndex, std::int32_t iValue) override { m_aiStatus[iIndex] = iValue; }
    // The index must lie in 0 to 5; the values come from the test alone, since no method here
    // writes them.
    std::int32_t GetAddressValue(std::int32_t iIndex) override { return m_aiAddress[iIndex]; }
    void PrepareSwitch(bool bToBattle) override { Add(bToBattle ? "prepare battle" : "prepare home"); }
    void CloseConnection() override
    {
        m_bConnected = false;
        Add("close");
    }
    bool IsConnected() override { return m_bConnected; }
    bool Connect(std::uint32_t uiAddress, std::uint16_t usPort) override
    {
        // The attempt is logged before the refusal is looked at, so refused attempts can be
        // counted too.
        Add("connect " + std::to_string(uiAddress) + ":" + std::to_string(usPort));
        // A refusal leaves m_bConnected as it was: false after CloseConnection, but still true if
        // the connection had not been closed.
        if (m_bConnectRefused)
            return false;
        m_bConnected = true;
        return true;
    }
    bool SendLogin() override
    {
        // This marks the switch step only. GetLoginState answers from the separate m_iLoginState,
        // which sending does not alter.
        m_aiStatus[2] = 3;
        Add("send 2/8");
        return true;
    }
    std::int32_t GetLoginState() override { return m_iLoginState; }
    void SetNetworkSuspended(bool bSuspended) override
    {
        m_bSuspended = bSuspended;
        Add(bSuspended ? "suspend" : "resume");
    }
    void EnterGame(bool bToBattle) override { Add(bToBattle ? "enter game battle" : "enter game home"); }
    void FinishHome() override { Add("finish home"); }
};

// Keeps the visibility of each form in an array indexed by form key and the last values handed to
// the forms in fields. Calls without such a field are logged where the log pointer is set, and
// several calls that fill a form also mark it as shown.
class GuildWarFakeForms : public CAppGuildWarForms
{
public:
    // Not owned, and null until a test sets it. Pointing it at the world fake's m_kLog puts the
    // lines of both fakes in one order.
    std::vector<std::string>* m_pkLog = nullptr;
    // The empty braces start all forms as hidden.
    bool m_abShown[eFormCount] = {};
    std::uint32_t m_uiOffence = 0;
    std::uint32_t m_uiDefence = 0;
    // Index 0 is the defence, index 1 the offence.
    std::uint32_t m_auiCaptured[2] = {0, 0};
    // -1 until StartTimer is called.
    std::int32_t m_iTimerMode = -1;
    float m_fTimerTotal = 0.0f;
    float m_fTimerElapsed = 0.0f;
    std::vector<CGWRankEntry> m_kRanking;
    CGWBattleResult m_kResult;
    std::string m_kBoxTitle;
    std::string m_kBoxText;

    void Add(const std::string& kLine)
    {
        // Without a log the line is dropped, so the forms can be used on their own.
        if (m_pkLog)
            m_pkLog->push_back(kLine);
    }
    // Accepts keys from 0 up to but not including eFormCount, the bounds of m_abShown. ShowForm
    // and IsFormShown rely on this check before they index the array.
    bool HasForm(std::int32_t iKey) override { return iKey >= 0 && iKey < eFormCount; }
    bool ShowForm(std::int32_t iKey, bool bShow) override
    {
        if (!HasForm(iKey))
            return false;
        // The result tells whether the form exists, not whether its visibility changed.
        m_abShown[iKey] = bShow;
        return true;
    }
    void ShowAll(bool bShow) override
    {
        for (bool& bShown : m_abShown)
            bShown = bShow;
    }
    bool IsFormShown(std::int32_t iKey) override { return HasForm(iKey) && m_abShown[iKey]; }
    // Time does not advance here, so the elapsed value stays what StartTimer was given.
    void UpdateShown(float, float) override {}
    void StartTimer(std::int32_t iMode, float fTotal, float fElapsed) override
    {
        m_iTimerMode = iMode;
        m_fTimerTotal = fTotal;
        m_fTimerElapsed = fElapsed;
    }
    void GetScores(std::uint32_t& uiOffence, std::uint32_t& uiDefence) override
    {
        // Returns the last values from SetScores, or those a test wrote directly into the fields.
        uiOffence = m_uiOffence;
        uiDefence = m_uiDefence;
    }
    void SetScores(std::uint32_t uiOffence, std::uint32_t uiDefence) override
    {
        m_uiOffence = uiOffence;
        m_uiDefence = uiDefence;
    }
    void SetCapturedPoints(std::uint32_t uiDefence, std::uint32_t uiOffence) override
    {
        // The defence comes first in this call, the reverse of SetScores: SetCapturedPoints(2, 5)
        // stores 2 for the defence and 5 for the offence.
        m_auiCaptured[0] = uiDefence;
        m_auiCaptured[1] = uiOffence;
    }
    void SetGuilds(const std::string& kOffence, std::uint32_t, const std::string& kDefence, std::uint32_t) override
    {
        Add("guilds " + kOffence + "/" + kDefence);
    }
    // Only logged; the stored scores and captured points keep their values.
    void ResetScore() override { Add("score reset"); }
    void ShowResult(const CGWBattleResult& kResult) override
    {
        // A copy is kept, so the result can be examined after the caller's object is gone.
        m_kResult = kResult;
        m_abShown[eResult] = true;
    }
    void ShowTerritoryInfo(std::uint32_t uiMin, std::uint32_t uiMax, std::uint32_t uiMinutes, const std::string&,
                           const std::string& kGuild, std::uint32_t uiRate) override
    {
        // The first string parameter is unnamed and does not appear in the line. Limits 1 and 10,
        // 30 minutes, guild "Red" and rate 5 give "info 1 10 30 Red 5".
        Add("info " + std::to_string(uiMin) + " " + std::to_string(uiMax) + " " + std::to_string(uiMinutes) + " " +
            kGuild + " " + std::to_string(uiRate));
        m_abShown[eInfo] = true;
    }
    void SetManageChangeRate(std::uint32_t uiRate) override { Add("manage rate " + std::to_string(uiRate)); }
    void SetManageMoney(std::uint32_t uiMoney) override { Add("manage money " + std::to_string(uiMoney)); }
    // The four values are ignored; only the opening can be observed.
    void OpenManage(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override { m_abShown[eManage] = true; }
    void ShowRanking(const std::vector<CGWRankEntry>& kList) override
    {
        // Replaces the list of an earlier call, so m_kRanking holds only the latest ranking.
        m_kRanking = kList;
        m_abShown[eRank] = true;
    }
    void ShowReservationBox(const std::string& kTitle, const std::string& kText) override
    {
        // The reservation box and the join box share these two fields, so the later call
        // overwrites the earlier text. The flags in m_abShown tell which of them was opened.
        m_kBoxTitle = kTitle;
        m_kBoxText = kText;
        m_abShown[eReservateBox] = true;
    }
    void ShowJoinBox(const std::string& kTitle, const std::string& kText) override
    {
        m_kBoxTitle = kTitle;
        m_kBoxText = kText;
        m_abShown[eJoinBox] = true;
    }
};
