/*
 * Checks that NiObjectStream saves and loads object graphs and refuses damaged files, by comparing
 * loaded objects, result codes and messages. MakeTree and SaveToBytes give the good bytes that
 * tests load, patch or cut short, while SceneBytes lays out older versions and odd content by
 * hand. Class factories and post-load callbacks are static lists shared by the tests: the fixture
 * registers its classes before a test and removes them after it, and a test that adds a callback
 * removes it itself. A class has to be registered before a file naming it is loaded, or its
 * objects are skipped or the file is refused.
 */
#include "NiObjectStream.h"

#include "NiEngineAlloc.h"
#include "NiEngineFile.h"
#include "NiMainTestObjects.h"
#include "NiMemStream.h"
#include "NiObjectGroup.h"
#include "NiStreamTestObjects.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
class NiObjectStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NiObjectStream::RegisterClassFactory("StreamTestNode", &StreamTestNode::Create);
        NiObjectStream::RegisterClassFactory("StreamTestSkippable", &StreamTestSkippable::Create);
        NiObjectStream::RegisterClassFactory("StreamTestGroupData", &StreamTestGroupData::Create);
    }
    void TearDown() override
    {
        // Some tests have already taken a class out themselves, so removing a name that is no
        // longer there has to be harmless.
        NiObjectStream::UnregisterClassFactory("StreamTestNode");
        NiObjectStream::UnregisterClassFactory("StreamTestSkippable");
        NiObjectStream::UnregisterClassFactory("StreamTestGroupData");
        NiObjectStream::UnregisterClassFactory("OldNodeName");
    }

    static NiRefPtr<StreamTestNode> MakeNode(const char* pcName, int iValue)
    {
        NiRefPtr<StreamTestNode> spNode = new StreamTestNode;
        spNode->m_kName = pcName;
        spNode->m_iValue = iValue;
        spNode->m_kFloats = {1.0f, -2.0f, float(iValue)};
        return spNode;
    }

    // root -> a, b; a and b both link to the shared leaf; b's second child is null.
    static NiRefPtr<StreamTestNode> MakeTree()
    {
        NiRefPtr<StreamTestNode> spRoot = MakeNode("root", 1);
        NiRefPtr<StreamTestNode> spA = MakeNode("a", 2);
        NiRefPtr<StreamTestNode> spB = MakeNode("b", 3);
        NiRefPtr<StreamTestNode> spShared = MakeNode("shared", 4);
        // The links take references of their own, so the local pointers can go at the return:
        // shared is then held twice, by a's link and b's child list, and root once, by the caller.
        spA->m_spLink = spShared.Get();
        spB->m_kChildren.emplace_back(spShared.Get());
        // The empty slot has to survive a save as a null link at the same position, not drop out
        // of the list.
        spB->m_kChildren.emplace_back(nullptr);
        spRoot->m_kChildren.emplace_back(spA.Get());
        spRoot->m_kChildren.emplace_back(spB.Get());
        return spRoot;
    }

    // Saves one top object through the buffer form of Save. ucEndian is 1 for little-endian and 0
    // for big-endian output, and is set before the save.
    static std::vector<std::uint8_t> SaveToBytes(NiObject* pkTop, std::uint8_t ucEndian = 1)
    {
        NiObjectStream kStream;
        kStream.SetWriteEndian(ucEndian);
        kStream.InsertTopObject(pkTop);
        void* pvData = nullptr;
        std::uint32_t uiSize = 0;
        // EXPECT, because a gtest ASSERT returns without a value and cannot be used in a function
        // that returns the bytes.
        EXPECT_TRUE(kStream.Save(pvData, uiSize));
        std::vector<std::uint8_t> kBytes(static_cast<std::uint8_t*>(pvData),
                                         static_cast<std::uint8_t*>(pvData) + uiSize);
        NiEngineFree(pvData);
        return kBytes;
    }

    static std::uint32_t HeaderObjectCount(const std::vector<std::uint8_t>& kBytes)
    {
        // Line (39) + version + endian + user version, then the count.
        std::uint32_t uiCount = 0;
        std::memcpy(&uiCount, kBytes.data() + 39 + 9, 4);
        return uiCount;
    }
};

TEST_F(NiObjectStreamTest, ParseVersionString)
{
    EXPECT_EQ(NiObjectStream::ParseVersionString("20.2.0.7"), 0x14020007u);
    EXPECT_EQ(NiObjectStream::ParseVersionString("10.1"), 0x0A010000u);
    EXPECT_EQ(NiObjectStream::ParseVersionString("4.2.1.0"), 0x04020100u);
    EXPECT_EQ(NiObjectStream::ParseVersionString(""), 0u);
}

// One header to try. The version goes into the file twice, as text in pcLine and as the number
// uiVersion, and the number also decides which tables the test writes after the header.
struct HeaderCase
{
    const char* pcLabel;
    std::uint32_t uiVersion;
    std::uint32_t uiUserVersion;
    const char* pcLine;
    bool bLoads;
    std::uint32_t uiCode;
    const char* pcMessage;
};

