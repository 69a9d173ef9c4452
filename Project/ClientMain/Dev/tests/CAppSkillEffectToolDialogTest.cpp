// The "Skill Effect Tool" on generated skill tables and recording tool services: the skill and level choice, the
// skill data list, saving and loading the skill visual file, the panels' rules and records, sea mode and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "AppGameAccessors.h"
#include "AppSkillTables.h"
#include "CAppAvatarActor.h"
#include "CAppDataTableManager.h"
#include "CAppPathManager.h"
#include "CAppSkillEffectToolDialog.h"
#include "CAppSkillList.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillServicesStub.h"
#include "CAppSkillVisualTable.h"
#include "CAppSkillWindow.h"
#include "DevTestFiles.h"
#include "ItemTableTree.h"
#include "NiNode.h"
#include "TestPaths.h"
#include "ToolDialogTestSupport.h"
#include "UIManagersTeardown.h"
#include "UIMessageBox.h"
#include "UIMessageBoxLayout.h"
#include "UIMessageBoxManager.h"

namespace
{
constexpr int32_t kActType = 2;
constexpr uint32_t kRows = 50;
const std::string kAlready = "\xc0\xcc\xb9\xcc \xb5\xee\xb7\xcf\xb5\xc8 \xbd\xba\xc5\xb3\xc0\xd4\xb4\xcf\xb4\xd9";
const std::string kLoadedTwice =
    "\xc0\xcc\xb9\xcc Load \xb5\xc7\xbe\xee \xc0\xd6\xb4\xc2 \xbd\xba\xc5\xb3\xc0\xd4\xb4\xcf\xb4\xd9";
const std::string kSameWeapon = "\xb0\xb0\xc0\xba \xb9\xab\xb1\xe2\xc5\xb8\xc0\xd4\xc0\xc7 \xbe\xd6\xb4\xcf\xb8\xc5"
                                "\xc0\xcc\xbc\xc7\xc0\xcc \xc0\xcc\xb9\xcc \xc0\xd6\xbd\xc0\xb4\xcf\xb4\xd9";
const std::string kNoMoreTrails = "\xb4\xf5\xc0\xcc\xbb\xf3 \xb0\xcb\xb1\xe2 \xc0\xcc\xc6\xe5\xc6\xae\xb8\xa6 \xc3\xdf"
                                  "\xb0\xa1 \xc7\xd2 \xbc\xf6 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9";
const std::string kSameTrail =
    "\xc0\xcc\xb9\xcc \xb5\xee\xb7\xcf \xb5\xc7\xbe\xee\xc0\xd6\xb4\xc2 \xc5\xb8\xc0\xd4 \xc0\xd4\xb4\xcf\xb4\xd9";

std::string RowCode(uint16_t usRow)
{
    const CAppSkillActionRecord* pkRow = CAppDataTableManager::GetInstance()->GetSkillActionRecord(kActType, usRow);
    return pkRow ? std::string(pkRow->m_kHead.m_acCode, strnlen(pkRow->m_kHead.m_acCode, 12)) : std::string();
}

// A path of the path object (with "\\" separators) as the file system names it.
std::string Native(std::string kPath)
{
    std::replace(kPath.begin(), kPath.end(), '\\', '/');
    return kPath;
}

std::string SkillFile(const std::string& kCode)
{
    return Native(CAppSkillVisualTable::GetFilePath(kCode.c_str()));
}

class CAppSkillEffectToolDialogTest : public DevFileTest
{
protected:
    void SetUp() override
    {
        DevFileTest::SetUp();
        m_spTables = std::make_unique<ItemTableTree>(m_kFolder.string(), kRows);
        ASSERT_TRUE(m_spTables->IsLoaded());
        // Rows 40-44 are the five levels of the skill of row 40; row 45 starts another; row 46 is a passive.
        for (uint16_t usRow = 40; usRow <= 46; ++usRow)
        {
            const std::string kFirst = RowCode(usRow <= 44 ? 40 : usRow);
            ASSERT_TRUE(ItemTableTree::PutSkillText(kActType, usRow, offsetof(CAppSkillActionRecord, m_acPrototypeCode),
                                                    kFirst.c_str(), 12));
            ASSERT_TRUE(ItemTableTree::PutSkillText(kActType, usRow, offsetof(CAppSkillActionRecord, m_acName),
                                                    ("Skill" + std::to_string(usRow)).c_str(), 32));
            ASSERT_TRUE(ItemTableTree::PutSkillI32(kActType, usRow, offsetof(CAppSkillActionRecord, m_iTrigger),
                                                   usRow == 46 ? 1 : 0));
        }
        ToolBoxes().clear();
        m_pfnOldBox = detail::SetMessageBoxHook(&RecordToolBox);
        CAppToolAvatarServices::Install(&m_kAvatar);
        CAppToolEffectServices::Install(&m_kEffects);
        SetMainActorAnimations({"walk_1", "attack_1"});
        auto* pkWalk = new CAppSequenceEvent(40, "walk_1");
        pkWalk->AddTextKey("hit", std::make_unique<CAppTextKeyEventList>("hit", 0.5f));
        m_kAvatar.m_spTable->AddSequence(40, std::unique_ptr<CAppSequenceEvent>(pkWalk));
        Write("Effect/fire.nif", "e");
        Write("Effect/smoke.nif", "e");
        Write("Sound/boom.wav", "s");
        Write("Effect/Texture/trail.tga", "t");
        Write("Effect/Texture/" + std::string(40, 'x') + ".tga", "t");
        Write("Setting/SkillWeaponType.ini",
              "[SKILLWEAPONCOUNT]\r\nCount=2\r\n[SKILLWEAPONCODE]\r\nWEAPON_0=HAND(0)\r\nWEAPON_1=SWORD(1000)\r\n");
        Write("Setting/hwSkill.ini", "[SKILLCOUNT]\r\nCount=4\r\n[SKILLINDEX]\r\nINDEX_0=" + RowCode(40) +
                                         "\r\nINDEX_0_ACTTYPE=2\r\nINDEX_1=" + RowCode(46) +
                                         "\r\nINDEX_1_ACTTYPE=2\r\nINDEX_2=nosuch\r\nINDEX_2_ACTTYPE=2\r\nINDEX_3=" +
                                         RowCode(45) + "\r\nINDEX_3_ACTTYPE=2\r\n");
        std::filesystem::create_directories(Native(g_pkAppPathManager->m_szSkillTableClientPath));
        Open(CAppSkillEffectToolDialog::MODE_LAND);
    }
    void TearDown() override
    {
        m_spDialog.reset();
        // The animation list goes with the test (the observer went with the dialog).
        CAppDataItem* pkList = CAppDataRegistry::GetInstance()->Find("DID_MAINACTORANILIST");
        CAppDataRegistry::GetInstance()->Remove(&pkList);
        if (CAppSkillVisualTable::GetInstancePointer())
            CAppSkillVisualTable::GetInstancePointer()->Clear();
        CAppToolAvatarServices::Install(nullptr);
        CAppToolEffectServices::Install(nullptr);
        detail::SetMessageBoxHook(m_pfnOldBox);
        m_spTables.reset();
        DevFileTest::TearDown();
    }
    void Open(int32_t iMode)
    {
        m_spDialog = std::make_unique<CAppSkillEffectToolDialog>(iMode);
        m_spDialog->SetFolders((PathOf("Effect") + "/").c_str(), (PathOf("Sound") + "/").c_str(),
                               (PathOf("Effect/Texture") + "/").c_str(), (PathOf("Setting") + "/").c_str());
        if (iMode == CAppSkillEffectToolDialog::MODE_LAND)
            m_spDialog->SetSkillIniPath("W");
        ASSERT_TRUE(m_spDialog->CreateWindowOnce());
        m_hDlg = m_spDialog->GetHandle();
    }
    // The entry of a combo box with the text; fails the test when there is none.
    void Choose(int iControl, const std::string& kText)
    {
        const std::vector<std::string> kEntries = ToolEntries(m_hDlg, iControl);
        const auto kAt = std::find(kEntries.begin(), kEntries.end(), kText);
        ASSERT_NE(kAt, kEntries.end()) << iControl << " has no " << kText;
        ChooseTool(m_hDlg, iControl, int(kAt - kEntries.begin()));
    }
    void ChooseLevel(int iLevel)
    {
        ChooseTool(m_hDlg, 1137, 0);
        ChooseTool(m_hDlg, 1139, iLevel);
    }
    // A cast animation "walk_1(40)" for a weapon with one effect event on its key "hit".
    void AddCastAnimation(const std::string& kWeapon)
    {
        Choose(1141, "walk_1(40)");
        Choose(1142, kWeapon);
        Choose(1147, "Effect");
        Choose(1148, "fire.nif");
        Choose(1150, "Self");
        ClickTool(m_hDlg, 1151);
        ClickTool(m_hDlg, 1225);
    }
    void FillProjectile(const char* pcSpeed, const char* pcCount)
    {
        SetDlgItemTextA(m_hDlg, 1235, pcSpeed);
        SetDlgItemTextA(m_hDlg, 1203, pcCount);
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> kTexts;
        for (const ToolBox& kBox : ToolBoxes())
            kTexts.push_back(kBox.m_kText);
        return kTexts;
    }
    bool IsEnabled(int iControl) const { return IsWindowEnabled(GetDlgItem(m_hDlg, iControl)) != FALSE; }

