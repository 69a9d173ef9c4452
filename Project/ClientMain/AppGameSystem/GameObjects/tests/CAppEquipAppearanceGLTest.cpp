// What dressed characters and scaled monsters draw on the offscreen GL device: a sword shows its colour where the
// body's right-hand node is, a monster of scale 150 stands 1.5 times as tall as one of scale 100, and a player
// turned to face the camera shows the camera its front.
#include <cstring>

#include "AppCharacterTables.h"
#include "CAppActorModelInstance.h"
#include "CAppEquipAppearance.h"
#include "CAppMonsterActor.h"
#include "CAppUserActor.h"
#include "FactoryFixture.h"
#include "NiCamera.h"
#include "NiDX9GLRendererTest.h"
#include "NiFrustumCuller.h"
#include "NiMaterial.h"
#include "NiMaterialProperty.h"
#include "NiStencilProperty.h"
#include "NiTriShapeData.h"
#include "NiVisibleArray.h"

namespace dressgl
{
constexpr uint32_t WIDTH = 128;
constexpr uint32_t HEIGHT = 64;

// A square of the colour in the plane x = 0, facing the camera on -x, drawn by its emittance alone.
NiTriShape* Square(const NiColor& kColor, float fHalfSize)
{
    auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    auto* pkNormal = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    for (uint16_t i = 0; i < 4; i++)
    {
        const float fA = (i & 1) ? -fHalfSize : fHalfSize;
        const float fB = i >= 2 ? fHalfSize : -fHalfSize;
        pkVertex[i] = NiVector3(0.0f, fA, fB);
        pkNormal[i] = NiVector3(-1.0f, 0.0f, 0.0f);
    }
    auto* pusList = static_cast<uint16_t*>(NiEngineAlloc(6 * sizeof(uint16_t)));
    const uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(pusList, ausList, sizeof(ausList));
    NiTriShape* pkSquare =
        new NiTriShape(new NiTriShapeData(4, pkVertex, pkNormal, nullptr, nullptr, 0, 0, 2, pusList));
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetEmittance(kColor);
    pkSquare->AddRenderProperty(pkMaterial);
    NiStencilProperty* pkTwoSided = new NiStencilProperty;
    pkTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkSquare->AddRenderProperty(pkTwoSided);
    return pkSquare;
}

// A flat figure as the body models are built: in the model's x-z plane, its front towards the model's -y.
NiTriShape* FlatFigure(const NiColor& kColor, float fHalfSize)
{
    NiTriShape* pkFigure = Square(kColor, fHalfSize);
    NiMatrix3x3 kTurn;
    kTurn.MakeZRotation(-0.5f * 3.14159265f);
    pkFigure->SetRotate(kTurn);
    return pkFigure;
}
} // namespace dressgl
using namespace dressgl;

class DressGLTest : public FactoryFixture, protected NiDX9GLTestRenderer
{
protected:
    DressGLTest() : NiDX9GLTestRenderer(true, WIDTH, HEIGHT) { m_bLibraryStartup = true; }
    void SetUp() override
    {
        FactoryFixture::SetUp();
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            m_kPreviousPrograms = pcFolder;
        NiMaterial::SetDefaultProgramDirectory(m_kFolder.Path("Programs").c_str());
        StartRenderer();
        m_kBackground = NiColor(0.0f, 0.0f, 0.0f);
        // At the origin looking along +x: 1.0 wide and 0.5 high at distance 1.
        m_spCamera = new NiCamera;
        m_spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.25f, -0.25f, 1.0f, 1000.0f, false));
        m_spCamera->Update(0.0f);
        m_spScene = new NiNode;
    }
    void TearDown() override
    {
        m_spScene = nullptr;
        m_spCamera = nullptr;
        StopRenderer();
        NiMaterial::SetDefaultProgramDirectory(m_kPreviousPrograms.c_str());
        FactoryFixture::TearDown();
    }
    NiTestPicture Draw()
    {
        m_spScene->Update(0.0f);
        NiVisibleArray kVisible(16, 16);
        NiFrustumCuller kCuller(&kVisible);
        kCuller.CullScene(m_spCamera, m_spScene, nullptr);
        EXPECT_TRUE(BeginFrame());
        m_spRenderer->SetCameraData(m_spCamera);
        for (uint32_t i = 0; i < kVisible.GetCount(); ++i)
            kVisible.GetAt(i)->DrawNow(m_spRenderer);
        EndFrame();
        return Picture();
    }
    static bool IsRed(uint32_t uiPixel) { return (uiPixel >> 16 & 0xFF) > 200 && (uiPixel & 0xFF) < 60; }
    // The rows of the middle column that are lit.
    static int LitRows(const NiTestPicture& kPicture)
    {
        int iRows = 0;
        for (uint32_t uiY = 0; uiY < HEIGHT; ++uiY)
            iRows += (kPicture.At(WIDTH / 2, uiY) & 0xFFFFFF) != 0 ? 1 : 0;
        return iRows;
    }

    NiRefPtr<NiCamera> m_spCamera;
    NiRefPtr<NiNode> m_spScene;
    std::string m_kPreviousPrograms;
};

