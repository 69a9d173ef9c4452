// The pet combine window: the pet, combine item and help slots with their refusals, the cost and readiness, the
// predicted bars; an attempt from Execute through the progress frames, the request, the result's critical
// animations, messages and growing bars to idle again, with the input locked throughout; the answers that end an
// attempt early (refusals, unknown codes, a request that cannot go) and hostile payloads.
#include "CAppPetCombineSystem.h"

#include <cstddef>

#include "CAppDataRegistry.h"
#include "CAppItemBase.h"
#include "CAppPetRecord.h"
#include "CAppScalarData.h"
#include "ItemServiceFixture.h"
#include "UIProgressBar.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"

namespace
{
using Traits = std::array<std::int32_t, 3>;

// Index 0 is courage, 1 patience and 2 wisdom in these three arrays, in Traits and in the
// fixture's control arrays, so one loop counter serves them together.
const char* const s_apcBarNames[3] = {"UID_PETCOMBINE_COURAGE_BAR", "UID_PETCOMBINE_PATIENCE_BAR",
                                      "UID_PETCOMBINE_WISDOM_BAR"};
const char* const s_apcPredictedNames[3] = {"UID_PETCOMBINE_COURAGE_BARRED", "UID_PETCOMBINE_PATIENCE_BARRED",
                                            "UID_PETCOMBINE_WISDOM_BARRED"};
const char* const s_apcTraitPrefixes[3] = {"UID_PETCOMBINE_COURAGE_", "UID_PETCOMBINE_PATIENCE_",
                                           "UID_PETCOMBINE_WISDOM_"};

// Copies the bytes instead of writing through an int pointer, because offsets such as 6 and 10 in
// an answer are not aligned for a 32-bit value.
void PutI32(std::uint8_t* pucOut, std::int32_t iValue)
{
    std::memcpy(pucOut, &iValue, 4);
}
} // namespace

// Runs the combine window on controls without pictures and on a clock moved by hand. The tests act
// through PlaceFromBag, Execute and OnAnswer, let time pass with RunUntil, and then compare what
// the host recorded: its log, the sent requests, the sounds and the input lock.
class PetCombineTest : public ItemServiceTest
{
protected:
    // The serials stay below 256, so each fits the low byte of its pair in the expected request
    // and the high byte is 0.
    static constexpr std::uint16_t PET = 200, COMBINE = 201, HELP = 202;

    void SetUp() override
    {
        ItemServiceTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the code below would go on with forms that may not exist.
        if (HasFatalFailure())
            return;
        UIForm* pkForm = m_aspForms[CAppItemServiceFrame::ePetCombine];
        m_pkGrade = Add<UIStateImage>(pkForm, "UID_PETCOMBINE_GRADE");
        for (std::int32_t i = 0; i < 3; ++i)
        {
            m_apkBars[i] = Bar(pkForm, s_apcBarNames[i]);
            m_apkPredicted[i] = Bar(pkForm, s_apcPredictedNames[i]);
            // Picks one letter per image, so j = 0 for courage gives UID_PETCOMBINE_COURAGE_S and
            // j = 3 gives UID_PETCOMBINE_COURAGE_C. A trait grade of 0 to 3 is thus an index into
            // this row.
            for (std::int32_t j = 0; j < 4; ++j)
                m_aapkGrades[i][j] =
                    Add<UIStaticImage>(pkForm, (s_apcTraitPrefixes[i] + std::string(1, "SABC"[j])).c_str());
        }
        m_pkCriLoop = Add<UIAniStateImage>(pkForm, "UID_PETCOMBINE_CRILOOP");
        m_pkCriSucc = Add<UIAniStateImage>(pkForm, "UID_PETCOMBINE_CRISUCC");
        // Enough for the 16000 that the pet of Fill costs, so money stands in the way only where a
        // test lowers it.
        m_pkInven->SetMoney(100000.0);
        // The controls are already on the form at this point, since BindControls has to find them
        // there.
        m_pkCombine = CAppPetCombineSystem::GetInstance();
        m_pkCombine->BindControls();
        ASSERT_TRUE(m_pkCombine->Open());
    }
    void DestroyWindows() override { CAppPetCombineSystem::DestroyInstance(); }

    // The caller does not own the returned pointer; the form holds the control and keeps it alive
    // for the test.
    template <class T> T* Add(UIForm* pkForm, const char* pcName)
    {
        T* pkControl = new T;
        pkControl->SetID(ID(pcName));
        pkForm->AddChildNode(pkControl);
        return pkControl;
    }