    std::unique_ptr<ItemTableTree> m_spTables;
    RecordingToolAvatar m_kAvatar;
    RecordingToolEffects m_kEffects;
    std::unique_ptr<CAppSkillEffectToolDialog> m_spDialog;
    HWND m_hDlg = nullptr;
    detail::MessageBoxHook m_pfnOldBox = nullptr;
};

TEST_F(CAppSkillEffectToolDialogTest, LevelsAreTheConsecutiveRowsOfTheSkillsFirstLevelCode)
{
    // The passive and the unknown code are left out of the skill names.
    EXPECT_EQ(ToolEntries(m_hDlg, 1137), (std::vector<std::string>{"Skill40", "Skill45"}));
    EXPECT_EQ(ToolEntries(m_hDlg, 1139), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    ChooseLevel(2);
    auto spVisual = m_spDialog->BuildDefinition();
    ASSERT_NE(spVisual, nullptr);
    EXPECT_EQ(std::string(spVisual->GetCode()), RowCode(42));
    ChooseTool(m_hDlg, 1137, 1);
    EXPECT_EQ(ToolEntries(m_hDlg, 1139), (std::vector<std::string>{"0"}));
    // Without a skill-list file nothing is offered and nothing can be built.
    m_spDialog->ClearSkillIniPath();
    m_spDialog->LoadSkillList();
    EXPECT_TRUE(ToolEntries(m_hDlg, 1137).empty());
    EXPECT_EQ(m_spDialog->BuildDefinition(), nullptr);
}

// A dialog opened before the first main actor made the animation list attaches to it with the first main actor.
TEST_F(CAppSkillEffectToolDialogTest, TheAnimationListIsFoundWithTheFirstMainActor)
{
    m_spDialog.reset();
    CAppDataItem* pkList = CAppDataRegistry::GetInstance()->Find("DID_MAINACTORANILIST");
    CAppDataRegistry::GetInstance()->Remove(&pkList);
    Open(CAppSkillEffectToolDialog::MODE_LAND);
    EXPECT_TRUE(ToolEntries(m_hDlg, 1141).empty());
    SetMainActorAnimations({"run_1"});
    m_spDialog->OnMainActorChanged();
    EXPECT_EQ(ToolEntries(m_hDlg, 1141), (std::vector<std::string>{"run_1(40)"}));
    EXPECT_EQ(ToolEntries(m_hDlg, 1146), (std::vector<std::string>{"run_1(40)"}));
    SetMainActorAnimations({"run_1", "jump_1"}); // and follows it from then on
    EXPECT_EQ(ToolEntries(m_hDlg, 1141).size(), 2u);
    EXPECT_EQ(ToolEntries(m_hDlg, 1137), (std::vector<std::string>{"Skill40", "Skill45"}));
}

TEST_F(CAppSkillEffectToolDialogTest, TheDataListRefusesASecondEntryAndASecondLoadOfOneSkill)
{
    ChooseLevel(2);
    ClickTool(m_hDlg, 1231);
    ClickTool(m_hDlg, 1231);
    EXPECT_EQ(ToolEntries(m_hDlg, 1230),
              (std::vector<std::string>{"[Code=" + RowCode(42) + "][Name=Skill42][Level=2]"}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kAlready}));
    ASSERT_NE(m_spDialog->FindSkillData(RowCode(42).c_str()), nullptr);

    // Saved, then loaded while it is still in the list: refused.
    ChooseTool(m_hDlg, 1230, 0);
    ClickTool(m_hDlg, 1215);
    ASSERT_TRUE(std::filesystem::exists(SkillFile(RowCode(42))));
    ClickTool(m_hDlg, 1140);
    EXPECT_EQ(BoxTexts().back(), kLoadedTwice);
    EXPECT_EQ(ToolEntries(m_hDlg, 1230).size(), 1u);

    // Deleted: the row and the entry go; "모두 삭제" empties both.
    ClickTool(m_hDlg, 1232);
    EXPECT_TRUE(ToolEntries(m_hDlg, 1230).empty());
    EXPECT_EQ(m_spDialog->GetSkillDataCount(), 0u);
    ClickTool(m_hDlg, 1140); // the file loads now
    EXPECT_EQ(ToolEntries(m_hDlg, 1230).size(), 1u);
    ClickTool(m_hDlg, 1234);
    EXPECT_TRUE(ToolEntries(m_hDlg, 1230).empty());
    EXPECT_EQ(m_spDialog->GetSkillDataCount(), 0u);
}

// A save that cannot replace the file says so and leaves the old file; the tests register the built entry in the
// skill visual table (the invoke test needs the avatar); the reload button clears the effects and the sounds.
TEST_F(CAppSkillEffectToolDialogTest, AFailedSaveKeepsTheOldFileAndTheTestsRegisterTheBuiltEntry)
{
    ChooseLevel(3);
    ClickTool(m_hDlg, 1231);
    ChooseTool(m_hDlg, 1230, 0);
    const std::string kFile = SkillFile(RowCode(43));
    Write(std::filesystem::path(kFile).lexically_relative(m_kFolder).string(), "old");
    std::filesystem::create_directories(kFile + ".tmp");
    ClickTool(m_hDlg, 1215);
    EXPECT_EQ(Read(kFile), "old");
    ASSERT_EQ(ToolBoxes().size(), 1u);
    EXPECT_EQ(ToolBoxes()[0].m_kCaption, "ERROR");

    CAppSkillVisualTable* pkTable = CAppSkillVisualTable::GetInstance();
    m_kAvatar.m_bAvatar = false;
    for (int iTest : {1214, 1216, 1217})
        ClickTool(m_hDlg, iTest);
    EXPECT_EQ(pkTable->Find(RowCode(43).c_str()), nullptr);
    EXPECT_EQ(ToolBoxes().size(), 2u); // "생성된 액터가 없습니다." for the invoke test only
    m_kAvatar.m_bAvatar = true;
    for (int iTest : {1214, 1216, 1217})
    {
        pkTable->Clear();
        ClickTool(m_hDlg, iTest);
        EXPECT_NE(pkTable->Find(RowCode(43).c_str()), nullptr) << iTest;
    }
    m_kEffects.m_kLive = {"a.nif"};
    ClickTool(m_hDlg, 1218);
    EXPECT_TRUE(m_kEffects.m_kLive.empty());
    EXPECT_EQ(m_kEffects.m_iSoundCleared, 1);
}

// What the panels hold is saved in the skill's file (after a dated backup of the old one) and shown again from it
// by another dialog: animations with their key events, effects, trails and the projectile (speed truncated).
TEST_F(CAppSkillEffectToolDialogTest, ASavedSkillLoadsBackIntoThePanels)
{
    ChooseLevel(1);
    AddCastAnimation("SWORD(1000)");
    Choose(1229, "Sound");
    Choose(1153, "boom.wav");
    Choose(1154, "Other");
    Choose(1155, ToolEntries(m_hDlg, 1155).at(3));
    Choose(1156, "True");
    ClickTool(m_hDlg, 1158);
    Choose(1188, "Main");
    Choose(1185, "trail.tga");
    Choose(1186, "FxFire");
    Choose(1187, "trail.tga");
    ClickTool(m_hDlg, 1189);
    FillProjectile("12.7", "3");
    ClickTool(m_hDlg, 1231);
    const std::string kCode = RowCode(41);
    const std::string kPath = SkillFile(kCode);
    Write(std::filesystem::path(kPath).lexically_relative(m_kFolder).string(), "old");
    ChooseTool(m_hDlg, 1230, 0);
    ClickTool(m_hDlg, 1215);
    const std::string kSaved = Read(kPath);
    EXPECT_NE(kSaved.find("<TextKey name=\"hit\">"), std::string::npos) << kSaved;
    EXPECT_NE(kSaved.find(std::string("WeaponType=\"") + GetSkillWeaponWord(1000) + "\""), std::string::npos) << kSaved;
    size_t uiBackups = 0;
    for (const auto& kEntry : std::filesystem::directory_iterator(std::filesystem::path(kPath).parent_path()))
        uiBackups += kEntry.path().filename().string().rfind(kCode + "[", 0) == 0 && Read(kEntry.path()) == "old";
    EXPECT_EQ(uiBackups, 1u);

    m_spDialog.reset();
    Open(CAppSkillEffectToolDialog::MODE_LAND);
    ChooseLevel(1);
    ClickTool(m_hDlg, 1140);
    EXPECT_EQ(ToolEntries(m_hDlg, 1230), (std::vector<std::string>{"[Code=" + kCode + "][Name=Skill41][Level=1]"}));
    EXPECT_EQ(ToolEntries(m_hDlg, 1222), (std::vector<std::string>{"walk_1(40),SWORD(1000)"}));
    const std::string kDummy = ToolEntries(m_hDlg, 1155).at(3);
    EXPECT_EQ(ToolEntries(m_hDlg, 1157),
              (std::vector<std::string>{"[Type=Sound][Effect=boom.wav][Target=Other][TargetDummy=" + kDummy +
                                        "][Looping=True]"}));
    EXPECT_EQ(ToolEntries(m_hDlg, 1184),
              (std::vector<std::string>{"[Type=Main][Texture=trail.tga][MainShader=FxFire][BaseMap=trail.tga]"}));
    EXPECT_EQ(ToolText(m_hDlg, 1235), "12");
    EXPECT_EQ(ToolText(m_hDlg, 1203), "3");
    // Choosing the animation row brings its key events back into the working binding.
    ChooseTool(m_hDlg, 1222, 0);
    ChooseTool(m_hDlg, 1034, 0);
    EXPECT_EQ(ToolEntries(m_hDlg, 1219),
              (std::vector<std::string>{
                  "[Type=Effect][Effect=fire.nif][Target=Self][TargetDummy=" + ToolEntries(m_hDlg, 1149).at(0) + "]"}));
    // The rebuilt entry is the saved one.
    const auto spBuilt = m_spDialog->BuildDefinition();
    ASSERT_NE(spBuilt, nullptr);
    EXPECT_EQ(spBuilt->Write(), m_spDialog->FindSkillData(kCode.c_str())->Write());
}

TEST_F(CAppSkillEffectToolDialogTest, AreaTargetsTakeNoDummy)
{
    // Every target box starts at "Area" (sorted first), so the dummy boxes start disabled.
    for (int iDummy : {1149, 1173, 1155, 1179})
        EXPECT_FALSE(IsEnabled(iDummy)) << iDummy;
    Choose(1154, "Self");
    EXPECT_TRUE(IsEnabled(1155));
    Choose(1154, "Area");
    EXPECT_FALSE(IsEnabled(1155));
    Choose(1229, "Effect");
    Choose(1153, "fire.nif");
    ClickTool(m_hDlg, 1158);
    EXPECT_EQ(ToolEntries(m_hDlg, 1157),
              (std::vector<std::string>{"[Type=Effect][Effect=fire.nif][Target=Area][TargetDummy=][Looping=False]"}));
    Choose(1141, "walk_1(40)");
    Choose(1147, "Effect");
    Choose(1148, "smoke.nif");
    Choose(1150, "Area");
    ClickTool(m_hDlg, 1151);
    EXPECT_EQ(ToolEntries(m_hDlg, 1219),
              (std::vector<std::string>{"[Type=Effect][Effect=smoke.nif][Target=Area][TargetDummy=]"}));
    // The delete finds the record by the row (empty dummy) and removes it.
    ChooseTool(m_hDlg, 1157, 0);
    ClickTool(m_hDlg, 1159);
    EXPECT_TRUE(ToolEntries(m_hDlg, 1157).empty());
    ChooseLevel(0);
    EXPECT_EQ(m_spDialog->BuildDefinition()->GetCastingEffectCount(), 0u);
}

TEST_F(CAppSkillEffectToolDialogTest, TrailsAreAtMostTwoOfDifferentTypes)
{
    EXPECT_FALSE(IsEnabled(1187)); // "FxAfterImageTracer" first
    Choose(1185, "trail.tga");
    Choose(1186, "FxTracer");
    EXPECT_FALSE(IsEnabled(1187));
    Choose(1188, "Main");
    ClickTool(m_hDlg, 1189);
    ClickTool(m_hDlg, 1189);
    Choose(1186, "FxNoiseTracer");
    EXPECT_TRUE(IsEnabled(1187));
    Choose(1188, "Sub");
    ClickTool(m_hDlg, 1189);
    ClickTool(m_hDlg, 1189);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kSameTrail, kNoMoreTrails}));
    EXPECT_EQ(ToolEntries(m_hDlg, 1184),
              (std::vector<std::string>{"[Type=Main][Texture=trail.tga][MainShader=FxTracer][BaseMap=]",
                                        "[Type=Sub][Texture=trail.tga][MainShader=FxNoiseTracer][BaseMap=trail.tga]"}));
    ChooseLevel(0);
    auto spVisual = m_spDialog->BuildDefinition();
    ASSERT_NE(spVisual->GetSwordTracer(0), nullptr);
    EXPECT_STREQ(spVisual->GetSwordTracer(0)->m_acBaseMap, "");
    // Deleting the main row empties its slot only.
    ChooseTool(m_hDlg, 1184, 0);
    ClickTool(m_hDlg, 1190);
    spVisual = m_spDialog->BuildDefinition();
    EXPECT_EQ(spVisual->GetSwordTracer(0), nullptr);
    EXPECT_NE(spVisual->GetSwordTracer(1), nullptr);
}