TEST_F(NiObjectStreamTest, HeaderVersionRules)
{
    const HeaderCase akCases[] = {
        {"oldest", 0x04020100, 0, "Korvinth File Format, Version 4.2.1.0\n", true, 0, ""},
        {"too old", 0x040200FF, 0, "Korvinth File Format, Version 4.2.0.255\n", false, 3, "NIF version is too old."},
        {"too new", 0x14020008, 0, "Korvinth File Format, Version 20.2.0.8\n", false, 4, "Unknown NIF version."},
        {"not a scene file", 0x14020007, 0, "Some Other Thing, Version 20.2.0.7\n", false, 2, "Not a NIF file"},
        {"user version 1", 0x14020007, 1, "Korvinth File Format, Version 20.2.0.7\n", false, 4,
         "Unknown NIF user defined version."},
        {"no user version", 0x0A000107, 7, "Korvinth File Format, Version 10.0.1.7\n", true, 0, ""},
        {"user version 0", 0x0A000108, 0, "Korvinth File Format, Version 10.0.1.8\n", true, 0, ""},
        {"group index", 0x0A010071, 0, "Korvinth File Format, Version 10.1.0.113\n", true, 0, ""},
        {"class table", 0x05000001, 0, "Korvinth File Format, Version 5.0.0.1\n", true, 0, ""},
    };
    for (const HeaderCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcLabel);
        SceneBytes kFile(kCase.uiVersion, false);
        kFile.Header(1, kCase.uiUserVersion, kCase.pcLine);
        if (kCase.uiVersion >= 0x05000001)
        {
            kFile.U16(1);
            kFile.Text("StreamTestNode");
            kFile.U16(0);
        }
        if (kCase.uiVersion >= 0x05000006)
            kFile.U32(0); // no groups
        if (kCase.uiVersion < 0x05000001)
            kFile.Text("StreamTestNode");
        kFile.Node("solo", 42, {}, NiObjectStream::NULL_LINK_ID);
        kFile.U32(1);
        kFile.U32(0);

        NiObjectStream kStream;
        const bool bLoaded = kStream.Load(kFile.m_kBytes.data(), std::uint32_t(kFile.m_kBytes.size()));
        EXPECT_EQ(bLoaded, kCase.bLoads);
        EXPECT_EQ(kStream.GetResultCode(), kCase.uiCode);
        EXPECT_STREQ(kStream.GetMessage(), kCase.pcMessage);
        if (bLoaded)
        {
            ASSERT_EQ(kStream.GetObjectCount(), 1u);
            auto* pkNode = NiCastTo<StreamTestNode>(kStream.GetObjectAt(0));
            ASSERT_NE(pkNode, nullptr);
            EXPECT_STREQ(pkNode->m_kName, "solo");
            EXPECT_EQ(pkNode->m_iValue, 42);
            EXPECT_EQ(kStream.GetFileVersion(), kCase.uiVersion);
        }
    }
}

TEST_F(NiObjectStreamTest, HeaderLineStopsAt127Characters)
{
    // A 127-character line without its line feed: the reader takes the next bytes as the version.
    std::string kLine = "File Format" + std::string(116, 'x');
    SceneBytes kFile(0x14020008, false);
    kFile.Header(0, 0, kLine.c_str());
    NiObjectStream kStream;
    EXPECT_FALSE(kStream.Load(kFile.m_kBytes.data(), std::uint32_t(kFile.m_kBytes.size())));
    // 11 characters and 116 more make 127. The unknown-version code, and not the one for a file of
    // another kind, shows that the reader ended the line there and took 0x14020008 from the next
    // four bytes.
    EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_UNKNOWN_VERSION);
}

TEST_F(NiObjectStreamTest, SaveThenLoadGivesEqualObjectsWithSharingKept)
{
    NiRefPtr<StreamTestNode> spRoot = MakeTree();
    std::vector<std::uint8_t> kBytes = SaveToBytes(spRoot);
    static const char acLine[] = "Korvinth File Format, Version 20.2.0.7\n";
    ASSERT_GE(kBytes.size(), sizeof(acLine));
    EXPECT_EQ(std::memcmp(kBytes.data(), acLine, sizeof(acLine) - 1), 0);
    // root, a, shared, b: the shared leaf is written once.
    EXPECT_EQ(HeaderObjectCount(kBytes), 4u);

    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.data(), std::uint32_t(kBytes.size())));
    EXPECT_EQ(kStream.GetResultCode(), 0u);
    ASSERT_EQ(kStream.GetObjectCount(), 1u);
    auto* pkRoot = NiCastTo<StreamTestNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_TRUE(spRoot->EqualsObject(pkRoot));
    EXPECT_TRUE(pkRoot->EqualsObject(spRoot));

    auto* pkA = static_cast<StreamTestNode*>(pkRoot->m_kChildren[0].Get());
    auto* pkB = static_cast<StreamTestNode*>(pkRoot->m_kChildren[1].Get());
    // Equal content could also come from two copies; the same address shows that the leaf was read
    // once and linked twice.
    EXPECT_EQ(pkA->m_spLink.Get(), pkB->m_kChildren[0].Get());
    EXPECT_EQ(pkB->m_kChildren[1].Get(), nullptr);
    // After the load the stream keeps only the top-level object.
    EXPECT_EQ(pkRoot->GetRefCount(), 1u);
    EXPECT_EQ(pkA->m_spLink->GetRefCount(), 2u);

    // A different tree is not equal.
    NiRefPtr<StreamTestNode> spOther = MakeTree();
    // Changes only b, one level down, so the comparison has to descend into the children to see
    // it.
    static_cast<StreamTestNode*>(spOther->m_kChildren[1].Get())->m_iValue = 99;
    EXPECT_FALSE(spOther->EqualsObject(pkRoot));
}

