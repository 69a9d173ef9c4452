#include "CAppStructData.h"
#include "CAppIconData.h"
#include "CAppScalarData.h"
#include "CAppTreeData.h"
#include "DataItemTestSupport.h"

namespace
{
CAppStructLayout* MakeLayout(std::initializer_list<nsDataType> kTypes)
{
    CAppStructLayout* pkLayout = new CAppStructLayout;
    for (nsDataType eType : kTypes)
        pkLayout->AddMember(eType);
    return pkLayout;
}

// A member that counts the Refresh calls that reach it.
class RefreshCounter : public CAppDataItem
{
public:
    explicit RefreshCounter(int* piCount) : CAppDataItem(eINT, 0), m_piCount(piCount) {}
    void Refresh() override { ++*m_piCount; }

private:
    int* m_piCount;
};
} // namespace

TEST(CAppStructDataTest, RowsTakeSerialIdsThatNeverReset)
{
    CAppStructListData kList(-1);
    EXPECT_EQ(nullptr, kList.AddStruct());
    kList.Update(0.0f, 1.0f);
    RecordingObserver kObserver;
    kList.AddObserver(&kObserver);
    kList.SetLayout(MakeLayout({eSTRING, eUINT}));
    EXPECT_FALSE(kList.GetLayout()->NeedsUpdate());
    for (int i = 0; i < 3; ++i)
        kList.AddStruct();
    EXPECT_EQ(1, kList.GetAt(1)->GetID());
    kList.RemoveAll();
    for (int i = 0; i < 3; ++i)
        kList.AddStruct();
    EXPECT_EQ(3, kList.GetAt(0)->GetID());
    EXPECT_EQ(5, kList.GetAt(2)->GetID());

    CAppStructData* pkRow = kList.GetAt(0);
    EXPECT_EQ(eSTRING, pkRow->GetMember(0)->GetDataType());
    EXPECT_EQ(0, pkRow->GetMember(0)->GetID());
    EXPECT_EQ(1, pkRow->GetMember(1)->GetID());
    EXPECT_EQ(nullptr, pkRow->GetMember(2));

    EXPECT_TRUE(kList.RemoveAt(0));
    EXPECT_FALSE(kList.RemoveAt(2));
    EXPECT_EQ(2, kList.GetCount());
    EXPECT_EQ(4, kList.GetAt(0)->GetID());
    EXPECT_EQ(5, kList.GetAt(1)->GetID());
    // SetLayout empties first (3), then: 3 from RemoveAll, 2 from RemoveAt.
    EXPECT_EQ((std::vector<RecordedNotify>{{3, 0}, {3, 0}, {2, 0}}), kObserver.m_kHeard);
    kList.SetLayout(MakeLayout({eBOOL})); // the old layout is deleted, no leak
    kList.SetLayout(kList.GetLayout());   // the same layout stays
    EXPECT_TRUE(kList.GetLayout()->NeedsUpdate());
}

TEST(CAppStructDataTest, TypedSettersCheckTheMemberKind)
{
    CAppStructListData kList(-1);
    kList.SetLayout(MakeLayout({eINT, eUINT, eSTRING, eBOOL, eICON}));
    CAppStructData* pkRow = kList.AddStruct();
    RecordingObserver kObserver;
    pkRow->GetMember(1)->AddObserver(&kObserver);
    EXPECT_FALSE(pkRow->SetUInt(0, 9));
    EXPECT_EQ(0u, static_cast<CAppNumericData*>(pkRow->GetMember(0))->GetUInt());
    EXPECT_TRUE(pkRow->SetUInt(1, 9));
    EXPECT_EQ(1u, kObserver.m_kHeard.size());
    EXPECT_FALSE(pkRow->SetString(1, "x"));
    EXPECT_FALSE(pkRow->SetString(9, "x"));
    EXPECT_TRUE(pkRow->SetColoredString(2, "x", 1, 0, 0, 1));
    EXPECT_FALSE(pkRow->SetBool(2, true));
    EXPECT_TRUE(pkRow->SetBool(3, true));

    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = 2;
    EXPECT_TRUE(pkRow->SetIcon(4, "SKL00001", 1, &kInfo, 3.0f, 1.0f, false));
    EXPECT_TRUE(pkRow->SetIcon(4, "SKL00002", 1, nullptr, 3.0f, 1.0f, true));
    auto* pkIcon = static_cast<CAppIconData*>(pkRow->GetMember(4));
    EXPECT_EQ(2, pkIcon->GetItemInfo().m_iKind); // a null record keeps the old one
    EXPECT_EQ(1, pkIcon->m_ucVisible);

    // The list's Update reaches the icons (the layout has an icon column).
    kList.Update(0.0f, 1.0f);
    float fTotal = 0, fElapsed = 0;
    pkIcon->GetCoolTime(fTotal, fElapsed);
    EXPECT_EQ(2.0f, fElapsed);

    CAppStructLayout kBad;
    kBad.AddMember(eEVENT);
    EXPECT_EQ(nullptr, kBad.CreateStruct());
    EXPECT_EQ(nullptr, CAppStructLayout().CreateStruct());
}

