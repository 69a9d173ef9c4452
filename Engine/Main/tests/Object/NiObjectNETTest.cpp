/*
 * Tests what a named object carries: its name, its array of extra data and its chain of
 * controllers. The tests follow these through adding and removing, saving and loading, cloning,
 * comparing and listing, and check reference counts where an object should have let go of
 * something. Old files link extra data in a chain, so some tests build such files by hand and
 * check that loading turns the chain into the array. The fixture registers a factory for the test
 * class, which the loader needs to create it from its name.
 */
#include "NiObjectNET.h"

#include "NiFloatExtraData.h"
#include "NiIntegerExtraData.h"
#include "NiObjectNETTestFiles.h"
#include "NiStringExtraData.h"
#include "NiVertWeightsExtraData.h"

#include <gtest/gtest.h>

namespace
{
// Extra data whose class name has no "ExtraData" in it, and one that is neither saved nor cloned.
class TestTag : public NiExtraData
{
    NiDeclareTypeRecord(TestTag, NiExtraData)
};

class TestTransientExtraData : public NiIntegerExtraData
{
    NiDeclareTypeRecord(TestTransientExtraData, NiIntegerExtraData)

        public : bool IsStreamable() const override
    {
        return false;
    }
    bool IsCloneable() const override { return false; }
};

class NiObjectNETTest : public ::testing::Test
{
protected:
    void SetUp() override { NiObjectStream::RegisterClassFactory("TestNamedObject", &TestNamedObject::Create); }
    // Removes the factory again, so that the registration does not outlast the test.
    void TearDown() override { NiObjectStream::UnregisterClassFactory("TestNamedObject"); }