TEST_F(NiObjectStreamTest, LinkIdsFollowRegistrationOrder)
{
    NiRefPtr<StreamTestNode> spRoot = MakeTree();
    NiObjectStream kStream;
    kStream.InsertTopObject(spRoot);
    NiMemStream kMemory;
    ASSERT_TRUE(kStream.Save(&kMemory));

    // Registration alone gives the ids: root 0, a 1, shared 2, b 3.
    NiObjectStream kRegister;
    // The first call enters the object and what it links to and returns true; the second finds it
    // there and returns false, and the ids stay as they were.
    EXPECT_TRUE(spRoot->RegisterWithStream(kRegister));
    EXPECT_FALSE(spRoot->RegisterWithStream(kRegister));
    EXPECT_EQ(kRegister.GetLinkId(spRoot), 0u);
    EXPECT_EQ(kRegister.GetLinkId(spRoot->m_kChildren[0]), 1u);
    // a's own link is followed before root's next child, so the walk is depth first: shared gets 2
    // and b only 3.
    EXPECT_EQ(kRegister.GetLinkId(static_cast<StreamTestNode*>(spRoot->m_kChildren[0].Get())->m_spLink), 2u);
    EXPECT_EQ(kRegister.GetLinkId(spRoot->m_kChildren[1]), 3u);
    EXPECT_EQ(kRegister.GetLinkId(nullptr), NiObjectStream::NULL_LINK_ID);
    NiRefPtr<StreamTestNode> spStranger = MakeNode("x", 0);
    // An object that was never registered gets the same id as a null pointer, so GetLinkId cannot
    // tell the two apart.
    EXPECT_EQ(kRegister.GetLinkId(spStranger), NiObjectStream::NULL_LINK_ID);
}

TEST_F(NiObjectStreamTest, BigEndianFileReadsWithSwapWarning)
{
    NiRefPtr<StreamTestNode> spRoot = MakeTree();
    std::vector<std::uint8_t> kLittle = SaveToBytes(spRoot, 1);
    std::vector<std::uint8_t> kBig = SaveToBytes(spRoot, 0);
    ASSERT_EQ(kLittle.size(), kBig.size());
    // The header (line, version, endian byte, user version, count) stays little-endian.
    EXPECT_EQ(kBig[39 + 4], 0);
    EXPECT_EQ(HeaderObjectCount(kBig), 4u);
    // The class count after it is swapped: u16 1 reads 00 01.
    EXPECT_EQ(kBig[52], 0);
    EXPECT_EQ(kBig[53], 1);

    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(kBig.data(), std::uint32_t(kBig.size())));
    EXPECT_EQ(kStream.GetResultCode(), 0u);
    // A swapped file loads with code 0 and still leaves a text, so an empty message is no test of
    // success.
    EXPECT_STREQ(kStream.GetMessage(), "Warning:  has to be endian swapped.\n");
    EXPECT_EQ(kStream.GetReadEndian(), 0);
    EXPECT_TRUE(spRoot->EqualsObject(kStream.GetObjectAt(0)));
}

TEST_F(NiObjectStreamTest, HandWrittenBigEndianOldFileLoads)
{
    // A 20.0.0.4 file: endian byte and class table, no sizes, no string table (names inline).
    SceneBytes kFile(0x14000004, true);
    kFile.Header(2);
    kFile.U16(1);
    kFile.Text("StreamTestNode");
    kFile.U16(0);
    kFile.U16(0);
    kFile.U32(0); // groups
    kFile.Node("parent", -5, {1}, NiObjectStream::NULL_LINK_ID);
    // The child's optional link is object 0, its parent, which comes earlier in the file, while
    // the parent names object 1, which comes later. Links in both directions have to be resolved.
    kFile.Node("child", 6, {}, 0);
    kFile.U32(1);
    kFile.U32(0);

    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(kFile.m_kBytes.data(), std::uint32_t(kFile.m_kBytes.size())));
    auto* pkParent = static_cast<StreamTestNode*>(kStream.GetObjectAt(0));
    ASSERT_EQ(pkParent->m_kChildren.size(), 1u);
    auto* pkChild = static_cast<StreamTestNode*>(pkParent->m_kChildren[0].Get());
    EXPECT_EQ(pkParent->m_iValue, -5);
    EXPECT_STREQ(pkChild->m_kName, "child");
    EXPECT_EQ(pkChild->m_spLink.Get(), pkParent);
    EXPECT_EQ(pkChild->m_kFloats, StreamTestFloats{2.5f});
    pkChild->m_spLink = nullptr; // break the cycle
}

