/*
 * Keeps a list of camera wrappers and a pointer to the current one, through which frames, window
 * messages and input switches are passed on. Wrappers enter the list through Append and leave it
 * in RemoveAll, which deletes them, so a camera pointer handed out earlier is dead after a
 * rebuild. Settings live in data items rather than in members: a setter writes the item, the
 * observer hears of it, and OnNotify pushes the values into the cameras and selects the one the
 * index item names. The item pointers can be null, which is why the getters carry fallback values.
 */
#include "CAppCameraManager.h"

#include "AppDataItemUtil.h"
#include "AppIniUtil.h"
#include "AppMathUtil.h"
#include "CAppAniCamera.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppFreeCamera.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppScreenSettings.h"
#include "CAppTargetCamera.h"
#include "NiCamera.h"
#include "NiNode.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float PI = 3.14159265358979f;

constexpr const char* FOV = "DID_CAMERAFOV";
constexpr const char* FAR = "DID_CAMERAFAR";
constexpr const char* MOVE_SPEED = "DID_CAMERAMOVESPEED";
constexpr const char* ROTATE_SPEED = "DID_CAMERAROTATESPEED";
constexpr const char* INDEX = "DID_CAMERAINDEX";
constexpr const char* DISTANCE = "DID_CAMERADIST";
constexpr const char* NAME = "DID_CAMERANAME";
constexpr const char* BLOCKED = "DID_CAMERABLOCKED";
constexpr const char* AUTO_REVERT = "DID_CAMERAAUTOREVERT";
constexpr const char* SMOOTH_UP_DOWN = "DID_CAMERASMOOTHUPDOWN";

// One row of the zoom table. The getters address rows by number, 0 to 2 for land and 3 to 5 for
// sea, so the row order is part of their contract.
struct ZoomItem
{
    const char* pcName;
    float fDefault;
};
// Land in, out, start; sea in, out, start.
const ZoomItem s_akZoom[6] = {{"DID_CAMERADEFLANDZOOMIN", 150.0f},     {"DID_CAMERADEFLANDZOOMOUT", 3000.0f},
                              {"DID_CAMERADEFLANDZOOMSTART", 1065.0f}, {"DID_CAMERADEFSEAZOOMIN", 20.0f},
                              {"DID_CAMERADEFSEAZOOMOUT", 6000.0f},    {"DID_CAMERADEFSEAZOOMSTART", 2000.0f}};

// The engine camera's frustum with the half-width h, the aspect and the far plane (near and projection kept).
void ApplyFrustum(NiCamera* pkCamera, float fHalf, float fAspect, const float* pfFar)
{
    NiViewFrustum kFrustum = pkCamera->GetViewFrustum();
    // fHalf is the tangent of half the horizontal angle, and the height follows from it by
    // division: 65 degrees gives 0.637, and at 4:3 the top is 0.637 / 1.333 = 0.478.
    kFrustum.m_fLeft = -fHalf;
    kFrustum.m_fRight = fHalf;
    kFrustum.m_fTop = fHalf / fAspect;
    kFrustum.m_fBottom = -fHalf / fAspect;
    // UpdateAspect passes null to leave the far plane as it is; OnNotify passes the far item's
    // value.
    if (pfFar)
        kFrustum.m_fFar = *pfFar;
    pkCamera->SetViewFrustum(kFrustum);
}
} // namespace

