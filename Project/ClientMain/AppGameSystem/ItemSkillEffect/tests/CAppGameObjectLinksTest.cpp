/*
 * Checks how game objects keep a list of the links made from them, pass changes on to those links
 * and lose them when they are deleted. CreateAndAddLink hands the new link to the caller, who owns
 * it, and deleting the link takes it off the object's list. The list test uses a link that merely
 * adds up what it is told, while the consumable test builds real item stacks from table files. The
 * bag of the test services holds bare pointers, so it must be changed before a stack in it is
 * deleted.
 */
#include "CAppLinkObjects.h"

#include <memory>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "CAppActionObjects.h"
#include "CAppIconData.h"
#include "CAppItemFactory.h"
#include "CAppSkillObjectBase.h"
#include "ItemSkillTestServices.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

namespace
{
// A link that only records what it is told.
class RecordingLink : public CAppLinkObjectBase
{
public:
    const char* GetName() const override { return "r"; }
    bool MatchesIcon(const CAppIconData*) const override { return false; }
    CAppIconData* CreateIcon() override { return nullptr; }
    // Adding to a sum makes a double call visible: one call with 1, 2, 3 gives 6, two would give
    // 12.
    void OnLinkedObjectChanged(int32_t iA, int32_t iB, int32_t iC) override { m_iSum += iA + iB + iC; }
    int32_t m_iSum = 0;
};
} // namespace

TEST(GameObjectLinksTest, LinkListKeepsOneEntryAndOrderWithoutGaps)
{
    CAppBonusSkillObject kObject;
    RecordingLink akLinks[4];
    for (RecordingLink& kLink : akLinks)
        kObject.AddLink(&kLink);
    // Adding a link a second time leaves the list at four entries.
    EXPECT_EQ(kObject.AddLink(&akLinks[1]), 1);
    EXPECT_EQ(kObject.GetLinks().size(), 4u);

    kObject.RemoveLink(&akLinks[1]);
    RecordingLink kStranger;
    // Removing a link that was never added changes nothing.
    kObject.RemoveLink(&kStranger);
    const std::vector<CAppLinkObjectBase*> kExpected = {&akLinks[0], &akLinks[2], &akLinks[3]};
    EXPECT_EQ(kObject.GetLinks(), kExpected);

    kObject.NotifyLinks(1, 2, 3);
    EXPECT_EQ(akLinks[0].m_iSum, 6);
    EXPECT_EQ(akLinks[1].m_iSum, 0);
    EXPECT_EQ(akLinks[3].m_iSum, 6);
}

TEST(GameObjectLinksTest, DeletedLinksUnregisterAndCopyTheUsableFlag)
{
    CAppNormalActionObject kAction(3);
    // The flag is set before the link exists, so the link can only have taken it over when it was
    // made.
    kAction.SetUsable(false);
    std::unique_ptr<CAppLinkObjectBase> spLink(kAction.CreateAndAddLink());
    ASSERT_NE(spLink, nullptr);
    EXPECT_EQ(spLink->GetObjectKind(), GOK_LINK_NORMAL_ACTION);
    EXPECT_FALSE(spLink->IsUsable());
    EXPECT_EQ(kAction.GetLinks().size(), 1u);
    spLink.reset();
    EXPECT_TRUE(kAction.GetLinks().empty());
    // Classes without a link make none.
    CAppPassiveSkillObject kPassive(2, 0);
    // The link is declared after its object and is therefore destroyed first, while the object it
    // unregisters from still exists.
    std::unique_ptr<CAppLinkObjectBase> spSkillLink(kPassive.CreateAndAddLink());
    EXPECT_EQ(spSkillLink->GetObjectKind(), GOK_LINK_SKILL);
}

