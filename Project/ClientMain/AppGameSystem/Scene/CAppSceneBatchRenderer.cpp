/*
 * Draws many small shapes in few calls by copying their vertices, already in world space, into one
 * set of arrays behind a single dynamic shape. RenderList chooses between direct drawing, the base
 * class's batch and merging. The merging methods first take states and material from the first
 * shape or a template, then append item after item. Flush draws what has gathered when the next
 * item would not fit, and once more at the end. The two fill counts, m_uiVertices and
 * m_uiTriangles, tell these steps where to write, and extra data borrowed for a merge is removed
 * when it ends.
 */
#include "CAppSceneBatchRenderer.h"

#include "NiActiveProperties.h"
#include "NiColorA.h"
#include "NiEngineAlloc.h"
#include "NiExtraData.h"
#include "NiGeometry.h"
#include "NiMaterialProperty.h"
#include "NiRenderer.h"
#include "NiTriShape.h"
#include "NiTriShapeDynamicData.h"
#include "NiTriStrips.h"
#include "NiVector2.h"

// Allocates the arrays at full size, so merging needs no vertex or index allocation. With at most
// 65535 vertices the highest index is 65534, which fits the 16-bit index type.
CAppSceneBatchRenderer::CAppSceneBatchRenderer()
{
    m_pkPositions = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * MAX_VERTICES));
    m_pkColors = static_cast<NiColorA*>(NiEngineAlloc(sizeof(NiColorA) * MAX_VERTICES));
    m_pkTexCoords = static_cast<NiVector2*>(NiEngineAlloc(sizeof(NiVector2) * MAX_VERTICES));
    m_pusIndices = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3 * MAX_TRIANGLES));
    // NiEngineAlloc returns raw memory, so every element gets a value before the data object
    // receives the arrays.
    for (std::uint32_t i = 0; i < MAX_VERTICES; i++)
    {
        m_pkPositions[i] = NiVector3(0.0f, 0.0f, 0.0f);
        m_pkColors[i] = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
        m_pkTexCoords[i] = NiVector2(0.0f, 0.0f);
    }
    for (std::uint32_t i = 0; i < 3 * MAX_TRIANGLES; i++)
        m_pusIndices[i] = 0;

    // The data owns the arrays; only the active counts change between draws.
    m_spData =
        new NiTriShapeDynamicData(static_cast<std::uint16_t>(MAX_VERTICES), m_pkPositions, nullptr, m_pkColors,
                                  m_pkTexCoords, 1, 0, static_cast<std::uint16_t>(MAX_TRIANGLES), m_pusIndices, 0, 0);
    // The contents are rewritten for each merged draw, so the data is marked as changing often.
    m_spData->SetConsistency(NiGeometryData::VOLATILE);
    m_spShape = new NiTriShape(m_spData);
    m_spShape->SetName("BatchMergedShape");
    m_spMaterial = new NiMaterialProperty;
    m_spMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    // The shape's transform is left at identity and updated just once, because the merged vertices
    // are written in world space.
    m_spShape->Update(0.0f);
}

// The four arrays are not freed here: they belong to the data object, and releasing them as well
// would free them twice.
CAppSceneBatchRenderer::~CAppSceneBatchRenderer()
{
    m_spShape = nullptr;
    m_spData = nullptr;
}

// The first entry decides for the whole list, so callers must pass lists of one kind whose first
// entry is not null.
void CAppSceneBatchRenderer::RenderList(NiRenderer* pkRenderer, NiVisibleArray& kList)
{
    if (kList.GetCount() == 0)
        return;
    NiGeometry* pkFirst = kList.GetAt(0);
    // Copying a lone geometry would gain nothing, so it is drawn with its own buffers and states.
    if (kList.GetCount() == 1)
    {
        pkFirst->DrawNow(pkRenderer);
        return;
    }
    if (pkFirst->GetSkinInstance() || NiIsKindOf(NiTriStrips::ms_kTypeRecord, pkFirst))
        CAppBatchAlphaAccumulator::RenderList(pkRenderer, kList);
    else if (NiIsKindOf(NiTriShape::ms_kTypeRecord, pkFirst))
        MergeShapes(pkRenderer, kList);
}

void CAppSceneBatchRenderer::TakeStates(NiGeometry* pkSource)
{
    NiActiveProperties* pkState = pkSource->GetPropertyState();
    // The pointer detects another source and the revision detects a change inside the same one.
    // Because m_spSourceState holds a reference, the old state stays alive and its address cannot
    // be reused by a new state, which would defeat the comparison.
    if (pkState != m_spSourceState || (pkState && pkState->GetRevision() != m_uiSourceRevision))
    {
        m_spSourceState = pkState;
        m_uiSourceRevision = pkState ? pkState->GetRevision() : 0;
        // A copy with the white material: the source keeps its own colour, which the merge reads per vertex.
        NiRefPtr<NiActiveProperties> spMerged = pkState ? new NiActiveProperties(*pkState) : new NiActiveProperties;
        // Vertex colours already contain the source's diffuse colour when Merge writes them; a
        // white material keeps it from being applied twice.
        spMerged->SetProperty(m_spMaterial);
        m_spShape->PushPropertiesDown(spMerged);
    }
    // Effects and extra data are passed on at each call, outside the cached part above.
    m_spShape->PushEffectsDown(pkSource->GetEffectState());
    for (std::uint16_t i = 0; i < pkSource->GetExtraDataSize(); i++)
    {
        if (NiExtraData* pkExtra = pkSource->GetExtraDataAt(i))
            m_spShape->AddExtraData(pkExtra);
    }
}

