/*
 * Keeps the texture maps of one geometry in two owned lists, and holds the table of map names
 * shared by all instances. SetMap deletes the map it replaces and then brings the multi-texture
 * bit and the decal count in the flags word back in step with the list. SetShaderMap works the
 * same way on the second list, which is allocated on demand and has no share in the flags. Cloning
 * feeds copies of the maps through these two setters and then restores the flags word. FindMapName
 * finds names only between CreateDefault and ReleaseDefault, which fill and empty the table.
 */
#include "NiTexturingProperty.h"

#include "NiDebugLines.h"
#include "NiInternedString.h"
#include "NiSafeFormat.h"
#include "NiSourceTexture.h"
#include "NiTexTransform.h"

#include <win32crt.h>

NiRefPtr<NiTexturingProperty> NiTexturingProperty::ms_spDefault;

namespace
{
constexpr std::uint16_t TEXPROP_MULTI_TEXTURE_MASK = 0x0001;
constexpr std::uint16_t TEXPROP_APPLY_MODE_MASK = 0x000E;
constexpr unsigned int TEXPROP_APPLY_MODE_POS = 1;
constexpr std::uint16_t TEXPROP_DECAL_COUNT_MASK = 0x0FF0;
constexpr unsigned int TEXPROP_DECAL_COUNT_POS = 4;
// The eight fixed slots plus room for the first decal at index 8; SetMap grows the list for later
// decals.
constexpr std::uint16_t TEXPROP_INITIAL_MAP_SLOTS = 9;

// The order must follow MapIndex, with "Decal" at DECAL_NAME_INDEX and "Shader" at
// SHADER_NAME_INDEX, because a position in this table is the index FindMapName returns.
const char* const s_apcMapNameTexts[NiTexturingProperty::MAP_NAME_COUNT] = {
    "Base", "Dark", "Detail", "Gloss", "Glow", "Bump", "Normal", "Parallax", "Decal", "Shader"};
NiInternedString g_akMapNames[NiTexturingProperty::MAP_NAME_COUNT];

// Labels exist for the fixed slots only; AddDebugStrings builds the decal labels from the slot
// number.
const char* const s_apcMapLabels[NiTexturingProperty::DECAL_BASE] = {
    "MultiTexture Base Map", "MultiTexture Dark Map", "MultiTexture Detail Map", "MultiTexture Gloss Map",
    "MultiTexture Glow Map", "MultiTexture Bump Map", "MultiTexture Normal Map", "MultiTexture Parallax Map"};
} // namespace

// The initial flags word is 2 << 1 = 0x0004: APPLY_MODULATE, with the multi-texture bit clear and
// no decals counted.
NiTexturingProperty::NiTexturingProperty()
    : m_usFlags(static_cast<std::uint16_t>(APPLY_MODULATE << TEXPROP_APPLY_MODE_POS)),
      m_kMaps(TEXPROP_INITIAL_MAP_SLOTS, 1), m_pkShaderMaps(nullptr)
{
    for (std::uint16_t i = 0; i < TEXPROP_INITIAL_MAP_SLOTS; i++)
        m_kMaps.SetAt(i, nullptr);
}

NiTexturingProperty::NiTexturingProperty(const char* pcImageFile) : NiTexturingProperty()
{
    // The inner scope drops the interned name as soon as the texture exists. From then on the
    // reference held by the new map keeps the texture alive.
    NiSourceTexture* pkTexture = nullptr;
    {
        const NiInternedString kName(pcImageFile);
        pkTexture = NiSourceTexture::Create(kName);
    }
    // The delegated constructor left this slot null, so storing directly loses no earlier map.
    m_kMaps.SetAt(BASE_INDEX, new Map(pkTexture, 0, WRAP_S_WRAP_T, FILTER_BILERP, nullptr));
    UpdateMultiTextureFlag();
}

NiTexturingProperty::~NiTexturingProperty()
{
    DeleteAllMaps();
}

