/*
 * Checks how a name, its id and its data item hang together: a name takes the next free id on
 * first use, starting at 0, and at most one item stands under it. Items come from GetOrCreate or
 * Register, or straight from the factory, and go through Remove or when the registries are
 * destroyed. The fixture tests count on registries that hold no names yet, since they compare ids
 * with fixed numbers. An observer attached to an item must be told when that item is deleted.
 */
#include "CAppScalarData.h"
#include "DataItemTestSupport.h"
#include "TestFolder.h"

#include <string>

using CAppDataRegistryTest = DataRegistryFixture;

TEST_F(CAppDataRegistryTest, IdsFollowFirstRegistrationAndUnbuiltKindsStillRegister)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    CAppDataItem* pkFirst = pkRegistry->GetOrCreate("DID_FIRST", eINT);
    ASSERT_NE(nullptr, pkFirst);
    EXPECT_EQ(0, pkFirst->GetID());
    // No item is built for this kind, yet the name takes id 1, which is why DID_THIRD gets 2
    // below.
    EXPECT_EQ(nullptr, pkRegistry->GetOrCreate("DID_LONG", eULONG));
    EXPECT_EQ(1, CAppDataIDRegistry::GetInstance()->Find("DID_LONG"));
    EXPECT_EQ(nullptr, pkRegistry->Find("DID_LONG"));
    EXPECT_EQ(2, pkRegistry->GetOrCreate("DID_THIRD", eSTRING)->GetID());
    EXPECT_STREQ("DID_THIRD", CAppDataIDRegistry::GetInstance()->GetName(2));
    EXPECT_EQ(nullptr, CAppDataIDRegistry::GetInstance()->GetName(3));
    EXPECT_EQ(-1, CAppDataIDRegistry::GetInstance()->Find("did_first")); // case matters
    EXPECT_EQ(pkFirst, pkRegistry->GetOrCreate("DID_FIRST", eINT));

    RecordingObserver kObserver;
    // Having an id is not enough: without an item under the name there is nothing to attach to.
    EXPECT_FALSE(pkRegistry->AddObserver("DID_LONG", &kObserver));
    EXPECT_TRUE(pkRegistry->AddObserver("DID_FIRST", &kObserver));
    EXPECT_EQ(&kObserver, pkFirst->GetObserver(0));
    pkRegistry->Register("DID_FIRST", eSTRING); // exists: nothing changes
    EXPECT_EQ(pkFirst, pkRegistry->Find("DID_FIRST"));
    pkRegistry->Register("DID_NEW", eBOOL);
    ASSERT_NE(nullptr, pkRegistry->Find("DID_NEW"));
    EXPECT_EQ(eBOOL, pkRegistry->Find("DID_NEW")->GetDataType());
}

TEST_F(CAppDataRegistryTest, AnotherKindUnderAHeldNameIsRefusedAndLogged)
{
    // Made before the refused call, because the log that call writes is read back from this
    // folder.
    TestFolder kFolder(true);
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    ASSERT_NE(nullptr, pkRegistry->GetOrCreate("DID_SHARED", eUINT));
    EXPECT_EQ(nullptr, pkRegistry->GetOrCreate("DID_SHARED", eSTRING));
    const std::string kLog = kFolder.ReadFile("Logs/UIError.txt");
    EXPECT_NE(std::string::npos, kLog.find("DID_SHARED")) << kLog;
    EXPECT_NE(std::string::npos, kLog.find("eSTRING")) << kLog;
}

