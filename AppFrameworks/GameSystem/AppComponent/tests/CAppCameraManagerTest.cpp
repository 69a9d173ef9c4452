// The camera manager: the list a rebuild makes (target camera first and current, scene cameras depth first
// without looking below a camera, the free copy last), names, the observer re-applying FOV and far, the aspect
// widening, the orbit matrices; the free camera's keys and mouse and the animated camera's restart.
#include "CAppAniCamera.h"
#include "CAppFreeCamera.h"
#include "CAppScalarData.h"
#include "CAppTargetCamera.h"
#include "CameraTestSupport.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "SceneGraphTestObjects.h"

#include <Win32WindowDetail.h>
#include <windows.h>

#include <cmath>
#include <cstring>

namespace
{
constexpr float PI = 3.14159265358979f;

NiCamera* AddCamera(NiNode* pkParent, const char* pcName)
{
    auto* pkCamera = new NiCamera;
    if (pcName)
        pkCamera->SetName(pcName);
    pkCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 500.0f, false));
    pkParent->AddChildNode(pkCamera);
    return pkCamera;
}

NiNode* AddNode(NiNode* pkParent, const char* pcName)
{
    auto* pkNode = new NiNode;
    if (pcName)
        pkNode->SetName(pcName);
    pkParent->AddChildNode(pkNode);
    return pkNode;
}

LPARAM Point(int iX, int iY)
{
    return LPARAM((iX & 0xFFFF) | ((iY & 0xFFFF) << 16));
}

CAppDataItem* Item(const char* pcName)
{
    return CAppDataRegistry::GetInstance()->Find(pcName);
}

int32_t IndexItem()
{
    return static_cast<CAppIntData*>(Item("DID_CAMERAINDEX"))->GetInt();
}

const char* NameItem()
{
    return static_cast<CAppStringData*>(Item("DID_CAMERANAME"))->GetText();
}
} // namespace

class CAppCameraManagerTest : public CameraFixture
{
protected:
    // root "Town": camera "Gate", a hole, node "Tower" with an unnamed camera in an unnamed node, and an animated
    // node whose unnamed child node holds camera "Flight".
    void BuildTown()
    {
        m_spRoot = new NiNode;
        m_spRoot->SetName("Town");
        AddCamera(m_spRoot, "Gate");
        m_spRoot->SetAt(1, nullptr);
        NiNode* pkTower = AddNode(m_spRoot, "Tower");
        AddCamera(AddNode(pkTower, nullptr), nullptr);
        m_pkAnimated = AddNode(m_spRoot, "Path");
        m_spController = new SceneTestController(true, m_pkAnimated);
        m_spController->SetTarget(m_pkAnimated);
        AddCamera(AddNode(m_pkAnimated, nullptr), "Flight");
        m_spRoot->Update(0.0f);
    }

    NiRefPtr<NiNode> m_spRoot;
    NiNode* m_pkAnimated = nullptr;
    NiRefPtr<SceneTestController> m_spController;
};

