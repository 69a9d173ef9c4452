// How a player character is dressed: weapons by weapon kind with their motion class and fire points, the glow of
// upgraded weapons, weapon sets and their off hands, the robe that hides the body and the background reloads that
// bring back what it covered. On the generated data tables (FactoryFixture), with small node trees as models.
#include <cstring>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "CAppActorModelInstance.h"
#include "CAppAvatarActor.h"
#include "CAppCommandBase.h"
#include "CAppCommandQueue.h"
#include "CAppEquipAppearance.h"
#include "CAppItemModelResourceManager.h"
#include "CAppObjectCommandQueue.h"
#include "FactoryFixture.h"
#include "ItemModelFixtures.h"
#include "NiEngineAlloc.h"
#include "NiGeomMorpherController.h"
#include "NiMorphData.h"
#include "NiSortAdjustNode.h"
#include "NiStringExtraData.h"
#include "NiTriShape.h"

namespace equiplook
{
class ReloadCommand : public CAppCommandBase
{
public:
    ReloadCommand(int32_t iSlot, int32_t iKind, int32_t iIndex) : m_iSlot(iSlot), m_iKind(iKind), m_iIndex(iIndex) {}
    CAppCommandBase* Clone() const override { return new ReloadCommand(m_iSlot, m_iKind, m_iIndex); }
    int32_t Execute() override { return 0; }
    int32_t m_iSlot;
    int32_t m_iKind;
    int32_t m_iIndex;
};

class LookServices : public RecordingObjectServices
{
public:
    NiRefPtr<NiAVObject> GetEffectModel(const char* pcFile) override
    {
        m_kGlowFiles.push_back(pcFile);
        NiRefPtr<NiNode> spGlow = new NiNode(0);
        spGlow->SetName(pcFile);
        return NiRefPtr<NiAVObject>(spGlow.Get());
    }
    CAppCommandBase* CreateEquipCommand(uint32_t, int32_t iKind, int32_t iIndex, int32_t, int32_t, int32_t iSlot,
                                        int16_t) override
    {
        m_kReloads.push_back(iSlot);
        return new ReloadCommand(iSlot, iKind, iIndex);
    }
    std::vector<std::string> m_kGlowFiles;
    std::vector<int32_t> m_kReloads;
};

NiRefPtr<NiNode> Named(const char* pcName, std::initializer_list<NiAVObject*> kChildren = {})
{
    NiRefPtr<NiNode> spNode = new NiNode(0);
    spNode->SetName(pcName);
    for (NiAVObject* pkChild : kChildren)
        spNode->AddChildNode(pkChild);
    return spNode;
}

// One triangle: the geometry a part model carries (parts move their geometry, not their plain nodes).
NiAVObject* Mesh(const char* pcName)
{
    return MakeTriangle(pcName, NiVector3(0.0f, 0.0f, 0.0f), NiVector3(10.0f, 0.0f, 0.0f),
                        NiVector3(0.0f, 10.0f, 0.0f));
}

bool HasChild(NiNode* pkNode, const NiAVObject* pkChild)
{
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i)
        if (pkNode->GetAt(i) == pkChild)
            return true;
    return false;
}
} // namespace equiplook
using namespace equiplook;

class EquipAppearanceTest : public FactoryFixture
{
protected:
    void SetUp() override
    {
        FactoryFixture::SetUp();
        InstallObjectServices(&m_kLook);
        m_pkUser = NewUser(21);
        m_spBody = Named("body", {Named("head_item"), Named("Bip01 HeadNub")});
        m_kAppearance.SetOwner(m_pkUser);
        m_kAppearance.BindModel(m_spBody, 0.0f);
    }
    void TearDown() override
    {
        CAppCommandQueue::DestroyInstance();
        CAppObjectCommandQueue::DestroyInstance();
        CAppItemModelResourceManager::DestroyInstance();
        delete m_pkUser;
        FactoryFixture::TearDown();
    }
    // The equipment record (kind, index) gets a weapon-type letter ("DSTBPRACF" are weapon kinds 0-8).
    static void SetWeaponLetter(int32_t iKind, uint16_t usIndex, char cLetter)
    {
        auto* pkRecord = const_cast<CAppEquipItemRecord*>(reinterpret_cast<const CAppEquipItemRecord*>(
            CAppDataTableManager::GetInstance()->GetItemRecord(iKind, usIndex)));
        ASSERT_NE(pkRecord, nullptr);
        std::memset(pkRecord->m_acWeaponType, 0, sizeof(pkRecord->m_acWeaponType));
        pkRecord->m_acWeaponType[0] = cLetter;
    }
    NiNode* Part(int32_t iNode) const { return m_kAppearance.GetPartNode(iNode); }