TEST(GameObjectLinksTest, SkillLinkTimersCountDownAndRepeat)
{
    CAppActiveSkillObject kSkill(2, 0);
    std::unique_ptr<CAppLinkObjectBase> spLink(kSkill.CreateAndAddLink());
    CAppLinkSkill* pkLink = NiCastTo<CAppLinkSkill>(spLink.get());
    ASSERT_NE(pkLink, nullptr);
    // The timer is set on the skill after the link was made, and the link has to receive it.
    kSkill.SetRepeatTimer(2.0f, 0.0f);
    float fTotal, fElapsed;
    for (int32_t i = 1; i <= 4; i++)
    {
        pkLink->Update(0.0f, 0.5f);
        pkLink->GetTimers().Get(2, fTotal, fElapsed);
        EXPECT_EQ(fTotal, 2.0f);
        // The elapsed time reads 0.5, 1.0 and 1.5; the fourth step reaches the total of 2.0 and
        // starts again at 0.
        EXPECT_EQ(fElapsed, i < 4 ? 0.5f * float(i) : 0.0f) << "frame " << i;
    }
    kSkill.SetLinkToggle(true);
    EXPECT_TRUE(pkLink->GetToggle());
}

class ConsumableLinkTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running without tables.
    void SetUp() override { ASSERT_TRUE(m_kTables.IsLoaded()); }
    void TearDown() override { CAppItemFactory::DestroyInstance(); }
    std::unique_ptr<CAppItemBase> Stack(uint16_t usSerial, int32_t iAmount)
    {
        return std::unique_ptr<CAppItemBase>(
            CAppItemFactory::GetInstance()->CreateItem(usSerial, 0, item_tbl_consume, 2, nullptr, 0, iAmount, 0));
    }

    // Members are built in the order of declaration, and the tables need the folder's path.
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    ItemSkillTestServices m_kServices;
};

TEST_F(ConsumableLinkTest, LinkFollowsAnyStackOfItsTypeUntilNoneIsLeft)
{
    std::unique_ptr<CAppItemBase> spFirst = Stack(1, 3);
    std::unique_ptr<CAppItemBase> spSecond = Stack(2, 4);
    m_kServices.m_kBag = {spFirst.get(), spSecond.get()};
    std::unique_ptr<CAppLinkObjectBase> spLink(spFirst->CreateAndAddLink());
    auto* pkLink = NiCastTo<CAppLinkConsumItem>(spLink.get());
    ASSERT_NE(pkLink, nullptr);
    // The total covers both stacks in the bag, 3 + 4, not just the stack the link was made from.
    EXPECT_EQ(pkLink->GetTotal(), 7);
    std::unique_ptr<CAppIconData> spIcon(pkLink->CreateIcon());
    ASSERT_NE(spIcon, nullptr);
    EXPECT_EQ(spIcon->m_uiCount, 7u);

    // The first stack is used up: the link works on through the second.
    spFirst->RemoveLink(pkLink);
    m_kServices.m_kBag = {spSecond.get()};
    spFirst.reset();
    pkLink->OnLinkedObjectChanged(0, 4, 0);
    spIcon.reset(pkLink->CreateIcon());
    ASSERT_NE(spIcon, nullptr);
    EXPECT_EQ(spIcon->m_uiCount, 4u);
    EXPECT_TRUE(pkLink->MatchesIcon(spIcon.get()));

    // None left.
    m_kServices.m_kBag.clear();
    EXPECT_EQ(std::unique_ptr<CAppIconData>(pkLink->CreateIcon()), nullptr);
    EXPECT_FALSE(pkLink->MatchesIcon(spIcon.get()));
    m_kServices.m_kBag = {spSecond.get()};
    // The second stack must be in the bag when the link is deleted, because the link finds its
    // stacks there.
    spSecond->AddLink(pkLink);
    spLink.reset();
    // Deleting the link unregistered it from the stacks through the inventory.
    EXPECT_TRUE(spSecond->GetLinks().empty());
    // The services outlive the local stacks, so the bag is emptied before its pointer goes stale.
    m_kServices.m_kBag.clear();
}
