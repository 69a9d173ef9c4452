// The hovered-object tracker on the offscreen GL device: a monster lit by an ambient light only, hovered through
// the tracker, draws its model 1.5 times brighter (each channel capped at 1.0) except under "Dummy01", and draws
// its own colour again once the mouse leaves it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppAvatarActor.h"
#include "CAppClientItemSkillLinks.h"
#include "CAppClientObjectLinks.h"
#include "CAppClientObjectOptionLinks.h"
#include "CAppMonsterActor.h"
#include "CAppObjectRegistry.h"
#include "CAppStageManager.h"
#include "CAppTargetTracker.h"
#include "NiAmbientLight.h"
#include "NiCamera.h"
#include "NiDX9GLRendererTest.h"
#include "NiEngineAlloc.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiTriShape.h"
#include "RegisteredTestObjects.h"

namespace
{
class TrackerGLLinks : public CAppClientItemSkillLinks, public CAppClientObjectOptionLinks
{
public:
    bool GetNameOption(const char*) override { return false; }
};

// The ambient light's colour: the channels differ, so a colour scaled in one channel only shows.
const NiColor kLight(1.0f, 0.5f, 0.25f);

class TargetTrackerGLTest : public NiDX9GLRendererTest
{
protected:
    // The renderer library's own start-up, as the programs make it: without the standard material's program caches
    // every object would draw with the error shader's random colour.
    TargetTrackerGLTest() : NiDX9GLRendererTest(true, 64, 48) { m_bLibraryStartup = true; }
    void SetUp() override
    {
        NiDX9GLRendererTest::SetUp();
        m_kBackground = NiColor(0.0f, 0.0f, 0.0f);
        CAppClientObjectLinks::Install();
        CAppObjectOptionServices::Set(&m_kLinks);
        SetItemSkillServices(&m_kLinks);
        CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
        auto spAvatar = std::make_unique<CAppAvatarActor>(1);
        spAvatar->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        spAvatar->SetCampValues(1, 0);
        SetAvatarObjectID(1);
        SetAvatar(m_kObjects.Add(std::move(spAvatar)));
        auto spMonster = std::make_unique<CAppMonsterActor>(2);
        spMonster->SetupAt(NiVector3(600.0f, 0.0f, 0.0f));
        spMonster->SetCamp(2, 0);
        m_pkMonster = m_kObjects.Add(std::move(spMonster));
        m_pkTracker = CAppTargetTracker::GetInstance();
        m_pkTracker->Clear();
    }
    void TearDown() override
    {
        m_pkTracker->Clear();
        SetAvatar(nullptr);
        SetAvatarObjectID(0xFFFFFFFFu);
        m_kObjects.Clear();
        CAppObjectRegistry::DestroyInstance();
        CAppStageManager::DestroyInstance();
        SetItemSkillServices(nullptr);
        CAppObjectOptionServices::Set(nullptr);
        CAppClientObjectLinks::Uninstall();
        NiDX9GLRendererTest::TearDown();
    }