TEST_F(NiObjectStreamTest, UnregisteredSkippableClassLoadsAsNull)
{
    NiRefPtr<StreamTestNode> spRoot = MakeNode("root", 1);
    NiRefPtr<StreamTestSkippable> spSkip = new StreamTestSkippable;
    spSkip->m_uiData = 0xABCD;
    spRoot->m_spLink = spSkip.Get();
    spRoot->m_kChildren.emplace_back(MakeNode("after", 2).Get());
    std::vector<std::uint8_t> kBytes = SaveToBytes(spRoot);

    {
        NiObjectStream kStream;
        ASSERT_TRUE(kStream.Load(kBytes.data(), std::uint32_t(kBytes.size())));
        EXPECT_TRUE(spRoot->EqualsObject(kStream.GetObjectAt(0)));
    }

    NiObjectStream::UnregisterClassFactory("StreamTestSkippable");
    NiObjectStream kStream;
    // Load returns true although the code is not 0: a skipped object counts as a warning, and the
    // link to it becomes null. A caller who needs the whole scene has to look at the code as well.
    ASSERT_TRUE(kStream.Load(kBytes.data(), std::uint32_t(kBytes.size())));
    EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_NO_CREATE_FUNCTION);
    EXPECT_STREQ(kStream.GetMessage(), "StreamTestSkippable: cannot find create function.");
    auto* pkRoot = static_cast<StreamTestNode*>(kStream.GetObjectAt(0));
    EXPECT_EQ(pkRoot->m_spLink.Get(), nullptr);
    ASSERT_EQ(pkRoot->m_kChildren.size(), 1u);
    EXPECT_STREQ(static_cast<StreamTestNode*>(pkRoot->m_kChildren[0].Get())->m_kName, "after");
}

TEST_F(NiObjectStreamTest, UnregisteredClassThatCannotBeSkippedFails)
{
    NiRefPtr<StreamTestNode> spRoot = MakeTree();
    std::vector<std::uint8_t> kBytes = SaveToBytes(spRoot);
    NiObjectStream::UnregisterClassFactory("StreamTestNode");
    NiObjectStream kStream;
    // StreamTestNode does not allow skipping, so a missing factory ends the load instead of
    // leaving a null link, and no top object is handed out.
    EXPECT_FALSE(kStream.Load(kBytes.data(), std::uint32_t(kBytes.size())));
    EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_NO_CREATE_FUNCTION);
    EXPECT_STREQ(kStream.GetMessage(), "StreamTestNode: cannot find create function.");
    EXPECT_EQ(kStream.GetObjectCount(), 0u);
}

TEST_F(NiObjectStreamTest, LegacyNameServedByAnotherClass)
{
    NiObjectStream::RegisterClassFactory("OldNodeName", &StreamTestNode::Create);
    SceneBytes kFile(0x14020007, false);
    kFile.Header(1);
    kFile.U16(1);
    kFile.Text("OldNodeName");
    kFile.U16(0);
    // Kept as an offset and not as a pointer, because the vector may move its bytes while the file
    // grows.
    const std::size_t uiSizeAt = kFile.m_kBytes.size();
    kFile.U32(0); // size, patched below
    // The string table: one string, 4 as the longest length, then the string itself. The 0 after
    // it is the group count.
    kFile.U32(1);
    kFile.U32(4);
    kFile.Text("name");
    kFile.U32(0);
    const std::size_t uiStart = kFile.m_kBytes.size();
    kFile.Node(nullptr, 7, {}, NiObjectStream::NULL_LINK_ID, 0);
    // The size covers the object's block alone, not the tables before it or the top list after it,
    // so it has to be taken before that list is written.
    std::uint32_t uiSize = std::uint32_t(kFile.m_kBytes.size() - uiStart);
    std::memcpy(kFile.m_kBytes.data() + uiSizeAt, &uiSize, 4);
    kFile.U32(1);
    kFile.U32(0);

    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(kFile.m_kBytes.data(), std::uint32_t(kFile.m_kBytes.size())));
    auto* pkNode = NiCastTo<StreamTestNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkNode, nullptr);
    EXPECT_STREQ(pkNode->m_kName, "name");
    EXPECT_EQ(NiObjectStream::CreateObjectByName("NoSuchClass"), nullptr);
}

// Corruptions of a valid file at chosen places: each fails with the malformed code, never reading outside.
TEST_F(NiObjectStreamTest, MalformedFilesFailWithResultCode)
{
    NiRefPtr<StreamTestNode> spRoot = MakeTree();
    const std::vector<std::uint8_t> kGood = SaveToBytes(spRoot);
    // Offsets in the saved file: 39 line, 4 version, 1 endian, 4 user, 4 count = 52; class count u16 at 52;
    // one name "StreamTestNode" (4 + 14) -> class indices at 72 (4 x u16), sizes at 80 (4 x u32), string count at
    // 96, longest at 100, strings at 104.
    struct Patch
    {
        const char* pcLabel;
        std::size_t uiOffset;
        std::uint32_t uiValue;
        std::uint32_t uiBytes;
    };
    // A row's value replaces uiBytes bytes at uiOffset. 0x8005 is index 5 with the top bit set, so
    // both forms of the index have to be held against a table of one name. The rows with offset 0
    // lie in the root's block, whose place is worked out below.
    const Patch akPatches[] = {
        {"object count huge", 48, 0x7FFFFFFF, 4},
        {"class count huge", 52, 0xFFFF, 2},
        {"class name length huge", 54, 0xFFFFFF00, 4},
        {"class name longer than 255", 54, 300, 4},
        {"class index beyond table", 72, 5, 2},
        {"skippable class index beyond table", 72, 0x8005, 2},
        {"string count above 65535", 96, 70000, 4},
        {"string longest huge", 100, 0xFFFFFFF0, 4},
        {"string longer than longest", 104, 200, 4},
        {"string index beyond table", 0, 77, 4}, // patched below: root's name index
        {"child count huge", 0, 0x40000000, 4},  // patched below
        {"child link beyond list", 0, 9, 4},     // patched below
    };
    // The root block follows the group count; find it from the string table.
    std::uint32_t uiStrings = 0;
    std::memcpy(&uiStrings, kGood.data() + 96, 4);
    // Each string is a 4-byte length and its characters, without a closing zero. root, a, shared
    // and b take 8 + 5 + 10 + 5 bytes, which moves the position from 104 to 132 and puts the
    // root's block at 136.
    std::size_t uiPos = 104;
    for (std::uint32_t i = 0; i < uiStrings; i++)
    {
        std::uint32_t uiLength = 0;
        std::memcpy(&uiLength, kGood.data() + uiPos, 4);
        uiPos += 4 + uiLength;
    }
    const std::size_t uiRootBlock = uiPos + 4; // after the group count (0)

    for (const Patch& kPatch : akPatches)
    {
        SCOPED_TRACE(kPatch.pcLabel);
        std::vector<std::uint8_t> kBad = kGood;
        std::size_t uiOffset = kPatch.uiOffset;
        // The block starts with the name index, the value and the child count, 4 bytes each,
        // followed by the child links. So the count is at + 8 and the first link at + 12, where 9
        // is beyond the last valid id, 3.
        if (std::string(kPatch.pcLabel) == "string index beyond table")
            uiOffset = uiRootBlock;
        else if (std::string(kPatch.pcLabel) == "child count huge")
            uiOffset = uiRootBlock + 8;
        else if (std::string(kPatch.pcLabel) == "child link beyond list")
            uiOffset = uiRootBlock + 12;
        std::memcpy(kBad.data() + uiOffset, &kPatch.uiValue, kPatch.uiBytes);
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(kBad.data(), std::uint32_t(kBad.size())));
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
        EXPECT_EQ(std::string(kStream.GetMessage()).rfind("Malformed NIF file", 0), 0u) << kStream.GetMessage();
        EXPECT_EQ(kStream.GetObjectCount(), 0u);
    }
}

