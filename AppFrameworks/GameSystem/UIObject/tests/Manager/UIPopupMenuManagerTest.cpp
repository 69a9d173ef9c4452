/*
 * Tests how UIPopupMenuManager turns an XML table into menu definitions and those into menu
 * controls, and how UIButtonMenuManager fills a bound form with buttons. A table is loaded first,
 * then templates are set, and CreateMenu builds a menu from both. The helpers make small templates
 * with known sizes, so that heights and places can be worked out by hand. One test builds the same
 * menus a second way, through AddItem, and compares the two control trees. The fixture supplies a
 * recorded command and a string table with a single text, and destroys both managers after each
 * test.
 */
#include <string>
#include <vector>

#include "CAppStringTable.h"
#include "UIButton.h"
#include "UIButtonMenuManager.h"
#include "UICheckButton.h"
#include "UICommandLink.h"
#include "UILayer.h"
#include "UIMenuBar.h"
#include "UIMenuItem.h"
#include "UIPopupMenuManager.h"
#include "UIRadioButton.h"
#include "UIStaticText.h"
#include "UIWidgetTestSupport.h"

namespace
{
UIRect PopupRect(int iLeft, int iTop, int iWidth, int iHeight)
{
    UIRect kRect;
    // The casts sit here so that callers can pass plain int sums without narrowing at each call.
    kRect.Set(static_cast<std::int16_t>(iLeft), static_cast<std::int16_t>(iTop), static_cast<std::int16_t>(iWidth),
              static_cast<std::int16_t>(iHeight));
    return kRect;
}

// A static text in the test face, so that it keeps its text.
NiRefPtr<UIStaticText> FacedText()
{
    // The font is added before SetFont asks for it by the same face and size.
    CAppFontManager::GetInstance()->AddFont(TestFace(), 12, 512);
    NiRefPtr<UIStaticText> spText = new UIStaticText;
    spText->SetFont(TestFace(), 12);
    return spText;
}

// A button of the size with a caption.
NiRefPtr<UIButton> CaptionedButton(const UIRect& kRect)
{
    NiRefPtr<UIButton> spButton = new UIButton;
    // The state pictures get the size of the rectangle, so picture and button cover the same area.
    spButton->SetStateImage(ButtonPictures(kRect.GetWidth(), kRect.GetHeight()));
    spButton->SetRect(kRect);
    spButton->SetCaption(FacedText());
    return spButton;
}

// A menu template whose rows are 100 x 20 at (2, 2).
NiRefPtr<UIMenuBar> MenuTemplate()
{
    NiRefPtr<UIMenuBar> spBar = new UIMenuBar;
    spBar->SetRect(PopupRect(0, 0, 104, 24));
    spBar->SetBaseRect(PopupRect(0, 0, 104, 24));
    NiRefPtr<UIMenuItem> spItem = new UIMenuItem;
    // The row leaves a margin of 2 on each side of the 104 x 24 bar. A menu of n rows is therefore
    // 4 + 20 * n high, for example 64 for three rows.
    spItem->SetRect(PopupRect(2, 2, 100, 20));
    spItem->SetButton(CaptionedButton(PopupRect(0, 0, 100, 20)));
    spBar->SetItemTemplate(spItem);
    return spBar;
}

// Each entry stands for one case: a name with a text, a name without one, an unknown command, a
// submenu with a further level inside, a foreign element among the items, a repeated menu name, a
// menu without a name and a top element that is no menu. PLAYER and MONSTER are the two menus that
// remain.
const char* const MENU_TABLE = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>"
                               "<menu name=\"PLAYER\">"
                               "  <menuitem name=\"WHISPER\" id=\"CID_MENU\" data=\"w\"/>"
                               "  <menuitem name=\"NOTEXT\" id=\"CID_UNKNOWN\"/>"
                               "  <menuitem name=\"PARTY\"><sub>"
                               "    <menuitem name=\"INVITE\" id=\"CID_MENU\" data=\"i\"><deeper>"
                               "      <menuitem name=\"TOO_DEEP\"/></deeper></menuitem>"
                               "  </sub></menuitem>"
                               "  <other name=\"IGNORED\"/>"
                               "</menu>"
                               "<menu name=\"MONSTER\"><menuitem name=\"OLD\"/></menu>"
                               "<menu name=\"MONSTER\"><menuitem name=\"ATTACK\"/></menu>"
                               "<menu><menuitem name=\"NAMELESS\"/></menu>"
                               "<list name=\"NOTAMENU\"/>";

const char* CaptionOf(UIMenuItem* pkItem)
{
    return pkItem && pkItem->GetCaption() ? pkItem->GetCaption()->GetText() : "(none)";
}

// Every place, id and text of two built controls and what they hold are the same.
void ExpectSameControl(const UIObjectBase* pkBuilt, const UIObjectBase* pkReference, const std::string& kPath)
{
    // The path grows with each level, as in "plain MANY/child0/button", and tells which control of
    // the tree a failure belongs to.
    SCOPED_TRACE(kPath);
    // A failed ASSERT leaves this call alone; the caller goes on with the next child or part. Two
    // nulls count as equal and end the descent.
    ASSERT_EQ(pkBuilt == nullptr, pkReference == nullptr);
    if (pkBuilt == nullptr)
        return;
    // Equal type records are what make the static_casts of the reference below valid, as just the
    // built control is checked with NiCastTo.
    ASSERT_EQ(pkBuilt->GetTypeRecord(), pkReference->GetTypeRecord());
    EXPECT_EQ(pkBuilt->GetRect(), pkReference->GetRect());
    EXPECT_EQ(pkBuilt->GetScreenRect(), pkReference->GetScreenRect());
    EXPECT_EQ(pkBuilt->GetID(), pkReference->GetID());
    EXPECT_EQ(pkBuilt->IsClone(), pkReference->IsClone());
    EXPECT_EQ(pkBuilt->IsShow(), pkReference->IsShow());
    const UICommandLinkList* pkLinks = pkBuilt->GetCommandLinkList();
    const UICommandLinkList* pkReferenceLinks = pkReference->GetCommandLinkList();
    // No list and an empty list count as the same. Once the counts agree and are not zero, both
    // lists exist, so the loop may read both.
    ASSERT_EQ(pkLinks ? pkLinks->GetCount() : 0u, pkReferenceLinks ? pkReferenceLinks->GetCount() : 0u);
    for (std::uint32_t i = 0; pkLinks && i < pkLinks->GetCount(); ++i)
    {
        EXPECT_EQ(pkLinks->GetAt(i)->GetCommandID(), pkReferenceLinks->GetAt(i)->GetCommandID());
        EXPECT_STREQ(pkLinks->GetAt(i)->GetParam().GetText(), pkReferenceLinks->GetAt(i)->GetParam().GetText());
    }
    if (const UINode* pkNode = NiCastTo<UINode>(pkBuilt))
    {
        const UINode* pkReferenceNode = static_cast<const UINode*>(pkReference);
        // The counts must agree before the loop, which uses one index for both nodes.
        ASSERT_EQ(pkNode->GetChildCount(), pkReferenceNode->GetChildCount());
        for (std::uint32_t i = 0; i < pkNode->GetChildCount(); ++i)
            ExpectSameControl(pkNode->GetChildAt(i), pkReferenceNode->GetChildAt(i),
                              kPath + "/child" + std::to_string(i));
    }
    if (const UIStaticText* pkText = NiCastTo<UIStaticText>(pkBuilt))
    {
        EXPECT_STREQ(pkText->GetText(), static_cast<const UIStaticText*>(pkReference)->GetText());
    }
    // The caption is compared on its own path here, through the button's getter, as are the parts
    // of a menu item below.
    if (const UIButton* pkButton = NiCastTo<UIButton>(pkBuilt))
        ExpectSameControl(pkButton->GetCaption(), static_cast<const UIButton*>(pkReference)->GetCaption(),
                          kPath + "/caption");
    if (const UIMenuItem* pkItem = NiCastTo<UIMenuItem>(pkBuilt))
    {
        const UIMenuItem* pkReferenceItem = static_cast<const UIMenuItem*>(pkReference);
        EXPECT_STREQ(pkItem->GetItemName(), pkReferenceItem->GetItemName());
        ExpectSameControl(pkItem->GetButton(), pkReferenceItem->GetButton(), kPath + "/button");
        ExpectSameControl(pkItem->GetArrowImage(), pkReferenceItem->GetArrowImage(), kPath + "/arrow");
        ExpectSameControl(pkItem->GetSubMenu(), pkReferenceItem->GetSubMenu(), kPath + "/sub");
    }
    if (const UIMenuBar* pkBar = NiCastTo<UIMenuBar>(pkBuilt))
    {
        const UIMenuBar* pkReferenceBar = static_cast<const UIMenuBar*>(pkReference);
        EXPECT_EQ(pkBar->GetBaseRect(), pkReferenceBar->GetBaseRect());
        ASSERT_EQ(pkBar->GetItemCount(), pkReferenceBar->GetItemCount());
        // Each item must point to the very bar that holds it. An item still pointing to the
        // template or to another menu would look right in every other value.
        for (std::uint32_t i = 0; i < pkBar->GetItemCount(); ++i)
            EXPECT_EQ(pkBar->GetItem(i)->GetParent(), pkBar);
        if (pkBar->GetRadioGroup() != nullptr)
            ExpectSameControl(pkBar->GetRadioGroup(), pkReferenceBar->GetRadioGroup(), kPath + "/radio");
    }
}

// A hidden clone of the template holding the items added one at a time, as a caller of AddItem builds a menu.
NiRefPtr<UIMenuBar> MenuItemByItem(UIMenuBar* pkTemplate, const UIPopupMenuDef& kDef, bool bSubMenus)
{
    NiRefPtr<UIObjectBase> spClone;
    pkTemplate->Clone(spClone);
    NiRefPtr<UIMenuBar> spMenu = NiCastTo<UIMenuBar>(spClone.Get());
    // CreateMenu hands out its menus hidden and with the id -1, so the reference is put into the
    // same state before the two are compared.
    spMenu->SetID(-1);
    spMenu->SetShow(false);
    for (const std::unique_ptr<UIPopupMenuItemDef>& pkItem : kDef.m_kItems)
    {
        UIMenuItem* pkControl = spMenu->AddItem(pkItem->m_kName.GetText(), pkItem->m_kText.GetText(),
                                                pkItem->m_iCommandID, pkItem->m_kData.GetText());
        // The inner call passes false, so a submenu never gets submenus of its own. This mirrors
        // the single submenu level that CreateMenu builds. Both levels are cloned from the same
        // template.
        if (bSubMenus && pkControl && pkItem->m_pkSubMenu)
            pkControl->SetSubMenu(MenuItemByItem(pkTemplate, *pkItem->m_pkSubMenu, false));
    }
    // The height is fitted once, after the last item is in.
    spMenu->FitHeight();
    return spMenu;
}

// Command for the exit button of the button menu: running it hides the window. It has no state, so
// a clone is simply a new object.
class CmdHideButtonMenu : public CAppCommandBase
{
public:
    CAppCommandBase* Clone() const override { return new CmdHideButtonMenu; }
    std::int32_t Execute() override
    {
        UIButtonMenuManager::GetInstance()->Hide();
        return 0;
    }
};

// Has the plain function form that SetExitCommandFactory takes, and gives a new command at each
// call.
CAppCommandBase* MakeHideButtonMenu()
{
    return new CmdHideButtonMenu;
}
} // namespace

