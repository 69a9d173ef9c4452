// NiMilesProvider: one 3D provider of the sound system as the audio system lists it: its name, its handle and
// whether it is open. Owned by NiMilesAudioSystem's provider list.
#pragma once

#include "mss_types.h"

class NiMilesProvider
{
public:
    NiMilesProvider(const char* pcName, HPROVIDER hProvider);
    ~NiMilesProvider();
    NiMilesProvider(const NiMilesProvider&) = delete;
    NiMilesProvider& operator=(const NiMilesProvider&) = delete;

    // Opens the provider (speaker type 0 on success); false when the sound system refuses.
    bool Open();
    // False when it is not open; the handle stays for a later Open.
    bool Close();

    const char* GetName() const { return m_pcName ? m_pcName : ""; }
    HPROVIDER GetHandle() const { return m_hProvider; }
    bool IsOpen() const { return m_ucOpen != 0; }

private:
    char* m_pcName;
    HPROVIDER m_hProvider;
    unsigned char m_ucOpen;
};