    static std::string NameAt(const NiObjectNET* pkObject, std::uint16_t usIndex)
    {
        NiExtraData* pkExtra = pkObject->GetExtraDataAt(usIndex);
        return pkExtra && pkExtra->GetName().Exists() ? pkExtra->GetName().GetString() : "";
    }
};

// A datum without a name gets one when it is added: the class name with "ExtraData" shortened to
// "ED", followed by the current number of data in three digits. The first NiStringExtraData thus
// becomes NiStringED000.
TEST_F(NiObjectNETTest, UnnamedExtraDataAreNamedByClassAndIndex)
{
    NiRefPtr<TestNamedObject> spObject = new TestNamedObject;
    NiRefPtr<NiStringExtraData> aspStrings[4] = {new NiStringExtraData, new NiStringExtraData, new NiStringExtraData,
                                                 new NiStringExtraData};
    for (int i = 0; i < 3; i++)
        ASSERT_TRUE(spObject->AddExtraData(aspStrings[i]));
    EXPECT_STREQ(aspStrings[0]->GetName(), "NiStringED000");
    EXPECT_STREQ(aspStrings[1]->GetName(), "NiStringED001");
    EXPECT_STREQ(aspStrings[2]->GetName(), "NiStringED002");
    EXPECT_EQ(spObject->FindExtraData("NiStringED001"), aspStrings[1].Get());

    // After removing the second, the next unnamed datum is named after the count (2) and collides.
    EXPECT_TRUE(spObject->RemoveExtraData("NiStringED001"));
    EXPECT_EQ(spObject->FindExtraData("NiStringED001"), nullptr);
    // The object has released its reference, and only the test's own pointer is left.
    EXPECT_EQ(aspStrings[1]->GetRefCount(), 1u);
    EXPECT_FALSE(spObject->AddExtraData(aspStrings[3]));
    // The refused datum keeps the name it was given, but the object holds no reference to it, and
    // the entry already under that name stays in place.
    EXPECT_STREQ(aspStrings[3]->GetName(), "NiStringED002");
    EXPECT_EQ(aspStrings[3]->GetRefCount(), 1u);
    EXPECT_EQ(spObject->GetExtraDataSize(), 2u);
    EXPECT_EQ(spObject->FindExtraData("NiStringED002"), aspStrings[2].Get());

    // Without "ExtraData" in the class name the name is the index alone.
    NiRefPtr<TestTag> spTag = new TestTag;
    ASSERT_TRUE(spObject->AddExtraData(spTag));
    EXPECT_STREQ(spTag->GetName(), "ED002");
}

TEST_F(NiObjectNETTest, AddFindRemoveAndGrowth)
{
    NiRefPtr<TestNamedObject> spObject = new TestNamedObject;
    EXPECT_FALSE(spObject->AddExtraData(nullptr));
    EXPECT_FALSE(spObject->AddExtraData("n", nullptr));
    NiRefPtr<NiIntegerExtraData> spNamed = new NiIntegerExtraData(1);
    spNamed->SetName("mine");
    // A datum that has a name can only be added under that same name. Another name or null is
    // refused and leaves the old name alone.
    EXPECT_FALSE(spObject->AddExtraData("other", spNamed));
    EXPECT_FALSE(spObject->AddExtraData(nullptr, spNamed));
    EXPECT_STREQ(spNamed->GetName(), "mine");
    EXPECT_TRUE(spObject->AddExtraData("mine", spNamed));
    EXPECT_FALSE(spObject->RemoveExtraData("absent"));
    // One datum is stored, so index 1 is just past the end.
    EXPECT_FALSE(spObject->RemoveExtraDataAt(1));
    EXPECT_EQ(spObject->FindExtraData(nullptr), nullptr);

    // The storage grows 1, 3, 7, 15; entries stay sorted by name handle and are all found.
    const std::uint16_t ausExpected[] = {1, 3, 3, 7, 7, 7, 7, 15};
    std::vector<NiRefPtr<NiIntegerExtraData>> kData;
    kData.push_back(spNamed);
    // Datum 0 is spNamed, already added above, so pass i adds entry number i + 1. Each time the
    // storage is full it grows to twice its size plus one: the eighth entry, at i = 7, no longer
    // fits in 7 slots and brings 2 * 7 + 1 = 15.
    for (int i = 1; i < 8; i++)
    {
        NiRefPtr<NiIntegerExtraData> spExtra = new NiIntegerExtraData(i);
        const std::string kName = "item" + std::to_string(i);
        ASSERT_TRUE(spObject->AddExtraData(kName.c_str(), spExtra));
        EXPECT_EQ(spObject->GetExtraDataAllocatedSize(), ausExpected[i]);
        kData.push_back(spExtra);
    }
    // The order follows the addresses of the name strings, not the alphabet. The strict comparison
    // also shows that no name occurs twice.
    for (std::uint16_t i = 1; i < spObject->GetExtraDataSize(); i++)
    {
        EXPECT_LT(reinterpret_cast<std::uintptr_t>(spObject->GetExtraDataAt(i - 1)->GetName().GetString()),
                  reinterpret_cast<std::uintptr_t>(spObject->GetExtraDataAt(i)->GetName().GetString()));
    }
    for (const auto& spExtra : kData)
        EXPECT_EQ(spObject->FindExtraData(spExtra->GetName()), spExtra.Get());

    // Eight entries are stored, so neither 0 nor 7 slots could hold them and both sizes are
    // refused.
    EXPECT_FALSE(spObject->SetExtraDataSize(0));
    EXPECT_FALSE(spObject->SetExtraDataSize(7));
    spObject->RemoveAllExtraData();
    EXPECT_EQ(spObject->GetExtraDataSize(), 0u);
    EXPECT_EQ(spObject->GetExtraDataAllocatedSize(), 0u);
    // Removing everything also drops the object's references, leaving the one in kData.
    EXPECT_EQ(kData[3]->GetRefCount(), 1u);
}

TEST_F(NiObjectNETTest, ControllerChain)
{
    NiRefPtr<TestNamedObject> spObject = new TestNamedObject;
    NiRefPtr<TestController> spFirst = new TestController(1);
    NiRefPtr<TestController> spMiddle = new TestController(2);
    NiRefPtr<TestController> spLast = new TestController(3);
    // Prepending null leaves the chain empty.
    spObject->PrependController(nullptr);
    EXPECT_EQ(spObject->GetControllers(), nullptr);
    // Each call puts its controller at the head, so adding them last to first gives the chain 1,
    // 2, 3.
    spObject->PrependController(spLast);
    spObject->PrependController(spMiddle);
    spObject->PrependController(spFirst);
    EXPECT_EQ(spObject->GetControllers(), spFirst.Get());
    EXPECT_EQ(spFirst->GetNext(), spMiddle.Get());
    EXPECT_EQ(spObject->GetController(TestController::ms_kTypeRecord), spFirst.Get());
    // The search accepts derived classes, so asking for the base class finds the first controller
    // in the chain.
    EXPECT_EQ(spObject->GetController(NiTimeController::ms_kTypeRecord), spFirst.Get());
    EXPECT_EQ(spObject->GetController(TestNamedObject::ms_kTypeRecord), nullptr);

    // Removing the middle one links the first to the last and clears the removed one's link.
    spObject->RemoveController(spMiddle);
    EXPECT_EQ(spFirst->GetNext(), spLast.Get());
    EXPECT_EQ(spMiddle->GetNext(), nullptr);
    // The chain's reference is gone as well, and only the test still holds the removed controller.
    EXPECT_EQ(spMiddle->GetRefCount(), 1u);
    EXPECT_EQ(NiTimeController::CountChain(spObject->GetControllers()), 2u);

    // A controller outside the chain, and null, change nothing; removing the head moves it on.
    spObject->RemoveController(spMiddle);
    spObject->RemoveController(nullptr);
    EXPECT_EQ(NiTimeController::CountChain(spObject->GetControllers()), 2u);
    spObject->RemoveController(spFirst);
    EXPECT_EQ(spObject->GetControllers(), spLast.Get());
    EXPECT_EQ(spFirst->GetNext(), nullptr);

    // This replaces the whole chain rather than adding to it, so the old head loses the object's
    // reference.
    spObject->SetControllers(spMiddle);
    EXPECT_EQ(spObject->GetControllers(), spMiddle.Get());
    EXPECT_EQ(spLast->GetRefCount(), 1u);
}

// Data that are not streamable and controllers that are not saved must leave no trace in the file,
// and what remains has to load with its names and values.
TEST_F(NiObjectNETTest, RoundTripWritesOnlySavedDataAndControllers)
{
    NiRefPtr<TestNamedObject> spObject = new TestNamedObject;
    spObject->SetName("Arm");
    NiRefPtr<NiIntegerExtraData> spInt = new NiIntegerExtraData(3);
    NiRefPtr<NiStringExtraData> spText = new NiStringExtraData("value");
    NiRefPtr<TestTransientExtraData> spTransient = new TestTransientExtraData;
    spObject->AddExtraData("count", spInt);
    // Added without a name as the second datum, so it becomes NiStringED001, the name used to find
    // it after loading.
    spObject->AddExtraData(spText);
    spObject->AddExtraData("transient", spTransient);
    // An unsaved controller is skipped: the link is -1 and nothing of it is written.
    NiRefPtr<TestController> spController = new TestController(1);
    // Turns saving off for this controller only, which is why the loaded object has no
    // controllers.
    spController->m_bSaved = false;
    spObject->PrependController(spController);

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spObject);
    auto* pkLoaded = NiCastTo<TestNamedObject>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_STREQ(pkLoaded->GetName(), "Arm");
    EXPECT_EQ(pkLoaded->GetExtraDataSize(), 2u);
    EXPECT_EQ(pkLoaded->FindExtraData("transient"), nullptr);
    auto* pkInt = NiCastTo<NiIntegerExtraData>(pkLoaded->FindExtraData("count"));
    ASSERT_NE(pkInt, nullptr);
    EXPECT_EQ(pkInt->GetValue(), 3);
    auto* pkText = NiCastTo<NiStringExtraData>(pkLoaded->FindExtraData("NiStringED001"));
    ASSERT_NE(pkText, nullptr);
    EXPECT_STREQ(pkText->GetValue(), "value");
    EXPECT_EQ(pkLoaded->GetControllers(), nullptr);

