/*
 * Tests the extra-data classes: saving and loading, equality, cloning, default values, old file
 * forms, malformed files and the text lines shown by a viewer. A table with one row per class
 * drives the common round trip, and the other tests cover rules that belong to single classes.
 * Files of older versions are put together word by word with SceneBytes and BuildSceneFile and
 * loaded through an NiObjectStream, so the order of the writes in a test is the file layout it
 * expects the loader to read.
 */
#include "NiExtraData.h"
#include "NiBinaryExtraData.h"
#include "NiBooleanExtraData.h"
#include "NiColorExtraData.h"
#include "NiFloatExtraData.h"
#include "NiFloatsExtraData.h"
#include "NiIntegerExtraData.h"
#include "NiIntegersExtraData.h"
#include "NiObjectNETTestFiles.h"
#include "NiStringExtraData.h"
#include "NiStringsExtraData.h"
#include "NiSwitchStringExtraData.h"
#include "NiVectorExtraData.h"
#include "NiVertWeightsExtraData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
// One row of the table: the class name expected after loading, a maker for a fresh datum and a
// change to its value. The change casts without a check, so it may only be applied to an object
// from the same row's maker.
struct ExtraCase
{
    const char* pcClass;
    std::function<NiExtraData*()> kMake;
    // A change of value that must make the datum unequal.
    std::function<void(NiExtraData*)> kChange;
};

std::vector<ExtraCase> AllExtraCases()
{
    // Static storage lets the lambdas use the array without capturing it, and keeps it alive after
    // this function has returned. The null in the middle takes a missing text through saving,
    // loading and cloning.
    static const char* const apcTexts[] = {"alpha", nullptr, "gamma"};
    return {
        {"NiIntegerExtraData", [] { return new NiIntegerExtraData(-42); },
         [](NiExtraData* p) { static_cast<NiIntegerExtraData*>(p)->SetValue(7); }},
        {"NiFloatExtraData", [] { return new NiFloatExtraData(2.5f); },
         [](NiExtraData* p) { static_cast<NiFloatExtraData*>(p)->SetValue(-1.0f); }},
        {"NiBooleanExtraData", [] { return new NiBooleanExtraData(true); },
         [](NiExtraData* p) { static_cast<NiBooleanExtraData*>(p)->SetValue(false); }},
        {"NiStringExtraData", [] { return new NiStringExtraData("hello"); },
         [](NiExtraData* p) { static_cast<NiStringExtraData*>(p)->SetValue("other"); }},
        {"NiVectorExtraData", [] { return new NiVectorExtraData(1.0f, 2.0f, 3.0f, 4.0f); },
         [](NiExtraData* p) { static_cast<NiVectorExtraData*>(p)->SetValue(1.0f, 2.0f, 3.0f, 5.0f); }},
        {"NiColorExtraData", [] { return new NiColorExtraData(NiColorA(0.1f, 0.2f, 0.3f, 0.4f)); },
         [](NiExtraData* p) { static_cast<NiColorExtraData*>(p)->SetValue(NiColorA(0.1f, 0.2f, 0.3f, 1.0f)); }},
        {"NiBinaryExtraData",
         []
         {
             // The constructor is handed a block from NiEngineAlloc that is not freed here, while
             // SetValue in the change below is given a plain literal.
             auto* pucData = static_cast<std::uint8_t*>(NiEngineAlloc(5));
             std::memcpy(pucData, "\x01\x02\x03\x04\x05", 5);
             return new NiBinaryExtraData(5, pucData);
         },
         [](NiExtraData* p)
         { static_cast<NiBinaryExtraData*>(p)->SetValue(2, reinterpret_cast<const std::uint8_t*>("ab")); }},
        {"NiIntegersExtraData",
         []
         {
             auto* pkExtra = new NiIntegersExtraData;
             const std::int32_t aiValues[] = {1, -2, 3};
             pkExtra->SetArray(3, aiValues);
             return pkExtra;
         },
         [](NiExtraData* p)
         {
             // The length stays at three and only the last value differs, so equality has to
             // compare the contents to the end.
             const std::int32_t aiValues[] = {1, -2, 4};
             static_cast<NiIntegersExtraData*>(p)->SetArray(3, aiValues);
         }},
        {"NiFloatsExtraData",
         []
         {
             auto* pkExtra = new NiFloatsExtraData;
             const float afValues[] = {0.5f, 1.5f};
             pkExtra->SetArray(2, afValues);
             return pkExtra;
         },
         [](NiExtraData* p) { static_cast<NiFloatsExtraData*>(p)->SetValue(1, 9.0f); }},
        {"NiStringsExtraData",
         []
         {
             // The change passes the same texts with a count of 2. The first two entries stay as
             // they were, and the shorter length alone must make the datum unequal.
             auto* pkExtra = new NiStringsExtraData;
             pkExtra->SetArray(3, apcTexts);
             return pkExtra;
         },
         [](NiExtraData* p) { static_cast<NiStringsExtraData*>(p)->SetArray(2, apcTexts); }},
        {"NiSwitchStringExtraData",
         []
         {
             auto* pkExtra = new NiSwitchStringExtraData;
             pkExtra->SetArray(3, apcTexts);
             // Index 2 is the last of the three entries. The change touches only the index, which
             // shows that equality covers it as well as the texts.
             pkExtra->SetIndex(2);
             return pkExtra;
         },
         [](NiExtraData* p) { static_cast<NiSwitchStringExtraData*>(p)->SetIndex(0); }},
    };
}