CAppCameraManager::CAppCameraManager()
{
    ms_pkInstance = this;
    using namespace AppDataItemUtil;
    m_pkFov = MakeFloat(FOV, 65.0f, 20.0f, 200.0f, 0.1f);
    m_pkFar = MakeFloat(FAR, 90000.0f, 1000.0f, 160000.0f, 100.0f);
    m_pkMoveSpeed = MakeFloat(MOVE_SPEED, 100.0f, 1.0f, 2000.0f, 10.0f);
    m_pkRotateSpeed = MakeFloat(ROTATE_SPEED, 200.0f, 1.0f, 2000.0f, 10.0f);
    m_pkIndex = Make<CAppIntData>(INDEX, eINT);
    if (m_pkIndex)
    {
        // No camera exists yet, so 0 is the only index allowed; SetIndexRange widens this as
        // cameras are added.
        m_pkIndex->SetRange(0, 0, 1);
        m_pkIndex->SetIntValue(0);
    }
    m_pkDistance = MakeFloat(DISTANCE, 0.0f, -10000.0f, 9999999.0f, 0.0f);
    m_pkName = Make<CAppStringData>(NAME, eSTRING);
    if (m_pkName)
        m_pkName->SetText("NONE");
    m_pkBlocked = MakeBool(BLOCKED, true);
    m_pkAutoRevert = MakeBool(AUTO_REVERT, false);
    m_pkSmoothUpDown = MakeBool(SMOOTH_UP_DOWN, false);
    for (int i = 0; i < 6; i++)
        m_apkZoom[i] = MakeFloat(s_akZoom[i].pcName, s_akZoom[i].fDefault);

    // The observer is attached after the defaults are written, so those writes do not reach
    // OnNotify. The name item must stay out of this list: SetCurrent writes it and OnNotify calls
    // SetCurrent, so observing it would lead OnNotify back into itself.
    for (CAppDataItem* pkItem :
         std::initializer_list<CAppDataItem*>{m_pkFov, m_pkFar, m_pkIndex, m_pkMoveSpeed, m_pkRotateSpeed, m_pkBlocked,
                                              m_pkAutoRevert, m_pkSmoothUpDown})
    {
        if (pkItem)
            pkItem->AddObserver(&m_kObserver);
    }

    const char* pcDevFile = g_pkAppPathManager ? g_pkAppPathManager->m_szDevDataSettingFile : nullptr;
    CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer();
    // The panel lines are opt-in: without the key in the setting file the answer is false. The
    // file must spell the key exactly as it stands here.
    if (pkDev && pcDevFile && GetINI_Bool(pcDevFile, "DevData", "CMERA_INFO", false))
    {
        if (!pkDev->FindGroup("Camera"))
            pkDev->AddGroup("Camera");
        if (CAppDevDataGroup* pkGroup = pkDev->FindGroup("Camera"))
        {
            const std::pair<CAppDataItem*, const char*> akLines[] = {{m_pkIndex, "Camera Index"},
                                                                     {m_pkMoveSpeed, "Move Speed"},
                                                                     {m_pkRotateSpeed, "Rotate Speed"},
                                                                     {m_pkName, "Camera Name"},
                                                                     {m_pkFov, "FOV"},
                                                                     {m_pkFar, "FarPlane"},
                                                                     {m_pkDistance, "Camera Distance"},
                                                                     {m_pkBlocked, "Camera Blocked On"},
                                                                     {m_pkAutoRevert, "Camera Auto Revert On"},
                                                                     {m_pkSmoothUpDown, "Camera Smooth Up Down On"}};
            for (const auto& [pkItem, pcLabel] : akLines)
            {
                if (pkItem)
                    pkGroup->AddItem(pkItem, pcLabel);
            }
        }
    }
}