    LookServices m_kLook;
    CAppUserActor* m_pkUser = nullptr;
    NiRefPtr<NiNode> m_spBody;
    CAppEquipAppearance m_kAppearance;
};

TEST_F(EquipAppearanceTest, WeaponKindsGoToTheirHandNodesWithTheirMotionClass)
{
    struct Case
    {
        char cLetter;
        int32_t iNode;
        int32_t iMotionClass;
    };
    const Case akCases[] = {
        {'D', CAppEquipAppearance::NODE_R_HAND, 1000},        {'S', CAppEquipAppearance::NODE_R_HAND, 2000},
        {'T', CAppEquipAppearance::NODE_R_HAND, 3000},        {'P', CAppEquipAppearance::NODE_R_HAND_PISTOL, 5000},
        {'R', CAppEquipAppearance::NODE_R_HAND_PISTOL, 6000}, {'A', CAppEquipAppearance::NODE_L_HAND, 8000},
        {'C', CAppEquipAppearance::NODE_CARIAD, 4000},        {'F', CAppEquipAppearance::NODE_R_HAND, 0},
    };
    for (const Case& kCase : akCases)
    {
        SetWeaponLetter(4, 0, kCase.cLetter);
        NiRefPtr<NiNode> spFire = Named("fire1");
        NiRefPtr<NiNode> spWeapon = Named("weapon", {spFire});
        m_pkUser->SetWeaponCode(-1);
        m_kAppearance.SetSlotItem(4, 4, 0, spWeapon, 0);
        EXPECT_TRUE(HasChild(Part(kCase.iNode), spWeapon)) << kCase.cLetter;
        EXPECT_EQ(m_pkUser->GetWeaponCode(), kCase.iMotionClass) << kCase.cLetter;
        EXPECT_TRUE(m_kAppearance.IsActiveWeaponKind(std::string("DSTBPRACF").find(kCase.cLetter)));
        // Only the firearms name fire points: the right hand is attach point 8.
        const bool bFirearm = kCase.cLetter == 'P' || kCase.cLetter == 'R';
        EXPECT_EQ(m_pkUser->GetAttachNode(8), bFirearm ? spFire.Get() : nullptr) << kCase.cLetter;
        // Every other weapon node was emptied.
        for (int32_t iNode : {6, 7, 8, 11})
        {
            if (iNode != kCase.iNode)
            {
                EXPECT_EQ(Part(iNode)->GetChildCount(), 0u) << kCase.cLetter << " node " << iNode;
            }
        }
        EXPECT_EQ(Part(CAppEquipAppearance::NODE_L_HAND_PISTOL)->GetChildCount(), kCase.cLetter == 'P' ? 1u : 0u);
    }

    // Two pistols: the clone in the left hand, its "fire1" the left attach point 9.
    SetWeaponLetter(4, 0, 'P');
    NiRefPtr<NiNode> spPistol = Named("pistol", {Named("fire1")});
    m_kAppearance.SetSlotItem(4, 4, 0, spPistol, 0);
    NiNode* pkLeft = Part(CAppEquipAppearance::NODE_L_HAND_PISTOL);
    ASSERT_EQ(pkLeft->GetChildCount(), 1u);
    NiAVObject* pkClone = pkLeft->GetAt(0);
    EXPECT_NE(pkClone, spPistol.Get());
    ASSERT_NE(m_pkUser->GetAttachNode(9), nullptr);
    EXPECT_EQ(m_pkUser->GetAttachNode(9)->GetParent(), pkClone);
    EXPECT_EQ(m_pkUser->GetAttachNode(8)->GetParent(), spPistol.Get());

    // Taking the weapon off clears the nodes, the fire points and the motion class.
    m_kAppearance.RemoveSlotItem(4);
    EXPECT_EQ(pkLeft->GetChildCount(), 0u);
    EXPECT_EQ(Part(CAppEquipAppearance::NODE_R_HAND_PISTOL)->GetChildCount(), 0u);
    EXPECT_EQ(m_pkUser->GetAttachNode(8), nullptr);
    EXPECT_EQ(m_pkUser->GetAttachNode(9), nullptr);
    EXPECT_EQ(m_pkUser->GetWeaponCode(), 0);
    EXPECT_FALSE(m_kAppearance.HasItem(4));
    EXPECT_EQ(m_kAppearance.GetSlot(4)->m_iKind, CAppEquipAppearance::EMPTY_KIND);
}