class UIPopupMenuManagerTest : public UIWidgetTest
{
protected:
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        m_pkCommands = new RecordingCommands({"CID_MENU"});
        std::vector<std::uint8_t> kImage;
        // WHISPER is the one name with a text. Items with other names show what the manager does
        // when the string table has no entry.
        ASSERT_TRUE(CAppStringTable::BuildFileImage("1\tNORMAL\tWHISPER\tWhisper\r\n", kImage));
        ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
    }
    void TearDown() override
    {
        UIPopupMenuManager::DestroyInstance();
        UIButtonMenuManager::DestroyInstance();
        // The factory is set through a static call and not on an instance, so it is cleared
        // separately to keep it out of later tests.
        UIButtonMenuManager::SetExitCommandFactory(nullptr);
        CAppStringTable::DestroyInstance();
        // The commands go after the managers whose menus refer to their ids.
        delete m_pkCommands;
        UIWidgetTest::TearDown();
    }
    // Created in SetUp and owned by the fixture, which deletes it in TearDown.
    RecordingCommands* m_pkCommands = nullptr;
};

TEST_F(UIPopupMenuManagerTest, TableReadsItemsSubmenusAndLaterDuplicates)
{
    UIPopupMenuManager* pkManager = UIPopupMenuManager::GetInstance();
    ASSERT_TRUE(pkManager->LoadFromMemory(MENU_TABLE, std::strlen(MENU_TABLE)));
    // PLAYER and one MONSTER: the second MONSTER replaces the first, and neither the nameless menu
    // nor the list element is counted.
    EXPECT_EQ(pkManager->GetMenuCount(), 2u);
    const UIPopupMenuDef* pkPlayer = pkManager->FindMenu("PLAYER");
    ASSERT_NE(pkPlayer, nullptr);
    // The element called other is passed over, so three of the four children become items.
    ASSERT_EQ(pkPlayer->m_kItems.size(), 3u);
    EXPECT_STREQ(pkPlayer->m_kItems[0]->m_kText.GetText(), "Whisper");
    EXPECT_EQ(pkPlayer->m_kItems[0]->m_iCommandID, m_pkCommands->ID("CID_MENU"));
    EXPECT_STREQ(pkPlayer->m_kItems[0]->m_kData.GetText(), "w");
    // Without an entry in the string table the name itself serves as the text.
    EXPECT_STREQ(pkPlayer->m_kItems[1]->m_kText.GetText(), "NOTEXT");
    // An id that no command has and, in the next item, a missing id both give -1.
    EXPECT_EQ(pkPlayer->m_kItems[1]->m_iCommandID, -1);
    EXPECT_EQ(pkPlayer->m_kItems[2]->m_iCommandID, -1);
    ASSERT_TRUE(pkPlayer->m_kItems[2]->m_pkSubMenu);
    EXPECT_EQ(pkPlayer->m_kItems[2]->m_pkSubMenu->m_kItems.size(), 1u);
    // Menu names are matched with their case.
    EXPECT_EQ(pkManager->FindMenu("player"), nullptr);
    EXPECT_EQ(pkManager->FindMenu("NOTAMENU"), nullptr);

    // Built: texts, commands, one submenu level, and the later of two menus with one name.
    pkManager->SetMenuTemplates(MenuTemplate(), MenuTemplate());
    NiRefPtr<UIMenuBar> spMenu;
    pkManager->CreateMenu(spMenu, "PLAYER");
    ASSERT_TRUE(spMenu);
    EXPECT_FALSE(spMenu->IsShow());
    EXPECT_EQ(spMenu->GetID(), -1);
    ASSERT_EQ(spMenu->GetItemCount(), 3u);
    EXPECT_STREQ(CaptionOf(spMenu->GetItem(0)), "Whisper");
    EXPECT_STREQ(CaptionOf(spMenu->GetItem(1)), "NOTEXT");
    EXPECT_EQ(spMenu->FindItem("WHISPER"), spMenu->GetItem(0));
    // Three rows of 20 and the margins of 2 above and below: 2 + 60 + 2 = 64.
    EXPECT_EQ(spMenu->GetRect().GetHeight(), 64);
    UIMenuBar* pkSub = spMenu->GetItem(2)->GetSubMenu();
    ASSERT_NE(pkSub, nullptr);
    ASSERT_EQ(pkSub->GetItemCount(), 1u);
    EXPECT_STREQ(CaptionOf(pkSub->GetItem(0)), "INVITE");
    // The table has TOO_DEEP below INVITE, but a built submenu has no further level.
    EXPECT_FALSE(pkSub->GetItem(0)->HasSubMenu());
    EXPECT_FALSE(spMenu->GetItem(0)->HasSubMenu());

    // The chosen item fires its command with its data.
    spMenu->Show(0, 0);
    UIMenuItem* pkWhisper = spMenu->GetItem(0);
    // A point 5 pixels inside the item, in screen coordinates. It is read after Show, which
    // decides where the menu stands.
    const LPARAM lAt = MAKELPARAM(pkWhisper->GetScreenRect().m_sLeft + 5, pkWhisper->GetScreenRect().m_sTop + 5);
    pkWhisper->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, lAt);
    pkWhisper->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, lAt);
    // The recorded value is the item's data attribute, so this shows that the command was fired
    // once and with the right parameter.
    EXPECT_EQ(m_pkCommands->Run(), std::vector<std::string>{"w"});

    pkManager->CreateMenu(spMenu, "MONSTER");
    ASSERT_TRUE(spMenu);
    ASSERT_EQ(spMenu->GetItemCount(), 1u);
    EXPECT_STREQ(CaptionOf(spMenu->GetItem(0)), "ATTACK");

    // spMenu still holds the MONSTER menu here, so a null afterwards shows that a failed call
    // clears the caller's pointer and does not leave the old menu in it.
    pkManager->CreateMenu(spMenu, "NONE");
    EXPECT_FALSE(spMenu);
    pkManager->CreateMenu(spMenu, nullptr);
    EXPECT_FALSE(spMenu);
}

