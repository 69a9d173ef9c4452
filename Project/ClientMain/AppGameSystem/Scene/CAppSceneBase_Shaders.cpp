// Shader assignment for map geometry: the unlit materials of the base rule, the sea's height-fog variants and the
// dungeon's point-light variants of actor materials. Every operation walks a subtree: geometry is handled by the
// rule, a node passes each child to the same (virtual) operation, anything else is ignored.
#include <cstring>

#include "AppMathUtil.h"
#include "CAppSceneBase.h"
#include "CAppSceneDungeon.h"
#include "CAppSceneOcean.h"
#include "NiGeometry.h"
#include "NiMaterial.h"
#include "NiNode.h"
#include "NiSingleShaderMaterial.h"
#include "NiTexturingProperty.h"

namespace
{
// One rename row: a geometry whose active material is called pcFrom is given the material called
// pcTo. Both point to string literals, so nothing here is freed.
struct MaterialPair
{
    const char* pcFrom;
    const char* pcTo;
};

// Used when the sea assigns its materials. Besides adding height fog to unlit names, it turns the
// two lit height-fog names into unlit ones. No target appears as a source, so assigning a second
// time changes nothing.
const MaterialPair s_akSeaAssign[] = {
    {"VCAlphaTextureBlender", "FxVCAlphaTextureBlender_HeightFog"},
    {"FxBaseMap_NoLighting", "FxBaseMap_NoLighting_HeightFog"},
    {"FxDetailMap_NoLighting", "FxDetailMap_NoLighting_HeightFog"},
    {"FxBaseMap_Lighting_HeightFog", "FxBaseMap_NoLighting_HeightFog"},
    {"FxDetailMap_Lighting_HeightFog", "FxDetailMap_NoLighting_HeightFog"},
    {"FxVCAlphaTextureBlender", "FxVCAlphaTextureBlender_HeightFog"},
    {"FxVCAlphaTextureBlender_132", "FxVCAlphaTextureBlender_132_HeightFog"},
};

// Used when fog is switched on later. Unlike the assignment table it has no rows for the lit
// height-fog names, so those materials stay as they are.
const MaterialPair s_akHeightFogOn[] = {
    {"VCAlphaTextureBlender", "FxVCAlphaTextureBlender_HeightFog"},
    {"FxBaseMap_NoLighting", "FxBaseMap_NoLighting_HeightFog"},
    {"FxDetailMap_NoLighting", "FxDetailMap_NoLighting_HeightFog"},
    {"FxVCAlphaTextureBlender", "FxVCAlphaTextureBlender_HeightFog"},
    {"FxVCAlphaTextureBlender_132", "FxVCAlphaTextureBlender_132_HeightFog"},
};

// Not an exact inverse of the table above: "VCAlphaTextureBlender" switched on and then off comes
// back as "FxVCAlphaTextureBlender".
const MaterialPair s_akHeightFogOff[] = {
    {"VCAlphaTextureBlender_HeightFog", "FxVCAlphaTextureBlender"},
    {"FxBaseMap_NoLighting_HeightFog", "FxBaseMap_NoLighting"},
    {"FxDetailMap_NoLighting_HeightFog", "FxDetailMap_NoLighting"},
    {"FxVCAlphaTextureBlender_HeightFog", "FxVCAlphaTextureBlender"},
    {"FxVCAlphaTextureBlender_132_HeightFog", "FxVCAlphaTextureBlender_132"},
};

// Read in both directions: ApplyPointLightShaders goes from left to right, RemovePointLightShaders
// from right to left. Both columns must therefore stay free of duplicates, or removal would
// restore the wrong name.
const MaterialPair s_akPointLight[] = {
    {"FxSkinningBaseMap", "FxSkinningBaseMap_PL"},
    {"FxSkinningGlossMap", "FxSkinningGlossMap_PL"},
    {"FxMetalBaseMap", "FxMetalBaseMap_PL"},
    {"FxMetalGlossMap", "FxMetalGlossMap_PL"},
    {"FxNoSkinningBaseMap", "FxNoSkinningBaseMap_PL"},
    {"FxNoSkinningGlossMap", "FxNoSkinningGlossMap_PL"},
    {"FxSkinningHairBaseMap", "FxSkinningHairBaseMap_PL"},
};

// Indexes of the scene's unlit materials.
constexpr int32_t BASE = 0;
// These values index m_aspMaterials directly, so they must agree with the order in which that
// array is filled.
constexpr int32_t BASE_DECAL = 1;
constexpr int32_t DETAIL = 2;
constexpr int32_t DETAIL_DECAL = 3;
constexpr int32_t DETAIL_DECAL_123 = 4;

// The active material's name; empty when there is no active material.
const char* ActiveName(const NiGeometry* pkGeometry)
{
    const NiMaterial* pkMaterial = pkGeometry->GetActiveMaterial();
    const char* pcName = pkMaterial ? pkMaterial->GetName().GetString() : nullptr;
    // Returning an empty string instead of null lets callers pass the result straight to strcmp.
    // It also makes an unnamed material look the same as no material.
    return pcName ? pcName : "";
}

NiTexturingProperty* TexturingOf(const NiGeometry* pkGeometry)
{
    return static_cast<NiTexturingProperty*>(pkGeometry->FindProperty(NiProperty::TEXTURING));
}

// The name a table maps the exact name to; null when it lists no such name.
template <size_t N> const char* MapName(const MaterialPair (&akTable)[N], const char* pcName)
{
    // Whole names are compared, so "FxVCAlphaTextureBlender_132" does not stop at the shorter
    // "FxVCAlphaTextureBlender" row. The first match wins.
    for (const MaterialPair& kPair : akTable)
    {
        if (std::strcmp(kPair.pcFrom, pcName) == 0)
            return kPair.pcTo;
    }
    return nullptr;
}

// Makes a material active by name: the existing material of that name, else a new single-shader material.
void ActivateNamed(NiGeometry* pkGeometry, const char* pcName)
{
    // Looking the name up first lets geometries share one material instead of creating one per
    // call. The smart pointer keeps a newly created material referenced until the geometry has
    // been given it.
    NiMaterial* pkMaterial = NiMaterial::FindByName(NiInternedString(pcName));
    NiRefPtr<NiMaterial> spMaterial = pkMaterial ? pkMaterial : NiSingleShaderMaterial::Create(pcName, true);
    pkGeometry->SetActiveMaterial(spMaterial);
}

// The sea's exclusion: a name holding "low", "foam" or "water", or the user property "NoHeightFog".
bool KeepsBaseRule(const NiAVObject* pkObject)
{
    // strstr is case-sensitive and matches anywhere in the name: "yellow_rock" is excluded because
    // it holds "low", while "Water01" is not.
    const char* pcName = pkObject->GetName().GetString();
    if (pcName && (std::strstr(pcName, "low") || std::strstr(pcName, "foam") || std::strstr(pcName, "water")))
        return true;
    return HasUserProperty(pkObject, "NoHeightFog");
}

// A node hands each non-null child to fnVisit (the caller's virtual operation); false for anything else.
template <class TVisit> bool VisitChildren(NiAVObject* pkObject, TVisit&& fnVisit)
{
    // Callers check for null before coming here. The result tells them whether the object was a
    // node, so a node without children also returns true and ends their work.
    NiNode* pkNode = NiCastTo<NiNode>(pkObject);
    if (!pkNode)
        return false;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
    {
        if (NiAVObject* pkChild = pkNode->GetAt(i))
            fnVisit(pkChild);
    }
    return true;
}

// Applies a name table to the textured geometry of the subtree, skipping excluded subtrees (height-fog switch).
template <size_t N> void SwitchHeightFog(NiAVObject* pkObject, const MaterialPair (&akTable)[N])
{
    // An excluded object ends the walk here, so everything below it keeps its materials too. The
    // sea's AssignShaders differs: it goes on to test the children of an excluded node one by one.
    if (!pkObject || KeepsBaseRule(pkObject))
        return;
    if (NiGeometry* pkGeometry = NiCastTo<NiGeometry>(pkObject))
    {
        if (!TexturingOf(pkGeometry) || !pkGeometry->GetActiveMaterial())
            return;
        // A name missing from the table means no change, which makes switching twice in the same
        // direction harmless.
        if (const char* pcTo = MapName(akTable, ActiveName(pkGeometry)))
            ActivateNamed(pkGeometry, pcTo);
        return;
    }
    VisitChildren(pkObject, [&akTable](NiAVObject* pkChild) { SwitchHeightFog(pkChild, akTable); });
}
} // namespace