TEST_F(NiObjectStreamTest, EveryTruncationFails)
{
    NiRefPtr<StreamTestNode> spRoot = MakeTree();
    const std::vector<std::uint8_t> kGood = SaveToBytes(spRoot);
    // Stops one short of the full length, the only one that may load. At length 0 the stream gets
    // a size of 0 and perhaps a null pointer, which must fail like the rest.
    for (std::size_t uiLength = 0; uiLength < kGood.size(); uiLength++)
    {
        // A copy of exactly that length, so that the sanitizers see any read past it.
        std::vector<std::uint8_t> kCut(kGood.begin(), kGood.begin() + std::ptrdiff_t(uiLength));
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(kCut.data(), std::uint32_t(kCut.size()))) << uiLength;
        // A nonzero code is asked for, not a particular one, since the cut can fall in the header
        // line as well as in an object's block.
        EXPECT_NE(kStream.GetResultCode(), 0u) << uiLength;
    }
}

TEST_F(NiObjectStreamTest, ByteStreamLoadOfUnknownLengthCapsTables)
{
    NiRefPtr<StreamTestNode> spRoot = MakeTree();
    std::vector<std::uint8_t> kBytes = SaveToBytes(spRoot);
    {
        NiMemStream kMemory(kBytes.data(), std::uint32_t(kBytes.size()));
        NiObjectStream kStream;
        ASSERT_TRUE(kStream.Load(&kMemory));
        EXPECT_TRUE(spRoot->EqualsObject(kStream.GetObjectAt(0)));
    }
    // A string table claiming a 1 GiB string is refused before anything is allocated.
    std::uint32_t uiLongest = 0x40000000;
    // Offset 100 is the table's longest-string field, as laid out in the malformed-file test, and
    // holds as long as the file has this one class name and four objects. It is patched after the
    // good load above, which needs the true value.
    std::memcpy(kBytes.data() + 100, &uiLongest, 4);
    NiMemStream kMemory(kBytes.data(), std::uint32_t(kBytes.size()));
    NiObjectStream kStream;
    EXPECT_FALSE(kStream.Load(&kMemory));
    EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
}

// The writer refuses a scene its own reader would refuse: more than 65535 different strings.
TEST_F(NiObjectStreamTest, SavingMoreStringsThanTheReaderTakesFails)
{
    NiRefPtr<StreamTestNode> spRoot = MakeNode("root", 0);
    // Names n0 to n65534 and root make 65536 strings, one too many. The temporary from MakeNode
    // lives to the end of the statement, so the list has its own reference before the temporary
    // lets go.
    for (int i = 0; i < 65535; i++)
        spRoot->m_kChildren.emplace_back(MakeNode(("n" + std::to_string(i)).c_str(), i).Get());
    {
        NiObjectStream kStream;
        kStream.InsertTopObject(spRoot);
        NiMemStream kMemory;
        EXPECT_FALSE(kStream.Save(&kMemory));
        // The refusal has to come before the first byte is written, so that the caller's stream is
        // not left with half a file.
        EXPECT_EQ(kMemory.GetSize(), 0u);
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
        EXPECT_NE(std::string(kStream.GetMessage()).find("65535"), std::string::npos);
    }
    // One string fewer: saved, and loaded back whole.
    spRoot->m_kChildren.pop_back();
    std::vector<std::uint8_t> kBytes = SaveToBytes(spRoot);
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.data(), std::uint32_t(kBytes.size())));
    EXPECT_TRUE(spRoot->EqualsObject(kStream.GetObjectAt(0)));
}

