// CAppBlobShadowTechnique: blob shadows. The actor pass collects the disc geometries of visible characters
// (geometry with "CircleShadow" extra data) into the disc list, and the scene merges one disc model at each of
// them. The disc model is the first child of the first top-level node of the effect folder's "CircleShadow.nif",
// loaded once for the process. Owned by the shadow manager; main thread; the discs are not owned.
#pragma once

#include "CAppShadowTechnique.h"
#include "NiRefPtr.h"
#include "NiVisibleArray.h"

class NiGeometry;
class NiNode;

class CAppBlobShadowTechnique : public CAppShadowTechnique
{
public:
    static constexpr uint32_t DISC_GROW_BY = 1024;

    // Loads the disc model when no technique has yet.
    CAppBlobShadowTechnique();
    // Releases the process-wide disc model.
    ~CAppBlobShadowTechnique() override;

    void DetachScene() override {}
    // Empties the disc list.
    void Update() override;
    void SetReceivers(bool bOn) override {}
    int32_t GetKind() const override { return 1; }

    void AddDisc(NiGeometry* pkDisc) { m_kDiscs.Add(pkDisc); }
    NiVisibleArray& GetDiscs() { return m_kDiscs; }

    // The disc model; null without "CircleShadow.nif".
    static NiGeometry* GetDiscModel() { return ms_spDiscModel; }
    // Replaces the disc model (a model made in memory instead of the file).
    static void SetDiscModel(NiGeometry* pkModel);
    // Loads the disc model from the file; false when missing or not a node holding geometry first.
    static bool LoadDiscModel(const char* pcPath);

private:
    NiVisibleArray m_kDiscs;
    static NiRefPtr<NiGeometry> ms_spDiscModel;
    static NiRefPtr<NiNode> ms_spDiscRoot;
};
