#include "CAppScalarData.h"
#include "DataItemTestSupport.h"

#include <memory>

TEST(CAppDataItemTest, ObserverListExistsOnlyWhileObserversAreAttached)
{
    CAppBoolData kItem(-1);
    EXPECT_FALSE(kItem.HasObserverList());
    EXPECT_EQ(nullptr, kItem.GetObserver(0));
    kItem.Notify(0, 0, nullptr); // no list: nothing happens

    RecordingObserver kA;
    kItem.AddObserver(&kA);
    EXPECT_TRUE(kItem.HasObserverList());
    EXPECT_EQ(&kItem, kA.GetSubject(0));
    kItem.RemoveObserver(&kA);
    EXPECT_FALSE(kItem.HasObserverList());
    // RemoveObserver does not tell the observer.
    EXPECT_EQ(&kItem, kA.GetSubject(0));
    kA.OnDetach(&kItem);

    RecordingObserver kStranger;
    kItem.AddObserver(&kA);
    kItem.RemoveObserver(&kStranger); // not attached: nothing changes
    EXPECT_EQ(&kA, kItem.GetObserver(0));
}

TEST(CAppDataItemTest, DoubleAttachHearsTwiceAndOneRemovalDropsTheFirst)
{
    CAppBoolData kItem(-1);
    RecordingObserver kA, kB;
    kItem.AddObserver(&kA);
    kItem.AddObserver(&kB);
    kItem.AddObserver(&kA);
    std::vector<CAppDataObserver*> kOrder;
    kA.m_kOnNotify = [&] { kOrder.push_back(&kA); };
    kB.m_kOnNotify = [&] { kOrder.push_back(&kB); };
    kItem.Notify(7, 3, nullptr);
    EXPECT_EQ((std::vector<CAppDataObserver*>{&kA, &kB, &kA}), kOrder);
    EXPECT_EQ((std::vector<RecordedNotify>{{7, 3}, {7, 3}}), kA.m_kHeard);

    kItem.RemoveObserver(&kA);
    EXPECT_EQ(&kB, kItem.GetObserver(0));
    EXPECT_EQ(&kA, kItem.GetObserver(1));
    EXPECT_EQ(nullptr, kItem.GetObserver(2));
}

TEST(CAppDataItemTest, DestroyingEitherSideUnhooksIt)
{
    RecordingObserver kWatcher;
    auto pkFirst = std::make_unique<CAppBoolData>(-1);
    CAppBoolData kSecond(-1);
    pkFirst->AddObserver(&kWatcher);
    kSecond.AddObserver(&kWatcher);
    pkFirst.reset();
    EXPECT_EQ(&kSecond, kWatcher.GetSubject(0));
    EXPECT_EQ(nullptr, kWatcher.GetSubject(1));

    {
        RecordingObserver kShortLived;
        kSecond.AddObserver(&kShortLived);
    }
    EXPECT_EQ(&kWatcher, kSecond.GetObserver(0));
    EXPECT_EQ(nullptr, kSecond.GetObserver(1));
    kSecond.SetBoolValue(true);
    EXPECT_EQ(1u, kWatcher.m_kHeard.size());
}

TEST(CAppDataItemTest, BroadcastSkipsObserversDetachedDuringIt)
{
    CAppBoolData kItem(-1);
    auto pkFirst = std::make_unique<RecordingObserver>();
    auto pkDoomed = std::make_unique<RecordingObserver>();
    RecordingObserver kLate, kLast;
    kItem.AddObserver(pkFirst.get());
    kItem.AddObserver(pkDoomed.get());
    kItem.AddObserver(&kLast);
    // The first observer deletes the second and attaches another while the broadcast runs.
    pkFirst->m_kOnNotify = [&]
    {
        pkDoomed.reset();
        kItem.AddObserver(&kLate);
    };
    kItem.Notify(0, 0, nullptr);
    EXPECT_EQ(1u, kLast.m_kHeard.size());
    EXPECT_TRUE(kLate.m_kHeard.empty()); // attached during the broadcast
    EXPECT_EQ(&kLast, kItem.GetObserver(1));
    EXPECT_EQ(&kLate, kItem.GetObserver(2));

    // An observer that removes everything empties the list after the broadcast.
    pkFirst->m_kOnNotify = [&]
    {
        kItem.RemoveObserver(pkFirst.get());
        kItem.RemoveObserver(&kLast);
        kItem.RemoveObserver(&kLate);
    };
    kItem.Notify(0, 0, nullptr);
    EXPECT_FALSE(kItem.HasObserverList());
    kLast.OnDetach(&kItem);
    kLate.OnDetach(&kItem);
    pkFirst->OnDetach(&kItem);
}

