// The tutorial system through the client's links: a level-up reported by the server rebuilds the tutorials the new
// levels admit; the state message goes nowhere without a network (and says so by its result).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAppCharacterStatusWindow.h"
#include "CAppClientItemNetCharacterLinks.h"
#include "CAppClientItemNetSkillWindowLinks.h"
#include "CAppClientQuestCommandLinks.h"
#include "CAppClientTutorialLinks.h"
#include "CAppSkillWindow.h"
#include "CAppTutorialServices.h"
#include "CAppTutorialSystem.h"
#include "UIObjectBase.h"

namespace
{
std::vector<uint8_t> TutorialLinksTable(const std::string& kText)
{
    std::vector<uint8_t> kBytes = {0xFF, 0xFE};
    for (const char c : kText)
    {
        kBytes.push_back(uint8_t(c));
        kBytes.push_back(0);
    }
    return kBytes;
}

TEST(CAppClientTutorialLinksTest, ALevelUpRebuildsTheTutorialsTheNewLevelsAdmit)
{
    CAppClientTutorialLinks::Install();
    CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstance();
    const std::vector<uint8_t> kTable = TutorialLinksTable(
        "CODE\r\n7\r\nTITLE\r\nT\r\nTAB\r\nSYSTEM\r\nTREE\r\nX\r\nLANDLEVEL\r\n5~9\r\nSEALEVEL\r\n0~0\r\nMAINEVENT\r\n"
        "LEVEL\r\nSUBEVENT\r\nL,5\r\nAREA\r\nNULL\r\nIMAGE\r\nNULL\r\nTEXT\r\nline\r\n__END\r\n");
    ASSERT_TRUE(pkTutorial->LoadFromMemory(kTable.data(), kTable.size(), false));
    pkTutorial->RebuildEligible(1, 0);
    EXPECT_TRUE(pkTutorial->GetEligible(eTutorialLevel).empty());

    CAppClientItemNetCharacterLinks kLinks;
    kLinks.OnLevelUp(0, 5);
    ASSERT_EQ(pkTutorial->GetEligible(eTutorialLevel).size(), 1u);
    EXPECT_EQ(pkTutorial->GetEligible(eTutorialLevel)[0]->GetCodeText(), "7");
    // Without a network the state message goes nowhere.
    EXPECT_FALSE(CAppTutorialSystem::GetServices()->SendTutorialState(0, 1, 2));

    CAppTutorialSystem::DestroyInstance();
    CAppCharacterStatusWindow::DestroyInstance();
    CAppClientTutorialLinks::Uninstall();
}

// The server's new skill points (8/43) reach the skill window and the tutorials' skill-point event: the
// document of the points gained fires (read at once without the options).
TEST(CAppClientTutorialLinksTest, NewSkillPointsFireTheSkillPointTutorial)
{
    CAppClientTutorialLinks::Install();
    CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstance();
    const std::vector<uint8_t> kTable = TutorialLinksTable(
        "CODE\r\n11\r\nTITLE\r\nT\r\nTAB\r\nSYSTEM\r\nTREE\r\nX\r\nLANDLEVEL\r\n0~0\r\nSEALEVEL\r\n0~0\r\n"
        "MAINEVENT\r\nSKILL\r\nSUBEVENT\r\nPOINTGET\r\nAREA\r\nNULL\r\nIMAGE\r\nNULL\r\nTEXT\r\nline\r\n__END\r\n");
    ASSERT_TRUE(pkTutorial->LoadFromMemory(kTable.data(), kTable.size(), false));
    pkTutorial->RebuildEligible(1, 0);
    pkTutorial->RebuildArmed(0);
    const CAppTutorialEntry* pkEntry = pkTutorial->FindEntry("11");
    ASSERT_NE(pkEntry, nullptr);

    CAppClientItemNetSkillWindowLinks kLinks;
    kLinks.SkillWindowEvent(38, 1, 2, 0, nullptr, 0); // reset points: no tutorial
    EXPECT_FALSE(pkTutorial->IsRead(*pkEntry));
    kLinks.SkillWindowEvent(43, 1, 7, 0, nullptr, 0);
    EXPECT_EQ(CAppSkillWindow::GetInstance()->GetSkillPoints(1), 7);
    EXPECT_TRUE(pkTutorial->IsRead(*pkEntry));

    CAppTutorialSystem::DestroyInstance();
    CAppSkillWindow::DestroyInstance();
    CAppClientTutorialLinks::Uninstall();
}

// A window the commands open reaches the tutorials as window event 1 under its UI name: only the tutorial of that
// window fires.
TEST(CAppClientTutorialLinksTest, AnOpenedWindowFiresTheTutorialOfThatWindow)
{
    CAppClientTutorialLinks::Install();
    CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstance();
    const std::vector<uint8_t> kTable = TutorialLinksTable(
        "CODE\r\n9\r\nTITLE\r\nT\r\nTAB\r\nSYSTEM\r\nTREE\r\nX\r\nLANDLEVEL\r\n0~0\r\nSEALEVEL\r\n0~0\r\nMAINEVENT\r\n"
        "UI\r\nSUBEVENT\r\nOPEN,UID_BAG\r\nAREA\r\nNULL\r\nIMAGE\r\nNULL\r\nTEXT\r\nline\r\n__END\r\n");
    ASSERT_TRUE(pkTutorial->LoadFromMemory(kTable.data(), kTable.size(), false));
    pkTutorial->RebuildEligible(1, 0);
    pkTutorial->RebuildArmed(0);

    CAppClientQuestCommandLinks kLinks;
    UIObjectBase* pkMap = new UIObjectBase;
    pkMap->SetName("UID_MAP");
    pkMap->AddRef();
    UIObjectBase* pkBag = new UIObjectBase;
    pkBag->SetName("UID_BAG");
    pkBag->AddRef();
    const CAppTutorialEntry* pkEntry = pkTutorial->FindEntry("9");
    ASSERT_NE(pkEntry, nullptr);
    kLinks.OnWindowOpened(nullptr);
    kLinks.OnWindowOpened(pkMap);
    EXPECT_FALSE(pkTutorial->IsRead(*pkEntry));
    // Without the options the document is not listed as new; firing marks it read.
    kLinks.OnWindowOpened(pkBag);
    EXPECT_TRUE(pkTutorial->IsRead(*pkEntry));

    pkMap->Release();
    pkBag->Release();
    CAppTutorialSystem::DestroyInstance();
    CAppClientTutorialLinks::Uninstall();
}
} // namespace