    // A camera-facing square (normals toward the camera at the origin) 120 units wide, fSide units to the left,
    // with a material of the given ambient colour and no other colour.
    static NiTriShape* Square(float fSide, float fAmbient)
    {
        auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 4));
        auto* pkNormals = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 4));
        const float afCorner[4][2] = {{-60.0f, -60.0f}, {60.0f, -60.0f}, {60.0f, 60.0f}, {-60.0f, 60.0f}};
        for (int i = 0; i < 4; ++i)
        {
            pkVertices[i] = NiVector3(0.0f, fSide + afCorner[i][0], afCorner[i][1]);
            pkNormals[i] = NiVector3(-1.0f, 0.0f, 0.0f);
        }
        auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 12));
        const std::uint16_t ausList[] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}; // both windings
        std::memcpy(pusList, ausList, sizeof(ausList));
        NiTriShape* pkShape = new NiTriShape(4, pkVertices, pkNormals, nullptr, nullptr, 0, 0, 4, pusList);
        NiMaterialProperty* pkMaterial = new NiMaterialProperty;
        pkMaterial->SetAmbientColor(NiColor(fAmbient, fAmbient, fAmbient));
        pkMaterial->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
        pkMaterial->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
        pkMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
        pkShape->AddRenderProperty(pkMaterial);
        return pkShape;
    }
    // A part of the monster's model: a node of the given name holding one square.
    NiTriShape* AddPart(const char* pcName, float fSide, float fAmbient)
    {
        NiNode* pkPart = new NiNode;
        pkPart->SetName(pcName);
        NiTriShape* pkShape = Square(fSide, fAmbient);
        pkPart->AddChildNode(pkShape);
        m_pkMonster->GetNode()->AddChildNode(pkPart);
        m_kShapes.push_back(pkShape);
        return pkShape;
    }

    // Draws the monster's squares seen from the origin looking along +x (the screen's x runs toward -y), lit by
    // the ambient light only, and captures the frame.
    void Draw()
    {
        NiNode* pkRoot = m_pkMonster->GetNode();
        if (!m_spLight)
        {
            m_spLight = new NiAmbientLight;
            m_spLight->SetAmbientColor(kLight);
            m_spLight->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
            m_spLight->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
            pkRoot->AddEffect(m_spLight);
            m_spLight->Update(0.0f);
            m_spView = new NiCamera;
            m_spView->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 5000.0f, false));
            NiMatrix3x3 kLook;
            kLook.SetColumns(NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 1.0f), NiVector3(0.0f, -1.0f, 0.0f));
            m_spView->SetRotate(kLook);
            m_spView->Update(0.0f);
        }
        pkRoot->Update(0.0f);
        pkRoot->RebuildPropertyState();
        pkRoot->RebuildEffectState();
        ASSERT_TRUE(BeginFrame());
        m_spRenderer->SetCameraData(m_spView);
        for (NiTriShape* pkShape : m_kShapes)
            pkShape->DrawNow(m_spRenderer);
        EndFrame();
    }

    TrackerGLLinks m_kLinks;
    RegisteredTestObjects m_kObjects;
    CAppObjectBase* m_pkMonster = nullptr;
    CAppTargetTracker* m_pkTracker = nullptr;
    std::vector<NiTriShape*> m_kShapes;
    NiRefPtr<NiAmbientLight> m_spLight;
    NiRefPtr<NiCamera> m_spView;
};

// Three parts side by side (screen x 13, 32, 51): the body at the normal ambient 0.5882, a part at 0.8 (1.2 when
// brightened, capped at 1.0: its green would show 153 uncapped, 128 capped), and a part under "Dummy01" at 0.4
// that keeps its colour. Each pixel is the part's ambient times the light's colour.
TEST_F(TargetTrackerGLTest, HoveredMonsterDrawsBrighterAndItsOwnColourOnceLeft)
{
    const float fNormal = CAppObjectBase::NORMAL_AMBIENT;
    AddPart("Body", 0.0f, fNormal);
    AddPart("Bright", 180.0f, 0.8f);
    AddPart("Dummy01", -180.0f, 0.4f);
    auto Expect = [&](float fBody, float fBright, float fDummy)
    {
        SCOPED_TRACE(::testing::Message() << fBody << " " << fBright << " " << fDummy);
        ASSERT_NO_FATAL_FAILURE(Draw());
        const struct
        {
            std::uint32_t uiX;
            float fAmbient;
        } akParts[] = {{32, fBody}, {13, fBright}, {51, fDummy}};
        for (const auto& kPart : akParts)
        {
            const float f = 255.0f * kPart.fAmbient;
            ExpectPixel(kPart.uiX, 24, int(kLight.r * f + 0.5f), int(kLight.g * f + 0.5f), int(kLight.b * f + 0.5f), 3);
        }
    };

    // Drawn twice before the hover: the same colour each time.
    Expect(fNormal, 0.8f, 0.4f);
    Expect(fNormal, 0.8f, 0.4f);

    m_pkTracker->SetHovered(m_pkMonster);
    ASSERT_EQ(m_pkTracker->GetHoveredId(), 2);
    Expect(fNormal * 1.5f, 1.0f, 0.4f);
    // Still hovered: no second brightening.
    m_pkTracker->SetHovered(m_pkMonster);
    Expect(fNormal * 1.5f, 1.0f, 0.4f);

    // The mouse leaves for the ground: the body's own colour again (every part at the normal ambient).
    m_pkTracker->SetHovered(nullptr);
    Expect(fNormal, fNormal, 0.4f);
}
} // namespace