    // Equality ignores the unsaved datum but not the controllers.
    spObject->SetControllers(nullptr);
    // The original still holds three data and the loaded object two, yet they are equal, because
    // the transient datum is not counted.
    EXPECT_TRUE(spObject->EqualsObject(pkLoaded));
    spObject->PrependController(spController);
    EXPECT_FALSE(spObject->EqualsObject(pkLoaded));
}

// Loading has to walk the old chain, put its data in the array, clear their legacy links and leave
// out the vertex weights. Both versions store the chain in the same way.
TEST_F(NiObjectNETTest, OldFileChainBecomesTheArray)
{
    for (std::uint32_t uiVersion : {0x04020100u, 0x0500000Au})
    {
        SCOPED_TRACE(uiVersion);
        // Object 0 names the head of the chain 1 -> 2 -> 3 -> 4; datum 3 is a legacy vertex-weight datum.
        SceneBytes kOwner = SceneBody(uiVersion);
        WriteObjectPart(kOwner, uiVersion);
        kOwner.Text("Owner");
        // The owner stores a link to the first datum only, followed by an empty controller link.
        kOwner.U32(1);
        kOwner.U32(NiObjectStream::NULL_LINK_ID);
        std::vector<SceneFileObject> kObjects = {{"TestNamedObject", kOwner.m_kBytes}};
        for (std::uint32_t i = 1; i <= 4; i++)
        {
            SceneBytes kBody = SceneBody(uiVersion);
            WriteObjectPart(kBody, uiVersion);
            // Each datum begins with the link to the next one and a byte count, here 0. The value
            // of its own class follows.
            kBody.U32(i < 4 ? i + 1 : NiObjectStream::NULL_LINK_ID);
            kBody.U32(0);
            if (i == 3)
            {
                // The weights are a count of 2 and two values. The chain goes on through this
                // datum, so it must be read and followed even though it is dropped later.
                kBody.U32(2);
                kBody.U32(7);
                kBody.U32(8);
                kObjects.push_back({"NiVertWeightsExtraData", kBody.m_kBytes});
            }
            else
            {
                kBody.U32(100 + i);
                kObjects.push_back({"NiIntegerExtraData", kBody.m_kBytes});
            }
        }
        NiObjectStream kStream;
        NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, BuildSceneFile(uiVersion, kObjects, {}, {0, 1}));
        auto* pkOwner = NiCastTo<TestNamedObject>(spLoaded.Get());
        ASSERT_NE(pkOwner, nullptr) << kStream.GetMessage();
        EXPECT_STREQ(pkOwner->GetName(), "Owner");
        // Four data were linked, and the weights are the one that is missing.
        ASSERT_EQ(pkOwner->GetExtraDataSize(), 3u);
        for (std::uint16_t i = 0; i < 3; i++)
        {
            EXPECT_FALSE(pkOwner->GetExtraDataAt(i)->HasLegacyNext());
            EXPECT_FALSE(NiIsKindOf(NiVertWeightsExtraData::ms_kTypeRecord, pkOwner->GetExtraDataAt(i)));
        }
        // Named in chain order as they were added.
        auto* pkHead = NiCastTo<NiIntegerExtraData>(pkOwner->FindExtraData("NiIntegerED000"));
        ASSERT_NE(pkHead, nullptr);
        EXPECT_EQ(pkHead->GetValue(), 101);
        // The last datum is named 003 although only three remain: the weights still held a place
        // when it was added. Its value is 100 + 4.
        auto* pkLast = NiCastTo<NiIntegerExtraData>(pkOwner->FindExtraData("NiIntegerED003"));
        ASSERT_NE(pkLast, nullptr);
        EXPECT_EQ(pkLast->GetValue(), 104);
    }
}

