// Fuzzes the party, friends and head notices: a message of the party (11), friend (26), download (17), chat (9) or
// battle application (25) family through the network manager's handler table, with the party system, the
// community system and the head notice board installed (the friend family's services forward to the community
// system as the client's friend link does; the chat family's head notices reach the board), and the commands the
// handlers post run. The party's mini views are bound: a template layout of the panel's controls (written into the
// working folder) is cloned for every member into UI layer 4. Afterwards every member, its panel, line-up, friend,
// refused name and pending request is used, and the community's request boxes count down to their refusal.
//
// Input: byte 0 picks the family (its value modulo 5), byte 1 the subtype, the rest is the payload.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <Win32Detail.h>
#include <windows.h>

#include "AppGameAccessors.h"
#include "CAppChatGameServicesStub.h"
#include "CAppCommandQueue.h"
#include "CAppCommunityServices.h"
#include "CAppCommunitySystem.h"
#include "CAppDataRegistry.h"
#include "CAppFriendMsgProtocolManager.h"
#include "CAppFriendNetServices.h"
#include "CAppHeadNoticeBoardSystem.h"
#include "CAppHeadNoticeServices.h"
#include "CAppNetworkManager.h"
#include "CAppPartySystem.h"
#include "CAppPathManager.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "UIForm.h"
#include "UILayer.h"