TEST_F(CAppSkillEffectToolDialogTest, AProjectileNeedsACountAndASpeed)
{
    ChooseLevel(0);
    struct Case
    {
        const char* m_pcSpeed;
        const char* m_pcCount;
        bool m_bShot;
    };
    for (const Case& kCase : {Case{"12.7", "0", false}, Case{"", "2", false}, Case{"0", "2", false},
                              Case{"12.7", "2", true}, Case{"1e999", "2", false}, Case{"12.7", "-3", false}})
    {
        FillProjectile(kCase.m_pcSpeed, kCase.m_pcCount);
        const auto spVisual = m_spDialog->BuildDefinition();
        EXPECT_EQ(spVisual->GetProjectile() != nullptr, kCase.m_bShot) << kCase.m_pcSpeed << " " << kCase.m_pcCount;
    }
    FillProjectile("12.7", "2");
    EXPECT_TRUE(IsEnabled(1237)); // the tracer box follows "True"
    Choose(1236, "False");
    EXPECT_FALSE(IsEnabled(1237));
    const auto spVisual = m_spDialog->BuildDefinition();
    ASSERT_NE(spVisual->GetProjectile(), nullptr);
    EXPECT_FALSE(spVisual->GetProjectile()->m_bProjTracerUse);
    EXPECT_FLOAT_EQ(spVisual->GetProjectile()->m_fSpeed, 12.7f);
    EXPECT_EQ(spVisual->GetProjectile()->m_iShotCount, 2);
    // A speed longer than its field refuses the whole entry with a box rather than dropping the projectile.
    FillProjectile(("1" + std::string(30, '0')).c_str(), "2");
    EXPECT_EQ(m_spDialog->BuildDefinition(), nullptr);
    ASSERT_EQ(ToolBoxes().size(), 1u);
    EXPECT_EQ(ToolBoxes()[0].m_kCaption, "ERROR");
}