// Must follow every TakeStates once drawing is done, or extra data would pile up on the merged
// shape and reach later, unrelated merges.
void CAppSceneBatchRenderer::ReleaseExtraData()
{
    m_spShape->RemoveAllExtraData();
}

// Draws the gathered vertices and empties the arrays by resetting the counts. With nothing
// gathered only the reset happens; with a null renderer the statistics are still counted but
// nothing is drawn.
void CAppSceneBatchRenderer::Flush(NiRenderer* pkRenderer)
{
    if (m_uiVertices != 0 && m_uiTriangles != 0)
    {
        m_spData->SetActiveVertexCount(static_cast<std::uint16_t>(m_uiVertices));
        m_spData->SetActiveTriangleCount(static_cast<std::uint16_t>(m_uiTriangles));
        // The arrays were written directly, so the data must be told that they changed before the
        // draw.
        m_spData->MarkAsChanged(NiGeometryData::DIRTY_MASK);
        m_kStats.uiDraws++;
        m_kStats.uiVertices += m_uiVertices;
        if (m_uiVertices > m_kStats.uiMaxDrawVertices)
            m_kStats.uiMaxDrawVertices = m_uiVertices;
        if (m_uiTriangles > m_kStats.uiMaxDrawTriangles)
            m_kStats.uiMaxDrawTriangles = m_uiTriangles;
        if (pkRenderer)
            m_spShape->DrawNow(pkRenderer);
    }
    m_uiVertices = 0;
    m_uiTriangles = 0;
}

void CAppSceneBatchRenderer::MergeShapes(NiRenderer* pkRenderer, NiVisibleArray& kList)
{
    if (kList.GetCount() == 0)
        return;
    NiGeometry* pkFirst = kList.GetAt(0);
    TakeStates(pkFirst);
    if (NiMaterial* pkMaterial = pkFirst->GetActiveMaterial())
        m_spShape->SetActiveMaterial(pkMaterial);
    Merge(pkRenderer, kList, false);
}

// Like MergeShapes, but the caller supplies the material and the second texture set controls
// alpha.
void CAppSceneBatchRenderer::MergeWithMaterial(NiRenderer* pkRenderer, NiVisibleArray& kList, NiMaterial* pkMaterial)
{
    if (kList.GetCount() == 0)
        return;
    TakeStates(kList.GetAt(0));
    if (pkMaterial)
        m_spShape->SetActiveMaterial(pkMaterial);
    Merge(pkRenderer, kList, true);
}

