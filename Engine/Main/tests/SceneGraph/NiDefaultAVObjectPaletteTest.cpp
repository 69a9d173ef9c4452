#include "NiDefaultAVObjectPalette.h"

#include "NiEngineAlloc.h"
#include "NiLinkWatch.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "SceneGraphTestObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

class NiDefaultAVObjectPaletteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spRoot = new NiNode;
        m_spRoot->SetName("root");
        m_spChild = new NiNode;
        m_spChild->SetName("child");
        m_spLeaf = new SceneTestLeaf;
        m_spLeaf->SetName("leaf");
        m_spRoot->AddChildNode(m_spChild);
        m_spChild->AddChildNode(m_spLeaf);
    }

    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<NiNode> m_spChild;
    NiRefPtr<SceneTestLeaf> m_spLeaf;
};

TEST_F(NiDefaultAVObjectPaletteTest, FindCachesHitsAndNotMisses)
{
    NiRefPtr<NiDefaultAVObjectPalette> spPalette = new NiDefaultAVObjectPalette(m_spRoot);
    EXPECT_EQ(spPalette->FindObject("leaf"), m_spLeaf.Get());
    EXPECT_EQ(spPalette->GetCount(), 1u);
    // Detached from the tree: the cached entry still answers, without a search.
    m_spChild->RemoveChildNode(m_spLeaf);
    EXPECT_EQ(spPalette->FindObject("leaf"), m_spLeaf.Get());

    EXPECT_EQ(spPalette->FindObject("missing"), nullptr);
    EXPECT_EQ(spPalette->GetCount(), 1u);

    spPalette->StoreObject("leaf", nullptr);
    EXPECT_EQ(spPalette->GetCount(), 0u);
    EXPECT_EQ(spPalette->FindObject("leaf"), nullptr);

    NiRefPtr<NiDefaultAVObjectPalette> spNoRoot = new NiDefaultAVObjectPalette;
    EXPECT_EQ(spNoRoot->FindObject("root"), nullptr);
}

TEST_F(NiDefaultAVObjectPaletteTest, ClonedSceneFindsItsOwnObjects)
{
    NiRefPtr<NiDefaultAVObjectPalette> spPalette = new NiDefaultAVObjectPalette(m_spRoot);
    spPalette->FindObject("child");
    spPalette->FindObject("leaf");
    NiRefPtr<NiNode> spOutside = new NiNode;
    spPalette->StoreObject("outside", spOutside);

    NiCloningProcess kCloning;
    NiRefPtr<NiObject> spRootClone = m_spRoot->CloneUsing(kCloning);
    NiRefPtr<NiObject> spPaletteClone = spPalette->CloneUsing(kCloning);
    auto* pkPalette = NiCastTo<NiDefaultAVObjectPalette>(spPaletteClone.Get());
    ASSERT_NE(pkPalette, nullptr);
    EXPECT_EQ(pkPalette->GetSceneRoot(), spRootClone.Get());
    EXPECT_EQ(pkPalette->GetCount(), 2u);
    NiAVObject* pkChild = pkPalette->FindObject("child");
    ASSERT_NE(pkChild, nullptr);
    EXPECT_NE(pkChild, m_spChild.Get());
    EXPECT_EQ(pkChild->GetParent(), spRootClone.Get());
}

TEST_F(NiDefaultAVObjectPaletteTest, RoundTripWithTheScene)
{
    NiRefPtr<NiDefaultAVObjectPalette> spPalette = new NiDefaultAVObjectPalette(m_spRoot);
    spPalette->FindObject("child");

    NiObjectStream::RegisterClassFactory("SceneTestLeaf", &SceneTestLeaf::Create);
    NiObjectStream kOut;
    kOut.InsertTopObject(m_spRoot);
    kOut.InsertTopObject(spPalette);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(kOut.Save(pvData, uiSize));
    NiObjectStream kIn;
    ASSERT_TRUE(kIn.Load(pvData, uiSize));
    NiEngineFree(pvData);
    NiObjectStream::UnregisterClassFactory("SceneTestLeaf");

    auto* pkRoot = NiCastTo<NiNode>(kIn.GetObjectAt(0));
    auto* pkPalette = NiCastTo<NiDefaultAVObjectPalette>(kIn.GetObjectAt(1));
    ASSERT_NE(pkRoot, nullptr);
    ASSERT_NE(pkPalette, nullptr);
    EXPECT_EQ(pkPalette->GetSceneRoot(), pkRoot);
    EXPECT_EQ(pkPalette->GetCount(), 1u);
    EXPECT_EQ(pkPalette->FindObject("child"), pkRoot->GetAt(0));
    EXPECT_TRUE(spPalette->EqualsObject(pkPalette));
}