TEST_F(UIPopupMenuManagerTest, BuiltMenusMatchMenusBuiltItemByItem)
{
    std::string kTable = "<menu name=\"ONE\"><menuitem name=\"WHISPER\" id=\"CID_MENU\" data=\"w\"/></menu>"
                         "<menu name=\"TWO\"><menuitem name=\"A\"/><menuitem name=\"B\"/></menu>"
                         "<menu name=\"MANY\">";
    // Twelve items, of which numbers 1, 5 and 9 get a submenu of two. Items with and without
    // submenus thus alternate within one menu.
    for (int i = 0; i < 12; ++i)
    {
        kTable +=
            "<menuitem name=\"ITEM" + std::to_string(i) + "\" id=\"CID_MENU\" data=\"" + std::to_string(i) + "\">";
        if (i % 4 == 1)
            kTable += "<sub><menuitem name=\"X\"/><menuitem name=\"Y\" id=\"CID_MENU\" data=\"y\"/></sub>";
        kTable += "</menuitem>";
    }
    kTable += "</menu>";
    UIPopupMenuManager* pkManager = UIPopupMenuManager::GetInstance();
    ASSERT_TRUE(pkManager->LoadFromMemory(kTable.data(), kTable.size()));

    // A plain template; one anchored to the screen's bottom right, whose screen place moves as it grows; one in
    // radio mode; one whose frame is higher than a row, so that a short menu is stretched.
    struct Case
    {
        const char* m_pcName;
        std::int32_t m_iVertical;
        std::int32_t m_iHorizontal;
        bool m_bRadio;
        std::uint16_t m_usBorder;
    };
    const Case akCases[] = {
        {"plain", UIObjectBase::ALIGN_NONE, UIObjectBase::ALIGN_NONE, false, 10},
        {"anchored", UIObjectBase::ALIGN_BOTTOM, UIObjectBase::ALIGN_RIGHT, false, 10},
        {"radio", UIObjectBase::ALIGN_NONE, UIObjectBase::ALIGN_NONE, true, 10},
        {"framed", UIObjectBase::ALIGN_NONE, UIObjectBase::ALIGN_NONE, false, UICombinationForm::DEFAULT_BORDER},
    };
    for (const Case& kCase : akCases)
    {
        NiRefPtr<UIMenuBar> spTemplate = MenuTemplate();
        spTemplate->SetAlign(kCase.m_iVertical, kCase.m_iHorizontal);
        spTemplate->SetAlignOffsetX(-3);
        spTemplate->SetRadioMode(kCase.m_bRadio);
        spTemplate->SetFrameBorderSize(kCase.m_usBorder);
        // Set last, so that the rectangle is applied with the alignment, offset and border chosen
        // above.
        spTemplate->SetRect(spTemplate->GetRect());
        // One template serves for menus and submenus, because MenuItemByItem also clones a single
        // template for both levels.
        pkManager->SetMenuTemplates(spTemplate, spTemplate);
        // One, two and twelve items, so each template is tried with a single row, with the first
        // added row and with a long menu.
        for (const char* pcMenu : {"ONE", "TWO", "MANY"})
        {
            const std::string kPath = std::string(kCase.m_pcName) + " " + pcMenu;
            NiRefPtr<UIMenuBar> spBuilt;
            pkManager->CreateMenu(spBuilt, pcMenu);
            ASSERT_TRUE(spBuilt) << kPath;
            // The reference is built from the definition that the manager parsed itself, so a
            // difference comes from building the controls and not from reading the table.
            const NiRefPtr<UIMenuBar> spReference = MenuItemByItem(spTemplate, *pkManager->FindMenu(pcMenu), true);
            ExpectSameControl(spBuilt, spReference, kPath);
        }
    }
}