namespace
{
// Writes to a volatile must be carried out, so whatever is added here has to be computed first.
// The total itself has no meaning.
volatile std::size_t g_stPartySink = 0;

// Reads each character, not just the length, so that a memory checker notices text whose storage
// is no longer valid. The cast keeps bytes above 127 from being added as negative numbers.
void UseText(const std::string& kText)
{
    for (const char c : kText)
        g_stPartySink = g_stPartySink + static_cast<std::uint8_t>(c);
}

// The mini view's controls by their names, without pictures.
const char* const MINIVIEW_LAYOUT =
    "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<class name=\"UIForm\"><BaseInfo ltwh=\"8, 140, 180, 64\" "
    "show=\"FALSE\" />"
    "<class name=\"UIStaticImage\"><BaseInfo name=\"CharFace\" ltwh=\"4, 4, 44, 44\" /></class>"
    "<class name=\"UIStaticImage\"><BaseInfo name=\"ShipFace\" ltwh=\"4, 4, 44, 44\" /></class>"
    "<class name=\"UIStaticImage\"><BaseInfo name=\"BossImage\" ltwh=\"36, 36, 16, 16\" /></class>"
    "<class name=\"UIStaticText\"><BaseInfo name=\"Name\" ltwh=\"54, 2, 90, 16\" /></class>"
    "<class name=\"UIStaticText\"><BaseInfo name=\"Level\" ltwh=\"146, 2, 30, 16\" /></class>"
    "<class name=\"UIProgressBar\"><BaseInfo name=\"HPRate\" ltwh=\"54, 20, 120, 8\" /></class>"
    "<class name=\"UIProgressBar\"><BaseInfo name=\"DurRate\" ltwh=\"54, 20, 120, 8\" /></class>"
    "<class name=\"UIProgressBar\"><BaseInfo name=\"MPRate\" ltwh=\"54, 30, 120, 8\" /></class>"
    "<class name=\"UIStateImage\"><BaseInfo name=\"PartyBattleOk\" ltwh=\"160, 44, 16, 16\" /></class>"
    "<class name=\"UIIconArray\"><BaseInfo name=\"BUF\" ltwh=\"54, 42, 100, 10\" /><IconSizeInfo size=\"10\" />"
    "<IconArrayInfo column=\"10\" row=\"1\" itemcolgap=\"0\" itemrowgap=\"0\" startindex=\"0\" /></class>"
    "<class name=\"UIIconArray\"><BaseInfo name=\"DEBUF\" ltwh=\"54, 53, 100, 10\" /><IconSizeInfo size=\"10\" />"
    "<IconArrayInfo column=\"10\" row=\"1\" itemcolgap=\"0\" itemrowgap=\"0\" startindex=\"0\" /></class>"
    "<class name=\"UIButton\"><BaseInfo name=\"PartyMenu\" ltwh=\"4, 50, 44, 12\" /></class></class>\n";

// The party battle's two windows: the line-up's six rows a side and its buttons, the count window's four texts.
std::string BattleLayout()
{
    // The text holds two root forms one after the other. This one stays open while the rows and
    // buttons are appended.
    std::string kXml = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<class name=\"UIForm\"><BaseInfo "
                       "id=\"UID_PARTYBATTLE_VIEW\" ltwh=\"0, 0, 400, 270\" show=\"FALSE\" />";
    // Two sides of six rows with four controls each make 48 controls, named by side, kind and row,
    // such as "MyPartyName0" or "OppPartyLevelText5". The line-up check in the test function
    // builds the PartyName names the same way, so the two must change together.
    for (const char* pcSide : {"My", "Opp"})
        for (int i = 0; i < 6; ++i)
        {
            const std::string kRow = std::to_string(i);
            kXml += std::string("<class name=\"UIStaticText\"><BaseInfo name=\"") + pcSide + "PartyName" + kRow +
                    "\" ltwh=\"0, 0, 100, 16\" /></class><class name=\"UIStaticText\"><BaseInfo name=\"" + pcSide +
                    "PartyLevelText" + kRow +
                    "\" ltwh=\"0, 0, 30, 16\" /></class><class name=\"UIStaticImage\">"
                    "<BaseInfo name=\"" +
                    pcSide + "PartyCharImg" + kRow +
                    "\" ltwh=\"0, 0, 28, 28\" /></class>"
                    "<class name=\"UIStaticImage\"><BaseInfo name=\"" +
                    pcSide + "ParyPvpBackGround" + kRow + "\" ltwh=\"0, 0, 188, 32\" /></class>";
        }
    // Adds the two buttons, closes the line-up form and opens the count window, which the return
    // statement closes after its four texts.
    kXml += "<class name=\"UIButton\"><BaseInfo name=\"UID_PARTYBATTL_OK_BT\" ltwh=\"0, 0, 70, 22\" /></class>"
            "<class name=\"UIButton\"><BaseInfo name=\"UID_PARTYBATTL_CANCEL_BT\" ltwh=\"0, 0, 70, 22\" /></class>"
            "</class>\n<class name=\"UIForm\"><BaseInfo id=\"UID_PARTYBATTLE_TEXT\" ltwh=\"0, 0, 160, 24\" "
            "show=\"FALSE\" />";
    for (const char* pcText : {"MyParyCurCnt", "MyParyMaxCnt", "OppParyCurCnt", "OppParyMaxCnt"})
        kXml += std::string("<class name=\"UIStaticText\"><BaseInfo name=\"") + pcText +
                "\" ltwh=\"0, 0, 24, 16\" /></class>";
    return kXml + "</class>\n";
}

// The community window's tabs with their counts and list controls of eight rows, without pictures.
std::string CommunityLayout()
{
    // A friend row consists of six unnamed texts, whereas a refused row below has just one.
    std::string kFriendRow;
    for (int i = 0; i < 6; ++i)
        kFriendRow += "<class name=\"UIStaticText\"><BaseInfo ltwh=\"0, 0, 40, 18\" /></class>";
    // Builds one tab: a form holding the count text and a list control linked to its data item.
    // Eight items at a gap of 22 fill the control's height exactly, 8 * 22 = 176.
    const auto Pane =
        [](const char* pcPane, const char* pcCount, const char* pcList, const char* pcData, const std::string& kRow)
    {
        // The first literal is made a std::string because two character pointers cannot be joined
        // with +.
        return std::string("<class name=\"UIForm\"><BaseInfo id=\"") + pcPane +
               "\" ltwh=\"0, 50, 300, 250\" /><class name=\"UIStaticText\"><BaseInfo name=\"" + pcCount +
               "\" ltwh=\"0, 0, 30, 18\" /></class><class name=\"UIListControl\"><BaseInfo id=\"" + pcList +
               "\" ltwh=\"0, 40, 272, 176\" /><ListControlInfo maxitem=\"8\" itemgap=\"22\" /><DataLinkInfo id=\"" +
               pcData +
               "\" type=\"eSTRUCTLIST\" /><class name=\"UIListItem\"><BaseInfo ltwh=\"0, 0, 272, 20\" />"
               "<SubItem>" +
               kRow + "</SubItem></class></class></class>";
    };
    // Both tabs are children of the one window, which the last closing tag ends. The data ids
    // given here are the ones the test function later looks up in the registry.
    return "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<class name=\"UIForm\"><BaseInfo id=\"UID_COMMUNITYVIEW\" "
           "ltwh=\"0, 0, 300, 300\" show=\"FALSE\" />" +
           Pane("UID_COMMUNITY_TABPANE", "CURFIRENDNUM", "UID_FRIENDLIST_LISTCONTROL", "DID_FRIEND_FRIENDLISTDATA",
                kFriendRow) +
           Pane("UID_REFUSELIST_TABPANEPAGE", "CUTUSERCOUNT", "UID_REFUSEPC_LISTCONTROL", "DID_FRIEND_CUTUSERLISTDATA",
                "<class name=\"UIStaticText\"><BaseInfo ltwh=\"0, 0, 100, 18\" /></class>") +
           "</class>\n";
}

// Answers at once with OK, so that a message box raised during a run does not wait for a user.
int SilentPartyBox(HWND, const char*, const char*, UINT)
{
    return IDOK;
}

// The community's and the board's outside answers: everything handed over is used; no object is a player.
class PartyFuzzServices : public CAppCommunityServices, public CAppHeadNoticeServices, public CAppChatGameServicesStub
{
public:
    // The key becomes a std::string on the way into UseText, so it must not be null.
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        UseText(pcKey);
        for (const std::string& kArg : kArgs)
            UseText(kArg);
    }
    // Takes the same path as a message, so a box's key and arguments are read in full as well.
    void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs) override { ShowMessage(pcKey, kArgs); }
    void OpenRequestBox(const std::string& kName) override { UseText(kName); }
    void CloseRequestBox(const std::string& kName) override { UseText(kName); }
    bool SendFriendRequest(const std::string& kName) override
    {
        UseText(kName);
        return true;
    }
    // Reports the answer as sent whatever the numbers are; adding them to the sink is their only
    // use.
    bool SendFriendAnswer(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC) override
    {
        g_stPartySink = g_stPartySink + uiA + uiB + uiC;
        return true;
    }
    // Slot 255 is reported as a failed send and the others as sent, so the payload decides which
    // outcome the caller sees. SendRefuseDelete follows the same rule.
    bool SendDeleteFriend(std::uint8_t ucSlot) override { return ucSlot != 255; }
    bool SendRefuseAdd(const std::string& kName) override { return !kName.empty(); }
    bool SendRefuseDelete(std::uint8_t ucSlot) override { return ucSlot != 255; }
    bool GetAvatarName(std::string& kName) override
    {
        kName = "Moon";
        return true;
    }
    std::string GetClassName(std::uint32_t uiClass) override { return std::to_string(uiClass); }
    void StartWhisper(const std::string& kName) override { UseText(kName); }
    void OpenMailTo(const std::string& kName) override { UseText(kName); }
    // Asks the real party system, so the answer follows the party that the messages have built up
    // so far.
    bool PartyHasMembers() override { return CAppPartySystem::GetInstance()->HasMembers(); }
    // Two equal numbers make the invitation fail; the flag plays no part.
    bool SendPartyInvite(bool, std::uint32_t uiA, std::uint32_t uiB) override { return uiA != uiB; }
    bool IsPartyLeader() override { return CAppPartySystem::GetInstance()->IsLeader(); }
    // A single '!' makes a text count as filtered, so an input can reach either answer by changing
    // one character.
    bool IsFilteredText(const std::string& kText) override { return kText.find('!') != std::string::npos; }
    // The text is read before the result is decided, so type 0, the one reported as failed, has
    // its text read too.
    bool SendNotice(std::uint8_t ucType, const std::string& kText) override
    {
        UseText(kText);
        return ucType != 0;
    }
    bool SendCloseNotice() override { return true; }
    // Returns the id that LLVMFuzzerInitialize sets, 2002.
    std::uint32_t GetAvatarID() override { return GetAvatarObjectID(); }
    // The text is still read although the answer is that no balloon was shown.
    bool ShowBalloon(std::uint32_t, const std::string& kText, std::int32_t, bool) override
    {
        UseText(kText);
        return false;
    }
    bool HideBalloon(std::uint32_t) override { return false; }
    void RefoldShownBalloons() override {}
    void ShowEditor(bool) override {}

    // The chat family's head notices go to the board.
    void OnHeadNoticeAccepted() override { CAppHeadNoticeBoardSystem::GetInstance()->ShowOwnNotice(); }
    void ShowHeadNotice(std::uint8_t ucType, std::uint32_t uiObjectID, const char* pcText) override
    {
        // A null text is passed on as an empty one.
        CAppHeadNoticeBoardSystem::GetInstance()->ShowNotice(ucType, uiObjectID, pcText ? pcText : "");
    }
    void HideHeadNotice(std::uint32_t uiObjectID) override
    {
        CAppHeadNoticeBoardSystem::GetInstance()->RemoveNotice(uiObjectID);
    }
};

