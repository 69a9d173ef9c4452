// The demo layouts' row links: each list, tree, tab or icon control of the client's layouts whose command takes the
// chosen row, tab or slot, loaded from data/UI and clicked the way the client clicks it, hands its command that
// row (a link's own parameter would be sent as it stands, so these links carry none).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppDataItemUtil.h"
#include "CAppDataRegistry.h"
#include "CAppTreeData.h"
#include "CAppUIManager.h"
#include "UICheckButton.h"
#include "UIComboBox.h"
#include "UICommandLink.h"
#include "UIIconSet.h"
#include "UIListControl.h"
#include "UIManagersTeardown.h"
#include "UINode.h"
#include "UITabControl.h"
#include "UITreeControl.h"
#include "UIWidgetTestSupport.h"
#include "winuser.h"

namespace
{
// How the client fires the control: a left press on a list or tree row, a right press on a list row (the commerce
// list, whose row presses the inventory switches off) or an icon slot, a tab's release, and the quest tree's shift
// release after the press.
enum class Gesture
{
    ROW,
    ROW_RIGHT,
    SLOT,
    TAB,
    SHIFT_RELEASE,
};

struct RowLink
{
    const char* pcFile;
    // The object holding the control: the control itself, its combo box or its form.
    const char* pcOwner;
    const char* pcCommand;
    Gesture eGesture;
    // The row, slot or tab clicked, by place in the control.
    std::uint32_t uiPlace;
    // What the control's linked commands receive, in the order of its links (the chat lists' scroll link keeps
    // its own parameter, the bar it steps).
    std::vector<std::string> kRuns;
};

const RowLink ROW_LINKS[] = {
    {"CharInven.xml", "UID_COMMERCEITEMLIST", "CID_CURCOMMERCEINVEN", Gesture::ROW_RIGHT, 2, {"2"}},
    {"CharInven.xml", "UID_HAVEASHIP_LIST", "CID_SETSHIPPOPUPINFO", Gesture::ROW, 1, {"1"}},
    {"Chat.xml", "UID_CHAT_TAB", "CID_CHAT_UITAB", Gesture::TAB, 1, {"1"}},
    {"Chat.xml", "UID_CHATTINGWINDOW", "CID_SELECT_CHAT_LISTITEM", Gesture::ROW, 3, {"3", "UID_ALL_CHSCROLL"}},
    {"Chat.xml", "UID_WISP_CHATTINGWINDOW", "CID_SELECT_CHAT_LISTITEM", Gesture::ROW, 1, {"1", "UID_WISP_CHSCROLL"}},
    {"Chat.xml", "UID_PARTY_CHATTINGWINDOW", "CID_SELECT_CHAT_LISTITEM", Gesture::ROW, 1, {"1", "UID_PARTY_CHSCROLL"}},
    {"Chat.xml", "UID_GUILD_CHATTINGWINDOW", "CID_SELECT_CHAT_LISTITEM", Gesture::ROW, 1, {"1", "UID_GUILD_CHSCROLL"}},
    {"Chat.xml", "UID_TRADE_CHATTINGWINDOW", "CID_SELECT_CHAT_LISTITEM", Gesture::ROW, 1, {"1", "UID_TRADE_CHSCROLL"}},
    {"Commerce_price.xml", "UID_COMMERCEPRICE_COMBO", "CID_COMMERCEPRICE_AREALIST", Gesture::ROW, 1, {"1"}},
    {"Community.xml", "UID_FRIENDLIST_LISTCONTROL", "CID_FRIENDSELECTCOUNT", Gesture::ROW, 2, {"2"}},
    {"Community.xml", "UID_REFUSEPC_LISTCONTROL", "CID_FRIENDSELECTCOUNT", Gesture::ROW, 1, {"1"}},
    {"DevInclude.xml", "UID_DEV_ACTORLISTCONTROL", "CID_SELECTACTORINDEX", Gesture::ROW, 1, {"1"}},
    {"DevInclude.xml", "UID_DEV_SKILLLISTCONTROL", "CID_DEVRECVSKILLACTSUCCESS", Gesture::ROW, 2, {"2"}},
    {"GMCheat.xml", "UID_MACROSCRIPT_LISTCONTROL", "CID_CGM_CHEATSELECTINDEX", Gesture::ROW, 1, {"1"}},
    {"GMCheat.xml", "UID_MOVECHEAT_POSITION_LISTCONTROL", "CID_MGM_SELECTINDEX", Gesture::ROW, 2, {"2"}},
    {"GMItemCall.xml", "UID_LANDITEM_SHEET_LIST", "CID_SELECTLANDSECTION", Gesture::ROW, 1, {"1"}},
    {"GMItemCall.xml", "UID_SEAITEM_SHEETLIST", "CID_SELECTSEASECTION", Gesture::ROW, 2, {"2"}},
    {"GMItemCall.xml", "UID_CHAR_SHEET_LIST", "CID_SELECT_CHAR_SECTION", Gesture::ROW, 1, {"1"}},
    {"GameUIInclude_Dock.xml", "UID_DOCK_HAVESHIP_ICONARRAY", "CID_SELECTDOCKSHIP", Gesture::SLOT, 3, {"3"}},
    {"GameUIInclude_Dock.xml", "UID_DOCK_PARTWEAR_ICONSET", "CID_USEDOCKEQUIPSLOT", Gesture::SLOT, 7, {"7"}},
    {"GameUIInclude_Dock.xml", "UID_DOCKINVEN_ICONARRAY", "CID_USEDOCKINVENSLOT", Gesture::SLOT, 8, {"8"}},
    {"GameUIInclude_Port.xml", "UID_PORT_HAVESHIP_ICONARRAY", "CID_SENDSELECTSHIP", Gesture::SLOT, 2, {"2"}},
    {"GameUIInclude_Port.xml", "UID_CREWEMPLOY_LISTCONTROL", "CID_CREWSELECT", Gesture::ROW, 1, {"1"}},
    {"GameUIInclude_Top.xml", "UID_WORLDMAP_ISLAND_COMBO", "CID_WORLDMAP_ISLANDLIST", Gesture::ROW, 1, {"1"}},
    {"GameUIInclude_Top.xml", "UID_WORLDMAP_AREA_COMBO", "CID_WORLDMAP_AREALIST", Gesture::ROW, 2, {"2"}},
    {"Guild.xml", "UID_GUILDMEMBER_LISTCONTROL", "CID_SELECTGUILDMEMBER", Gesture::ROW, 1, {"1"}},
    {"Guild.xml", "UID_GUILDJOINHOPE_LISTCONTROL", "CID_GUILDSELECTCANDIDATELIST", Gesture::ROW, 2, {"2"}},
    {"Guild.xml", "UID_GUILD_EMBLEM_ARRAY", "CID_GUILD_EMBLEM_SELECT", Gesture::SLOT, 5, {"5"}},
    {"Guild.xml", "UID_GUILDGRADE_SELECT_COMBOBOX", "CID_SELECTGUILDPCINFO_CURGRADE", Gesture::ROW, 3, {"3"}},
    {"Guild.xml", "UID_GUILDLIST_LISTCONTROL", "CID_SELECTGUILDLIST", Gesture::ROW, 1, {"1"}},
    {"ItemLooting.xml", "UID_ITEMLOOTING_LIST", "CID_LOOTINGITEM", Gesture::ROW, 1, {"1"}},
    {"Mail.xml", "UID_RECVMESSAGE_WINDOW", "CID_MAILLISTSELECT", Gesture::ROW, 1, {"1"}},
    {"Mail.xml", "UID_SENTMESSAGE_WINDOW", "CID_MAILLISTSELECT", Gesture::ROW, 2, {"2"}},
    {"Mail.xml", "UID_KEEPMESSAGE_WINDOW", "CID_MAILLISTSELECT", Gesture::ROW, 1, {"1"}},
    {"OptionView.xml", "UID_OPTION_RESOLUTIONLIST", "CID_OPTIONSELECTRESOLUTION", Gesture::ROW, 2, {"2"}},
    {"PCFreeMarket.xml", "UID_FREEMARKETLIST_LISTCONTROL", "CID_SETCURSELECTMARKET", Gesture::ROW, 1, {"1"}},
    {"PCFreeMarket.xml", "UID_FREEMARKET_SELLITEM_LISTCONROL", "CID_SETCURSELECTMARKETITEM", Gesture::ROW, 2, {"2"}},
    {"PCTrade.xml", "UID_PCTRADE_AVATAR_ICONARRAY", "CID_TRADEREMOVEITEM", Gesture::SLOT, 4, {"4"}},
    // The pet command arrays count their slots from their first action.
    {"PetWindow.xml", "UID_PETACTCMD_ICONARRAY", "CID_USEPETACTCMDSLOT", Gesture::SLOT, 1, {"9"}},
    {"PetWindow.xml", "UID_PETAICMD_ICONARRAY", "CID_USEPETAICMDSLOT", Gesture::SLOT, 2, {"18"}},
    {"PetWindow.xml", "UID_PETMGRCMD_ICONARRAY", "CID_USEPETMGRCMDSLOT", Gesture::SLOT, 1, {"22"}},
    // The quest tree's two links: the press shows the row's details, the shift release adds the mark.
    {"Quest.xml", "UID_PCQUEST_TREEFORM", "CID_QUEST_PCUISHOWDATA", Gesture::ROW, 1, {"1", "1"}},
    {"Quest.xml",
     "UID_PCQUEST_TREEFORM",
     "CID_QUEST_SHIFTANDLBUTTONDOWN",
     Gesture::SHIFT_RELEASE,
     2,
     {"2", "2", "2, true", "2, true"}},
    {"Quest.xml", "UID_PCQUESTINDEX_TREEFORM", "CID_QUESTINDEX_PCUISHOWDATA", Gesture::ROW, 1, {"1"}},
    {"SelectCharacter.xml", "UID_CHARACTER_LIST", "CID_SETCURSELECTCHARACTER", Gesture::ROW, 2, {"2"}},
    {"SelectWorld_channel.xml", "UID_GROUP_LIST", "CID_SETCURSELECTGROUP", Gesture::ROW, 1, {"1"}},
    {"SelectWorld_channel.xml", "UID_WORLD_LIST", "CID_SETCURSELECTWORLD", Gesture::ROW, 2, {"2"}},
    {"ShoppingBasket.xml", "UID_SHOPBASKET_ICONARRAY", "CID_REMOVEITEMFROMBASKET", Gesture::SLOT, 6, {"6"}},
};

bool LinksTo(const UIObjectBase* pkObject, std::int32_t iCommandID)
{
    const UICommandLinkList* pkLinks = pkObject->GetCommandLinkList();
    for (std::uint32_t ui = 0; pkLinks != nullptr && ui < pkLinks->GetCount(); ++ui)
        if (pkLinks->GetAt(ui)->GetCommandID() == iCommandID)
            return true;
    return false;
}

// The object at or below pkObject (a combo box's list included) with a link to the command.
UIObjectBase* FindLinked(UIObjectBase* pkObject, std::int32_t iCommandID)
{
    if (pkObject == nullptr)
        return nullptr;
    if (LinksTo(pkObject, iCommandID))
        return pkObject;
    if (auto* pkCombo = NiCastTo<UIComboBox>(pkObject))
        if (UIObjectBase* pkFound = FindLinked(pkCombo->GetList(), iCommandID))
            return pkFound;
    if (auto* pkNode = NiCastTo<UINode>(pkObject))
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ++ui)
            if (UIObjectBase* pkFound = FindLinked(pkNode->GetChildAt(ui), iCommandID))
                return pkFound;
    return nullptr;
}

