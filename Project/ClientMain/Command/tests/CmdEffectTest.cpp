// The effect commands and floating-number routines on the real effect manager over the generated effect folder:
// which characters get numbers and captions in which digit set, the scale at sea, the hidden test, and the
// arguments the commands refuse.
#include "CmdEffect.h"
#include "AppGameAccessors.h"
#include "CAppEffectBase.h"
#include "CAppEffectManager.h"
#include "CAppMonsterActor.h"
#include "CAppNPCShip.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppPetActor.h"
#include "CAppStageManager.h"
#include "CAppUserActor.h"
#include "CAppUserShip.h"
#include "CmdAct.h"
#include "EffectFixtures.h"
#include "NiNode.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class CmdEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the files are written first, then the path manager is pointed at
        // them, and the effect manager is created last.
        ASSERT_TRUE(EffectFixtures::WriteEffectFolder(m_kFolder.Path("Data")));
        CAppPathManager::Create();
        // The folders are derived from the path of a program in Bin, so the generated Data folder
        // beside it is the one that is used.
        g_pkAppPathManager->BuildFromModuleFileName(m_kFolder.ProgramPath("Bin\\gameclient.bin").c_str());
        // The world type decides the size of the numbers, so each test starts on land.
        CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
        CAppEffectManager::GetInstance();
    }
    void TearDown() override
    {
        // The avatar is a raw pointer to one of the objects below, so it is cleared before they
        // are freed.
        SetAvatar(nullptr);
        SetAvatarObjectID(0);
        // The registry holds raw pointers as well: the objects leave it by id while they are still
        // alive, and are freed afterwards.
        for (const std::unique_ptr<CAppObjectBase>& spObject : m_kObjects)
            CAppObjectRegistry::GetInstance()->Unregister(spObject->GetObjectID());
        m_kObjects.clear();
        CAppEffectManager::DestroyInstance();
        CAppStageManager::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        CAppPathManager::Destroy();
    }
    // Registered with a scene node that has the "top" child numbers fall back to.
    template <class T> T* Add(std::unique_ptr<T> spObject)
    {
        // The pointer is taken before the move below empties spObject. The fixture then owns the
        // object, and the caller gets it back with its own type.
        T* pkObject = spObject.get();
        NiNode* pkNode = new NiNode;
        NiNode* pkTop = new NiNode;
        pkTop->SetName("top");
        pkNode->AddChildNode(pkTop);
        pkObject->SetNode(pkNode);
        CAppObjectRegistry::GetInstance()->Register(pkObject->GetObjectID(), pkObject);
        m_kObjects.emplace_back(std::move(spObject));
        return pkObject;
    }
    // The tests compare this count before and after a command to see whether an effect was made.
    static std::size_t Count() { return CAppEffectManager::GetInstance()->GetEffectCount(); }
    // The first glyph of the newest number: its model name and scale.
    static std::string LastGlyph(float* pfScale = nullptr)
    {
        CAppEffectManager* pkEffects = CAppEffectManager::GetInstance();
        CAppEffectBase* pkEffect = pkEffects->GetEffectAt(pkEffects->GetEffectCount() - 1);
        const NiNode* pkGlyphs = NiCastTo<NiNode>(pkEffect->GetRoot()->FindObjectNamed("NUMBERROOT"));
        const NiAVObject* pkGlyph = pkGlyphs ? pkGlyphs->GetAt(0) : nullptr;
        if (!pkGlyph)
            return "";
        if (pfScale)
            *pfScale = pkGlyph->GetScale();
        // A name can be null, and a std::string must not be built from a null pointer.
        return pkGlyph->GetName().GetString() ? pkGlyph->GetName().GetString() : "";
    }

    TestFolder m_kFolder;
    std::vector<std::unique_ptr<CAppObjectBase>> m_kObjects;
};

