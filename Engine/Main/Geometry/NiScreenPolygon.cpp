/*
 * Stores, streams, clones and compares a polygon whose vertex, texture and colour arrays share one
 * count, m_usVertices. Loading takes two steps: ReadFromStream fills the arrays and reads the
 * property link ids, then ResolveLinks fetches the linked properties and puts them into the
 * property state. WriteToStream has to emit the fields in the order ReadFromStream consumes them.
 * The arrays are released through FreeArrays, which the destructor, the start of a load and a
 * failed array read share.
 */
#include "NiScreenPolygon.h"

#include "NiActiveProperties.h"
#include "NiCloningProcess.h"
#include "NiColorA.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiProperty.h"
#include "NiTArray.h"
#include "NiVector2.h"
#include "NiVector3.h"

#include <cstring>

namespace
{
// Both absent, or both present with equal contents.
bool ScreenPolygonArraysEqual(const void* pvA, const void* pvB, std::size_t stBytes)
{
    if (!pvA || !pvB)
        return pvA == pvB;
    return stBytes == 0 || std::memcmp(pvA, pvB, stBytes) == 0;
}
} // namespace

NiScreenPolygon::NiScreenPolygon() : m_usVertices(0), m_pkVertex(nullptr), m_pkTexture(nullptr), m_pkColor(nullptr) {}

NiScreenPolygon::~NiScreenPolygon()
{
    FreeArrays();
}

// Pointers and count are reset together because this runs more than once on the same object: after
// a failed load the destructor calls it again, and a stale pointer would then be freed twice.
void NiScreenPolygon::FreeArrays()
{
    NiEngineFree(m_pkVertex);
    NiEngineFree(m_pkTexture);
    NiEngineFree(m_pkColor);
    m_pkVertex = nullptr;
    m_pkTexture = nullptr;
    m_pkColor = nullptr;
    m_usVertices = 0;
}

NiActiveProperties* NiScreenPolygon::GetPropertyState() const
{
    return m_spPropertyState;
}

// Keeps the caller's object itself, not a copy, so a later change to that state shows through both
// holders.
void NiScreenPolygon::SetPropertyState(NiActiveProperties* pkState)
{
    m_spPropertyState = pkState;
}

NiObject* NiScreenPolygon::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // The clone starts with count 0 and null arrays, and nothing below fills them, so count and
    // arrays still agree in the clone.
    auto* pkClone = new NiScreenPolygon;
    CopyMembers(pkClone, kCloning);
    // A separate state object lets SetProperty on one polygon leave the other polygon's slots
    // alone.
    if (m_spPropertyState)
        pkClone->m_spPropertyState = new NiActiveProperties(*m_spPropertyState);
    return pkClone;
}

// --- Streaming -------------------------------------------------------------------------------------------------------

void NiScreenPolygon::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    // The array pointers are overwritten below, so arrays from an earlier load have to go first or
    // they would leak.
    FreeArrays();

    std::uint16_t usVertices = 0;
    if (!kStream.ReadValue(usVertices))
        return;
    // The count is set before the arrays exist. Each failure below therefore goes through
    // FreeArrays, which puts it back to 0; WriteToStream dereferences m_pkVertex whenever the
    // count is not 0.
    m_usVertices = usVertices;
    if (usVertices)
    {
        // Three floats per vertex, so 100 vertices ask for 300 floats. The cast relies on
        // NiVector3 being exactly three packed floats; the texture and colour arrays rely on the
        // same with two and four.
        m_pkVertex = reinterpret_cast<NiVector3*>(kStream.ReadNewFloatArray(3ull * usVertices));
        if (!m_pkVertex)
        {
            FreeArrays();
            kStream.SetMalformed();
            return;
        }
    }

    bool bHas = false;
    kStream.ReadBool(bHas);
    if (bHas && usVertices)
    {
        m_pkTexture = reinterpret_cast<NiVector2*>(kStream.ReadNewFloatArray(2ull * usVertices));
        if (!m_pkTexture)
        {
            FreeArrays();
            kStream.SetMalformed();
            return;
        }
    }
    // Cleared again so that the texture flag cannot stand in for the colour flag if the read sets
    // nothing.
    bHas = false;
    kStream.ReadBool(bHas);
    if (bHas && usVertices)
    {
        m_pkColor = reinterpret_cast<NiColorA*>(kStream.ReadNewFloatArray(4ull * usVertices));
        if (!m_pkColor)
        {
            FreeArrays();
            kStream.SetMalformed();
            return;
        }
    }

    // The property links, resolved into the property state.
    kStream.ReadLinkIdList();
}

