// CAppShadowManager: the world's character shadows. It owns the blob-shadow and the shadow-map techniques and
// makes one of them active by the setting DID_SHADOWON (0 none, 1 blob shadows, 2 and 3 the shadow map; the
// shadow map only where the device supports it). The scene culler hands it blob discs during the actor pass and
// the caster culler asks it for the light camera. With [DevData] "SHADOW_INFO" in the developer settings the
// "Shadow" panel group shows its items.
// Created on first use and destroyed in the client's shut-down order; main thread.
#pragma once

#include "AppSingletonBase.h"
#include "CAppDataItem.h"

#include <cstdint>
#include <memory>

class CAppBlobShadowTechnique;
class CAppSceneBase;
class CAppShadowMapTechnique;
class CAppShadowTechnique;
class CAppUIntData;
class NiCamera;
class NiGeometry;
class NiVisibleArray;

class CAppShadowManager : public AppSingletonBase<CAppShadowManager>
{
public:
    CAppShadowManager();
    ~CAppShadowManager() override;

    static CAppShadowManager* GetInstance();

    // 0 none; 1 blob shadows; 2 or 3 the shadow map when its targets can be made (else nothing changes); any
    // other value nothing.
    void SetTechnique(uint32_t uiKind);
    // The options' shadow level (0 to 3; larger values are ignored): written into DID_SHADOWON, whose observer
    // selects the technique, so the setting and the developer panel show it.
    void SetShadowLevel(uint32_t uiLevel);
    // 0 without an active technique, else its kind.
    int32_t GetTechniqueKind() const;
    bool UsesBlobShadows() const { return GetTechniqueKind() == 1; }
    // Whether the actor pass should collect discs.
    bool IsBlobTechniqueActive() const { return UsesBlobShadows(); }
    // The discs of visible characters of this frame.
    void AddBlobShadowDisc(NiGeometry* pkDisc);
    NiVisibleArray& GetBlobShadowDiscs();
    // The model merged at every disc; null without one.
    NiGeometry* GetBlobModel() const;
    void SetBlobModel(NiGeometry* pkModel);
    // The light camera of the active shadow map; null otherwise.
    NiCamera* GetShadowCamera() const;

    // A land scene exists: the shadow map takes it and the current setting is applied again.
    void AttachScene(CAppSceneBase* pkScene);
    void DetachScene();
    // Once per frame: the active technique's update.
    void Update();

    CAppShadowMapTechnique* GetShadowMapTechnique() const { return m_pkShadowMap.get(); }
    CAppBlobShadowTechnique* GetBlobTechnique() const { return m_pkBlob.get(); }
    CAppUIntData* GetShadowOnItem() const { return m_pkShadowOn; }

private:
    class Observer : public CAppDataObserver
    {
    public:
        explicit Observer(CAppShadowManager* pkManager) : m_pkManager(pkManager) {}
        // Only subject 0 (DID_SHADOWON) re-applies the technique.
        void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;

    private:
        CAppShadowManager* m_pkManager;
    };

    CAppShadowTechnique* m_pkActive = nullptr;
    std::unique_ptr<Observer> m_pkObserver;
    std::unique_ptr<CAppShadowMapTechnique> m_pkShadowMap;
    std::unique_ptr<CAppBlobShadowTechnique> m_pkBlob;
    CAppUIntData* m_pkShadowOn = nullptr;
    bool m_bFirstTime = true;
};