TEST_F(CAppCameraManagerTest, RebuildListsTheTargetCameraThenTheSceneCamerasDepthFirstThenTheFreeCopy)
{
    BuildTown();
    m_pkManager->Rebuild(m_spRoot, true);
    m_pkManager->AddFreeCameraCopy(m_pkManager->GetTargetCamera()->GetNiCamera());

    ASSERT_EQ(m_pkManager->GetCameraCount(), 5u);
    EXPECT_TRUE(NiIsExactKindOf(CAppTargetCamera::ms_kTypeRecord, m_pkManager->GetCamera(0)));
    EXPECT_EQ(m_pkManager->GetCurrentCamera(), m_pkManager->GetCamera(0));
    EXPECT_STREQ(m_pkManager->GetCamera(0)->GetName(), "Town");
    EXPECT_EQ(IndexItem(), 0);
    const struct
    {
        const char* pcName;
        const NiTypeRecord* pkType;
    } akExpected[] = {{"Gate", &CAppFreeCamera::ms_kTypeRecord},
                      {"Tower", &CAppFreeCamera::ms_kTypeRecord},  // unnamed: its nearest named ancestor's name
                      {"Flight", &CAppAniCamera::ms_kTypeRecord},  // the grandparent's controller drives it
                      {nullptr, &CAppFreeCamera::ms_kTypeRecord}}; // the free copy of the target camera
    for (uint32_t i = 0; i < 4; i++)
    {
        if (akExpected[i].pcName)
        {
            EXPECT_STREQ(m_pkManager->GetCamera(i + 1)->GetName(), akExpected[i].pcName) << i;
        }
        EXPECT_TRUE(NiIsExactKindOf(*akExpected[i].pkType, m_pkManager->GetCamera(i + 1))) << i;
    }
    EXPECT_EQ(m_pkManager->GetCamera(5), nullptr);
    // Lookups find the first camera of a name; an unknown name or index changes nothing.
    EXPECT_EQ(m_pkManager->FindCamera("Town"), m_pkManager->GetCamera(0));
    m_pkManager->SetCurrentByName("Nowhere");
    m_pkManager->SetCurrent(9);
    EXPECT_EQ(m_pkManager->GetCurrentCamera(), m_pkManager->GetCamera(0));
    m_pkManager->SetCurrentByName("Gate");
    EXPECT_EQ(m_pkManager->GetCurrentCamera(), m_pkManager->GetCamera(1));
    EXPECT_STREQ(NameItem(), "Gate");
    EXPECT_EQ(IndexItem(), 0); // SetCurrent leaves the index item alone
}