TEST_F(CAppSkillEffectToolDialogTest, AWeaponTypeHasOneAnimationPerListAndLongNamesAreRefused)
{
    AddCastAnimation("HAND(0)");
    Choose(1141, "attack_1(41)");
    ClickTool(m_hDlg, 1225);
    EXPECT_EQ(ToolEntries(m_hDlg, 1222), (std::vector<std::string>{"walk_1(40),HAND(0)"}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kSameWeapon}));
    // Chosen without an avatar, the animation still goes into the list with the row's animation and weapon.
    Choose(1167, "SWORD(1000)");
    m_kAvatar.m_bAvatar = false;
    Choose(1146, "walk_1(40)");
    ClickTool(m_hDlg, 1227);
    m_kAvatar.m_bAvatar = true;
    ChooseLevel(0);
    const auto spInvoke = m_spDialog->BuildDefinition();
    ASSERT_NE(spInvoke->FindActivityAni(1000, true), nullptr);
    EXPECT_EQ(spInvoke->FindActivityAni(1000, true)->GetAniID(), 40);
    // A deleted row's binding leaves the list.
    ChooseTool(m_hDlg, 1222, 0);
    ClickTool(m_hDlg, 1224);
    EXPECT_TRUE(ToolEntries(m_hDlg, 1222).empty());
    ChooseLevel(0);
    EXPECT_EQ(m_spDialog->BuildDefinition()->FindCastingAni(0, true), nullptr);

    // A file name longer than a 30-byte field is refused with a box, and nothing is added.
    ToolBoxes().clear();
    Choose(1188, "Main");
    Choose(1186, "FxFire");
    Choose(1185, std::string(40, 'x') + ".tga");
    Choose(1187, "trail.tga");
    ClickTool(m_hDlg, 1189);
    ASSERT_EQ(ToolBoxes().size(), 1u);
    EXPECT_EQ(ToolBoxes()[0].m_kCaption, "ERROR");
    EXPECT_TRUE(ToolEntries(m_hDlg, 1184).empty());
}

