/*
 * Tests the panel that shows the selected target, with the network, the sounds and the tutorial
 * replaced by hooks that write each call down. SetUp builds the target view first and then creates
 * the panel and binds it, so that the controls exist when BindControls runs. A test registers a
 * monster, selects it or applies it directly, and plays the server's part by calling
 * OnSelectAnswer or OnReleaseAnswer. The results are read from the shared data items, the view's
 * controls and the recorded calls. The last two tests cover portrait file names and the developer
 * group.
 */
#include "WorldMapFixture.h"

#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppFontManager.h"
#include "CAppMonsterActor.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppRadarSystem.h"
#include "CAppScalarData.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUIManager.h"
#include "NiNode.h"
#include "UIAnimationImage.h"
#include "UIAnimationKey.h"
#include "UIAnimationTrack.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIProgressBar.h"
#include "UIStaticImage.h"
#include "UITooltipManager.h"

#include <memory>

namespace
{
// Records what the panel asks of the network, the sounds and the landmark.
struct TargetHooks : public RecordingWorldMapHooks
{
    bool SendSelectTarget(std::uint32_t uiSecondID, std::uint32_t uiObjectID) override
    {
        m_kSent.push_back("select " + std::to_string(uiSecondID) + " " + std::to_string(uiObjectID));
        return true;
    }
    bool SendReleaseTarget() override
    {
        m_kSent.push_back("release");
        return true;
    }
    bool IsNetworkStarted() const override { return m_bNetwork; }
    void PlayEventSound(const char* pcName) override { m_kSounds.push_back(pcName); }
    void HideLandMark() override { m_iLandMarkHides++; }
    void OnTutorialTarget(CAppObjectBase* pkObject) override { m_kTutorial.push_back(pkObject->GetObjectID()); }
    std::vector<std::string> m_kSent;
    std::vector<std::string> m_kSounds;
    std::vector<std::uint32_t> m_kTutorial;
    int m_iLandMarkHides = 0;
    bool m_bNetwork = true;
};

// A missing item gives -999, a value no test here expects. The cast is unchecked, so the name has
// to belong to a float item.
float FloatItem(const char* pcName)
{
    auto* pkItem = static_cast<CAppFloatData*>(CAppDataRegistry::GetInstance()->Find(pcName));
    return pkItem ? pkItem->GetFloat() : -999.0f;
}

std::string TextItem(const char* pcName)
{
    auto* pkItem = static_cast<CAppStringData*>(CAppDataRegistry::GetInstance()->Find(pcName));
    return pkItem ? pkItem->GetText() : "<none>";
}

class CAppTargetInfoSystemTest : public WorldMapFixture
{
protected:
    void SetUp() override
    {
        WorldMapFixture::SetUp();
        CAppWorldMapHooks::SetHooks(&m_kTargetHooks);
        UIObjectBase::SetScreenSize(1024, 768);
        BuildView();
        m_pkPanel = CAppTargetInfoSystem::GetInstance();
        m_pkPanel->BindControls();
    }
    // The panel goes first, while the objects, the registry and the view it works with still
    // exist. The radar is destroyed as well, although no test here creates it by name. The objects
    // are freed before the registry.
    void TearDown() override
    {
        CAppTargetInfoSystem::DestroyInstance();
        CAppRadarSystem::DestroyInstance();
        m_kObjects.clear();
        CAppObjectRegistry::DestroyInstance();
        UITooltipManager::DestroyInstance();
        CAppFontManager::DestroyInstance();
        CAppUIManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        UIObjectBase::SetScreenSize(0, 0);
        WorldMapFixture::TearDown();
    }

    // The bar image and the trail are both 100 pixels wide and 8 high, the measure behind the key
    // texts "100,8" and "25,8" in the HP test. The track gets two keys, a start and an end at
    // frame 10. The view is passed to CAppUIManager and is not deleted here.
    void BuildView()
    {
        UIIDRegistry* pkIDs = UIIDRegistry::GetInstance();
        m_pkView = new UIForm;
        m_pkView->SetID(pkIDs->RegisterID("UID_LAND_PCTARGET_VIEW"));
        m_pkView->SetRect(UIRect(10, 10, 210, 70));
        m_pkBar = new UIProgressBar;
        m_pkBar->SetID(pkIDs->RegisterID("UID_TARGETPC_HPBAR"));
        auto* pkBarImage = new UIStaticImage;
        EXPECT_TRUE(pkBarImage->CreateSolid(100, 8, 1.0f, 0.0f, 0.0f, 1.0f));
        m_pkBar->SetBarImage(pkBarImage);
        m_pkBar->SetRange(0.0, 100.0, 1.0);
        m_pkBar->SetValue(100.0);
        m_pkView->AddChildNode(m_pkBar);
        m_pkTrail = new UIAnimationImage;
        m_pkTrail->SetID(pkIDs->RegisterID("UID_ANIDAMAGE"));
        m_pkTrail->SetRect(UIRect(20, 20, 120, 28));
        auto* pkTrack = new UIAnimationTrack;
        pkTrack->AddKey(UIAnimationKey::Create(3), m_pkTrail);
        UIAnimationKey* pkEnd = UIAnimationKey::Create(3);
        pkEnd->SetFrame(10);
        pkTrack->AddKey(pkEnd, m_pkTrail);
        m_pkTrail->AddTrack(pkTrack);
        m_pkView->AddChildNode(m_pkTrail);
        m_pkMenu = new UIButton;
        m_pkMenu->SetID(pkIDs->RegisterID("UID_TARGETPC_MENU_BT"));
        m_pkView->AddChildNode(m_pkMenu);
        CAppUIManager::GetInstance()->AddForm(2, m_pkView);
        m_pkView->UpdateRect();
    }