TEST_F(NiObjectNETTest, CircularOldChainEndsAndForeignLinksAreDropped)
{
    // An old chain 1 -> 2 -> 1 ends once every link is taken.
    const std::uint32_t uiVersion = 0x04020100;
    SceneBytes kOwner = SceneBody(uiVersion);
    kOwner.Text("Owner");
    kOwner.U32(1);
    kOwner.U32(NiObjectStream::NULL_LINK_ID);
    std::vector<SceneFileObject> kObjects = {{"TestNamedObject", kOwner.m_kBytes}};
    // Object 1 links to object 2 and object 2 links back to object 1, so following the links
    // without a stop would never end.
    for (std::uint32_t uiNext : {2u, 1u})
    {
        SceneBytes kBody = SceneBody(uiVersion);
        kBody.U32(uiNext);
        kBody.U32(0);
        kBody.F32(1.0f);
        kObjects.push_back({"NiFloatExtraData", kBody.m_kBytes});
    }
    NiObjectStream kStream;
    NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, BuildSceneFile(uiVersion, kObjects, {}, {0}));
    auto* pkOwner = NiCastTo<TestNamedObject>(spLoaded.Get());
    ASSERT_NE(pkOwner, nullptr) << kStream.GetMessage();
    // Each datum of the loop is taken exactly once.
    EXPECT_EQ(pkOwner->GetExtraDataSize(), 2u);

    // A current file whose extra-data list and controller link name objects of other classes.
    SceneBytes kOther = SceneBody(0x14020007);
    // The words are the name (string 0), an extra-data count of 2, the links 1 and 2, and the
    // controller link 1. Object 1 is another named object and object 2 holds vertex weights, so
    // none of the links fits its place.
    kOther.U32(0);
    kOther.U32(2);
    kOther.U32(1);
    kOther.U32(2);
    kOther.U32(1);
    SceneBytes kInt = SceneBody(0x14020007);
    kInt.U32(NiObjectStream::NULL_LINK_ID);
    kInt.U32(9);
    SceneBytes kVertWeights = SceneBody(0x14020007);
    NiObjectStream kStream2;
    // The second object is written as raw bytes: no name, no extra data and no controller, with
    // 0xFFFFFFFF as the empty link.
    spLoaded = LoadSceneBytes(
        kStream2, BuildSceneFile(0x14020007,
                                 {{"TestNamedObject", kOther.m_kBytes},
                                  {"TestNamedObject", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
                                  {"NiVertWeightsExtraData", kVertWeights.m_kBytes}},
                                 {"Owner"}, {0}));
    pkOwner = NiCastTo<TestNamedObject>(spLoaded.Get());
    ASSERT_NE(pkOwner, nullptr) << kStream2.GetMessage();
    // The named object is no extra datum, the vertex weights are dropped, the "controller" is no controller.
    EXPECT_EQ(pkOwner->GetExtraDataSize(), 0u);
    // The load itself succeeds. Links to the wrong class are dropped one by one instead of making
    // the whole file fail.
    EXPECT_EQ(pkOwner->GetControllers(), nullptr);
}