// Each row is saved, loaded, cloned and only then changed, because the earlier checks need the
// original value. Once the original is changed, it must differ from both the loaded copy and the
// clone, which proves that neither shares its value.
TEST(NiExtraDataTest, EveryClassRoundTripsAtTheCurrentVersion)
{
    for (const ExtraCase& kCase : AllExtraCases())
    {
        SCOPED_TRACE(kCase.pcClass);
        NiRefPtr<NiExtraData> spExtra = kCase.kMake();
        spExtra->SetName("tag");
        NiRefPtr<NiObject> spLoaded = SaveAndLoad(spExtra);
        ASSERT_NE(spLoaded, nullptr);
        // The exact class is compared by name, since a loader that produced a base class could
        // otherwise go unnoticed.
        EXPECT_STREQ(spLoaded->GetTypeRecord()->GetName(), kCase.pcClass);
        EXPECT_TRUE(spExtra->EqualsObject(spLoaded));
        EXPECT_STREQ(static_cast<NiExtraData*>(spLoaded.Get())->GetName(), "tag");

        // A changed value is no longer equal; the clone is equal and independent.
        NiRefPtr<NiObject> spClone = spExtra->Clone();
        ASSERT_NE(spClone, nullptr);
        EXPECT_NE(spClone.Get(), spExtra.Get());
        EXPECT_TRUE(spClone->EqualsObject(spExtra));
        EXPECT_EQ(static_cast<NiExtraData*>(spClone.Get())->GetName(), spExtra->GetName());
        kCase.kChange(spExtra);
        EXPECT_FALSE(spExtra->EqualsObject(spLoaded));
        EXPECT_FALSE(spExtra->EqualsObject(spClone));
        EXPECT_FALSE(spExtra->EqualsObject(nullptr));
    }
}