// Picks one of the scene's unlit materials from the texture maps a geometry carries. A geometry
// that already has a named material is changed only for the three names tested below.
void CAppSceneBase::AssignShaders(NiAVObject* pkNode)
{
    if (!pkNode)
        return;
    // The lambda calls the virtual method, so in a derived scene the children are handled by that
    // scene's override even when this base version was called explicitly.
    if (VisitChildren(pkNode, [this](NiAVObject* pkChild) { AssignShaders(pkChild); }))
        return;
    NiGeometry* pkGeometry = NiCastTo<NiGeometry>(pkNode);
    if (!pkGeometry)
        return;
    const NiTexturingProperty* pkTexturing = TexturingOf(pkGeometry);
    const bool bBase = pkTexturing && pkTexturing->GetBaseMap();
    const bool bDetail = pkTexturing && pkTexturing->GetDetailMap();
    const NiTexturingProperty::Map* pkDecal = pkTexturing ? pkTexturing->GetDecalMap(0) : nullptr;
    const char* pcActive = ActiveName(pkGeometry);
    int32_t iChosen = -1;
    // For a named material the maps act as a check: if a map that the replacement needs is
    // missing, iChosen stays -1 and the old material remains.
    if (*pcActive)
    {
        if (std::strcmp(pcActive, "FxMetalBaseMap") == 0)
            iChosen = !bBase ? -1 : bDetail ? DETAIL : BASE;
        else if (std::strcmp(pcActive, "FxDetailMap_Decal") == 0)
            iChosen = bBase && bDetail && pkDecal ? DETAIL_DECAL : -1;
        else if (std::strcmp(pcActive, "FxDetailMap_Decal_123") == 0)
            iChosen = bBase && bDetail && pkDecal ? DETAIL_DECAL_123 : -1;
    }
    else if (bBase)
    {
        if (bDetail && pkDecal)
        {
            // The texture coordinate set used by the decal selects the variant: set 1 gives
            // DETAIL_DECAL and set 2 gives DETAIL_DECAL_123. Any other set, 0 included, leaves the
            // geometry without a new material.
            const uint32_t uiSet = pkDecal->GetTextureIndex();
            iChosen = uiSet == 1 ? DETAIL_DECAL : uiSet == 2 ? DETAIL_DECAL_123 : -1;
        }
        else
        {
            // Detail and decal are not both present here, so a detail map alone gives DETAIL, a
            // decal alone BASE_DECAL, and neither gives BASE.
            iChosen = bDetail ? DETAIL : pkDecal ? BASE_DECAL : BASE;
        }
    }
    if (iChosen >= 0)
        pkGeometry->SetActiveMaterial(m_aspMaterials[iChosen], 0xFFFFFFFFu);
}

