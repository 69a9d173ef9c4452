/*
 * Streams and compares the part that both image kinds share. ReadHead and WriteHead must handle
 * the same fields in the same order. The palette is loaded in two steps: ReadHead reads its link
 * id, and ResolveLinks later turns that into a reference.
 */
#include "NiPixelStore.h"

#include "NiObjectStream.h"
#include "NiPalette.h"

NiPixelStore::NiPixelStore() = default;

NiPixelStore::NiPixelStore(const NiTexelFormat& kFormat) : m_kFormat(kFormat) {}

NiPixelStore::NiPixelStore(const NiPixelStore& kOther) : NiObject(kOther), m_kFormat(kOther.m_kFormat) {}

NiPixelStore::~NiPixelStore() = default;

NiPalette* NiPixelStore::GetPalette() const
{
    return m_spPalette;
}

bool NiPixelStore::ReadHead(NiObjectStream& kStream, std::uint32_t& uiStride, NiPixelLevelTable::Layout& kLayout)
{
    NiObject::ReadFromStream(kStream);
    m_kFormat.ReadFields(kStream);
    kStream.ReadLinkId();

    std::uint32_t uiLevels = 0;
    kStream.ReadValue(uiLevels);
    kStream.ReadValue(uiStride);
    // The layout goes to the caller's local, so m_kLevels is unchanged until the caller has
    // checked it.
    if (!kLayout.Read(kStream, uiLevels))
    {
        kStream.SetMalformed();
        return false;
    }
    return true;
}

void NiPixelStore::ResolveLinks(NiObjectStream& kStream)
{
    // The base goes first because links are taken in the order they were read, and ReadHead reads
    // the object part before the palette's link.
    NiObject::ResolveLinks(kStream);
    m_spPalette = kStream.GetNextLinkedObjectAs<NiPalette>();
}

bool NiPixelStore::RegisterWithStream(NiObjectStream& kStream)
{
    // When the base answers false, the palette is not registered from here either.
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    if (m_spPalette)
        m_spPalette->RegisterWithStream(kStream);
    return true;
}

void NiPixelStore::WriteHead(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    m_kFormat.WriteFields(kStream);
    kStream.WriteLinkId(m_spPalette);
    kStream.WriteValue(GetMipmapLevels());
    kStream.WriteValue(m_uiPixelStride);
    m_kLevels.WriteTables(kStream);
}

bool NiPixelStore::HeadEquals(const NiPixelStore& kOther) const
{
    if (m_kFormat != kOther.m_kFormat)
        return false;
    if (m_spPalette && !m_spPalette->EqualsObject(kOther.m_spPalette))
        return false;
    return m_uiPixelStride == kOther.m_uiPixelStride && m_kLevels.Equals(kOther.m_kLevels);
}