// The order matters: the cameras go first, because RemoveAll still writes the index item; then the
// panel group drops the item pointers it was given; the items themselves are removed last.
CAppCameraManager::~CAppCameraManager()
{
    // Registries that went first deleted the items: the index item, which RemoveAll writes, is forgotten then.
    if (!AppDataItemUtil::IsRegistered(INDEX, m_pkIndex))
        m_pkIndex = nullptr;
    RemoveAll();
    if (CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer())
    {
        if (CAppDevDataGroup* pkGroup = pkDev->FindGroup("Camera"))
            pkGroup->ClearItems();
    }
    // The items may already be gone with the registries; they are compared, not read.
    const char* const apcNames[] = {FOV,
                                    FAR,
                                    MOVE_SPEED,
                                    ROTATE_SPEED,
                                    INDEX,
                                    DISTANCE,
                                    NAME,
                                    BLOCKED,
                                    AUTO_REVERT,
                                    SMOOTH_UP_DOWN,
                                    s_akZoom[0].pcName,
                                    s_akZoom[1].pcName,
                                    s_akZoom[2].pcName,
                                    s_akZoom[3].pcName,
                                    s_akZoom[4].pcName,
                                    s_akZoom[5].pcName};
    // Entry i belongs to name i above, so a new item needs the same place in both arrays and a
    // higher count in the call below.
    const CAppDataItem* const apkItems[] = {m_pkFov,        m_pkFar,          m_pkMoveSpeed, m_pkRotateSpeed,
                                            m_pkIndex,      m_pkDistance,     m_pkName,      m_pkBlocked,
                                            m_pkAutoRevert, m_pkSmoothUpDown, m_apkZoom[0],  m_apkZoom[1],
                                            m_apkZoom[2],   m_apkZoom[3],     m_apkZoom[4],  m_apkZoom[5]};
    AppDataItemUtil::RemoveItems(apcNames, apkItems, 16);
}

CAppCameraManager* CAppCameraManager::GetInstance()
{
    // The constructor stores the new object in ms_pkInstance itself, so the result of new is not
    // needed here.
    if (!ms_pkInstance)
        new CAppCameraManager();
    return ms_pkInstance;
}

void CAppCameraManager::Update(float fAccumTime, float fDeltaTime)
{
    if (m_pkCurrent)
        m_pkCurrent->Update(fAccumTime, fDeltaTime);
}

bool CAppCameraManager::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return m_pkCurrent && m_pkCurrent->WndProc(hWnd, uiMsg, wParam, lParam);
}

bool CAppCameraManager::OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return m_pkCurrent && m_pkCurrent->OnMouseWheel(hWnd, uiMsg, wParam, lParam);
}

// The switch is kept by the current camera, not by the manager: SetCurrent does not carry it over
// to the camera it selects. Without a current camera the call has no effect.
void CAppCameraManager::DisableInput()
{
    if (m_pkCurrent)
        m_pkCurrent->SetInputDisabled(true);
}

void CAppCameraManager::EnableInput()
{
    if (m_pkCurrent)
        m_pkCurrent->SetInputDisabled(false);
}

bool CAppCameraManager::IsInputDisabled() const
{
    return m_pkCurrent && m_pkCurrent->IsInputDisabled();
}

void CAppCameraManager::SetMoveSpeed(float fSpeed)
{
    AppDataItemUtil::SetFloat(m_pkMoveSpeed, fSpeed);
}

// The fallback repeats the constructor's default, so callers get the same start value when the
// item could not be made. The other getters of settings follow the same rule; change both places
// together.
float CAppCameraManager::GetMoveSpeed() const
{
    return AppDataItemUtil::FloatOf(m_pkMoveSpeed, 100.0f);
}

void CAppCameraManager::SetRotateSpeed(float fSpeed)
{
    AppDataItemUtil::SetFloat(m_pkRotateSpeed, fSpeed);
}

float CAppCameraManager::GetRotateSpeed() const
{
    return AppDataItemUtil::FloatOf(m_pkRotateSpeed, 200.0f);
}

void CAppCameraManager::SetAutoRevert(bool bOn)
{
    if (m_pkAutoRevert)
        m_pkAutoRevert->SetBoolValue(bOn);
}

bool CAppCameraManager::GetAutoRevert() const
{
    return m_pkAutoRevert && m_pkAutoRevert->GetValue();
}

void CAppCameraManager::SetSmoothUpDown(bool bOn)
{
    if (m_pkSmoothUpDown)
        m_pkSmoothUpDown->SetBoolValue(bOn);
}

