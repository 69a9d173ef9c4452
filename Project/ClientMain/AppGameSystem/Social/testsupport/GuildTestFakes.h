// Stand-ins for the client of the guild systems (tests and the guild fuzzer): recording requests, a scripted world
// and a UI of named forms and controls, all logging into one call log; and a little-endian payload builder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CAppGuildRequests.h"
#include "CAppGuildWindows.h"
#include "CAppGuildWorld.h"

namespace guildtest
{
using CallLog = std::vector<std::string>;

// Fields are appended in call order with no padding or alignment, so a chain of calls has to
// follow the message layout exactly. Each appending method returns the same object for chaining,
// and the finished bytes are read through Get, or Data and Size.
class Payload
{
public:
    Payload& U8(std::uint8_t uc)
    {
        m_kBytes.push_back(static_cast<char>(uc));
        return *this;
    }
    // The low byte goes first whatever the host's byte order: 0x1234 is stored as 34 12.
    Payload& U16(std::uint16_t us) { return U8(static_cast<std::uint8_t>(us)).U8(static_cast<std::uint8_t>(us >> 8)); }
    Payload& U32(std::uint32_t ui)
    {
        // The low half goes first, and U16 orders the bytes within each half: 0x12345678 becomes
        // 78 56 34 12.
        return U16(static_cast<std::uint16_t>(ui)).U16(static_cast<std::uint16_t>(ui >> 16));
    }
    // ASCII text as UTF-16 in a zero-filled field of uiUnits units (not terminated when it fills the field).
    Payload& Wide(const std::string& kText, std::uint32_t uiUnits)
    {
        // The loop runs over the field's units, not the text's, so the field size stays exact:
        // longer text is cut and shorter text is filled up. "AB" in 4 units gives 41 00 42 00 00
        // 00 00 00. The cast to an unsigned byte stops a negative char from being sign-extended
        // into the upper byte.
        for (std::uint32_t i = 0; i < uiUnits; ++i)
            U16(i < kText.size() ? static_cast<std::uint8_t>(kText[i]) : 0);
        return *this;
    }
    Payload& Bytes(const std::vector<char>& kMore)
    {
        m_kBytes.insert(m_kBytes.end(), kMore.begin(), kMore.end());
        return *this;
    }
    const std::vector<char>& Get() const { return m_kBytes; }
    // The pointer holds only until the next append, which may reallocate the bytes.
    const char* Data() const { return m_kBytes.data(); }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(m_kBytes.size()); }

private:
    std::vector<char> m_kBytes;
};

// Builds the common line format of the fakes: the name, then a bar before each argument. "Invite"
// with "Bob" gives "Invite|Bob"; without arguments the name stands alone, while an empty argument
// still leaves its bar, as in "Notice|".
inline std::string Join(const char* pcName, const std::vector<std::string>& kArgs)
{
    std::string kLine = pcName;
    for (const std::string& kArg : kArgs)
        kLine += "|" + kArg;
    return kLine;
}