// The friend family's answers forwarded to the community system, as the client's friend link does.
class PartyFuzzFriendLinks : public CAppFriendNetServices
{
public:
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        UseText(pcKey);
        for (const std::string& kArg : kArgs)
            UseText(kArg);
    }
    void ShowResult(std::uint32_t uiResult) override { Community()->ShowFriendError(uiResult); }
    void AddRequest(const CAppFriendRequest& kRequest) override
    {
        // The two numbers change from unsigned to signed here, so 0xFFFFFFFF arrives as -1.
        Community()->OnFriendRequest(static_cast<std::int32_t>(kRequest.m_uiA),
                                     static_cast<std::int32_t>(kRequest.m_uiB), kRequest.m_kName);
    }
    void AddFriend(const CAppFriendRecord& kRecord) override
    {
        // The arguments do not follow the record's order: the second of the 32-bit values goes
        // before the first, so {5, 7} is passed as 7, 5. The third byte counts as true for any
        // value but 0.
        Community()->AddFriend(kRecord.m_kName, kRecord.m_aucValues[0], kRecord.m_aucValues[1], kRecord.m_uiAfterName,
                               kRecord.m_aucValues[2] != 0, kRecord.m_ucSlot,
                               static_cast<std::int32_t>(kRecord.m_auiValues[1]),
                               static_cast<std::int32_t>(kRecord.m_auiValues[0]));
    }
    void RemoveFriend(std::uint8_t ucSlot) override { Community()->OnFriendRemoved(ucSlot); }
    void SetFriendState(std::uint8_t ucSlot, bool bOnline, std::uint32_t uiObject, std::uint32_t uiSecond,
                        std::uint8_t ucQuiet) override
    {
        // Both calls take uiSecond ahead of uiObject, the reverse of this method's own parameters.
        // The quiet flag is passed on for a friend coming online and dropped for one going
        // offline.
        if (bOnline)
            Community()->OnFriendOnline(ucSlot, static_cast<std::int32_t>(uiSecond),
                                        static_cast<std::int32_t>(uiObject), ucQuiet != 0);
        else
            Community()->OnFriendOffline(ucSlot, static_cast<std::int32_t>(uiSecond),
                                         static_cast<std::int32_t>(uiObject));
    }
    void SetFriendLocation(std::uint8_t ucSlot, std::uint32_t uiLevelSlot, std::uint8_t ucLevel) override
    {
        Community()->OnFriendLevel(ucSlot, uiLevelSlot, ucLevel);
    }
    void AddCut(const std::string& kName, std::uint8_t ucSlot) override { Community()->AddRefused(kName, ucSlot); }
    void RemoveCut(std::uint8_t ucSlot) override { Community()->OnRefusedRemoved(ucSlot); }
    void RenameFriend(std::uint32_t uiKey, const std::string& kName) override
    {
        Community()->OnRenamed(static_cast<std::int32_t>(uiKey), kName);
    }

