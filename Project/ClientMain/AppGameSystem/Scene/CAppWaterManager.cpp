/*
 * Keeps one water surface for the current map and drives it from loading to drawing.
 * AttachWaterScene builds the surface from a named child of the water group, and SetQualityLevel
 * then gives it a material. The stored level also decides which offscreen passes
 * RenderReflectionMaps draws; each pass makes its target on first use, hangs the texture on the
 * surface's geometry and passes its matrix to the shaders. A target that cannot be made lowers the
 * level to 3, which ends both passes. Update advances the surface and, at sea, steps the shared
 * ocean items toward the stored record. ReleaseWater belongs between two maps, because targets and
 * level are tied to the surface they were set up for.
 */
#include "CAppWaterManager.h"

#include "AppWorldTables.h"
#include "CAppDataTableManager.h"
#include "CAppOceanWater.h"
#include "CAppSceneBase.h"
#include "CAppSceneHooks.h"
#include "CAppSceneManager.h"
#include "CAppWaterSurface.h"
#include "Ni2DBuffer.h"
#include "NiCamera.h"
#include "NiColor.h"
#include "NiColorA.h"
#include "NiDX9Renderer.h"
#include "NiGeometry.h"
#include "NiNode.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedTexture.h"
#include "NiRenderer.h"
#include "NiShaderRegistry.h"
#include "NiSingleShaderMaterial.h"
#include "NiTexturingProperty.h"

#include <d3d9.h>
#include <d3dx9math.h>
#include <mmsystem.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
// The index is the quality level, so the order has to agree with the level tests below: 0 draws
// both extra passes, 1 and 2 the refraction alone, 3 and 4 neither.
constexpr const char* LEVEL_SHADERS[CAppWaterManager::LEVEL_COUNT] = {
    "FxOcean", "FxOcean_NoReflect", "FxOcean_NoPurterb", "FxOcean_NoRefract", "FxOcean_FF"};
// Direct3D 9 packs a pixel shader version as 0xFFFF, major, minor, so a plain >= works: 3.0 is
// 0xFFFF0300 and passes, 1.4 is 0xFFFF0104 and fails.
constexpr uint32_t PIXEL_SHADER_20 = 0xFFFF0200u;
constexpr uint32_t REFRACTION_MAP = 0;
constexpr uint32_t REFLECTION_MAP = 1;

// Null for any other renderer; the passes then leave out their clip plane calls but still draw.
IDirect3DDevice9* DeviceOf(NiRenderer* pkRenderer)
{
    NiDX9Renderer* pkDX9 = NiCastTo<NiDX9Renderer>(pkRenderer);
    return pkDX9 ? pkDX9->GetD3DDevice() : nullptr;
}

// View times projection of the renderer's current camera (row vectors), identity off the Direct3D renderer.
D3DXMATRIX ViewProjection(NiRenderer* pkRenderer)
{
    D3DXMATRIX kResult;
    D3DXMatrixIdentity(&kResult);
    if (NiDX9Renderer* pkDX9 = NiCastTo<NiDX9Renderer>(pkRenderer))
    {
        // These are the matrices the last SetCameraData left in the renderer, so a caller has to
        // set its camera first.
        const D3DXMATRIX kView(pkDX9->GetViewMatrix());
        const D3DXMATRIX kProjection(pkDX9->GetProjectionMatrix());
        D3DXMatrixMultiply(&kResult, &kView, &kProjection);
    }
    return kResult;
}

// The transpose of the inverse: what moves a world plane into clip space.
D3DXMATRIX PlaneMatrix(const D3DXMATRIX& kViewProjection)
{
    D3DXMATRIX kInverse, kResult;
    // D3DXMatrixInverse answers null for a singular matrix; identity then leaves the plane as it
    // was instead of using an unset matrix.
    if (!D3DXMatrixInverse(&kInverse, nullptr, &kViewProjection))
        D3DXMatrixIdentity(&kInverse);
    D3DXMatrixTranspose(&kResult, &kInverse);
    return kResult;
}
} // namespace

CAppWaterManager::CAppWaterManager()
{
    ms_pkInstance = this;
    m_spReflectCamera = new NiCamera;
    // All five materials are made up front, so a change of level just hands the surface another
    // pointer.
    for (int32_t i = 0; i < LEVEL_COUNT; i++)
        m_aspMaterials[i] = NiSingleShaderMaterial::Create(LEVEL_SHADERS[i], true);
}