// Plain scene cameras: no target camera, the scene's cameras in the same order, each left where the scene put it
// (no wrapper node turns it), the first current, the others selected by name.
TEST_F(CAppCameraManagerTest, PlainSceneCamerasStayAsPlacedAndAreSelectedByName)
{
    BuildTown();
    NiCamera* pkGate = NiCastTo<NiCamera>(m_spRoot->GetAt(0));
    ASSERT_NE(pkGate, nullptr);
    pkGate->SetTranslate(NiVector3(10.0f, 20.0f, 30.0f));
    NiMatrix3x3 kTurn;
    kTurn.MakeZRotation(0.5f);
    pkGate->SetRotate(kTurn);
    m_spRoot->Update(0.0f);
    const NiMatrix3x3 kWorld = pkGate->GetWorldRotate();
    m_pkManager->SetPlainSceneCameras(m_spRoot);
    ASSERT_EQ(m_pkManager->GetCameraCount(), 3u);
    EXPECT_EQ(m_pkManager->GetTargetCamera(), nullptr);
    EXPECT_EQ(m_pkManager->GetCurrentNiCamera(), pkGate);
    EXPECT_STREQ(m_pkManager->GetCamera(2)->GetName(), "Flight"); // the Tower's unnamed camera comes between
    m_pkManager->Update(0.0f, 0.1f);
    EXPECT_EQ(pkGate->GetParent(), m_spRoot.Get());
    EXPECT_EQ(pkGate->GetWorldTranslate().x, 10.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(pkGate->GetWorldRotate().GetEntry(i, j), kWorld.GetEntry(i, j), 1e-6f) << i << j;
    m_pkManager->SetCurrentByName("Flight");
    EXPECT_EQ(m_pkManager->GetCurrentCamera(), m_pkManager->GetCamera(2));
}

TEST_F(CAppCameraManagerTest, AddTargetCameraKeepsIndexZeroWhileTheNewCameraIsCurrent)
{
    BuildTown();
    m_pkManager->Rebuild(m_spRoot, true);
    NiRefPtr<NiNode> spPlayer = new NiNode;
    spPlayer->SetName("Player");
    spPlayer->Update(0.0f);
    m_pkManager->AddTargetCamera(spPlayer, false);
    const uint32_t uiLast = m_pkManager->GetCameraCount() - 1;
    EXPECT_EQ(m_pkManager->GetCurrentCamera(), m_pkManager->GetCamera(uiLast));
    EXPECT_EQ(IndexItem(), 0);
    EXPECT_STREQ(NameItem(), "Player");
    uint32_t uiMin = 0, uiMax = 0, uiStep = 0;
    Item("DID_CAMERAINDEX")->GetRange(uiMin, uiMax, uiStep);
    EXPECT_EQ(uiMax, uiLast);
    // The new camera's frustum: the FOV item, near 0.1, the far item.
    const NiViewFrustum& kFrustum = m_pkManager->GetCurrentNiCamera()->GetViewFrustum();
    EXPECT_NEAR(kFrustum.m_fRight, std::tan(65.0f * PI / 180.0f * 0.5f), 1e-5f);
    EXPECT_GE(kFrustum.m_fNear, 0.1f); // raised by the engine camera to its far/near limit
    EXPECT_FLOAT_EQ(kFrustum.m_fFar, 90000.0f);
}

TEST_F(CAppCameraManagerTest, AnObservedChangeReappliesFovAndFarAndTheIndexedCamera)
{
    BuildTown();
    m_pkManager->Rebuild(m_spRoot, true);
    m_pkManager->SetCurrent(1);
    static_cast<CAppNumericData*>(Item("DID_CAMERAFOV"))->m_uiValue = CAppNumericData::FloatBits(90.0f);
    static_cast<CAppNumericData*>(Item("DID_CAMERAFAR"))->m_uiValue = CAppNumericData::FloatBits(5000.0f);
    m_pkManager->SetAutoRevert(true);
    EXPECT_EQ(m_pkManager->GetCurrentCamera(), m_pkManager->GetCamera(0));
    for (uint32_t i = 0; i < m_pkManager->GetCameraCount(); i++)
    {
        const NiViewFrustum& kFrustum = m_pkManager->GetCamera(i)->GetNiCamera()->GetViewFrustum();
        EXPECT_NEAR(kFrustum.m_fRight, 1.0f, 1e-5f) << i; // tan(45 degrees)
        EXPECT_NEAR(kFrustum.m_fTop, 0.75f, 1e-5f) << i;  // over the 4:3 start size
        EXPECT_FLOAT_EQ(kFrustum.m_fFar, 5000.0f) << i;
    }
    // Speed items reach every free camera.
    m_pkManager->SetMoveSpeed(250.0f);
    EXPECT_FLOAT_EQ(static_cast<CAppFreeCamera*>(m_pkManager->GetCamera(1))->GetMoveSpeed(), 250.0f);
}

TEST_F(CAppCameraManagerTest, UpdateAspectWidensScreensBeyondFourToThree)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    m_pkManager->AddTargetCamera(spRoot, true);
    m_pkManager->UpdateAspect(1920, 1080);
    const NiViewFrustum& kWide = m_pkManager->GetCurrentNiCamera()->GetViewFrustum();
    const float fHalf = std::tan(43.333333f * PI / 180.0f);
    EXPECT_NEAR(kWide.m_fRight, fHalf, 1e-4f);
    EXPECT_NEAR(kWide.m_fTop, fHalf / (1920.0f / 1080.0f), 1e-4f);
    // Narrower than 4:3 keeps the FOV itself.
    m_pkManager->UpdateAspect(1000, 1000);
    EXPECT_NEAR(m_pkManager->GetCurrentNiCamera()->GetViewFrustum().m_fRight, std::tan(32.5f * PI / 180.0f), 1e-5f);
}