// Equality of value classes leaves the name out, while the plain base has nothing but its name to
// compare. In both cases the class has to match first.
TEST(NiExtraDataTest, ValuesCompareWithoutNamesButNotAcrossClasses)
{
    NiRefPtr<NiIntegerExtraData> spA = new NiIntegerExtraData(5);
    NiRefPtr<NiIntegerExtraData> spB = new NiIntegerExtraData(5);
    spA->SetName("first");
    spB->SetName("second");
    EXPECT_TRUE(spA->EqualsObject(spB));

    // A datum of another class never matches, whatever its bytes hold.
    NiRefPtr<NiFloatExtraData> spFloat = new NiFloatExtraData;
    // An integer 0 is set against a default float, so a comparison of raw bytes alone could take
    // the two for equal.
    NiRefPtr<NiIntegerExtraData> spZero = new NiIntegerExtraData(0);
    EXPECT_FALSE(spZero->EqualsObject(spFloat));
    EXPECT_FALSE(spFloat->EqualsObject(spZero));

    // The plain base and the legacy class compare by class and name.
    NiRefPtr<NiExtraData> spPlainA = new NiExtraData("n");
    NiRefPtr<NiExtraData> spPlainB = new NiExtraData("n");
    NiRefPtr<NiExtraData> spPlainC = new NiExtraData("m");
    EXPECT_TRUE(spPlainA->EqualsObject(spPlainB));
    EXPECT_FALSE(spPlainA->EqualsObject(spPlainC));
    EXPECT_FALSE(spPlainA->EqualsObject(spZero));
}