CAppWaterManager::~CAppWaterManager()
{
    // The surface has to go before DestroyItems below, so that it does not outlive the static
    // ocean items.
    ReleaseWater();
    m_spReflectCamera = nullptr;
    CAppCoastWater::DestroyItems();
    for (NiRefPtr<NiMaterial>& spMaterial : m_aspMaterials)
        spMaterial = nullptr;
}

CAppWaterManager* CAppWaterManager::GetInstance()
{
    // The constructor stores itself in ms_pkInstance, so the result of new is not kept here.
    if (!ms_pkInstance)
        new CAppWaterManager;
    return ms_pkInstance;
}

// Looks at the group's direct children and answers true even when none of them is water. An
// earlier surface is replaced only when a child matches, and existing targets are not hung on a
// new surface, so ReleaseWater should come first on a change of map.
bool CAppWaterManager::AttachWaterScene(NiAVObject* pkWaterGroup)
{
    if (!pkWaterGroup)
        return false;
    m_spWaterGroup = pkWaterGroup;
    if (NiNode* pkNode = NiCastTo<NiNode>(pkWaterGroup))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            CreateWaterForNode(pkNode->GetAt(i));
    }
    // Half-width 1 at near distance 1 gives 45 degrees to each side, a square 90 degree view that
    // fits the square target whatever the main camera's aspect ratio is.
    m_spReflectCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, REFLECT_FAR, false));
    const float afFog[2] = {1.0f, 0.000625f};
    CAppWaterSurface::SetShaderConstant("g_vWaterFog", afFog, sizeof(afFog));
    return true;
}

void CAppWaterManager::CreateWaterForNode(NiAVObject* pkObject)
{
    NiNode* pkNode = NiCastTo<NiNode>(pkObject);
    if (!pkNode)
        return;
    const char* pcName = pkNode->GetName().GetString();
    if (!pcName)
        return;
    // The match is case-sensitive and may sit anywhere in the name; a name holding both words
    // becomes coast water, because that test decides first.
    const bool bCoast = std::strstr(pcName, "coast") != nullptr;
    if (!bCoast && !std::strstr(pcName, "ocean"))
        return;
    // The old surface goes first, so the new one never reaches it through the observer.
    delete m_pkSurface;
    // Cleared before the new surface is built, so GetWater answers null during its constructor
    // rather than a deleted object.
    m_pkSurface = nullptr;
    if (bCoast)
        m_pkSurface = new CAppCoastWater(pkNode, pcName);
    else
        m_pkSurface = new CAppOceanWater(pkNode, pcName);
    // Takes the node out of the ordinary scene drawing; RenderWater draws the surface instead. A
    // node whose surface is replaced by a later child stays hidden too.
    pkNode->SetAppCulled(true);
}

// The map record and its loaded flag survive, so Update can go on fading the ocean items without a
// surface.
void CAppWaterManager::ReleaseWater()
{
    delete m_pkSurface;
    m_pkSurface = nullptr;
    m_spWaterGroup = nullptr;
    m_spRefractTarget = nullptr;
    m_spReflectTarget = nullptr;
    m_spReflectTexture = nullptr;
    m_spRefractTexture = nullptr;
    m_bTargetsReady = false;
    // Since 5 differs from every level SetQualityLevel accepts, the first accepted call after a
    // new surface is attached hands it a material.
    m_iLevel = LEVEL_NONE;
}

float CAppWaterManager::GetWaterHeight(const NiVector3& kPosition, float fTime) const
{
    return m_pkSurface ? m_pkSurface->GetHeightAt(kPosition, fTime) : kPosition.z;
}

bool CAppWaterManager::HasPixelShader20(NiRenderer* pkRenderer)
{
    // Null stands for the global renderer, which is how SetQualityLevel asks.
    NiDX9Renderer* pkDX9 = NiCastTo<NiDX9Renderer>(pkRenderer ? pkRenderer : NiRenderer::GetRenderer());
    return pkDX9 && pkDX9->GetDeviceCaps().PixelShaderVersion >= PIXEL_SHADER_20;
}

NiMaterial* CAppWaterManager::GetLevelMaterial(int32_t iLevel) const
{
    // LEVEL_NONE equals LEVEL_COUNT, so "no water" falls outside the range and gives null.
    return iLevel >= 0 && iLevel < LEVEL_COUNT ? m_aspMaterials[iLevel].Get() : nullptr;
}

