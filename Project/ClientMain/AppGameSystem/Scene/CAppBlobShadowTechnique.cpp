/*
 * Loads one disc geometry for all blob shadow techniques and keeps it, with the file root it hangs
 * from, in two static references; each technique adds only its own list of discs, which Update
 * empties.
 */
#include "CAppBlobShadowTechnique.h"

#include "CAppPathManager.h"
#include "NiGeometry.h"
#include "NiNode.h"
#include "NiObjectStream.h"

#include <string>

NiRefPtr<NiGeometry> CAppBlobShadowTechnique::ms_spDiscModel;
NiRefPtr<NiNode> CAppBlobShadowTechnique::ms_spDiscRoot;

CAppShadowTechnique::~CAppShadowTechnique() = default;

CAppBlobShadowTechnique::CAppBlobShadowTechnique() : m_kDiscs(DISC_GROW_BY, DISC_GROW_BY)
{
    if (!ms_spDiscModel && g_pkAppPathManager)
        LoadDiscModel((std::string(g_pkAppPathManager->m_szEffectPath) + "CircleShadow.nif").c_str());
}

CAppBlobShadowTechnique::~CAppBlobShadowTechnique()
{
    ms_spDiscModel = nullptr;
    ms_spDiscRoot = nullptr;
}

void CAppBlobShadowTechnique::Update()
{
    m_kDiscs.RemoveAll();
}

bool CAppBlobShadowTechnique::LoadDiscModel(const char* pcPath)
{
    NiObjectStream kStream;
    if (!pcPath || !kStream.Load(pcPath) || kStream.GetObjectCount() == 0)
        return false;
    NiNode* pkTop = NiCastTo<NiNode>(kStream.GetObjectAt(0));
    // An empty node, a null first child or a first child of another type ends in a null disc and
    // leaves both statics as they were.
    NiGeometry* pkDisc = pkTop && pkTop->GetArrayCount() > 0 ? NiCastTo<NiGeometry>(pkTop->GetAt(0)) : nullptr;
    if (!pkDisc)
        return false;
    // The file's root stays with the model so that the model keeps the properties it inherits.
    ms_spDiscRoot = pkTop;
    pkTop->Update(0.0f);
    pkTop->RebuildEffectState();
    pkTop->RebuildPropertyState();
    ms_spDiscModel = pkDisc;
    return true;
}

void CAppBlobShadowTechnique::SetDiscModel(NiGeometry* pkModel)
{
    ms_spDiscModel = pkModel;
    // A model set here has no file root to keep alive.
    ms_spDiscRoot = nullptr;
}