// The screen point in the middle of a rectangle given in the object's own coordinates.
LPARAM Middle(const UIObjectBase& kObject, const UIRect& kLocal)
{
    const UIRect& kScreen = kObject.GetScreenRect();
    return MAKELPARAM(kScreen.m_sLeft + (kLocal.m_sLeft + kLocal.m_sRight) / 2,
                      kScreen.m_sTop + (kLocal.m_sTop + kLocal.m_sBottom) / 2);
}

LPARAM MiddleOf(const UIObjectBase& kObject)
{
    const UIRect& kScreen = kObject.GetScreenRect();
    return MAKELPARAM((kScreen.m_sLeft + kScreen.m_sRight) / 2, (kScreen.m_sTop + kScreen.m_sBottom) / 2);
}

// Fires the control as the gesture does; a failure when the control has no such place.
void Fire(UIObjectBase& kControl, Gesture eGesture, std::uint32_t uiPlace)
{
    if (eGesture == Gesture::TAB)
    {
        auto* pkTabs = NiCastTo<UITabControl>(&kControl);
        ASSERT_NE(pkTabs, nullptr);
        UICheckButton* pkTab = pkTabs->GetTab(uiPlace);
        ASSERT_NE(pkTab, nullptr);
        pkTabs->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, MiddleOf(*pkTab));
        return;
    }
    if (eGesture == Gesture::SLOT)
    {
        auto* pkSet = NiCastTo<UIIconSet>(&kControl);
        ASSERT_NE(pkSet, nullptr);
        const UIRect* pkSlot = pkSet->GetSlotRect(uiPlace);
        ASSERT_NE(pkSlot, nullptr);
        pkSet->OnRButtonDown(nullptr, WM_RBUTTONDOWN, 0, Middle(kControl, *pkSlot));
        return;
    }
    if (auto* pkTree = NiCastTo<UITreeControl>(&kControl))
    {
        const UIRect* pkRow = pkTree->GetRowRect(uiPlace);
        ASSERT_NE(pkRow, nullptr);
        const LPARAM lParam = Middle(kControl, *pkRow);
        pkTree->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, lParam);
        if (eGesture == Gesture::SHIFT_RELEASE)
            pkTree->OnLButtonUp(nullptr, WM_LBUTTONUP, MK_SHIFT, lParam);
        return;
    }
    auto* pkList = NiCastTo<UIListControl>(&kControl);
    ASSERT_NE(pkList, nullptr);
    const UIRect* pkRow = pkList->GetRowRect(uiPlace);
    ASSERT_NE(pkRow, nullptr);
    if (eGesture == Gesture::ROW_RIGHT)
        pkList->OnRButtonDown(nullptr, WM_RBUTTONDOWN, 0, Middle(kControl, *pkRow));
    else
        pkList->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Middle(kControl, *pkRow));
}