TEST(NiExtraDataTest, DefaultsAndAccessors)
{
    EXPECT_EQ(NiColorExtraData().GetValue(), NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
    // No entry is selected by default, and -1 stands for that.
    EXPECT_EQ(NiSwitchStringExtraData().GetIndex(), -1);
    NiFloatsExtraData kFloats;
    // Without an argument GetValue returns the array itself, which is null while no values are
    // set. With an index it returns one element.
    EXPECT_EQ(kFloats.GetValue(), nullptr);
    const float afValues[] = {1.0f, 2.0f};
    ASSERT_TRUE(kFloats.SetArray(2, afValues));
    EXPECT_EQ(kFloats.GetValue(1), 2.0f);
    // Index 2 is one past the two values. Reading there gives 0 and writing is refused, so neither
    // fails hard.
    EXPECT_EQ(kFloats.GetValue(2), 0.0f);
    EXPECT_FALSE(kFloats.SetValue(2, 3.0f));
    EXPECT_TRUE(kFloats.SetValue(0, 3.0f));
    EXPECT_EQ(kFloats.GetValue(0), 3.0f);
    // An empty array keeps no storage.
    ASSERT_TRUE(kFloats.SetArray(0, afValues));
    // The count decides here, not the pointer: a valid array was passed with a count of 0, and the
    // call still succeeded.
    EXPECT_EQ(kFloats.GetSize(), 0u);
    EXPECT_EQ(kFloats.GetValue(), nullptr);
}

TEST(NiExtraDataTest, CloningRules)
{
    // A plain NiExtraData is its own clone.
    NiRefPtr<NiExtraData> spPlain = new NiExtraData("p");
    NiRefPtr<NiObject> spPlainClone = spPlain->Clone();
    // Both smart pointers now hold the same object, so a change made through one would show
    // through the other.
    EXPECT_EQ(spPlainClone.Get(), spPlain.Get());

    // A switch string whose index names no entry clones with index -1; a valid index is kept.
    static const char* const apcTexts[] = {"a", "b"};
    NiRefPtr<NiSwitchStringExtraData> spSwitch = new NiSwitchStringExtraData;
    spSwitch->SetArray(2, apcTexts);
    // The valid indices are 0 and 1. The loop tries one far too high, the first one past the end
    // and a negative one.
    for (std::int32_t iIndex : {5, 2, -3})
    {
        spSwitch->SetIndex(iIndex);
        NiRefPtr<NiObject> spClone = spSwitch->Clone();
        EXPECT_EQ(static_cast<NiSwitchStringExtraData*>(spClone.Get())->GetIndex(), -1) << iIndex;
    }
    spSwitch->SetIndex(1);
    NiRefPtr<NiObject> spClone = spSwitch->Clone();
    auto* pkClone = static_cast<NiSwitchStringExtraData*>(spClone.Get());
    EXPECT_EQ(pkClone->GetIndex(), 1);
    // The texts are copied, not shared.
    ASSERT_EQ(pkClone->GetSize(), 2u);
    // Different addresses with equal text show a real copy, so each datum can release its own
    // strings.
    EXPECT_NE(pkClone->GetValue()[0], spSwitch->GetValue()[0]);
    EXPECT_STREQ(pkClone->GetValue()[1], "b");
}

// A stored 2 has to load as true and be written back as 1, so saving normalises the byte instead
// of keeping what was read.
TEST(NiExtraDataTest, BooleanReadsAnyNonZeroByteAndWritesOne)
{
    SceneBytes kBody = SceneBody(0x14020007);
    kBody.U32(0); // name: string 0
    kBody.U8(2);
    NiObjectStream kStream;
    NiRefPtr<NiObject> spLoaded =
        LoadSceneBytes(kStream, BuildSceneFile(0x14020007, {{"NiBooleanExtraData", kBody.m_kBytes}}, {"flag"}, {0}));
    auto* pkBool = NiCastTo<NiBooleanExtraData>(spLoaded.Get());
    ASSERT_NE(pkBool, nullptr) << kStream.GetMessage();
    EXPECT_TRUE(pkBool->GetValue());

    NiObjectStream kOut;
    kOut.InsertTopObject(pkBool);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(kOut.Save(pvData, uiSize));
    // The closing list takes four bytes for its count and four for its link. Eight bytes therefore
    // follow the value, which puts it at uiSize - 9.
    ASSERT_GT(uiSize, 5u);
    // The datum is the last object: its byte comes just before the top-level list (count 1, link 0).
    EXPECT_EQ(static_cast<std::uint8_t*>(pvData)[uiSize - 9], 1u);
    // The buffer filled in by Save is left to the caller, who releases it with NiEngineFree.
    NiEngineFree(pvData);
}

TEST(NiExtraDataTest, OldFormsOfVectorAndColour)
{
    // One old version with the number of floats it stores and the fourth component a vector should
    // have after loading.
    struct OldCase
    {
        std::uint32_t uiVersion;
        std::uint32_t uiFloats;
        float fLast;
    };
    // Version 0x0500000D stores three floats and 0x0500000E stores four, so the two rows sit on
    // either side of the change.
    for (const OldCase& kCase : {OldCase{0x0500000D, 3, 0.0f}, OldCase{0x0500000E, 4, 0.75f}})
    {
        SCOPED_TRACE(kCase.uiVersion);
        for (const char* pcClass : {"NiVectorExtraData", "NiColorExtraData"})
        {
            SceneBytes kBody = SceneBody(kCase.uiVersion);
            WriteObjectPart(kBody, kCase.uiVersion);
            kBody.Text("v");
            // The first three floats are 1, 2 and 3. A fourth, where the version has one, is 0.75.
            for (std::uint32_t i = 0; i < kCase.uiFloats; i++)
                kBody.F32(i == 3 ? 0.75f : float(i + 1));
            NiObjectStream kStream;
            NiRefPtr<NiObject> spLoaded =
                LoadSceneBytes(kStream, BuildSceneFile(kCase.uiVersion, {{pcClass, kBody.m_kBytes}}, {}, {0}));
            ASSERT_NE(spLoaded, nullptr) << kStream.GetMessage();
            // The classes differ in how they fill a missing fourth value: a vector gets 0 and a
            // colour gets 1.
            if (auto* pkVector = NiCastTo<NiVectorExtraData>(spLoaded.Get()))
            {
                EXPECT_EQ(pkVector->GetValue()[2], 3.0f);
                EXPECT_EQ(pkVector->GetValue()[3], kCase.fLast);
            }
            else
            {
                auto* pkColor = NiCastTo<NiColorExtraData>(spLoaded.Get());
                ASSERT_NE(pkColor, nullptr);
                EXPECT_EQ(pkColor->GetValue().b, 3.0f);
                // Three floats give an opaque colour.
                EXPECT_EQ(pkColor->GetValue().a, kCase.uiFloats == 3 ? 1.0f : 0.75f);
            }
            EXPECT_STREQ(static_cast<NiExtraData*>(spLoaded.Get())->GetName(), "v");
        }
    }
}

// In this old version a plain datum could carry bytes of its own. Loading turns such a datum into
// an NiBinaryExtraData in the same place, so the bytes are kept.
TEST(NiExtraDataTest, OldPlainExtraDataWithBytesLoadsAsBinary)
{
    const std::uint32_t uiVersion = 0x04020100;
    SceneBytes kBody = SceneBody(uiVersion);
    kBody.U32(NiObjectStream::NULL_LINK_ID); // next datum
    // The byte count comes first, then ten bytes holding i * 3, so the last one is 9 * 3 = 27.
    kBody.U32(10);
    for (std::uint8_t i = 0; i < 10; i++)
        kBody.U8(static_cast<std::uint8_t>(i * 3));
    // A second plain datum without bytes stays a plain NiExtraData.
    SceneBytes kEmpty = SceneBody(uiVersion);
    kEmpty.U32(NiObjectStream::NULL_LINK_ID);
    kEmpty.U32(0);
    const std::vector<std::uint8_t> kBytes =
        BuildSceneFile(uiVersion, {{"NiExtraData", kBody.m_kBytes}, {"NiExtraData", kEmpty.m_kBytes}}, {}, {0, 1});
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()))) << kStream.GetMessage();
    auto* pkBinary = NiCastTo<NiBinaryExtraData>(kStream.GetObjectAt(0));
    ASSERT_NE(pkBinary, nullptr);
    ASSERT_EQ(pkBinary->GetSize(), 10u);
    EXPECT_EQ(pkBinary->GetValue()[9], 27u);
    // An exact class check is needed, because NiBinaryExtraData is also a kind of NiExtraData and
    // would pass a looser one.
    EXPECT_TRUE(NiIsExactKindOf(NiExtraData::ms_kTypeRecord, kStream.GetObjectAt(1)));
}

