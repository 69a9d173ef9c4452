/*
 * Exercises the tree of nodes and the layers that stack forms, using small forms and test controls
 * built by the fixture's helpers. The node tests cover hit testing, searches, ownership of
 * children, cloning and updates while the child list changes. The layer tests read the stacking
 * order from index 0 at the bottom to the last index at the top. Where a form is in a layer of the
 * UI manager, setting its always-on-top flag can change that order at once.
 */
#include "UIEditBox.h"
#include "UILayer.h"
#include "UITestSupport.h"

using UINodeTest = UITest;

TEST_F(UINodeTest, HitOrderIsTopChildFirstAndNeverTheNode)
{
    NiRefPtr<UIForm> spNode = Form(0, 0, 100, 100);
    UITestControl* pkA = Control(spNode, 0, 0, 50, 50);
    UITestControl* pkB = Control(spNode, 25, 25, 50, 50);
    // Both controls cover (30, 30), as A ends at 50 and B starts at 25. B was added later, so it
    // lies on top and is hit first.
    EXPECT_EQ(spNode->HitTest(30, 30), pkB);
    pkB->SetShow(false);
    EXPECT_EQ(spNode->HitTest(30, 30), pkA);
    EXPECT_EQ(spNode->HitTest(90, 90), nullptr);
    spNode->SetShow(false);
    EXPECT_EQ(spNode->HitTest(10, 10), nullptr);
    // A move over no child is handled by a node.
    spNode->SetShow(true);
    // The qualified name runs UINode's own handler without virtual dispatch, so no override in the
    // form can answer in its place.
    EXPECT_TRUE(spNode->UINode::OnMouseMove(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(90, 90)));
}

TEST_F(UINodeTest, SearchesEnterNodesOnly)
{
    NiRefPtr<UIForm> spRoot = Form(0, 0, 100, 100, "UID_ROOT");
    NiRefPtr<UIForm> spInner = Form(0, 0, 50, 50);
    spRoot->AddChildNode(spInner);
    UITestControl* pkGrandchild = Control(spInner, 0, 0, 5, 5, "UID_DEEP");
    pkGrandchild->SetName("deep");
    NiRefPtr<UIEditBox> spBox = new UIEditBox;
    spRoot->AddChildNode(spBox);
    UITestControl* pkInBox = Control(spBox, 0, 0, 5, 5, "UID_INBOX");
    pkInBox->SetName("inbox");
    Control(spRoot, 0, 0, 5, 5);

    // This search also considers the node it starts from, whereas FindChildByIDRef below gives
    // nothing for the same id.
    EXPECT_EQ(spRoot->FindChildByID(ID("UID_ROOT")), spRoot.Get());
    EXPECT_EQ(spRoot->FindChildByID(ID("UID_DEEP")), pkGrandchild);
    EXPECT_EQ(spRoot->FindChildByID(ID("UID_INBOX")), nullptr);
    // An object without an id reports -1, and the unnamed control added above is one. The search
    // must refuse -1 instead of returning such an object.
    EXPECT_EQ(spRoot->FindChildByID(-1), nullptr);
    EXPECT_EQ(spRoot->FindChildByUID("UID_DEEP"), pkGrandchild);
    EXPECT_EQ(spRoot->FindChildByUID("UID_NEVER"), nullptr);
    EXPECT_EQ(spRoot->FindChild("deep"), pkGrandchild);
    // The edit box holds the control as a child, yet the search does not descend into it, so
    // neither the id nor the name is found from the root.
    EXPECT_EQ(spRoot->FindChild("inbox"), nullptr);
    EXPECT_EQ(spRoot->FindChild(nullptr), nullptr);
    NiRefPtr<UIObjectBase> spFound;
    spRoot->FindChildByIDRef(spFound, ID("UID_ROOT"));
    EXPECT_FALSE(spFound);
    spRoot->FindChildByName(spFound, "deep");
    EXPECT_EQ(spFound.Get(), pkGrandchild);
}