class LayoutRowLinksTest : public UIWidgetTest
{
protected:
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        UIObjectBase::SetScreenSize(1024, 768);
        CreateDataRegistries();
        // The quest trees' lines: one open node over four quests.
        for (const char* pcTree : {"DID_QUEST_TREELIST", "DID_QUEST_TREEINDEX"})
        {
            auto* pkTree = AppDataItemUtil::Make<CAppTreeData>(pcTree, eTREEDATA);
            ASSERT_NE(pkTree, nullptr);
            auto* pkLayout = new CAppStructLayout;
            pkLayout->AddMember(eBOOL);
            pkLayout->AddMember(eSTRING);
            pkTree->SetLayout(pkLayout);
            CAppTreeNodeData* pkNode = pkTree->AddNode();
            pkNode->SetHeaderBool(0, true);
            pkNode->SetHeaderString(1, "Town", 1, 1, 1, 1);
            pkNode->SetExpanded(true);
            for (const char* pcQuest : {"Letters", "Rats", "Nets", "Lamps"})
            {
                CAppStructData* pkRow = pkNode->AddRow();
                pkRow->SetBool(0, false);
                pkRow->SetString(1, pcQuest);
            }
            pkTree->Notify(0, 0, nullptr);
        }
    }
    void TearDown() override
    {
        DestroyUIManagers();
        DestroyDataRegistries();
        UIWidgetTest::TearDown();
    }
};
} // namespace