    // A bar 200 wide (a bar holds its value only with a length to show it in).
    UIProgressBar* Bar(UIForm* pkForm, const char* pcName)
    {
        // The image is just a rectangle with no picture loaded, so these tests need no graphics
        // device.
        UIProgressBar* pkBar = Add<UIProgressBar>(pkForm, pcName);
        UIStaticImage* pkImage = new UIStaticImage;
        UIRect kRect;
        kRect.Set(0, 0, 200, 10);
        pkImage->SetRect(kRect);
        pkBar->SetRect(kRect);
        EXPECT_TRUE(pkBar->SetBarImage(pkImage));
        return pkBar;
    }
    // A pet item in the bag slot with the record's fields (kind: the form at 80).
    CAppItemBase* Pet(std::uint16_t usBag, std::int32_t iLevel, std::int32_t iGrade, Traits kTraits,
                      std::int32_t iKind = 2, std::int32_t iState = 0, std::uint16_t usSerial = PET)
    {
        CAppItemBase* pkPet = AddBagItem(*m_pkInven, usSerial, item_tbl_pet, 0, usBag, 1);
        EXPECT_NE(pkPet, nullptr);
        if (!pkPet)
            return nullptr;
        // Fields not written below stay 0, so a test sees just the level, form, condition, grade
        // and traits it asked for.
        std::uint8_t aucRecord[CAppItemBase::PET_RECORD_SIZE] = {};
        aucRecord[CAppPetRecord::LEVEL] = static_cast<std::uint8_t>(iLevel);
        PutI32(aucRecord + CAppPetRecord::FORM, iKind);
        PutI32(aucRecord + CAppPetRecord::CONDITION, iState);
        PutI32(aucRecord + CAppPetRecord::GRADE, iGrade);
        for (std::int32_t i = 0; i < 3; ++i)
        {
            PutI32(aucRecord + CAppPetRecord::TRAITS + 4 * i, kTraits[static_cast<std::size_t>(i)]);
            // Grade 4 is one past the four images S, A, B and C, so a fresh pet shows no trait
            // grade until an answer brings others.
            PutI32(aucRecord + CAppPetRecord::TRAIT_GRADES + 4 * i, 4);
        }
        pkPet->SetPetRecord(aucRecord);
        EXPECT_NE(pkPet->GetPetRecord(), nullptr);
        return pkPet;
    }
    // A combine item of table row 1 raising the trait (3: all three) by the increase.
    CAppItemBase* Combine(std::uint16_t usBag, std::int32_t iTrait, std::int32_t iIncrease)
    {
        // The effect is written to the shared table row and not to the item, so a later call also
        // changes what an earlier item of row 1 does. The serial is fixed too: remove the old item
        // before making another.
        EXPECT_TRUE(ItemTableTree::PutItemI32(item_tbl_pet_combine, 1,
                                              offsetof(CAppPetCombineItemRecord, m_iEffectCode), iTrait));
        EXPECT_TRUE(ItemTableTree::PutItemI32(item_tbl_pet_combine, 1,
                                              offsetof(CAppPetCombineItemRecord, m_iIncreaseMin), iIncrease));
        return AddBagItem(*m_pkInven, COMBINE, item_tbl_pet_combine, 1, usBag, 1);
    }
    // Pet (bag 0: level 12, grade 3, the traits) and a courage item of +1500 (bag 1) in the window.
    void Fill(Traits kTraits = {1000, 2000, 3000}, std::int32_t iTrait = 0, std::int32_t iIncrease = 1500)
    {
        // Uses ASSERT, which leaves this function only; callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_NE(Pet(0, 12, 3, kTraits), nullptr);
        ASSERT_NE(Combine(1, iTrait, iIncrease), nullptr);
        m_pkCombine->PlaceFromBag(0, CAppPetCombineSystem::ANY_SLOT);
        m_pkCombine->PlaceFromBag(1, CAppPetCombineSystem::ANY_SLOT);
        ASSERT_TRUE(m_pkCombine->IsReady());
        // Drops whatever was logged while the slots were filled, so that a test's later Take
        // starts from the attempt itself.
        m_kHost.Take();
    }
    static std::vector<char> Result(std::uint16_t usSerial, std::int32_t iCode, std::int32_t iGrade, Traits kTraits,
                                    std::int32_t iCritical)
    {
        // Layout in bytes: serial at 4 (two bytes), code at 6, grade at 10, three traits from 14,
        // three trait grades from 26 and the critical kind at 38. The first four bytes stay 0.
        std::vector<char> kOut(CAppPetCombineResult::SIZE, 0);
        auto* pucOut = reinterpret_cast<std::uint8_t*>(kOut.data());
        std::memcpy(pucOut + 4, &usSerial, 2);
        PutI32(pucOut + 6, iCode);
        PutI32(pucOut + 10, iGrade);
        for (std::int32_t i = 0; i < 3; ++i)
        {
            PutI32(pucOut + 14 + 4 * i, kTraits[static_cast<std::size_t>(i)]);
            // The trait grades are 0, 1 and 2 for courage, patience and wisdom, which differ from
            // the 4 that Pet writes, so a test can tell that they were taken over.
            PutI32(pucOut + 26 + 4 * i, i);
        }
        PutI32(pucOut + 38, iCritical);
        return kOut;
    }
    // Frames of 10 ms on an injected clock until the condition holds or the seconds have passed; the time taken.
    template <class Done> float RunUntil(Done kDone, float fSeconds)
    {
        // The time is counted in whole frames, so no rounding error builds up over a long run. The
        // counter carries on from one call to the next, which keeps the clock from jumping back.
        const std::int32_t iStart = m_iFrame;
        // The condition is tested before the first frame, so a state already reached takes 0
        // seconds. Running out of time is no failure here; the caller has to check the time
        // returned or the state.
        while (!kDone() && (m_iFrame - iStart) * 0.01f < fSeconds)
        {
            ++m_iFrame;
            m_pkCombine->Update(static_cast<float>(m_iFrame * 0.01), 0.01f);
        }
        return (m_iFrame - iStart) * 0.01f;
    }
    float RunUntilSent(float fSeconds = 5.0f)
    {
        // Waits for the progress state to end, whatever ended it. A request that could not go
        // stops the wait too, so a test that needs the request checks m_kSent.
        return RunUntil([this] { return m_pkCombine->GetCombineState() != CAppPetCombineSystem::eProgress; }, fSeconds);
    }
    float RunUntilIdle(float fSeconds = 30.0f)
    {
        return RunUntil([this] { return m_pkCombine->GetCombineState() == CAppPetCombineSystem::eIdle; }, fSeconds);
    }
    std::string Text(const char* pcName) const
    {
        // A missing text and an empty one both come back as an empty string, so comparing with ""
        // does not show that the text exists.
        const auto* pkText = static_cast<const CAppStringData*>(m_pkCombine->GetTexts().Find(pcName));
        return pkText && pkText->GetText() ? pkText->GetText() : "";
    }
    NiColorA TextColor(const char* pcName) const
    {
        const auto* pkText = static_cast<const CAppStringData*>(m_pkCombine->GetTexts().Find(pcName));
        return pkText ? pkText->m_kColor : NiColorA();
    }
    static bool IsColor(const NiColorA& kColor, float fRed, float fGreen)
    {
        return kColor.r == fRed && kColor.g == fGreen && kColor.b == 0.0f && kColor.a == 1.0f;
    }
    std::int32_t Ticks() const
    {
        std::int32_t iTicks = 0;
        // Counts over everything recorded since the sounds were last cleared; tests that run
        // several attempts clear them before each one.
        for (const std::string& kSound : m_kHost.m_kSounds)
            iTicks += kSound == CAppPetCombineSystem::TICK_SOUND ? 1 : 0;
        return iTicks;
    }
    bool HasSound(const char* pcName) const
    {
        return std::find(m_kHost.m_kSounds.begin(), m_kHost.m_kSounds.end(), pcName) != m_kHost.m_kSounds.end();
    }
    void ExpectIdleAndReleased()
    {
        // The lock is checked on both sides, in the system's own flag and in the host's, because
        // the player's input depends on the two agreeing.
        EXPECT_EQ(m_pkCombine->GetCombineState(), CAppPetCombineSystem::eIdle);
        EXPECT_FALSE(m_pkCombine->IsBusy());
        EXPECT_FALSE(m_pkCombine->IsInputLocked());
        EXPECT_FALSE(m_kHost.m_bInputLocked);
    }