// A clone gets its own extra data and controllers, while data that cannot be cloned are left out.
// The copy type given to the cloning process decides what happens to the name.
TEST_F(NiObjectNETTest, CloningNamesDataAndControllers)
{
    NiRefPtr<TestNamedObject> spObject = new TestNamedObject;
    spObject->SetName("Arm");
    NiRefPtr<NiFloatExtraData> spFloat = new NiFloatExtraData(1.5f);
    NiRefPtr<TestTransientExtraData> spTransient = new TestTransientExtraData;
    spObject->AddExtraData("f", spFloat);
    spObject->AddExtraData("t", spTransient);
    // The second call prepends, so the chain reads 1, 2, and the clone has to keep that order.
    spObject->PrependController(new TestController(2));
    spObject->PrependController(new TestController(1));

    struct CopyCase
    {
        std::uint32_t uiCopyType;
        const char* pcName;
    };
    // Type 2 appends the given character, type 1 copies the name as it is, and 0 or an unknown
    // value such as 7 leaves the clone without a name.
    for (const CopyCase& kCase : {CopyCase{2, "Arm$"}, CopyCase{1, "Arm"}, CopyCase{0, nullptr}, CopyCase{7, nullptr}})
    {
        SCOPED_TRACE(kCase.uiCopyType);
        // Each pass uses a new process, because the process keeps a map of the clones it has made.
        NiCloningProcess kCloning(NiTMapBase<NiObject*, NiObject*>::DEFAULT_HASH_SIZE, kCase.uiCopyType, '$');
        NiRefPtr<NiObject> spClone = spObject->CloneUsing(kCloning);
        auto* pkClone = NiCastTo<TestNamedObject>(spClone.Get());
        ASSERT_NE(pkClone, nullptr);
        EXPECT_STREQ(pkClone->GetName(), kCase.pcName);
        // Only "f" is copied, since the transient datum refuses to be cloned.
        ASSERT_EQ(pkClone->GetExtraDataSize(), 1u);
        EXPECT_NE(pkClone->FindExtraData("f"), spFloat.Get());
        EXPECT_TRUE(pkClone->FindExtraData("f")->EqualsObject(spFloat));
        ASSERT_EQ(NiTimeController::CountChain(pkClone->GetControllers()), 2u);
        EXPECT_NE(pkClone->GetControllers(), spObject->GetControllers());
        EXPECT_EQ(static_cast<TestController*>(pkClone->GetControllers()->GetNext())->m_iValue, 2);
    }

    // Appending to a missing name must not create one, so the clone is not called "$".
    NiRefPtr<TestNamedObject> spUnnamed = new TestNamedObject;
    NiCloningProcess kAppend(NiTMapBase<NiObject*, NiObject*>::DEFAULT_HASH_SIZE, 2, '$');
    NiRefPtr<NiObject> spClone = spUnnamed->CloneUsing(kAppend);
    EXPECT_FALSE(static_cast<TestNamedObject*>(spClone.Get())->GetName().Exists());
}