TEST_F(LayoutRowLinksTest, EachRowLinkOfTheDemoLayoutsHandsItsCommandTheClickedRow)
{
    for (const RowLink& kCase : ROW_LINKS)
    {
        SCOPED_TRACE(testing::Message() << kCase.pcFile << " " << kCase.pcOwner << " " << kCase.pcCommand);
        // The table's commands and the scroll command record what they are given; the layout keeps links to them
        // only.
        RecordingCommands kCommands({"CID_UISCROLLPOSITION"});
        for (const RowLink& kCommand : ROW_LINKS)
            if (kCommands.ID(kCommand.pcCommand) < 0)
                CAppCommandManager::GetInstance()->Register(kCommand.pcCommand, new CmdRecord);
        CAppUIManager* pkUI = CAppUIManager::GetInstance();
        ASSERT_TRUE(pkUI->LoadLayout((std::string(TALUVESTA_SOURCE_ROOT) + "/data/UI/" + kCase.pcFile).c_str(), 2));
        UIObjectBase* pkControl = FindLinked(pkUI->FindObject(kCase.pcOwner), kCommands.ID(kCase.pcCommand));
        ASSERT_NE(pkControl, nullptr);
        Fire(*pkControl, kCase.eGesture, kCase.uiPlace);
        EXPECT_EQ(kCommands.Run(), kCase.kRuns);
        DestroyUIManagers();
    }
}
