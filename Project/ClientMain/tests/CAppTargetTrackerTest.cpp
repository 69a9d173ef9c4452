// The hovered-object tracker: cursors by object kind and world, the brightened model and the head display while
// hovered, what leaving restores, and forgetting an object the registry loses. The input controller's hover pick
// feeds it.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppActorHeadInfo.h"
#include "CAppAvatarActor.h"
#include "CAppClientItemSkillLinks.h"
#include "CAppClientObjectLinks.h"
#include "CAppClientObjectOptionLinks.h"
#include "CAppClientObjectSkillWindowLinks.h"
#include "CAppClientObjectTargetLinks.h"
#include "CAppCollisionMesh.h"
#include "CAppGroundObject.h"
#include "CAppInputController.h"
#include "CAppMonsterActor.h"
#include "CAppNPCActor.h"
#include "CAppObjectRegistry.h"
#include "CAppStageManager.h"
#include "CAppTargetTracker.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "RegisteredTestObjects.h"
#include "winuser_msg.h"

namespace
{
// One object answers for four service interfaces, so a single pointer serves the Set calls of
// SetUp. The tests steer the answers through the public fields, while the name option is fixed at
// false: a name that shows therefore comes from the hover or from the selected target, not from
// the options.
class TrackerLinks : public CAppClientItemSkillLinks,
                     public CAppClientObjectTargetLinks,
                     public CAppClientObjectOptionLinks,
                     public CAppClientObjectSkillWindowLinks
{
public:
    CAppObjectBase* GetTargetObject() override { return m_pkTarget; }
    bool SkillWindowHasSelectedSkill() override { return m_bSkill; }
    bool IsBonusSkillQuizRunning() override { return m_bQuiz; }
    bool GetNameOption(const char*) override { return false; }

    CAppObjectBase* m_pkTarget = nullptr;
    bool m_bSkill = false;
    bool m_bQuiz = false;
};

// What the next pick hits; null stands for the ground.
CAppObjectBase* g_pkPicked = nullptr;
// Stands in for the controller's pick function. It leaves the position argument as it was and
// ignores both flags, so the result depends on g_pkPicked alone.
int32_t PickPicked(NiVector3&, CAppObjectBase*& pkObject, bool, bool)
{
    pkObject = g_pkPicked;
    return g_pkPicked ? CAppCollisionMesh::ePickObject : CAppCollisionMesh::ePickGround;
}

// Four registered objects with the ids 1 to 4: avatar, monster, merchant and ground item. The
// avatar and the merchant share camp 1 and the monster has camp 2, which is what makes it hostile
// in the cursor table.
class TargetTrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppClientObjectLinks::Install();
        // Set after the Install above, so that m_kLinks has the last word in these slots.
        CAppObjectSkillWindowServices::Set(&m_kLinks);
        CAppObjectOptionServices::Set(&m_kLinks);
        CAppObjectTargetServices::Set(&m_kLinks);
        SetItemSkillServices(&m_kLinks);
        CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
        m_pkAvatar = Add(std::make_unique<CAppAvatarActor>(1));
        // Add returns the base pointer, hence the cast back to the type that was just built.
        static_cast<CAppAvatarActor*>(m_pkAvatar)->SetCampValues(1, 0);
        SetAvatarObjectID(1);
        SetAvatar(m_pkAvatar);
        m_pkMonster = Add(std::make_unique<CAppMonsterActor>(2));
        static_cast<CAppActorBase*>(m_pkMonster)->SetCamp(2, 0);
        m_pkMerchant = Add(std::make_unique<CAppNPCActor>(3, obj_tbl_merchant));
        static_cast<CAppActorBase*>(m_pkMerchant)->SetCamp(1, 0);
        m_pkItem = Add(std::make_unique<CAppGroundObject>(4, obj_tbl_dropitem));
        m_pkTracker = CAppTargetTracker::GetInstance();
        // The tracker is a singleton that TearDown does not destroy, so each test starts by
        // clearing what it may still hold.
        m_pkTracker->Clear();
    }
    void TearDown() override
    {
        // The tracker lets go first, while the hovered object and the services it may ask still
        // exist; the objects go next, then the singletons and the links.
        m_pkTracker->Clear();
        SetAvatar(nullptr);
        SetAvatarObjectID(0xFFFFFFFFu);
        m_kObjects.Clear();
        CAppObjectRegistry::DestroyInstance();
        CAppStageManager::DestroyInstance();
        SetItemSkillServices(nullptr);
        CAppObjectSkillWindowServices::Set(nullptr);
        CAppObjectOptionServices::Set(nullptr);
        CAppObjectTargetServices::Set(nullptr);
        CAppClientObjectLinks::Uninstall();
    }

    // Registered, with a head display and one lit material under its node.
    template <class T> CAppObjectBase* Add(std::unique_ptr<T> spObject)
    {
        // The raw pointer is taken before the move at the end, which empties spObject. The ambient
        // channels are picked for the hover factor of 1.5: red 0.4 becomes 0.6, while blue 0.8
        // would become 1.2 and meets the cap of 1.0.
        CAppObjectBase* pkObject = spObject.get();
        pkObject->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        NiNode* pkPart = new NiNode(0);
        NiMaterialProperty* pkMaterial = new NiMaterialProperty;
        pkMaterial->SetAmbientColor(NiColor(0.4f, 0.5f, 0.8f));
        pkPart->AddRenderProperty(pkMaterial);
        pkObject->GetNode()->AddChildNode(pkPart);
        // The map holds its own reference to the material, so a test can read the colour without
        // searching the node tree.
        m_kMaterials[pkObject] = pkMaterial;
        pkObject->CreateHeadInfo();
        return m_kObjects.Add(std::move(spObject));
    }
    // Only for objects made by Add: operator[] would insert a null reference for an unknown
    // pointer, and the call would then go through it.
    NiColor Ambient(CAppObjectBase* pkObject) { return m_kMaterials[pkObject]->GetAmbientColor(); }

    TrackerLinks m_kLinks;
    std::map<CAppObjectBase*, NiRefPtr<NiMaterialProperty>> m_kMaterials;
    RegisteredTestObjects m_kObjects;
    CAppObjectBase* m_pkAvatar = nullptr;
    CAppObjectBase* m_pkMonster = nullptr;
    CAppObjectBase* m_pkMerchant = nullptr;
    CAppObjectBase* m_pkItem = nullptr;
    CAppTargetTracker* m_pkTracker = nullptr;
};