TEST_F(CAppCameraManagerTest, OrbitRotationAndPitchAndYawArePinnedByMatrices)
{
    NiMatrix3x3 kOrbit;
    CAppCameraManager::MakeOrbitRotation(kOrbit, 0.3f, 0.2f);
    NiMatrix3x3 kX, kY, kZ;
    kZ.MakeZRotation(0.2f);
    kY.MakeYRotation(0.3f);
    kX.MakeXRotation(-PI / 2.0f);
    ExpectMatrixNear(kOrbit, kZ * kY * kX);
    // Rz(0.2) Ry(0.3) Rx(-pi/2) written out: row 0 = (c0.2 c0.3, s0.2, -c0.2 s0.3) after the x turn.
    EXPECT_NEAR(kOrbit.GetEntry(0, 0), std::cos(0.2f) * std::cos(0.3f), 1e-5f);
    EXPECT_NEAR(kOrbit.GetEntry(2, 0), std::sin(0.3f), 1e-5f);

    NiRefPtr<NiCamera> spCamera = new NiCamera;
    const struct
    {
        NiVector3 kLook;
        float fPitch;
        float fYaw;
    } akCases[] = {{NiVector3(1.0f, 0.0f, 0.0f), 0.0f, 0.0f},
                   {NiVector3(0.0f, 1.0f, 0.0f), 0.0f, -PI / 2.0f},
                   {NiVector3(0.6f, 0.0f, 0.8f), std::asin(0.8f), 0.0f},
                   {NiVector3(0.0f, -0.6f, -0.8f), -std::asin(0.8f), PI / 2.0f}};
    for (const auto& kCase : akCases)
    {
        NiMatrix3x3 kRotate;
        kRotate.SetColumns(kCase.kLook, NiVector3(0.0f, 0.0f, 1.0f), NiVector3(0.0f, -1.0f, 0.0f));
        spCamera->SetRotate(kRotate);
        spCamera->Update(0.0f);
        float fPitch = 9.0f, fYaw = 9.0f;
        CAppCameraManager::GetPitchAndYaw(spCamera, fPitch, fYaw);
        EXPECT_NEAR(fPitch, kCase.fPitch, 1e-5f);
        EXPECT_NEAR(fYaw, kCase.fYaw, 1e-5f);
    }
}

TEST_F(CAppCameraManagerTest, AnimatedCameraRestartsEachTimeItBecomesCurrent)
{
    BuildTown();
    m_pkManager->Rebuild(m_spRoot, true);
    CAppCameraBase* pkFlight = m_pkManager->FindCamera("Flight");
    ASSERT_NE(pkFlight, nullptr);
    EXPECT_EQ(pkFlight->GetCameraNode(), m_pkAnimated); // the grandparent, the first ancestor with controllers
    for (int iRound = 0; iRound < 2; iRound++)
    {
        m_pkManager->SetCurrentByName("Flight");
        EXPECT_FLOAT_EQ(static_cast<CAppAniCamera*>(pkFlight)->GetTime(), 0.0f) << iRound;
        EXPECT_FLOAT_EQ(m_pkAnimated->GetTranslate().x, 0.0f) << iRound;
        m_pkManager->Update(10.0f, 0.25f);
        m_pkManager->Update(10.25f, 0.25f);
        EXPECT_FLOAT_EQ(m_pkAnimated->GetTranslate().x, 0.5f) << iRound;
        // The camera follows the animated node.
        EXPECT_FLOAT_EQ(m_pkManager->GetCurrentNiCamera()->GetWorldTranslate().x, 0.5f) << iRound;
    }
}

class CAppFreeCameraTest : public CameraFixture
{
protected:
    // A free camera at (10, 20, 30) that looks along kLook with the up axis kUp once it hangs below its nodes
    // (whose innermost turn is Rx(-pi/2): the scene camera's own rotation is given Rx(pi/2) for it).
    CAppFreeCamera* MakeCamera(const NiVector3& kLook, const NiVector3& kUp)
    {
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        NiMatrix3x3 kView, kTurn;
        kView.SetColumns(kLook, kUp, NiVector3::Cross(kLook, kUp));
        kTurn.MakeXRotation(PI / 2.0f);
        spCamera->SetRotate(kView * kTurn);
        spCamera->SetTranslate(NiVector3(10.0f, 20.0f, 30.0f));
        spCamera->Update(0.0f);
        m_pkManager->AddSceneCamera(spCamera);
        m_pkManager->SetCurrent(m_pkManager->GetCameraCount() - 1);
        return static_cast<CAppFreeCamera*>(m_pkManager->GetCurrentCamera());
    }
    bool Key(UINT uiMsg, WPARAM wKey) { return m_pkManager->WndProc(nullptr, uiMsg, wKey, 0); }
};