// Each overridden send turns its arguments into text and passes them to Log, so a request can be
// checked as one exact line such as "send:Invite|Bob". Nothing is answered back; a test has to
// deliver any server reply itself.
class FakeRequests : public CAppGuildRequests
{
public:
    explicit FakeRequests(CallLog& kLog) : m_kLog(kLog) {}
    // The constant true lets each override return this call directly and makes every request count
    // as sent.
    bool Log(const char* pcName, std::vector<std::string> kArgs = {})
    {
        m_kLog.push_back("send:" + Join(pcName, kArgs));
        return true;
    }
    // The name becomes a std::string inside the argument list, so it must not be null; the same
    // holds for the other text requests.
    bool SendCreateGuild(const char* pcName) override { return Log("Create", {pcName}); }
    bool SendDisbandGuild() override { return Log("Disband"); }
    bool SendRequestGuildList() override { return Log("GuildList"); }
    bool SendUpgradeGuild(std::uint8_t uc) override { return Log("Upgrade", {std::to_string(uc)}); }
    bool SendChangeNotice(const char* pc) override { return Log("Notice", {pc}); }
    bool SendSelectEmblem(std::uint32_t ui) override { return Log("Emblem", {std::to_string(ui)}); }
    bool SendJoinAsk(std::uint32_t ui, const char* pc) override { return Log("JoinAsk", {std::to_string(ui), pc}); }
    bool SendAnswerCandidate(bool b, std::uint32_t ui) override
    {
        // A bool prints as 1 or 0: accepting candidate 42 gives "send:AnswerCandidate|1|42".
        return Log("AnswerCandidate", {std::to_string(b), std::to_string(ui)});
    }
    bool SendLeaveGuild() override { return Log("Leave"); }
    bool SendCancelJoinAsk() override { return Log("CancelJoinAsk"); }
    bool SendInvite(const char* pc) override { return Log("Invite", {pc}); }
    bool SendAnswerInvitation(std::uint32_t uiA, std::uint32_t uiB, std::uint8_t uc, const char* pc) override
    {
        return Log("AnswerInvitation", {std::to_string(uiA), std::to_string(uiB), std::to_string(uc), pc});
    }
    bool SendKickMember(std::uint32_t ui) override { return Log("Kick", {std::to_string(ui)}); }
    bool SendRequestInfoText(std::uint32_t ui) override { return Log("InfoText", {std::to_string(ui)}); }
    bool SendMyInfoText(const char* pc) override { return Log("MyInfo", {pc}); }
    bool SendChangeMemberGrade(std::int32_t i, std::uint32_t ui) override
    {
        return Log("MemberGrade", {std::to_string(i), std::to_string(ui)});
    }
    bool SendChangeMaster(std::uint32_t ui) override { return Log("Master", {std::to_string(ui)}); }
    bool SendAnswerTransfer(bool b) override { return Log("AnswerTransfer", {std::to_string(b)}); }
    bool SendRequestGuildInfo(std::uint32_t ui) override { return Log("GuildInfo", {std::to_string(ui)}); }
    bool SendChangeIntro(const char* pc) override { return Log("Intro", {pc}); }
    bool SendRequestMemberList() override { return Log("MemberList"); }
    bool SendRequestCandidateList() override { return Log("CandidateList"); }
    bool SendPartyInvite(std::int32_t iA, std::int32_t iB) override
    {
        return Log("PartyInvite", {std::to_string(iA), std::to_string(iB)});
    }
    bool SendPartyMake(std::int32_t iA, std::int32_t iB) override
    {
        return Log("PartyMake", {std::to_string(iA), std::to_string(iB)});
    }

    // Held by reference, so the log must outlive this object. When the fakes share one log, it
    // also shows the order of requests, messages and window calls relative to each other.
    CallLog& m_kLog;
};

// Questions are answered from the public fields, which a test sets beforehand, and actions are
// only logged. An action does not alter those fields: setting the avatar's guild, for instance,
// leaves m_bActor and m_kAvatar as they were.
class FakeWorld : public CAppGuildWorld
{
public:
    explicit FakeWorld(CallLog& kLog) : m_kLog(kLog) {}
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        m_kLog.push_back("msg:" + Join(pcKey, kArgs));
    }
    // This answer is fixed, unlike the neighbouring ones that come from fields.
    bool IsPortWarStage() override { return false; }
    bool IsNpcDialogOpen() override { return m_bNpcOpen; }
    void SetNpcDialogStage(std::int32_t iStage) override { m_kLog.push_back("npc-stage|" + std::to_string(iStage)); }
    void SetNpcDialogText(const char* pcKey) override { m_kLog.push_back(std::string("npc:") + pcKey); }
    double GetMoney() override { return m_dMoney; }
    // Kind 0 reads the land level; any other kind reads the sea level.
    std::int32_t GetLevel(std::int32_t iKind) override { return iKind == 0 ? m_iLand : m_iSea; }
    std::string GetAvatarName() override { return m_kAvatar; }
    bool HasAvatarActor() override { return m_bActor; }
    void SetAvatarGuild(std::int32_t iGrade, const std::string& kName, std::uint32_t uiEmblem) override
    {
        m_kLog.push_back("avatar-guild|" + std::to_string(iGrade) + "|" + kName + "|" + std::to_string(uiEmblem));
    }
    void SetAvatarHeadEmblem(std::uint32_t uiEmblem) override
    {
        m_kLog.push_back("head-emblem|" + std::to_string(uiEmblem));
    }
    void HideHeadEmblem(std::uint32_t uiID) override { m_kLog.push_back("hide-emblem|" + std::to_string(uiID)); }
    // The name is ignored, so one flag decides for all names at once.
    bool IsRefused(const char*) override { return m_bRefused; }
    bool HasPartyMembers() override { return m_bParty; }
    bool IsPartyLeader() override { return m_bLeader; }
    void StartWhisper(const char* pcName) override { m_kLog.push_back(std::string("whisper|") + pcName); }
    void MailTo(const char* pcName) override { m_kLog.push_back(std::string("mail|") + pcName); }
    // An item is found only when the requested performance equals m_iItemPerformance; it is then
    // at index 17 with the name "Charter". On a mismatch both outputs keep the caller's values.
    // The default of -1 means that no request for zero or more succeeds until a test sets the
    // field.
    bool FindGuildUpgradeItem(std::int32_t iPerformance, std::uint8_t& ucIndex, std::string& kName) override
    {
        if (iPerformance != m_iItemPerformance)
            return false;
        ucIndex = 17;
        kName = "Charter";
        return true;
    }

    CallLog& m_kLog;
    bool m_bNpcOpen = false;
    double m_dMoney = 0.0;
    std::int32_t m_iLand = 1;
    std::int32_t m_iSea = 1;
    std::string m_kAvatar = "Me";
    bool m_bActor = false;
    bool m_bRefused = false;
    bool m_bParty = false;
    bool m_bLeader = false;
    std::int32_t m_iItemPerformance = -1;
};