TEST_F(EquipAppearanceTest, UpgradeLevelsPickTheGlowFile)
{
    struct Case
    {
        int32_t iLevel;
        const char* pcFile; // null: no glow
    };
    const Case akCases[] = {{3, nullptr},
                            {4, "sword_upgrade_1.nif"},
                            {5, "sword_upgrade_1.nif"},
                            {7, "sword_upgrade_2.nif"},
                            {8, "sword_upgrade_3.nif"},
                            {9, "sword_upgrade_4.nif"},
                            {10, "sword_upgrade_5.nif"},
                            {11, nullptr}};
    SetWeaponLetter(4, 0, 'S');
    for (const Case& kCase : akCases)
    {
        m_kLook.m_kGlowFiles.clear();
        NiRefPtr<NiNode> spSword = Named("sword");
        m_kAppearance.SetSlotItem(4, 4, 0, spSword, kCase.iLevel << 8);
        NiNode* pkHand = Part(CAppEquipAppearance::NODE_R_HAND);
        NiAVObject* pkGlow = pkHand->FindObjectNamed(NiInternedString("upgrade_effect"));
        if (!kCase.pcFile)
        {
            EXPECT_TRUE(m_kLook.m_kGlowFiles.empty()) << kCase.iLevel;
            EXPECT_EQ(pkGlow, nullptr) << kCase.iLevel;
            EXPECT_TRUE(HasChild(pkHand, spSword)) << kCase.iLevel;
            continue;
        }
        EXPECT_EQ(m_kLook.m_kGlowFiles, std::vector<std::string>{kCase.pcFile});
        ASSERT_NE(pkGlow, nullptr) << kCase.iLevel;
        EXPECT_EQ(pkGlow->GetParent(), pkHand);
        // The weapon itself moved under a sort-adjust node beside its glow.
        EXPECT_EQ(pkHand->GetChildCount(), 2u);
        auto* pkSort = NiCastTo<NiSortAdjustNode>(spSword->GetParent());
        ASSERT_NE(pkSort, nullptr);
        EXPECT_EQ(pkSort->GetParent(), pkHand);
    }
    // A shield glows with the "shild" family on its own node.
    m_kLook.m_kGlowFiles.clear();
    NiRefPtr<NiNode> spShield = Named("shield_model");
    m_kAppearance.SetSlotItem(5, 7, 0, spShield, 6 << 8);
    EXPECT_EQ(m_kLook.m_kGlowFiles, std::vector<std::string>{"shild_upgrade_2.nif"});
}