void CAppWaterManager::SetQualityLevel(int32_t iLevel)
{
    if (iLevel == m_iLevel || iLevel < 0 || iLevel > 4)
        return;
    // The level may change here, hence the second comparison below: with 3 stored and 1 asked for
    // on a device without pixel shader 2.0, the request becomes 3 and nothing is done.
    if (iLevel < 3 && !HasPixelShader20(nullptr))
        iLevel = 3;
    // Without a surface the request is dropped, not remembered, so the level has to be set after
    // AttachWaterScene.
    if (iLevel == m_iLevel || !m_pkSurface)
        return;
    m_iLevel = iLevel;
    m_pkSurface->SetMaterial(m_aspMaterials[iLevel]);
}

bool CAppWaterManager::LoadMapOceanSettings(const char* pcMapCode)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppMapColorRecord* pkRow = pkTables && pcMapCode ? pkTables->FindMapColorRecord(pcMapCode) : nullptr;
    if (!pkRow)
    {
        // The old record stays in place, but the cleared flag keeps Update from fading toward it.
        m_bMapSettingsLoaded = false;
        return false;
    }
    MapOceanRecord kRecord;
    kRecord.m_fWaveFreq = pkRow->m_fWaveAmplitude;
    kRecord.m_fWaveAmp = pkRow->m_fWaveHeight;
    kRecord.m_fBaseMapScale = pkRow->m_fBaseMapTiling;
    kRecord.m_fBumpMapScale = pkRow->m_fBumpMapTiling;
    kRecord.m_afBaseMapSpeed[0] = pkRow->m_fBaseMapSpeedX;
    kRecord.m_afBaseMapSpeed[1] = pkRow->m_fBaseMapSpeedY;
    kRecord.m_afBumpMapSpeed[0] = pkRow->m_fBumpMapSpeedX;
    kRecord.m_afBumpMapSpeed[1] = pkRow->m_fBumpMapSpeedY;
    kRecord.m_fBumpAmount = pkRow->m_fBumpStrength;
    kRecord.m_fFresnelBias = pkRow->m_fWaterReflectance;
    for (int i = 0; i < 3; i++)
    {
        kRecord.m_afFogColor[i] = pkRow->m_afSeaColor[i];
        kRecord.m_afRefractColor[i] = pkRow->m_afRefractionColor[i];
    }
    // Despite the column's name this is the number of milliseconds between two fade steps, so a
    // larger value fades more slowly. A negative one turns into a huge unsigned interval; -1
    // becomes 4294967295.
    kRecord.m_uiInterval = static_cast<uint32_t>(pkRow->m_iSeaChangeSpeed);
    SetMapOceanRecord(kRecord);
    return true;
}

void CAppWaterManager::SetMapOceanRecord(const MapOceanRecord& kRecord)
{
    // Stores the goal and touches no ocean item; the items move there step by step through Update.
    m_kRecord = kRecord;
    m_bMapSettingsLoaded = true;
}

// The interval sets how often this runs, while the size of each step is left to the CAppSceneBase
// helpers.
void CAppWaterManager::StepTowardMap()
{
    const MapOceanRecord& k = m_kRecord;
    CAppSceneBase::StepFloatItem(CAppCoastWater::GetItem(OCEAN_WAVEFREQ), k.m_fWaveFreq);
    CAppSceneBase::StepFloatItem(CAppCoastWater::GetItem(OCEAN_WAVEAMP), k.m_fWaveAmp);
    CAppSceneBase::StepFloatItem(CAppCoastWater::GetItem(OCEAN_BASEMAPSCALE), k.m_fBaseMapScale);
    CAppSceneBase::StepFloatItem(CAppCoastWater::GetItem(OCEAN_BUMPMAPSCALE), k.m_fBumpMapScale);
    CAppSceneBase::StepVector2Item(CAppCoastWater::GetItem(OCEAN_BASEMAPSPEED), k.m_afBaseMapSpeed[0],
                                   k.m_afBaseMapSpeed[1]);
    CAppSceneBase::StepVector2Item(CAppCoastWater::GetItem(OCEAN_BUMPMAPSPEED), k.m_afBumpMapSpeed[0],
                                   k.m_afBumpMapSpeed[1]);
    CAppSceneBase::StepFloatItem(CAppCoastWater::GetItem(OCEAN_BUMPAMOUNT), k.m_fBumpAmount);
    CAppSceneBase::StepFloatItem(CAppCoastWater::GetItem(OCEAN_FRESNELBIAS), k.m_fFresnelBias);
    CAppSceneBase::StepColorItem(CAppCoastWater::GetItem(OCEAN_FOGCOLOR), k.m_afFogColor[0], k.m_afFogColor[1],
                                 k.m_afFogColor[2]);
    // OCEAN_REFRACTAMOUNT is stepped as a colour despite its name, so it takes all three
    // refraction components.
    CAppSceneBase::StepColorItem(CAppCoastWater::GetItem(OCEAN_REFRACTAMOUNT), k.m_afRefractColor[0],
                                 k.m_afRefractColor[1], k.m_afRefractColor[2]);
}

