/*
 * Collects scene roots under one node and draws them as a single picture. Load and AddSceneRoot
 * fill that node; Prepare then updates it, picks or builds a camera and adds lights if it finds
 * none; Draw culls with that camera and passes the visible set to the renderer's sorter. Prepare
 * must succeed before Draw shows anything, since Draw returns early without a camera. It can be
 * called again with other settings, because it drops its earlier camera choice and default lights
 * first.
 */
#include "SceneView.h"

#include "NiAccumulator.h"
#include "NiAmbientLight.h"
#include "NiCamera.h"
#include "NiDirectionalLight.h"
#include "NiFrustumCuller.h"
#include "NiGeometry.h"
#include "NiLight.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiRenderer.h"
#include "NiSourceTexture.h"
#include "NiTriBasedGeom.h"
#include "NiVisibleArray.h"

#include <algorithm>
#include <cmath>

namespace
{
// Half the framing view's angle: 60 degrees across the narrower side of the picture.
constexpr float HALF_VIEW_TANGENT = 0.57735027f; // tan(30 degrees)

// With the 0.65 below this adds up to 1.0. Under Lambert shading a surface turned 60 degrees from
// the light gets 0.35 + 0.65 * 0.5 = 0.675, and one facing away keeps 0.35.
constexpr float DEFAULT_AMBIENT = 0.35f;
// Together full light on a surface facing the view: its texture shows as stored.
constexpr float DEFAULT_DIFFUSE = 0.65f;

// Whether a light is anywhere in the tree, as a scene object or in a node's effect list.
bool HoldsLight(NiAVObject* pkRoot)
{
    std::vector<NiAVObject*> kStack{pkRoot};
    while (!kStack.empty())
    {
        NiAVObject* pkObject = kStack.back();
        kStack.pop_back();
        if (!pkObject)
            continue;
        if (NiCastTo<NiLight>(pkObject))
            return true;
        if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
        {
            // A light can affect a node without being its child, so the effect list is searched
            // besides the children.
            NiNode::EffectList::Pos kPos = pkNode->GetEffectList().GetHeadPos();
            while (kPos)
            {
                if (NiCastTo<NiLight>(pkNode->GetEffectList().GetNext(kPos)))
                    return true;
            }
            for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
                kStack.push_back(pkNode->GetAt(i));
        }
    }
    return false;
}

// The first camera in the tree (depth first), or null.
NiCamera* FirstCamera(NiAVObject* pkRoot)
{
    std::vector<NiAVObject*> kStack{pkRoot};
    while (!kStack.empty())
    {
        NiAVObject* pkObject = kStack.back();
        kStack.pop_back();
        if (NiCamera* pkCamera = NiCastTo<NiCamera>(pkObject))
            return pkCamera;
        if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
        {
            // Children are pushed last to first so that the lowest index is popped first; this
            // makes the result the first camera in tree order. The countdown form also copes with
            // a count of zero, which an unsigned index could not do with a >= 0 test.
            for (unsigned int i = pkNode->GetArrayCount(); i-- > 0;)
                if (NiAVObject* pkChild = pkNode->GetAt(i))
                    kStack.push_back(pkChild);
        }
    }
    return nullptr;
}

std::string FolderOf(const char* pcPath)
{
    const std::string kPath(pcPath);
    const std::size_t uiSlash = kPath.find_last_of("/\\");
    return uiSlash == std::string::npos ? std::string(".") : kPath.substr(0, uiSlash);
}
} // namespace

SceneView::SceneView() : m_spScenes(new NiNode) {}

SceneView::~SceneView()
{
    // The scenes go before the search path that was registered for their textures; the path is
    // removed only if Load added one.
    ReleaseScenes();
    if (!m_kSearchPath.empty())
        NiSourceTexture::RemoveSearchPath(m_kSearchPath.c_str());
}

void SceneView::ReleaseScenes()
{
    m_kDefaultLights.clear();
    m_spCamera = nullptr;
    // The scenes go first, then the palettes and other objects that may still name them.
    m_spScenes = nullptr;
    // Scene objects are released in this pass and the remaining entries by the clear below, which
    // gives the order described above.
    for (NiRefPtr<NiObject>& spTop : m_kTops)
    {
        if (NiCastTo<NiAVObject>(spTop.Get()))
            spTop = nullptr;
    }
    m_kTops.clear();
}

