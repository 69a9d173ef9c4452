// The pet combine window's trait bars drawn on the offscreen GL device: a pet of courage 5000, patience 2000 and
// wisdom 10000 with an all-traits combine item of +2500 shows each bar to its value of 10000 and the predicted bar
// (drawn under it) reaching further by the increase, capped at the bar's end; removing the item leaves the trait bars
// alone. The bar pictures are solid colours of our own.
#include <cstdint>
#include <cstring>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataRegistry.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppPetCombineSystem.h"
#include "CAppPetRecord.h"
#include "CAppUIManager.h"
#include "ItemTableTree.h"
#include "TestFolder.h"
#include "UIForm.h"
#include "UIGLTestSupport.h"
#include "UIIDRegistry.h"
#include "UIProgressBar.h"
#include "UIStaticImage.h"

// Puts six bars on one form under the names the combine system looks up, binds the system to them,
// and draws them without the game's own window layout. BindControls comes last in SetUp, when the
// form is complete and registered with the UI manager.
class PetCombineGLTest : public UIGLTest
{
protected:
    // With 200 pixels standing for 10000, one pixel is 50 trait points, so 5000 ends 100 pixels
    // from LEFT and an increase of 2500 adds 50 more.
    static constexpr std::int16_t LEFT = 20, WIDTH = 200, HEIGHT = 10;

    PetCombineGLTest() : UIGLTest(256, 96) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        CreateDataRegistries();
        m_pkInven = CAppInventorySystem::GetInstance();
        m_spForm = new UIForm;
        m_spForm->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_PETCOMBINE_VIEW"));
        m_spForm->SetRect(UIRect(0, 0, 256, 96));
        const char* const apcBars[3] = {"UID_PETCOMBINE_COURAGE_BAR", "UID_PETCOMBINE_PATIENCE_BAR",
                                        "UID_PETCOMBINE_WISDOM_BAR"};
        const char* const apcPredicted[3] = {"UID_PETCOMBINE_COURAGE_BARRED", "UID_PETCOMBINE_PATIENCE_BARRED",
                                             "UID_PETCOMBINE_WISDOM_BARRED"};
        // Both bars of a trait get the same rectangle, so only the drawing order decides which
        // colour shows where they overlap. Red is the prediction, green the trait.
        for (std::int32_t i = 0; i < 3; ++i)
        {
            m_aspPredicted[i] = Bar(apcPredicted[i], Row(i), 0.9f, 0.2f, 0.2f);
            m_aspBars[i] = Bar(apcBars[i], Row(i), 0.2f, 0.9f, 0.3f);
        }
        CAppUIManager::GetInstance()->AddForm(1, m_spForm);
        m_pkCombine = CAppPetCombineSystem::GetInstance();
        m_pkCombine->BindControls();
    }
    void TearDown() override
    {
        // The combine system goes first, while the controls and the inventory it was bound to
        // still exist.
        CAppPetCombineSystem::DestroyInstance();
        // The test framework destroys the fixture's members only after TearDown returns, so these
        // references are dropped by hand before UIGLTest::TearDown runs.
        for (std::int32_t i = 0; i < 3; ++i)
            m_aspBars[i] = m_aspPredicted[i] = nullptr;
        m_spForm = nullptr;
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        CAppUIManager::DestroyInstance();
        DestroyDataRegistries();
        UIGLTest::TearDown();
    }
    // Gives tops of 16, 40 and 64, which leaves 14 pixels of background between bars 10 high.
    static std::int16_t Row(std::int32_t i) { return static_cast<std::int16_t>(16 + 24 * i); }
    // The bar starts hidden, so whatever shows in a picture was made visible by the combine system
    // and not by this setup.
    NiRefPtr<UIProgressBar> Bar(const char* pcName, std::int16_t sTop, float fR, float fG, float fB)
    {
        NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
        EXPECT_TRUE(spImage->CreateSolid(WIDTH, HEIGHT, fR, fG, fB, 1.0f));
        NiRefPtr<UIProgressBar> spBar = new UIProgressBar;
        spBar->SetID(UIIDRegistry::GetInstance()->RegisterID(pcName));
        spBar->SetRect(UIRect(LEFT, sTop, LEFT + WIDTH, sTop + HEIGHT));
        EXPECT_TRUE(spBar->SetBarImage(spImage));
        spBar->SetShow(false);
        m_spForm->AddChildNode(spBar);
        return spBar;
    }
    // Returns an item the inventory has accepted, or null. A refused item is deleted here, and the
    // delete also covers a null from the factory, for which it does nothing.
    CAppItemBase* Add(std::uint16_t usSerial, std::int32_t iKind, std::uint16_t usSlot)
    {
        CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(usSerial, static_cast<std::uint8_t>(usSlot),
                                                                          iKind, 1, nullptr, 0, 1, 0);
        if (pkItem && m_pkInven->AddToItemMap(pkItem))
        {
            m_pkInven->PlaceInBag(usSlot, pkItem);
            return pkItem;
        }
        delete pkItem;
        return nullptr;
    }
    // The picture's pixels of a bar's row, its middle line.
    bool IsColourAt(const NiTestPicture& kPicture, std::int32_t iX, std::int32_t iRow, const NiTestPicture& kRef,
                    std::int32_t iRefX, std::int32_t iRefRow) const
    {
        // The match is exact, and the reference may come from another picture, so a colour sampled
        // in the first frame can be looked for in the second.
        return kPicture.At(static_cast<std::uint32_t>(iX), static_cast<std::uint32_t>(Row(iRow) + HEIGHT / 2)) ==
               kRef.At(static_cast<std::uint32_t>(iRefX), static_cast<std::uint32_t>(Row(iRefRow) + HEIGHT / 2));
    }
    void Draw()
    {
        m_spForm->UpdateRect();
        // The order of the list is the painting order: each predicted bar comes just before its
        // trait bar, so green covers red up to the present value and only the increase stays
        // visible.
        std::initializer_list<UIObjectBase*> kBars = {m_aspPredicted[0], m_aspBars[0],      m_aspPredicted[1],
                                                      m_aspBars[1],      m_aspPredicted[2], m_aspBars[2]};
        ASSERT_NO_FATAL_FAILURE(DrawFrame(kBars));
    }

    // Must stay declared before m_kTables, whose initialiser takes the folder's path; members are
    // built in the order of declaration.
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    CAppInventorySystem* m_pkInven = nullptr;
    CAppPetCombineSystem* m_pkCombine = nullptr;
    NiRefPtr<UIForm> m_spForm;
    NiRefPtr<UIProgressBar> m_aspBars[3];
    NiRefPtr<UIProgressBar> m_aspPredicted[3];
};

