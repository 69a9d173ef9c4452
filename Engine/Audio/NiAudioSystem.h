// NiAudioSystem: the process's one audio system: the sound output, the listener, and a registry of every live
// audio source.
//
// The audio library's start-up (NiAudioLibrary) creates the one system and its listener; the game starts and
// shuts down the sound output and picks the 3D provider (NiMilesAudioSystem). The registry holds plain pointers:
// a source adds itself when constructed and removes itself when destroyed, and the system never owns them.
// Main thread; the audio classes take no locks. Failures answer false, 0 or null.
#pragma once

#include "NiObject.h"
#include "NiRefPtr.h"
#include "NiTPointerList.h"

#include <cstdint>

class NiAudioListener;
class NiAudioSource;

class NiAudioSystem : public NiObject
{
    NiDeclareTypeRecord(NiAudioSystem, NiObject)

public:
    using SourcePos = NiTPointerList<NiAudioSource*>::Pos;

    ~NiAudioSystem() override;

    // Starts the sound output and lists the 3D providers; false when no output could be started.
    virtual bool Startup(const char* pcRedistFolder) = 0;
    // Unloads every registered source and empties the registry (the sources stay), closes the listener.
    // Safe to call repeatedly.
    virtual void Shutdown();
    // A new source of the kind (NiAudioSource::SOURCE_3D or SOURCE_2D), or null.
    virtual NiAudioSource* CreateSource(std::uint32_t uiKind) = 0;
    virtual int GetSpeakerType() const = 0;
    virtual bool SetSpeakerType(int iType) = 0;
    virtual bool SetBestSpeakerType() = 0;
    virtual const char* GetLastErrorText() const = 0;
    // With a listener and bUpdateAll: the listener's UpdateListener, then UpdateAllSources(fTime).
    virtual void Update(float fTime, bool bUpdateAll);
    virtual void PlayAllSources();
    virtual void StopAllSources();
    virtual void UpdateAllSources(float fTime);
    // False and no change for values <= 0.
    virtual bool SetUnitsPerMeter(float fUnits);
    virtual float GetUnitsPerMeter() const;
    virtual bool QueryCapability() const = 0;
    virtual bool SetRoomType(int iType) = 0;
    virtual int GetRoomType() const = 0;
    // Every source registers itself from its constructor and unregisters from its destructor; RemoveSource
    // does nothing while the source still has references.
    virtual void AddSource(NiAudioSource* pkSource);
    virtual void RemoveSource(NiAudioSource* pkSource);

    // The process's audio system (null before the library's start-up or after its shut-down).
    static NiAudioSystem* GetAudioSystem() { return ms_pkAudioSystem; }
    NiAudioListener* GetListener() const { return m_spListener.Get(); }
    SourcePos GetFirstSourcePos() const { return m_kSources.GetHeadPos(); }
    NiAudioSource* GetNextSource(SourcePos& kPos) const { return kPos ? m_kSources.GetNext(kPos) : nullptr; }
    std::uint32_t GetSourceCount() const { return m_kSources.GetCount(); }

    // --- NiObject operations ---
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;

protected:
    NiAudioSystem();
    // The flag byte the scene file carries (the Miles system keeps its own).
    virtual std::uint8_t& StreamFlags() { return m_ucFlags; }

    float m_fUnitsPerMeter;
    std::uint8_t m_ucFlags;
    NiRefPtr<NiAudioListener> m_spListener;
    NiTPointerList<NiAudioSource*> m_kSources;

    static NiAudioSystem* ms_pkAudioSystem;
    friend class NiAudioLibrary;
};