    CAppPetCombineSystem* m_pkCombine = nullptr;
    UIStateImage* m_pkGrade = nullptr;
    UIProgressBar* m_apkBars[3] = {};
    UIProgressBar* m_apkPredicted[3] = {};
    UIStaticImage* m_aapkGrades[3][4] = {};
    UIAniStateImage* m_pkCriLoop = nullptr;
    UIAniStateImage* m_pkCriSucc = nullptr;
    // The clock starts at one second, and RunUntil steps it before each update, so the first
    // update sees 1.01.
    std::int32_t m_iFrame = 100;
};

TEST_F(PetCombineTest, TheCostFollowsLevelAndGradeAndTheStateTextTellsWhatIsMissing)
{
    EXPECT_EQ(m_pkCombine->GetCost(), 0) << "no pet";
    EXPECT_EQ(Text(CAppPetCombineSystem::STATE_TEXT), "PET_COMBINE_IMPOSSIBLE");
    ASSERT_NE(Pet(0, 12, 3, {0, 0, 0}), nullptr);
    m_pkCombine->PlaceFromBag(0, CAppPetCombineSystem::ANY_SLOT);
    EXPECT_EQ(m_pkCombine->GetCost(), 16000);
    EXPECT_EQ(Text(CAppPetCombineSystem::GELT_TEXT), "16000");
    EXPECT_EQ(Text(CAppPetCombineSystem::STATE_TEXT), "PET_COMBINE_IMPOSSIBLE") << "no combine item";
    EXPECT_FALSE(m_pkCombine->GetFrame().IsOkEnabled());
    EXPECT_TRUE(m_pkInven->IsItemInUse(PET));
    // The request is already filled in as items are placed, before Execute is called.
    EXPECT_EQ(m_pkCombine->GetRequest().m_usPet, PET);
    ASSERT_NE(Combine(1, 1, 100), nullptr);
    // One short of the cost of 16000, to test the edge; the exact amount further down must be
    // enough.
    m_pkInven->SetMoney(15999.0);
    m_pkCombine->PlaceFromBag(1, CAppPetCombineSystem::ANY_SLOT);
    EXPECT_EQ(Text(CAppPetCombineSystem::STATE_TEXT), "GELTPLEASE");
    EXPECT_TRUE(IsColor(TextColor(CAppPetCombineSystem::GELT_TEXT), 1.0f, 0.0f)) << "red";
    EXPECT_FALSE(m_pkCombine->GetFrame().IsOkEnabled());
    m_pkInven->SetMoney(16000.0);
    // Placing the same item again makes the window work out its state anew, after the money was
    // changed behind its back.
    m_pkCombine->PlaceFromBag(1, CAppPetCombineSystem::ANY_SLOT);
    EXPECT_EQ(Text(CAppPetCombineSystem::STATE_TEXT), "PET_COMBINE_POSSIBLE");
    EXPECT_TRUE(IsColor(TextColor(CAppPetCombineSystem::STATE_TEXT), 0.0f, 1.0f)) << "green";
    EXPECT_TRUE(m_pkCombine->GetFrame().IsOkEnabled());
    // Closing gives every item back and leaves the service.
    m_pkCombine->Close();
    EXPECT_FALSE(m_pkInven->IsItemInUse(PET));
    EXPECT_FALSE(m_pkInven->IsItemInUse(COMBINE));
    EXPECT_EQ(m_pkInven->GetServiceFlag(CAppPetCombineSystem::SERVICE), 0);
}

