// Ground-effect entries in both file forms and their placement under GroundEffectRoot.
#include <cmath>
#include <cstring>

#include "CAppEffectInstance.h"
#include "CAppGroundEffectEntry.h"
#include "CAppPakArchive.h"
#include "EffectTestFixture.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiSpatialTransform.h"

namespace
{
// Gives the number of characters read, or 0 if no whole entry was found.
std::size_t Parse(const std::string& kText, CAppGroundEffectEntry& kEntry)
{
    return ParseGroundEffectLine(kText.data(), kText.size(), kEntry);
}

TEST(GroundEffectEntryTest, PackFormReadsOneEntryUpToItsFifthGroup)
{
    const std::string kLine = "torch candle pos(1 2 3) scale(2) rot(0 0 90) speed(1) start(0)";
    CAppGroundEffectEntry kEntry;
    // Reading stops right behind the ')' of the fifth group. The line end is left for the next
    // entry, which is why the next first word can begin with "\r\n".
    ASSERT_EQ(Parse(kLine + "\r\nnext", kEntry), kLine.size());
    EXPECT_EQ(kEntry.m_kFirstWord, "torch");
    EXPECT_EQ(kEntry.m_kName, "candle");
    EXPECT_FLOAT_EQ(kEntry.m_afPosition[2], 3.0f);
    EXPECT_FLOAT_EQ(kEntry.m_fScale, 2.0f);
    EXPECT_FLOAT_EQ(kEntry.m_afRotation[2], 90.0f);

    // Keywords are not compared; a three-number group skips what follows its third number; line ends before the
    // first blank belong to the first word; unreadable and infinite numbers are 0.
    CAppGroundEffectEntry kLoose;
    // Traced by group: a gives 4, 5, 6 and drops 7 and 8; b has no number, so the scale is 0; in c
    // the 1e99 is too large for a float and becomes 0 while -2 is kept; d gives the speed 0.5.
    ASSERT_GT(Parse("\r\nw n a(4  5 6 7 8) b(x) c(1e99 -2) d(0.5) e(0.25)", kLoose), 0u);
    EXPECT_EQ(kLoose.m_kFirstWord, "\r\nw");
    EXPECT_FLOAT_EQ(kLoose.m_afPosition[0], 4.0f);
    EXPECT_FLOAT_EQ(kLoose.m_afPosition[2], 6.0f);
    EXPECT_FLOAT_EQ(kLoose.m_fScale, 0.0f);
    EXPECT_FLOAT_EQ(kLoose.m_afRotation[0], 0.0f);
    EXPECT_FLOAT_EQ(kLoose.m_afRotation[1], -2.0f);
    EXPECT_FLOAT_EQ(kLoose.m_fSpeed, 0.5f);

    // Text that ends before a needed blank, '(' or ')' gives 0.
    for (const char* pcShort : {"", "word", "word name", "w n pos(1 2 3) scale(2) rot(0 0 0) speed(1) start(0",
                                "w n pos(1 2 3) scale(2) rot(0 0 0) speed(1)"})
    {
        CAppGroundEffectEntry kOther;
        EXPECT_EQ(Parse(pcShort, kOther), 0u) << pcShort;
    }
    // A null text is refused even when the length given with it is not 0.
    EXPECT_EQ(ParseGroundEffectLine(nullptr, 10, kEntry), 0u);
}

TEST(GroundEffectEntryTest, SpeedAndStartAreBroughtIntoRange)
{
    // A value out of range goes to a default, not to the nearest limit: speeds of 0, 12, -3 and
    // NaN become 1, starts of 1.5, -0.5, 0.00001 and NaN become 0. The speed 10 and the start 1
    // are still accepted.
    struct Case
    {
        float fIn, fSpeed, fStartIn, fStart;
    } akCases[] = {{0.0f, 1.0f, 1.5f, 0.0f},   {12.0f, 1.0f, 0.25f, 0.25f},    {0.5f, 0.5f, 1.0f, 1.0f},
                   {-3.0f, 1.0f, -0.5f, 0.0f}, {10.0f, 10.0f, 0.00001f, 0.0f}, {NAN, 1.0f, NAN, 0.0f}};
    for (const Case& kCase : akCases)
    {
        CAppGroundEffectEntry kEntry;
        kEntry.m_fSpeed = kCase.fIn;
        kEntry.m_fStart = kCase.fStartIn;
        kEntry.ClampAnimation();
        EXPECT_FLOAT_EQ(kEntry.m_fSpeed, kCase.fSpeed) << kCase.fIn;
        EXPECT_FLOAT_EQ(kEntry.m_fStart, kCase.fStart) << kCase.fStartIn;
    }
}

TEST(GroundEffectEntryTest, TextFormSkipsLinesOfAnotherShape)
{
    // In this form each line stands alone, so a bad one costs only itself: the second has no
    // groups and the third has two numbers in pos. Additional blanks, blanks inside the
    // parentheses and a "\r\n" ending do no harm.
    const std::string kText = "a one pos(1 2 3) scale(1) rot(0 0 0) speed(1) start(0)\n"
                              "broken line without groups\n"
                              "b two pos(1 2) scale(1) rot(0 0 0) speed(1) start(0)\n"
                              "\n  c three  pos( 4 5 6 ) scale(-2) rot(10 20 30) speed(2) start(0.5)\r\n";
    const std::vector<CAppGroundEffectEntry> kEntries = ParseGroundEffectText(kText.data(), kText.size());
    ASSERT_EQ(kEntries.size(), 2u);
    EXPECT_EQ(kEntries[0].m_kName, "one");
    EXPECT_EQ(kEntries[1].m_kName, "three");
    EXPECT_FLOAT_EQ(kEntries[1].m_afPosition[1], 5.0f);
    EXPECT_FLOAT_EQ(kEntries[1].m_fScale, -2.0f);
    EXPECT_FLOAT_EQ(kEntries[1].m_afRotation[2], 30.0f);
    EXPECT_FLOAT_EQ(kEntries[1].m_fStart, 0.5f);
}

class GroundEffectTest : public EffectTest
{
protected:
    // A copy of what was placed, so that the results of one load can still be compared after the
    // next load has replaced the nodes.
    struct Placed
    {
        std::string kName;
        NiSpatialTransform kTransform;
        float fFrequency;
        float fPhase;
    };
    std::vector<Placed> Ground()
    {
        std::vector<Placed> kPlaced;
        NiNode* pkRoot = Manager().GetGroundEffectRoot();
        for (unsigned int i = 0; i < pkRoot->GetArrayCount(); i++)
        {
            // The child array can have empty slots, which are stepped over.
            NiAVObject* pkChild = pkRoot->GetAt(i);
            if (!pkChild)
                continue;
            // Speed and start are read back from the clone's first controller as its frequency and
            // phase, so each model placed in these tests must have a controller.
            CAppEffectInstance kInstance(pkChild);
            kPlaced.push_back({static_cast<const char*>(pkChild->GetName()), pkChild->GetLocalTransform(),
                               kInstance.GetControllerAt(0)->GetFrequency(), kInstance.GetControllerAt(0)->GetPhase()});
        }
        return kPlaced;
    }
};

TEST_F(GroundEffectTest, TextAndPackFormsPlaceTheSameClones)
{
    const std::string kPath = EffectPath("GroundEffect.txt");
    ASSERT_TRUE(Manager().LoadGroundEffects(kPath.c_str()));
    const std::vector<Placed> kText = Ground();
    ASSERT_EQ(kText.size(), 3u);

    // candle: at (1, 2, 3), scale 2, turned 90 degrees about z.
    NiMatrix3x3 kQuarter;
    // MakeZRotation takes radians, so the 90 degrees of the file become about 1.5708.
    kQuarter.MakeZRotation(90.0f * 0.017453292f);
    const NiSpatialTransform& kCandle = kText[0].kTransform;
    EXPECT_EQ(kCandle.m_kTranslate, NiVector3(1, 2, 3));
    EXPECT_FLOAT_EQ(kCandle.m_fScale, 2.0f);
    // The loaded matrix may be rounded differently from the one built here, so the entries are
    // compared with a small tolerance.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(kCandle.m_kRotate.GetEntry(r, c), kQuarter.GetEntry(r, c), 1e-5f);
    // torch: speed 0.5 and start 0.25 stay; Portal: speed 12 becomes 1 and start 1.5 becomes 0.
    EXPECT_FLOAT_EQ(kText[1].fFrequency, 0.5f);
    EXPECT_FLOAT_EQ(kText[1].fPhase, 0.25f);
    EXPECT_FLOAT_EQ(kText[2].fFrequency, 1.0f);
    EXPECT_FLOAT_EQ(kText[2].fPhase, 0.0f);

    // The same file packed: "<data>/Effect.Pak" holds "GroundEffect.txt".
    CAppPakArchive kArchive;
    ASSERT_TRUE(kArchive.CreateNew(m_kFolder.Path("Data/Effect.Pak").c_str()));
    const std::string kBytes = EffectFixtures::GroundEffectText();
    // The entry is stored under the bare file name, without the folder that the load path carries.
    ASSERT_TRUE(kArchive.AddEntry("GroundEffect.txt", kBytes.data(), uint32_t(kBytes.size()), nullptr));
    // The archive has to be closed before the manager reads it.
    ASSERT_TRUE(kArchive.Close());
    // The mode alone changes where the same path is looked up: the call below now takes its bytes
    // from the archive, not from the loose file.
    Manager().SetPackMode(1);
    ASSERT_TRUE(Manager().LoadGroundEffects(kPath.c_str()));
    const std::vector<Placed> kPack = Ground();
    // Three again and not six, because each load first removes what the one before had placed.
    ASSERT_EQ(kPack.size(), kText.size());
    for (std::size_t i = 0; i < kPack.size(); i++)
    {
        // These comparisons are exact, without a tolerance, since both forms must lead to the same
        // numbers.
        EXPECT_EQ(kPack[i].kName, kText[i].kName);
        EXPECT_EQ(kPack[i].kTransform.m_kTranslate, kText[i].kTransform.m_kTranslate);
        EXPECT_EQ(kPack[i].kTransform.m_kRotate, kText[i].kTransform.m_kRotate);
        EXPECT_EQ(kPack[i].kTransform.m_fScale, kText[i].kTransform.m_fScale);
        EXPECT_EQ(kPack[i].fFrequency, kText[i].fFrequency);
        EXPECT_EQ(kPack[i].fPhase, kText[i].fPhase);
    }
    // A file that is not packed yields nothing, and the old ground effects are gone.
    EXPECT_FALSE(Manager().LoadGroundEffects(EffectPath("Other.txt").c_str()));
    EXPECT_EQ(Manager().GetGroundEffectRoot()->GetChildCount(), 0u);
}

TEST_F(GroundEffectTest, MissingModelsAreSkippedAndATruncatedPackStops)
{
    // "candle" and "torch" are placed. "nothere" has no model and is skipped without stopping the
    // read, while the last entry breaks off before its fifth group and ends it, so the count is 2.
    const std::string kText = "a candle pos(1 0 0) scale(1) rot(0 0 0) speed(1) start(0)\n"
                              "b nothere pos(2 0 0) scale(1) rot(0 0 0) speed(1) start(0)\n"
                              "c torch pos(3 0 0) scale(-3) rot(0 0 0) speed(1) start(0)\n"
                              "d fire pos(4 0 0) scale(1) rot(0 0 0) speed(1) st";
    EXPECT_EQ(Manager().PlaceGroundEffectPack(kText.data(), kText.size()), 2u);
    const std::vector<Placed> kPlaced = Ground();
    ASSERT_EQ(kPlaced.size(), 2u);
    // The scale of -3 is placed as 3; the sign is dropped.
    EXPECT_FLOAT_EQ(kPlaced[1].kTransform.m_fScale, 3.0f);
    EXPECT_FALSE(Manager().LoadGroundEffects(EffectPath("none.txt").c_str()));
    EXPECT_EQ(Manager().GetGroundEffectRoot()->GetChildCount(), 0u);
}

TEST_F(GroundEffectTest, PortalPlacedByAngleKeepsTheModelScaleTimesTheGivenOne)
{
    NiRefPtr<NiNode> spPortal = EffectFixtures::MakeEffectModel(1.0f, NiColor(0, 0, 1));
    // The model's own scale is multiplied by the given one and the sign is dropped: -0.5 times 10
    // gives 5.
    spPortal->SetScale(-0.5f);
    WriteModel("Portal.nif", spPortal);
    const NiVector3 kAt(10, 20, 30);
    ASSERT_TRUE(Manager().AddGroundEffectAt("Portal.nif", &kAt, 1.0f, 10.0f));
    // Neither an unknown model nor a null position may leave a node behind, which the count of one
    // placed effect confirms.
    EXPECT_FALSE(Manager().AddGroundEffectAt("nothere.nif", &kAt, 1.0f, 10.0f));
    EXPECT_FALSE(Manager().AddGroundEffectAt("Portal.nif", nullptr, 1.0f, 10.0f));
    const std::vector<Placed> kPlaced = Ground();
    ASSERT_EQ(kPlaced.size(), 1u);
    EXPECT_EQ(kPlaced[0].kTransform.m_kTranslate, kAt);
    EXPECT_FLOAT_EQ(kPlaced[0].kTransform.m_fScale, 5.0f);
    NiMatrix3x3 kTurn;
    // The angle is handed over in radians, unlike the degrees used in the ground effect file.
    kTurn.MakeZRotation(1.0f);
    EXPECT_EQ(kPlaced[0].kTransform.m_kRotate, kTurn);
    // Ground effects are not effect objects: the per-frame update animates them, nothing ends them.
    PlaceAvatar(NiVector3(0, 0, 0));
    // Time 1000 is far past the model's one second, at which an effect object without a loop would
    // have ended.
    Manager().Update(1000.0f, 0.1f);
    EXPECT_EQ(Manager().GetGroundEffectRoot()->GetChildCount(), 1u);
    Manager().ClearGroundEffects();
    EXPECT_EQ(Manager().GetGroundEffectRoot()->GetChildCount(), 0u);
}
} // namespace
