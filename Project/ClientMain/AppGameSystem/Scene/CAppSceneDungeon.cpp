/*
 * Draws a dungeon and runs the point lights that light its nodes. SetupLights loads the light
 * file, hangs its tree below the world root and has BuildPointLightBounds size the lights and box
 * of each group. The results are cached in m_kLightGroups, whose raw pointers rely on
 * m_spOmniLightRoot keeping the tree alive. FindPointLight searches that cache, and
 * AttachPointLight links the light it finds to a node. LoadSettings has to run before SetupLights,
 * because the radius it reads goes into the attenuation and the boxes.
 */
#include "CAppSceneDungeon.h"

#include "AppIniUtil.h"
#include "CAppMapInfo.h"
#include "CAppSceneCuller.h"
#include "CAppSceneHooks.h"
#include "NiObjectStream.h"
#include "NiPointLight.h"
#include "NiRenderer.h"
#include "NiVectorExtraData.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace
{
// A corner of a light group's box; false when the group has none.
bool GetCorner(const NiNode* pkGroup, const NiInternedString& kName, NiVector3& kCorner)
{
    const auto* pkData = NiCastTo<NiVectorExtraData>(pkGroup->FindExtraData(kName));
    // kCorner stays untouched here, so the caller's initial value stands.
    if (!pkData)
        return false;
    const float* pfValue = pkData->GetValue();
    kCorner = NiVector3(pfValue[0], pfValue[1], pfValue[2]);
    return true;
}

// The child as a point light of exactly that class (spot lights derive from it and do not count).
NiPointLight* AsPointLight(NiAVObject* pkChild)
{
    if (!pkChild || !NiIsExactKindOf(NiPointLight::ms_kTypeRecord, pkChild))
        return nullptr;
    return static_cast<NiPointLight*>(pkChild);
}

void SetCorner(NiNode* pkGroup, const NiInternedString& kName, const NiVector3& kCorner)
{
    // Overwriting an existing entry keeps one corner per name when the bounds are built again.
    if (auto* pkData = NiCastTo<NiVectorExtraData>(pkGroup->FindExtraData(kName)))
    {
        pkData->SetValue(kCorner.x, kCorner.y, kCorner.z, 0.0f);
        return;
    }
    pkGroup->AddExtraData(kName, new NiVectorExtraData(kCorner.x, kCorner.y, kCorner.z, 0.0f));
}
} // namespace

CAppSceneDungeon::CAppSceneDungeon() : m_kMaxPointName("MaxPoint"), m_kMinPointName("MinPoint") {}

CAppSceneDungeon::~CAppSceneDungeon()
{
    // Cached models and the player leave the point-light materials before the lights go.
    CAppSceneHooks::Get().RemovePointLightsFromModels(this);
    if (m_spOmniLightRoot)
    {
        // The parent holds its own reference to the tree, so dropping the member alone would leave
        // the lights in the world.
        if (NiNode* pkParent = m_spOmniLightRoot->GetParent())
            pkParent->RemoveChildNode(m_spOmniLightRoot);
    }
    // The groups point into the light tree without owning it, so they go before the scene's
    // reference does.
    m_kLightGroups.clear();
    m_spOmniLightRoot = nullptr;
}

void CAppSceneDungeon::RenderScene(NiCamera* pkCamera)
{
    // The culling centre, camera data and occluders must belong to this frame before the first
    // group is culled and drawn.
    SetCullingCentreFromPlayer();
    if (NiRenderer* pkRenderer = GetRenderer())
        pkRenderer->SetCameraData(pkCamera);
    if (m_pkCuller)
        m_pkCuller->UpdateOccluders(pkCamera);
    RenderGroup(pkCamera, GROUP_ROOM);
    RenderGroup(pkCamera, GROUP_WATER);
    RenderGroup(pkCamera, GROUP_LANDMARK);
    RenderTrees(pkCamera);
    RenderGrass(pkCamera);
    RenderWater(pkCamera);
    RenderActors(pkCamera);
    RenderGroup(pkCamera, GROUP_OBJECT);
    RenderGroup(pkCamera, GROUP_CTRLINTERFACE);
    // The camera fader's faded objects stay in their groups with its shared alpha, so they drew above.
}

NiAVObject* CAppSceneDungeon::GetRootGroupNode()
{
    return GetGroupNode(GROUP_ROOM);
}

