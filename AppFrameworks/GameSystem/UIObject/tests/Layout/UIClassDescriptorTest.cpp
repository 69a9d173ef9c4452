// Class descriptors, their registry and the base elements every class reads and writes.
#include "UIClassDescriptor.h"

#include <vector>

#include "CAppDataItem.h"
#include "UICommandLink.h"
#include "UIDataLink.h"
#include "UIDescriptorManager.h"
#include "UIIDRegistry.h"
#include "UILayer.h"
#include "UILayoutTestSupport.h"
#include "UIProperty.h"
#include "UIPropertyKey.h"

namespace
{
using UIDescriptorManagerTest = UILayoutTest;

// A factory that can be called but yields nothing, as opposed to a table entry whose factory
// pointer is null.
UIClassDescriptor* NoDescriptor()
{
    return nullptr;
}

TEST_F(UIDescriptorManagerTest, FindsDescriptorsByExactNameAndByTheMostDerivedClass)
{
    // The fixture works with a small registry of three descriptors instead of the game's full
    // table, so classes such as UITabPane are unknown in these tests.
    EXPECT_EQ(Registry()->GetCount(), 3u);
    UIClassDescriptor* pkButton = Registry()->FindDescriptor("UIButton");
    ASSERT_NE(pkButton, nullptr);
    EXPECT_STREQ(pkButton->GetClassName(), "UIButton");
    // Lookup is case-sensitive, a base class without an entry is not found, and a null name is
    // answered with null.
    EXPECT_EQ(Registry()->FindDescriptor("uibutton"), nullptr);
    EXPECT_EQ(Registry()->FindDescriptor("UIObjectBase"), nullptr);
    EXPECT_EQ(Registry()->FindDescriptor(nullptr), nullptr);

    NiRefPtr<UIObjectBase> spCombination = new UICombinationForm;
    NiRefPtr<UIObjectBase> spMenuBar = new UIMenuBar;
    // The lookup goes by the object's own class. A menu bar has no descriptor here and gets null,
    // as does a null object.
    EXPECT_EQ(Registry()->FindDescriptorOf(spCombination), Registry()->FindDescriptor("UICombinationForm"));
    EXPECT_EQ(Registry()->FindDescriptorOf(spMenuBar), nullptr);
    EXPECT_EQ(Registry()->FindDescriptorOf(nullptr), nullptr);

    NiRefPtr<UIObjectBase> spNamed;
    // The result comes back through the first argument, with the id and name already set.
    Registry()->CreateNamedObject(spNamed, "UIButton", 7, "OK");
    ASSERT_NE(spNamed, nullptr);
    // An exact match is asked for, so an object of a derived class would not pass.
    EXPECT_TRUE(NiIsExactKindOf(UIButton::ms_kTypeRecord, spNamed.Get()));
    EXPECT_EQ(spNamed->GetID(), 7);
    EXPECT_STREQ(spNamed->GetName().GetText(), "OK");
    // The pointer still holds the button from above. A failed creation must clear it, or the
    // caller would take the old object for the new one.
    Registry()->CreateNamedObject(spNamed, "UITabPane", 7, "OK");
    EXPECT_EQ(spNamed, nullptr);
}

TEST_F(UIDescriptorManagerTest, AbsentAndFailingFactoriesLeaveTheirClassesOut)
{
    // Static, so the table outlives the test body whether or not the manager keeps the pointer it
    // is given. One entry works, one has no factory and one has a factory that returns null.
    static const UIDescriptorFactory s_akTable[] = {
        {"UIButton", &NewUIDescriptor<UITestButtonDescriptor>},
        {"UIForm", nullptr},
        {"UISubForm", &NoDescriptor},
    };
    UIDescriptorManager::SetFactoryTable(s_akTable, 3);
    // Three entries leave one descriptor: the two without a result are skipped and do not stop the
    // registration of the others.
    EXPECT_EQ(Registry()->GetCount(), 1u);
    EXPECT_NE(Registry()->FindDescriptor("UIButton"), nullptr);
    EXPECT_EQ(Registry()->FindDescriptor("UIForm"), nullptr);
    EXPECT_EQ(Registry()->FindDescriptor("UISubForm"), nullptr);
}

TEST_F(UIDescriptorManagerTest, TheGameTableListsTheLayoutClassesInRegistrationOrder)
{
    // Compared index by index, so moving an entry fails the test just as adding or removing one
    // does.
    const std::vector<std::string> kExpected = {
        "UIButton",      "UIForm",           "UISubForm",     "UIListItem",    "UIListControl",     "UISliderBar",
        "UIRadioButton", "UIStaticImage",    "UITileImage",   "UITextBox",     "UIStaticText",      "UIEditBox",
        "UIStateImage",  "UICheckButton",    "UISpinButton",  "UIProgressBar", "UICombinationForm", "UIIconSet",
        "UIIconArray",   "UIScrollBar",      "UIFrameImage",  "UITabControl",  "UITabPane",         "UITabPanePage",
        "UITooltip",     "UIAnimationImage", "UIMenuBar",     "UIMenuItem",    "UIComboBox",        "UIFixedIconArray",
        "UITreeControl", "UIAniStateImage",  "UIDynamicImage"};
    std::uint32_t uiCount = 0;
    const UIDescriptorFactory* pkTable = UIDescriptorManager::GetGameFactoryTable(uiCount);
    // Must end the test on a mismatch: with a longer table the loop below would read past the end
    // of kExpected.
    ASSERT_EQ(uiCount, kExpected.size());
    for (std::uint32_t i = 0; i < uiCount; ++i)
        EXPECT_EQ(pkTable[i].m_pcClassName, kExpected[i]) << i;
}

TEST_F(UIDescriptorManagerTest, MenuTemplatesAreClonedHiddenWithoutAnID)
{
    NiRefPtr<UIObjectBase> spClone;
    // No template exists yet, so the clone stays null.
    Registry()->CloneMenuBarTemplate(spClone);
    EXPECT_EQ(spClone, nullptr);

    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    // The template is an ordinary form, recognised by its id once it is in a layer of the UI
    // manager.
    NiRefPtr<UIForm> spTemplate = Form(10, 10, 100, 20, "UID_MENUBAR");
    Control(spTemplate, 0, 0, 10, 10);
    pkUI->GetLayer(2)->Add(spTemplate);
    // The popup template is looked up separately; a menu bar template does not stand in for it.
    Registry()->ClonePopupMenuTemplate(spClone);
    EXPECT_EQ(spClone, nullptr);
    Registry()->CloneMenuBarTemplate(spClone);
    ASSERT_NE(spClone, nullptr);
    EXPECT_NE(spClone.Get(), spTemplate.Get());
    // The copy drops the id and starts hidden, while the template stays visible and keeps its own
    // state. Without an id the copy cannot be mistaken for the template in a lookup by id.
    EXPECT_EQ(spClone->GetID(), -1);
    EXPECT_FALSE(spClone->IsShow());
    EXPECT_TRUE(spTemplate->IsShow());
    // The template's child is cloned along with it.
    EXPECT_EQ(static_cast<UIForm*>(spClone.Get())->GetChildCount(), 1u);
}

// A test enumeration counting its fills and releases.
class CountingProperty : public UIListProperty
{
public:
    // Takes the attribute first and the element second, the same order in which the table's
    // lookups take them.
    CountingProperty(const char* pcAttribute, const char* pcElement)
        : UIListProperty(pcAttribute, eUIPROP_ENUM, pcElement)
    {
    }
    // Clears before adding, so a repeated fill leaves one item and not duplicates.
    void FillItems() override
    {
        ++m_iFills;
        ClearItems();
        AddItem("ONE", 1);
    }
    // Counts the call and then lets the base class do the release; the table test relies on the
    // item count falling to 0.
    void ReleaseItems() override
    {
        ++m_iReleases;
        UIListProperty::ReleaseItems();
    }
    // Records the text and leaves the object alone, so a test can see which calls of the table got
    // through to the property.
    void SetValue(UIObjectBase*, const char* pcText) override { m_kLast = pcText; }