TEST(CAppDataItemTest, LastObserverMayDeleteTheItem)
{
    // The last observer of a broadcast is called after the broadcast is done with the item, so it may delete it;
    // with one observer or several, everyone attached hears the broadcast once.
    for (int iCount : {1, 2, 5})
    {
        auto pkItem = std::make_unique<CAppBoolData>(-1);
        std::vector<std::unique_ptr<RecordingObserver>> kObservers;
        for (int i = 0; i < iCount; ++i)
        {
            kObservers.push_back(std::make_unique<RecordingObserver>());
            pkItem->AddObserver(kObservers.back().get());
        }
        kObservers.back()->m_kOnNotify = [&] { pkItem.reset(); };
        pkItem->Notify(4, 2, nullptr);
        EXPECT_EQ(nullptr, pkItem) << iCount;
        for (const auto& pkObserver : kObservers)
        {
            EXPECT_EQ((std::vector<RecordedNotify>{{4, 2}}), pkObserver->m_kHeard) << iCount;
            EXPECT_EQ(0u, pkObserver->GetSubjectCount()) << iCount;
        }
    }
}

TEST(CAppDataItemTest, NestedBroadcastKeepsTheOuterOnesSlots)
{
    CAppBoolData kItem(-1);
    RecordingObserver kA, kB, kC;
    kItem.AddObserver(&kA);
    kItem.AddObserver(&kB);
    kItem.AddObserver(&kC);
    // During the outer broadcast the first observer drops the second and broadcasts again; the inner broadcast
    // skips the emptied slot too, and the list is compacted only once the outer one ends.
    std::vector<CAppDataObserver*> kDuringInner;
    kA.m_kOnNotify = [&]
    {
        if (kA.m_kHeard.size() != 1)
            return;
        kItem.RemoveObserver(&kB);
        kB.OnDetach(&kItem);
        kItem.Notify(2, 0, nullptr);
        kDuringInner = {kItem.GetObserver(0), kItem.GetObserver(1), kItem.GetObserver(2)};
    };
    // The last observer of the outer broadcast sees the compacted list.
    std::vector<CAppDataObserver*> kSeenByLast;
    kC.m_kOnNotify = [&] { kSeenByLast = {kItem.GetObserver(0), kItem.GetObserver(1), kItem.GetObserver(2)}; };
    kItem.Notify(1, 0, nullptr);
    EXPECT_EQ((std::vector<CAppDataObserver*>{&kA, nullptr, &kC}), kDuringInner);
    EXPECT_EQ((std::vector<RecordedNotify>{{1, 0}, {2, 0}}), kA.m_kHeard);
    EXPECT_TRUE(kB.m_kHeard.empty());
    EXPECT_EQ((std::vector<RecordedNotify>{{2, 0}, {1, 0}}), kC.m_kHeard);
    EXPECT_EQ((std::vector<CAppDataObserver*>{&kA, &kC, nullptr}), kSeenByLast);
}

TEST(CAppDataItemTest, KindNames)
{
    struct Case
    {
        const char* pcName;
        int32_t iType;
    };
    const Case akCases[] = {{"eINT", 0}, {"eicon", 15}, {"ETREEDATA", 18}, {"eNoData", -1}, {"", -1}, {nullptr, -1}};
    for (const Case& kCase : akCases)
        EXPECT_EQ(kCase.iType, GetDataTypeFromName(kCase.pcName)) << (kCase.pcName ? kCase.pcName : "null");
    EXPECT_STREQ("eSTRUCTLIST", GetDataTypeName(eSTRUCTLIST));
    EXPECT_STREQ("eNoData", GetDataTypeName(19));
    EXPECT_STREQ("eNoData", GetDataTypeName(-1));
}