TEST_F(PetCombineTest, ItemsThatCannotBeCombinedAreRefusedWithTheirTexts)
{
    struct Case
    {
        const char* m_pcWhat;
        std::int32_t m_iKind, m_iGrade, m_iState;
        std::uint16_t m_usSlot;
        const char* m_pcMessage;
    };
    // Each row differs in a single value from a pet that would be accepted (form 2, grade 1,
    // condition 0, ANY_SLOT), so the message can have no other cause.
    const Case akPets[] = {
        {"a soul pet", 0, 1, 0, CAppPetCombineSystem::ANY_SLOT, "PET_COMBINEITEM_WRONG_TYPE"},
        {"the highest grade", 2, 4, 0, CAppPetCombineSystem::ANY_SLOT, "PET_COMBINEITEM_GRADEMAX"},
        {"a dead pet", 2, 1, 2, CAppPetCombineSystem::ANY_SLOT, "PET_COMBINEITEM_PETDIE"},
        {"a sealed pet", 2, 1, 3, CAppPetCombineSystem::ANY_SLOT, "PET_COMBINEITEM_PETSEAL"},
        {"the combine item's slot", 2, 1, 0, 0, "PET_COMBINEITEM_WRONG_SLOT"},
    };
    for (const Case& kCase : akPets)
    {
        SCOPED_TRACE(kCase.m_pcWhat);
        CAppItemBase* pkPet = Pet(5, 1, kCase.m_iGrade, {0, 0, 0}, kCase.m_iKind, kCase.m_iState, 300);
        ASSERT_NE(pkPet, nullptr);
        m_pkCombine->PlaceFromBag(5, kCase.m_usSlot);
        const std::vector<std::string> kLog = m_kHost.Take();
        ASSERT_EQ(kLog.size(), 1u);
        // Compares the beginning only, since a message may carry arguments after its name, as
        // PET_COMBINEITEM_TRAITMAX does below.
        EXPECT_EQ(kLog[0].substr(0, std::strlen(kCase.m_pcMessage)), kCase.m_pcMessage);
        EXPECT_EQ(m_pkCombine->GetSlotSerial(CAppPetCombineSystem::PET_SLOT), CAppPetCombineSystem::NO_SERIAL);
        // Frees serial 300 and bag slot 5 for the pet of the next round.
        m_pkInven->RemoveItem(300);
    }
    // Without a pet neither a combine item nor a help goes in; other kinds never do.
    ASSERT_NE(Combine(1, 0, 10), nullptr);
    ASSERT_NE(AddBagItem(*m_pkInven, HELP, item_tbl_pet_combine_help, 0, 2, 1), nullptr);
    ASSERT_NE(AddBagItem(*m_pkInven, 203, item_tbl_material, 0, 3, 1), nullptr);
    m_pkCombine->PlaceFromBag(1, CAppPetCombineSystem::ANY_SLOT);
    m_pkCombine->PlaceFromBag(2, CAppPetCombineSystem::ANY_SLOT);
    m_pkCombine->PlaceFromBag(3, CAppPetCombineSystem::ANY_SLOT);
    const std::vector<std::string> kLog = m_kHost.Take();
    ASSERT_EQ(kLog.size(), 3u);
    EXPECT_EQ(kLog[0], "PET_COMBINE_NOT_READY");
    EXPECT_EQ(kLog[1], "PET_COMBINE_NOT_READY");
    // 26 is the length of PET_COMBINEITEM_WRONG_ITEM, so anything logged after the name is
    // ignored.
    EXPECT_EQ(kLog[2].substr(0, 26), "PET_COMBINEITEM_WRONG_ITEM");
    // A patience item for a pet whose patience is full names the trait; an all-traits item is never refused.
    ASSERT_NE(Pet(0, 1, 1, {10, 10000, 10000}), nullptr);
    m_pkCombine->PlaceFromBag(0, CAppPetCombineSystem::ANY_SLOT);
    m_kHost.Take();
    ASSERT_TRUE(
        ItemTableTree::PutItemI32(item_tbl_pet_combine, 1, offsetof(CAppPetCombineItemRecord, m_iEffectCode), 1));
    m_pkCombine->PlaceFromBag(1, CAppPetCombineSystem::ANY_SLOT);
    // The trait's name counts from 1, so patience with index 1 is PET_GRADE2.
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"PET_COMBINEITEM_TRAITMAX PET_GRADE2"});
    ASSERT_TRUE(
        ItemTableTree::PutItemI32(item_tbl_pet_combine, 1, offsetof(CAppPetCombineItemRecord, m_iEffectCode), 3));
    m_pkCombine->PlaceFromBag(1, CAppPetCombineSystem::HELP_SLOT);
    EXPECT_EQ(m_kHost.Take().size(), 1u) << "the help's slot";
    m_pkCombine->PlaceFromBag(1, CAppPetCombineSystem::COMBINE_SLOT);
    EXPECT_TRUE(m_kHost.Take().empty());
    EXPECT_EQ(m_pkCombine->GetRequest().m_usCombine, COMBINE);
    m_pkCombine->PlaceFromBag(2, CAppPetCombineSystem::ANY_SLOT);
    EXPECT_EQ(m_pkCombine->GetRequest().m_usHelp, HELP);
}