TEST_F(CAppSkillEffectToolDialogTest, AtSeaTheLandPanelsAreOffAndTheSeaSkillListIsRead)
{
    m_spDialog.reset();
    Write("Setting/seaskill.ini",
          "[SKILLCOUNT]\r\nCount=1\r\n[SKILLINDEX]\r\nINDEX_0=" + RowCode(45) + "\r\nINDEX_0_ACTTYPE=2\r\n");
    Open(CAppSkillEffectToolDialog::MODE_SEA);
    EXPECT_EQ(m_spDialog->GetSkillIniPath(), PathOf("Setting") + "/seaskill.ini");
    m_spDialog->LoadSkillList();
    EXPECT_EQ(ToolEntries(m_hDlg, 1137), (std::vector<std::string>{"Skill45"}));
    for (int iControl : {1216, 1217, 1141, 1146, 1222, 1034, 1182, 1189, 1199, 1202, 1235, 1203})
        EXPECT_FALSE(IsEnabled(iControl)) << iControl;
    EXPECT_TRUE(IsEnabled(1158));
    // "시전" and "발동" do nothing at sea, even when clicked; "스킬" registers the built entry.
    ChooseLevel(0);
    ClickTool(m_hDlg, 1216);
    ClickTool(m_hDlg, 1217);
    EXPECT_EQ(CAppSkillVisualTable::GetInstance()->Find(RowCode(45).c_str()), nullptr);
    EXPECT_TRUE(ToolBoxes().empty());
    ClickTool(m_hDlg, 1214);
    EXPECT_NE(CAppSkillVisualTable::GetInstance()->Find(RowCode(45).c_str()), nullptr);

    // At sea "스킬" has the naval list use the skill whatever the entry animates: a cast or naval skill request.
    struct NavalRequests : CAppSkillRequestServicesStub
    {
        bool RequestCast(int32_t iActType, uint8_t, const CAppObjectBase*, float, float, float) override
        {
            m_kKinds.push_back(iActType);
            return true;
        }
        bool RequestNavalSkill(int32_t iActType, uint8_t, int32_t, uint32_t) override
        {
            m_kKinds.push_back(iActType);
            return true;
        }
        std::vector<int32_t> m_kKinds;
    } kRequests;
    CAppSkillRequestServices::Set(&kRequests);
    CAppSkillWindow::GetInstance()->SetListMode(1);
    ClickTool(m_hDlg, 1214);
    EXPECT_EQ(kRequests.m_kKinds, std::vector<int32_t>{kActType});
    CAppSkillRequestServices::Set(nullptr);
    CAppSkillWindow::DestroyInstance();
}
} // namespace