TEST_F(CAppFreeCameraTest, KeepsTheViewAndMovesByTheHeldKeys)
{
    const NiVector3 kStart(10.0f, 20.0f, 30.0f);
    const struct
    {
        const char* pcKeys;
        NiVector3 kMove;
    } akCases[] = {{"WD", NiVector3(100.0f, -100.0f, 0.0f)}, // forward plus right
                   {"WS", NiVector3(100.0f, 0.0f, 0.0f)},    // forward wins over back
                   {"AD", NiVector3(0.0f, 100.0f, 0.0f)},    // left wins over right
                   {"RF", NiVector3(0.0f, 0.0f, 70.0f)}};    // up wins over down
    for (const auto& kCase : akCases)
    {
        m_pkManager->RemoveAll();
        CAppFreeCamera* pkCamera = MakeCamera(NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 1.0f));
        // The camera stays where it was and looks where it looked.
        ExpectVectorNear(pkCamera->GetNiCamera()->GetWorldTranslate(), kStart);
        ExpectVectorNear(pkCamera->GetNiCamera()->GetWorldRotate().GetColumn(0), NiVector3(1.0f, 0.0f, 0.0f));
        ExpectVectorNear(pkCamera->GetNiCamera()->GetWorldRotate().GetColumn(2), NiVector3(0.0f, -1.0f, 0.0f));
        for (const char* pc = kCase.pcKeys; *pc; pc++)
            EXPECT_TRUE(Key(WM_KEYDOWN, WPARAM(*pc)));
        m_pkManager->Update(0.0f, 0.5f); // a fixed step per update, whatever the frame time
        ExpectVectorNear(pkCamera->GetCameraNode()->GetTranslate(), kStart + kCase.kMove);
        for (const char* pc = kCase.pcKeys; *pc; pc++)
            EXPECT_TRUE(Key(WM_KEYUP, WPARAM(*pc)));
        m_pkManager->Update(0.0f, 0.5f);
        ExpectVectorNear(pkCamera->GetCameraNode()->GetTranslate(), kStart + kCase.kMove);
    }
    // Looking straight down, forward has no horizontal part.
    m_pkManager->RemoveAll();
    CAppFreeCamera* pkDown = MakeCamera(NiVector3(0.0f, 0.0f, -1.0f), NiVector3(1.0f, 0.0f, 0.0f));
    Key(WM_KEYDOWN, 'W');
    m_pkManager->Update(0.0f, 0.1f);
    ExpectVectorNear(pkDown->GetCameraNode()->GetTranslate(), kStart);
}

TEST_F(CAppFreeCameraTest, SpeedKeysGoThroughTheManagerAndStopAtFive)
{
    CAppFreeCamera* pkCamera = MakeCamera(NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 1.0f));
    m_pkManager->SetMoveSpeed(5.5f);
    EXPECT_TRUE(Key(WM_KEYDOWN, 'X'));
    EXPECT_FLOAT_EQ(m_pkManager->GetMoveSpeed(), 4.5f);
    EXPECT_FLOAT_EQ(pkCamera->GetMoveSpeed(), 4.5f);
    m_pkManager->SetMoveSpeed(5.0f);
    EXPECT_FALSE(Key(WM_KEYDOWN, 'X'));
    EXPECT_FLOAT_EQ(m_pkManager->GetMoveSpeed(), 5.0f);
    EXPECT_TRUE(Key(WM_KEYDOWN, 'Z'));
    EXPECT_FLOAT_EQ(m_pkManager->GetMoveSpeed(), 6.0f);
    m_pkManager->SetRotateSpeed(5.0f);
    EXPECT_FALSE(Key(WM_KEYDOWN, VK_NUMPAD9));
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_NUMPAD7));
    EXPECT_FLOAT_EQ(pkCamera->GetRotateSpeed(), 6.0f);
    EXPECT_FALSE(Key(WM_KEYDOWN, 'Q'));
    EXPECT_FALSE(Key(WM_KEYUP, 'Z'));
}