TEST_F(PetCombineTest, TheBarsShowThePetAndThePredictedBarsWhatTheItemWouldLeave)
{
    ASSERT_NE(Pet(0, 1, 1, {1000, 2000, 3000}), nullptr);
    m_pkCombine->PlaceFromBag(0, CAppPetCombineSystem::ANY_SLOT);
    EXPECT_EQ(Text(CAppPetCombineSystem::NAME_TEXT), m_pkInven->GetBagItem(0)->GetName());
    for (std::int32_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(m_apkBars[i]->IsShow());
        EXPECT_EQ(m_apkBars[i]->GetValue(), 1000.0 * (i + 1));
        EXPECT_EQ(m_apkBars[i]->GetMax(), 10000.0);
        EXPECT_FALSE(m_apkPredicted[i]->IsShow()) << "no combine item";
        // Trait grade 4 shows no grade image.
        for (std::int32_t j = 0; j < 4; ++j)
            EXPECT_FALSE(m_aapkGrades[i][j]->IsShow());
    }
    EXPECT_TRUE(m_pkGrade->IsShow());
    struct Case
    {
        std::int32_t m_iTrait;
        double m_adExpected[3];
    };
    // An increase of 500 on 1000, 2000 and 3000. Code 3 raises the three traits together, while 1
    // and 0 raise one and leave the other predicted bars equal to the present values.
    const Case akCases[] = {{3, {1500, 2500, 3500}}, {1, {1000, 2500, 3000}}, {0, {1500, 2000, 3000}}};
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iTrait);
        // Combine reuses one serial, so the item of the previous round has to go first; in the
        // first round there is none yet.
        m_pkInven->RemoveItem(COMBINE);
        ASSERT_NE(Combine(1, kCase.m_iTrait, 500), nullptr);
        m_pkCombine->PlaceFromBag(1, CAppPetCombineSystem::ANY_SLOT);
        for (std::int32_t i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(m_apkPredicted[i]->IsShow());
            EXPECT_EQ(m_apkPredicted[i]->GetValue(), kCase.m_adExpected[i]);
        }
    }
    m_pkCombine->RemoveSlot(CAppPetCombineSystem::COMBINE_SLOT);
    for (UIProgressBar* pkBar : m_apkPredicted)
        EXPECT_FALSE(pkBar->IsShow());
    // Taking the pet out empties the display.
    m_pkCombine->RemoveSlot(CAppPetCombineSystem::PET_SLOT);
    EXPECT_FALSE(m_pkGrade->IsShow());
    EXPECT_FALSE(m_apkBars[0]->IsShow());
    EXPECT_EQ(Text(CAppPetCombineSystem::NAME_TEXT), "");
    EXPECT_FALSE(m_pkInven->IsItemInUse(PET));
}