// Two objects are equal when their own names match and their extra data hold equal values,
// whatever those data are called.
TEST_F(NiObjectNETTest, EqualityAndViewerStrings)
{
    NiRefPtr<TestNamedObject> spA = new TestNamedObject;
    NiRefPtr<TestNamedObject> spB = new TestNamedObject;
    spA->SetName("n");
    spB->SetName("n");
    EXPECT_TRUE(spA->EqualsObject(spB));
    spA->AddExtraData("x", new NiIntegerExtraData(1));
    // One object has a datum and the other has none, so the counts already differ.
    EXPECT_FALSE(spA->EqualsObject(spB));
    spB->AddExtraData("y", new NiIntegerExtraData(2));
    EXPECT_FALSE(spA->EqualsObject(spB));
    static_cast<NiIntegerExtraData*>(spB->FindExtraData("y"))->SetValue(1);
    // Extra data compare by value, not by name.
    EXPECT_TRUE(spA->EqualsObject(spB));
    spB->SetName("m");
    EXPECT_FALSE(spA->EqualsObject(spB));

    spA->PrependController(new TestController(4));
    const std::vector<std::string> kLines = ViewerLines(spA);
    // Guards the fixed indices used below.
    ASSERT_GE(kLines.size(), 8u);
    EXPECT_EQ(kLines[0], "--- NiObject ---");
    // The NiObject part takes the first three lines, heading included, so the next part starts at
    // index 3. The extra data follow the object's name.
    EXPECT_EQ(kLines[3], "--- NiObjectNET ---");
    EXPECT_EQ(kLines[4], "m_kName = n");
    EXPECT_EQ(kLines[5], "--- NiExtraData ---");
    EXPECT_EQ(kLines[6], "m_pcName = x");
    // The controller's own lines close the listing.
    EXPECT_EQ(kLines.back(), "Play Backwards = false");
    NiRefPtr<TestNamedObject> spUnnamed = new TestNamedObject;
    EXPECT_TRUE(HasViewerLine(spUnnamed, "m_kName = NULL"));
}
} // namespace