TEST_F(CmdEffectTest, NumbersGoToCharactersInTheirSidesDigitSet)
{
    CAppObjectBase* pkPlayer = Add(std::make_unique<CAppUserActor>(1));
    CAppObjectBase* pkShip = Add(std::make_unique<CAppUserShip>(2));
    CAppObjectBase* pkPet = Add(std::make_unique<CAppPetActor>(3));
    CAppObjectBase* pkMonster = Add(std::make_unique<CAppMonsterActor>(4));
    CAppObjectBase* pkNpcShip = Add(std::make_unique<CAppNPCShip>(5, obj_tbl_guard));
    CAppObjectBase* pkMerchantShip = Add(std::make_unique<CAppMerchantShip>(6));
    CAppObjectBase* pkItem = Add(std::make_unique<CAppObjectBase>(7, obj_tbl_dropitem));
    // The glyph name holds the digit set and the first character shown. Style 3 puts a "+" in
    // front, which is glyph 10, so "+7" on the ship gives Font_SelfMNum10. The monster has the
    // Enemy set for style 0 as well as style 3. NPC ships, merchant ships and dropped items show
    // nothing.
    const struct
    {
        CAppObjectBase* pkObject;
        std::int32_t iNumber;
        std::int32_t iStyle;
        const char* pcGlyph; // "" when nothing is shown
    } akCases[] = {
        {pkPlayer, 5, 0, "Font_SelfDNum5"},  {pkPlayer, 5, 1, "Font_SelfMNum5"},
        {pkShip, 7, 3, "Font_SelfMNum10"}, // "+7"
        {pkPet, 8, 0, "Font_SelfDNum8"},     {pkMonster, 9, 3, "Font_EnemyNum10"},
        {pkMonster, 9, 0, "Font_EnemyNum9"}, {pkNpcShip, 9, 0, ""},
        {pkMerchantShip, 9, 0, ""},          {pkItem, 9, 0, ""},
    };
    for (const auto& kCase : akCases)
    {
        const std::size_t uiBefore = Count();
        const bool bShown = ShowFloatingNumber(kCase.pkObject->GetObjectID(), kCase.iNumber, kCase.iStyle);
        EXPECT_EQ(kCase.pcGlyph[0] != '\0', bShown) << kCase.pkObject->GetObjectID();
        // The return value and the effect count must agree: a shown number adds exactly one
        // effect, a refused one adds none.
        EXPECT_EQ(uiBefore + (bShown ? 1 : 0), Count());
        if (bShown)
        {
            EXPECT_EQ(kCase.pcGlyph, LastGlyph()) << kCase.pkObject->GetObjectID() << " " << kCase.iStyle;
        }
    }
    // The command's own text: no pets, opponents in set 1.
    const std::size_t uiBefore = Count();
    CmdNumberEffect kNumber;
    // The text is the number, then the object id. Id 3 is the pet, which gets no number here
    // although ShowFloatingNumber gave it one above.
    ASSERT_TRUE(kNumber.SetArgument("42,3"));
    kNumber.Execute();
    EXPECT_EQ(uiBefore, Count());
    ASSERT_TRUE(kNumber.SetArgument("42,4"));
    kNumber.Execute();
    // The first glyph of 42 is the digit 4, here in the monster's set.
    EXPECT_EQ("Font_EnemyNum4", LastGlyph());
    // The tokenizer skips empty fields: only a text without any token is refused.
    EXPECT_FALSE(kNumber.SetArgument(","));
    EXPECT_FALSE(kNumber.SetArgument(nullptr));
    // An id no object can have names none, and shows nothing.
    for (const char* pcArgument : {"42,1e30", "42,-5", "42,nan", "42,inf"})
    {
        const std::size_t uiShown = Count();
        // These ids pass SetArgument. An id out of range or not finite must come to nothing in
        // Execute and not be turned into some other object's id.
        ASSERT_TRUE(kNumber.SetArgument(pcArgument)) << pcArgument;
        kNumber.Execute();
        EXPECT_EQ(uiShown, Count()) << pcArgument;
    }
}

TEST_F(CmdEffectTest, AtSeaNumbersAreTwoAndAHalfTimesAsLargeAndHiddenCharactersGetNone)
{
    CAppObjectBase* pkMonster = Add(std::make_unique<CAppMonsterActor>(4));
    float fLand = 0.0f;
    float fSea = 0.0f;
    ASSERT_TRUE(ShowFloatingNumber(4, 3, 0));
    LastGlyph(&fLand);
    // Object, number and style stay the same between the two calls, so the ratio of the scales
    // comes from the world type alone.
    CAppStageManager::GetInstance()->SetWorldType(eWorldSea);
    ASSERT_TRUE(ShowFloatingNumber(4, 3, 0));
    LastGlyph(&fSea);
    EXPECT_FLOAT_EQ(2.5f * fLand, fSea);

    // Hiding the scene node is enough to refuse the number, even though the monster is still
    // registered.
    pkMonster->GetNode()->SetAppCulled(true);
    EXPECT_FALSE(ShowFloatingNumber(4, 3, 0));
    // The command skips the hidden test.
    const std::size_t uiBefore = Count();
    CmdNumberEffect kNumber;
    ASSERT_TRUE(kNumber.SetArgument("3,4"));
    kNumber.Execute();
    EXPECT_EQ(uiBefore + 1, Count());
    // A character whose model is not ready gets no number from the combat results.
    pkMonster->GetNode()->SetAppCulled(false);
    EXPECT_FALSE(ShowFloatingNumberOn(pkMonster, 3, 0, 0));
}