namespace
{
// Dark pixels (text) inside a control's client area, as the dialog layer draws it.
int TextPixelsIn(HWND hDlg, int iControl)
{
    MSG kMsg;
    InvalidateRect(hDlg, nullptr, TRUE);
    for (int i = 0; i < 8; ++i)
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&kMsg);
    RECT kRect = {};
    GetWindowRect(GetDlgItem(hDlg, iControl), &kRect);
    POINT kTopLeft = {kRect.left, kRect.top};
    POINT kBottomRight = {kRect.right, kRect.bottom};
    ScreenToClient(hDlg, &kTopLeft);
    ScreenToClient(hDlg, &kBottomRight);
    HDC hDc = GetDC(hDlg);
    int iText = 0;
    for (int iY = kTopLeft.y + 2; iY < kBottomRight.y - 2; ++iY)
        for (int iX = kTopLeft.x + 2; iX < kBottomRight.x - 2; ++iX)
        {
            const COLORREF uiPixel = GetPixel(hDc, iX, iY);
            iText += GetRValue(uiPixel) < 110 && GetGValue(uiPixel) < 110 && GetBValue(uiPixel) < 110 ? 1 : 0;
        }
    ReleaseDC(hDlg, hDc);
    return iText;
}

// The tool with a skill loaded from its file: the data list, the animation list and the trail list show their
// rows (text drawn inside the lists' frames), the caption label its Korean text.
TEST_F(CAppSkillEffectToolDialogTest, TheLoadedSkillIsDrawnInItsLists)
{
    ShowWindow(m_hDlg, SW_SHOW);
    EXPECT_EQ(TextPixelsIn(m_hDlg, 1230), 0);
    EXPECT_EQ(TextPixelsIn(m_hDlg, 1222), 0);
    ChooseLevel(0);
    AddCastAnimation("HAND(0)");
    Choose(1188, "Main");
    Choose(1185, "trail.tga");
    ClickTool(m_hDlg, 1189);
    ClickTool(m_hDlg, 1231);
    ChooseTool(m_hDlg, 1230, 0);
    ClickTool(m_hDlg, 1215);
    m_spDialog.reset();
    Open(CAppSkillEffectToolDialog::MODE_LAND);
    ShowWindow(m_hDlg, SW_SHOW);
    ChooseLevel(0);
    ClickTool(m_hDlg, 1140);
    ASSERT_EQ(ToolEntries(m_hDlg, 1230).size(), 1u);
    EXPECT_GT(TextPixelsIn(m_hDlg, 1230), 60); // "[Code=...][Name=Skill40][Level=0]"
    EXPECT_GT(TextPixelsIn(m_hDlg, 1222), 40); // "walk_1(40),HAND(0)"
    EXPECT_GT(TextPixelsIn(m_hDlg, 1184), 60); // the trail row
    EXPECT_EQ(TextPixelsIn(m_hDlg, 1157), 0);  // no cast effect
}

// The dialog with a loaded definition as the dialog layer draws it: its labels, the data list's row, the cast
// animation and trail rows and the enabled and disabled controls, against the golden picture.
TEST_F(CAppSkillEffectToolDialogTest, TheToolWithALoadedSkillMatchesItsGoldenPicture)
{
    ChooseLevel(0);
    AddCastAnimation("HAND(0)");
    Choose(1188, "Main");
    Choose(1185, "trail.tga");
    ClickTool(m_hDlg, 1189);
    ClickTool(m_hDlg, 1231);
    ChooseTool(m_hDlg, 1230, 0);
    const NiTestPicture kActual = CaptureToolDialog(m_hDlg);
    ASSERT_FALSE(kActual.IsEmpty());
    EXPECT_TRUE(MatchesGolden(kActual, TestPath("TALUVESTA_GOLDEN_DIR") + "/skill_effect_tool_loaded.png", 8));
}
} // namespace

