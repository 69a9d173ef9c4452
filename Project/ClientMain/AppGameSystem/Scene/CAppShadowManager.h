// CAppShadowManager: the world scene's shadows. Here in the form the scene's culling and actor pass need: whether
// blob shadows are in use, the list of blob-shadow discs the actor pass collects, the blob model merged once per
// disc, and the scene hook. The shadow techniques and their settings come with the shadow issue.
// Created on first use; main thread; holds the blob model by reference and the discs without owning them.
#pragma once

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "NiVisibleArray.h"

class CAppSceneBase;
class NiGeometry;

class CAppShadowManager : public AppSingletonBase<CAppShadowManager>
{
public:
    CAppShadowManager();
    ~CAppShadowManager() override;

    static CAppShadowManager* GetInstance();

    // The scene's hook after its creation (towns and dungeons); nothing yet.
    void AttachScene(CAppSceneBase* pkScene);

    // Whether blob shadows are the active technique (off until the shadow settings switch them on).
    bool UsesBlobShadows() const { return m_bBlobShadows; }
    bool IsBlobTechniqueActive() const { return m_bBlobShadows; }
    void SetBlobShadows(bool bOn) { m_bBlobShadows = bOn; }

    // The discs collected by the last actor pass.
    NiVisibleArray& GetBlobShadowDiscs() { return m_kDiscs; }
    // The model merged at every disc; null until loaded.
    NiGeometry* GetBlobModel() const { return m_spBlobModel; }
    void SetBlobModel(NiGeometry* pkModel);

private:
    NiVisibleArray m_kDiscs;
    NiRefPtr<NiGeometry> m_spBlobModel;
    bool m_bBlobShadows = false;
};