TEST_F(EquipAppearanceTest, OffHandsShowOnlyForTheActiveWeaponSet)
{
    NiNode* pkShieldNode = Part(CAppEquipAppearance::NODE_SHIELD);
    NiRefPtr<NiNode> spFirst = Named("first_shield");
    NiRefPtr<NiNode> spSecond = Named("second_shield");
    ASSERT_EQ(m_kAppearance.GetActiveWeaponSet(), 4);
    m_kAppearance.SetSlotItem(5, 7, 0, spFirst, 0);
    // The second set's off hand is only recorded.
    m_kAppearance.SetSlotItem(7, 7, 1, spSecond, 0);
    EXPECT_TRUE(HasChild(pkShieldNode, spFirst));
    EXPECT_EQ(pkShieldNode->GetChildCount(), 1u);
    EXPECT_TRUE(m_kAppearance.HasItem(7));
    m_kAppearance.RemoveSlotItem(7);
    EXPECT_TRUE(HasChild(pkShieldNode, spFirst));

    // Selecting a set shows its own hands: the second set has a sword and no shield now.
    SetWeaponLetter(4, 1, 'S');
    NiRefPtr<NiNode> spSword = Named("sword");
    m_kAppearance.SetSlotItem(6, 4, 1, spSword, 0);
    EXPECT_EQ(Part(CAppEquipAppearance::NODE_R_HAND)->GetChildCount(), 0u);
    m_kAppearance.SelectWeaponSet(6);
    EXPECT_TRUE(HasChild(Part(CAppEquipAppearance::NODE_R_HAND), spSword));
    EXPECT_EQ(m_pkUser->GetWeaponCode(), 2000);
    EXPECT_EQ(pkShieldNode->GetChildCount(), 0u);
    m_kAppearance.SelectWeaponSet(4);
    EXPECT_TRUE(HasChild(pkShieldNode, spFirst));
    EXPECT_EQ(Part(CAppEquipAppearance::NODE_R_HAND)->GetChildCount(), 0u);
    EXPECT_EQ(m_pkUser->GetWeaponCode(), 0);
}

TEST_F(EquipAppearanceTest, ARobeHidesTheBodyAndItsRemovalReloadsWhatItCovered)
{
    // A hat that replaces the hair, and a glove.
    NiRefPtr<NiNode> spHatHair = Named("hair", {Mesh("hat_mesh")});
    NiRefPtr<NiNode> spHat = Named("hat", {spHatHair});
    m_kAppearance.SetSlotItem(0, 0, 2, spHat, 0);
    NiNode* pkHair = Part(CAppEquipAppearance::NODE_HAIR);
    EXPECT_NE(pkHair->FindObjectNamed(NiInternedString("hat_mesh")), nullptr);

    NiRefPtr<NiNode> spDummy = Named("Dummy01");
    spDummy->AddExtraData(NiInternedString("UserPropBuffer"), new NiStringExtraData(NiInternedString("x NOHAIR")));
    NiRefPtr<NiNode> spRobe = Named("robe_model", {spDummy, Named("robe", {Mesh("robe_mesh")})});
    m_kAppearance.SetSlotItem(11, 11, 0, spRobe, 0);
    EXPECT_TRUE(m_kAppearance.IsRobeHidingBody());
    EXPECT_EQ(pkHair->GetChildCount(), 0u);
    EXPECT_NE(Part(CAppEquipAppearance::NODE_ROBE)->FindObjectNamed(NiInternedString("robe_mesh")), nullptr);
    for (int32_t iSlot : {1, 2, 3, 10})
        EXPECT_FALSE(m_kAppearance.GetSlot(iSlot)->m_bVisible) << iSlot;

    // Gloves under the robe are only recorded.
    NiRefPtr<NiNode> spGlove = Named("glove_model", {Named("glove", {Mesh("glove_mesh")})});
    m_kAppearance.SetSlotItem(3, 3, 4, spGlove, 0);
    EXPECT_EQ(Part(CAppEquipAppearance::NODE_GLOVE)->GetChildCount(), 0u);
    EXPECT_TRUE(m_kAppearance.HasItem(3));

    // Off comes the robe: the hat and the gloves come back through the object queue's low lane (not the local
    // player), the empty body slots take their default parts at once.
    m_kAppearance.RemoveSlotItem(11);
    EXPECT_FALSE(m_kAppearance.IsRobeHidingBody());
    EXPECT_EQ(m_kLook.m_kReloads, (std::vector<int32_t>{3, 0}));
    CAppObjectCommandQueue* pkLow = CAppObjectCommandQueue::GetInstance();
    ASSERT_EQ(pkLow->GetLowCount(), 2u);
    auto* pkFirst = static_cast<ReloadCommand*>(pkLow->PeekLow());
    EXPECT_EQ(pkFirst->m_iKind, 3);
    EXPECT_EQ(pkFirst->m_iIndex, 4);
    EXPECT_FALSE(m_kAppearance.HasItem(3)); // forgotten until the command runs
    EXPECT_EQ(Part(CAppEquipAppearance::NODE_ROBE)->GetChildCount(), 0u);
    for (int32_t iSlot : {1, 2, 3, 10})
        EXPECT_TRUE(m_kAppearance.GetSlot(iSlot)->m_bVisible) << iSlot;
    EXPECT_FALSE(m_kAppearance.HasItem(11));
}