bool CAppCameraManager::GetSmoothUpDown() const
{
    return m_pkSmoothUpDown && m_pkSmoothUpDown->GetValue();
}

void CAppCameraManager::SetFov(float fDegrees)
{
    AppDataItemUtil::SetFloat(m_pkFov, fDegrees);
}

void CAppCameraManager::SetFar(float fFar)
{
    AppDataItemUtil::SetFloat(m_pkFar, fFar);
}

float CAppCameraManager::GetFov() const
{
    return AppDataItemUtil::FloatOf(m_pkFov, 65.0f);
}

float CAppCameraManager::GetFar() const
{
    return AppDataItemUtil::FloatOf(m_pkFar, 90000.0f);
}

// Each value falls back to its own table row, so without the items the answer is 150, 3000 and
// 1065.
void CAppCameraManager::GetLandZoomDefaults(float& fZoomIn, float& fZoomOut, float& fZoomStart) const
{
    fZoomIn = AppDataItemUtil::FloatOf(m_apkZoom[0], s_akZoom[0].fDefault);
    fZoomOut = AppDataItemUtil::FloatOf(m_apkZoom[1], s_akZoom[1].fDefault);
    fZoomStart = AppDataItemUtil::FloatOf(m_apkZoom[2], s_akZoom[2].fDefault);
}

void CAppCameraManager::GetSeaZoomDefaults(float& fZoomIn, float& fZoomOut, float& fZoomStart) const
{
    fZoomIn = AppDataItemUtil::FloatOf(m_apkZoom[3], s_akZoom[3].fDefault);
    fZoomOut = AppDataItemUtil::FloatOf(m_apkZoom[4], s_akZoom[4].fDefault);
    fZoomStart = AppDataItemUtil::FloatOf(m_apkZoom[5], s_akZoom[5].fDefault);
}

NiCamera* CAppCameraManager::GetCurrentNiCamera() const
{
    return m_pkCurrent ? m_pkCurrent->GetNiCamera() : nullptr;
}

CAppCameraBase* CAppCameraManager::GetCamera(uint32_t uiIndex) const
{
    return uiIndex < m_uiCount ? m_kCameras[uiIndex] : nullptr;
}

// Compares with exact case and answers the first match, so of two cameras with the same name only
// the earlier one can be found. The list keeps ownership of the result.
CAppCameraBase* CAppCameraManager::FindCamera(const char* pcName) const
{
    if (!pcName)
        return nullptr;
    for (CAppCameraBase* pkCamera : m_kCameras)
    {
        if (std::strcmp(pkCamera->GetName(), pcName) == 0)
            return pkCamera;
    }
    return nullptr;
}

// Answers the first camera in list order that casts to the class; after Rebuild that is the one at
// index 0.
CAppTargetCamera* CAppCameraManager::GetTargetCamera() const
{
    for (CAppCameraBase* pkCamera : m_kCameras)
    {
        if (CAppTargetCamera* pkTarget = NiCastTo<CAppTargetCamera>(pkCamera))
            return pkTarget;
    }
    return nullptr;
}

// Selects by list position and does not write the index item. The next notification therefore goes
// back to the camera the item names: with camera 2 selected here and the item at 0, a change of
// the field of view makes camera 0 current.
void CAppCameraManager::SetCurrent(uint32_t uiIndex)
{
    // With an empty list every index ends here, which lets OnNotify run safely after RemoveAll has
    // cleared the cameras.
    if (uiIndex >= m_uiCount)
        return;
    m_pkCurrent = m_kCameras[uiIndex];
    // The restart happens on each call, even if this camera was current already, so a notification
    // that selects an animated camera also starts its animation again.
    if (CAppAniCamera* pkAnimated = NiCastTo<CAppAniCamera>(m_pkCurrent))
        pkAnimated->Restart();
    if (m_pkName)
        m_pkName->SetText(m_pkCurrent->GetName());
}