namespace
{
// An avatar that records the casts it is asked to begin.
class CastingAvatar : public CAppAvatarActor
{
public:
    struct Cast
    {
        int32_t m_iActKind, m_iCode, m_iValue;
        uint32_t m_uiTarget;
        NiVector3 m_kAt;
    };
    explicit CastingAvatar(AppObjectID uiID) : CAppAvatarActor(uiID) {}
    void BeginSkillCast(int32_t iActKind, int32_t iSkillCode, int32_t iValue, uint32_t uiTargetID,
                        const NiVector3& kPosition) override
    {
        m_kCasts.push_back({iActKind, iSkillCode, iValue, uiTargetID, kPosition});
    }
    std::vector<Cast> m_kCasts;
};

// The skill list's requests of the avatar: the skills it asked to use.
class UsingAvatar : public CAppSkillAvatarServicesStub
{
public:
    bool HasAvatar() override { return true; }
    bool RequestAvatarAction(CAppObjectBase*, int32_t, CAppSkillObjectBase* pkSkill, float, float, float) override
    {
        m_kUsed.push_back(pkSkill);
        return true;
    }
    std::vector<const CAppSkillObjectBase*> m_kUsed;
};

// The cast test puts the chosen row's skill first in the skill window's list and, once the built entry has a cast
// animation for the avatar's weapon (or for every weapon), the list uses the skill and the avatar begins the casting
// message's cast of that row from where it stands on the current target; the invoke test puts an object of the row's
// kind there.
TEST_F(CAppSkillEffectToolDialogTest, TheCastTestStartsTheAvatarsCastOfTheChosenRow)
{
    UsingAvatar kUser;
    CAppSkillAvatarServices::Set(&kUser);
    CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstance();
    pkSkills->SetListMode(0);
    ASSERT_NE(pkSkills->GetCurrentSkillList(), nullptr);
    CastingAvatar kActor(7);
    kActor.SetupAt(NiVector3(10.0f, 20.0f, 0.0f));
    ASSERT_NE(kActor.GetNode(), nullptr);
    SetAvatar(&kActor);
    m_kAvatar.m_iTarget = 33;

    ChooseLevel(2);
    ClickTool(m_hDlg, 1216); // no cast animation yet: registered, no cast
    EXPECT_NE(CAppSkillVisualTable::GetInstance()->Find(RowCode(42).c_str()), nullptr);
    EXPECT_TRUE(kActor.m_kCasts.empty());
    EXPECT_TRUE(kUser.m_kUsed.empty());
    const CAppSkillObjectBase* pkFirst = pkSkills->GetCurrentSkillList()->GetAt(0);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_EQ(pkFirst->GetSkillData(), CAppDataTableManager::GetInstance()->GetSkillActionRecord(kActType, 42));

    AddCastAnimation("HAND(0)");
    Choose(1146, "walk_1(40)"); // and an invoke animation, which the use needs
    Choose(1167, "HAND(0)");
    ClickTool(m_hDlg, 1227);
    ClickTool(m_hDlg, 1216);
    pkFirst = pkSkills->GetCurrentSkillList()->GetAt(0);
    EXPECT_EQ(kUser.m_kUsed, std::vector<const CAppSkillObjectBase*>{pkFirst});
    ASSERT_EQ(kActor.m_kCasts.size(), 1u);
    const CastingAvatar::Cast& kCast = kActor.m_kCasts[0];
    EXPECT_EQ(kCast.m_iActKind, kActType);
    EXPECT_EQ(kCast.m_iCode, 42);
    EXPECT_EQ(kCast.m_iValue, 10000);
    EXPECT_EQ(kCast.m_uiTarget, 33u);
    EXPECT_FLOAT_EQ(kCast.m_kAt.x, 10.0f);
    EXPECT_FLOAT_EQ(kCast.m_kAt.y, 20.0f);

    SetAvatar(nullptr);
    CAppSkillAvatarServices::Set(nullptr);
    CAppSkillWindow::DestroyInstance();
}

TEST_F(CAppSkillEffectToolDialogTest, TheInvokeTestPutsAnObjectOfTheRowsKindFirst)
{
    CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstance();
    pkSkills->SetListMode(0);
    CastingAvatar kActor(7);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    SetAvatar(&kActor);
    ChooseLevel(1);
    ClickTool(m_hDlg, 1217);
    const CAppSkillObjectBase* pkFirst = pkSkills->GetCurrentSkillList()->GetAt(0);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_EQ(pkFirst->GetSkillData(), CAppDataTableManager::GetInstance()->GetSkillActionRecord(kActType, 41));
    EXPECT_TRUE(kActor.m_kCasts.empty()); // the invoke is the list's use, not a cast
    SetAvatar(nullptr);
    CAppSkillWindow::DestroyInstance();
}

// The skill test puts the chosen row first in the list and has the list use it on the target when the built entry
// animates the avatar's weapon: an auto-attack row needs both a cast and an invoke animation, any other row an
// invoke animation, and without one the game's message box says the weapon type does not match.
TEST_F(CAppSkillEffectToolDialogTest, TheSkillTestUsesTheSkillOnlyWhenTheEntryAnimatesTheWeapon)
{
    const std::string kWrongWeapon = "\xb9\xab\xb1\xe2 \xc5\xb8\xc0\xd4\xc0\xcc \xc0\xcf\xc4\xa1\xc7\xcf\xc1\xf6 "
                                     "\xbe\xca\xbd\xc0\xb4\xcf\xb4\xd9.";
    Write("Setting/SystemUISetting.ini", "[UI_MESSAGEBOX]\r\nFILE_NAME=MessageBox.xml\r\n");
    Write("UI/MessageBox.xml", UI_TEST_MESSAGE_BOX_LAYOUT);
    const std::string kOldSetting = g_pkAppPathManager->m_szSettingPath;
    const std::string kOldUI = g_pkAppPathManager->m_szUIXmlPath;
    std::snprintf(g_pkAppPathManager->m_szSettingPath, CAppPathManager::PATH_SIZE, "%s/", PathOf("Setting").c_str());
    std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/", PathOf("UI").c_str());
    UIMessageBoxManager::DestroyInstance();
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance();
    ASSERT_NE(pkBoxes->GetMessageBoxTemplate(), nullptr);
    UsingAvatar kUser;
    CAppSkillAvatarServices::Set(&kUser);
    CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstance();
    pkSkills->SetListMode(0);

    struct Case
    {
        int32_t m_iAutoAttack;
        bool m_bCast, m_bInvoke;
        bool m_bUsed, m_bBox;
    };
    const Case akCases[] = {
        {0, false, false, false, true}, {0, true, false, false, true},  {0, false, true, true, false},
        {1, false, true, false, false}, {1, true, false, false, false}, {1, true, true, true, false},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(std::to_string(kCase.m_iAutoAttack) + " " + std::to_string(kCase.m_bCast) + " " +
                     std::to_string(kCase.m_bInvoke));
        ASSERT_TRUE(ItemTableTree::PutSkillI32(kActType, 42, offsetof(CAppSkillActionRecord, m_iAutoAttack),
                                               kCase.m_iAutoAttack));
        Open(CAppSkillEffectToolDialog::MODE_LAND);
        ChooseLevel(2);
        if (kCase.m_bCast)
            AddCastAnimation("HAND(0)");
        if (kCase.m_bInvoke)
        {
            Choose(1146, "walk_1(40)");
            Choose(1167, "SWORD(1000)"); // another weapon's entry does not count for the bare hand
            ClickTool(m_hDlg, 1227);
            Choose(1167, "HAND(0)");
            ClickTool(m_hDlg, 1227);
        }
        kUser.m_kUsed.clear();
        pkBoxes->CloseAll();
        ClickTool(m_hDlg, 1214);
        const CAppSkillObjectBase* pkFirst = pkSkills->GetCurrentSkillList()->GetAt(0);
        ASSERT_NE(pkFirst, nullptr);
        EXPECT_EQ(pkFirst->GetSkillData(), CAppDataTableManager::GetInstance()->GetSkillActionRecord(kActType, 42));
        EXPECT_EQ(kUser.m_kUsed, kCase.m_bUsed ? std::vector<const CAppSkillObjectBase*>{pkFirst}
                                               : std::vector<const CAppSkillObjectBase*>{});
        ASSERT_EQ(pkBoxes->GetCount(), kCase.m_bBox ? 1 : 0);
        if (kCase.m_bBox)
        {
            const UIMessageBox* pkBox = pkBoxes->GetMessageBox(1);
            ASSERT_NE(pkBox, nullptr);
            EXPECT_EQ(pkBox->GetText().GetText(), kWrongWeapon);
        }
    }
    // An avatar actor with a sword (1000): the sword's invoke entry allows the use, and so does the bare hand's
    // alone (the weapon's animation falls back to it); the bare hand's avatar (no actor) takes no sword entry.
    struct WeaponCase
    {
        bool m_bActor;
        const char* m_pcEntry;
        bool m_bUsed;
    };
    const WeaponCase akWeaponCases[] = {
        {true, "SWORD(1000)", true}, {true, "HAND(0)", true}, {false, "SWORD(1000)", false}};
    CastingAvatar kSwordActor(8);
    kSwordActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kSwordActor.SetWeaponCode(1000);
    ASSERT_TRUE(ItemTableTree::PutSkillI32(kActType, 42, offsetof(CAppSkillActionRecord, m_iAutoAttack), 0));
    for (const WeaponCase& kCase : akWeaponCases)
    {
        SCOPED_TRACE(std::string(kCase.m_pcEntry) + (kCase.m_bActor ? " with the sword actor" : " without an actor"));
        SetAvatar(kCase.m_bActor ? &kSwordActor : nullptr);
        Open(CAppSkillEffectToolDialog::MODE_LAND);
        ChooseLevel(2);
        Choose(1146, "walk_1(40)");
        Choose(1167, kCase.m_pcEntry);
        ClickTool(m_hDlg, 1227);
        kUser.m_kUsed.clear();
        pkBoxes->CloseAll();
        ClickTool(m_hDlg, 1214);
        const CAppSkillObjectBase* pkFirst = pkSkills->GetCurrentSkillList()->GetAt(0);
        ASSERT_NE(pkFirst, nullptr);
        EXPECT_EQ(kUser.m_kUsed, kCase.m_bUsed ? std::vector<const CAppSkillObjectBase*>{pkFirst}
                                               : std::vector<const CAppSkillObjectBase*>{});
        EXPECT_EQ(pkBoxes->GetCount(), kCase.m_bUsed ? 0 : 1);
    }
    SetAvatar(nullptr);

    // Without an avatar the test does nothing.
    m_kAvatar.m_bAvatar = false;
    kUser.m_kUsed.clear();
    pkBoxes->CloseAll();
    ClickTool(m_hDlg, 1214);
    EXPECT_TRUE(kUser.m_kUsed.empty());
    EXPECT_EQ(pkBoxes->GetCount(), 0);

    pkBoxes->CloseAll();
    UIMessageBoxManager::DestroyInstance();
    DestroyUIManagers();
    CAppSkillAvatarServices::Set(nullptr);
    CAppSkillWindow::DestroyInstance();
    std::snprintf(g_pkAppPathManager->m_szSettingPath, CAppPathManager::PATH_SIZE, "%s", kOldSetting.c_str());
    std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s", kOldUI.c_str());
}
} // namespace