TEST_F(NiObjectStreamTest, ObjectGroupIndexOnlyInItsVersionRange)
{
    // 0x0A010071 is the last version whose objects carry a group index and 0x0A010072 the first
    // without one; the rest of the file is laid out the same.
    for (std::uint32_t uiVersion : {0x0A010071u, 0x0A010072u})
    {
        SCOPED_TRACE(uiVersion);
        SceneBytes kFile(uiVersion, false);
        kFile.Header(1);
        kFile.U16(1);
        kFile.Text("StreamTestGroupData");
        kFile.U16(0);
        kFile.U32(1);  // one group
        kFile.U32(12); // of 12 bytes
        if (uiVersion <= 0x0A010071)
            kFile.U32(1); // NiObject's group index
        kFile.U32(3);
        kFile.U32(10);
        kFile.U32(20);
        kFile.U32(30);
        kFile.U32(1);
        kFile.U32(0);
        NiObjectStream kStream;
        ASSERT_TRUE(kStream.Load(kFile.m_kBytes.data(), std::uint32_t(kFile.m_kBytes.size())));
        auto* pkData = static_cast<StreamTestGroupData*>(kStream.GetObjectAt(0));
        ASSERT_EQ(pkData->m_uiCount, 3u);
        EXPECT_EQ(pkData->m_puiValues[2], 30u);
        if (uiVersion <= 0x0A010071)
        {
            ASSERT_NE(pkData->m_pkGroup, nullptr);
            // The array of three 4-byte values takes the whole group: one use, and 12 - 12 = 0
            // bytes left. The index in the file counts from 1, so 1 is the first group.
            EXPECT_EQ(pkData->m_pkGroup->GetUseCount(), 1u);
            EXPECT_EQ(pkData->m_pkGroup->GetBytesLeft(), 0u);
        }
        else
        {
            EXPECT_EQ(pkData->m_pkGroup, nullptr);
        }
    }
}

TEST_F(NiObjectStreamTest, BadGroupsAreMalformed)
{
    struct GroupCase
    {
        const char* pcLabel;
        std::uint32_t uiGroupSize;
        std::uint32_t uiGroupIndex;
    };
    // The file has one group, so index 2 is the first one past it. The third row's 8 bytes would
    // hold two of the three values, and the array needs 12.
    const GroupCase akCases[] = {
        {"group index beyond table", 12, 2},
        {"group larger than the file", 0x7FFFFFFF, 1},
        {"array larger than its group", 8, 1},
    };
    for (const GroupCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcLabel);
        SceneBytes kFile(0x0A010071, false);
        kFile.Header(1);
        kFile.U16(1);
        kFile.Text("StreamTestGroupData");
        kFile.U16(0);
        kFile.U32(1);
        kFile.U32(kCase.uiGroupSize);
        kFile.U32(kCase.uiGroupIndex);
        kFile.U32(3);
        kFile.U32(10);
        kFile.U32(20);
        kFile.U32(30);
        kFile.U32(1);
        kFile.U32(0);
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(kFile.m_kBytes.data(), std::uint32_t(kFile.m_kBytes.size())));
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
    }
}

TEST(NiObjectGroupTest, TakeStaysInsideTheBlockAndLastUseDeletes)
{
    NiObjectGroup* pkGroup = new NiObjectGroup(16);
    void* pvA = pkGroup->Take(12);
    ASSERT_NE(pvA, nullptr);
    // 4 of the 16 bytes are left, so 8 do not fit. The failed call returns null and changes
    // nothing: the next one still gets the bytes at offset 12, and the use count below is 2, not
    // 3.
    EXPECT_EQ(pkGroup->Take(8), nullptr);
    void* pvB = pkGroup->Take(4);
    EXPECT_EQ(static_cast<std::uint8_t*>(pvB), static_cast<std::uint8_t*>(pvA) + 12);
    EXPECT_EQ(pkGroup->GetUseCount(), 2u);
    NiObjectGroup::GiveBack(pkGroup);
    EXPECT_EQ(pkGroup->GetUseCount(), 1u);
    NiObjectGroup::GiveBack(pkGroup); // deletes it; the sanitizers report a leak otherwise
}

namespace
{
// A callback gets just the stream and the object, so the calls are noted in a static list, which
// the test has to empty first.
std::vector<std::string> s_kCallbackNames;
void RecordTopObject(NiObjectStream&, NiObject* pkTop)
{
    auto* pkNode = NiCastTo<StreamTestNode>(pkTop);
    s_kCallbackNames.push_back(pkNode ? pkNode->m_kName.GetString() : "?");
}
void RecordAgain(NiObjectStream&, NiObject*)
{
    s_kCallbackNames.push_back("again");
}
} // namespace

TEST_F(NiObjectStreamTest, PostLoadCallbacksRunPerTopObjectInOrder)
{
    NiObjectStream kSave;
    kSave.InsertTopObject(MakeNode("one", 1));
    kSave.InsertTopObject(MakeNode("two", 2));
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(kSave.Save(pvData, uiSize));

    s_kCallbackNames.clear();
    NiObjectStream::AddPostLoadCallback(&RecordTopObject);
    NiObjectStream::AddPostLoadCallback(&RecordAgain);
    NiObjectStream kLoad;
    EXPECT_TRUE(kLoad.Load(pvData, uiSize));
    NiObjectStream::RemovePostLoadCallback(&RecordTopObject);
    // RecordAgain alone is left, so the second load adds two entries to the first load's four. In
    // the first load both callbacks run for one object before the next object has its turn.
    EXPECT_TRUE(kLoad.Load(pvData, uiSize));
    NiObjectStream::RemovePostLoadCallback(&RecordAgain);
    NiEngineFree(pvData);

    EXPECT_EQ(s_kCallbackNames, (std::vector<std::string>{"one", "again", "two", "again", "again", "again"}));
    // A removed callback may leave an empty slot behind, so the slots are asked for null instead
    // of the count for zero. This relies on other tests having removed theirs.
    for (std::uint32_t i = 0; i < NiObjectStream::GetPostLoadCallbackCount(); i++)
        EXPECT_EQ(NiObjectStream::GetPostLoadCallbackAt(i), nullptr);
}