void NiScreenPolygon::ResolveLinks(NiObjectStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    const std::uint32_t uiCount = kStream.GetNextLinkCount();
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        // Each link is fetched even when it turns out null, since the fetch is what moves on to
        // the next one. Null links are normal: WriteToStream writes one for each empty slot.
        NiProperty* pkProperty = kStream.GetNextLinkedObjectAs<NiProperty>();
        if (!pkProperty)
            continue;
        // The loaded properties go into a state of this polygon's own, which starts with the defaults.
        if (!m_spPropertyState)
            m_spPropertyState = new NiActiveProperties;
        m_spPropertyState->SetProperty(pkProperty);
    }
}

bool NiScreenPolygon::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    for (int i = 0; m_spPropertyState && i < NiProperty::MAX_TYPES; i++)
    {
        if (NiProperty* pkProperty = m_spPropertyState->GetProperty(i))
            pkProperty->RegisterWithStream(kStream);
    }
    return true;
}

void NiScreenPolygon::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteValue(m_usVertices);
    // With no vertices the pointer may be null, so the address of its first float is taken only
    // for a count above 0.
    if (m_usVertices)
        kStream.WriteArray(&m_pkVertex->x, 3u * m_usVertices);
    // The flag is true only if data follows. ReadFromStream likewise reads an array only for a set
    // flag and a count above 0.
    const bool bTextures = m_usVertices && m_pkTexture;
    kStream.WriteBool(bTextures);
    if (bTextures)
        kStream.WriteArray(&m_pkTexture->u, 2u * m_usVertices);
    const bool bColors = m_usVertices && m_pkColor;
    kStream.WriteBool(bColors);
    if (bColors)
        kStream.WriteArray(&m_pkColor->r, 4u * m_usVertices);

    // One link per property type; a polygon without a state writes empty links.
    kStream.WriteValue(std::uint32_t(NiProperty::MAX_TYPES));
    for (int i = 0; i < NiProperty::MAX_TYPES; i++)
        kStream.WriteLinkId(m_spPropertyState ? m_spPropertyState->GetProperty(i) : nullptr);
}

bool NiScreenPolygon::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const auto* pkOther = NiCastTo<NiScreenPolygon>(pkObject);
    if (!pkOther || m_usVertices != pkOther->m_usVertices)
        return false;
    const std::size_t stVertices = m_usVertices;
    // The comparison is bytewise, so 0.0f and -0.0f count as different coordinates.
    if (!ScreenPolygonArraysEqual(m_pkVertex, pkOther->m_pkVertex, sizeof(NiVector3) * stVertices) ||
        !ScreenPolygonArraysEqual(m_pkTexture, pkOther->m_pkTexture, sizeof(NiVector2) * stVertices) ||
        !ScreenPolygonArraysEqual(m_pkColor, pkOther->m_pkColor, sizeof(NiColorA) * stVertices))
        return false;
    // A missing state is treated as a row of null slots. Slots are compared by pointer, so two
    // distinct property objects with equal contents make the polygons unequal.
    for (int i = 0; i < NiProperty::MAX_TYPES; i++)
    {
        const NiProperty* pkMine = m_spPropertyState ? m_spPropertyState->GetProperty(i) : nullptr;
        const NiProperty* pkTheirs = pkOther->m_spPropertyState ? pkOther->m_spPropertyState->GetProperty(i) : nullptr;
        if (pkMine != pkTheirs)
            return false;
    }
    return true;
}

void NiScreenPolygon::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiScreenPolygon"));
    pkStrings->Add(NiDebugUShortLine("m_usVertices", m_usVertices));
    pkStrings->Add(NiDebugPointerLine("m_pkVertex", m_pkVertex));
    pkStrings->Add(NiDebugPointerLine("m_pkTexture", m_pkTexture));
    pkStrings->Add(NiDebugPointerLine("m_pkColor", m_pkColor));
    for (int i = 0; m_spPropertyState && i < NiProperty::MAX_TYPES; i++)
    {
        if (const NiProperty* pkProperty = m_spPropertyState->GetProperty(i))
            pkStrings->Add(NiDebugPointerLine(pkProperty->GetTypeRecord()->GetName(), pkProperty));
    }
}