// The vertex weights themselves are not examined. What counts is that the integer stored behind
// them still loads, which needs the loader to step over them correctly in both versions.
TEST(NiExtraDataTest, OldVertWeightsAreConsumedAndLaterOnesReadNothing)
{
    // 5.0.0.15: the base part (name), a count and the values.
    SceneBytes kOld = SceneBody(0x0500000F);
    WriteObjectPart(kOld, 0x0500000F);
    kOld.Text("w");
    // A count of 3 is followed by three values, all of which the loader has to consume.
    kOld.U32(3);
    kOld.U32(1);
    kOld.U32(2);
    kOld.U32(3);
    SceneBytes kInt = SceneBody(0x0500000F);
    WriteObjectPart(kInt, 0x0500000F);
    kInt.Text("i");
    kInt.U32(77);
    NiObjectStream kStream;
    // Only object 1, the integer, is a top-level object. It comes after the weights in the file,
    // so reading 77 shows that loading went on at the right byte.
    auto kBytes = BuildSceneFile(
        0x0500000F, {{"NiVertWeightsExtraData", kOld.m_kBytes}, {"NiIntegerExtraData", kInt.m_kBytes}}, {}, {1});
    NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, kBytes);
    auto* pkInt = NiCastTo<NiIntegerExtraData>(spLoaded.Get());
    ASSERT_NE(pkInt, nullptr) << kStream.GetMessage();
    EXPECT_EQ(pkInt->GetValue(), 77);

    // 20.2.0.7: no bytes at all.
    SceneBytes kInt2 = SceneBody(0x14020007);
    // The name is index 0 in the file's string list, here "i", and the value follows it.
    kInt2.U32(0);
    kInt2.U32(78);
    NiObjectStream kStream2;
    spLoaded = LoadSceneBytes(
        kStream2, BuildSceneFile(0x14020007, {{"NiVertWeightsExtraData", {}}, {"NiIntegerExtraData", kInt2.m_kBytes}},
                                 {"i"}, {1}));
    pkInt = NiCastTo<NiIntegerExtraData>(spLoaded.Get());
    ASSERT_NE(pkInt, nullptr) << kStream2.GetMessage();
    EXPECT_EQ(pkInt->GetValue(), 78);
}