TEST_F(NiObjectStreamTest, CreateDeepCopyIsEqualAndSeparate)
{
    NiRefPtr<StreamTestNode> spRoot = MakeTree();
    NiRefPtr<NiObject> spCopy = spRoot->CreateDeepCopy();
    ASSERT_NE(spCopy.Get(), nullptr);
    EXPECT_NE(spCopy.Get(), spRoot.Get());
    EXPECT_TRUE(spRoot->EqualsObject(spCopy));
    // A count of 1 on both sides shows that nothing used for the copying still holds the copy or
    // the original.
    EXPECT_EQ(spCopy->GetRefCount(), 1u);
    EXPECT_EQ(spRoot->GetRefCount(), 1u);
}

class NiObjectStreamFileTest : public NiObjectStreamTest
{
protected:
    std::string PathOf(const char* pcName) const { return m_kFolder.Path(pcName); }

    TestFolder m_kFolder;
};

TEST_F(NiObjectStreamFileTest, SaveAndLoadByPath)
{
    NiRefPtr<StreamTestNode> spRoot = MakeTree();
    const std::string kPath = PathOf("tree.nif");
    {
        NiObjectStream kStream;
        kStream.InsertTopObject(spRoot);
        ASSERT_TRUE(kStream.Save(kPath.c_str()));
    }
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(kPath.c_str()));
    EXPECT_TRUE(spRoot->EqualsObject(kStream.GetObjectAt(0)));

    EXPECT_FALSE(kStream.Load(PathOf("missing.nif").c_str()));
    EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_CANNOT_OPEN);
    EXPECT_STREQ(kStream.GetMessage(), "Cannot open file.");
}

// A file loaded by path is read whole and its objects read from memory; a caller's file stream is read through
// the file's buffer. Both must see the same objects and fail the same way on every cut, in both byte orders and
// with a skipped object.
TEST_F(NiObjectStreamFileTest, PathMemoryAndStreamedLoadsAgree)
{
    NiRefPtr<StreamTestNode> spTree = MakeTree();
    NiRefPtr<StreamTestNode> spWithSkip = MakeNode("root", 1);
    NiRefPtr<StreamTestSkippable> spSkip = new StreamTestSkippable;
    spSkip->m_uiData = 0xABCD;
    spWithSkip->m_spLink = spSkip.Get();
    spWithSkip->m_kChildren.emplace_back(MakeNode("after", 2).Get());
    const std::vector<std::vector<std::uint8_t>> kFiles = {SaveToBytes(spTree, 1), SaveToBytes(spTree, 0),
                                                           SaveToBytes(spWithSkip, 1), SaveToBytes(spWithSkip, 0)};
    // From here on the last two files go down the skipping path; the first two do not contain the
    // class. This has to come before kWhole is loaded, or it would hold an object that the loads
    // compared with it leave null.
    NiObjectStream::UnregisterClassFactory("StreamTestSkippable");
    const std::string kPath = PathOf("cut.nif");

    for (std::size_t f = 0; f < kFiles.size(); f++)
    {
        const std::vector<std::uint8_t>& kGood = kFiles[f];
        NiObjectStream kWhole;
        ASSERT_TRUE(kWhole.Load(kGood.data(), std::uint32_t(kGood.size()))) << f;
        for (std::size_t uiLength = 0; uiLength <= kGood.size(); uiLength++)
        {
            FILE* pkOut = std::fopen(kPath.c_str(), "wb");
            ASSERT_NE(pkOut, nullptr);
            ASSERT_EQ(std::fwrite(kGood.data(), 1, uiLength, pkOut), uiLength);
            // Closed before the loads, or part of the bytes could still be in the C library's
            // buffer.
            std::fclose(pkOut);
            const std::vector<std::uint8_t> kCut(kGood.begin(), kGood.begin() + std::ptrdiff_t(uiLength));

            NiObjectStream kMemory;
            const bool bMemory = kMemory.Load(kCut.data(), std::uint32_t(kCut.size()));
            NiObjectStream kByPath;
            const bool bByPath = kByPath.Load(kPath.c_str());
            NiEngineFile* pkFile = NiEngineFile::Create(kPath.c_str(), NiEngineFile::READ_ONLY);
            ASSERT_NE(pkFile, nullptr);
            NiObjectStream kStreamed;
            const bool bStreamed = kStreamed.Load(pkFile);
            delete pkFile;

            EXPECT_EQ(bMemory, uiLength == kGood.size()) << f << " " << uiLength;
            EXPECT_EQ(bByPath, bMemory) << f << " " << uiLength;
            EXPECT_EQ(bStreamed, bMemory) << f << " " << uiLength;
            EXPECT_EQ(kByPath.GetResultCode(), kMemory.GetResultCode()) << f << " " << uiLength;
            EXPECT_EQ(kStreamed.GetResultCode(), kMemory.GetResultCode()) << f << " " << uiLength;
            if (!bMemory)
                continue;
            // Compared with a whole load and not with the tree that was saved, because the link to
            // the skipped object is null after a load and the two would differ.
            EXPECT_TRUE(kWhole.GetObjectAt(0)->EqualsObject(kByPath.GetObjectAt(0))) << f;
            EXPECT_TRUE(kWhole.GetObjectAt(0)->EqualsObject(kStreamed.GetObjectAt(0))) << f;
        }
    }
}

