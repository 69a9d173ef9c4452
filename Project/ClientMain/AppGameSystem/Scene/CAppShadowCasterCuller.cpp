/*
 * Runs two frustum tests in a row to pick casters: the inherited traversal walks a group with the
 * main camera, and geometry that passes reaches AppendVirtual, which culls it again with a second
 * culler and the light camera. ProcessCasters sets both cameras and the target list for the length
 * of one call. Outside that call the light camera is null, so AppendVirtual adds nothing.
 */
#include "CAppShadowCasterCuller.h"

#include "AppMathUtil.h"
#include "CAppShadowManager.h"
#include "NiCamera.h"
#include "NiGeometry.h"
#include "NiNode.h"
#include "NiParticles.h"
#include "NiVisibleArray.h"

CAppShadowCasterCuller::CAppShadowCasterCuller(NiVisibleArray* pkCasters)
    : CAppSceneCuller(nullptr), m_kLightCuller(nullptr, false), m_pkCasters(pkCasters), m_kNoShadowName("NoShadow"),
      m_kDiscName("CircleShadow")
{
    SetVisibleSet(pkCasters);
}

CAppShadowCasterCuller::~CAppShadowCasterCuller() = default;

void CAppShadowCasterCuller::ProcessObject(NiAVObject* pkObject)
{
    if (!pkObject)
        return;
    if ((pkObject->GetExtraDataSize() != 0 && pkObject->FindExtraData(m_kNoShadowName)) ||
        HasUserProperty(pkObject, "NoShadow"))
        return;
    NiFrustumCuller::ProcessObject(pkObject);
}

void CAppShadowCasterCuller::AppendVirtual(NiGeometry& kGeometry)
{
    if (!m_pkLightCamera || !m_pkCasters)
        return;
    if (kGeometry.GetExtraDataSize() != 0 && kGeometry.FindExtraData(m_kDiscName))
        return;
    if (NiIsKindOf(NiParticles::ms_kTypeRecord, &kGeometry))
        return;
    m_kLightCuller.CullScene(m_pkLightCamera, &kGeometry, m_pkCasters);
}

void CAppShadowCasterCuller::ProcessCasters(NiCamera* pkCamera, NiNode* pkGroup, NiVisibleArray* pkCasters)
{
    CAppShadowManager* pkShadows = CAppShadowManager::GetInstancePointer();
    // GetShadowCamera gives null unless the shadow map is the active technique; the walk is then
    // skipped and nothing is added to the list.
    m_pkLightCamera = pkShadows ? pkShadows->GetShadowCamera() : nullptr;
    if (pkCasters)
        m_pkCasters = pkCasters;
    if (m_pkLightCamera && pkCamera && pkGroup)
    {
        // Each child is tested against the main camera by the virtual visit, so marked subtrees are skipped at
        // every level.
        m_pkCamera = pkCamera;
        SetCullFrustum(pkCamera->GetViewFrustum());
        NiVisibleArray* pkSaved = m_pkVisibleSet;
        m_pkVisibleSet = m_pkCasters;
        const std::uint32_t uiPlanes = m_kPlanes.GetActivePlanes();
        for (unsigned int i = 0; i < pkGroup->GetArrayCount(); i++)
        {
            NiAVObject* pkChild = pkGroup->GetAt(i);
            if (pkChild && !pkChild->GetAppCulled())
                ProcessObject(pkChild);
            // The visit of a child can switch off planes that its bound lies fully inside, so the
            // full set is put back before the next sibling is tested.
            m_kPlanes.SetActivePlanes(uiPlanes);
        }
        m_pkVisibleSet = pkSaved;
        m_pkCamera = nullptr;
    }
    m_pkLightCamera = nullptr;
}