TEST_F(PetCombineTest, ASuccessSendsTheRequestAfterFiveTicksAndGrowsTheBarsAtFiveHundredASecond)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    // Fill has used bag slots 0 and 1, so the help goes into slot 2 and its serial into the third
    // field of the request.
    ASSERT_NE(AddBagItem(*m_pkInven, HELP, item_tbl_pet_combine_help, 0, 2, 1), nullptr);
    m_pkCombine->PlaceFromBag(2, CAppPetCombineSystem::ANY_SLOT);
    m_pkCombine->Execute();
    EXPECT_TRUE(m_pkCombine->IsBusy());
    EXPECT_TRUE(m_kHost.m_bInputLocked);
    EXPECT_FALSE(m_pkCombine->GetFrame().IsOkEnabled());
    // A second Execute while the attempt runs changes nothing; removals are refused.
    m_pkCombine->Execute();
    m_pkCombine->RemoveSlot(CAppPetCombineSystem::COMBINE_SLOT);
    EXPECT_EQ(m_pkCombine->GetSlotSerial(CAppPetCombineSystem::COMBINE_SLOT), COMBINE);
    const float fSent = RunUntilSent();
    EXPECT_NEAR(fSent, 1.5f, 0.1f) << "five ticks of 0.3 s";
    EXPECT_EQ(Ticks(), 5);
    ASSERT_EQ(m_kHost.m_kSent.size(), 1u);
    // Three 16-bit serials with the low byte first, in the order pet, combine item, help: 200, 0,
    // 201, 0, 202, 0.
    EXPECT_EQ(m_kHost.m_kSent[0], (std::vector<std::uint8_t>{PET, 0, COMBINE, 0, HELP, 0}));
    EXPECT_EQ(m_pkCombine->GetCombineState(), CAppPetCombineSystem::eWaiting);

    // Courage rises by 1500, grade to 4 (the last answer field: a plain success).
    const std::vector<char> kResult = Result(PET, 0, 4, {2500, 2000, 3000}, CAppPetCombineSystem::eCriticalNone);
    // Subtype 43 carries the result of an attempt. Subtype 42, used in a later test, carries just
    // a four-byte refusal code.
    ASSERT_TRUE(m_pkCombine->OnAnswer(43, kResult.data(), static_cast<std::uint32_t>(kResult.size())));
    // Read before any further frame has run: the answer changes the pet's record at once, and the
    // bars catch up afterwards.
    const CAppPetRecord kStored = CAppPetRecord::Read(m_pkInven->FindItemBySerial(PET)->GetPetRecord());
    EXPECT_EQ(kStored.m_aiTraits[0], 2500);
    EXPECT_EQ(kStored.m_iGrade, 4);
    EXPECT_EQ(kStored.m_aiTraitGrades[2], 2);
    EXPECT_EQ(kStored.m_ucLevel, 12) << "the rest of the record stays";
    const float fIdle = RunUntilIdle();
    // From 1000 to 2500 is 1500 points, and 1500 / 500 gives 3 seconds. The other two traits do
    // not change, so courage alone sets the time.
    EXPECT_NEAR(fIdle, 3.0f, 0.05f) << "1500 at 500 a second";
    // Only the trait that rose gets a success line; courage, index 0, is PET_GRADE1.
    EXPECT_EQ(m_kHost.Take(), (std::vector<std::string>{"PET_COMBINE_SUCC PET_GRADE1", "action 3"}));
    EXPECT_TRUE(HasSound("pet_combine_Succ"));
    EXPECT_EQ(Ticks(), 5) << "no second run of the frames";
    ExpectIdleAndReleased();
    EXPECT_EQ(m_apkBars[0]->GetValue(), 2500.0);
    EXPECT_TRUE(m_aapkGrades[2][2]->IsShow()) << "wisdom grade B";
    // The combine item and the help are spent; the pet stays for the next attempt.
    EXPECT_EQ(m_pkCombine->GetSlotSerial(CAppPetCombineSystem::COMBINE_SLOT), CAppPetCombineSystem::NO_SERIAL);
    EXPECT_EQ(m_pkCombine->GetSlotSerial(CAppPetCombineSystem::HELP_SLOT), CAppPetCombineSystem::NO_SERIAL);
    EXPECT_FALSE(m_pkInven->IsItemInUse(COMBINE));
    EXPECT_EQ(m_pkCombine->GetSlotSerial(CAppPetCombineSystem::PET_SLOT), PET);
}

TEST_F(PetCombineTest, CriticalResultsPlayTheFramesAgainWithTheirAnimationsAndTexts)
{
    struct Case
    {
        std::int32_t m_iCritical;
        const char* m_pcAction;
        const char* m_pcText;
    };
    const Case akCases[] = {{CAppPetCombineSystem::eCriticalSuccess, "action 4", "PET_COMBINE_CRI"},
                            {CAppPetCombineSystem::eCriticalFail, "action 6", "PET_COMBINE_CRIFAIL"}};
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcText);
        // Closing and opening again empties the slots, and the two items are removed because Fill
        // creates new ones with the same serials.
        m_pkCombine->Close();
        ASSERT_TRUE(m_pkCombine->Open());
        m_pkInven->RemoveItem(PET);
        m_pkInven->RemoveItem(COMBINE);
        m_kHost.m_kSounds.clear();
        // Starts from zero with an all-traits increase of 100, so the answer of 100 for each trait
        // raises all three and yields three success lines.
        ASSERT_NO_FATAL_FAILURE(Fill({0, 0, 0}, 3, 100));
        m_pkCombine->Execute();
        RunUntilSent();
        const std::vector<char> kResult = Result(PET, 0, 3, {100, 100, 100}, kCase.m_iCritical);
        ASSERT_TRUE(m_pkCombine->OnAnswer(43, kResult.data(), static_cast<std::uint32_t>(kResult.size())));
        // The time returned is not checked here. If the state is never reached, the expectations
        // on the loop animation and its sound fail instead.
        RunUntil([this] { return m_pkCombine->GetCombineState() == CAppPetCombineSystem::eCriticalRun; }, 1.0f);
        EXPECT_TRUE(m_pkCriLoop->IsShow());
        EXPECT_TRUE(HasSound("pet_combine_Cri"));
        RunUntil([this] { return m_pkCombine->GetCombineState() == CAppPetCombineSystem::eGrowing; }, 3.0f);
        // Five ticks came before the request and five more during the critical run, counted since
        // the sounds were cleared at the top of the loop.
        EXPECT_EQ(Ticks(), 10) << "the frames ran twice";
        EXPECT_FALSE(m_pkCriLoop->IsShow());
        const bool bSuccess = kCase.m_iCritical == CAppPetCombineSystem::eCriticalSuccess;
        // The second animation belongs to a critical success; after a critical failure it must
        // stay hidden.
        EXPECT_EQ(m_pkCriSucc->IsShow(), bSuccess);
        if (bSuccess)
        {
            EXPECT_FLOAT_EQ(m_pkCriSucc->GetAniTime(), 1.1f);
        }
        // The order matters as well: the traits' success lines come first, then the action, then
        // the text of the critical result.
        EXPECT_EQ(m_kHost.Take(),
                  (std::vector<std::string>{"PET_COMBINE_SUCC PET_GRADE1", "PET_COMBINE_SUCC PET_GRADE2",
                                            "PET_COMBINE_SUCC PET_GRADE3", kCase.m_pcAction, kCase.m_pcText}));
        RunUntilIdle();
        ExpectIdleAndReleased();
        EXPECT_FALSE(m_pkCriSucc->IsShow());
    }
}