TEST_F(UINodeTest, AddAndRemoveChildren)
{
    NiRefPtr<UIForm> spNode = Form(100, 100, 100, 100);
    UITestControl* pkChild = Control(spNode, 10, 10, 5, 5);
    EXPECT_EQ(pkChild->GetScreenRect(), UIRect(110, 110, 115, 115));
    // Adding a child twice is refused and the list stays at one entry.
    EXPECT_FALSE(spNode->AddChildNode(pkChild));
    EXPECT_EQ(spNode->GetChildCount(), 1u);
    // A node cannot become its own descendant.
    NiRefPtr<UIForm> spInner = Form(0, 0, 10, 10);
    spNode->AddChildNode(spInner);
    EXPECT_FALSE(spInner->AddChildNode(spNode));
    EXPECT_FALSE(spNode->AddChildNode(spNode));

    EXPECT_EQ(spNode->IndexOf(spInner), 1);
    NiRefPtr<UIObjectBase> spRemoved;
    // The removed child is handed out through spRemoved, and that reference keeps pkChild valid
    // for the checks that follow.
    spNode->RemoveChildNode(spRemoved, pkChild);
    ASSERT_EQ(spRemoved.Get(), pkChild);
    EXPECT_EQ(pkChild->GetParent(), nullptr);
    // Without a parent the local rectangle serves as the screen rectangle, so the parent's offset
    // of 100 drops out.
    EXPECT_EQ(pkChild->GetScreenRect(), UIRect(10, 10, 15, 15));
    EXPECT_EQ(spNode->GetChildAt(0), spInner.Get());
    // Removing an object that is no longer a child clears the output. That gives up the reference
    // held in spRemoved, so pkChild must not be read after this call.
    spNode->RemoveChildNode(spRemoved, pkChild);
    EXPECT_FALSE(spRemoved);
    EXPECT_EQ(spNode->GetChildAt(5), nullptr);
}

TEST_F(UINodeTest, CloneCopiesChildrenInOrder)
{
    NiRefPtr<UIForm> spNode = Form(0, 0, 100, 100, "UID_NODE");
    // All three children use the same id name, so their own names are what tells the order of the
    // copies apart.
    for (const char* pcName : {"one", "two", "three"})
        Control(spNode, 0, 0, 5, 5, "UID_CHILD")->SetName(pcName);
    NiRefPtr<UIObjectBase> spCopy;
    spNode->Clone(spCopy);
    UIForm* pkCopy = NiCastTo<UIForm>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    ASSERT_EQ(pkCopy->GetChildCount(), 3u);
    const char* apcNames[] = {"one", "two", "three"};
    for (std::uint32_t i = 0; i < 3; i++)
    {
        UIObjectBase* pkChild = pkCopy->GetChildAt(i);
        EXPECT_STREQ(pkChild->GetName().GetText(), apcNames[i]);
        EXPECT_EQ(pkChild->GetParent(), pkCopy);
        EXPECT_TRUE(pkChild->IsClone());
        // The children are copied too. A shared child could not have both nodes as its parent.
        EXPECT_NE(pkChild, spNode->GetChildAt(i));
    }
}

TEST_F(UINodeTest, ShowHighlightReachesDirectChildrenOnly)
{
    NiRefPtr<UIForm> spNode = Form(0, 0, 100, 100);
    NiRefPtr<UIForm> spInner = Form(0, 0, 10, 10);
    spNode->AddChildNode(spInner);
    UITestControl* pkGrandchild = Control(spInner, 0, 0, 5, 5);
    spNode->SetShowHighlight(true);
    // The flag is passed down one level: the inner form receives it, but does not hand it on to
    // its own child.
    EXPECT_TRUE(spInner->IsShowHighlight());
    EXPECT_FALSE(pkGrandchild->IsShowHighlight());
}

TEST_F(UINodeTest, UpdateSurvivesChildrenRemovingThemselves)
{
    // Empties its parent's child list from within its own Update, itself included. The parent's
    // loop must therefore cope with a list that shrinks under it and with a child that loses its
    // place while it is still running.
    class Leaver : public UITestControl
    {
    public:
        void Update(float, float) override
        {
            NiRefPtr<UIObjectBase> spOut;
            if (UINode* pkParent = NiCastTo<UINode>(GetParent()))
                pkParent->RemoveAllChildren();
        }
    };
    NiRefPtr<UIForm> spNode = Form(0, 0, 100, 100);
    spNode->AddChildNode(new Leaver);
    Control(spNode, 0, 0, 5, 5);
    spNode->Update(1.0f, 0.1f);
    // The first child has already removed the second, so the loop has to end without reaching for
    // an index that is gone.
    EXPECT_EQ(spNode->GetChildCount(), 0u);
}

using UILayerTest = UITest;

