// NiTexturingProperty in scene files: reading every layout since 4.2.1.0, linking textures, saving 20.2.0.7.
#include "NiObjectStream.h"
#include "NiTexture.h"
#include "NiTexturingProperty.h"

namespace
{
constexpr std::uint32_t TEXPROP_VERSION_FLAGS_WORD = 0x14010001;        // above: u16 flags; else u32 apply mode
constexpr std::uint32_t TEXPROP_VERSION_NEW_SLOTS = 0x14020005;         // from: normal and parallax slots exist
constexpr std::uint32_t TEXPROP_VERSION_PARALLAX_MAP = 0x14020004;      // above: position 7 is a parallax map
constexpr std::uint32_t TEXPROP_VERSION_NO_BUMP_SLOT_LAST = 0x0303000C; // up to: no bump slot in the file
constexpr std::uint32_t TEXPROP_VERSION_U32_PRESENCE_LAST = 0x0400FFFF; // up to: u32 presence flags
constexpr std::uint32_t TEXPROP_VERSION_SHADER_MAPS = 0x05000010;       // above: shader maps
// Bits 4-11 of the flags word. Loading clears them, since ResolveLinks works out the decal count
// from the maps that are present.
constexpr std::uint16_t TEXPROP_DECAL_BITS = 0x0FF0;
constexpr unsigned int TEXPROP_OLD_DECAL_FIRST =
    6; // the first decal position of files without normal and parallax slots

// Reads one presence flag in the width the file version uses: a u32 up to
// TEXPROP_VERSION_U32_PRESENCE_LAST, where any nonzero value means present, and a stream bool
// after it. A wrong width would shift every later read.
bool ReadTextureMapPresence(NiObjectStream& kStream)
{
    if (kStream.GetFileVersion() > TEXPROP_VERSION_U32_PRESENCE_LAST)
    {
        bool bPresent = false;
        kStream.ReadBool(bPresent);
        return bPresent;
    }
    std::uint32_t uiPresent = 0;
    kStream.ReadValue(uiPresent);
    return uiPresent != 0;
}
} // namespace

// First of two loading passes. It builds the maps and queues link counts in a fixed order: the
// number of map positions, a 0 or 1 for each position, then the same for the shader maps.
// ResolveLinks takes the counts in exactly that order, so a change to the queueing here needs the
// matching change there.
void NiTexturingProperty::ReadFromStream(NiObjectStream& kStream)
{
    NiProperty::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    DeleteAllMaps();

    if (uiVersion > TEXPROP_VERSION_FLAGS_WORD)
    {
        kStream.ReadValue(m_usFlags);
        m_usFlags &= static_cast<std::uint16_t>(~TEXPROP_DECAL_BITS);
    }
    else
    {
        std::uint32_t uiApply = APPLY_MODULATE;
        kStream.ReadValue(uiApply);
        // Stored modes 3 and 4 are loaded as APPLY_MODULATE.
        if (uiApply == 3 || uiApply == 4)
            uiApply = APPLY_MODULATE;
        // These files have no flags word, so the word starts from zero before the apply mode is
        // put into it.
        m_usFlags = 0;
        SetApplyMode(static_cast<ApplyMode>(uiApply & 7));
    }

    // The map count: each position holds at least its presence flag.
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    const bool bOldDecals = uiVersion < TEXPROP_VERSION_NEW_SLOTS && uiCount > TEXPROP_OLD_DECAL_FIRST;
    const bool bNoBumpSlot = uiVersion <= TEXPROP_VERSION_NO_BUMP_SLOT_LAST;
    const std::uint32_t uiRoom = uiCount + (bOldDecals ? 2 : 0) + (bNoBumpSlot ? 1 : 0);
    if (uiRoom > MAX_MAP_COUNT || !kStream.CheckInputHolds(uiCount))
    {
        kStream.SetMalformed();
        return;
    }
    m_kMaps.SetSize(static_cast<std::uint16_t>(uiRoom));
    if (m_kMaps.GetAllocatedSize() < uiRoom)
    {
        kStream.SetMalformed();
        return;
    }
    // The inserted bump slot is counted too, so that the positions ResolveLinks walks are slot
    // indices and not file positions.
    kStream.QueueLinkCount(bNoBumpSlot && uiCount > BUMP_INDEX ? uiCount + 1 : uiCount);

    for (std::uint32_t i = 0; i < uiCount && !kStream.IsMalformed(); i++)
    {
        const bool bPresent = ReadTextureMapPresence(kStream);
        std::uint32_t uiIndex = i;
        Map* pkMap = nullptr;
        if (!bNoBumpSlot && i == BUMP_INDEX)
            pkMap = bPresent ? new BumpMap : nullptr;
        else if (!bNoBumpSlot && i == PARALLAX_INDEX && uiVersion > TEXPROP_VERSION_PARALLAX_MAP)
            pkMap = bPresent ? new ParallaxMap : nullptr;
        else
            pkMap = bPresent ? new Map : nullptr;

        if (bNoBumpSlot && i == BUMP_INDEX)
        {
            // These files have no bump slot: an absent bump map takes its place once, the rest move up by one.
            kStream.QueueLinkCount(0);
            m_kMaps.SetAt(BUMP_INDEX, nullptr);
        }
        if (bNoBumpSlot && i >= BUMP_INDEX)
            uiIndex = i + 1;

        // Queued for absent maps as well: ResolveLinks takes one count for each slot and skips
        // those with 0.
        kStream.QueueLinkCount(bPresent ? 1 : 0);
        if (pkMap)
            pkMap->ReadFromStream(kStream);
        m_kMaps.SetAt(static_cast<std::uint16_t>(uiIndex), pkMap);
    }

    if (uiVersion > TEXPROP_VERSION_SHADER_MAPS)
    {
        std::uint32_t uiShaderCount = 0;
        kStream.ReadValue(uiShaderCount);
        if (uiShaderCount > MAX_MAP_COUNT || !kStream.CheckInputHolds(uiShaderCount))
        {
            kStream.SetMalformed();
            return;
        }
        // Queued even when it is zero, because ResolveLinks takes a shader count for every file
        // above this version. The array itself is created only for a nonzero count.
        kStream.QueueLinkCount(uiShaderCount);
        if (uiShaderCount != 0)
        {
            m_pkShaderMaps = new ShaderMapArray(static_cast<std::uint16_t>(uiShaderCount), 1);
            for (std::uint32_t i = 0; i < uiShaderCount && !kStream.IsMalformed(); i++)
            {
                bool bPresent = false;
                kStream.ReadBool(bPresent);
                kStream.QueueLinkCount(bPresent ? 1 : 0);
                ShaderMap* pkMap = nullptr;
                if (bPresent)
                {
                    pkMap = new ShaderMap;
                    pkMap->ReadFromStream(kStream);
                }
                m_pkShaderMaps->SetAt(static_cast<std::uint16_t>(i), pkMap);
            }
        }
    }
    UpdateMultiTextureFlag();
}