// Gives the sea's geometry height-fog materials, except for objects that KeepsBaseRule picks out.
void CAppSceneOcean::AssignShaders(NiAVObject* pkNode)
{
    if (!pkNode)
        return;
    if (KeepsBaseRule(pkNode))
    {
        // The qualified call applies the unlit rule to a geometry. For a node it only visits the
        // children, and each child returns to this override to be judged by its own name and
        // property.
        CAppSceneBase::AssignShaders(pkNode);
        return;
    }
    if (VisitChildren(pkNode, [this](NiAVObject* pkChild) { AssignShaders(pkChild); }))
        return;
    NiGeometry* pkGeometry = NiCastTo<NiGeometry>(pkNode);
    const NiTexturingProperty* pkTexturing = pkGeometry ? TexturingOf(pkGeometry) : nullptr;
    if (!pkTexturing)
        return;
    // An active material is only renamed through the table and is otherwise kept; the choice by
    // texture maps below is for geometry that has none.
    if (pkGeometry->GetActiveMaterial())
    {
        if (const char* pcTo = MapName(s_akSeaAssign, ActiveName(pkGeometry)))
            ActivateNamed(pkGeometry, pcTo);
        return;
    }
    if (!pkTexturing->GetBaseMap())
        return;
    ActivateNamed(pkGeometry,
                  pkTexturing->GetDetailMap() ? "FxDetailMap_NoLighting_HeightFog" : "FxBaseMap_NoLighting_HeightFog");
}