// Deleting through Map* relies on the virtual destructor of Map to destroy bump and parallax maps
// correctly. Slots are nulled and the shader list pointer is cleared, so a second call finds
// nothing to delete. The flags word is not adjusted here.
void NiTexturingProperty::DeleteAllMaps()
{
    for (std::uint16_t i = 0; i < m_kMaps.GetSize(); i++)
    {
        delete m_kMaps.GetAt(i);
        m_kMaps.SetAt(i, nullptr);
    }
    if (m_pkShaderMaps)
    {
        for (std::uint16_t i = 0; i < m_pkShaderMaps->GetSize(); i++)
            delete m_pkShaderMaps->GetAt(i);
        delete m_pkShaderMaps;
        m_pkShaderMaps = nullptr;
    }
}

void NiTexturingProperty::CreateDefault()
{
    for (std::uint32_t i = 0; i < MAP_NAME_COUNT; i++)
        g_akMapNames[i] = s_apcMapNameTexts[i];
    ms_spDefault = new NiTexturingProperty;
}

void NiTexturingProperty::ReleaseDefault()
{
    // The default instance and the names are let go here, not at static destruction, which would
    // come only at process exit.
    ms_spDefault = nullptr;
    for (NiInternedString& kName : g_akMapNames)
        kName = nullptr;
}

void NiTexturingProperty::SetApplyMode(ApplyMode eMode)
{
    SetField(m_usFlags, static_cast<std::uint16_t>(eMode), TEXPROP_APPLY_MODE_MASK, TEXPROP_APPLY_MODE_POS);
    MarkChanged();
}

void NiTexturingProperty::SetDecalCount(std::uint32_t uiCount)
{
    // The field is eight bits wide, so a count of 300 is stored as 255. The decals beyond that
    // stay in the list and can still be reached through GetMap.
    SetField(m_usFlags, static_cast<std::uint16_t>(uiCount > 0xFF ? 0xFF : uiCount), TEXPROP_DECAL_COUNT_MASK,
             TEXPROP_DECAL_COUNT_POS);
    MarkChanged();
}

void NiTexturingProperty::UpdateMultiTextureFlag()
{
    bool bMulti = false;
    // The scan starts at 1 because the base map alone does not make a multi-texture, and it stops
    // at the first map found.
    for (std::uint16_t i = 1; i < m_kMaps.GetSize() && !bMulti; i++)
        bMulti = m_kMaps.GetAt(i) != nullptr;
    SetBit(m_usFlags, bMulti, TEXPROP_MULTI_TEXTURE_MASK);
}

NiTexturingProperty::Map* NiTexturingProperty::GetMap(std::uint32_t uiIndex) const
{
    // The bound is checked on the full 32-bit index before narrowing; otherwise 0x10000 would wrap
    // round to the base slot.
    return uiIndex < m_kMaps.GetSize() ? m_kMaps.GetAt(static_cast<std::uint16_t>(uiIndex)) : nullptr;
}