bool CAppSceneDungeon::LoadSettings(const CAppMapInfo* pkMapInfo)
{
    // The town's result only decides whether the light radius is read; a failure is not passed on.
    // The member's current value serves as the INI default.
    if (CAppSceneTown::LoadSettings(pkMapInfo))
    {
        const std::string kPath = std::string(pkMapInfo->GetFolder()) + pkMapInfo->GetFileName() + ".ini";
        m_fPointLightRadius = GetINI_Float(kPath.c_str(), "LIGHT", "POINT_LIGHT_RADIUS", m_fPointLightRadius);
    }
    return true;
}

std::string CAppSceneDungeon::GetOmniLightPath(const CAppMapInfo* pkMapInfo)
{
    if (!pkMapInfo)
        return std::string();
    return std::string(pkMapInfo->GetFolder()) + pkMapInfo->GetFileName() + "_omnilight.nif";
}

void CAppSceneDungeon::SetupLights(const CAppMapInfo* pkMapInfo)
{
    const std::string kPath = GetOmniLightPath(pkMapInfo);
    if (kPath.empty() || !IsFileExist(kPath.c_str()) || !m_spWorldRoot)
        return;
    NiObjectStream kStream;
    if (!kStream.Load(kPath.c_str()) || kStream.GetObjectCount() == 0)
        return;
    // A file whose first top-level object is not a free node holds no lights.
    NiNode* pkRoot = NiCastTo<NiNode>(kStream.GetObjectAt(0));
    if (!pkRoot || pkRoot->GetParent() || pkRoot->GetArrayCount() == 0)
        return;
    // This reference keeps the tree alive after the local stream is gone.
    m_spOmniLightRoot = pkRoot;
    m_spWorldRoot->AddChildNode(pkRoot);
    // BuildPointLightBounds reads world positions, which need this update once the tree has its
    // new parent.
    m_spWorldRoot->Update(0.0f);

    uint32_t uiLights = 0;
    m_kLightGroups.clear();
    for (unsigned int i = 0; i < pkRoot->GetArrayCount(); i++)
    {
        NiNode* pkGroup = NiCastTo<NiNode>(pkRoot->GetAt(i));
        if (!pkGroup)
            continue;
        // Must precede the GetCorner calls below, which read back the corners it stores on the
        // group.
        uiLights += BuildPointLightBounds(pkGroup);
        LightGroup kGroup{pkGroup, NiVector3(0.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 0.0f), {}};
        GetCorner(pkGroup, m_kMaxPointName, kGroup.kMax);
        GetCorner(pkGroup, m_kMinPointName, kGroup.kMin);
        for (unsigned int j = 0; j < pkGroup->GetArrayCount(); j++)
        {
            if (NiPointLight* pkLight = AsPointLight(pkGroup->GetAt(j)))
                kGroup.kLights.push_back(pkLight);
        }
        m_kLightGroups.push_back(std::move(kGroup));
    }
    // Without a point light the cache, the parent link and the reference are all undone, so a null
    // m_spOmniLightRoot tells FindPointLight that there is nothing to search.
    if (uiLights == 0)
    {
        m_kLightGroups.clear();
        m_spWorldRoot->RemoveChildNode(pkRoot);
        m_spWorldRoot->Update(0.0f);
        m_spOmniLightRoot = nullptr;
    }
}