TEST_F(PetCombineTest, FailuresAndSuccessesThatChangeNothingEndWithoutGrowingBars)
{
    struct Case
    {
        const char* m_pcWhat;
        std::int32_t m_iCode;
        Traits m_kTraits;
        std::vector<std::string> m_kLog;
    };
    // Fill puts in a pet of 1000, 2000 and 3000. The first row answers with success but the same
    // values, and the window must report it as a failure; the second names patience, the trait
    // that fell.
    const Case akCases[] = {
        {"a success equal to the shown values", 0, {1000, 2000, 3000}, {"action 5", "PET_COMBINE_FAIL2"}},
        {"a failure that lowered patience", 1, {1000, 1500, 3000}, {"action 5", "PET_COMBINE_FAIL PET_GRADE2"}},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcWhat);
        m_pkCombine->Close();
        ASSERT_TRUE(m_pkCombine->Open());
        m_pkInven->RemoveItem(PET);
        m_pkInven->RemoveItem(COMBINE);
        m_kHost.m_kSounds.clear();
        ASSERT_NO_FATAL_FAILURE(Fill());
        m_pkCombine->Execute();
        RunUntilSent();
        const std::vector<char> kResult = Result(PET, kCase.m_iCode, 3, kCase.m_kTraits, 2);
        ASSERT_TRUE(m_pkCombine->OnAnswer(43, kResult.data(), static_cast<std::uint32_t>(kResult.size())));
        // A growing bar would need longer: even 100 points take 0.2 seconds at 500 a second.
        EXPECT_LT(RunUntilIdle(), 0.1f);
        EXPECT_EQ(m_kHost.Take(), kCase.m_kLog);
        EXPECT_TRUE(HasSound("pet_combine_fail"));
        ExpectIdleAndReleased();
        // Patience must show the answered value at once, 2000 in the first round and 1500 in the
        // second.
        EXPECT_EQ(m_apkBars[1]->GetValue(), static_cast<double>(kCase.m_kTraits[1]));
    }
}

TEST_F(PetCombineTest, AnswersThatEndAnAttemptEarlyReleaseTheInputAndEmptyTheSlots)
{
    // An unknown result code, a refusal, a request found not ready and a send that failed: no animation follows,
    // so nothing may stay locked.
    enum eEnd
    {
        eUnknownCode,
        eRefused,
        eNotReady,
        eSendFailed
    };
    for (const eEnd eHow : {eUnknownCode, eRefused, eNotReady, eSendFailed})
    {
        SCOPED_TRACE(eHow);
        m_pkCombine->Close();
        ASSERT_TRUE(m_pkCombine->Open());
        m_pkInven->RemoveItem(PET);
        m_pkInven->RemoveItem(COMBINE);
        // The not-ready round leaves just 10 behind, so the money is restored before Fill asserts
        // that the window is ready.
        m_pkInven->SetMoney(100000.0);
        m_kHost.m_kSent.clear();
        m_kHost.m_bSendSucceeds = eHow != eSendFailed;
        ASSERT_NO_FATAL_FAILURE(Fill());
        m_pkCombine->Execute();
        // The money goes after Execute has accepted the attempt, so the refusal can only come from
        // a second check of readiness when the ticks are over.
        if (eHow == eNotReady)
            m_pkInven->SetMoney(10.0);
        RunUntilSent();
        if (eHow == eUnknownCode)
        {
            // 77 stands for a code the window does not know; the tests above use 0 for success and
            // 1 for failure.
            const std::vector<char> kResult = Result(PET, 77, 3, {1000, 2000, 3000}, 2);
            ASSERT_TRUE(m_pkCombine->OnAnswer(43, kResult.data(), static_cast<std::uint32_t>(kResult.size())));
            EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"PET_COMBINE_TYPE_CNT"});
        }
        else if (eHow == eRefused)
        {
            const std::int32_t iCode = 3;
            ASSERT_TRUE(m_pkCombine->OnAnswer(42, reinterpret_cast<const char*>(&iCode), 4));
        }
        else if (eHow == eNotReady)
        {
            EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"PET_COMBINE_NOT_READY"});
            EXPECT_TRUE(m_kHost.m_kSent.empty());
        }
        ExpectIdleAndReleased();
        // The pet's slot is checked just for the two rounds in which an answer arrived; for the
        // other two the test asks only that the input is released.
        if (eHow == eUnknownCode || eHow == eRefused)
        {
            EXPECT_EQ(m_pkCombine->GetSlotSerial(CAppPetCombineSystem::PET_SLOT), CAppPetCombineSystem::NO_SERIAL);
            EXPECT_FALSE(m_pkInven->IsItemInUse(PET));
        }
    }
    m_kHost.m_bSendSucceeds = true;
}