// Each row sets the world and the two window answers, hovers one object and compares the cursor
// number. The rows share one tracker, so each must start from a cleared one.
TEST_F(TargetTrackerTest, CursorByObjectKindWorldAndSkill)
{
    struct Case
    {
        const char* m_pcName;
        int m_iObject; // 0 monster, 1 merchant, 2 ground item
        int32_t m_iWorld;
        bool m_bSkill;
        bool m_bQuiz;
        uint32_t m_uiCursor;
    };
    const Case akCases[] = {
        {"hostile monster on land", 0, eWorldLand, false, false, 1},
        {"friendly merchant", 1, eWorldLand, false, false, 2},
        {"ground item", 2, eWorldLand, false, false, 3},
        {"skill selected on land, merchant", 1, eWorldLand, true, false, 7},
        {"skill selected on land, item", 2, eWorldLand, true, false, 7},
        {"quiz on land", 0, eWorldLand, false, true, 9},
        {"skill selected at sea, item keeps its own", 2, eWorldSea, true, false, 3},
        {"monster at sea leaves the cursor", 0, eWorldSea, true, false, 0},
    };
    CAppObjectBase* apkObjects[] = {m_pkMonster, m_pkMerchant, m_pkItem};
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        // Without this the last row would prove nothing: the row before it ends with cursor 3, and
        // the monster at sea is expected to show 0.
        m_pkTracker->Clear();
        CAppStageManager::GetInstance()->SetWorldType(kCase.m_iWorld);
        m_kLinks.m_bSkill = kCase.m_bSkill;
        m_kLinks.m_bQuiz = kCase.m_bQuiz;
        m_pkTracker->SetHovered(apkObjects[kCase.m_iObject]);
        EXPECT_EQ(m_pkTracker->GetHoveredId(), int32_t(apkObjects[kCase.m_iObject]->GetObjectID()));
        EXPECT_EQ(m_pkTracker->GetLastCursor(), kCase.m_uiCursor);
    }
}

// The first hover shows that the set-up works with an avatar, so the later refusal can only come
// from the missing one.
TEST_F(TargetTrackerTest, NothingWithoutAnAvatar)
{
    m_pkTracker->SetHovered(m_pkMonster);
    EXPECT_EQ(m_pkTracker->GetLastCursor(), 1u);
    m_pkTracker->Clear();
    SetAvatar(nullptr);
    m_pkTracker->SetHovered(m_pkMonster);
    EXPECT_EQ(m_pkTracker->GetHoveredId(), -1);
    // Clear has already put the material at NORMAL_AMBIENT; a hover that got through would have
    // raised it by half again.
    EXPECT_FLOAT_EQ(Ambient(m_pkMonster).r, CAppObjectBase::NORMAL_AMBIENT);
}