// Second loading pass: takes the counts queued by ReadFromStream and gives each present map its
// texture. A count of 0 means no linked object is taken for that slot.
void NiTexturingProperty::ResolveLinks(NiObjectStream& kStream)
{
    NiProperty::ResolveLinks(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    SetDecalCount(0);

    std::uint32_t uiDecals = 0;
    const std::uint32_t uiCount = kStream.GetNextLinkCount();
    for (std::uint32_t i = 0; i < uiCount && !kStream.IsMalformed(); i++)
    {
        if (kStream.GetNextLinkCount() == 0)
            continue;
        Map* pkMap = GetMap(i);
        if (!pkMap)
        {
            // A presence flag queued for a slot this property does not hold.
            kStream.SetMalformed();
            return;
        }
        pkMap->SetTexture(kStream.GetNextLinkedObjectAs<NiTexture>());
        // Only slots from DECAL_BASE on count here. Old decals still at positions 6 and 7 are
        // added by ResolveOldDecalLayout.
        if (i >= DECAL_BASE)
            uiDecals++;
    }
    SetDecalCount(uiDecals);

    // Must follow the loop above, since the queued counts refer to the slots as they were read.
    // Moving the maps earlier would pair textures with the wrong slots.
    if (uiVersion < TEXPROP_VERSION_NEW_SLOTS && (GetMap(NORMAL_INDEX) || GetMap(PARALLAX_INDEX)))
        ResolveOldDecalLayout();

    if (uiVersion > TEXPROP_VERSION_SHADER_MAPS)
    {
        const std::uint32_t uiShaderCount = kStream.GetNextLinkCount();
        // The queued count has to agree with the array built while reading; zero without an array
        // is the normal case of a property that has no shader maps.
        if (uiShaderCount != GetShaderMapCount() && !(uiShaderCount == 0 && !m_pkShaderMaps))
        {
            kStream.SetMalformed();
            return;
        }
        for (std::uint32_t i = 0; i < uiShaderCount && !kStream.IsMalformed(); i++)
        {
            if (kStream.GetNextLinkCount() == 0)
                continue;
            ShaderMap* pkMap = GetShaderMap(i);
            if (!pkMap)
            {
                kStream.SetMalformed();
                return;
            }
            pkMap->SetTexture(kStream.GetNextLinkedObjectAs<NiTexture>());
        }
    }
}

void NiTexturingProperty::ResolveOldDecalLayout()
{
    // Files without normal and parallax slots keep their first two decals at positions 6 and 7. Every decal
    // ends at index 8 or above in file order: the present ones of positions 6 and 7 first, then those from
    // position 8 on, moved up by the number of the first two that are present (nothing lands on a taken slot).
    Map* pkFirst = GetMap(NORMAL_INDEX);
    Map* pkSecond = GetMap(PARALLAX_INDEX);
    // With maps at 6, 7, 8 and 9, usMoved is 2 and the new size 12: 9 goes to 11, 8 to 10, then 6
    // to 8 and 7 to 9. With only 7 present, usMoved is 1, so 8 goes to 9 and 7 to 8.
    const std::uint16_t usMoved = static_cast<std::uint16_t>((pkFirst ? 1 : 0) + (pkSecond ? 1 : 0));
    const std::uint16_t usSize = m_kMaps.GetSize();
    const std::uint32_t uiNewSize = usSize > DECAL_BASE ? usSize + usMoved : DECAL_BASE + usMoved;
    if (uiNewSize > m_kMaps.GetAllocatedSize())
        m_kMaps.SetSize(static_cast<std::uint16_t>(uiNewSize));

    // Runs from the top down, so each target slot has been emptied before a map lands on it. Going
    // upwards would overwrite decals not yet moved. With no slot at DECAL_BASE or above the loop
    // does nothing.
    for (std::uint16_t i = usSize; i-- > DECAL_BASE;)
    {
        Map* pkMap = m_kMaps.GetAt(i);
        m_kMaps.SetAt(i, nullptr);
        if (pkMap)
            m_kMaps.SetAt(static_cast<std::uint16_t>(i + usMoved), pkMap);
    }
    m_kMaps.SetAt(NORMAL_INDEX, nullptr);
    m_kMaps.SetAt(PARALLAX_INDEX, nullptr);
    std::uint16_t usNext = DECAL_BASE;
    for (Map* pkMap : {pkFirst, pkSecond})
    {
        if (pkMap)
            m_kMaps.SetAt(usNext++, pkMap);
    }
    // The count so far covers slots from DECAL_BASE on, so the moved maps are added to it.
    SetDecalCount(GetDecalMapCount() + usMoved);
    UpdateMultiTextureFlag();
}

// Registers the textures of all maps after the base class has accepted the property; a false from
// the base ends the call before any texture is visited. Empty slots and maps without a texture are
// passed over.
bool NiTexturingProperty::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiProperty::RegisterWithStream(kStream))
        return false;
    for (std::uint16_t i = 0; i < m_kMaps.GetSize(); i++)
    {
        const Map* pkMap = m_kMaps.GetAt(i);
        if (pkMap && pkMap->GetTexture())
            pkMap->GetTexture()->RegisterWithStream(kStream);
    }
    for (std::uint16_t i = 0; i < GetShaderMapCount(); i++)
    {
        const ShaderMap* pkMap = m_pkShaderMaps->GetAt(i);
        if (pkMap && pkMap->GetTexture())
            pkMap->GetTexture()->RegisterWithStream(kStream);
    }
    return true;
}

// Writes a single layout whatever was loaded: u16 flags, u32 map count, a bool and optional map
// for each slot, then the shader maps likewise. The order must stay that of the newest branches in
// ReadFromStream.
void NiTexturingProperty::WriteToStream(NiObjectStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    kStream.WriteValue(m_usFlags);
    kStream.WriteValue(static_cast<std::uint32_t>(m_kMaps.GetSize()));
    for (std::uint16_t i = 0; i < m_kMaps.GetSize(); i++)
    {
        Map* pkMap = m_kMaps.GetAt(i);
        kStream.WriteBool(pkMap != nullptr);
        if (pkMap)
            pkMap->WriteToStream(kStream);
    }
    const std::uint32_t uiShaderCount = GetShaderMapCount();
    kStream.WriteValue(uiShaderCount);
    for (std::uint32_t i = 0; i < uiShaderCount; i++)
    {
        ShaderMap* pkMap = m_pkShaderMaps->GetAt(static_cast<std::uint16_t>(i));
        kStream.WriteBool(pkMap != nullptr);
        if (pkMap)
            pkMap->WriteToStream(kStream);
    }
}
