/*
 * Runs the Miles output and the list of 3D providers, and answers which sources share a block of
 * sample data. Startup opens the output and rebuilds the list; Shutdown takes things down in the
 * reverse order of dependence, from sources and listener to providers and then the output. Speaker
 * and room calls act on the current provider, which points into the list and does not own its
 * object. The sharing queries walk the registry inherited from the base class, so a source takes
 * part only while it is registered.
 */
#include "NiMilesAudioSystem.h"

#include "NiMilesListener.h"
#include "NiMilesProvider.h"
#include "NiMilesSource.h"
#include "mss.h"

#include <cstdlib>
#include <cstring>

namespace
{
// The speaker types SetBestSpeakerType tries, best first.
constexpr int BEST_SPEAKER_TYPES[] = {AIL_3D_71_SPEAKER, AIL_3D_51_SPEAKER, AIL_3D_4_SPEAKER,
                                      AIL_3D_SURROUND,   AIL_3D_HEADPHONE,  AIL_3D_2_SPEAKER};
} // namespace

NiMilesAudioSystem::NiMilesAudioSystem()
    : m_ucMilesFlags(0), m_hWnd(nullptr), m_hDriver(nullptr), m_pkCurrentProvider(nullptr)
{
    m_spListener = new NiMilesListener;
}

NiMilesAudioSystem::~NiMilesAudioSystem()
{
    // Shutdown needs the listener in order to close it, so the reference is dropped only
    // afterwards.
    Shutdown();
    m_spListener = nullptr;
    FreeProviders();
}

void NiMilesAudioSystem::FreeProviders()
{
    while (!m_kProviders.IsEmpty())
    {
        NiMilesProvider* pkProvider = m_kProviders.RemoveHead();
        pkProvider->Close();
        delete pkProvider;
    }
    // The current provider was one of the objects just deleted, so the pointer must not outlive
    // the list.
    m_pkCurrentProvider = nullptr;
}

bool NiMilesAudioSystem::Startup(const char* pcRedistFolder)
{
    AIL_set_redist_directory(pcRedistFolder);
    // The sound system is shut down at process exit too, whatever the game does.
    static const bool s_bExitHook = std::atexit(AIL_shutdown) == 0;
    (void)s_bExitHook;
    AIL_startup();
    // On failure the method leaves before the provider list is touched, so an earlier list stays
    // as it was.
    if (!AIL_quick_startup(1, 0, 0, 0, 0))
        return false;
    AIL_quick_handles(&m_hDriver, nullptr, nullptr);

    // Without this a second Startup would append every provider again.
    FreeProviders();
    HPROENUM hNext = HPROENUM_FIRST;
    HPROVIDER hProvider = 0;
    char* pcName = nullptr;
    while (AIL_enumerate_3D_providers(&hNext, &hProvider, &pcName))
    {
        m_kProviders.AddTail(new NiMilesProvider(pcName, hProvider));
        // The new entry starts out marked closed, so the handle is closed here to match;
        // NiMilesProvider::Open opens it again later.
        AIL_close_3D_provider(hProvider);
    }
    return true;
}

void NiMilesAudioSystem::Shutdown()
{
    // Sources and listener hold handles made on a provider, so they let go before the providers
    // are closed.
    NiAudioSystem::Shutdown();
    FreeProviders();
    if (m_hDriver)
        AIL_waveOutClose(m_hDriver);
    m_hDriver = nullptr;
    AIL_quick_shutdown();
    AIL_shutdown();
}

NiAudioSource* NiMilesAudioSystem::CreateSource(std::uint32_t uiKind)
{
    if (uiKind != NiAudioSource::SOURCE_3D && uiKind != NiAudioSource::SOURCE_2D)
        return nullptr;
    return new NiMilesSource(uiKind);
}

int NiMilesAudioSystem::GetSpeakerType() const
{
    return m_pkCurrentProvider ? AIL_3D_speaker_type(m_pkCurrentProvider->GetHandle()) : 0;
}

