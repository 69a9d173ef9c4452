/*
 * Builds a two-point line geometry with one grey for all its material colours, and later moves its
 * ends by writing into the same vertex array.
 */
#include "CAppFishingLine.h"

#include "NiEngineAlloc.h"
#include "NiLines.h"
#include "NiLinesData.h"
#include "NiMaterialProperty.h"
#include "NiVector3.h"

namespace
{
constexpr float LINE_GREY = 0.3f;
} // namespace

CAppFishingLine::CAppFishingLine(const NiVector3& kStart, const NiVector3& kEnd)
{
    // The array comes from the engine's allocator and is handed to NiLines; nothing in this class
    // frees it.
    auto* pkPoints = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 2));
    pkPoints[0] = kStart;
    pkPoints[1] = kEnd;
    m_spLines = new NiLines(2, pkPoints, nullptr, nullptr, 0, 0, nullptr);
    auto* pkMaterial = new NiMaterialProperty;
    const NiColor kGrey(LINE_GREY, LINE_GREY, LINE_GREY);
    pkMaterial->SetAmbientColor(kGrey);
    pkMaterial->SetDiffuseColor(kGrey);
    pkMaterial->SetSpecularColor(kGrey);
    pkMaterial->SetEmittance(kGrey);
    m_spLines->AddRenderProperty(pkMaterial);
    m_spLines->Update(0.0f, true);
}

CAppFishingLine::~CAppFishingLine() = default;

void CAppFishingLine::SetEnds(const NiVector3& kStart, const NiVector3& kEnd)
{
    NiGeometryData* pkData = m_spLines->GetModelData();
    NiVector3* pkPoints = pkData ? pkData->GetVertices() : nullptr;
    // Without two vertices to write, the line keeps its old ends.
    if (!pkPoints || pkData->GetVertexCount() < 2)
        return;
    pkPoints[0] = kStart;
    pkPoints[1] = kEnd;
    // Editing the array in place goes unnoticed by the geometry data, so the change has to be
    // marked.
    pkData->MarkAsChanged(NiGeometryData::VERTEX_MASK);
    m_spLines->Update(0.0f, true);
}