TEST_F(PetCombineGLTest, TheTraitBarsAndThePredictedBarsShowTheirShareOfTenThousand)
{
    CAppItemBase* pkPet = Add(80, item_tbl_pet, 0);
    ASSERT_NE(pkPet, nullptr);
    std::uint8_t aucRecord[CAppItemBase::PET_RECORD_SIZE] = {};
    // Pairs of byte offset and value. The traits are 32-bit numbers 4 bytes apart, in the order
    // courage, patience, wisdom.
    const std::int32_t aiFields[][2] = {{static_cast<std::int32_t>(CAppPetRecord::FORM), 2},
                                        {static_cast<std::int32_t>(CAppPetRecord::TRAITS), 5000},
                                        {static_cast<std::int32_t>(CAppPetRecord::TRAITS + 4), 2000},
                                        {static_cast<std::int32_t>(CAppPetRecord::TRAITS + 8), 10000}};
    for (const auto& aiField : aiFields)
        std::memcpy(aucRecord + aiField[0], &aiField[1], 4);
    pkPet->SetPetRecord(aucRecord);
    ASSERT_TRUE(
        ItemTableTree::PutItemI32(item_tbl_pet_combine, 1, offsetof(CAppPetCombineItemRecord, m_iEffectCode), 3));
    ASSERT_TRUE(
        ItemTableTree::PutItemI32(item_tbl_pet_combine, 1, offsetof(CAppPetCombineItemRecord, m_iIncreaseMin), 2500));
    ASSERT_NE(Add(81, item_tbl_pet_combine, 1), nullptr);
    // The pet goes in before the combine item, as the window takes no combine item while it has no
    // pet.
    m_pkCombine->PlaceFromBag(0, CAppPetCombineSystem::ANY_SLOT);
    m_pkCombine->PlaceFromBag(1, CAppPetCombineSystem::ANY_SLOT);
    ASSERT_NO_FATAL_FAILURE(Draw());
    const NiTestPicture kWith = Picture();
    // Two sample columns: x 22 lies inside courage's green part, and x 218 is two pixels short of
    // the bars' right end.
    const std::int32_t iGreen = LEFT + 2, iEnd = LEFT + WIDTH - 2;
    // Courage: green to 100 px (5000), red to 150 px (7500), then the background.
    EXPECT_TRUE(IsColourAt(kWith, LEFT + 98, 0, kWith, iGreen, 0));
    // Samples lie two pixels either side of an expected edge, so rounding of the edge by one pixel
    // does not matter. This one, at x 122, then serves as the reference for red.
    EXPECT_FALSE(IsColourAt(kWith, LEFT + 102, 0, kWith, iGreen, 0));
    EXPECT_TRUE(IsColourAt(kWith, LEFT + 148, 0, kWith, LEFT + 102, 0));
    EXPECT_FALSE(IsColourAt(kWith, LEFT + 152, 0, kWith, LEFT + 102, 0));
    // The point 2, 2 lies left of and above the bars, so it gives the plain background.
    EXPECT_EQ(kWith.At(LEFT + 152, static_cast<std::uint32_t>(Row(0) + HEIGHT / 2)), kWith.At(2, 2));
    // Patience: green to 40 px (2000), red to 90 px (4500).
    EXPECT_TRUE(IsColourAt(kWith, LEFT + 38, 1, kWith, iGreen, 0));
    EXPECT_TRUE(IsColourAt(kWith, LEFT + 42, 1, kWith, LEFT + 102, 0));
    EXPECT_TRUE(IsColourAt(kWith, LEFT + 88, 1, kWith, LEFT + 102, 0));
    EXPECT_FALSE(IsColourAt(kWith, LEFT + 92, 1, kWith, LEFT + 102, 0));
    // Wisdom: full, the prediction past 10000 hidden under it.
    EXPECT_TRUE(IsColourAt(kWith, iEnd, 2, kWith, iGreen, 0));

    // Without the combine item the predicted bars go; the trait bars stay.
    m_pkCombine->RemoveSlot(CAppPetCombineSystem::COMBINE_SLOT);
    ASSERT_NO_FATAL_FAILURE(Draw());
    const NiTestPicture kWithout = Picture();
    // Green is still compared with the first picture, which shows that the trait bar kept its
    // colour as well as its length.
    EXPECT_TRUE(IsColourAt(kWithout, LEFT + 98, 0, kWith, iGreen, 0));
    // This spot was red before, between 100 and 150 pixels; the next one lies between patience's
    // 40 and 90. Both must now be background.
    EXPECT_EQ(kWithout.At(LEFT + 120, static_cast<std::uint32_t>(Row(0) + HEIGHT / 2)), kWithout.At(2, 2));
    EXPECT_EQ(kWithout.At(LEFT + 60, static_cast<std::uint32_t>(Row(1) + HEIGHT / 2)), kWithout.At(2, 2));
}