TEST_F(UILayerTest, BringToTopKeepsAlwaysOnTopForms)
{
    struct Case
    {
        const char* pcOnTop; // forms always on top, by letter
        // The letter X stands for a form that was never added to the layer, for which the order
        // must stay as it is.
        char cRaise;
        const char* pcExpected;
    };
    // Orders read from bottom to top and start as ABC. With B always on top, raising A gives BCA,
    // and B then moves above it: CAB. When the raised form has the flag itself, it just goes last:
    // with A and B flagged, raising A gives BCA, and B is not lifted over C.
    const Case akCases[] = {
        {"B", 'A', "CAB"}, {"", 'A', "BCA"}, {"C", 'C', "ABC"}, {"AB", 'A', "BCA"}, {"", 'X', "ABC"},
    };
    for (const Case& kCase : akCases)
    {
        NiRefPtr<UILayer> spLayer = new UILayer(2);
        NiRefPtr<UIForm> aspForms[3];
        for (int i = 0; i < 3; i++)
        {
            aspForms[i] = Form(0, 0, 10, 10);
            aspForms[i]->SetName(std::string(1, char('A' + i)).c_str());
            // The flag is set before the form joins the layer, so setting it cannot reorder this
            // layer and the later BringToTop call is tested alone.
            aspForms[i]->SetAlwaysOnTop(std::strchr(kCase.pcOnTop, 'A' + i) != nullptr);
            spLayer->Add(aspForms[i]);
        }
        NiRefPtr<UIForm> spOutside = Form(0, 0, 10, 10);
        spLayer->BringToTop(kCase.cRaise == 'X' ? spOutside.Get() : aspForms[kCase.cRaise - 'A'].Get());
        std::string kOrder;
        for (std::uint32_t i = 0; i < spLayer->GetFormCount(); i++)
            kOrder += spLayer->GetFormAt(i)->GetName().GetText();
        EXPECT_EQ(kOrder, kCase.pcExpected) << kCase.pcOnTop << " raise " << kCase.cRaise;
    }
}

TEST_F(UILayerTest, FormsAndLookups)
{
    NiRefPtr<UILayer> spLayer = new UILayer(0);
    NiRefPtr<UIForm> spLower = Form(0, 0, 100, 100, "UID_LOWER");
    NiRefPtr<UIForm> spUpper = Form(0, 0, 100, 100, "UID_UPPER");
    UITestControl* pkInLower = Control(spLower, 0, 0, 5, 5, "UID_SHARED");
    Control(spUpper, 0, 0, 5, 5, "UID_SHARED");
    EXPECT_TRUE(spLayer->Add(spLower));
    EXPECT_TRUE(spLayer->Add(spUpper));
    EXPECT_FALSE(spLayer->Add(spLower));
    EXPECT_EQ(spLayer->GetTop(), spUpper.Get());
    // Both forms hold an object with this id, and the one in the lower form, which was added
    // first, is the answer.
    EXPECT_EQ(spLayer->FindObjectByID(ID("UID_SHARED")), pkInLower);
    EXPECT_EQ(spLayer->FindFormByID(ID("UID_UPPER")), spUpper.Get());
    EXPECT_EQ(spLayer->FindObjectByID(-1), nullptr);

    EXPECT_EQ(spLayer->FindFormAt(50, 50), spUpper.Get());
    // State 0 hides the upper form, state 1 shows it but disables it, and state 2 shows and
    // enables it but locks it. Each of these alone makes the search pass on to the form beneath.
    for (int iState = 0; iState < 3; iState++)
    {
        spUpper->SetShow(iState != 0);
        spUpper->SetDisable(iState == 1);
        if (iState == 2)
            spUpper->Lock();
        EXPECT_EQ(spLayer->FindFormAt(50, 50), spLower.Get()) << iState;
    }
    // The result tells whether anything was hidden, so a second call with nothing left to hide
    // returns false.
    EXPECT_TRUE(spLayer->HideAll());
    EXPECT_FALSE(spLayer->HideAll());
    EXPECT_TRUE(spLayer->Remove(spLower));
    EXPECT_FALSE(spLayer->Remove(spLower));
    EXPECT_EQ(spLayer->GetFormCount(), 1u);
}

TEST_F(UILayerTest, AlwaysOnTopRaisesTheFormInItsLayers)
{
    CAppUIManager* pkManager = CAppUIManager::GetInstance();
    NiRefPtr<UIForm> spA = Form(0, 0, 10, 10, "UID_A");
    NiRefPtr<UIForm> spB = Form(0, 0, 10, 10, "UID_B");
    NiRefPtr<UIForm> spNoID = Form(0, 0, 10, 10);
    for (UIForm* pkForm : {spA.Get(), spNoID.Get(), spB.Get()})
        pkManager->AddForm(3, pkForm);
    spA->SetAlwaysOnTop(true);
    EXPECT_EQ(pkManager->GetLayer(3)->GetTop(), spA.Get());
    // This form has no id, and setting its flag does not raise it at once: A stays on top.
    spNoID->SetAlwaysOnTop(true);
    EXPECT_EQ(pkManager->GetLayer(3)->GetTop(), spA.Get());
    // The flag still keeps it above forms raised later.
    pkManager->GetLayer(3)->BringToTop(spB);
    // Before the call the order is the form without id, B, A. Raising B puts it last, then the two
    // flagged forms move above it, which leaves B at index 0.
    EXPECT_EQ(pkManager->GetLayer(3)->GetFormAt(0), spB.Get());
}