// Picks the same camera as FindCamera, the first with that name, but needs its position for
// SetCurrent. A null name skips the loop.
void CAppCameraManager::SetCurrentByName(const char* pcName)
{
    for (uint32_t i = 0; pcName && i < m_uiCount; i++)
    {
        if (std::strcmp(m_kCameras[i]->GetName(), pcName) == 0)
        {
            SetCurrent(i);
            return;
        }
    }
}

// Takes ownership of the wrapper; RemoveAll deletes it. m_uiCount mirrors the vector's size and
// guards the index checks, so additions must go through here.
void CAppCameraManager::Append(CAppCameraBase* pkCamera)
{
    m_kCameras.push_back(pkCamera);
    m_uiCount = static_cast<uint32_t>(m_kCameras.size());
}

void CAppCameraManager::SetIndexRange()
{
    // Three cameras give the range 0 to 2. The empty list is treated apart because the count is
    // unsigned and 0 - 1 would wrap to 4294967295.
    if (m_pkIndex)
        m_pkIndex->SetRange(0, m_uiCount > 0 ? m_uiCount - 1 : 0, 1);
}

// Unlike the direct write in AddTargetCamera, this goes through SetIntValue and can therefore set
// off OnNotify.
void CAppCameraManager::SetIndexZero()
{
    if (m_pkIndex)
        m_pkIndex->SetIntValue(0);
}

float CAppCameraManager::GetScreenAspect() const
{
    // Before a display mode is applied the screen settings hold their start size (1024 x 768).
    const CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstancePointer();
    const uint32_t uiWidth = pkScreen ? pkScreen->m_uiScreenWidth : 1024;
    // A height of 0 is replaced as well, since it is the divisor below.
    const uint32_t uiHeight = pkScreen && pkScreen->m_uiScreenHeight ? pkScreen->m_uiScreenHeight : 768;
    return float(uiWidth) / float(uiHeight);
}

void CAppCameraManager::AddTargetCamera(NiAVObject* pkTarget, bool bFlag)
{
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->Update(0.0f, true);
    const float fAspect = GetScreenAspect();
    const float fHalf = std::tan(GetFov() * PI / 180.0f * 0.5f);
    // The near distance of 0.1 is given here once; later calls of ApplyFrustum change the sides
    // and the far plane but never the near one.
    spCamera->SetViewFrustum(NiViewFrustum(-fHalf, fHalf, fHalf / fAspect, -fHalf / fAspect, 0.1f, GetFar(), false));
    if (pkTarget)
        spCamera->SetName(pkTarget->GetName());
    spCamera->Update(0.0f, true);
    auto* pkCamera = new CAppTargetCamera(spCamera);
    pkCamera->SetTarget(pkTarget, bFlag);
    Append(pkCamera);
    // The camera just appended is the last one. In Rebuild the list was empty before, so last and
    // index 0 are the same camera.
    SetCurrent(m_uiCount - 1);
    // The index reads 0 while the new camera stays current: written without the notification that would make
    // camera 0 current again.
    if (m_pkIndex)
        m_pkIndex->m_uiValue = 0;
    SetIndexRange();
}

void CAppCameraManager::AddSceneCamera(NiCamera* pkCamera)
{
    if (!pkCamera)
        return;
    const char* pcName = pkCamera->GetName().GetString();
    if (!pcName || !pcName[0])
    {
        // Ancestors with an empty name are passed over: a camera below an unnamed node below
        // "View" becomes "View". The name is written into the scene's own camera, and two unnamed
        // cameras under one node end up with equal names, of which a search by name finds the
        // first.
        for (NiNode* pkWalk = pkCamera->GetParent(); pkWalk; pkWalk = pkWalk->GetParent())
        {
            const char* pcParent = pkWalk->GetName().GetString();
            if (pcParent && pcParent[0])
            {
                pkCamera->SetName(pkWalk->GetName());
                break;
            }
        }
    }
    if (HasTransformController(pkCamera))
        Append(new CAppAniCamera(pkCamera));
    else
        Append(new CAppFreeCamera(pkCamera));
    SetIndexRange();
}

