/*
 * Tests a palette that finds scene objects by name, searching from a scene root and caching what
 * it finds. The fixture builds a chain of root, child and leaf for the tests to search. Further
 * tests clone or stream the palette together with the scene and check that the result refers to
 * the new objects rather than the originals.
 */
#include "NiDefaultAVObjectPalette.h"

#include "NiNode.h"
#include "SceneGraphTestObjects.h"

#include <gtest/gtest.h>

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

    // These references keep the objects alive on their own, so a leaf removed from the tree can
    // still be compared safely.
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
    // A miss adds no entry, so a later lookup of the same name can search again.
    EXPECT_EQ(spPalette->GetCount(), 1u);

    // Storing null removes the entry. The next lookup has to search, and the leaf is no longer in
    // the tree.
    spPalette->StoreObject("leaf", nullptr);
    EXPECT_EQ(spPalette->GetCount(), 0u);
    EXPECT_EQ(spPalette->FindObject("leaf"), nullptr);

    NiRefPtr<NiDefaultAVObjectPalette> spNoRoot = new NiDefaultAVObjectPalette;
    EXPECT_EQ(spNoRoot->FindObject("root"), nullptr);
}

TEST_F(NiDefaultAVObjectPaletteTest, ClonedSceneFindsItsOwnObjects)
{
    NiRefPtr<NiDefaultAVObjectPalette> spPalette = new NiDefaultAVObjectPalette(m_spRoot);
    // These lookups are made for their side effect: they fill the cache with two entries before
    // cloning.
    spPalette->FindObject("child");
    spPalette->FindObject("leaf");
    NiRefPtr<NiNode> spOutside = new NiNode;
    spPalette->StoreObject("outside", spOutside);

    NiCloningProcess kCloning;
    NiRefPtr<NiObject> spRootClone = m_spRoot->CloneUsing(kCloning);
    // Sharing one cloning process, with the scene cloned first, lets the palette clone map its
    // root and entries to the new objects.
    NiRefPtr<NiObject> spPaletteClone = spPalette->CloneUsing(kCloning);
    auto* pkPalette = NiCastTo<NiDefaultAVObjectPalette>(spPaletteClone.Get());
    ASSERT_NE(pkPalette, nullptr);
    EXPECT_EQ(pkPalette->GetSceneRoot(), spRootClone.Get());
    // The original had three entries. The outside node was not cloned with the scene, so its entry
    // is dropped.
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

    // Loading creates objects by class name, so the test leaf's factory must be registered before
    // Load; it is removed again afterwards.
    NiObjectStream::RegisterClassFactory("SceneTestLeaf", &SceneTestLeaf::Create);
    NiObjectStream kOut;
    // The insertion order fixes the indices used after loading: the scene root is 0 and the
    // palette is 1.
    kOut.InsertTopObject(m_spRoot);
    kOut.InsertTopObject(spPalette);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(kOut.Save(pvData, uiSize));
    NiObjectStream kIn;
    ASSERT_TRUE(kIn.Load(pvData, uiSize));
    // Save hands the buffer to the caller, who frees it once loading is done.
    NiEngineFree(pvData);
    NiObjectStream::UnregisterClassFactory("SceneTestLeaf");

    auto* pkRoot = NiCastTo<NiNode>(kIn.GetObjectAt(0));
    auto* pkPalette = NiCastTo<NiDefaultAVObjectPalette>(kIn.GetObjectAt(1));
    ASSERT_NE(pkRoot, nullptr);
    ASSERT_NE(pkPalette, nullptr);
    // The palette must point at the very root loaded beside it, not at a second copy.
    EXPECT_EQ(pkPalette->GetSceneRoot(), pkRoot);
    EXPECT_EQ(pkPalette->GetCount(), 1u);
    EXPECT_EQ(pkPalette->FindObject("child"), pkRoot->GetAt(0));
    EXPECT_TRUE(spPalette->EqualsObject(pkPalette));
}