// Ownership passes on entry, so the paths that cannot store the map delete it, and the caller must
// not use the pointer after such a call. A null map empties the slot.
void NiTexturingProperty::SetMap(std::uint32_t uiIndex, Map* pkMap)
{
    // The limit keeps usIndex + 1 within 16 bits: the highest index, 0xFFFE, asks for a size of
    // 0xFFFF.
    if (uiIndex > MAX_MAP_COUNT)
    {
        delete pkMap;
        return;
    }
    const auto usIndex = static_cast<std::uint16_t>(uiIndex);
    if (usIndex < m_kMaps.GetSize())
    {
        Map* pkOld = m_kMaps.GetAt(usIndex);
        // Setting the same map again must leave before the delete, or the slot would keep a
        // dangling pointer. Nothing is marked changed in that case.
        if (pkOld == pkMap)
            return;
        delete pkOld;
    }
    else if (usIndex >= m_kMaps.GetAllocatedSize())
    {
        m_kMaps.SetSize(static_cast<std::uint16_t>(usIndex + 1));
        // If the list did not grow, the index still has no slot. The map is deleted and the
        // property stays as it was.
        if (usIndex >= m_kMaps.GetAllocatedSize())
        {
            delete pkMap;
            return;
        }
    }
    m_kMaps.SetAt(usIndex, pkMap);
    UpdateMultiTextureFlag();
    if (uiIndex >= DECAL_BASE)
    {
        // The decal count covers the highest decal slot that holds a map: a new decal beyond it raises the count,
        // removing the last one lowers it to the highest decal left.
        const std::uint32_t uiDecal = uiIndex - DECAL_BASE;
        std::uint32_t uiCount = GetDecalMapCount();
        // Example: with no decals, a map at index 10 is decal 2 and makes the count 3, although
        // decals 0 and 1 are empty.
        if (pkMap && uiDecal >= uiCount)
            uiCount = uiDecal + 1;
        else if (!pkMap && uiDecal + 1 == uiCount)
        {
            // The slot was already nulled above, so the walk passes over it. With maps at decals 0
            // and 2, removing decal 2 takes the count from 3 past the empty decal 1 down to 1.
            while (uiCount > 0 && !GetMap(DECAL_BASE + uiCount - 1))
                --uiCount;
        }
        SetDecalCount(uiCount);
    }
    MarkChanged();
}

NiTexturingProperty::BumpMap* NiTexturingProperty::GetBumpMap() const
{
    // SetMap accepts a map of any class in this slot, so the class is checked before the downcast;
    // a plain map here gives null.
    Map* pkMap = GetMap(BUMP_INDEX);
    return pkMap && pkMap->GetMapClass() == MAP_CLASS_BUMP ? static_cast<BumpMap*>(pkMap) : nullptr;
}

NiTexturingProperty::ParallaxMap* NiTexturingProperty::GetParallaxMap() const
{
    Map* pkMap = GetMap(PARALLAX_INDEX);
    return pkMap && pkMap->GetMapClass() == MAP_CLASS_PARALLAX ? static_cast<ParallaxMap*>(pkMap) : nullptr;
}

NiTexturingProperty::ShaderMap* NiTexturingProperty::GetShaderMap(std::uint32_t uiIndex) const
{
    if (!m_pkShaderMaps || uiIndex >= m_pkShaderMaps->GetSize())
        return nullptr;
    return m_pkShaderMaps->GetAt(static_cast<std::uint16_t>(uiIndex));
}

void NiTexturingProperty::SetShaderMap(std::uint32_t uiIndex, ShaderMap* pkMap)
{
    if (!m_pkShaderMaps)
        m_pkShaderMaps = new ShaderMapArray(0, 1);
    if (uiIndex < m_pkShaderMaps->GetSize())
    {
        const auto usIndex = static_cast<std::uint16_t>(uiIndex);
        ShaderMap* pkOld = m_pkShaderMaps->GetAt(usIndex);
        // Unlike SetMap, storing the same pointer again is not an early exit: the delete is
        // skipped, but the property is still marked changed.
        if (pkOld != pkMap)
            delete pkOld;
        m_pkShaderMaps->SetAt(usIndex, pkMap);
        MarkChanged();
        return;
    }
    if (!pkMap)
        return;
    // From here on the map is not null and is owned, so each failure below has to delete it.
    if (uiIndex > MAX_MAP_COUNT)
    {
        delete pkMap;
        return;
    }
    const auto usIndex = static_cast<std::uint16_t>(uiIndex);
    if (usIndex >= m_pkShaderMaps->GetAllocatedSize())
        m_pkShaderMaps->SetSize(static_cast<std::uint16_t>(usIndex + 1));
    if (usIndex >= m_pkShaderMaps->GetAllocatedSize())
    {
        delete pkMap;
        return;
    }
    m_pkShaderMaps->SetAt(usIndex, pkMap);
    MarkChanged();
}