TEST_F(UIPopupMenuManagerTest, MissingTemplatesLeaveMenusOrSubmenusOut)
{
    UIPopupMenuManager* pkManager = UIPopupMenuManager::GetInstance();
    ASSERT_TRUE(pkManager->LoadFromMemory(MENU_TABLE, std::strlen(MENU_TABLE)));
    NiRefPtr<UIMenuBar> spMenu;
    pkManager->CreateMenu(spMenu, "PLAYER");
    // The table alone is not enough: with no template to clone, a known menu name still gives
    // null.
    EXPECT_FALSE(spMenu);

    // Without the submenu template the item stays, without a submenu.
    pkManager->SetMenuTemplates(MenuTemplate(), nullptr);
    pkManager->CreateMenu(spMenu, "PLAYER");
    ASSERT_TRUE(spMenu);
    ASSERT_EQ(spMenu->GetItemCount(), 3u);
    EXPECT_FALSE(spMenu->GetItem(2)->HasSubMenu());

    // The templates may also be forms of the UI manager's layers.
    pkManager->SetMenuTemplates(nullptr, nullptr);
    NiRefPtr<UIMenuBar> spLayered = MenuTemplate();
    // The template is found by this id among the forms of a layer once no template is set
    // directly.
    spLayered->SetID(ID("UID_MENUBAR"));
    CAppUIManager::GetInstance()->AddForm(3, spLayered);
    pkManager = UIPopupMenuManager::GetInstance();
    ASSERT_TRUE(pkManager->LoadFromMemory(MENU_TABLE, std::strlen(MENU_TABLE)));
    pkManager->CreateMenu(spMenu, "MONSTER");
    ASSERT_TRUE(spMenu);
    // The form in the layer serves as a pattern and must not be handed out itself, or the new
    // items would be added to it.
    EXPECT_NE(spMenu.Get(), spLayered.Get());
    EXPECT_EQ(spMenu->GetItemCount(), 1u);
}