namespace
{
std::atomic<bool> s_bReleaseLoader{false};
// Keeps a background load from finishing until the test says so. The callback runs inside the
// load, on the loading thread, so the stream has to answer LOADING for as long as the flag is
// false; the flag is atomic because two threads use it.
void HoldLoader(NiObjectStream&, NiObject*)
{
    while (!s_bReleaseLoader.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
} // namespace

TEST_F(NiObjectStreamFileTest, BackgroundLoadAnswersLoadingThenTheResult)
{
    NiRefPtr<StreamTestNode> spRoot = MakeTree();
    const std::string kPath = PathOf("background.nif");
    {
        NiObjectStream kStream;
        kStream.InsertTopObject(spRoot);
        ASSERT_TRUE(kStream.Save(kPath.c_str()));
    }

    // The flag is static and stays true after a run, so it is reset first. The callback has to be
    // in the list before the load starts, or the load could be over before the first poll.
    s_bReleaseLoader = false;
    NiObjectStream::AddPostLoadCallback(&HoldLoader);
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.BackgroundLoadBegin(kPath.c_str()));
    // Starts outside the range 0 to 1, so the checks below show that the poll wrote a value.
    float afProgress[2] = {-1.0f, -1.0f};
    EXPECT_EQ(kStream.BackgroundLoadPoll(afProgress), NiObjectStream::LOADING);
    EXPECT_GE(afProgress[0], 0.0f);
    EXPECT_LE(afProgress[0], 1.0f);
    EXPECT_FALSE(kStream.BackgroundLoadBegin(kPath.c_str()));
    s_bReleaseLoader = true;

    std::uint32_t uiState = NiObjectStream::LOADING;
    // At most 5000 rounds with a pause of at least a millisecond, so the wait ends after some
    // seconds even if the load does not.
    for (int i = 0; i < 5000 && uiState == NiObjectStream::LOADING; i++)
    {
        uiState = kStream.BackgroundLoadPoll(nullptr);
        if (uiState == NiObjectStream::LOADING)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Removed before the ASSERT, which could leave the function with the callback still in the
    // shared list.
    NiObjectStream::RemovePostLoadCallback(&HoldLoader);
    ASSERT_EQ(uiState, NiObjectStream::IDLE);
    EXPECT_TRUE(kStream.BackgroundLoadGetResult());
    EXPECT_TRUE(spRoot->EqualsObject(kStream.GetObjectAt(0)));

    // A failing background load reports its failure.
    ASSERT_TRUE(kStream.BackgroundLoadBegin(PathOf("missing.nif").c_str()));
    // Starting succeeded although the file does not exist; the failure shows in the result, once
    // the state has left LOADING.
    for (int i = 0; i < 5000 && kStream.BackgroundLoadPoll(nullptr) == NiObjectStream::LOADING; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(kStream.BackgroundLoadGetResult());
    EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_CANNOT_OPEN);
}

TEST_F(NiObjectStreamTest, InspectionKeepsTablesAndLinks)
{
    NiRefPtr<StreamTestNode> spRoot = MakeTree();
    std::vector<std::uint8_t> kBytes = SaveToBytes(spRoot);
    NiObjectStream kStream;
    kStream.SetInspection(true);
    ASSERT_TRUE(kStream.Load(kBytes.data(), std::uint32_t(kBytes.size())));
    ASSERT_EQ(kStream.GetInspectedClassCount(), 1u);
    EXPECT_STREQ(kStream.GetInspectedClassName(0), "StreamTestNode");
    ASSERT_EQ(kStream.GetInspectedObjectCount(), 4u);
    NiObjectStream::InspectedObject kRoot;
    ASSERT_TRUE(kStream.GetInspectedObject(0, kRoot));
    ASSERT_EQ(kRoot.uiLinkCount, 3u); // two children and the optional link
    // uiFirstLink is where the root's part of the stream's link list starts. The ids are those of
    // registration order: a is 1 and b is 3, because shared was reached through a and took 2.
    EXPECT_EQ(kStream.GetInspectedLink(kRoot.uiFirstLink), 1u);
    EXPECT_EQ(kStream.GetInspectedLink(kRoot.uiFirstLink + 1), 3u);
    EXPECT_EQ(kStream.GetInspectedLink(kRoot.uiFirstLink + 2), NiObjectStream::NULL_LINK_ID);
    ASSERT_EQ(kRoot.uiStringCount, 1u);
    EXPECT_STREQ(kStream.GetInspectedString(kRoot.uiFirstString), "root");
    EXPECT_GT(kRoot.uiSize, 0u);
    EXPECT_EQ(kStream.GetInspectedTopCount(), 1u);
    EXPECT_EQ(kStream.GetInspectedTopLink(0), 0u);
    EXPECT_EQ(kStream.GetStringTableCount(), 4u);
}
} // namespace
