/*
 * Holds the one current scene and forwards height and culling queries to it, with fixed answers
 * when there is none. The constructor also fetches the two grass items from the data registry,
 * gives them start values, attaches one observer to both and lists them in the developer panel;
 * the destructor undoes this in an order that leaves no panel line pointing at a removed item.
 * Replacing or releasing a scene goes through the scene hooks first, while the old scene still
 * exists.
 */
#include "CAppSceneManager.h"

#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppGrassObserver.h"
#include "CAppScalarData.h"
#include "CAppSceneBase.h"
#include "CAppSceneHooks.h"
#include "CAppWorldLight.h"
#include "NiPlane3.h"

namespace
{
constexpr const char* GRASS_ON = "DID_GRASSON";
constexpr const char* GRASS_SCALE_BIAS = "DID_GRASS_LIGHTSCALEBIAS";
} // namespace

CAppSceneManager::CAppSceneManager()
{
    // Set before anything else, so that a GetInstance call made during construction finds this
    // object instead of creating a second one.
    ms_pkInstance = this;
    CAppWorldLight::GetInstance();

    m_pkObserver = std::make_unique<CAppGrassObserver>();
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    m_pkGrassOn = static_cast<CAppBoolData*>(pkRegistry->GetOrCreate(GRASS_ON, eBOOL));
    m_pkGrassScaleBias = static_cast<CAppPoint3Data*>(pkRegistry->GetOrCreate(GRASS_SCALE_BIAS, eNIPOINT3));
    if (m_pkGrassOn)
    {
        m_pkGrassOn->SetBoolValue(true);
    }
    if (m_pkGrassScaleBias)
    {
        for (int i = 0; i < 3; i++)
        {
            // Each of the three components can be tuned from 0 to 5 in steps of 0.02.
            m_pkGrassScaleBias->m_afMin[i] = 0.0f;
            m_pkGrassScaleBias->m_afMax[i] = 5.0f;
            m_pkGrassScaleBias->m_afStep[i] = 0.02f;
        }
        m_pkGrassScaleBias->SetPoint3Value(0.84f, 0.94f, 0.5f);
    }
    // Subject 0 is the switch, subject 1 the scale and bias.
    if (m_pkGrassOn)
        m_pkGrassOn->AddObserver(m_pkObserver.get());
    if (m_pkGrassScaleBias)
        m_pkGrassScaleBias->AddObserver(m_pkObserver.get());

    if (CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer())
    {
        // The lines are added only when the group is created here; an existing group is left as it
        // is.
        if (!pkDev->FindGroup("GRASS") && pkDev->AddGroup("GRASS"))
        {
            CAppDevDataGroup* pkGroup = pkDev->FindGroup("GRASS");
            pkGroup->AddItem(m_pkGrassOn, "Discolored Grass");
            pkGroup->AddItem(m_pkGrassScaleBias, "Light Scale Bias");
        }
    }
}

CAppSceneManager::~CAppSceneManager()
{
    // The panel's lines point at the items that go now.
    if (CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer())
    {
        if (CAppDevDataGroup* pkGroup = pkDev->FindGroup("GRASS"))
            pkGroup->ClearItems();
    }
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        // Remove takes the address of a base-class pointer, which the derived member pointers
        // cannot supply, hence the local copy.
        CAppDataItem* pkItem = m_pkGrassOn;
        pkRegistry->Remove(&pkItem);
        pkItem = m_pkGrassScaleBias;
        pkRegistry->Remove(&pkItem);
    }
    m_pkGrassOn = nullptr;
    m_pkGrassScaleBias = nullptr;
    m_pkObserver.reset();
    CAppWorldLight::DestroyInstance();
    // The scene's destructor runs with the grass items already cleared, so IsGrassOn answers false
    // from here on.
    delete m_pkScene;
    m_pkScene = nullptr;
}

CAppSceneManager* CAppSceneManager::GetInstance()
{
    // The result of new is not stored because the constructor registers the instance itself.
    if (!ms_pkInstance)
        new CAppSceneManager;
    return ms_pkInstance;
}

void CAppSceneManager::SetScene(CAppSceneBase* pkScene)
{
    // Setting the same scene again deletes nothing. Null deletes the old scene and leaves none,
    // but without the effect and fishing clean-up of ReleaseScene.
    if (m_pkScene && m_pkScene != pkScene)
    {
        CAppSceneHooks::Get().DetachRegionEffects();
        delete m_pkScene;
    }
    m_pkScene = pkScene;
}

void CAppSceneManager::ReleaseScene()
{
    // The hooks run before the delete, while the scene is still there, and also when there is no
    // scene.
    CAppSceneHooks::Get().RemoveAllEffects();
    CAppSceneHooks::Get().ResetFishing();
    CAppSceneHooks::Get().DetachRegionEffects();
    delete m_pkScene;
    m_pkScene = nullptr;
}

float CAppSceneManager::GetGroundHeight(float fX, float fY, float fZ) const
{
    if (!m_pkScene)
        return CAppSceneBase::NO_GROUND_HEIGHT;
    return m_pkScene->GetGroundHeight(NiVector3(fX, fY, fZ));
}

void CAppSceneManager::GetCullingPlanes(NiPlane3* pkPlanes, uint32_t& uiMask, int32_t iGroup) const
{
    if (m_pkScene)
    {
        m_pkScene->GetCullingPlanes(pkPlanes, uiMask, iGroup);
        return;
    }
    // The caller's array must have room for six planes. Mask 63 is binary 111111, one bit for each
    // of them.
    for (int i = 0; i < 6; i++)
        pkPlanes[i] = NiPlane3();
    uiMask = 63;
}

bool CAppSceneManager::IsGrassOn() const
{
    return m_pkGrassOn && m_pkGrassOn->GetValue();
}
