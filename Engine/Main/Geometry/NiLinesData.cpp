/*
 * Keeps one connection byte per vertex beside the base vertex data, and builds, loads, saves and
 * compares it. The base class handles its part first in each of these steps, because the flag
 * array has no length of its own and relies on m_usVertices.
 */
#include "NiLinesData.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

#include <cstring>

NiLinesData::NiLinesData() : m_pkFlags(nullptr) {}

NiLinesData::NiLinesData(std::uint16_t usVertices, NiVector3* pkVertex, NiColorA* pkColor, NiVector2* pkTexture,
                         std::uint8_t ucNumTextureSets, std::uint16_t usNBTBits, std::uint8_t* pucFlags)
    : NiGeometryData(usVertices, pkVertex, nullptr, pkColor, pkTexture, ucNumTextureSets, usNBTBits),
      m_pkFlags(pucFlags)
{
    if (m_pkFlags || usVertices == 0)
        return;
    // One byte per vertex makes the count the size. Five vertices give 1, 0, 1, 0, 0: vertex 4 is
    // even, but 4 + 1 < 5 fails.
    m_pkFlags = static_cast<std::uint8_t*>(NiEngineAlloc(usVertices));
    if (!m_pkFlags)
        return;
    // Separate segments 0-1, 2-3, ...; the last vertex has no next one to join.
    for (std::uint16_t i = 0; i < usVertices; i++)
        m_pkFlags[i] = (i % 2 == 0 && i + 1 < usVertices) ? 1 : 0;
}

NiLinesData::~NiLinesData()
{
    NiEngineFree(m_pkFlags);
}

void NiLinesData::ReadFromStream(NiObjectStream& kStream)
{
    NiGeometryData::ReadFromStream(kStream);
    if (kStream.IsMalformed() || m_usVertices == 0)
        return;
    // The vertex count comes from the file, so it is checked against the input before memory is
    // taken for it.
    if (!kStream.CheckInputHolds(m_usVertices))
        return;
    m_pkFlags = static_cast<std::uint8_t*>(NiEngineAlloc(m_usVertices));
    // After a short read the array stays in m_pkFlags and the destructor frees it.
    if (!m_pkFlags || !kStream.ReadArray(m_pkFlags, m_usVertices))
        kStream.SetMalformed();
}

void NiLinesData::WriteToStream(NiObjectStream& kStream)
{
    NiGeometryData::WriteToStream(kStream);
    // The flags are always present in the file; data without them joins nothing.
    for (std::uint16_t i = 0; i < m_usVertices; i++)
        kStream.WriteValue(static_cast<std::uint8_t>(m_pkFlags ? m_pkFlags[i] : 0));
}

bool NiLinesData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiGeometryData::EqualsObject(pkObject))
        return false;
    const NiLinesData* pkOther = NiCastTo<NiLinesData>(pkObject);
    // Data without flags equals only data that also has none, which also keeps memcmp from getting
    // a null pointer.
    if (!pkOther || (m_pkFlags == nullptr) != (pkOther->m_pkFlags == nullptr))
        return false;
    return !m_pkFlags || std::memcmp(m_pkFlags, pkOther->m_pkFlags, m_usVertices) == 0;
}

void NiLinesData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiGeometryData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiLinesData"));
    pkStrings->Add(NiDebugPointerLine("m_pkFlags", m_pkFlags));
}