TEST_F(UIPopupMenuManagerTest, BadTablesAreRefusedAndDeepSubmenusBounded)
{
    UIPopupMenuManager* pkManager = UIPopupMenuManager::GetInstance();
    EXPECT_FALSE(pkManager->Load("no/such/MenuTable.xml"));
    // A wrong closing tag, an empty text and a menu that is never closed.
    const char* const apcBad[] = {"<menu name=\"A\"><menuitem></menu>", "", "<menu name=\"A\">"};
    for (const char* pcBad : apcBad)
        EXPECT_FALSE(pkManager->LoadFromMemory(pcBad, std::strlen(pcBad))) << pcBad;
    // Even the tables that begin with a readable menu A leave nothing behind.
    EXPECT_EQ(pkManager->GetMenuCount(), 0u);

    // Thousands of nested elements are refused before parsing; a few dozen submenu levels keep only the first.
    std::string kDeep = "<menu name=\"DEEP\">";
    for (int i = 0; i < 5000; ++i)
        kDeep += "<menuitem name=\"X\"><s>";
    EXPECT_FALSE(pkManager->LoadFromMemory(kDeep.data(), kDeep.size()));
    std::string kNested = "<menu name=\"NESTED\">";
    for (int i = 0; i < 40; ++i)
        kNested += "<menuitem name=\"L" + std::to_string(i) + "\"><s>";
    // Closes the 40 levels again, so this table is well formed and its depth is the one thing to
    // be tested.
    for (int i = 0; i < 40; ++i)
        kNested += "</s></menuitem>";
    kNested += "</menu>";
    ASSERT_TRUE(pkManager->LoadFromMemory(kNested.data(), kNested.size()));
    std::uint32_t uiDepth = 0;
    // Follows the first item of each level down. The menu itself counts as 1, so the limit
    // includes the top level and not just the submenus below it.
    for (const UIPopupMenuDef* pkMenu = pkManager->FindMenu("NESTED"); pkMenu && !pkMenu->m_kItems.empty();
         pkMenu = pkMenu->m_kItems[0]->m_pkSubMenu.get())
        ++uiDepth;
    EXPECT_EQ(uiDepth, UIPopupMenuManager::MAX_SUBMENU_DEPTH);
    pkManager->SetMenuTemplates(MenuTemplate(), MenuTemplate());
    NiRefPtr<UIMenuBar> spMenu;
    pkManager->CreateMenu(spMenu, "NESTED");
    ASSERT_TRUE(spMenu);
    // The built menu stops after one submenu level, whatever depth the definition keeps.
    EXPECT_FALSE(spMenu->GetItem(0)->GetSubMenu()->GetItem(0)->HasSubMenu());
}