// The palette watches what it points at: a destroyed object leaves the cache and a destroyed root leaves the
// palette without one, so nothing it answers points at freed memory.
TEST_F(NiDefaultAVObjectPaletteTest, DestroyedObjectsLeaveThePalette)
{
    NiRefPtr<NiDefaultAVObjectPalette> spPalette = new NiDefaultAVObjectPalette(m_spRoot);
    EXPECT_EQ(spPalette->FindObject("leaf"), m_spLeaf.Get());
    spPalette->StoreObject("alias", m_spLeaf);
    EXPECT_EQ(NiLinkWatch::GetWatchCount(m_spLeaf), 2u);

    // Cached under two names, then destroyed: both names go.
    NiAVObject* pkLeaf = m_spLeaf;
    m_spChild->RemoveChildNode(pkLeaf);
    m_spLeaf = nullptr;
    EXPECT_EQ(spPalette->GetCount(), 0u);
    EXPECT_EQ(spPalette->FindObject("leaf"), nullptr);
    EXPECT_EQ(spPalette->FindObject("alias"), nullptr);

    // Replaced and removed entries are no longer watched.
    EXPECT_EQ(spPalette->FindObject("child"), m_spChild.Get());
    spPalette->StoreObject("child", m_spRoot);
    EXPECT_EQ(NiLinkWatch::GetWatchCount(m_spChild), 0u);
    spPalette->StoreObject("child", nullptr);
    EXPECT_EQ(NiLinkWatch::GetWatchCount(m_spRoot), 1u);

    // The root goes: the palette has none and searches nothing.
    m_spChild = nullptr;
    m_spRoot = nullptr;
    EXPECT_EQ(spPalette->GetSceneRoot(), nullptr);
    EXPECT_EQ(spPalette->FindObject("root"), nullptr);

    // A palette destroyed first leaves nothing behind in what it watched.
    NiRefPtr<NiNode> spOther = new NiNode;
    spOther->SetName("other");
    {
        NiRefPtr<NiDefaultAVObjectPalette> spShort = new NiDefaultAVObjectPalette(spOther);
        EXPECT_EQ(spShort->FindObject("other"), spOther.Get());
    }
    EXPECT_EQ(NiLinkWatch::GetWatchCount(spOther), 0u);
}

// A file (saved by the engine's writer) holding a palette whose scene is not a top-level object: the stream
// releases the scene after the load, and the palette must not answer with it.
TEST_F(NiDefaultAVObjectPaletteTest, APaletteWhoseSceneTheStreamReleasesFindsNothing)
{
    NiRefPtr<NiDefaultAVObjectPalette> spPalette = new NiDefaultAVObjectPalette(m_spRoot);
    ASSERT_NE(spPalette->FindObject("leaf"), nullptr);
    NiObjectStream kOut;
    kOut.InsertTopObject(spPalette);
    kOut.InsertTopObject(m_spRoot);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(kOut.Save(pvData, uiSize));
    std::vector<std::uint8_t> kBytes(static_cast<std::uint8_t*>(pvData), static_cast<std::uint8_t*>(pvData) + uiSize);
    NiEngineFree(pvData);
    // The top-level list ends the file: keep the palette alone in it.
    ASSERT_GE(kBytes.size(), 12u);
    std::uint32_t uiTops = 0;
    std::memcpy(&uiTops, kBytes.data() + kBytes.size() - 12, 4);
    ASSERT_EQ(uiTops, 2u);
    uiTops = 1;
    std::memcpy(kBytes.data() + kBytes.size() - 12, &uiTops, 4);
    kBytes.resize(kBytes.size() - 4);

    NiObjectStream::RegisterClassFactory("SceneTestLeaf", &SceneTestLeaf::Create);
    NiObjectStream kIn;
    const bool bLoaded = kIn.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()));
    NiObjectStream::UnregisterClassFactory("SceneTestLeaf");
    ASSERT_TRUE(bLoaded) << kIn.GetMessage();
    ASSERT_EQ(kIn.GetObjectCount(), 1u);
    auto* pkLoaded = NiCastTo<NiDefaultAVObjectPalette>(kIn.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetSceneRoot(), nullptr);
    EXPECT_EQ(pkLoaded->FindObject("leaf"), nullptr);
    EXPECT_EQ(pkLoaded->FindObject("child"), nullptr);
    EXPECT_EQ(pkLoaded->GetCount(), 0u);
}