// Works on a clone, so the free camera's movement and the frustum changes of OnNotify do not touch
// the camera passed in. The local smart pointer holds the clone while the wrapper is built.
void CAppCameraManager::AddFreeCameraCopy(NiCamera* pkCamera)
{
    if (!pkCamera)
        return;
    NiRefPtr<NiCamera> spCopy = NiCastTo<NiCamera>(pkCamera->Clone());
    if (spCopy)
        Append(new CAppFreeCamera(spCopy));
}

void CAppCameraManager::CollectCameras(NiNode* pkNode)
{
    Collect(pkNode, false);
}

// RemoveAll has already put the index item to 0, so it agrees with the camera selected here. A
// null root leaves the list empty and the range at 0 to 0.
void CAppCameraManager::SetPlainSceneCameras(NiNode* pkSceneRoot)
{
    RemoveAll();
    Collect(pkSceneRoot, true);
    if (m_uiCount > 0)
        SetCurrent(0);
    SetIndexRange();
}

// Walks the children recursively; the node passed in is not itself tested for being a camera.
// Plain mode skips AddSceneCamera, so those cameras inherit no name from an ancestor and are not
// sorted into animated and free ones.
void CAppCameraManager::Collect(NiNode* pkNode, bool bPlain)
{
    if (!pkNode)
        return;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
    {
        NiAVObject* pkChild = pkNode->GetAt(i);
        if (NiCamera* pkCamera = NiCastTo<NiCamera>(pkChild))
        {
            if (bPlain)
                Append(new CAppCameraBase(pkCamera));
            else
                AddSceneCamera(pkCamera);
        }
        else if (NiNode* pkChildNode = NiCastTo<NiNode>(pkChild))
            Collect(pkChildNode, bPlain);
    }
}

// The target camera must be added before the scene is searched, because index 0 is what the index
// item is reset to and what becomes current. With a null root the list holds the target camera
// alone.
void CAppCameraManager::Rebuild(NiNode* pkSceneRoot, bool bFlag)
{
    RemoveAll();
    AddTargetCamera(pkSceneRoot, bFlag);
    CollectCameras(pkSceneRoot);
    SetIndexZero();
    if (m_uiCount > 0)
        SetCurrent(m_pkIndex ? static_cast<uint32_t>(m_pkIndex->GetInt()) : 0);
}

// Writing the index item may call OnNotify at once. By then the list, the current pointer and the
// count are already empty, so it finds no deleted camera to work on.
void CAppCameraManager::RemoveAll()
{
    for (CAppCameraBase* pkCamera : m_kCameras)
        delete pkCamera;
    m_kCameras.clear();
    // The current camera is gone before the index item's observers hear of it.
    m_pkCurrent = nullptr;
    m_uiCount = 0;
    SetIndexZero();
}

// Changes only the current camera's frustum and keeps its far plane. Unlike OnNotify it does not
// leave out plain cameras.
void CAppCameraManager::UpdateAspect(uint32_t uiWidth, uint32_t uiHeight)
{
    NiCamera* pkCamera = GetCurrentNiCamera();
    if (!pkCamera || uiHeight == 0)
        return;
    const float fAspect = float(uiWidth) / float(uiHeight);
    // Scales the angle itself, before the tangent is taken. At 1920 x 1080 the aspect 1.778 gives
    // a factor of 1.333, so 65 degrees become 86.7 and the half-width 0.943; at 1280 x 1024 the
    // factor 0.94 is raised to 1 and the angle stays 65.
    float fWiden = fAspect / (4.0f / 3.0f);
    if (fWiden < 1.0f)
        fWiden = 1.0f;
    const float fHalf = std::tan(GetFov() * PI / 180.0f * fWiden * 0.5f);
    ApplyFrustum(pkCamera, fHalf, fAspect, nullptr);
}

