/*
 * Presents the shaders described by all libraries of the shader registry as one continuous list of
 * materials. Every walk uses the registry's own GetFirstLibrary and GetNextLibrary cursor, so one
 * walk must not be started inside another. GetFirstMaterialDesc must come before
 * GetNextMaterialDesc, since the two share the current library and index. ListsMaterialName uses a
 * hashed copy of the names instead, which is checked against the registry on each query. Init and
 * Shutdown hold the single instance through one reference.
 */
#include "NiSingleShaderMaterialLibrary.h"

#include "NiShaderLibraryBase.h"
#include "NiShaderLibraryDescription.h"
#include "NiShaderRegistry.h"
#include "NiSingleShaderMaterial.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace
{
// The description of a factory library and its shader count, or null / 0 for a library without one.
NiShaderLibraryDescription* SingleShaderLibraryDescriptionOf(NiShaderLibraryBase* pkLibrary,
                                                             std::uint32_t& uiShaderCount)
{
    NiShaderLibraryDescription* pkDescription = pkLibrary ? pkLibrary->GetLibraryDescription() : nullptr;
    uiShaderCount = pkDescription ? pkDescription->GetShaderCount() : 0;
    return pkDescription;
}
} // namespace

// The shader names of the factory's library descriptions, with the descriptions (held, so that their
// addresses stay theirs) and shader counts they were taken from. Descriptions only ever gain shaders, so a
// change of library, description or count is a change of the names.
struct NiSingleShaderMaterialLibrary::NameIndex
{
    struct Source
    {
        NiShaderLibraryDescriptionPtr m_spDescription;
        std::uint32_t m_uiShaderCount;
    };

    // Hashes texts and strings alike, so that a lookup needs no string of its own.
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view kText) const { return std::hash<std::string_view>()(kText); }
    };

    std::vector<Source> m_kSources;
    std::unordered_set<std::string, TextHash, std::equal_to<>> m_kNames;
    bool m_bBuilt = false;
};

NiSingleShaderMaterialLibrary* NiSingleShaderMaterialLibrary::ms_pkInstance = nullptr;

NiSingleShaderMaterialLibrary::NiSingleShaderMaterialLibrary()
    : NiMaterialLibraryBase(NiInternedString("NiSingleShaderMaterialLibrary")), m_pkNameIndex(new NameIndex)
{
}

NiSingleShaderMaterialLibrary::~NiSingleShaderMaterialLibrary() = default;

NiMaterial* NiSingleShaderMaterialLibrary::CreateMaterial(const NiInternedString& kName)
{
    return NiSingleShaderMaterial::Create(kName.GetString(), true);
}

const char* NiSingleShaderMaterialLibrary::GetMaterialName(std::uint32_t uiIndex)
{
    NiShaderRegistry* pkFactory = NiShaderRegistry::GetInstance();
    if (!pkFactory)
        return nullptr;
    // Turns the overall index into one local to a library by subtracting the counts passed on the
    // way. With counts 3 and 5, index 4 fails in the first library, becomes 1 and names the second
    // shader of the second library. An index past the end gives null.
    for (NiShaderLibraryBase* pkLibrary = pkFactory->GetFirstLibrary(); pkLibrary;
         pkLibrary = pkFactory->GetNextLibrary())
    {
        std::uint32_t uiCount = 0;
        NiShaderLibraryDescription* pkDescription = SingleShaderLibraryDescriptionOf(pkLibrary, uiCount);
        if (uiIndex < uiCount)
            return pkDescription->GetShaderDescription(static_cast<std::uint16_t>(uiIndex))->GetName();
        uiIndex -= uiCount;
    }
    return nullptr;
}

std::uint32_t NiSingleShaderMaterialLibrary::GetMaterialCount()
{
    NiShaderRegistry* pkFactory = NiShaderRegistry::GetInstance();
    if (!pkFactory)
        return 0;
    std::uint32_t uiTotal = 0;
    for (NiShaderLibraryBase* pkLibrary = pkFactory->GetFirstLibrary(); pkLibrary;
         pkLibrary = pkFactory->GetNextLibrary())
    {
        std::uint32_t uiCount = 0;
        SingleShaderLibraryDescriptionOf(pkLibrary, uiCount);
        uiTotal += uiCount;
    }
    return uiTotal;
}

NiShaderDescription* NiSingleShaderMaterialLibrary::GetFirstMaterialDesc()
{
    // Cleared before the registry is looked up, so that after a failed start GetNextMaterialDesc
    // answers null instead of continuing an older walk.
    m_pkCurrentLibrary = nullptr;
    m_uiCurrentIndex = 0;
    NiShaderRegistry* pkFactory = NiShaderRegistry::GetInstance();
    if (!pkFactory)
        return nullptr;

    for (NiShaderLibraryBase* pkLibrary = pkFactory->GetFirstLibrary(); pkLibrary;
         pkLibrary = pkFactory->GetNextLibrary())
    {
        std::uint32_t uiCount = 0;
        NiShaderLibraryDescription* pkDescription = SingleShaderLibraryDescriptionOf(pkLibrary, uiCount);
        // Libraries that describe no shader are passed over, so index 0 exists in the library
        // chosen.
        if (uiCount)
        {
            m_pkCurrentLibrary = pkLibrary;
            return pkDescription->GetShaderDescription(0);
        }
    }
    return nullptr;
}