bool SceneView::Load(const char* pcPath, std::string& kError)
{
    // Done before the stream loads, so the folder is already searched while the file is being
    // read. The stored path also lets the destructor remove the same entry.
    if (m_kSearchPath.empty())
    {
        // Textures named by the file are looked for beside it as well.
        m_kSearchPath = FolderOf(pcPath);
        NiSourceTexture::AddSearchPath(m_kSearchPath.c_str());
    }
    NiObjectStream kStream;
    if (!kStream.Load(pcPath))
    {
        kError = std::to_string(kStream.GetResultCode()) + " " + kStream.GetMessage();
        return false;
    }
    for (std::uint32_t i = 0; i < kStream.GetObjectCount(); ++i)
    {
        NiObject* pkTop = kStream.GetObjectAt(i);
        if (!pkTop)
            continue;
        // This reference keeps the object alive after the local stream is gone, including palettes
        // that are not part of the scene tree.
        m_kTops.emplace_back(pkTop);
        NiAVObject* pkScene = NiCastTo<NiAVObject>(pkTop);
        if (pkScene && !pkScene->GetParent())
            AddSceneRoot(pkScene);
    }
    return true;
}

void SceneView::AddSceneRoot(NiAVObject* pkRoot)
{
    // A null root or one that already has a parent is ignored without a message.
    if (pkRoot && !pkRoot->GetParent())
        m_spScenes->AddChildNode(pkRoot);
}

std::uint32_t SceneView::GetSceneRootCount() const
{
    return m_spScenes ? m_spScenes->GetChildCount() : 0;
}

NiCamera* SceneView::MakeFramingCamera(const NiVector3& kCenter, float fRadius, float fAspect)
{
    NiVector3 kFrom(1.0f, -1.0f, 1.0f); // right, front, up
    kFrom.Unitize();
    // The distance at which the sphere fills the narrower side of the view.
    const float fDistance = fRadius / std::sin(std::atan(HALF_VIEW_TANGENT));
    NiVector3 kDirection = -kFrom;
    // World up with its part along the view direction removed, which leaves a vector perpendicular
    // to the view. The fixed direction is never vertical, so the result cannot be zero before it
    // is normalised.
    NiVector3 kUp = NiVector3(0.0f, 0.0f, 1.0f) - kDirection * NiVector3::Dot(NiVector3(0.0f, 0.0f, 1.0f), kDirection);
    kUp.Unitize();
    const NiVector3 kRight = NiVector3::Cross(kDirection, kUp);

    NiCamera* pkCamera = new NiCamera;
    pkCamera->SetName("sceneview auto");
    NiMatrix3x3 kRotate;
    // The camera looks along the first column of its rotation, with up in the second and right in
    // the third.
    kRotate.SetColumns(kDirection, kUp, kRight);
    pkCamera->SetRotate(kRotate);
    pkCamera->SetTranslate(kCenter + kFrom * fDistance);
    // The 60 degrees go to the narrower side and the other side widens: aspect 2 gives half sizes
    // of about 1.155 by 0.577, aspect 0.5 gives 0.577 by 1.155.
    const float fHalfWidth = fAspect >= 1.0f ? HALF_VIEW_TANGENT * fAspect : HALF_VIEW_TANGENT;
    const float fHalfHeight = fAspect >= 1.0f ? HALF_VIEW_TANGENT : HALF_VIEW_TANGENT / fAspect;
    const float fFar = fDistance + fRadius * 1.01f;
    // The planes enclose the sphere with a one percent margin: radius 100 at distance 200 gives
    // near 99 and far 301.
    const float fNear = std::max(fDistance - fRadius * 1.01f, fFar * 1.0e-4f);
    pkCamera->SetViewFrustum(NiViewFrustum(-fHalfWidth, fHalfWidth, fHalfHeight, -fHalfHeight, fNear, fFar, false));
    // Brings the world transform up to date; Prepare reads the world rotation to aim the default
    // light.
    pkCamera->Update(0.0f);
    return pkCamera;
}

