// The context menus: which entries another player's menu holds and which are greyed, the name menu's placement
// at the screen's edges, the own-character menus by party role, and what a right click takes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"

#include "CAppClientObjectLinks.h"
#include "CAppClientPartyLinks.h"
#include "CAppContextMenuSystem.h"
#include "CAppMonsterActor.h"
#include "CAppObjectRegistry.h"
#include "CAppUIManager.h"
#include "CAppUserActor.h"
#include "RegisteredTestObjects.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIMenuBar.h"
#include "UIMenuItem.h"
#include "UIPopupMenuManager.h"
#include "winuser_msg.h"

namespace
{
// Runs the real menu system against three registered objects (the avatar 1, the player 20 and the
// monster 30) and reads the result back from the UI manager's popup. PartyLinks stands in for the
// party service: it answers from m_kMembers and m_bLeader and records the target ID it is handed.
// The tests set party data and actor state flags, open a menu, then compare entry names in order.
// The menu, UI and object managers are singletons, so the fixture sets them up before a test and
// destroys them after it. Within a test ClosePopup separates the steps, so a menu left open can't
// pass for a new one.
class PartyLinks : public CAppClientPartyLinks
{
public:
    // A party exists as soon as the list holds any ID. A case with members {7} therefore puts the
    // avatar in a party although its own ID 1 is not listed.
    bool PartyHasMembers() override { return !m_kMembers.empty(); }
    bool PartyIsLeader() override { return m_bLeader; }
    bool PartyIsMember(uint32_t uiObjectID) override
    {
        for (uint32_t uiMember : m_kMembers)
            if (uiMember == uiObjectID)
                return true;
        return false;
    }
    // Succeeds for listed members only and leaves kName alone otherwise. This gives member 77 a
    // name although no object with that ID is registered.
    bool PartyFindMemberName(uint32_t uiObjectID, std::string& kName) override
    {
        if (!PartyIsMember(uiObjectID))
            return false;
        kName = "Faraway";
        return true;
    }
    void PartySetMenuTargetId(uint32_t uiObjectID) override { m_uiMenuTarget = uiObjectID; }

    std::vector<uint32_t> m_kMembers;
    bool m_bLeader = false;
    // Starts at a value that no case uses as an ID, so a target that was never reported fails the
    // comparison.
    uint32_t m_uiMenuTarget = 0xFFFFFFFFu;
};

UIRect MenuBox(int iLeft, int iTop, int iWidth, int iHeight)
{
    UIRect kRect;
    kRect.Set(int16_t(iLeft), int16_t(iTop), int16_t(iWidth), int16_t(iHeight));
    return kRect;
}

// Own-character menus, picked by role: the first opens for a party leader, the second for a plain
// member, the third for an avatar in battle without a party. The expected entry lists follow the
// order written here.
const char* const OWN_MENUS =
    "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>"
    "<menu name=\"PARTYBOSS_AVATAR\"><menuitem name=\"LOOT\"/>"
    "<menuitem name=\"SURRENDER\"/><menuitem name=\"PARTYLEAVE\"/></menu>"
    "<menu name=\"PARTY_AVATAR\"><menuitem name=\"LOOT\"/><menuitem name=\"PARTYLEAVE\"/></menu>"
    "<menu name=\"PVP_AVATAR\"><menuitem name=\"SURRENDER\"/></menu>";

// Packs a point the way mouse messages carry it, x in the low word and y in the high word: (300,
// 200) gives 200 * 65536 + 300 = 13107500. The masks keep the sign bits of a negative x out of y.
LPARAM MenuPoint(int iX, int iY)
{
    return LPARAM((iX & 0xFFFF) | ((iY & 0xFFFF) << 16));
}

class ContextMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppClientObjectLinks::Install();
        CAppPartyServices::Set(&m_kLinks);
        // The placement test computes its expected edges from 1024 and 768, so the screen size has
        // to be fixed here.
        UIObjectBase::SetScreenSize(1024, 768);
        m_pkAvatar = Add(std::make_unique<CAppAvatarActor>(1), "Me");
        // The ID and the pointer must name the same actor, the one registered as 1, because the
        // tests open the own-character menus by that ID.
        SetAvatarObjectID(1);
        SetAvatar(m_pkAvatar);
        m_pkOther = Add(std::make_unique<CAppUserActor>(20), "Other");
        Add(std::make_unique<CAppMonsterActor>(30), "Wolf");