private:
    // Fetched anew on each call, so no pointer to the system is kept here.
    static CAppCommunitySystem* Community() { return CAppCommunitySystem::GetInstance(); }
};
} // namespace

// libFuzzer calls this once, before the first input. The setup then serves the whole process: the
// test function destroys nothing but the command queue, so party, community and board state can
// carry over from one input to the next.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    // Installed before the layouts are loaded and the windows bound, so a box raised during those
    // steps is answered too.
    detail::SetMessageBoxHook(SilentPartyBox);
    CAppDataRegistry::GetInstance();
    CAppNetworkManager::Create();
    SetAvatarObjectID(2002);
    // The mini view template in the working folder, which the party system reads on its first member.
    CAppPathManager::Create();
    // The layouts are written to the working folder, which therefore has to be writable; files of
    // the same names there are overwritten.
    const std::string kFolder = std::filesystem::current_path().string() + "/";
    std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s", kFolder.c_str());
    std::ofstream(kFolder + "PartyMiniview.xml") << MINIVIEW_LAYOUT;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadLayout opens it. A named stream would still be open at that point.
    std::ofstream(kFolder + "PartyBattle.xml") << BattleLayout();
    // The battle windows go into layer 3 and the community window into layer 2. Layer 4 has to
    // stay free for the members' panels, because the test function compares its form count with
    // the number of members.
    CAppUIManager::GetInstance()->LoadLayout((kFolder + "PartyBattle.xml").c_str(), 3);
    std::ofstream(kFolder + "Community.xml") << CommunityLayout();
    CAppUIManager::GetInstance()->LoadLayout((kFolder + "Community.xml").c_str(), 2);
    // Has to follow the loading of Community.xml, whose windows it binds. A failure here comes
    // from the setup and not from an input, so it stops the process before fuzzing begins.
    if (!CAppCommunitySystem::GetInstance()->BindWindows())
        __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    // Both service objects are static because pointers to them stay installed after this call
    // returns.
    static PartyFuzzServices s_kServices;
    static PartyFuzzFriendLinks s_kFriendLinks;
    // Byte 0 picks by position: 7 gives 7 % 5 = 2, which is family 17. Reordering or extending the
    // list would change the meaning of inputs already collected.
    static const std::int32_t s_aiFamilies[] = {11, 26, 17, 9, 25};
    // Bytes 0 and 1 are both read below. An input of exactly two bytes is accepted and gives a
    // payload of length 0.
    if (stSize < 2)
        return 0;
    CAppChatGameServices::Set(&s_kServices);
    CAppFriendMsgProtocolManager::SetServices(&s_kFriendLinks);
    CAppCommunitySystem::GetInstance()->SetServices(&s_kServices);
    CAppHeadNoticeBoardSystem::GetInstance()->SetServices(&s_kServices);
    // Dispatched only after the services are set, since handlers call into them. The payload
    // points straight into the fuzzer's buffer and has no terminating zero, so its length is the
    // only bound a handler has.
    CAppNetworkManager::GetInstance()->DispatchMessage(0, 0, s_aiFamilies[pucData[0] % 5], pucData[1],
                                                       reinterpret_cast<const char*>(pucData + 2),
                                                       static_cast<std::uint32_t>(stSize - 2));
    // What the handlers posted runs as on the next idle pass (a member's battle readiness).
    if (CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstancePointer())
    {
        pkQueue->Swap();
        pkQueue->ExecuteLane0();
        pkQueue->ExecuteLane1();
        // Destroying the queue after both lanes have run keeps commands from reaching the next
        // input.
        CAppCommandQueue::DestroyInstance();
    }

    // Everything kept is used.
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    // Gathers sizes and values from here to the end, where the total goes into the volatile sink
    // and so keeps these reads alive.
    std::size_t stSum = static_cast<std::uint32_t>(pkParty->GetPartyID()) + pkParty->GetLootLabel().size();
    // Every member has its own panel in layer 4, in the column's row of its place; no panel is left behind.
    const UILayer* pkPanels = CAppUIManager::GetInstance()->GetLayer(CAppPartyMember::PANEL_LAYER);
    // A panel that outlived its member would make the count too high. Together with the loop
    // below, which wants each panel in this layer and on a row of its own, equal counts pair
    // members and panels one to one.
    if (!pkPanels || pkPanels->GetFormCount() != pkParty->GetMembers().size())
        __builtin_trap();
    // Counts rows in the order in which the member map is walked, so a panel's place depends on
    // its member's position there and not on its id.
    std::int32_t iRow = 0;
    for (const auto& [uiID, pkMember] : pkParty->GetMembers())
    {
        if (pkMember->GetMemberID() != uiID || pkMember->GetBuffIcons().size() > CAppPartyMember::MAX_BUFF_ICONS)
            __builtin_trap(); // a member is found under its own id; ten icons at most
        const UIForm* pkPanel = pkMember->GetPanel();
        // The 140 is the top edge given in MINIVIEW_LAYOUT and has to change with it: the first
        // member sits at 140, the second one row height lower. iRow advances inside the last test,
        // which is reached whenever the first two have not already led to the trap.
        if (!pkPanel || !pkPanels->Contains(pkPanel) ||
            pkPanel->GetPos().y != 140 + CAppPartySystem::MINIVIEW_ROW_HEIGHT * iRow++)
            __builtin_trap();
        // Reading the record's last byte touches its far end, which a record shorter than
        // RECORD_SIZE would not have.
        stSum += pkMember->GetName().size() + pkMember->GetMapCode().size() + pkMember->GetBuffs().size() +
                 pkMember->GetLevelText().size() + pkMember->GetRecord()[CAppPartyMember::RECORD_SIZE - 1];
    }
    // The point is the top left corner of the first panel's face: the panel starts at 8, 140 and
    // the face lies at 4, 4 inside it, which gives 12, 144. An empty party is skipped, as there is
    // no first member to compare with.
    if (!pkParty->GetMembers().empty() &&
        (!CAppPartySystem::GetInstance()->SelectMemberAt(12, 144) ||
         pkParty->GetSelectedMember() != static_cast<std::int32_t>(pkParty->GetMembers().begin()->first)))
        __builtin_trap(); // the first row's face selects the first member
    // The line-up window shows a side's row exactly when a record stands in it.
    UIForm* pkLineUp = CAppUIManager::GetInstance()->FindForm("UID_PARTYBATTLE_VIEW");
    if (!pkLineUp)
        __builtin_trap();
    for (const CAppPartySystem::BattleSide* pkSide : {&pkParty->GetOwnSide(), &pkParty->GetOpponentSide()})
    {
        // Checked before the records are walked below, where the count serves as the loop's limit.
        if (pkSide->m_iCount > static_cast<std::int32_t>(CAppPartySystem::BATTLE_SLOTS))
            __builtin_trap();
        // The side is told by its address, and the result is the prefix of its controls' names in
        // BattleLayout.
        const std::string kSide = pkSide == &pkParty->GetOwnSide() ? "My" : "Opp";
        for (std::int32_t iSlot = 0; iSlot < static_cast<std::int32_t>(CAppPartySystem::BATTLE_SLOTS); ++iSlot)
        {
            const std::int32_t iRecord = pkSide->m_aiWindowSlots[iSlot];
            // A window slot holds the index of a record, or a negative number for an empty row.
            // With a count of 0 only negative slots pass.
            if (iRecord >= pkSide->m_iCount)
                __builtin_trap();
            const UIObjectBase* pkName = pkLineUp->FindChild((kSide + "PartyName" + std::to_string(iSlot)).c_str());
            // Visibility is compared only for a side that has records; the rows of a side without
            // them are left unchecked. A row for which the layout has no name control is passed
            // over.
            if (pkName && pkSide->m_iCount > 0 && pkName->IsShow() != (iRecord >= 0))
                __builtin_trap();
        }
        for (std::int32_t i = 0; i < pkSide->m_iCount; ++i)
            stSum += pkSide->m_akRecords[i].m_kName.size();
    }
    CAppCommunitySystem* pkCommunity = CAppCommunitySystem::GetInstance();
    for (const CAppFriendEntry& kEntry : pkCommunity->GetFriends())
        stSum += kEntry.m_kName.size() + kEntry.m_kLandLevel.size() + kEntry.m_kSeaLevel.size();
    for (const CAppFriendEntry& kEntry : pkCommunity->GetRefused())
        stSum += kEntry.m_kName.size();
    // Pending requests have to be read here, before the Update call further down lets them run
    // out.
    for (const CAppFriendRequestEntry& kEntry : pkCommunity->GetPendingRequests())
        stSum += kEntry.m_kName.size();
    // Each tab drawn: the friends' rows alone, the refused names padded to the control's eight rows, the scroll range
    // past the rows shown.
    UIForm* pkWindow = pkCommunity->GetWindow();
    if (!pkWindow)
        __builtin_trap();
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    // The friends' tab, 0, comes last so that it is the current one when a row is selected after
    // the loop.
    for (const std::int32_t iTab : {1, 0})
    {
        pkCommunity->SetTab(iTab);
        const std::size_t stCount = iTab == 0 ? pkCommunity->GetFriends().size() : pkCommunity->GetRefused().size();
        // The cast does not check the type, so these ids must belong to list data. A null result
        // stays null through it and is caught below.
        const auto* pkRows = static_cast<const CAppStructListData*>(
            pkRegistry->Find(iTab == 0 ? "DID_FRIEND_FRIENDLISTDATA" : "DID_FRIEND_CUTUSERLISTDATA"));
        std::uint32_t uiMin = 0, uiMax = 0, uiStep = 0;
        pkRegistry->Find(iTab == 0 ? "DID_FRIENDLISTRANGE" : "DID_REFUSEPCLISTRANGE")->GetRange(uiMin, uiMax, uiStep);
        // Three refused names give 8 rows and a range end of 0, while eleven give 11 rows and an
        // end of 11 - 8 = 3. Three friends give just 3 rows, as that list is not padded.
        const std::size_t stRows = iTab == 0 ? stCount : std::max<std::size_t>(stCount, 8);
        if (!pkRows || static_cast<std::size_t>(pkRows->GetCount()) != stRows ||
            uiMax != (stCount > 8 ? stCount - 8 : 0))
            __builtin_trap();
    }
    // Row 0 is selected even when there are no friends, so the two calls that follow are also
    // tried without an entry behind the selection.
    pkCommunity->SelectRow(0);
    pkCommunity->InviteSelectedToParty();
    pkCommunity->MailToSelected();
    // A single step one second longer than a box lasts, so that a request which arrived with this
    // very input expires as well.
    pkCommunity->Update(CAppCommunitySystem::REQUEST_BOX_SECONDS + 1.0f);
    if (!pkCommunity->GetPendingRequests().empty())
        __builtin_trap(); // every request box has run out
    stSum += CAppHeadNoticeBoardSystem::GetInstance()->IsActive() ? 1 : 0;
    g_stPartySink = g_stPartySink + stSum;
    return 0;
}