    // Sets the maximum before the HP change is applied, then registers the actor under its ID.
    // m_kObjects owns it and the registry gets a raw pointer, so Unregister in a test hides the
    // actor from lookup without freeing it. iMaxHP may be negative; one test depends on that.
    template <class T = CAppMonsterActor> T* Make(std::uint32_t uiID, std::int32_t iMaxHP, std::int32_t iHP)
    {
        auto spObject = std::make_unique<T>(uiID);
        spObject->SetNode(new NiNode);
        spObject->SetName(("monster " + std::to_string(uiID)).c_str());
        spObject->SetMaxHP(iMaxHP);
        CAppHPChange kChange;
        kChange.m_iNewHP = iHP;
        spObject->ApplyHPChange(kChange);
        CAppObjectRegistry::GetInstance()->Register(uiID, spObject.get());
        T* pkObject = spObject.get();
        m_kObjects.push_back(std::move(spObject));
        return pkObject;
    }

    TargetHooks m_kTargetHooks;
    CAppTargetInfoSystem* m_pkPanel = nullptr;
    UIForm* m_pkView = nullptr;
    UIProgressBar* m_pkBar = nullptr;
    UIAnimationImage* m_pkTrail = nullptr;
    UIButton* m_pkMenu = nullptr;
    std::vector<std::unique_ptr<CAppObjectBase>> m_kObjects;
};

TEST_F(CAppTargetInfoSystemTest, SelectSendsPreviewsAndAnswersConfirmOrClear)
{
    CAppMonsterActor* pkMonster = Make(70, 500, 400);
    // In these tests 3 comes back when a request was sent, 1 when the object is already the
    // target, and 4 when the selection is locked or the ID is unknown.
    EXPECT_EQ(m_pkPanel->SelectTarget(pkMonster), 3);
    EXPECT_EQ(m_kTargetHooks.m_kSent, (std::vector<std::string>{"select 0 70"}));
    // The preview fills the panel before the answer.
    EXPECT_EQ(m_pkPanel->GetTargetId(), 70);
    EXPECT_EQ(TextItem("DID_TARGETNAME"), "monster 70");
    EXPECT_FLOAT_EQ(FloatItem("DID_TARGETHP"), 400.0f);
    EXPECT_TRUE(m_pkView->IsShow());
    EXPECT_FALSE(m_pkMenu->IsShow()) << "the menu button is for players";
    EXPECT_EQ(m_kTargetHooks.m_kTutorial, (std::vector<std::uint32_t>{70}));

    // The same target again: 1, the sound, nothing sent, the landmark hidden on land.
    m_kTargetHooks.m_kSent.clear();
    m_kTargetHooks.m_kSounds.clear();
    EXPECT_EQ(m_pkPanel->SelectTarget(pkMonster), 1);
    EXPECT_TRUE(m_kTargetHooks.m_kSent.empty());
    EXPECT_EQ(m_kTargetHooks.m_kSounds, (std::vector<std::string>{"characterchoice"}));
    EXPECT_EQ(m_kTargetHooks.m_iLandMarkHides, 1);

    // The server's level arrives with the answer; a refusal clears the preview.
    m_pkPanel->OnSelectAnswer(0, 70, 12);
    EXPECT_EQ(TextItem("DID_TARGETSTRLEVEL"), "12");
    m_pkPanel->OnSelectAnswer(5, 70, 12);
    EXPECT_EQ(m_pkPanel->GetTargetId(), -1);
    EXPECT_EQ(TextItem("DID_TARGETNAME"), "NoTarget");
    EXPECT_FALSE(m_pkView->IsShow());
}

TEST_F(CAppTargetInfoSystemTest, LockNullAndUnknownObjects)
{
    CAppMonsterActor* pkMonster = Make(71, 100, 100);
    m_pkPanel->LockSelection();
    EXPECT_EQ(m_pkPanel->SelectTarget(pkMonster), 4);
    EXPECT_TRUE(m_kTargetHooks.m_kSounds.empty()) << "a locked selection plays nothing";
    EXPECT_TRUE(m_kTargetHooks.m_kSent.empty());
    m_pkPanel->UnlockSelection();

    // Null sends the release request even without a target.
    EXPECT_EQ(m_pkPanel->SelectTarget(nullptr), 3);
    EXPECT_EQ(m_kTargetHooks.m_kSent, (std::vector<std::string>{"release"}));

    EXPECT_EQ(m_pkPanel->SelectTargetById(999), 4);
    Make(72, 100, 100);
    EXPECT_EQ(m_pkPanel->SelectTargetById(72), 3);

    // A plain world object is never applied.
    CAppObjectBase kPlain(73, 1);
    // kPlain lives on the stack, so it must be out of the registry before the test returns; the
    // Unregister at the end does that.
    CAppObjectRegistry::GetInstance()->Register(73, &kPlain);
    m_pkPanel->ApplyTarget(73, 1);
    EXPECT_EQ(m_pkPanel->GetTargetId(), -1);
    CAppObjectRegistry::GetInstance()->Unregister(73);
}

TEST_F(CAppTargetInfoSystemTest, ReleaseAnswersAndGoneTargets)
{
    Make(74, 100, 50);
    // ApplyTarget sets the target without a request, which is why the sent list below holds the
    // release alone.
    m_pkPanel->ApplyTarget(74, 3);
    // This just asks: the target stays until an answer of 0 arrives, as the two answers below
    // show.
    EXPECT_TRUE(m_pkPanel->ReleaseTarget());
    EXPECT_EQ(m_kTargetHooks.m_kSent, (std::vector<std::string>{"release"}));
    m_pkPanel->OnReleaseAnswer(1);
    EXPECT_EQ(m_pkPanel->GetTargetId(), 74) << "a refused release keeps the target";
    m_pkPanel->OnReleaseAnswer(0);
    EXPECT_EQ(m_pkPanel->GetTargetId(), -1);

    // Without a network the release clears at once; a target that left the registry is released by Update.
    m_pkPanel->ApplyTarget(74, 3);
    m_kTargetHooks.m_bNetwork = false;
    // The actor stays alive in m_kObjects; what fails from here on is the lookup by ID. Update
    // notices that and releases the target, and with the network off no answer is awaited.
    CAppObjectRegistry::GetInstance()->Unregister(74);
    m_pkPanel->Update();
    EXPECT_EQ(m_pkPanel->GetTargetId(), -1);
}

// The ID and the level are in place although the rest of the fill is skipped, so a negative
// maximum still leaves a target selected.
TEST_F(CAppTargetInfoSystemTest, NegativeMaximumStopsAfterTheLevel)
{
    Make(75, -1, 10);
    m_pkPanel->ApplyTarget(75, 7);
    EXPECT_EQ(m_pkPanel->GetTargetId(), 75);
    EXPECT_EQ(TextItem("DID_TARGETSTRLEVEL"), "7");
    EXPECT_TRUE(m_kTargetHooks.m_kTutorial.empty()) << "no tutorial hook, radar mark or icons";
    // A level of 0 shows a blank.
    Make(76, 10, 10);
    m_pkPanel->ApplyTarget(76, 0);
    EXPECT_EQ(TextItem("DID_TARGETSTRLEVEL"), " ");
}

TEST_F(CAppTargetInfoSystemTest, FirstHPValueDoesNotAnimateLaterOnesTrail)
{
    CAppMonsterActor* pkMonster = Make(77, 200, 200);
    m_pkPanel->ApplyTarget(77, 1);
    EXPECT_FALSE(m_pkTrail->IsShow()) << "the first value after binding does not animate";
    // The flag is used up by the first value, so the next change is free to start the trail.
    EXPECT_FALSE(m_pkPanel->GetHPLink().IsSkipNext());

    // The bar still shows the full fraction; the trail runs from it to the new one.
    m_pkBar->SetRange(0.0, 200.0, 0.1);
    m_pkBar->SetValue(100.0);
    m_pkBar->SetValue(200.0);
    ASSERT_DOUBLE_EQ(m_pkBar->GetValue(), 200.0);
    CAppHPChange kChange;
    // With a maximum of 200, the trail starts at 200 / 200 of the 100 pixel bar and ends at 50 /
    // 200 = 0.25 of it, which gives the widths 100 and 25 in the keys.
    kChange.m_iNewHP = 50;
    pkMonster->ApplyHPChange(kChange);
    m_pkPanel->Update();
    EXPECT_TRUE(m_pkTrail->IsShow());
    UIAnimationTrack* pkTrack = m_pkTrail->GetTrack(0);
    ASSERT_NE(pkTrack, nullptr);
    EXPECT_EQ(pkTrack->GetStartKey()->WriteValue(), "100,8");
    EXPECT_EQ(pkTrack->GetEndKey()->WriteValue(), "25,8");
    EXPECT_EQ(m_pkTrail->GetPlayState(), UIAnimationImage::PLAYING);
    EXPECT_NE(TextItem("DID_TARGETPOS"), "NoPos");
}

TEST_F(CAppTargetInfoSystemTest, ZeroMaximumShowsNoTrail)
{
    Make(78, 10, 10);
    m_pkPanel->ApplyTarget(78, 1);
    auto* pkHP = static_cast<CAppFloatData*>(CAppDataRegistry::GetInstance()->Find("DID_TARGETHP"));
    // The item takes its limits as the bit patterns of floats held in integers. 0.0f has the
    // pattern 0, so the plain 0 for the minimum fits. With a maximum of 0 there is no fraction to
    // work out, since the value would be divided by zero.
    pkHP->SetRange(0, CAppNumericData::FloatBits(0.0f), CAppNumericData::FloatBits(0.1f));
    pkHP->SetIntValue(CAppNumericData::FloatBits(0.0f));
    EXPECT_FALSE(m_pkTrail->IsShow());
}

TEST(CAppTargetPortraitName, FileFormsByLetterAndVariant)
{
    // The letter counts for a player and the variant for '#' on a non-player: 'W' on a player
    // gives wolf_W.png, but on a non-player wolf.png even with the variant set. BuildPortraitName
    // is called on the class, so no panel or fixture is needed.
    struct Case
    {
        char cLetter;
        bool bPlayer;
        bool bVariant;
        const char* pcExpected;
    } akCases[] = {
        {'#', false, true, "P/wolf\\wolf_m01.png"}, {'#', false, false, "P/wolf\\wolf.png"},
        {'#', true, true, "P/wolf\\wolf.png"},      {'W', true, false, "P/wolf\\wolf_W.png"},
        {'W', false, true, "P/wolf\\wolf.png"},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(
            CAppTargetInfoSystem::BuildPortraitName("P/", "wolf", "m01", kCase.cLetter, kCase.bPlayer, kCase.bVariant),
            kCase.pcExpected)
            << kCase.cLetter << kCase.bPlayer << kCase.bVariant;
}
} // namespace

namespace
{
TEST_F(CAppTargetInfoSystemTest, DeveloperGroupListsTheSevenItemsOnlyWhenAskedFor)
{
    // The developer group's name in the client's code page.
    const char* const pcGroup = "\xc5\xb8\xb0\xd9\xc1\xa4\xba\xb8";
    const std::string kIni = m_kRoot + "/DevDataSetting.ini";
    std::snprintf(g_pkAppPathManager->m_szDevDataSettingFile, sizeof g_pkAppPathManager->m_szDevDataSettingFile, "%s",
                  kIni.c_str());
    // Off comes first, so a group found in the second pass must come from the changed setting. The
    // setting takes effect when the panel is created, hence a new instance in each pass, and
    // m_pkPanel must be set again because the old panel is gone.
    for (const bool bOn : {false, true})
    {
        WriteFile("DevDataSetting.ini", std::string("[DevData]\nTARGET_INFO=") + (bOn ? "true" : "false") + "\n");
        CAppTargetInfoSystem::DestroyInstance();
        m_pkPanel = CAppTargetInfoSystem::GetInstance();
        CAppDevDataGroup* pkGroup = CAppDevDataControlManager::GetInstance()->FindGroup(pcGroup);
        if (!bOn)
        {
            EXPECT_EQ(pkGroup, nullptr);
            continue;
        }
        ASSERT_NE(pkGroup, nullptr);
        // The order matters: control i is compared with the item of name i, and the label checked
        // at the end belongs to index 2, DID_TARGETHP.
        const char* const apcItems[] = {"DID_TARGETING",    "DID_TARGETNAME",     "DID_TARGETHP",
                                        "DID_TARGETSERIAL", "DID_TARGETSTRLEVEL", "DID_TARGETSHIP_RPDURA",
                                        "DID_TARGETPOS"};
        ASSERT_EQ(pkGroup->GetControlCount(), 7u);
        for (std::uint32_t i = 0; i < 7; ++i)
            EXPECT_EQ(pkGroup->GetControl(i)->GetItem(), CAppDataRegistry::GetInstance()->Find(apcItems[i])) << i;
        EXPECT_STREQ(pkGroup->GetControl(2)->GetLabel(), "\xc5\xb8\xb0\xd9 HP");
    }
    // The lines hold the panel's items: the panel goes after them.
    CAppDevDataControlManager::DestroyInstance();
}
} // namespace