        // Menu rows 100 x 20 in a bar 104 wide.
        NiRefPtr<UIMenuBar> spTemplate = new UIMenuBar;
        spTemplate->SetRect(MenuBox(0, 0, 104, 24));
        spTemplate->SetBaseRect(MenuBox(0, 0, 104, 24));
        NiRefPtr<UIMenuItem> spItem = new UIMenuItem;
        // An offset of 2 on each side of the 100 x 20 row gives the bar's 104 x 24.
        spItem->SetRect(MenuBox(2, 2, 100, 20));
        NiRefPtr<UIButton> spButton = new UIButton;
        spButton->SetRect(MenuBox(0, 0, 100, 20));
        spItem->SetButton(spButton);
        spTemplate->SetItemTemplate(spItem);
        UIPopupMenuManager* pkMenus = UIPopupMenuManager::GetInstance();
        pkMenus->SetMenuTemplates(spTemplate, spTemplate);
        // A failed load ends SetUp here, before m_pkMenus is set, and the test body is not run.
        ASSERT_TRUE(pkMenus->LoadFromMemory(OWN_MENUS, std::strlen(OWN_MENUS)));
        m_pkMenus = CAppContextMenuSystem::GetInstance();
    }
    void TearDown() override
    {
        CAppContextMenuSystem::DestroyInstance();
        CAppUIManager::DestroyInstance();
        UIPopupMenuManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        // The global avatar pointer is dropped before the objects are cleared, so it does not
        // outlive the actor it points to.
        SetAvatar(nullptr);
        SetAvatarObjectID(0xFFFFFFFFu);
        m_kObjects.Clear();
        CAppObjectRegistry::DestroyInstance();
        CAppClientObjectLinks::Uninstall();
        // The service points at a member of this fixture, so it has to be unset before the fixture
        // goes away.
        CAppPartyServices::Set(nullptr);
    }
    // Takes any actor type and hands ownership to m_kObjects. The returned pointer is for use only
    // and holds until TearDown clears the objects.
    template <class T> CAppObjectBase* Add(std::unique_ptr<T> spObject, const char* pcName)
    {
        CAppObjectBase* pkObject = spObject.get();
        pkObject->SetName(pcName);
        return m_kObjects.Add(std::move(spObject));
    }
    // Returns null while no UI manager exists, so a test may ask for the popup before any menu has
    // been opened.
    static UIMenuBar* Popup()
    {
        CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
        return pkUI ? NiCastTo<UIMenuBar>(pkUI->GetPopup()) : nullptr;
    }
    // The open menu's entries; a greyed one is written with a leading '-'.
    static std::vector<std::string> Entries()
    {
        std::vector<std::string> kNames;
        if (UIMenuBar* pkMenu = Popup())
            for (uint32_t i = 0; i < pkMenu->GetItemCount(); ++i)
                kNames.push_back(std::string(pkMenu->GetItem(i)->IsDisable() ? "-" : "") +
                                 pkMenu->GetItem(i)->GetItemName());
        return kNames;
    }
    void ClosePopup()
    {
        if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
            pkUI->SetPopup(nullptr);
    }

    PartyLinks m_kLinks;
    RegisteredTestObjects m_kObjects;
    CAppObjectBase* m_pkAvatar = nullptr;
    CAppObjectBase* m_pkOther = nullptr;
    CAppContextMenuSystem* m_pkMenus = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(ContextMenuTest, AnotherPlayersEntriesByPartyRoleAndBattle)
{
    struct Case
    {
        const char* m_pcName;
        int32_t m_iId;
        std::vector<uint32_t> m_kMembers;
        bool m_bLeader;
        // In these cases 32 on the other player, with the avatar leading, adds TVTREQUEST, and 2
        // greys TRADEREQUEST, PVPREQUEST, FOLLOW and USEREQUIPVIEW. The avatar's own 16 greys
        // those four and TVTREQUEST.
        uint32_t m_uiOtherFlags;
        uint32_t m_uiOwnFlags;
        Names m_kExpected;
    };
    // PARTYINVITE is there without a party or for a leader, and goes for a member who does not
    // lead. ID 77 has no registered object, so trade, duel, follow and equipment entries are
    // absent rather than greyed.
    const Case akCases[] = {
        {"no party, in sight",
         20,
         {},
         false,
         0,
         0,
         {"PARTYINVITE", "WHISPER", "FRIENDRECORD", "TRADEREQUEST", "PVPREQUEST", "FOLLOW", "USEREQUIPVIEW",
          "GUILDINVITE", "USERCUTADD"}},
        {"member who does not lead",
         20,
         {7},
         false,
         0,
         0,
         {"WHISPER", "FRIENDRECORD", "TRADEREQUEST", "PVPREQUEST", "FOLLOW", "USEREQUIPVIEW", "GUILDINVITE",
          "USERCUTADD"}},
        {"leader on another party's leader",
         20,
         {7},
         true,
         32,
         0,
         {"PARTYINVITE", "TVTREQUEST", "WHISPER", "FRIENDRECORD", "TRADEREQUEST", "PVPREQUEST", "FOLLOW",
          "USEREQUIPVIEW", "GUILDINVITE", "USERCUTADD"}},
        {"leader on an out-of-sight member",
         77,
         {77},
         true,
         0,
         0,
         {"PARTYLEADERTRUST", "FORCEDLEAVE", "WHISPER", "FRIENDRECORD", "GUILDINVITE", "USERCUTADD"}},
        {"dead target",
         20,
         {},
         false,
         2,
         0,
         {"PARTYINVITE", "WHISPER", "FRIENDRECORD", "-TRADEREQUEST", "-PVPREQUEST", "-FOLLOW", "-USEREQUIPVIEW",
          "GUILDINVITE", "USERCUTADD"}},
        {"own battle, leader on a leader",
         20,
         {7},
         true,
         32,
         16,
         {"PARTYINVITE", "-TVTREQUEST", "WHISPER", "FRIENDRECORD", "-TRADEREQUEST", "-PVPREQUEST", "-FOLLOW",
          "-USEREQUIPVIEW", "GUILDINVITE", "USERCUTADD"}},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        ClosePopup();
        m_kLinks.m_kMembers = kCase.m_kMembers;
        m_kLinks.m_bLeader = kCase.m_bLeader;
        // Both actors get their flags in every round, so a state from the case before cannot leak
        // into this one.
        m_pkOther->SetStateFlags(kCase.m_uiOtherFlags);
        m_pkAvatar->SetStateFlags(kCase.m_uiOwnFlags);
        m_pkMenus->ShowObjectMenu(kCase.m_iId, MenuPoint(300, 200));
        EXPECT_EQ(Entries(), kCase.m_kExpected);
        EXPECT_EQ(m_kLinks.m_uiMenuTarget, uint32_t(kCase.m_iId));
        ASSERT_NE(Popup(), nullptr);
        // An object menu opens with its corner exactly at the click, without the offset of 4 that
        // the name menu uses.
        EXPECT_EQ(Popup()->GetRect().m_sLeft, 300);
        EXPECT_EQ(Popup()->GetRect().m_sTop, 200);
        EXPECT_FALSE(m_pkMenus->IsFromTarget());
    }
}