uint32_t CAppSceneDungeon::BuildPointLightBounds(NiNode* pkGroup)
{
    if (!pkGroup)
        return 0;
    // The inverted start values let the first light set both corners. A group without point lights
    // keeps them, which makes a box that contains no point.
    NiVector3 kMax(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    NiVector3 kMin(FLT_MAX, FLT_MAX, FLT_MAX);
    uint32_t uiCount = 0;
    for (unsigned int i = 0; i < pkGroup->GetArrayCount(); i++)
    {
        NiPointLight* pkLight = AsPointLight(pkGroup->GetAt(i));
        if (!pkLight)
            continue;
        // Node links the light already has are dropped, so it starts with no affected nodes and
        // gains them through AttachPointLight.
        pkLight->DetachAllAffectedNodes();
        const char* pcName = pkLight->GetName();
        const float fRadius = (pcName && std::strstr(pcName, "black")) ? BLACK_LIGHT_RADIUS : m_fPointLightRadius;
        // GetLightRange inverts this formula, so the two must change together: radius 2000 gives
        // 16 / 4000000 = 0.000004, and 4 / sqrt(0.000004) is 2000 again.
        pkLight->SetQuadraticAttenuation(16.0f / (fRadius * fRadius));
        pkLight->IncRevisionID();
        // Radius / sqrt(3) is half the edge of the cube inscribed in the light's sphere: about
        // 1155 for 2000 and 208 for 360. The box is therefore tighter than the range: a point 1500
        // away along one axis is in range of a 2000 light but outside that light's own cube.
        const float fHalf = fRadius * 0.57735026f;
        const NiVector3& kPos = pkLight->GetWorldTranslate();
        kMax.x = std::fmax(kMax.x, kPos.x + fHalf);
        kMax.y = std::fmax(kMax.y, kPos.y + fHalf);
        kMax.z = std::fmax(kMax.z, kPos.z + fHalf);
        kMin.x = std::fmin(kMin.x, kPos.x - fHalf);
        kMin.y = std::fmin(kMin.y, kPos.y - fHalf);
        kMin.z = std::fmin(kMin.z, kPos.z - fHalf);
        uiCount++;
    }
    SetCorner(pkGroup, m_kMaxPointName, kMax);
    SetCorner(pkGroup, m_kMinPointName, kMin);
    return uiCount;
}

bool CAppSceneDungeon::IsInsideBox(const NiVector3& kMax, const NiVector3& kMin, const NiVector3& kPoint)
{
    // The maximum corner is the first parameter; passing the corners the other way round would
    // reject practically every point.
    return kPoint.x >= kMin.x && kPoint.x <= kMax.x && kPoint.y >= kMin.y && kPoint.y <= kMax.y && kPoint.z >= kMin.z &&
           kPoint.z <= kMax.z;
}

float CAppSceneDungeon::GetLightRange(const NiPointLight* pkLight)
{
    const float fAttenuation = pkLight ? pkLight->GetQuadraticAttenuation() : 0.0f;
    // Covers a null light too and keeps zero out of the division. With range 0 the strict
    // comparison in FindPointLight rejects the light.
    if (fAttenuation <= 0.0f)
        return 0.0f;
    return 4.0f / std::sqrt(fAttenuation);
}

NiPointLight* CAppSceneDungeon::FindPointLight(const NiVector3& kPosition)
{
    if (!m_spOmniLightRoot)
        return nullptr;
    float fBest = FLT_MAX;
    NiPointLight* pkResult = nullptr;
    const LightGroup* pkNearestGroup = nullptr;
    float fGroupDistance = FLT_MAX;
    for (const LightGroup& kGroup : m_kLightGroups)
    {
        // The nearest group is tracked for every group, before the box test can skip it, because
        // the fallback below needs it when no box holds the position.
        const float fDistance = NiVector3::Distance(kGroup.pkNode->GetTranslate(), kPosition);
        if (fDistance < fGroupDistance)
        {
            fGroupDistance = fDistance;
            pkNearestGroup = &kGroup;
        }
        if (!IsInsideBox(kGroup.kMax, kGroup.kMin, kPosition))
            continue;
        for (NiPointLight* pkLight : kGroup.kLights)
        {
            const float fLight = NiVector3::Distance(pkLight->GetWorldTranslate(), kPosition);
            // A light must be both nearer than the best so far and within its own range: a "black"
            // light 400 away with range 360 is passed over, while one 1500 away with range 2000 is
            // taken.
            if (fLight < fBest && fLight < GetLightRange(pkLight))
            {
                fBest = fLight;
                pkResult = pkLight;
            }
        }
    }
    if (pkResult || !pkNearestGroup)
        return pkResult;
    fBest = FLT_MAX;
    // The fallback ignores the range, so here the "black" light 400 away would win over the one at
    // 1500.
    for (NiPointLight* pkLight : pkNearestGroup->kLights)
    {
        const float fLight = NiVector3::Distance(pkLight->GetWorldTranslate(), kPosition);
        if (fLight < fBest)
        {
            fBest = fLight;
            pkResult = pkLight;
        }
    }
    return pkResult;
}

void CAppSceneDungeon::AttachPointLight(NiAVObject* pkNode)
{
    NiNode* pkTarget = NiCastTo<NiNode>(pkNode);
    if (!pkTarget)
        return;
    // The node's world position has to be current, since the light is chosen by it.
    NiPointLight* pkLight = FindPointLight(pkTarget->GetWorldTranslate());
    if (!pkLight)
        return;
    pkLight->AttachAffectedNode(pkTarget);
    pkTarget->Update(0.0f);
    // The effect and property state below the node is rebuilt after the link is made, so that its
    // geometry takes the new light into account.
    pkTarget->RebuildEffectState();
    pkTarget->RebuildPropertyState();
}