TEST_F(DressGLTest, TheSwordShowsAtTheRightHandNode)
{
    auto* pkRecord = const_cast<CAppEquipItemRecord*>(
        reinterpret_cast<const CAppEquipItemRecord*>(CAppDataTableManager::GetInstance()->GetItemRecord(4, 0)));
    ASSERT_NE(pkRecord, nullptr);
    std::memset(pkRecord->m_acWeaponType, 0, sizeof(pkRecord->m_acWeaponType));
    pkRecord->m_acWeaponType[0] = 'S';
    // The body: its right hand 100 ahead of the camera, 20 to the side.
    NiRefPtr<NiNode> spBody = new NiNode(0);
    NiNode* pkHand = new NiNode(0);
    pkHand->SetName("R_hand");
    pkHand->SetTranslate(NiVector3(100.0f, 20.0f, 0.0f));
    spBody->AddChildNode(pkHand);
    m_spScene->AddChildNode(spBody);
    CAppEquipAppearance kLook;
    kLook.BindModel(spBody, 0.0f);
    // The camera's y axis is the screen's upward one: 20 units at distance 100 lie 0.4 of the view's half height
    // (25 units) above its centre, row 32 - 25.6.
    const uint32_t uiHandY = HEIGHT / 2 - 26;
    EXPECT_FALSE(IsRed(Draw().At(WIDTH / 2, uiHandY)));

    NiRefPtr<NiNode> spSword = new NiNode(0);
    spSword->AddChildNode(Square(NiColor(1.0f, 0.0f, 0.0f), 3.0f));
    kLook.SetSlotItem(4, 4, 0, spSword, 0);
    ASSERT_EQ(spSword->GetParent(), pkHand);
    NiTestPicture kDressed = Draw();
    EXPECT_TRUE(IsRed(kDressed.At(WIDTH / 2, uiHandY)));
    // Nothing red away from the hand: the centre and the mirrored point below it.
    EXPECT_FALSE(IsRed(kDressed.At(WIDTH / 2, HEIGHT / 2)));
    EXPECT_FALSE(IsRed(kDressed.At(WIDTH / 2, HEIGHT / 2 + 26)));
    // Taken off, the hand is empty again.
    kLook.RemoveSlotItem(4);
    EXPECT_FALSE(IsRed(Draw().At(WIDTH / 2, uiHandY)));
}

TEST_F(DressGLTest, AMonsterOfScale150StandsOneAndAHalfTimesAsTall)
{
    int aiRows[2] = {};
    const int32_t aiScales[2] = {100, 150};
    for (int i = 0; i < 2; ++i)
    {
        CAppCharacterResRecord kResource{};
        kResource.m_iScale = aiScales[i];
        CAppMonsterActor kMonster(30 + i);
        kMonster.SetCharacterResRecord(&kResource);
        NiNode* pkRoot = new NiNode(0);
        pkRoot->AddChildNode(Square(NiColor(0.0f, 1.0f, 0.0f), 6.0f));
        kMonster.CreateModel(new CAppActorModelInstance(pkRoot, nullptr), "m", 0, 18, 1, 1);
        kMonster.GetNode()->SetTranslate(NiVector3(100.0f, 0.0f, 0.0f));
        m_spScene->AddChildNode(kMonster.GetNode());
        aiRows[i] = LitRows(Draw());
        m_spScene->RemoveChildNode(kMonster.GetNode());
    }
    // 12 units at distance 100 of a view 50 high over 64 rows: about 15 rows, and 23 at scale 1.5.
    ASSERT_GT(aiRows[0], 10);
    EXPECT_NEAR(static_cast<float>(aiRows[1]) / static_cast<float>(aiRows[0]), 1.5f, 0.15f);
}

TEST_F(DressGLTest, APlayerTurnedToFaceTheCameraShowsItsFrontNotItsEdge)
{
    // The camera upright as a scene's cameras are: looking along +x, up along +z, the ground plane's y across the
    // screen (100 wide and 50 high at distance 100).
    NiMatrix3x3 kUpright;
    kUpright.SetColumns(NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 1.0f), NiVector3(0.0f, -1.0f, 0.0f));
    m_spCamera->SetRotate(kUpright);
    m_spCamera->Update(0.0f);
    // A figure 12 units square at distance 100 covers about 15 x 15 pixels seen from the front, none edge-on and
    // fewer at a slant; it stands straight ahead of the camera and to either side, as the barracks' slots do.
    const NiVector3 akPlaces[] = {{100.0f, 0.0f, 0.0f}, {100.0f, 30.0f, 0.0f}, {100.0f, -30.0f, 0.0f}};
    for (const NiVector3& kPlace : akPlaces)
    {
        CAppUserActor kUser(50);
        kUser.SetupAt(kPlace);
        NiNode* pkModel = new NiNode(0);
        pkModel->AddChildNode(FlatFigure(NiColor(0.0f, 1.0f, 0.0f), 6.0f));
        kUser.GetNode()->AddChildNode(pkModel);
        m_spScene->AddChildNode(kUser.GetNode());
        kUser.TurnToFace(m_spCamera->GetWorldTranslate());
        const NiTestPicture kPicture = Draw();
        m_spScene->RemoveChildNode(kUser.GetNode());
        int iDrawn = 0;
        for (uint32_t uiY = 0; uiY < HEIGHT; ++uiY)
            for (uint32_t uiX = 0; uiX < WIDTH; ++uiX)
                iDrawn += (kPicture.At(uiX, uiY) & 0xFFFFFF) != 0 ? 1 : 0;
        EXPECT_GT(iDrawn, 200) << kPlace.y;
    }
}