// Forms exist when added; controls exist once a test or an operation touched them.
class FakeWindows : public CAppGuildWindows
{
public:
    // What one message box was opened with, plus the state that later calls change. The member
    // order matters, because ShowBox and ShowEditBox fill it by position.
    struct Box
    {
        std::string m_kText;
        std::int32_t m_iKind = 0;
        bool m_bEdit = false;
        std::string m_kEdit;
        Links m_kLeft;
        Links m_kRight;
        float m_fCountDown = 0.0f;
        // Closing a box only clears this flag; the entry stays in the map, so its text and links
        // can still be examined.
        bool m_bOpen = true;
    };
    // A control starts shown, enabled, unchecked and unlocked, which is what a test reads for one
    // that nobody has changed.
    struct Control
    {
        bool m_bShown = true;
        bool m_bEnabled = true;
        bool m_bChecked = false;
        bool m_bLocked = false;
        std::string m_kText;
        Links m_kLinks;
        // -1 stands until a test picks a row; no method of the fake changes it.
        std::int32_t m_iRow = -1;
        std::uint32_t m_uiMaxUnits = 0;
        std::int32_t m_iCount = 0;
        // Starting at -1 lets a test tell a scroll range that was not set from one set to 0.
        std::int32_t m_iScrollMax = -1;
    };

    explicit FakeWindows(CallLog& kLog) : m_kLog(kLog) {}

    Control& At(const char* pcForm, const char* pcControl)
    {
        return m_kControls[std::string(pcForm ? pcForm : "*") + "/" + pcControl];
    }
    bool Has(const char* pcForm, const char* pcControl) const
    {
        // Uses count rather than At, since asking must not create the control.
        return m_kControls.count(std::string(pcForm ? pcForm : "*") + "/" + pcControl) != 0;
    }
    // IDs grow with each box, so the highest key is the newest one, even if it has been closed.
    // The result is null before the first box.
    Box* LastBox() { return m_kBoxes.empty() ? nullptr : &m_kBoxes.rbegin()->second; }