void CAppWaterManager::Update(float fTime, float fDelta)
{
    if (m_pkSurface)
        m_pkSurface->Update(fTime, fDelta);
    if (m_spWaterGroup)
        m_spWaterGroup->UpdateSubtreeControllers(fTime);
    if (!CAppSceneHooks::Get().IsSeaWorld() || !m_bMapSettingsLoaded)
        return;
    const uint32_t uiNow = timeGetTime();
    // Unsigned subtraction stays right when timeGetTime wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // ms. A long pause is not made up for, as one call makes at most one step, and an interval of
    // 0 steps on every call.
    if (uiNow - m_uiLastFade < m_kRecord.m_uiInterval)
        return;
    m_uiLastFade = uiNow;
    StepTowardMap();
}

bool CAppWaterManager::RenderWater(NiRenderer* pkRenderer, NiCamera* pkCamera)
{
    if (!m_pkSurface || !m_pkSurface->IsVisible())
        return false;
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    return m_pkSurface->Render(pkRenderer, pkCamera, pkScenes ? pkScenes->GetCurrentScene() : nullptr);
}

void CAppWaterManager::RenderReflectionMaps(NiRenderer* pkRenderer, NiCamera* pkCamera)
{
    if (!m_pkSurface || !pkRenderer)
        return;
    // Needs a render target group in use, because the passes open their own and this one has to be
    // closed first and reopened at the end.
    NiRenderTargetGroup* pkCurrent = pkRenderer->GetCurrentRenderTargetGroup();
    if (!pkCurrent)
        return;
    // The reference keeps the group alive while it is not in use.
    NiRefPtr<NiRenderTargetGroup> spCurrent = pkCurrent;
    if (!pkRenderer->EndUsingRenderTargetGroup())
        return;
    if (m_pkSurface->IsVisible())
    {
        CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
        CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
        const float fHeight = m_pkSurface->GetHeight();
        if (m_iLevel == 0)
            RenderReflection(pkRenderer, pkCamera, pkScene, fHeight);
        // Reads the level afresh: if the reflection target could not be made, the level is now 3
        // and the refraction is skipped in the same call.
        if (m_iLevel >= 0 && m_iLevel <= 2)
            RenderRefraction(pkRenderer, pkCamera, pkScene, fHeight);
    }
    // Clears depth but not colour, so anything drawn into this group earlier keeps its picture and
    // loses its depth. Reached for hidden water too, since the group was closed above.
    pkRenderer->BeginUsingRenderTargetGroup(spCurrent, NiRenderer::CLEAR_ZBUFFER);
}

void CAppWaterManager::DropToLevel3()
{
    m_iLevel = 3;
    m_bTargetsReady = false;
}

bool CAppWaterManager::CreateTarget(NiRenderer* pkRenderer, bool bReflection)
{
    NiRefPtr<NiRenderTargetGroup>& spTarget = bReflection ? m_spReflectTarget : m_spRefractTarget;
    NiRefPtr<NiRenderedTexture>& spTexture = bReflection ? m_spReflectTexture : m_spRefractTexture;
    // Tested before the reuse below, so a target left over from a better level still answers false
    // at a level that does not draw it.
    if (bReflection ? m_iLevel != 0 : (m_iLevel < 0 || m_iLevel > 2))
        return false;
    if (spTarget)
        return true;
    if (!HasPixelShader20(pkRenderer))
    {
        DropToLevel3();
        return false;
    }
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = 2;
    kPrefs.m_eAlphaFormat = bReflection ? 2 : 0;
    kPrefs.m_eMipMapped = 2;
    spTexture = NiRenderedTexture::Create(m_uiTargetSize, m_uiTargetSize, pkRenderer, kPrefs);
    if (!spTexture)
    {
        DropToLevel3();
        return false;
    }
    spTarget = NiRenderTargetGroup::Create(spTexture->GetBuffer(), pkRenderer, true, true);
    if (!spTarget)
    {
        // Texture and target exist together or not at all; otherwise the geometry could be given a
        // texture that nothing draws into.
        spTexture = nullptr;
        DropToLevel3();
        return false;
    }
    m_bTargetsReady = true;
    // Runs when a target is made, not per frame, so it is the one moment the surface receives the
    // texture.
    if (m_pkSurface)
        PutTexturesOnGeometry(m_pkSurface->GetNode());
    return true;
}