TEST_F(CmdEffectTest, OnlyTheExactWordCriticalIsTheCriticalCaption)
{
    const struct
    {
        const char* pcArgument;
        bool bAccepted;
        std::int32_t iKind;
    } akCases[] = {
        {"critical,4", true, 0}, {"CRITICAL,4", true, 1}, {"Critical", true, 1}, {"miss,4", true, 1}, {",", false, 1},
    };
    for (const auto& kCase : akCases)
    {
        CmdFontEffect kFont;
        EXPECT_EQ(kCase.bAccepted, kFont.SetArgument(kCase.pcArgument)) << kCase.pcArgument;
        EXPECT_EQ(kCase.iKind, kFont.GetFontKind()) << kCase.pcArgument;
    }
}

TEST_F(CmdEffectTest, EffectsGoToThePositionOrTheTargetAvatarInAnyCase)
{
    CAppObjectBase* pkAvatar = Add(std::make_unique<CAppUserActor>(9));
    // The avatar is known both by id and by pointer, and both are set so that the word "avatar"
    // can lead to object 9.
    SetAvatarObjectID(9);
    SetAvatar(pkAvatar);

    // The fields are the model file, three coordinates and a last number. Four fields are too few,
    // and "x" is not a coordinate.
    const struct
    {
        const char* pcArgument;
        bool bAccepted;
    } akPlaced[] = {
        {"levelup_com.nif,1,2,3,0", true},
        {"levelup_com.nif,1,2,3", false},
        {"levelup_com.nif,x,2,3,0", false},
    };
    for (const auto& kCase : akPlaced)
    {
        const std::size_t uiBefore = Count();
        CmdCreateEffect kCommand;
        EXPECT_EQ(kCase.bAccepted, kCommand.SetArgument(kCase.pcArgument)) << kCase.pcArgument;
        // Execute runs even after a refused argument, to show that such a command creates nothing.
        kCommand.Execute();
        EXPECT_EQ(uiBefore + (kCase.bAccepted ? 1 : 0), Count()) << kCase.pcArgument;
    }

    const struct
    {
        const char* pcArgument;
        bool bAccepted;
        bool bShown;
    } akTargeted[] = {
        {"AVATAR,levelup_com.nif,0", true, true}, {"Avatar,levelup_com.nif,0", true, true},
        {"9,levelup_com.nif,0", true, true},      {"77,levelup_com.nif,0", true, false},
        {"avatar,levelup_com.nif", false, false}, {"avatars,levelup_com.nif,0", false, false},
    };
    for (const auto& kCase : akTargeted)
    {
        const std::size_t uiBefore = Count();
        CmdCreateTargetEffecet kCommand;
        EXPECT_EQ(kCase.bAccepted, kCommand.SetArgument(kCase.pcArgument)) << kCase.pcArgument;
        kCommand.Execute();
        EXPECT_EQ(uiBefore + (kCase.bShown ? 1 : 0), Count()) << kCase.pcArgument;
    }
}
} // namespace

namespace
{
// The HP message's numbers go through the floating-number routine: a damage kind in the opponents' set, a heal kind
// with "+" (style 2, the player side's own set), a kind without a number none.
TEST_F(CmdEffectTest, HPChangesShowTheirAmountThroughTheFloatingNumbers)
{
    Add(std::make_unique<CAppMonsterActor>(4));
    Add(std::make_unique<CAppUserActor>(1));
    const struct
    {
        std::uint32_t uiObjectID;
        std::int32_t iKind;
        std::int32_t iChange;
        const char* pcGlyph; // "" when no number is shown
    } akCases[] = {
        {4, 4, -30, "Font_EnemyNum3"},
        {1, 3, 25, "Font_SelfDNum10"},
        {4, 1, -30, ""},
    };
    for (const auto& kCase : akCases)
    {
        // The fields used here are the object id in the second place, the kind in the third and
        // the signed change in the last.
        const std::int32_t aiRecord[5] = {100, std::int32_t(kCase.uiObjectID), kCase.iKind, 0, kCase.iChange};
        CmdHP kCommand;
        // The size is passed in bytes: five 32-bit values make 20.
        ASSERT_TRUE(kCommand.SetRecord(aiRecord, sizeof aiRecord));
        const std::size_t uiBefore = Count();
        kCommand.Execute();
        const bool bShown = kCase.pcGlyph[0] != '\0';
        EXPECT_EQ(uiBefore + (bShown ? 1 : 0), Count()) << kCase.iKind;
        if (bShown)
        {
            EXPECT_EQ(kCase.pcGlyph, LastGlyph()) << kCase.iKind;
        }
    }
}
} // namespace