// Refresh is a hook passed down to the members; telling the list's observers stays with the code that changed the
// rows, so a Refresh followed by that code's own notification reaches a list control once.
TEST(CAppStructDataTest, RefreshReachesEveryRowsMembersAndLeavesTheListsObserversAlone)
{
    CAppStructListData kList(-1);
    kList.SetLayout(MakeLayout({eSTRING, eINT}));
    int iRefreshed = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(kList.AddStruct()->ReplaceMember(1, new RefreshCounter(&iRefreshed)));
    RecordingObserver kListObserver;
    RecordingObserver kMemberObserver;
    kList.AddObserver(&kListObserver);
    kList.GetAt(0)->GetMember(0)->AddObserver(&kMemberObserver);

    kList.Refresh();
    EXPECT_EQ(3, iRefreshed);
    EXPECT_TRUE(kListObserver.m_kHeard.empty());
    EXPECT_TRUE(kMemberObserver.m_kHeard.empty());

    kList.RemoveAt(1);
    kList.Refresh();
    EXPECT_EQ(5, iRefreshed);
    EXPECT_EQ((std::vector<RecordedNotify>{{2, 1}}), kListObserver.m_kHeard);
}

TEST(CAppTreeDataTest, NodesCopyTheLayoutAndCountTheirLines)
{
    CAppTreeData kTree(-1);
    EXPECT_EQ(nullptr, kTree.AddNode());
    RecordingObserver kObserver;
    kTree.AddObserver(&kObserver);
    kTree.RemoveAll();
    EXPECT_EQ((std::vector<RecordedNotify>{{0, 0}}), kObserver.m_kHeard);

    kTree.SetLayout(MakeLayout({eSTRING, eBOOL}));
    CAppTreeNodeData* pkFirst = kTree.AddNode();
    CAppTreeNodeData* pkSecond = kTree.AddNode();
    EXPECT_TRUE(pkFirst->IsExpanded());
    EXPECT_EQ(0, pkFirst->GetHeader()->GetID());
    EXPECT_EQ(eBOOL, pkFirst->GetHeader()->GetMember(1)->GetDataType());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i, pkFirst->AddRow()->GetID());
    pkFirst->SetExpanded(false);
    EXPECT_EQ(5u, kTree.GetLineCount());
    EXPECT_EQ(0, pkSecond->GetRowCount());

    EXPECT_TRUE(pkFirst->SetHeaderString(0, "head", 1, 1, 1, 1));
    EXPECT_TRUE(pkFirst->SetRowString(2, 0, "row", 1, 1, 1, 1));
    EXPECT_FALSE(pkFirst->SetRowString(3, 0, "row", 1, 1, 1, 1));
    EXPECT_TRUE(pkFirst->SetRowBool(0, 1, true));
    EXPECT_FALSE(pkFirst->SetHeaderBool(0, true));
    pkFirst->SetRowCaption(1, "caption");
    EXPECT_STREQ("caption", pkFirst->GetRowCaption(1));
    EXPECT_EQ(nullptr, pkFirst->GetRowCaption(3));

    // The count follows rows added later and a node emptied by a new layout of its own.
    pkSecond->AddRow();
    EXPECT_EQ(6u, kTree.GetLineCount());
    pkFirst->SetLayout(MakeLayout({eSTRING}));
    EXPECT_EQ(0, pkFirst->GetRowCount());
    EXPECT_EQ(3u, kTree.GetLineCount());

    // A new layout empties the tree (0, 0) and deletes the old one.
    kTree.SetLayout(MakeLayout({eSTRING}));
    EXPECT_EQ(0, kTree.GetNodeCount());
    EXPECT_EQ(3u, kObserver.m_kHeard.size()); // the first layout emptied it too
    EXPECT_EQ(0u, kTree.GetLineCount());
    EXPECT_EQ(1, kTree.AddNode()->GetHeader()->GetMemberCount());
    EXPECT_EQ(1u, kTree.GetLineCount());
}