TEST_F(CAppFreeCameraTest, RightDragTurnsPitchAndYawNodes)
{
    CAppFreeCamera* pkCamera = MakeCamera(NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(m_pkManager->WndProc(nullptr, WM_MOUSEMOVE, 0, Point(120, 100)));
    EXPECT_FALSE(m_pkManager->WndProc(nullptr, WM_RBUTTONDOWN, 0, Point(100, 100)));
    EXPECT_TRUE(m_pkManager->WndProc(nullptr, WM_MOUSEMOVE, 0, Point(120, 90)));
    NiMatrix3x3 kYaw, kPitch;
    kYaw.MakeZRotation(20.0f / 2000.0f * PI);
    kPitch.MakeYRotation(10.0f / 2000.0f * PI);
    ExpectMatrixNear(pkCamera->GetYawNode()->GetRotate(), kYaw);
    ExpectMatrixNear(pkCamera->GetPitchNode()->GetRotate(), kPitch);
    EXPECT_FALSE(m_pkManager->WndProc(nullptr, WM_RBUTTONUP, 0, 0));
    EXPECT_FALSE(m_pkManager->WndProc(nullptr, WM_MOUSEMOVE, 0, Point(300, 300)));
    ExpectMatrixNear(pkCamera->GetYawNode()->GetRotate(), kYaw);
}

TEST_F(CAppFreeCameraTest, KeypadTurnsOnlyWhileTheProgramHasTheFocus)
{
    CAppFreeCamera* pkCamera = MakeCamera(NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 1.0f));
    detail::InjectKeyEvent(nullptr, VK_NUMPAD6, true);
    detail::InjectKeyEvent(nullptr, VK_NUMPAD8, true);
    SetFocus(nullptr);
    ASSERT_EQ(GetFocus(), nullptr);
    Key(WM_KEYDOWN, 'W');
    m_pkManager->Update(0.0f, 0.5f);
    ExpectMatrixNear(pkCamera->GetYawNode()->GetRotate(), NiMatrix3x3::IDENTITY);
    // Movement goes on without the focus.
    ExpectVectorNear(pkCamera->GetCameraNode()->GetTranslate(), NiVector3(110.0f, 20.0f, 30.0f));

    WNDCLASSA kClass{};
    kClass.lpfnWndProc = DefWindowProcA;
    kClass.lpszClassName = "FreeCameraTestWindow";
    RegisterClassA(&kClass);
    HWND hWnd = CreateWindowExA(0, "FreeCameraTestWindow", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(hWnd, nullptr);
    SetFocus(hWnd);
    m_pkManager->Update(0.0f, 0.5f);
    // 0.5 s at 90 degrees a second: 45 degrees about z for 6, about y for 8.
    NiMatrix3x3 kYaw, kPitch;
    kYaw.MakeZRotation(PI / 4.0f);
    kPitch.MakeYRotation(PI / 4.0f);
    ExpectMatrixNear(pkCamera->GetYawNode()->GetRotate(), kYaw);
    ExpectMatrixNear(pkCamera->GetPitchNode()->GetRotate(), kPitch);
    detail::InjectKeyEvent(nullptr, VK_NUMPAD6, false);
    detail::InjectKeyEvent(nullptr, VK_NUMPAD8, false);
    DestroyWindow(hWnd);
}

TEST_F(CAppCameraManagerTest, RegistriesThatGoFirstLeaveTheManagerSafeToDelete)
{
    BuildTown();
    m_pkManager->Rebuild(m_spRoot, true);
    DestroyDataRegistries();
    CAppCameraManager::DestroyInstance(); // reads and writes no deleted item (the sanitizers watch)
    EXPECT_EQ(CAppCameraManager::GetInstancePointer(), nullptr);
    CreateDataRegistries();
}