TEST_F(EquipAppearanceTest, ARobeWithoutNoHairKeepsTheHairAndTheLocalPlayerReloadsOnLaneZero)
{
    CAppAvatarActor* pkAvatar = new CAppAvatarActor(21 + 1);
    pkAvatar->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    SetAvatar(pkAvatar);
    NiRefPtr<NiNode> spHair = Named("own_hair");
    Part(CAppEquipAppearance::NODE_HAIR)->AddChildNode(spHair);
    NiRefPtr<NiNode> spDummy = Named("Dummy01");
    spDummy->AddExtraData(NiInternedString("UserPropBuffer"), new NiStringExtraData(NiInternedString("plain")));
    m_kAppearance.SetSlotItem(11, 11, 0, Named("robe_model", {spDummy, Named("robe")}), 0);
    EXPECT_FALSE(m_kAppearance.IsRobeHidingBody());
    EXPECT_TRUE(HasChild(Part(CAppEquipAppearance::NODE_HAIR), spHair));

    // A robe model without the buffer does nothing at all.
    CAppEquipAppearance kBare;
    kBare.BindModel(Named("bare"), 0.0f);
    kBare.SetSlotItem(11, 11, 0, Named("robe_model", {Named("robe", {Mesh("robe_mesh")})}), 0);
    EXPECT_EQ(kBare.GetPartNode(CAppEquipAppearance::NODE_ROBE)->GetChildCount(), 0u);

    m_kAppearance.SetSlotItem(2, 2, 3, Named("pants"), 0);
    m_kAppearance.QueueSlotReload(pkAvatar->GetObjectID(), 2, 0, 2, 0, 3);
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    EXPECT_EQ(pkQueue->GetQueue(pkQueue->GetWriteIndex(), 0).GetSize(), 1u);
    EXPECT_EQ(CAppObjectCommandQueue::GetInstance()->GetLowCount(), 0u);
    // An empty slot or one outside the table posts nothing.
    for (int32_t iSlot : {2, -1, 18})
        m_kAppearance.QueueSlotReload(pkAvatar->GetObjectID(), 2, 0, iSlot, 0, 3);
    EXPECT_EQ(pkQueue->GetQueue(pkQueue->GetWriteIndex(), 0).GetSize(), 1u);
    SetAvatar(nullptr);
    delete pkAvatar;
}

namespace equiplook
{
// A triangle named as given whose morph controller has iTargets targets of three vertices.
NiRefPtr<NiTriShape> MorphedTriangle(const char* pcName, uint32_t uiTargets)
{
    NiRefPtr<NiTriShape> spShape =
        MakeTriangle(pcName, NiVector3(0.0f, 0.0f, 0.0f), NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 1.0f, 0.0f));
    NiRefPtr<NiMorphData> spData = new NiMorphData;
    spData->SetTargets(uiTargets, 3);
    NiRefPtr<NiGeomMorpherController> spMorph = new NiGeomMorpherController;
    spMorph->SetMorphData(spData, false);
    spMorph->SetTarget(spShape);
    return spShape;
}

uint32_t MorphTargets(NiAVObject* pkObject)
{
    const auto* pkMorph =
        pkObject
            ? static_cast<NiGeomMorpherController*>(pkObject->GetController(NiGeomMorpherController::ms_kTypeRecord))
            : nullptr;
    return pkMorph && pkMorph->GetMorphData() ? pkMorph->GetMorphData()->GetNumTargets() : 0;
}
} // namespace equiplook