    int m_iFills = 0;
    int m_iReleases = 0;
    std::string m_kLast;
};

TEST(UIPropertyTableTest, KeysJoinElementAndAttributeAndOwnTheItemLists)
{
    // The properties are local objects declared outside the table's scope. The table must not
    // delete them, and they have to outlive it because it still releases their items at its end.
    CountingProperty kFirst("ab", "X");
    CountingProperty kSame("b", "Xa"); // the same key "Xab"
    CountingProperty kOther("id", "BaseInfo");
    NiRefPtr<UIObjectBase> spObject = new UIButton;
    {
        UIPropertyTable kTable;
        // A null property is ignored. Of the three real ones, two share a key, which makes the
        // count 2.
        kTable.AddProperty(nullptr);
        kTable.AddProperty(&kFirst);
        kTable.AddProperty(&kSame);
        kTable.AddProperty(&kOther);
        EXPECT_EQ(kTable.GetPropertyCount(), 2u);
        // Adding a property to the table fills its item list, once.
        EXPECT_EQ(kFirst.m_iFills, 1);
        // With equal keys the later property wins: "X" + "ab" and "Xa" + "b" both join to "Xab",
        // so asking with the first one's names returns the second.
        EXPECT_EQ(kTable.FindProperty("ab", "X"), &kSame);

        // Of these four calls only the first arrives. The others fail on a null object, on "Id"
        // with a capital, and on a name of 400 characters that matches nothing.
        kTable.SetPropertyValue(spObject, "id", "BaseInfo", "v1");
        kTable.SetPropertyValue(nullptr, "id", "BaseInfo", "v2");
        kTable.SetPropertyValue(spObject, "Id", "BaseInfo", "v3");
        kTable.SetPropertyValue(spObject, std::string(400, 'x').c_str(), "BaseInfo", "v4");
        EXPECT_EQ(kOther.m_kLast, "v1");
        // Starts with a text so that the check can tell a cleared result from an untouched one: an
        // unknown property must empty it.
        NiRefString kText("stale");
        kTable.GetPropertyValue(kText, spObject, "missing", "BaseInfo");
        EXPECT_STREQ(kText.GetText(), "");

        kTable.RemoveProperty("BaseInfo", "id"); // wrong order: nothing
        EXPECT_EQ(kTable.GetPropertyCount(), 2u);
        // Removal releases the item list at once, without waiting for the table to go away.
        kTable.RemoveProperty("id", "BaseInfo");
        EXPECT_EQ(kTable.GetPropertyCount(), 1u);
        EXPECT_EQ(kOther.m_iReleases, 1);
        EXPECT_EQ(kOther.GetItemCount(), 0u);
    }
    // The table has left its scope here, and its end released the property that was still
    // registered.
    EXPECT_EQ(kSame.m_iReleases, 1);
}

// A key is resolved once per table and found again by index; a change to the table resolves it anew, and two
// tables answer a key each for itself.
TEST(UIPropertyTableTest, KeysFollowChangesToTheirTable)
{
    // One key object serves two tables and outlives them both, so what it remembers must be tied
    // to a table and to that table's present content.
    static const UIPropertyKey s_kKey("ab", "X");
    static const UIPropertyKey s_kAbsent("none", "X");
    CountingProperty kFirst("ab", "X");
    CountingProperty kSecond("ab", "X");
    UIPropertyTable kTable;
    UIPropertyTable kOtherTable;
    // A miss comes first on purpose. If it were remembered past the next AddProperty, the lookup
    // after it would still return null.
    EXPECT_EQ(kTable.FindProperty(s_kKey), nullptr);
    kTable.AddProperty(&kFirst);
    EXPECT_EQ(kTable.FindProperty(s_kKey), &kFirst);
    EXPECT_EQ(kTable.FindProperty(s_kAbsent), nullptr);
    // The same key was just found in the other table; this empty one must not return that result.
    EXPECT_EQ(kOtherTable.FindProperty(s_kKey), nullptr);
    kTable.AddProperty(&kSecond); // replaces the first under the same key
    EXPECT_EQ(kTable.FindProperty(s_kKey), &kSecond);
    kTable.RemoveProperty("ab", "X");
    EXPECT_EQ(kTable.FindProperty(s_kKey), nullptr);
    // Added again so that ClearProperties has something to remove; the key must then miss once
    // more.
    kTable.AddProperty(&kFirst);
    kTable.ClearProperties();
    EXPECT_EQ(kTable.FindProperty(s_kKey), nullptr);
}

using UIBaseElementTest = UILayoutTest;

TEST_F(UIBaseElementTest, UnknownIDNamesAreRegisteredOnceAndStaticIDsReadBackAsNone)
{
    // The name is not registered beforehand; reading it gives it a number, and the second layout
    // must receive the same one. The unknown attribute between id and name is skipped without
    // disturbing the name.
    NiRefPtr<UIObjectBase> spFirst =
        Build("<class name=\"UIButton\"><BaseInfo id=\"UID_NEWBUTTON\" unknown=\"1\" name=\"A\"/></class>");
    NiRefPtr<UIObjectBase> spSecond = Build("<class name=\"UIButton\"><BaseInfo id=\"UID_NEWBUTTON\"/></class>");
    ASSERT_NE(spFirst, nullptr);
    ASSERT_NE(spSecond, nullptr);
    EXPECT_NE(spFirst->GetID(), -1);
    EXPECT_EQ(spFirst->GetID(), spSecond->GetID());
    EXPECT_STREQ(spFirst->GetName().GetText(), "A");

    NiRefPtr<UIObjectBase> spNothing = new UIButton;
    // An object left at its defaults writes no BaseInfo at all.
    EXPECT_EQ(Write(spNothing), "<class name=\"UIButton\" />");

    NiRefPtr<UIObjectBase> spNamed = new UIButton;
    // A name alone is enough to bring out BaseInfo, and then with its other attributes as well.
    // The missing id, -1, is written as UI_STATIC.
    spNamed->SetName("Caption");
    const std::string kWritten = Write(spNamed);
    EXPECT_NE(kWritten.find("<BaseInfo id=\"UI_STATIC\" name=\"Caption\" ltwh=\"0, 0, 0, 0\" focus=\"FALSE\" "
                            "show=\"TRUE\" clipping=\"TRUE\" />"),
              std::string::npos)
        << kWritten;
    NiRefPtr<UIObjectBase> spBack = Build(kWritten.c_str());
    ASSERT_NE(spBack, nullptr);
    // UI_STATIC turns back into -1 and is not registered as a new id, so an object without an id
    // stays that way through writing and reading.
    EXPECT_EQ(spBack->GetID(), -1);
    EXPECT_STREQ(spBack->GetName().GetText(), "Caption");
}

TEST_F(UIBaseElementTest, BaseInfoRoundTripsExceptTheDisabledState)
{
    // The lower-case "true" and "eattack" are deliberate: both are read regardless of case and
    // written in their normal spelling below.
    NiRefPtr<UIObjectBase> spObject =
        Build("<class name=\"UIButton\"><BaseInfo id=\"UID_OK\" name=\"ok\" ltwh=\"5, 6, 70, 20\" focus=\"true\" "
              "disable=\"TRUE\" show=\"FALSE\" clipping=\"FALSE\" explaintype=\"eattack\"/></class>");
    ASSERT_NE(spObject, nullptr);
    // The text gives left, top, width and height, while UIRect takes right and bottom: 5 + 70 = 75
    // and 6 + 20 = 26.
    EXPECT_EQ(spObject->GetRect(), UIRect(5, 6, 75, 26));
    EXPECT_TRUE(spObject->IsFocusEnable());
    EXPECT_TRUE(spObject->IsDisable());
    EXPECT_FALSE(spObject->IsShow());
    EXPECT_FALSE(spObject->GetClipping());
    EXPECT_EQ(spObject->GetExplainType(), 10);

    const std::string kWritten = Write(spObject);
    // The whole text is compared, so the order of the attributes is fixed here too. The disabled
    // state is missing from it.
    EXPECT_EQ(kWritten, "<class name=\"UIButton\"><BaseInfo id=\"UID_OK\" name=\"ok\" ltwh=\"5, 6, 70, 20\" "
                        "focus=\"TRUE\" show=\"FALSE\" clipping=\"FALSE\" explaintype=\"eATTACK\" /></class>");
    NiRefPtr<UIObjectBase> spBack = Build(kWritten.c_str());
    ASSERT_NE(spBack, nullptr);
    // Since the state was not written, the object read back is enabled again.
    EXPECT_FALSE(spBack->IsDisable());
    EXPECT_EQ(spBack->GetExplainType(), 10);

    // 23 is also the value that an unknown type name leaves behind, as the last case shows; it is
    // not written out.
    spBack->SetExplainType(23);
    EXPECT_EQ(Write(spBack).find("explaintype"), std::string::npos);
    NiRefPtr<UIObjectBase> spUnknown = Build("<class name=\"UIButton\"><BaseInfo explaintype=\"eSomething\"/></class>");
    ASSERT_NE(spUnknown, nullptr);
    EXPECT_EQ(spUnknown->GetExplainType(), 23);
}

TEST_F(UIBaseElementTest, KeywordTooltipsReadTheStringTable)
{
    std::vector<std::uint8_t> kImage;
    // One row with tab-separated columns; the third is the key that the layouts name and the
    // fourth the text they get.
    ASSERT_TRUE(CAppStringTable::BuildFileImage("1\tNORMAL\tTIP_OK\tPress to confirm\r\n", kImage));
    ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));

    struct TooltipCase
    {
        const char* m_pcXml;
        const char* m_pcExpected;
    };
    // The first two cases differ in attribute order only, so the lookup has to wait for both. A
    // key without a row is shown as it is, and with the keyword off the data is taken literally
    // even though a row for it exists.
    const TooltipCase akCases[] = {
        {"<class name=\"UIButton\"><TooltipInfo keyword=\"TRUE\" data=\"TIP_OK\"/></class>", "Press to confirm"},
        {"<class name=\"UIButton\"><TooltipInfo data=\"TIP_OK\" keyword=\"true\"/></class>", "Press to confirm"},
        {"<class name=\"UIButton\"><TooltipInfo keyword=\"TRUE\" data=\"TIP_MISSING\"/></class>", "TIP_MISSING"},
        {"<class name=\"UIButton\"><TooltipInfo keyword=\"FALSE\" data=\"TIP_OK\"/></class>", "TIP_OK"},
    };
    for (const TooltipCase& kCase : akCases)
    {
        NiRefPtr<UIObjectBase> spObject = Build(kCase.m_pcXml);
        ASSERT_NE(spObject, nullptr);
        EXPECT_STREQ(spObject->GetTooltipData().GetText(), kCase.m_pcExpected) << kCase.m_pcXml;
        // Reading a layout leaves the resolved text on the object but not the flag, unlike setting
        // the same values through the property table below.
        EXPECT_FALSE(spObject->IsTooltipKeyword());
    }

    // Through the table the keyword flag is kept, and the key is written back.
    UIClassDescriptor* pkDescriptor = Registry()->FindDescriptor("UIButton");
    NiRefPtr<UIObjectBase> spObject = new UIButton;
    spObject->SetName("b");
    // The keyword flag is set ahead of the data, so the text that follows is treated as a key and
    // looked up.
    pkDescriptor->SetPropertyValue(spObject, "keyword", "TooltipInfo", "TRUE");
    pkDescriptor->SetPropertyValue(spObject, "data", "TooltipInfo", "TIP_OK");
    EXPECT_STREQ(spObject->GetTooltipData().GetText(), "Press to confirm");
    EXPECT_NE(Write(spObject).find("<TooltipInfo data=\"TIP_OK\" keyword=\"TRUE\" />"), std::string::npos);
}