NiShaderDescription* NiSingleShaderMaterialLibrary::GetNextMaterialDesc()
{
    NiShaderRegistry* pkFactory = NiShaderRegistry::GetInstance();
    if (!pkFactory || !m_pkCurrentLibrary)
        return nullptr;

    // Find the current library again: the factory's library iterator may have moved since the last call.
    NiShaderLibraryBase* pkLibrary = pkFactory->GetFirstLibrary();
    // If the current library is no longer registered, this ends at null and so does the walk.
    while (pkLibrary && pkLibrary != m_pkCurrentLibrary)
        pkLibrary = pkFactory->GetNextLibrary();

    // Steps within the current library first; each later library starts at 0. With counts 2, 0 and
    // 1, the step after index 1 gives 2, which is past the first library, then 0 fails in the
    // empty one and succeeds in the third.
    m_uiCurrentIndex++;
    while (pkLibrary)
    {
        std::uint32_t uiCount = 0;
        NiShaderLibraryDescription* pkDescription = SingleShaderLibraryDescriptionOf(pkLibrary, uiCount);
        if (m_uiCurrentIndex < uiCount)
        {
            m_pkCurrentLibrary = pkLibrary;
            return pkDescription->GetShaderDescription(static_cast<std::uint16_t>(m_uiCurrentIndex));
        }
        pkLibrary = pkFactory->GetNextLibrary();
        m_uiCurrentIndex = 0;
    }
    // With no current library, further calls answer null until GetFirstMaterialDesc starts again.
    m_pkCurrentLibrary = nullptr;
    return nullptr;
}

bool NiSingleShaderMaterialLibrary::ListsMaterialName(const char* pcName)
{
    if (!pcName)
        return false;
    RefreshNameIndex();
    return m_pkNameIndex->m_kNames.find(std::string_view(pcName)) != m_pkNameIndex->m_kNames.end();
}

void NiSingleShaderMaterialLibrary::RefreshNameIndex()
{
    NameIndex& kIndex = *m_pkNameIndex;
    NiShaderRegistry* pkFactory = NiShaderRegistry::GetInstance();

    // Compare the factory's descriptions with those the index was built from.
    bool bCurrent = kIndex.m_bBuilt;
    std::size_t uiSource = 0;
    if (pkFactory)
    {
        for (NiShaderLibraryBase* pkLibrary = pkFactory->GetFirstLibrary(); pkLibrary && bCurrent;
             pkLibrary = pkFactory->GetNextLibrary())
        {
            std::uint32_t uiCount = 0;
            NiShaderLibraryDescription* pkDescription = SingleShaderLibraryDescriptionOf(pkLibrary, uiCount);
            // Skipped here as in the rebuild below, so that uiSource counts the same libraries as
            // m_kSources.
            if (!pkDescription)
                continue;
            // Sources are compared position by position, so a changed library order also causes a
            // rebuild.
            bCurrent = uiSource < kIndex.m_kSources.size() &&
                       kIndex.m_kSources[uiSource].m_spDescription == pkDescription &&
                       kIndex.m_kSources[uiSource].m_uiShaderCount == uiCount;
            uiSource++;
        }
    }
    // The size test catches libraries removed from the end, which the loop cannot see: with three
    // sources recorded and two left, both match but uiSource is 2. It also catches a registry that
    // has gone while sources are still recorded.
    if (bCurrent && uiSource == kIndex.m_kSources.size())
        return;

    kIndex.m_kSources.clear();
    kIndex.m_kNames.clear();
    kIndex.m_bBuilt = true;
    if (!pkFactory)
        return;
    for (NiShaderLibraryBase* pkLibrary = pkFactory->GetFirstLibrary(); pkLibrary;
         pkLibrary = pkFactory->GetNextLibrary())
    {
        std::uint32_t uiCount = 0;
        NiShaderLibraryDescription* pkDescription = SingleShaderLibraryDescriptionOf(pkLibrary, uiCount);
        if (!pkDescription)
            continue;
        kIndex.m_kSources.push_back({pkDescription, uiCount});
        for (std::uint32_t i = 0; i < uiCount; i++)
        {
            const char* pcName = pkDescription->GetShaderDescription(static_cast<std::uint16_t>(i))->GetName();
            // Names shared by several shaders collapse into one entry, so the set can be smaller
            // than GetMaterialCount.
            if (pcName)
                kIndex.m_kNames.emplace(pcName);
        }
    }
}

void NiSingleShaderMaterialLibrary::Init()
{
    if (ms_pkInstance)
        return;
    ms_pkInstance = new NiSingleShaderMaterialLibrary;
    ms_pkInstance->AddRef();
}

void NiSingleShaderMaterialLibrary::Shutdown()
{
    if (ms_pkInstance)
    {
        NiSingleShaderMaterialLibrary* pkInstance = ms_pkInstance;
        // Cleared before the release, so GetInstance already answers null if the release runs the
        // destructor.
        ms_pkInstance = nullptr;
        pkInstance->Release();
    }
    // Runs even when no instance exists.
    ClearLibraryList();
}