bool NiMilesAudioSystem::SetSpeakerType(int iType)
{
    if (!m_pkCurrentProvider || !m_pkCurrentProvider->IsOpen())
        return false;
    AIL_set_3D_speaker_type(m_pkCurrentProvider->GetHandle(), iType);
    // The type is read back, so true means that the provider really took it; SetBestSpeakerType
    // relies on this to move on to the next type.
    return AIL_3D_speaker_type(m_pkCurrentProvider->GetHandle()) == iType;
}

bool NiMilesAudioSystem::SetBestSpeakerType()
{
    for (int iType : BEST_SPEAKER_TYPES)
    {
        if (SetSpeakerType(iType))
            return true;
    }
    return false;
}

const char* NiMilesAudioSystem::GetLastErrorText() const
{
    return AIL_last_error();
}

bool NiMilesAudioSystem::SetUnitsPerMeter(float fUnits)
{
    if (!NiAudioSystem::SetUnitsPerMeter(fUnits))
        return false;
    for (ProviderPos kPos = m_kProviders.GetHeadPos(); kPos;)
    {
        NiMilesProvider* pkProvider = m_kProviders.GetNext(kPos);
        // The library wants meters per unit, the reciprocal of the stored scale: 50 units per
        // meter gives a factor of 0.02.
        if (pkProvider->IsOpen())
            AIL_set_3D_distance_factor(pkProvider->GetHandle(), 1.0f / fUnits);
    }
    return true;
}

bool NiMilesAudioSystem::SetRoomType(int iType)
{
    if (!m_pkCurrentProvider)
        return false;
    AIL_set_3D_room_type(m_pkCurrentProvider->GetHandle(), iType);
    // An answer of -1 counts as no room type support.
    return AIL_3D_room_type(m_pkCurrentProvider->GetHandle()) != -1;
}

int NiMilesAudioSystem::GetRoomType() const
{
    return m_pkCurrentProvider ? AIL_3D_room_type(m_pkCurrentProvider->GetHandle()) : 0;
}

bool NiMilesAudioSystem::ProviderSupportsRoomType(NiMilesProvider* pkProvider)
{
    if (!pkProvider)
        return false;
    const bool bOpenedHere = !pkProvider->IsOpen();
    if (bOpenedHere && !pkProvider->Open())
        return false;
    const bool bSupported = AIL_3D_room_type(pkProvider->GetHandle()) != -1;
    if (bOpenedHere)
        pkProvider->Close();
    return bSupported;
}

NiMilesSource* NiMilesAudioSystem::FindSharableSource(const NiMilesSource* pkSource) const
{
    const char* pcLocal = pkSource ? pkSource->GetLocalFileName() : nullptr;
    if (!pcLocal)
        return nullptr;
    for (SourcePos kPos = m_kSources.GetHeadPos(); kPos;)
    {
        NiMilesSource* pkOther = NiCastTo<NiMilesSource>(m_kSources.GetNext(kPos));
        if (!pkOther || pkOther == pkSource || !pkOther->GetDataSharing() ||
            pkOther->GetSourceType() != pkSource->GetSourceType() || !pkOther->GetLocalFileName())
            continue;
        // The match may hold no sample data yet, so Load checks for that before it borrows the
        // pointer.
        if (std::strcmp(pkOther->GetLocalFileName(), pcLocal) == 0)
            return pkOther;
    }
    return nullptr;
}

bool NiMilesAudioSystem::IsOnlySampleUser(const NiMilesSource* pkSource) const
{
    for (SourcePos kPos = m_kSources.GetHeadPos(); kPos;)
    {
        const NiMilesSource* pkOther = NiCastTo<NiMilesSource>(m_kSources.GetNext(kPos));
        // Sharing has no counter: equal pointers mean shared data. With two users, the first to
        // unload finds the other, leaves the block alone and clears its own pointer; the second
        // then finds nobody and frees it.
        if (pkOther && pkOther != pkSource && pkOther->GetSampleData() == pkSource->GetSampleData())
            return false;
    }
    return true;
}