TEST_F(UIBaseElementTest, CommandLinksReadInEitherOrderAndMatchThePropertyText)
{
    // Five elements give three links: the unknown command and the element without an id are
    // dropped. CID_OPEN occurs twice and both are kept.
    NiRefPtr<UIObjectBase> spObject = Build("<class name=\"UIButton\">"
                                            "<CommandLinkInfo id=\"CID_OPEN\" data=\"1\"/>"
                                            "<CommandLinkInfo data=\"2\" id=\"CID_CLOSE\"/>"
                                            "<CommandLinkInfo id=\"CID_MISSING\" data=\"3\"/>"
                                            "<CommandLinkInfo data=\"4\"/>"
                                            "<CommandLinkInfo id=\"CID_OPEN\"/>"
                                            "</class>");
    ASSERT_NE(spObject, nullptr);
    const UICommandLinkList* pkLinks = spObject->GetCommandLinkList();
    ASSERT_NE(pkLinks, nullptr);
    ASSERT_EQ(pkLinks->GetCount(), 3u);
    EXPECT_EQ(pkLinks->GetAt(0)->GetCommandID(), m_iOpen);
    EXPECT_STREQ(pkLinks->GetAt(0)->GetParam().GetText(), "1");
    EXPECT_EQ(pkLinks->GetAt(1)->GetCommandID(), m_iClose);
    EXPECT_STREQ(pkLinks->GetAt(1)->GetParam().GetText(), "2");
    // A link read without data has an empty parameter.
    EXPECT_STREQ(pkLinks->GetAt(2)->GetParam().GetText(), "");

    UIClassDescriptor* pkDescriptor = Registry()->FindDescriptor("UIButton");
    NiRefString kCount;
    // Read as a value, the list property gives the number of links.
    pkDescriptor->GetPropertyValue(kCount, spObject, "CommandLinkInfo", "CommandLinkInfo");
    EXPECT_STREQ(kCount.GetText(), "3");
    auto* pkList = static_cast<UIListProperty*>(pkDescriptor->FindProperty("CommandLinkInfo", "CommandLinkInfo"));
    const char* pcEntry = nullptr;
    double dValue = 0.0;
    // Index 1 is the second link, in the same "id:... data:..." form that SetPropertyValue accepts
    // below.
    ASSERT_TRUE(pkList->GetItemAt(1, pcEntry, dValue));
    EXPECT_STREQ(pcEntry, "id:CID_CLOSE data:2");

    NiRefPtr<UIObjectBase> spByText = new UIButton;
    // A link that is there beforehand shows that the assigned text replaces the list: the count
    // below is 3, not 4.
    spByText->AddCommandLink(m_iClose, "old");
    // Five parts separated by semicolons, of which the empty one and the unknown command are
    // skipped. That leaves the same three links as the layout gave.
    pkDescriptor->SetPropertyValue(spByText, "CommandLinkInfo", "CommandLinkInfo",
                                   "id:CID_OPEN data:1;;id:CID_CLOSE data:2;id:CID_MISSING data:9;id:CID_OPEN");
    ASSERT_NE(spByText->GetCommandLinkList(), nullptr);
    ASSERT_EQ(spByText->GetCommandLinkList()->GetCount(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(spByText->GetCommandLink(i)->GetCommandID(), pkLinks->GetAt(i)->GetCommandID());
        EXPECT_EQ(spByText->GetCommandLink(i)->GetParam(), pkLinks->GetAt(i)->GetParam());
    }

    // The last link has no parameter, so its data attribute is left out.
    EXPECT_NE(Write(spObject).find("<CommandLinkInfo id=\"CID_OPEN\" data=\"1\" /><CommandLinkInfo "
                                   "id=\"CID_CLOSE\" data=\"2\" /><CommandLinkInfo id=\"CID_OPEN\" />"),
              std::string::npos);

    NiRefPtr<UIObjectBase> spNone =
        Build("<class name=\"UIButton\"><CommandLinkInfo id=\"CID_MISSING\" data=\"3\"/></class>");
    ASSERT_NE(spNone, nullptr);
    // With its one link dropped, the object has no list at all, rather than an empty one.
    EXPECT_EQ(spNone->GetCommandLinkList(), nullptr);
}

// A link observing items, to check what is written.
class TestDataLink : public UIDataLink
{
public:
    // Notifications are ignored; the test needs no more than a link that can be registered as an
    // observer.
    void OnNotify(std::int32_t, std::uint32_t, void*) override {}
};

TEST_F(UIBaseElementTest, DataLinksCreateTheirItemAndAreWrittenPerObservedItem)
{
    // The reader creates the item when a type is given, but does not attach a link to a plain
    // button. Without a type the item is not created either.
    NiRefPtr<UIObjectBase> spObject = Build("<class name=\"UIButton\"><DataLinkInfo id=\"DID_GOLD\" type=\"eUINT\"/>"
                                            "<DataLinkInfo id=\"DID_NOTYPE\"/></class>");
    ASSERT_NE(spObject, nullptr);
    EXPECT_EQ(spObject->GetDataLink(), nullptr);
    CAppDataItem* pkGold = CAppDataRegistry::GetInstance()->Find("DID_GOLD");
    ASSERT_NE(pkGold, nullptr);
    EXPECT_EQ(pkGold->GetDataType(), eUINT);
    EXPECT_EQ(CAppDataRegistry::GetInstance()->Find("DID_NOTYPE"), nullptr);

    CAppDataItem* pkName = CAppDataRegistry::GetInstance()->GetOrCreate("DID_NAME", eSTRING);
    TestDataLink* pkLink = new TestDataLink;
    // The layout left the button without a link, so the test attaches one and lets it observe both
    // items.
    spObject->SetDataLink(pkLink);
    ASSERT_TRUE(CAppDataRegistry::GetInstance()->AddObserver("DID_GOLD", pkLink));
    ASSERT_TRUE(CAppDataRegistry::GetInstance()->AddObserver("DID_NAME", pkLink));
    ASSERT_NE(pkName, nullptr);
    // One element per observed item, in the order in which the observer was added, with the type
    // taken from the item.
    EXPECT_NE(Write(spObject).find("<DataLinkInfo id=\"DID_GOLD\" type=\"eUINT\" /><DataLinkInfo id=\"DID_NAME\" "
                                   "type=\"eSTRING\" />"),
              std::string::npos);
}

TEST_F(UIBaseElementTest, ChildrenThatCannotBeBuiltDiscardTheirContainer)
{
    NiRefPtr<UIObjectBase> spForm = Build("<class name=\"UIForm\"><BaseInfo id=\"UID_WIN\"/>"
                                          "<class name=\"UIButton\"><BaseInfo name=\"a\"/></class>"
                                          "<class name=\"UIForm\"><class name=\"UIButton\"/></class>"
                                          "<Unknown/></class>");
    ASSERT_NE(spForm, nullptr);
    // The button and the inner form count; the button inside the inner form belongs to that form,
    // and the unknown element is skipped.
    EXPECT_EQ(static_cast<UIForm*>(spForm.Get())->GetChildCount(), 2u);

    // In order: a class without a descriptor in this registry; a known class whose name is not the
    // first attribute; a nameless class two forms down, whose failure travels up to the outermost
    // form.
    for (const char* pcXml : {"<class name=\"UIForm\"><class name=\"UITabPane\"/></class>",
                              "<class name=\"UIForm\"><class id=\"x\" name=\"UIButton\"/></class>",
                              "<class name=\"UIForm\"><class name=\"UIForm\"><class/></class></class>"})
        EXPECT_EQ(Build(pcXml), nullptr) << pcXml;
}

// Gives uiLevels forms, each inside the one before: for 2, two opening tags followed by two
// closing ones.
std::string Nested(std::uint32_t uiLevels)
{
    std::string kXml;
    for (std::uint32_t i = 0; i < uiLevels; ++i)
        kXml += "<class name=\"UIForm\">";
    for (std::uint32_t i = 0; i < uiLevels; ++i)
        kXml += "</class>";
    return kXml;
}

TEST_F(UIBaseElementTest, ObjectsNestAtMostSixtyFourLevels)
{
    // The outermost form counts as a level, so exactly MAX_OBJECT_DEPTH forms still build and one
    // more yields null.
    NiRefPtr<UIObjectBase> spDeepest = Build(Nested(UIClassDescriptor::MAX_OBJECT_DEPTH).c_str());
    ASSERT_NE(spDeepest, nullptr);
    EXPECT_EQ(Build(Nested(UIClassDescriptor::MAX_OBJECT_DEPTH + 1).c_str()), nullptr);
    // The depth count is back at the top after a failure.
    EXPECT_NE(Build(Nested(UIClassDescriptor::MAX_OBJECT_DEPTH).c_str()), nullptr);
    // The writer copes with the full depth too, and its text is accepted again.
    const std::string kWritten = Write(spDeepest);
    EXPECT_NE(Build(kWritten.c_str()), nullptr);
}
} // namespace