// Walks the whole scene from its root. A null root is harmless because SwitchHeightFog returns at
// once.
void CAppSceneOcean::SetHeightFog(bool bOn)
{
    if (bOn)
        EnableHeightFog(GetSceneRoot());
    else
        DisableHeightFog(GetSceneRoot());
}

void CAppSceneOcean::EnableHeightFog(NiAVObject* pkNode)
{
    SwitchHeightFog(pkNode, s_akHeightFogOn);
}

void CAppSceneOcean::DisableHeightFog(NiAVObject* pkNode)
{
    SwitchHeightFog(pkNode, s_akHeightFogOff);
}

bool CAppSceneDungeon::ApplyPointLightShaders(NiAVObject* pkNode)
{
    if (!pkNode)
        return false;
    if (VisitChildren(pkNode, [this](NiAVObject* pkChild) { ApplyPointLightShaders(pkChild); }))
        return false;
    NiGeometry* pkGeometry = NiCastTo<NiGeometry>(pkNode);
    // Culled geometry is passed over, and without an omni light root nothing changes. Names
    // already ending in "_PL" are not sources in the table, so repeated calls have no further
    // effect.
    if (!pkGeometry || pkGeometry->GetAppCulled() || !m_spOmniLightRoot || !pkGeometry->GetActiveMaterial())
        return false;
    if (const char* pcTo = MapName(s_akPointLight, ActiveName(pkGeometry)))
        ActivateNamed(pkGeometry, pcTo);
    return false;
}

// Undoes ApplyPointLightShaders by searching the table's right column, so "FxMetalBaseMap_PL"
// becomes "FxMetalBaseMap" again.
void CAppSceneDungeon::RemovePointLightShaders(NiAVObject* pkNode)
{
    if (!pkNode)
        return;
    if (VisitChildren(pkNode, [this](NiAVObject* pkChild) { RemovePointLightShaders(pkChild); }))
        return;
    NiGeometry* pkGeometry = NiCastTo<NiGeometry>(pkNode);
    // The omni light root must still be set when this runs: once it is null, no material is
    // restored. Geometry culled at that moment keeps its point-light material.
    if (!pkGeometry || pkGeometry->GetAppCulled() || !m_spOmniLightRoot || !pkGeometry->GetActiveMaterial())
        return;
    const char* pcName = ActiveName(pkGeometry);
    for (const MaterialPair& kPair : s_akPointLight)
    {
        if (std::strcmp(kPair.pcTo, pcName) == 0)
        {
            ActivateNamed(pkGeometry, kPair.pcFrom);
            // pcName was read from the material that has just been replaced, so the search must
            // not go on comparing with it.
            return;
        }
    }
}