TEST_F(UIPopupMenuManagerTest, ButtonMenuGrowsPerButtonAndItsExitHidesIt)
{
    // Set before the manager is first asked for; the exit command has its id as soon as the
    // instance exists.
    UIButtonMenuManager::SetExitCommandFactory(&MakeHideButtonMenu);
    UIButtonMenuManager* pkMenu = UIButtonMenuManager::GetInstance();
    EXPECT_NE(m_pkCommands->ID("CID_BNMENU_EXIT"), -1);
    // Until a form is bound, each call refuses with false or null and needs no check by the caller
    // beforehand.
    EXPECT_FALSE(pkMenu->AddButton("A", -1, nullptr));
    EXPECT_FALSE(pkMenu->Show(0, 0, true));
    EXPECT_EQ(pkMenu->SetTitle("T"), nullptr);

    NiRefPtr<UIForm> spForm = Form(0, 0, 120, 40, "UID_SYSTEMMENU");
    NiRefPtr<UIStaticText> spTitle = FacedText();
    spTitle->SetID(ID("UID_MENU_TITLE"));
    spForm->AddChildNode(spTitle);
    NiRefPtr<UIButton> spTemplate = CaptionedButton(PopupRect(10, 20, 100, 16));
    spTemplate->SetID(ID("UID_MENU_ITEM"));
    spForm->AddChildNode(spTemplate);
    NiRefPtr<UIButton> spExit = CaptionedButton(PopupRect(100, 0, 20, 16));
    spExit->SetID(ID("UID_MENU_EXIT"));
    spForm->AddChildNode(spExit);
    // The title, the button template and the exit button are found by their ids, so they must be
    // children of the form by now. Binding hides the form, takes the template out of it and gives
    // the exit button its command.
    pkMenu->BindForm(spForm);
    EXPECT_FALSE(spForm->IsShow());
    EXPECT_EQ(pkMenu->GetButtonTemplate(), spTemplate.Get());
    EXPECT_FALSE(spForm->IsChild(spTemplate));
    ASSERT_NE(spExit->GetCommandLink(0), nullptr);

    // The second round shows that SetTitle starts afresh: the buttons of the first round are gone,
    // and height and child count come out the same.
    for (int iUse = 0; iUse < 2; ++iUse)
    {
        ASSERT_EQ(pkMenu->SetTitle("System"), pkMenu);
        EXPECT_STREQ(spTitle->GetText(), "System");
        for (const char* pcText : {"Server", "Option", "Logout", "Quit"})
            EXPECT_TRUE(pkMenu->AddButton(pcText, m_pkCommands->ID("CID_MENU"), pcText));
        // The form has room for the first button, and each further one adds the template's height
        // of 16: 40 + 48 = 88.
        EXPECT_EQ(spForm->GetRect().GetHeight(), 40 + 3 * 16) << iUse;
        // Title, exit button and four new buttons; the template is no longer a child.
        EXPECT_EQ(spForm->GetChildCount(), 6u) << iUse;
        // The buttons follow the template's place downwards at 20, 36, 52 and 68.
        for (std::uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(pkMenu->GetButton(i)->GetPos(), UIPoint(10, static_cast<std::int16_t>(20 + 16 * i)));
        EXPECT_STREQ(static_cast<UIButton*>(pkMenu->GetButton(3))->GetCaption()->GetText(), "Quit");
    }

    ASSERT_TRUE(pkMenu->Show(200, 100, true));
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    EXPECT_EQ(pkUI->GetModalForm(), spForm.Get());
    EXPECT_TRUE(pkUI->GetLayer(UIButtonMenuManager::MENU_LAYER)->Contains(spForm));
    const LPARAM lExit = MAKELPARAM(spExit->GetScreenRect().m_sLeft + 2, spExit->GetScreenRect().m_sTop + 2);
    spExit->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, lExit);
    spExit->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, lExit);
    // The window is checked after Run, which lets the command of the clicked button take effect.
    m_pkCommands->Run();
    EXPECT_FALSE(spForm->IsShow());
    EXPECT_EQ(pkUI->GetModalForm(), nullptr);
    EXPECT_FALSE(pkUI->GetLayer(UIButtonMenuManager::MENU_LAYER)->Contains(spForm));

    // One button leaves the window as the last use made it.
    pkMenu->SetTitle("Again");
    pkMenu->AddButton("Only", -1, nullptr);
    // The 88 of the four buttons stays; the window does not go back to the 40 it had when it was
    // bound.
    EXPECT_EQ(spForm->GetRect().GetHeight(), 88);
    // A button added with the command -1 gets no command link list at all.
    EXPECT_EQ(pkMenu->GetButton(0)->GetCommandLinkList(), nullptr);
}