bool CAppWaterManager::CreateReflectionTarget(NiRenderer* pkRenderer)
{
    return CreateTarget(pkRenderer, true);
}

bool CAppWaterManager::CreateRefractionTarget(NiRenderer* pkRenderer)
{
    return CreateTarget(pkRenderer, false);
}

void CAppWaterManager::PutTexturesOnGeometry(NiAVObject* pkObject)
{
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            PutTexturesOnGeometry(pkNode->GetAt(i));
        return;
    }
    if (!NiCastTo<NiGeometry>(pkObject))
        return;
    auto* pkTexturing = static_cast<NiTexturingProperty*>(pkObject->FindProperty(NiProperty::TEXTURING));
    if (!pkTexturing)
        return;
    // At level 0 the reflection target is made first, so the first walk fills slot 1 and skips the
    // null refraction; the second fills slot 0 and finds slot 1 already right.
    const struct
    {
        NiRenderedTexture* m_pkTexture;
        uint32_t m_uiMap;
    } akMaps[2] = {{m_spRefractTexture, REFRACTION_MAP}, {m_spReflectTexture, REFLECTION_MAP}};
    for (const auto& kMap : akMaps)
    {
        if (!kMap.m_pkTexture)
            continue;
        NiTexturingProperty::ShaderMap* pkOld = pkTexturing->GetShaderMap(kMap.m_uiMap);
        if (pkOld && pkOld->GetTexture() == kMap.m_pkTexture)
            continue;
        pkTexturing->SetShaderMap(
            kMap.m_uiMap, new NiTexturingProperty::ShaderMap(kMap.m_pkTexture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                             NiTexturingProperty::FILTER_BILERP, kMap.m_uiMap));
    }
}

// Turns the view direction's height around and mirrors the position. With water at 100, a camera
// at 150 looking 30 degrees down becomes one at 50 looking 30 degrees up. Yaw is kept and any roll
// of the camera is lost.
void CAppWaterManager::PlaceReflectionCamera(const NiCamera* pkCamera, float fHeight)
{
    const NiVector3 kDir = pkCamera->GetWorldRotate().GetColumn(0);
    // Rounding can push a unit vector's z just past 1, where asin would give NaN.
    const float fPitch = std::asin(std::fmax(-1.0f, std::fmin(1.0f, kDir.z)));
    NiVector3 kFlat(kDir.x, kDir.y, 0.0f);
    const float fLength = std::sqrt(kFlat.x * kFlat.x + kFlat.y * kFlat.y);
    // A camera looking straight up or down has no heading; 0 avoids dividing by zero.
    const float fYaw = fLength > 0.0f ? -std::atan2(kFlat.y / fLength, kFlat.x / fLength) : 0.0f;
    NiMatrix3x3 kZ, kY, kX;
    kZ.MakeZRotation(fYaw);
    kY.MakeYRotation(-fPitch);
    // The quarter turn about the view axis brings the camera's up axis to world up. The product is
    // a pure rotation, not a mirror matrix, so triangle winding is unchanged.
    kX.MakeXRotation(-std::numbers::pi_v<float> / 2.0f);
    m_spReflectCamera->SetRotate(kZ * kY * kX);
    NiVector3 kPosition = pkCamera->GetWorldTranslate();
    kPosition.z = 2.0f * fHeight - kPosition.z;
    m_spReflectCamera->SetTranslate(kPosition);
    // Carries the new local rotation and position into the world transform that the renderer
    // reads.
    m_spReflectCamera->Update(0.0f);
}