// Counts read from a file have to be checked against the bytes that are left before anything is
// allocated or read. Loading must return null and report a malformed file.
TEST(NiExtraDataTest, CountsBeyondTheFileAreRefused)
{
    // Each array class with a count the remaining bytes cannot hold.
    for (const char* pcClass : {"NiBinaryExtraData", "NiIntegersExtraData", "NiFloatsExtraData", "NiStringsExtraData",
                                "NiSwitchStringExtraData"})
    {
        SCOPED_TRACE(pcClass);
        SceneBytes kBody = SceneBody(0x14020007);
        kBody.U32(NiObjectStream::NULL_LINK_ID);
        // For elements of four bytes this count gives 0x100000000 bytes, which wraps to 0 in 32
        // bits. A check on a wrapped product would let it through, although only four bytes
        // follow.
        kBody.U32(0x40000000);
        kBody.U32(1);
        NiObjectStream kStream;
        EXPECT_EQ(LoadSceneBytes(kStream, BuildSceneFile(0x14020007, {{pcClass, kBody.m_kBytes}}, {}, {0})), nullptr);
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
    }

    // A text cut short inside a string array.
    SceneBytes kCut = SceneBody(0x14020007);
    kCut.U32(NiObjectStream::NULL_LINK_ID);
    kCut.U32(2);
    kCut.Text("ok");
    // The second text claims 50 characters, but a single one follows. The array's count of 2 is
    // plausible, so the error only shows while reading that text.
    kCut.U32(50);
    kCut.U8('x');
    NiObjectStream kStream;
    EXPECT_EQ(LoadSceneBytes(kStream, BuildSceneFile(0x14020007, {{"NiStringsExtraData", kCut.m_kBytes}}, {}, {0})),
              nullptr);
    EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
}

// The viewer lists the lines of the base class before those of the derived class, each part under
// its own heading. Null names and texts appear as NULL, and floats are written with three
// decimals.
TEST(NiExtraDataTest, ViewerStrings)
{
    NiRefPtr<NiIntegersExtraData> spInts = new NiIntegersExtraData;
    const std::int32_t aiValues[] = {4, -5};
    spInts->SetArray(2, aiValues);
    spInts->SetName("ints");
    const std::vector<std::string> kExpected = {
        "--- NiExtraData ---", "m_pcName = ints",  "--- NiIntegersExtraData ---",
        "m_uiSize = 2",        "m_piValue[0] = 4", "m_piValue[1] = -5"};
    EXPECT_EQ(ViewerLines(spInts), kExpected);

    NiRefPtr<NiVectorExtraData> spVector = new NiVectorExtraData(1.0f, 0.5f, 0.0f, -2.0f);
    EXPECT_TRUE(HasViewerLine(spVector, "Vector = (1.000,0.500,0.000,-2.000)"));
    EXPECT_TRUE(HasViewerLine(spVector, "m_pcName = NULL"));
    NiRefPtr<NiColorExtraData> spColor = new NiColorExtraData;
    EXPECT_TRUE(HasViewerLine(spColor, "Color = (0.000,0.000,0.000,1.000)"));
    NiRefPtr<NiStringsExtraData> spStrings = new NiStringsExtraData;
    static const char* const apcTexts[] = {nullptr, "b"};
    spStrings->SetArray(2, apcTexts);
    EXPECT_TRUE(HasViewerLine(spStrings, "m_ppcValue[0] = NULL"));
    EXPECT_TRUE(HasViewerLine(spStrings, "m_ppcValue[1] = b"));
    NiRefPtr<NiSwitchStringExtraData> spSwitch = new NiSwitchStringExtraData;
    // The index comes last, after the lines of the string array, and reads -1 while none is set.
    EXPECT_EQ(ViewerLines(spSwitch).back(), "m_iIndex = -1");
    NiRefPtr<NiBooleanExtraData> spBool = new NiBooleanExtraData(true);
    EXPECT_TRUE(HasViewerLine(spBool, "m_bValue = true"));
}
} // namespace
