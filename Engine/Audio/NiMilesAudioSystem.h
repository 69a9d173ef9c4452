// NiMilesAudioSystem: the audio system on the sound system (mss.h): digital output, the provider list and the
// provider chosen for positional sound, and the sharing of decoded sample data between sources.
//
// Startup lists every provider and closes it again; the game opens the one it chooses and makes it current.
// Shutdown closes the providers and the output; it may run any number of times (the sound system's shut-down
// also runs at process exit). Main thread only.
#pragma once

#include "NiAudioSystem.h"
#include "mss_types.h"

#include "windef.h"
class NiMilesProvider;
class NiMilesSource;

class NiMilesAudioSystem : public NiAudioSystem
{
    NiDeclareTypeRecord(NiMilesAudioSystem, NiAudioSystem)

public:
    using ProviderPos = NiTPointerList<NiMilesProvider*>::Pos;

    NiMilesAudioSystem();
    ~NiMilesAudioSystem() override;

    bool Startup(const char* pcRedistFolder) override;
    void Shutdown() override;
    NiAudioSource* CreateSource(std::uint32_t uiKind) override;
    int GetSpeakerType() const override;
    bool SetSpeakerType(int iType) override;
    bool SetBestSpeakerType() override;
    const char* GetLastErrorText() const override;
    bool SetUnitsPerMeter(float fUnits) override;
    bool QueryCapability() const override { return false; }
    bool SetRoomType(int iType) override;
    int GetRoomType() const override;

    virtual void SetWindowHandle(HWND hWnd) { m_hWnd = hWnd; }
    virtual HWND GetWindowHandle() const { return m_hWnd; }
    // Whether the provider answers room types; a closed provider is opened for the question and closed again.
    virtual bool ProviderSupportsRoomType(NiMilesProvider* pkProvider);

    ProviderPos GetFirstProviderPos() const { return m_kProviders.GetHeadPos(); }
    NiMilesProvider* GetNextProvider(ProviderPos& kPos) const { return kPos ? m_kProviders.GetNext(kPos) : nullptr; }
    NiMilesProvider* GetCurrentProvider() const { return m_pkCurrentProvider; }
    void SetCurrentProvider(NiMilesProvider* pkProvider) { m_pkCurrentProvider = pkProvider; }
    HDIGDRIVER GetDigitalDriver() const { return m_hDriver; }

    // The first other registered source that allows sharing, has the same kind and the same local file name.
    NiMilesSource* FindSharableSource(const NiMilesSource* pkSource) const;
    // True when no other registered source holds the same sample data.
    bool IsOnlySampleUser(const NiMilesSource* pkSource) const;

protected:
    std::uint8_t& StreamFlags() override { return m_ucMilesFlags; }

private:
    void FreeProviders();

    std::uint8_t m_ucMilesFlags;
    HWND m_hWnd;
    HDIGDRIVER m_hDriver;
    NiTPointerList<NiMilesProvider*> m_kProviders;
    NiMilesProvider* m_pkCurrentProvider;
};
