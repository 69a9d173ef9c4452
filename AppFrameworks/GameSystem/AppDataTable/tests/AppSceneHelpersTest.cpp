// The scene-graph tests and the debug marker box of AppMathUtil.
#include "AppMathUtil.h"

#include <gtest/gtest.h>

#include <cmath>

#include "NiActiveProperties.h"
#include "NiAlphaProperty.h"
#include "NiCollisionData.h"
#include "NiColor.h"
#include "NiColorA.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiIntegerExtraData.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiStringExtraData.h"
#include "NiTimeController.h"
#include "NiTriShape.h"
#include "NiWireframeProperty.h"

namespace
{
// A controller that does nothing and answers the transform query as it is told.
class AppSceneTestController : public NiTimeController
{
    NiDeclareTypeRecord(AppSceneTestController, NiTimeController)

        public : explicit AppSceneTestController(bool bChangesTransforms)
        : m_bChangesTransforms(bChangesTransforms)
    {
    }

    void Update(float) override {}
    bool ChangesTransforms() const override { return m_bChangesTransforms; }

private:
    bool m_bChangesTransforms;
};

// root -> middle -> leaf -> below
struct SceneChain
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spMiddle = new NiNode;
    NiRefPtr<NiNode> spLeaf = new NiNode;
    NiRefPtr<NiNode> spBelow = new NiNode;

    SceneChain()
    {
        spRoot->AddChildNode(spMiddle);
        spMiddle->AddChildNode(spLeaf);
        spLeaf->AddChildNode(spBelow);
    }
};

void AddUserProperties(NiAVObject* pkObject, const char* pcText)
{
    ASSERT_TRUE(pkObject->AddExtraData("UserPropBuffer", new NiStringExtraData(pcText)));
}
} // namespace

TEST(AppSceneHelpersTest, TransformControllerOnTheObjectOrAnAncestor)
{
    EXPECT_FALSE(HasTransformController(nullptr));

    SceneChain kNone;
    EXPECT_FALSE(HasTransformController(kNone.spLeaf));

    // A controller that leaves transforms alone does not count, wherever it is.
    SceneChain kOther;
    NiRefPtr<NiTimeController> spStill = new AppSceneTestController(false);
    spStill->SetTarget(kOther.spLeaf);
    EXPECT_FALSE(HasTransformController(kOther.spLeaf));

    // Which object of the chain carries the transform controller, and what the leaf is told: its own and its
    // ancestors' controllers count, its descendants' do not.
    const struct
    {
        int iHolder; // 0 root, 1 middle, 2 leaf, 3 below
        bool bExpected;
    } akCases[] = {{0, true}, {1, true}, {2, true}, {3, false}};
    for (const auto& kCase : akCases)
    {
        SceneChain kChain;
        NiNode* apkNodes[] = {kChain.spRoot, kChain.spMiddle, kChain.spLeaf, kChain.spBelow};
        // A controller that does not move comes first in the chain; the one behind it does.
        NiRefPtr<NiTimeController> spMoves = new AppSceneTestController(true);
        spMoves->SetTarget(apkNodes[kCase.iHolder]);
        NiRefPtr<NiTimeController> spStays = new AppSceneTestController(false);
        spStays->SetTarget(apkNodes[kCase.iHolder]);
        EXPECT_EQ(HasTransformController(kChain.spLeaf), kCase.bExpected) << "holder " << kCase.iHolder;
    }
}

TEST(AppSceneHelpersTest, UserPropertyTextIsSearchedInTheStringDatum)
{
    NiRefPtr<NiNode> spObject = new NiNode;
    EXPECT_FALSE(HasUserProperty(spObject, "NoShadow"));
    AddUserProperties(spObject, "Collision = true\r\nNoShadow\r\n");

    EXPECT_TRUE(HasUserProperty(spObject, "NoShadow"));
    EXPECT_TRUE(HasUserProperty(spObject, "Collision = true"));
    EXPECT_FALSE(HasUserProperty(spObject, "noshadow"));
    EXPECT_FALSE(HasUserProperty(spObject, "Water"));
    EXPECT_FALSE(HasUserProperty(spObject, ""));
    EXPECT_FALSE(HasUserProperty(spObject, nullptr));
    EXPECT_FALSE(HasUserProperty(nullptr, "NoShadow"));

    // Another name, another class of datum under the name, or a datum without text: no user properties.
    NiRefPtr<NiNode> spOtherName = new NiNode;
    ASSERT_TRUE(spOtherName->AddExtraData("UserProps", new NiStringExtraData("NoShadow")));
    EXPECT_FALSE(HasUserProperty(spOtherName, "NoShadow"));
    NiRefPtr<NiNode> spOtherClass = new NiNode;
    ASSERT_TRUE(spOtherClass->AddExtraData("UserPropBuffer", new NiIntegerExtraData(7)));
    EXPECT_FALSE(HasUserProperty(spOtherClass, "7"));
    NiRefPtr<NiNode> spNoText = new NiNode;
    ASSERT_TRUE(spNoText->AddExtraData("UserPropBuffer", new NiStringExtraData));
    EXPECT_FALSE(HasUserProperty(spNoText, "NoShadow"));
}