TEST_F(CAppDataRegistryTest, RemoveDeletesOnlyRegisteredItems)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    CAppDataItem* pkItem = pkRegistry->GetOrCreate("DID_GONE", eBOOL);
    RecordingObserver kObserver;
    pkItem->AddObserver(&kObserver);
    // Takes the address of the pointer so that it can null the caller's copy once the item is
    // deleted.
    EXPECT_TRUE(pkRegistry->Remove(&pkItem));
    EXPECT_EQ(nullptr, pkItem);
    EXPECT_EQ(nullptr, kObserver.GetSubject(0)); // told through OnDetach
    EXPECT_FALSE(pkRegistry->Remove(&pkItem));
    EXPECT_FALSE(pkRegistry->Remove(nullptr));
    // The name keeps its id; a new item comes under it.
    CAppDataItem* pkAgain = pkRegistry->GetOrCreate("DID_GONE", eBOOL);
    EXPECT_EQ(0, pkAgain->GetID());

    // Unnamed items: id -1, and an unnamed item whose id equals a registered one's.
    CAppDataItem* pkUnnamed = CAppDataFactory::Get().Create(eINT);
    ASSERT_NE(nullptr, pkUnnamed);
    EXPECT_EQ(-1, pkUnnamed->GetID());
    // True does not mean deleted here: the pointer is left alone, so the test still owns the item
    // and deletes it at the end.
    EXPECT_TRUE(pkRegistry->Remove(&pkUnnamed));
    ASSERT_NE(nullptr, pkUnnamed);
    // Id 0 is also pkAgain's id. Going by the id alone, Remove would take one item for the other,
    // so pkAgain has to be found again afterwards.
    pkUnnamed->SetID(0);
    EXPECT_TRUE(pkRegistry->Remove(&pkUnnamed));
    EXPECT_NE(nullptr, pkUnnamed);
    EXPECT_EQ(pkAgain, pkRegistry->Find("DID_GONE"));
    delete pkUnnamed;
}

TEST_F(CAppDataRegistryTest, FactoryBuildsTheKindsOfTheTable)
{
    // Runs past both ends of the range 0 to 18, so that values outside the table are seen to give
    // null.
    for (int32_t i = -2; i <= 20; ++i)
    {
        const nsDataType eType = static_cast<nsDataType>(i);
        const bool bNamed = i >= 0 && i <= 18 && i != eULONG && i != eSTRINGLIST && i != eSTRUCT;
        // These two kinds are built only when a name is given.
        const bool bUnnamed = bNamed && i != eSTRUCTLIST && i != eEVENT;
        CAppDataItem* pkNamed = CAppDataFactory::Get().Create(("DID_KIND" + std::to_string(i)).c_str(), eType);
        CAppDataItem* pkUnnamed = CAppDataFactory::Get().Create(eType);
        EXPECT_EQ(bNamed, pkNamed != nullptr) << i;
        EXPECT_EQ(bUnnamed, pkUnnamed != nullptr) << i;
        if (pkNamed)
        {
            EXPECT_EQ(eType, pkNamed->GetDataType());
        }
        if (pkUnnamed)
        {
            EXPECT_EQ(-1, pkUnnamed->GetID());
        }
        // Items made directly by the factory belong to the caller; deleting null does nothing.
        delete pkNamed;
        delete pkUnnamed;
    }
}

// Uses no fixture because the destruction is itself the subject and must happen before the checks.
TEST(CAppDataRegistryShutdownTest, NameMapDeletesEachItemOnceAndDetachesObservers)
{
    CreateDataRegistries();
    // Outlives the registries, so it can still be asked for its subject after they are gone.
    RecordingObserver kObserver;
    CAppDataRegistry::GetInstance()->GetOrCreate("DID_A", eINT)->AddObserver(&kObserver);
    CAppDataRegistry::GetInstance()->GetOrCreate("DID_B", eSTRING)->AddObserver(&kObserver);
    EXPECT_EQ(2u, CAppDataNameMap::GetInstance()->GetCount());
    DestroyDataRegistries(); // the sanitizer reports a double delete or a leak
    EXPECT_EQ(nullptr, kObserver.GetSubject(0));
    EXPECT_EQ(nullptr, CAppDataNameMap::GetInstancePointer());
    EXPECT_EQ(nullptr, CAppDataIDRegistry::GetInstancePointer());
    EXPECT_EQ(nullptr, CAppDataRegistry::GetInstancePointer());
}
