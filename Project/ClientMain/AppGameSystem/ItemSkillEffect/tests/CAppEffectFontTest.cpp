// Damage numbers and captions: the glyph row, the models they are made of and the loading checks.
#include <cstring>
#include <filesystem>

#include "AppActorCombatText.h"
#include "CAppAttackResult.h"
#include "CAppCombatResultList.h"
#include "CAppEffectObject.h"
#include "CAppMonsterActor.h"
#include "CAppUserActor.h"
#include "EffectTestFixture.h"
#include "NiNode.h"

namespace
{
class EffectFontTest : public EffectTest
{
protected:
    // The glyph node of the last listed effect (its root holds the dummy clone).
    NiNode* LastGlyphNode(const char* pcName)
    {
        // Needs at least one listed effect, because the index is the count minus one. New effects
        // go to the end of the list, so this is the one from the latest Show call.
        CAppEffectBase* pkEffect = Manager().GetEffectAt(Manager().GetEffectCount() - 1);
        return NiCastTo<NiNode>(pkEffect->GetRoot()->FindObjectNamed(pcName));
    }
};

TEST_F(EffectFontTest, DigitsAreRowedAroundTheGlyphNode)
{
    struct Case
    {
        const char* pcText;
        float fScale;
        // The expected places follow x = (i - n / 2) * step, where step is 20 * scale cut to a
        // whole number. "123" at 0.5 has step 10 and n / 2 = 1.5, which gives -15, -5, 5. At 0.04
        // the step 0.8 becomes 0, so both glyphs of "99" stand at 0.
        std::vector<float> kX;
        // A digit takes its own model and "+" takes number 10, while "-" comes out as the model of
        // 0.
        std::vector<std::string> kModels;
        // The glyphs take the absolute scale. A scale of -1 therefore reverses the row to 20, 0
        // but leaves the glyphs at size 1.
        float fGlyphScale;
    } akCases[] = {
        {"+125", 1.0f, {-40, -20, 0, 20}, {"Font_EnemyNum10", "Font_EnemyNum1", "Font_EnemyNum2", "Font_EnemyNum5"}, 1},
        {"123", 0.5f, {-15, -5, 5}, {"Font_EnemyNum1", "Font_EnemyNum2", "Font_EnemyNum3"}, 0.5f},
        {"99", 0.04f, {0, 0}, {"Font_EnemyNum9", "Font_EnemyNum9"}, 0.04f},
        {"-7", 1.0f, {-20, 0}, {"Font_EnemyNum0", "Font_EnemyNum7"}, 1},
        {"12", -1.0f, {20, 0}, {"Font_EnemyNum1", "Font_EnemyNum2"}, 1},
    };
    NiRefPtr<NiNode> spActor = new NiNode;
    for (const Case& kCase : akCases)
    {
        ASSERT_TRUE(Manager().ShowDamageNumber(1, kCase.pcText, spActor, 5, false, kCase.fScale, false));
        NiNode* pkGlyphs = LastGlyphNode("NUMBERROOT");
        ASSERT_NE(pkGlyphs, nullptr);
        // Checked with ASSERT because the loop below reads a glyph for each expected place.
        ASSERT_EQ(pkGlyphs->GetChildCount(), kCase.kX.size()) << kCase.pcText;
        for (std::size_t i = 0; i < kCase.kX.size(); i++)
        {
            NiAVObject* pkGlyph = pkGlyphs->GetAt(unsigned(i));
            EXPECT_FLOAT_EQ(pkGlyph->GetTranslate().x, kCase.kX[i]) << kCase.pcText << " " << i;
            EXPECT_STREQ(pkGlyph->GetName(), kCase.kModels[i].c_str()) << kCase.pcText;
            EXPECT_FLOAT_EQ(pkGlyph->GetScale(), kCase.fGlyphScale) << kCase.pcText;
        }
    }
    // The critical dummy, the own digit set.
    ASSERT_TRUE(Manager().ShowDamageNumber(0, "3", spActor, 5, false, 1.0f, true));
    EXPECT_STREQ(LastGlyphNode("NUMBERROOT")->GetAt(0)->GetName(), "Font_SelfDNum3");
    EXPECT_FALSE(Manager().ShowDamageNumber(0, "3", nullptr, 5, false, 1.0f, true));
}

TEST_F(EffectFontTest, CaptionFollowsItsOwnerUntilTheOwnerLeaves)
{
    CAppObjectBase kOwner(5, 0);
    CAppObjectRegistry::GetInstance()->Register(5, &kOwner);
    // The manager ends effects only while there is an avatar, so the removal at the end of this
    // test needs one.
    PlaceAvatar(NiVector3(0, 0, 0));
    NiRefPtr<NiNode> spActor = new NiNode;
    spActor->SetTranslate(NiVector3(3, 4, 5));
    // SetTranslate changes the local transform only; Update carries it over to the world
    // transform.
    spActor->Update(0.0f);
    ASSERT_TRUE(Manager().ShowFontEffect(1, 1, spActor, 5, true, -2.0f));
    NiNode* pkGlyphs = LastGlyphNode("FONTROOT");
    ASSERT_NE(pkGlyphs, nullptr);
    ASSERT_EQ(pkGlyphs->GetChildCount(), 1u);
    EXPECT_STREQ(pkGlyphs->GetAt(0)->GetName(), "Font_EnemyMiss.nif");
    NiNode* pkRoot = Manager().GetEffectAt(0)->GetRoot();
    EXPECT_EQ(pkRoot->GetTranslate(), NiVector3(3, 4, 5));
    // The sign of the scale is dropped here too, and for a caption the scale sits on the root of
    // the effect.
    EXPECT_FLOAT_EQ(pkRoot->GetScale(), 2.0f);
    Manager().Update(1.0f, 0.1f);
    EXPECT_EQ(Manager().GetEffectCount(), 1u);
    // The owner is looked up by its ID, so taking it out of the registry is enough: the next
    // update, 0.1 seconds later, removes the caption.
    CAppObjectRegistry::GetInstance()->Unregister(5);
    Manager().Update(1.1f, 0.1f);
    EXPECT_EQ(Manager().GetEffectCount(), 0u);
}

TEST_F(EffectFontTest, AllFortyThreeModelsLoadWithTheManager)
{
    for (uint32_t i = 0; i < CAppEffectManager::FONT_MODEL_COUNT; i++)
        EXPECT_NE(Manager().GetFontModel(i), nullptr) << i;
    // Loading failures are reported as message boxes, which the fixture collects; an empty list
    // means none was raised.
    EXPECT_TRUE(ms_kBoxes.empty());
    // Releasing empties the model slots. The Show calls then answer false and do not work with a
    // missing model.
    Manager().ReleaseFontModels();
    EXPECT_EQ(Manager().GetFontModel(0), nullptr);
    NiRefPtr<NiNode> spActor = new NiNode;
    EXPECT_FALSE(Manager().ShowDamageNumber(0, "1", spActor, 5, false, 1.0f, false));
    EXPECT_FALSE(Manager().ShowFontEffect(0, 0, spActor, 5, false, 1.0f));
}

TEST_F(EffectFontTest, DummyWithoutBillboardStopsTheLoadingWithTheBox)
{
    // The folder has to be altered before the first Manager() call, because that call creates the
    // manager and loads the fonts.
    ASSERT_TRUE(EffectFixtures::WriteFontFolder(m_kFolder.Path("Data/Effect/Font"), "damage_number_dummy.nif"));
    std::filesystem::remove(m_kFolder.Path("Data/Effect/Font/Font_critical_dummy.nif"));
    Manager();
    // The boxes come in loading order. The removed file gets the first one and loading goes on;
    // the dummy without its node gets the second and ends the loading, so the digits and captions
    // stay empty.
    EXPECT_EQ(ms_kBoxes,
              (std::vector<std::string>{
                  "Font_critical_dummy.nif|CAppEffectManager::LoadFontEffect()",
                  std::string("Error|") + "\xB4\xF5\xB9\xCC \xC0\xCC\xB8\xA7\xC0\xCC NUMBERROOT\xB3\xAA "
                                          "FONTROOT\xB0\xA1 \xBE\xC6\xB4\xCF\xB0\xC5\xB3\xAA \xBA\xF4\xBA\xB8\xB5\xE5 "
                                          "\xB3\xEB\xB5\xE5\xB0\xA1 \xBE\xC6\xB4\xD5\xB4\xCF\xB4\xD9"}));
    // Dummy 0 was loaded before the failure and is kept; what was loaded is not rolled back.
    EXPECT_NE(Manager().GetFontModel(CAppEffectManager::FIRST_DUMMY), nullptr);
    for (uint32_t i = 1; i < CAppEffectManager::DUMMY_COUNT; i++)
        EXPECT_EQ(Manager().GetFontModel(CAppEffectManager::FIRST_DUMMY + i), nullptr) << i;
    EXPECT_EQ(Manager().GetFontModel(0), nullptr);
    EXPECT_EQ(Manager().GetFontModel(CAppEffectManager::FIRST_CAPTION), nullptr);
    NiRefPtr<NiNode> spActor = new NiNode;
    EXPECT_FALSE(Manager().ShowDamageNumber(0, "1", spActor, 5, false, 1.0f, false));
    EXPECT_TRUE(Manager().ShowFontEffect(0, 1, spActor, 5, false, 1.0f)); // dummy 0 is there, its caption not
}
// A combat result shows its numbers and captions through the manager: the digit set and caption group by the
// actor's side, "+" for the healing display kinds, nothing for classes without numbers.
TEST_F(EffectFontTest, CombatResultsShowNumbersAndCaptionsBySide)
{
    Manager(); // the numbers need the manager; a result without one shows none
    CAppUserActor kPlayer(10);
    CAppMonsterActor kMonster(20);
    CAppObjectBase kPlain(30, 0);
    // The braced list needs a single element type, so the two derived pointers are cast to the
    // base; &kPlain already has it.
    for (CAppObjectBase* pkObject :
         {static_cast<CAppObjectBase*>(&kPlayer), static_cast<CAppObjectBase*>(&kMonster), &kPlain})
    {
        pkObject->SetupAt(NiVector3(0, 0, 0));
        CAppObjectRegistry::GetInstance()->Register(pkObject->GetObjectID(), pkObject);
    }
    const auto Result = [](int32_t iAttacker, int32_t iTarget, int32_t iCode, int32_t iDamage)
    {
        CAppAttackResult kResult;
        kResult.m_iAttackerID = iAttacker;
        kResult.m_iTargetID = iTarget;
        kResult.m_iResultCode = iCode;
        kResult.m_iDamage = iDamage;
        return kResult;
    };
    // Apply returns the target it found. The digits come from the target's side: damage 25 on the
    // monster gives the EnemyNum models 2 and 5.
    EXPECT_EQ(CAppAttackResult::Apply(Result(10, 20, 0, 25)), &kMonster);
    ASSERT_EQ(Manager().GetEffectCount(), 1u);
    NiNode* pkGlyphs = LastGlyphNode("NUMBERROOT");
    ASSERT_NE(pkGlyphs, nullptr);
    ASSERT_EQ(pkGlyphs->GetChildCount(), 2u);
    EXPECT_STREQ(pkGlyphs->GetAt(0)->GetName(), "Font_EnemyNum2");
    EXPECT_STREQ(pkGlyphs->GetAt(1)->GetName(), "Font_EnemyNum5");

    // A healing kind on the player: "+" and the digit set 2; a critical adds the own critical caption.
    CAppAttackResult kHeal = Result(20, 10, 1, 7);
    kHeal.m_iDisplayKind = 3;
    // Makes this one result add two effects, the number and then the caption, so the count goes
    // from 1 to 3 and the caption is the last one listed.
    kHeal.m_ucCritical = 1;
    CAppAttackResult::Apply(kHeal);
    ASSERT_EQ(Manager().GetEffectCount(), 3u);
    EXPECT_STREQ(LastGlyphNode("FONTROOT")->GetAt(0)->GetName(), "Font_SelfCritical.nif");

    // A miss shows the miss caption and no number; a plain object shows nothing.
    CAppAttackResult::Apply(Result(10, 20, 4, 9));
    ASSERT_EQ(Manager().GetEffectCount(), 4u);
    EXPECT_STREQ(LastGlyphNode("FONTROOT")->GetAt(0)->GetName(), "Font_EnemyMiss.nif");
    // The target is a bare CAppObjectBase, neither player nor monster, so the count stays at 4.
    CAppAttackResult::Apply(Result(10, 30, 0, 9));
    EXPECT_EQ(Manager().GetEffectCount(), 4u);
    // The three objects live on the stack and must leave the registry before they go out of scope.
    for (AppObjectID uiID : {10u, 20u, 30u})
        CAppObjectRegistry::GetInstance()->Unregister(uiID);
}
} // namespace