bool SceneView::Prepare(const SceneViewSettings& kSettings, float fAspect, std::string& kError)
{
    // Written as a negated comparison so that NaN is caught as well as zero and negative values;
    // infinity is caught by the second test.
    if (!(fAspect > 0.0f) || !std::isfinite(fAspect))
        fAspect = 1.0f;
    // Time 0 first, so that controllers measure the time from the start of the scene.
    m_spScenes->Update(0.0f);
    if (kSettings.fTime != 0.0f)
        m_spScenes->Update(kSettings.fTime);

    m_spCamera = nullptr;
    if (!kSettings.bAuto && !kSettings.kCamera.empty())
    {
        // An object of that name that is not a camera also counts as missing. On this failure the
        // view has no camera, so Draw draws nothing.
        m_spCamera = NiCastTo<NiCamera>(m_spScenes->FindObjectNamed(NiInternedString(kSettings.kCamera.c_str())));
        if (!m_spCamera)
        {
            kError = "no camera \"" + kSettings.kCamera + "\" in the scene";
            return false;
        }
    }
    else if (!kSettings.bAuto)
    {
        m_spCamera = FirstCamera(m_spScenes);
    }
    // Reached without a camera when bAuto is set or the scenes contain none.
    if (!m_spCamera)
    {
        const NiBoundSphere& kBound = m_spScenes->GetWorldBound();
        NiVector3 kCenter = kBound.m_kCenter;
        float fRadius = kBound.m_fRadius;
        if (!std::isfinite(kCenter.x) || !std::isfinite(kCenter.y) || !std::isfinite(kCenter.z))
            kCenter = NiVector3(0.0f, 0.0f, 0.0f);
        // An empty or unusable bound falls back to a unit sphere, which puts the camera 2 units
        // from the centre.
        if (!std::isfinite(fRadius) || fRadius <= 1.0e-6f || fRadius > 1.0e18f)
            fRadius = 1.0f;
        m_spCamera = MakeFramingCamera(kCenter, fRadius, fAspect);
    }

    // Lights from an earlier call must go before HoldsLight runs, or they would be taken for the
    // scene's own and keep the old camera's direction.
    for (const NiRefPtr<NiLight>& spLight : m_kDefaultLights)
        m_spScenes->RemoveEffect(spLight);
    m_kDefaultLights.clear();
    if (!HoldsLight(m_spScenes))
    {
        NiAmbientLight* pkAmbient = new NiAmbientLight;
        pkAmbient->SetAmbientColor(NiColor(DEFAULT_AMBIENT, DEFAULT_AMBIENT, DEFAULT_AMBIENT));
        pkAmbient->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
        pkAmbient->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
        // The sun shines along the view, from above the camera's right shoulder.
        NiDirectionalLight* pkSun = new NiDirectionalLight;
        pkSun->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
        pkSun->SetDiffuseColor(NiColor(DEFAULT_DIFFUSE, DEFAULT_DIFFUSE, DEFAULT_DIFFUSE));
        pkSun->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
        // The light copies the camera's rotation, so it turns with whichever camera was chosen
        // above.
        pkSun->SetRotate(m_spCamera->GetWorldRotate());
        m_kDefaultLights.emplace_back(pkAmbient);
        m_kDefaultLights.emplace_back(pkSun);
        for (const NiRefPtr<NiLight>& spLight : m_kDefaultLights)
        {
            spLight->Update(0.0f);
            m_spScenes->AddEffect(spLight);
        }
    }
    // Both rebuilds come after the lights have been added or removed, so that the state used for
    // drawing reflects the final set.
    m_spScenes->RebuildPropertyState();
    m_spScenes->RebuildEffectState();
    return true;
}

void SceneView::Draw(NiRenderer* pkRenderer, SceneViewStats& kStats)
{
    // Reset before the early return, so a call that draws nothing reports zeros.
    kStats = SceneViewStats();
    if (!pkRenderer || !m_spCamera)
        return;
    NiVisibleArray kVisible(64, 64);
    NiFrustumCuller kCuller(&kVisible);
    kCuller.CullScene(m_spCamera, m_spScenes, nullptr);
    for (std::uint32_t i = 0; i < kVisible.GetCount(); ++i)
    {
        // Everything that survives culling counts as an object, but only triangle-based geometry
        // adds triangles.
        ++kStats.uiObjects;
        if (const NiTriBasedGeom* pkShape = NiCastTo<NiTriBasedGeom>(kVisible.GetAt(i)))
            kStats.uiTriangles += pkShape->GetTriangleCount();
    }
    pkRenderer->SetCameraData(m_spCamera);
    if (NiAccumulator* pkSorter = pkRenderer->GetSorter())
    {
        // The sorter gets the whole visible set before it finishes, so it can order the objects
        // for this camera. Without a sorter they are drawn in the order culling found them.
        pkSorter->BeginAccumulation(m_spCamera);
        pkSorter->AddVisibleSet(&kVisible);
        pkSorter->EndAccumulation();
    }
    else
    {
        for (std::uint32_t i = 0; i < kVisible.GetCount(); ++i)
            kVisible.GetAt(i)->DrawNow(pkRenderer);
    }
}