void CAppSceneBatchRenderer::Merge(NiRenderer* pkRenderer, NiVisibleArray& kList, bool bGrassAlpha)
{
    m_uiVertices = 0;
    m_uiTriangles = 0;
    for (std::uint32_t g = 0; g < kList.GetCount(); g++)
    {
        NiGeometry* pkGeometry = kList.GetAt(g);
        NiTriShapeData* pkData = pkGeometry ? NiCastTo<NiTriShapeData>(pkGeometry->GetModelData()) : nullptr;
        // Null entries, other data types and shapes without vertices or triangles are skipped
        // without ending the merge.
        if (!pkData || !pkData->GetVertices() || !pkData->GetTriList())
            continue;
        const std::uint32_t uiCount = pkData->GetVertexCount();
        const std::uint32_t uiTriangles = pkData->GetTriangleCount();
        // With 65000 vertices gathered, a shape of 600 would make 65600, over 65535, so the
        // gathered part is drawn first and the shape starts at 0. The test is not repeated after
        // that, so a single shape must fit the limits by itself.
        if (m_uiVertices + uiCount > MAX_VERTICES || m_uiTriangles + uiTriangles > MAX_TRIANGLES)
            Flush(pkRenderer);

        // White leaves vertex colours unchanged when the shape has no state or no material
        // property.
        NiColor kDiffuse(1.0f, 1.0f, 1.0f);
        if (const NiActiveProperties* pkState = pkGeometry->GetPropertyState())
        {
            if (const auto* pkMaterial =
                    static_cast<const NiMaterialProperty*>(pkState->GetProperty(NiProperty::MATERIAL)))
                kDiffuse = pkMaterial->GetDiffuseColor();
        }

        const NiSpatialTransform& kWorld = pkGeometry->GetWorldTransform();
        const NiVector3* pkSource = pkData->GetVertices();
        const NiColorA* pkColors = pkData->GetColors();
        const std::uint32_t uiSets = pkData->GetTextureSets();
        // Texture sets lie one after another: the first fills entries 0 to uiCount - 1 and the
        // second starts at uiCount.
        const NiVector2* pkSet0 = uiSets > 0 ? pkData->GetTextures() : nullptr;
        // The second set drives the grass alpha; a geometry without one keeps its own alpha.
        const NiVector2* pkSet1 = bGrassAlpha && uiSets > 1 ? pkData->GetTextures() + uiCount : nullptr;
        NiVector3* pkOutPos = m_pkPositions + m_uiVertices;
        NiColorA* pkOutColor = m_pkColors + m_uiVertices;
        NiVector2* pkOutUV = m_pkTexCoords + m_uiVertices;
        // Folding the uniform scale into the rotation once per shape leaves one matrix product and
        // one addition per vertex.
        const NiMatrix3x3 kRotate = kWorld.m_kRotate * kWorld.m_fScale;
        for (std::uint32_t j = 0; j < uiCount; j++)
        {
            pkOutPos[j] = kRotate * pkSource[j] + kWorld.m_kTranslate;
            pkOutUV[j] = pkSet0 ? pkSet0[j] : NiVector2(0.0f, 0.0f);
            if (pkColors)
                pkOutColor[j] = NiColorA(pkColors[j].r * kDiffuse.r, pkColors[j].g * kDiffuse.g,
                                         pkColors[j].b * kDiffuse.b, pkColors[j].a);
            else
                pkOutColor[j] = NiColorA(kDiffuse.r, kDiffuse.g, kDiffuse.b, 1.0f);
            // Replaces the alpha written above: v = 0.25 gives 0.75. The value is not clamped.
            if (pkSet1)
                pkOutColor[j].a = 1.0f - pkSet1[j].v;
        }

        const std::uint16_t* pusSource = pkData->GetTriList();
        std::uint16_t* pusOut = m_pusIndices + 3 * m_uiTriangles;
        const std::uint32_t uiIndices = 3 * uiTriangles;
        // Source indices count from the shape's own first vertex. With 100 vertices already
        // gathered, index 5 becomes 105.
        for (std::uint32_t k = 0; k < uiIndices; k++)
            pusOut[k] = static_cast<std::uint16_t>(pusSource[k] + m_uiVertices);
        // The counts advance only after copying, since the offsets above need the values from
        // before this shape.
        m_uiVertices += uiCount;
        m_uiTriangles += uiTriangles;
    }
    // Draws the remainder, which may be everything when no limit was reached.
    Flush(pkRenderer);
    ReleaseExtraData();
}

// Repeats one template's vertices for each object; from the objects only world position and scale
// are read. States, material and extra data come from the template.
void CAppSceneBatchRenderer::MergeInstances(NiRenderer* pkRenderer, NiVisibleArray& kObjects, NiGeometry* pkTemplate)
{
    NiTriShapeData* pkData = pkTemplate ? NiCastTo<NiTriShapeData>(pkTemplate->GetModelData()) : nullptr;
    if (!pkData || kObjects.GetCount() == 0 || !pkData->GetVertices() || !pkData->GetTriList())
        return;
    TakeStates(pkTemplate);
    if (NiMaterial* pkMaterial = pkTemplate->GetActiveMaterial())
        m_spShape->SetActiveMaterial(pkMaterial);

    const std::uint32_t uiCount = pkData->GetVertexCount();
    const std::uint32_t uiTriangles = pkData->GetTriangleCount();
    const NiVector3* pkSource = pkData->GetVertices();
    const NiColorA* pkColors = pkData->GetColors();
    const NiVector2* pkSet0 = pkData->GetTextureSets() > 0 ? pkData->GetTextures() : nullptr;
    const std::uint16_t* pusSource = pkData->GetTriList();
    m_uiVertices = 0;
    m_uiTriangles = 0;
    for (std::uint32_t o = 0; o < kObjects.GetCount(); o++)
    {
        const NiGeometry* pkObject = kObjects.GetAt(o);
        if (!pkObject)
            continue;
        // A template of 4 vertices and 2 triangles fits 16383 times (65532 vertices); the next
        // copy would reach 65536 and causes a draw first.
        if (m_uiVertices + uiCount > MAX_VERTICES || m_uiTriangles + uiTriangles > MAX_TRIANGLES)
            Flush(pkRenderer);
        const float fScale = pkObject->GetWorldScale();
        const NiVector3& kTranslate = pkObject->GetWorldTranslate();
        for (std::uint32_t j = 0; j < uiCount; j++)
        {
            m_pkPositions[m_uiVertices + j] = pkSource[j] * fScale + kTranslate;
            m_pkTexCoords[m_uiVertices + j] = pkSet0 ? pkSet0[j] : NiVector2(0.0f, 0.0f);
            // Template colours are copied as they are; the diffuse colour is not multiplied in as
            // it is in Merge.
            m_pkColors[m_uiVertices + j] = pkColors ? pkColors[j] : NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
        }
        std::uint16_t* pusOut = m_pusIndices + 3 * m_uiTriangles;
        for (std::uint32_t k = 0; k < 3 * uiTriangles; k++)
            pusOut[k] = static_cast<std::uint16_t>(pusSource[k] + m_uiVertices);
        m_uiVertices += uiCount;
        m_uiTriangles += uiTriangles;
    }
    Flush(pkRenderer);
    ReleaseExtraData();
}