void CAppWaterManager::RenderReflection(NiRenderer* pkRenderer, NiCamera* pkCamera, CAppSceneBase* pkScene,
                                        float fHeight)
{
    if (!CreateReflectionTarget(pkRenderer) || !pkCamera)
        return;
    PlaceReflectionCamera(pkCamera, fHeight);
    if (!pkRenderer->BeginUsingRenderTargetGroup(m_spReflectTarget, NiRenderer::CLEAR_ALL))
        return;
    pkRenderer->SetCameraData(m_spReflectCamera);
    // The sky is drawn before the clip plane is switched on, so it is not cut.
    if (pkScene)
        pkScene->RenderSky(m_spReflectCamera);
    // Set again because ViewProjection reads the renderer's current matrices and the sky drawing
    // may have changed them.
    pkRenderer->SetCameraData(m_spReflectCamera);
    const D3DXMATRIX kViewProjection = ViewProjection(pkRenderer);
    IDirect3DDevice9* pkDevice = DeviceOf(pkRenderer);
    if (pkDevice)
    {
        // Keeps what stands at or above h - margin.
        const D3DXPLANE kPlane(0.0f, 0.0f, 1.0f, m_pkSurface->GetMargin() - fHeight);
        // With water at 100 and a margin of 5 the plane tests z - 95: a point at 96 gives 1 and
        // stays, one at 90 gives -5 and is cut. Direct3D 9 takes clip planes in clip space when
        // vertex shaders draw, hence the transform.
        const D3DXMATRIX kMatrix = PlaneMatrix(kViewProjection);
        D3DXPLANE kClip;
        D3DXPlaneTransform(&kClip, &kPlane, &kMatrix);
        pkDevice->SetClipPlane(0, &kClip.a);
        // The value is a bit mask, and bit 0 stands for plane 0 set just above.
        pkDevice->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
    }
    if (pkScene)
        pkScene->RenderReflection(m_spReflectCamera);
    // Left on, the plane would go on cutting whatever is drawn next.
    if (pkDevice)
        pkDevice->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    pkRenderer->EndUsingRenderTargetGroup();
    CAppWaterSurface::SetShaderConstant("g_matReflectProj", &kViewProjection, sizeof(kViewProjection));
}

void CAppWaterManager::RenderRefraction(NiRenderer* pkRenderer, NiCamera* pkCamera, CAppSceneBase* pkScene,
                                        float fHeight)
{
    if (!CreateRefractionTarget(pkRenderer) || !pkCamera)
        return;
    NiColorA kBackground;
    pkRenderer->GetBackgroundColor(kBackground);
    const NiColor& kFog = m_pkSurface->GetFogColour();
    // The clear uses the background colour, so places where nothing is drawn show the water's fog
    // colour with alpha 0.
    pkRenderer->SetBackgroundColor(NiColorA(kFog.r, kFog.g, kFog.b, 0.0f));
    if (pkRenderer->BeginUsingRenderTargetGroup(m_spRefractTarget, NiRenderer::CLEAR_ALL))
    {
        pkRenderer->SetCameraData(pkCamera);
        const D3DXMATRIX kViewProjection = ViewProjection(pkRenderer);
        const D3DXMATRIX kMatrix = PlaneMatrix(kViewProjection);
        IDirect3DDevice9* pkDevice = DeviceOf(pkRenderer);
        // Plane 0 is enabled but not set here; the scene receives the height, device and matrix
        // for it. With water at 100 and a margin of 5 the height is 105, so this image and the
        // reflection, cut at 95, overlap around the waterline.
        if (pkDevice)
            pkDevice->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
        if (pkScene)
            pkScene->RenderRefraction(pkRenderer, pkCamera, fHeight + m_pkSurface->GetMargin(), pkDevice, &kMatrix);
        if (pkDevice)
            pkDevice->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
        pkRenderer->EndUsingRenderTargetGroup();
        CAppWaterSurface::SetShaderConstant("g_matRefractProj", &kViewProjection, sizeof(kViewProjection));
        CAppWaterSurface::SetShaderConstant("g_fWaterHeight", &fHeight, sizeof(fHeight));
    }
    // Outside the branch, so the caller's colour comes back even when the target could not be
    // opened.
    pkRenderer->SetBackgroundColor(kBackground);
}

// LoadOceanSettings is static and is used for an ocean surface as well; false can come only from
// that call.
bool CAppWaterManager::LoadWaterSettings(const CAppMapInfo* pkMapInfo)
{
    // The coast water reads the map's ocean settings; a map without water has none to read.
    return !m_pkSurface || CAppCoastWater::LoadOceanSettings(pkMapInfo);
}