TEST(AppSceneHelpersTest, UserPropertyOrParentLooksOneLevelUp)
{
    SceneChain kChain;
    AddUserProperties(kChain.spMiddle, "Ladder");

    EXPECT_TRUE(HasUserPropertyOrParent(kChain.spMiddle, "Ladder"));
    EXPECT_TRUE(HasUserPropertyOrParent(kChain.spLeaf, "Ladder"));
    EXPECT_FALSE(HasUserPropertyOrParent(kChain.spBelow, "Ladder"));
    EXPECT_FALSE(HasUserPropertyOrParent(kChain.spRoot, "Ladder"));
    EXPECT_FALSE(HasUserPropertyOrParent(kChain.spLeaf, "Water"));
    EXPECT_FALSE(HasUserPropertyOrParent(nullptr, "Ladder"));
}

TEST(AppSceneHelpersTest, TestBoxHangsAnUpdatedWireframeNodeUnderTheNode)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetTranslate(NiVector3(100.0f, 0.0f, 0.0f));
    spNode->AddChildNode(new NiNode);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spNode->AddRenderProperty(spAlpha);

    AttachTestBox(spNode, 5.0f);
    AttachTestBox(nullptr, 5.0f);

    ASSERT_EQ(spNode->GetChildCount(), 2u);
    auto* pkTestBox = NiCastTo<NiNode>(spNode->GetAt(1));
    ASSERT_NE(pkTestBox, nullptr);
    EXPECT_STREQ(pkTestBox->GetName(), "TestBox");
    EXPECT_FALSE(pkTestBox->GetAppCulled());
    EXPECT_EQ(pkTestBox->GetParent(), spNode.Get());

    ASSERT_EQ(pkTestBox->GetChildCount(), 1u);
    auto* pkMesh = NiCastTo<NiTriShape>(pkTestBox->GetAt(0));
    ASSERT_NE(pkMesh, nullptr);
    const NiGeometryData* pkData = pkMesh->GetModelData();
    ASSERT_EQ(pkData->GetVertexCount(), 8u);
    // Every vertex is a corner of the axis-aligned cube of half size 5 about the origin.
    for (std::uint16_t i = 0; i < pkData->GetVertexCount(); i++)
    {
        const NiVector3& kVertex = pkData->GetVertices()[i];
        EXPECT_FLOAT_EQ(std::fabs(kVertex.x), 5.0f) << i;
        EXPECT_FLOAT_EQ(std::fabs(kVertex.y), 5.0f) << i;
        EXPECT_FLOAT_EQ(std::fabs(kVertex.z), 5.0f) << i;
    }
    // Drawn as a wireframe, unlit in the marker blue, and kept out of collision queries.
    const auto* pkWireframe = NiCastTo<NiWireframeProperty>(pkTestBox->FindProperty(NiProperty::WIREFRAME));
    ASSERT_NE(pkWireframe, nullptr);
    EXPECT_TRUE(pkWireframe->GetWireframe());
    const auto* pkMaterial = NiCastTo<NiMaterialProperty>(pkTestBox->FindProperty(NiProperty::MATERIAL));
    ASSERT_NE(pkMaterial, nullptr);
    EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(0.0f, 0.0f, 0.8f));
    auto* pkCollision = NiCastTo<NiCollisionData>(pkTestBox->GetCollisionObject());
    ASSERT_NE(pkCollision, nullptr);
    EXPECT_EQ(pkCollision->GetCollisionMode(), NiCollisionData::NOTEST);
    // The render state that reaches the mesh holds the marker's properties over the node's.
    ASSERT_NE(pkMesh->GetPropertyState(), nullptr);
    EXPECT_EQ(pkMesh->GetPropertyState()->GetProperty(NiProperty::WIREFRAME), pkWireframe);
    EXPECT_EQ(pkMesh->GetPropertyState()->GetProperty(NiProperty::ALPHA), spAlpha.Get());

    // Updated before it was attached: its bound encloses the cube about its own origin.
    const NiBoundSphere& kBound = pkTestBox->GetWorldBound();
    EXPECT_NEAR(kBound.m_kCenter.x, 0.0f, 1e-3f);
    EXPECT_NEAR(kBound.m_kCenter.y, 0.0f, 1e-3f);
    EXPECT_NEAR(kBound.m_kCenter.z, 0.0f, 1e-3f);
    EXPECT_GE(kBound.m_fRadius, 5.0f * std::sqrt(3.0f) - 1e-3f);

    // The node's next update carries the marker along with it.
    spNode->Update(0.0f);
    EXPECT_NEAR(pkTestBox->GetWorldBound().m_kCenter.x, 100.0f, 1e-3f);
}