TEST_F(PetCombineTest, HostileAndStrayAnswersAreBoundedOrDropped)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    // Short payloads and other subtypes are refused whole.
    const std::vector<char> kFull = Result(PET, 0, -2000000000, {9999, 9999, 9999}, 2);
    // One byte less than a whole result, and then three bytes where a refusal code needs four. The
    // third call has a complete payload under a subtype the window does not handle.
    EXPECT_FALSE(m_pkCombine->OnAnswer(43, kFull.data(), CAppPetCombineResult::SIZE - 1));
    EXPECT_FALSE(m_pkCombine->OnAnswer(42, kFull.data(), 3));
    EXPECT_FALSE(m_pkCombine->OnAnswer(44, kFull.data(), static_cast<std::uint32_t>(kFull.size())));
    // The refused calls carried a courage of 9999, so the old 1000 shows that no part of them was
    // applied.
    EXPECT_EQ(CAppPetRecord::Read(m_pkInven->FindItemBySerial(PET)->GetPetRecord()).m_aiTraits[0], 1000);
    // A result no request asked for updates the pet but plays nothing.
    ASSERT_TRUE(m_pkCombine->OnAnswer(43, kFull.data(), static_cast<std::uint32_t>(kFull.size())));
    EXPECT_EQ(m_pkCombine->GetCombineState(), CAppPetCombineSystem::eIdle);
    EXPECT_EQ(m_apkBars[0]->GetValue(), 9999.0);
    EXPECT_TRUE(m_kHost.Take().empty());
    EXPECT_EQ(m_pkCombine->GetCost(), 0) << "a grade far out of range costs nothing rather than overflowing";
    // A serial that names no pet, or another item, is no result.
    const std::vector<char> kCombineItem = Result(COMBINE, 0, 3, {1, 1, 1}, 2);
    // The serial belongs to an item in the bag, but to the combine item; finding the serial is not
    // enough, it has to be a pet.
    EXPECT_FALSE(m_pkCombine->OnAnswer(43, kCombineItem.data(), static_cast<std::uint32_t>(kCombineItem.size())));
    // Trait values far outside 0..10000 grow the bars no longer than a full bar takes.
    m_pkCombine->Execute();
    RunUntilSent();
    const std::vector<char> kHuge = Result(PET, 0, 3, {2000000000, -5, 2000000000}, 1);
    ASSERT_TRUE(m_pkCombine->OnAnswer(43, kHuge.data(), static_cast<std::uint32_t>(kHuge.size())));
    // Growing by 2000000000 at 500 a second would last 4000000 seconds. A full bar of 10000 takes
    // 20, which fits below 25, and a run that does not end returns 30 and fails.
    EXPECT_LT(RunUntilIdle(30.0f), 25.0f);
    ExpectIdleAndReleased();
    // Closing in the middle of an attempt releases the input.
    m_pkInven->RemoveItem(COMBINE);
    ASSERT_NE(Combine(1, 0, 1), nullptr);
    m_pkCombine->PlaceFromBag(1, CAppPetCombineSystem::ANY_SLOT);
    m_pkCombine->Execute();
    // Makes sure that the lock is really held before Close, otherwise its release afterwards would
    // prove nothing.
    ASSERT_TRUE(m_kHost.m_bInputLocked);
    m_pkCombine->Close();
    ExpectIdleAndReleased();
    EXPECT_FALSE(m_pkInven->IsItemInUse(PET));
    EXPECT_EQ(m_pkCombine->GetProgressState(), CAppPetCombineSystem::eStepDone);
}

TEST_F(PetCombineTest, APetSealedAfterItWasPlacedIsRefusedAtExecute)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    CAppItemBase* pkPet = m_pkInven->FindItemBySerial(PET);
    std::uint8_t aucRecord[CAppItemBase::PET_RECORD_SIZE];
    // The record is changed in a copy and set back whole, so the fields other than the condition
    // keep the values the pet was placed with.
    std::memcpy(aucRecord, pkPet->GetPetRecord(), sizeof aucRecord);
    PutI32(aucRecord + CAppPetRecord::CONDITION, 3);
    pkPet->SetPetRecord(aucRecord);
    m_pkCombine->Execute();
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"PET_COMBINEITEM_PETSEAL"});
    ExpectIdleAndReleased();
    // The condition never holds, so the full 2 seconds pass. The ticks before a request take 1.5,
    // so an attempt that had started after all would have sent by then.
    RunUntil([] { return false; }, 2.0f);
    EXPECT_TRUE(m_kHost.m_kSent.empty());
}