TEST_F(ContextMenuTest, NameMenuPlacementAndOwnName)
{
    m_pkMenus->ShowNameMenu(20, "Other", MenuPoint(1024 - 10, 100));
    EXPECT_EQ(Entries(), (Names{"WHISPER", "FRIENDRECORD", "GUILDINVITE", "USERCUTADD", "PARTYINVITE", "FOLLOW",
                                "USEREQUIPVIEW"}));
    ASSERT_NE(Popup(), nullptr);
    // The click is at x 1014. Opened to the right, a bar 104 wide would run from 1018 to 1122,
    // past the edge at 1024, so it opens leftward and its right side lands on 1010.
    EXPECT_EQ(Popup()->GetRect().m_sRight, 1024 - 10 - 4);
    EXPECT_EQ(Popup()->GetRect().m_sTop, 104);

    // Out of sight: the four name entries only; near the bottom it opens above the cursor.
    ClosePopup();
    m_pkMenus->ShowNameMenu(55, "Gone", MenuPoint(100, 768 - 5));
    EXPECT_EQ(Entries(), (Names{"WHISPER", "FRIENDRECORD", "GUILDINVITE", "USERCUTADD"}));
    // The click at y 763 leaves no room below, so the bottom edge lies 4 above it, at 759.
    // Horizontally there is room, hence the usual left edge at 104.
    EXPECT_EQ(Popup()->GetRect().m_sBottom, 768 - 5 - 4);
    EXPECT_EQ(Popup()->GetRect().m_sLeft, 104);

    ClosePopup();
    m_pkMenus->ShowNameMenu(1, "Me", MenuPoint(100, 100));
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(ContextMenuTest, OwnCharacterMenusByPartyRole)
{
    // No party, no battle: nothing opens.
    m_pkMenus->ShowObjectMenu(1, MenuPoint(10, 10));
    EXPECT_EQ(Popup(), nullptr);

    m_kLinks.m_kMembers = {1, 7};
    m_kLinks.m_bLeader = true;
    m_pkMenus->ShowObjectMenu(1, MenuPoint(10, 10));
    // Out of a battle the leader cannot surrender.
    EXPECT_EQ(Entries(), (Names{"LOOT", "-SURRENDER", "PARTYLEAVE"}));

    ClosePopup();
    m_kLinks.m_bLeader = false;
    m_pkMenus->ShowObjectMenu(1, MenuPoint(10, 10));
    EXPECT_EQ(Entries(), (Names{"LOOT", "PARTYLEAVE"}));

    ClosePopup();
    // With the party gone, the battle flag alone decides that a menu opens.
    m_kLinks.m_kMembers.clear();
    m_pkAvatar->SetStateFlags(CAppContextMenuSystem::FLAG_BATTLE);
    m_pkMenus->ShowObjectMenu(1, MenuPoint(10, 10));
    EXPECT_EQ(Entries(), (Names{"SURRENDER"}));
}

TEST_F(ContextMenuTest, TheDemoMenuTableHoldsTheOwnCharacterMenus)
{
    UIPopupMenuManager* pkTable = UIPopupMenuManager::GetInstance();
    // Empties the table that SetUp filled, so the entries below can come only from the loaded
    // file.
    pkTable->RemoveAll();
    ASSERT_TRUE(pkTable->Load(DEMO_MENU_TABLE_PATH));
    m_kLinks.m_kMembers = {1, 7};
    m_kLinks.m_bLeader = true;
    m_pkMenus->ShowObjectMenu(1, MenuPoint(10, 10));
    EXPECT_EQ(Entries(), (Names{"LOOTINGTYPE", "PARTYLEAVE", "PARTYBREAK", "-SURRENDER"}));
    ClosePopup();
    m_kLinks.m_bLeader = false;
    m_pkMenus->ShowObjectMenu(1, MenuPoint(10, 10));
    EXPECT_EQ(Entries(), (Names{"LOOTINGTYPE", "PARTYLEAVE", "-SURRENDER"}));
    ClosePopup();
    m_kLinks.m_kMembers.clear();
    m_pkAvatar->SetStateFlags(CAppContextMenuSystem::FLAG_BATTLE);
    m_pkMenus->ShowObjectMenu(1, MenuPoint(10, 10));
    EXPECT_EQ(Entries(), (Names{"SURRENDER"}));
}

TEST_F(ContextMenuTest, RightClicksAndTargetMenus)
{
    // A monster as target: nothing opens and the menu still counts as the target's.
    m_pkMenus->ShowTargetMenu(CAppObjectRegistry::GetInstance()->GetObject(30), MenuPoint(10, 10));
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(m_pkMenus->IsFromTarget());
    // A player as target opens its menu.
    m_pkMenus->ShowTargetMenu(m_pkOther, MenuPoint(10, 10));
    EXPECT_FALSE(Entries().empty());
    ClosePopup();

    // The own information view: taken, though in no party nothing opens; elsewhere the click is left.
    NiRefPtr<UIForm> spView = new UIForm;
    spView->SetName("UID_CHARINFOVIEW");
    spView->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_CHARINFOVIEW"));
    spView->SetRect(MenuBox(100, 100, 200, 200));
    spView->SetShow(true);
    CAppUIManager::GetInstance()->AddForm(0, spView);
    // The lookup runs after the form has been added, since it has to find the view there.
    m_pkMenus->FindInfoViews();
    // The view covers 100 to 300 on both axes, so (150, 150) is inside and (20, 20) below is
    // outside. The click counts as handled even though no menu opens.
    EXPECT_TRUE(m_pkMenus->WndProc(nullptr, WM_RBUTTONDOWN, 0, MenuPoint(150, 150)));
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(m_pkMenus->WndProc(nullptr, WM_RBUTTONDOWN, 0, MenuPoint(20, 20)));
    EXPECT_FALSE(m_pkMenus->WndProc(nullptr, WM_LBUTTONDOWN, 0, MenuPoint(150, 150)));
    m_kLinks.m_kMembers = {1, 7};
    EXPECT_TRUE(m_pkMenus->WndProc(nullptr, WM_RBUTTONDOWN, 0, MenuPoint(150, 150)));
    // m_bLeader is still false, so the plain member's menu opens.
    EXPECT_EQ(Entries(), (Names{"LOOT", "PARTYLEAVE"}));
}
} // namespace