// Returns false and leaves uiIndex untouched when nothing matches. The pointer pass covers the
// whole table first, so a name that is already interned is found without comparing text.
bool NiTexturingProperty::FindMapName(const char* pcName, std::uint32_t& uiIndex)
{
    if (!pcName)
        return false;
    for (std::uint32_t i = 0; i < MAP_NAME_COUNT; i++)
    {
        const char* pcEntry = g_akMapNames[i];
        if (pcEntry == pcName)
        {
            uiIndex = i;
            return true;
        }
    }
    for (std::uint32_t i = 0; i < MAP_NAME_COUNT; i++)
    {
        const char* pcEntry = g_akMapNames[i];
        // Entries are null while the table is released, and _stricmp must not be given a null
        // pointer.
        if (pcEntry && _stricmp(pcEntry, pcName) == 0)
        {
            uiIndex = i;
            return true;
        }
    }
    return false;
}

const NiInternedString& NiTexturingProperty::GetMapName(std::uint32_t uiIndex)
{
    // A static empty handle gives out-of-range indices something that outlives the call, since the
    // function returns a reference.
    static const NiInternedString s_kNone;
    return uiIndex < MAP_NAME_COUNT ? g_akMapNames[uiIndex] : s_kNone;
}

// --- Cloning, equality, viewer strings ----------------------------------------------------------------------

NiObject* NiTexturingProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiTexturingProperty;
    CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
    for (std::uint16_t i = 0; i < m_kMaps.GetSize(); i++)
    {
        const Map* pkMap = m_kMaps.GetAt(i);
        if (!pkMap)
            continue;
        Map* pkCopy = nullptr;
        // The class decides the copy first, so bump and parallax members survive. A plain map
        // found in the bump or parallax slot is promoted to that slot's class with default
        // members, which lets GetBumpMap and GetParallaxMap find it in the clone.
        if (pkMap->GetMapClass() == MAP_CLASS_BUMP)
            pkCopy = new BumpMap(*static_cast<const BumpMap*>(pkMap));
        else if (pkMap->GetMapClass() == MAP_CLASS_PARALLAX)
            pkCopy = new ParallaxMap(*static_cast<const ParallaxMap*>(pkMap));
        else if (i == BUMP_INDEX)
            pkCopy = new BumpMap(*pkMap);
        else if (i == PARALLAX_INDEX)
            pkCopy = new ParallaxMap(*pkMap);
        else
            pkCopy = new Map(*pkMap);
        pkClone->SetMap(i, pkCopy);
    }
    // SetMap rewrote the multi-texture bit and the decal count while the maps were added, so the
    // source's word is put back exactly.
    pkClone->m_usFlags = m_usFlags;
    if (m_pkShaderMaps)
    {
        pkClone->m_pkShaderMaps = new ShaderMapArray(0, 1);
        for (std::uint16_t i = 0; i < m_pkShaderMaps->GetSize(); i++)
        {
            const ShaderMap* pkMap = m_pkShaderMaps->GetAt(i);
            if (pkMap)
                pkClone->SetShaderMap(i, new ShaderMap(*pkMap));
        }
    }
    return pkClone;
}