    std::int32_t ShowBox(const char*, const char* pcText, std::int32_t iKind, std::int32_t, bool, const Links& kLeft,
                         const Links& kRight) override
    {
        // IDs start at 1 and count up for plain and edit boxes alike, so a closed box's ID is not
        // handed out again.
        const std::int32_t iID = m_iNextBox++;
        // The members left out at the end take their defaults: no count-down, and open. A null
        // text is stored as an empty one.
        m_kBoxes[iID] = Box{pcText ? pcText : "", iKind, false, "", kLeft, kRight};
        m_kLog.push_back(std::string("box:") + (pcText ? pcText : ""));
        return iID;
    }
    std::int32_t ShowEditBox(const char* pcText, std::int32_t iKind, std::int32_t, bool, std::uint32_t,
                             const Links& kLeft, const Links& kRight) override
    {
        const std::int32_t iID = m_iNextBox++;
        // The true marks the box as an edit box; its edit text starts empty until SetBoxEditText
        // or a test fills it.
        m_kBoxes[iID] = Box{pcText ? pcText : "", iKind, true, "", kLeft, kRight};
        m_kLog.push_back(std::string("editbox:") + (pcText ? pcText : ""));
        return iID;
    }
    void SetBoxCountDown(std::int32_t iBox, float fSeconds, bool) override { m_kBoxes[iBox].m_fCountDown = fSeconds; }
    // The count test comes first because operator[] would otherwise create the box, and a new box
    // counts as open.
    bool IsBoxOpen(std::int32_t iBox) override { return m_kBoxes.count(iBox) && m_kBoxes[iBox].m_bOpen; }
    std::string GetBoxEditText(std::int32_t iBox) override { return m_kBoxes[iBox].m_kEdit; }
    void SetBoxEditText(std::int32_t iBox, const char* pcText) override { m_kBoxes[iBox].m_kEdit = pcText; }
    void CloseBox(std::int32_t iBox) override
    {
        // Closing an unknown ID is ignored; without this check it would leave an extra closed box
        // that LastBox could return.
        if (m_kBoxes.count(iBox))
            m_kBoxes[iBox].m_bOpen = false;
    }
    bool HasForm(const char* pcForm) override { return m_kForms.count(pcForm) != 0; }
    // A form that was not added reads as hidden and is not created by the question.
    bool IsFormShown(const char* pcForm) override { return m_kForms.count(pcForm) && m_kForms[pcForm]; }
    void ShowForm(const char* pcForm, bool bShow) override
    {
        // Showing does not bring a form into being. A test first has to add it, for example with
        // m_kForms["Name"] = false, or the call has no effect.
        if (m_kForms.count(pcForm))
            m_kForms[pcForm] = bShow;
    }
    void AlignForm(const char* pcAlignment, bool bPosted) override
    {
        // Nothing is moved; the prefix alone records whether the alignment was posted or
        // immediate.
        m_kLog.push_back(std::string(bPosted ? "post-align:" : "align:") + pcAlignment);
    }
    bool HasControl(const char* pcForm, const char* pcControl) override { return Has(pcForm, pcControl); }
    void ShowControl(const char* pcForm, const char* pcControl, bool bShow) override
    {
        At(pcForm, pcControl).m_bShown = bShow;
    }
    void EnableControl(const char* pcForm, const char* pcControl, bool bEnable) override
    {
        At(pcForm, pcControl).m_bEnabled = bEnable;
    }
    void SetControlText(const char* pcForm, const char* pcControl, const char* pcText) override
    {
        At(pcForm, pcControl).m_kText = pcText;
    }
    std::string GetControlText(const char* pcForm, const char* pcControl) override
    {
        // Reading goes through At as well, so a mere question for the text makes HasControl true
        // afterwards.
        return At(pcForm, pcControl).m_kText;
    }
    void SetButton(const char* pcForm, const char* pcControl, const char* pcCaption, const char* pcCommand,
                   const char* pcArgument) override
    {
        Control& kControl = At(pcForm, pcControl);
        kControl.m_kText = pcCaption;
        // The whole link list is replaced by this single command and argument, so links from an
        // earlier SetButtonLinks are gone.
        kControl.m_kLinks = {{pcCommand, pcArgument}};
    }
    void SetButtonLinks(const char* pcForm, const char* pcControl, const Links& kLinks) override
    {
        At(pcForm, pcControl).m_kLinks = kLinks;
    }
    void CheckControl(const char* pcForm, const char* pcControl, bool bChecked) override
    {
        At(pcForm, pcControl).m_bChecked = bChecked;
    }
    bool IsControlChecked(const char* pcForm, const char* pcControl) override
    {
        return At(pcForm, pcControl).m_bChecked;
    }
    void LockControl(const char* pcForm, const char* pcControl, bool bLocked) override
    {
        At(pcForm, pcControl).m_bLocked = bLocked;
    }
    std::int32_t GetSelectedRow(const char* pcForm, const char* pcList) override { return At(pcForm, pcList).m_iRow; }
    void PrepareEdit(const char* pcForm, const char* pcEdit, std::uint32_t uiMaxUnits) override
    {
        At(pcForm, pcEdit).m_uiMaxUnits = uiMaxUnits;
    }
    bool GetIconGrid(const char*, const char*, std::int32_t& iColumns, std::int32_t& iRows) override
    {
        iColumns = m_iColumns;
        iRows = m_iRows;
        // One grid size serves all arrays. Both outputs are written even when the result is false,
        // which is the case until a test sets m_iColumns above 0.
        return m_iColumns > 0;
    }
    void SetIconArrayCount(const char* pcForm, const char* pcArray, std::int32_t iCount) override
    {
        At(pcForm, pcArray).m_iCount = iCount;
    }
    void SetScrollRange(const char* pcForm, const char* pcScroll, std::int32_t iMax) override
    {
        At(pcForm, pcScroll).m_iScrollMax = iMax;
    }

    CallLog& m_kLog;
    std::map<std::int32_t, Box> m_kBoxes;
    std::int32_t m_iNextBox = 1;
    // A key's presence means that the form exists; its value says whether it is shown.
    std::map<std::string, bool> m_kForms;
    std::map<std::string, Control> m_kControls;
    std::int32_t m_iColumns = 0;
    std::int32_t m_iRows = 0;
};
} // namespace guildtest