TEST_F(TargetTrackerTest, HoverBrightensOnceAndLeavingRestores)
{
    m_pkTracker->SetHovered(m_pkMonster);
    const NiColor kLit = Ambient(m_pkMonster);
    // 0.4 x 1.5. A second brightening would give 0.9, which the repeated hover below rules out.
    EXPECT_FLOAT_EQ(kLit.r, 0.6f);
    EXPECT_FLOAT_EQ(kLit.b, 1.0f); // 0.8 x 1.5 capped
    EXPECT_TRUE(m_pkMonster->GetHeadInfo()->IsNameShown());

    // Moving within the same object changes nothing.
    m_pkTracker->SetHovered(m_pkMonster);
    EXPECT_FLOAT_EQ(Ambient(m_pkMonster).r, 0.6f);

    // To the ground: colours and the name display as the options say, cursor 0.
    m_pkTracker->SetHovered(nullptr);
    EXPECT_EQ(m_pkTracker->GetHoveredId(), -1);
    // Leaving writes the fixed normal ambient, not the 0.4 the material had before the hover.
    EXPECT_FLOAT_EQ(Ambient(m_pkMonster).r, CAppObjectBase::NORMAL_AMBIENT);
    EXPECT_FALSE(m_pkMonster->GetHeadInfo()->IsNameShown());
    EXPECT_EQ(m_pkTracker->GetLastCursor(), 0u);

    // Another object: the first stays restored while the second is lit.
    m_pkTracker->SetHovered(m_pkMerchant);
    // Straight from one object to the other, with no ground between: the change itself has to
    // restore the merchant.
    m_pkTracker->SetHovered(m_pkItem);
    EXPECT_FLOAT_EQ(Ambient(m_pkMerchant).r, CAppObjectBase::NORMAL_AMBIENT);
    EXPECT_FLOAT_EQ(Ambient(m_pkItem).r, 0.6f);
    EXPECT_TRUE(m_pkTracker->IsHovered(m_pkItem));
    EXPECT_FALSE(m_pkTracker->IsHovered(m_pkMerchant));
}

// The target is chosen before the hover. After leaving, the name stays although the name option is
// false, but the brightening still goes, so the two are restored by separate rules.
TEST_F(TargetTrackerTest, SelectedTargetKeepsItsNameAndHighlight)
{
    m_kLinks.m_pkTarget = m_pkMonster;
    m_pkTracker->SetHovered(m_pkMonster);
    EXPECT_TRUE(m_pkMonster->GetHeadInfo()->IsHighlightShown());
    m_pkTracker->SetHovered(nullptr);
    EXPECT_TRUE(m_pkMonster->GetHeadInfo()->IsNameShown());
    EXPECT_FLOAT_EQ(Ambient(m_pkMonster).r, CAppObjectBase::NORMAL_AMBIENT);
}

TEST_F(TargetTrackerTest, DestroyedHoveredObjectIsForgotten)
{
    m_pkTracker->SetHovered(m_pkMerchant);
    EXPECT_EQ(m_pkTracker->GetLastCursor(), 2u);
    // Only the registry is told; the test does not call Clear or SetHovered, so the tracker has to
    // learn of the loss from there.
    CAppObjectRegistry::GetInstance()->Unregister(m_pkMerchant->GetObjectID());
    EXPECT_EQ(m_pkTracker->GetHoveredId(), -1);
    EXPECT_FALSE(m_pkTracker->IsHovered(m_pkMerchant));
    // Nothing is left to restore: the next hover starts clean.
    m_pkTracker->SetHovered(m_pkMonster);
    EXPECT_EQ(m_pkTracker->GetHoveredId(), 2);
}

TEST_F(TargetTrackerTest, InputControllerHoverFeedsTheTracker)
{
    CAppInputController::SetPickFunction(&PickPicked);
    CAppInputController* pkInput = CAppInputController::GetInstance();
    g_pkPicked = m_pkMonster;
    // The message carries position 0, 0, which does not matter because PickPicked ignores where
    // the mouse is.
    pkInput->HandleMessage(nullptr, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(m_pkTracker->GetHoveredId(), 2);
    EXPECT_EQ(m_pkTracker->GetLastCursor(), 1u);
    g_pkPicked = nullptr;
    pkInput->HandleMessage(nullptr, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(m_pkTracker->GetHoveredId(), -1);
    // The controller goes before its pick function is taken away, so no instance is left without
    // one.
    CAppInputController::DestroyInstance();
    CAppInputController::SetPickFunction(nullptr);
}
} // namespace