bool NiTexturingProperty::EqualsObject(const NiObject* pkObject) const
{
    if (!NiProperty::EqualsObject(pkObject))
        return false;
    const NiTexturingProperty* pkOther = NiCastTo<NiTexturingProperty>(pkObject);
    if (!pkOther || m_usFlags != pkOther->m_usFlags || m_kMaps.GetSize() != pkOther->m_kMaps.GetSize())
        return false;
    for (std::uint16_t i = 0; i < m_kMaps.GetSize(); i++)
    {
        const Map* pkMap = m_kMaps.GetAt(i);
        const Map* pkOtherMap = pkOther->m_kMaps.GetAt(i);
        if (!pkMap || !pkOtherMap)
        {
            if (pkMap != pkOtherMap)
                return false;
            continue;
        }
        // The class comparison must come before the casts below, which rely on both maps being of
        // the same class.
        if (!pkMap->IsEqual(*pkOtherMap) || pkMap->GetMapClass() != pkOtherMap->GetMapClass())
            return false;
        if (pkMap->GetMapClass() == MAP_CLASS_BUMP &&
            !static_cast<const BumpMap*>(pkMap)->IsBumpEqual(*static_cast<const BumpMap*>(pkOtherMap)))
            return false;
        if (pkMap->GetMapClass() == MAP_CLASS_PARALLAX &&
            static_cast<const ParallaxMap*>(pkMap)->m_fParallaxOffset !=
                static_cast<const ParallaxMap*>(pkOtherMap)->m_fParallaxOffset)
            return false;
    }

    // When either list is absent, the properties match only if both are absent; an allocated but
    // empty list differs from none.
    if (!m_pkShaderMaps || !pkOther->m_pkShaderMaps)
        return m_pkShaderMaps == pkOther->m_pkShaderMaps;
    if (m_pkShaderMaps->GetSize() != pkOther->m_pkShaderMaps->GetSize())
        return false;
    for (std::uint16_t i = 0; i < m_pkShaderMaps->GetSize(); i++)
    {
        const ShaderMap* pkMap = m_pkShaderMaps->GetAt(i);
        const ShaderMap* pkOtherMap = pkOther->m_pkShaderMaps->GetAt(i);
        if (!pkMap || !pkOtherMap)
        {
            if (pkMap != pkOtherMap)
                return false;
            continue;
        }
        if (!pkMap->IsEqual(*pkOtherMap) || pkMap->GetID() != pkOtherMap->GetID())
            return false;
    }
    return true;
}

void NiTexturingProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiProperty::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTexturingProperty"));
    for (std::uint16_t i = 0; i < m_kMaps.GetSize(); i++)
    {
        const Map* pkMap = m_kMaps.GetAt(i);
        if (!pkMap)
            continue;
        if (i < DECAL_BASE)
        {
            pkStrings->Add(NiDebugUIntLine(s_apcMapLabels[i], i));
        }
        else
        {
            char acLabel[64];
            // Decals are numbered from 0 here while the line's value is the slot: slot 9 reads
            // "MultiTexture Decal Map 1" with value 9.
            NiSafeFormat(acLabel, sizeof(acLabel), "MultiTexture Decal Map %d", int(i - DECAL_BASE));
            pkStrings->Add(NiDebugUIntLine(acLabel, i));
        }
        if (pkMap->GetMapClass() == MAP_CLASS_BUMP)
        {
            const auto* pkBump = static_cast<const BumpMap*>(pkMap);
            pkStrings->Add(NiDebugFloatLine("m_fLumaScale", pkBump->m_fLumaScale));
            pkStrings->Add(NiDebugFloatLine("m_fLumaOffset", pkBump->m_fLumaOffset));
            pkStrings->Add(NiDebugFloatLine("m_fBumpMat00", pkBump->m_fBumpMat00));
            pkStrings->Add(NiDebugFloatLine("m_fBumpMat01", pkBump->m_fBumpMat01));
            pkStrings->Add(NiDebugFloatLine("m_fBumpMat10", pkBump->m_fBumpMat10));
            pkStrings->Add(NiDebugFloatLine("m_fBumpMat11", pkBump->m_fBumpMat11));
        }
        else if (pkMap->GetMapClass() == MAP_CLASS_PARALLAX)
        {
            pkStrings->Add(
                NiDebugFloatLine("m_fParallaxOffset", static_cast<const ParallaxMap*>(pkMap)->m_fParallaxOffset));
        }
        pkMap->AddMapDebugStrings(pkStrings);
    }
    if (!m_pkShaderMaps)
        return;
    for (std::uint16_t i = 0; i < m_pkShaderMaps->GetSize(); i++)
    {
        const ShaderMap* pkMap = m_pkShaderMaps->GetAt(i);
        if (!pkMap)
            continue;
        pkStrings->Add(NiDebugUIntLine("Shader Map", i));
        pkStrings->Add(NiDebugUIntLine("m_uiID", pkMap->GetID()));
        pkMap->AddMapDebugStrings(pkStrings);
    }
}