void CAppCameraManager::SetCurrentNiCamera(NiCamera* pkCamera)
{
    // The old cameras go before the null test, which is what makes a null argument mean "no
    // camera".
    RemoveAll();
    if (!pkCamera)
        return;
    Append(new CAppCameraBase(pkCamera));
    SetCurrent(0);
    SetIndexRange();
}

// Does not learn which item changed, so it applies them all again. It runs for each observed item,
// including the index, and must cope with an empty list.
void CAppCameraManager::OnNotify()
{
    const float fAspect = GetScreenAspect();
    const float fHalf = std::tan(GetFov() * PI / 180.0f * 0.5f);
    const float fFar = GetFar();
    for (CAppCameraBase* pkCamera : m_kCameras)
    {
        NiCamera* pkEngineCamera = pkCamera->GetNiCamera();
        // A plain camera's owner (SetCurrentNiCamera) keeps its own frustum.
        if (!pkEngineCamera || NiIsExactKindOf(CAppCameraBase::ms_kTypeRecord, pkCamera))
            continue;
        // Only free cameras get the two speeds pushed into them here; the frustum below is set for
        // the target and animated cameras too.
        if (CAppFreeCamera* pkFree = NiCastTo<CAppFreeCamera>(pkCamera))
        {
            pkFree->SetMoveSpeed(GetMoveSpeed());
            pkFree->SetRotateSpeed(GetRotateSpeed());
        }
        ApplyFrustum(pkEngineCamera, fHalf, fAspect, &fFar);
        pkEngineCamera->Update(0.0f, true);
    }
    SetCurrent(m_pkIndex ? static_cast<uint32_t>(m_pkIndex->GetInt()) : 0);
    // Only the first target camera receives the obstacle setting. The fallback true matches the
    // item's default.
    if (CAppTargetCamera* pkTarget = GetTargetCamera())
        pkTarget->SetObstacleCheck(m_pkBlocked ? m_pkBlocked->GetValue() : true);
}

// The turn about x leaves the first column of the product alone, so that column depends on the
// other two angles only. fPitch turns about z and so sets the heading, while fYaw turns about y
// and sets the elevation. GetPitchAndYaw names them the other way round: its pitch is the
// elevation. Swap the angles when passing them between the two.
void CAppCameraManager::MakeOrbitRotation(NiMatrix3x3& kOut, float fYaw, float fPitch)
{
    NiMatrix3x3 kX, kY, kZ;
    kZ.MakeZRotation(fPitch);
    kY.MakeYRotation(fYaw);
    kX.MakeXRotation(-PI * 0.5f);
    kOut = kZ * kY * kX;
}

// Reads the first column of the world rotation, the camera's viewing direction in the engine. Both
// results are set to 0 first, so a null camera yields defined values.
void CAppCameraManager::GetPitchAndYaw(const NiCamera* pkCamera, float& fPitch, float& fYaw)
{
    fPitch = 0.0f;
    fYaw = 0.0f;
    if (!pkCamera)
        return;
    const NiMatrix3x3& kM = pkCamera->GetWorldRotate();
    const float fSine = kM.GetEntry(2, 0);
    // Rounding can push the entry slightly past 1, where asin would answer NaN; hence the clamp.
    // An entry of 0.5 gives 0.524, or 30 degrees.
    fPitch = std::asin(fSine < -1.0f ? -1.0f : fSine > 1.0f ? 1.0f : fSine);
    NiVector3 kHorizontal(kM.GetEntry(0, 0), kM.GetEntry(1, 0), 0.0f);
    kHorizontal.Unitize();
    // A direction along +y, (0, 1), gives atan2 = 1.571 and so a yaw of -1.571.
    fYaw = -std::atan2(kHorizontal.y, kHorizontal.x);
}