TEST_F(EquipAppearanceTest, ANewFaceGivesTheBodysEyelidsItsMorphTargets)
{
    // The face part 2 of the wearer's class and sex carries a right eyelid of four targets; the left is missing.
    CAppItemModelResourceManager::DestroyInstance();
    ASSERT_TRUE(ItemModelFixtures::WriteItemFolder());
    NiRefPtr<NiNode> spFaceModel = ItemModelFixtures::MakeModel("face_model", {"hmm_face"});
    spFaceModel->AddChildNode(MorphedTriangle("r_eyelid", 4));
    const int32_t iClass = m_pkUser->GetClassInfo().GetClassCode();
    const int32_t iSex = m_pkUser->GetClassInfo().GetSex();
    ASSERT_TRUE(ItemModelFixtures::WriteModel(
        ItemModelFixtures::Native(CAppItemModelResourceManager::GetBodyPartPath(iClass, iSex, 1, 2)), spFaceModel));
    CAppItemModelResourceManager::GetInstance();

    // The body's eyelid nodes each hold a one-target mesh.
    NiRefPtr<NiNode> spRight = Named("r_eyelid", {MorphedTriangle("eyelid_r_mesh", 1)});
    NiRefPtr<NiNode> spLeft = Named("l_eyelid", {MorphedTriangle("eyelid_l_mesh", 1)});
    m_spBody->AddChildNode(spRight);
    m_spBody->AddChildNode(spLeft);
    ASSERT_TRUE(m_kAppearance.SetFace(iClass, iSex, 2));
    ASSERT_EQ(spRight->GetArrayCount(), 1u);
    EXPECT_STREQ(spRight->GetAt(0)->GetName().GetString(), "r_eyelid");
    EXPECT_EQ(MorphTargets(spRight->GetAt(0)), 4u);
    EXPECT_STREQ(spLeft->GetAt(0)->GetName().GetString(), "eyelid_l_mesh");
    EXPECT_EQ(MorphTargets(spLeft->GetAt(0)), 1u);
    // A face the tables lack changes nothing.
    EXPECT_FALSE(m_kAppearance.SetFace(iClass, iSex, 9));
    EXPECT_EQ(MorphTargets(spRight->GetAt(0)), 4u);
}

TEST_F(EquipAppearanceTest, AStoredCharactersEntriesAreWornWhenTheirItemModelsLoad)
{
    ASSERT_TRUE(ItemModelFixtures::WriteItemFolder());
    CAppItemModelResourceManager::GetInstance();
    // A character of the selection: a body with its model, an explorer of sex 1.
    CAppUserActor kFigure(30);
    kFigure.SetNode(new NiNode(0));
    kFigure.CreateModel(new CAppActorModelInstance(Named("body", {Named("head_item")}), nullptr), nullptr);
    kFigure.SetBody(1, 2, 0);
    ASSERT_NE(kFigure.GetEquipAppearance(), nullptr);

    // A coat in part slot 1 is worn with its upgrade value; an item without a record is listed but not worn.
    EXPECT_TRUE(kFigure.AttachEquipModel(1, item_tbl_upper, 2, 0x0300));
    const CAppEquipAppearance::Slot* pkCoat = kFigure.GetEquipAppearance()->GetSlot(1);
    EXPECT_TRUE(kFigure.GetEquipAppearance()->HasItem(1));
    ASSERT_TRUE(pkCoat->m_spModel);
    EXPECT_EQ(pkCoat->m_usState, 0x0300);
    EXPECT_FALSE(kFigure.AttachEquipModel(2, item_tbl_lower, 99, 0));
    EXPECT_FALSE(kFigure.GetEquipAppearance()->HasItem(2));
    ASSERT_EQ(kFigure.GetEquipModels().size(), 2u);
    EXPECT_TRUE(kFigure.GetEquipModels()[0].m_bShown);
    EXPECT_FALSE(kFigure.GetEquipModels()[1].m_bShown);

    // A character without a model wears nothing.
    CAppUserActor kBare(31);
    EXPECT_FALSE(kBare.AttachEquipModel(1, item_tbl_upper, 2, 0));
}
