// CAppSoundManager: the game's one sound manager. It starts the sound output and picks the 3D provider, reads
// the sound settings, and keeps every game sound in one of five groups: positional effects, the placed sounds
// of the current map, the ambience playlist, the music playlist and plain one-shot sounds. Sounds are made by
// the sound source factory (CAppEnvironmentSoundManager), started, filed in their group and dropped when they
// finish. Once per frame Update turns the listener to the camera and updates every group; the playlists
// advance by themselves, with a pause between music tracks and cross-fades when the music changes.
//
// Times are the frame timer's accumulated seconds. Main thread only; no locks. Failures are silent: with sound
// disabled every play request yields nothing.
#pragma once

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "NiRefString.h"
#include "windef.h"

#include <cstdint>

class CAppSoundSource;
class NiAudioListener;
class NiNode;

class CAppSoundManager : public AppSingletonBase<CAppSoundManager>
{
public:
    // Positional one-shots counted at once at most.
    static constexpr int32_t MAX_POSITIONAL_SOUNDS = 64;
    // Far distances below this are raised to it.
    static constexpr float MIN_FAR_DISTANCE = 1000.0f;
    // Entries of a placement file read at most; no map places nearly as many.
    static constexpr uint32_t MAX_PLACED_SOUNDS = 32768;

    CAppSoundManager();
    ~CAppSoundManager() override;

    static CAppSoundManager* GetInstance();

    // Starts the output (one retry) and opens the first provider named "Dolby Surround", else "Miles Fast 2D
    // Positional Audio", with the listener on it. False (sound disabled) when either step fails.
    bool InitAudio(HWND hWnd);
    bool IsSoundEnabled() const { return m_ucSoundEnabled != 0; }

    bool SetLandDistance();
    bool SetSeaDistance();
    float GetFarDistance() const { return m_fFarDistance; }

    void SetEffectVolume(float fVolume);
    void SetEnvironmentVolume(float fVolume);
    void SetBackgroundVolume(float fVolume);
    float GetEffectVolume() const { return m_fEffectVolume; }
    float GetEnvironmentVolume() const { return m_fEnvironmentVolume; }
    float GetBackgroundVolume() const { return m_fBackgroundVolume; }

    void PlaySound3D(const char* pcName, float fX, float fY, float fZ);
    // Loops for ever, uncounted; the caller keeps the source to stop it.
    NiRefPtr<CAppSoundSource> PlayLoopSound3D(const char* pcName, float fX, float fY, float fZ);
    void StopSound3D(CAppSoundSource* pkSource);
    void PlaySound(const char* pcName);

    void AddAmbience(const char* pcName);
    void AddBackgroundMusic(const char* pcName);
    void StartAmbience();
    void ClearAmbience(bool bAll);
    void StartBackgroundMusic();
    void ClearBackgroundMusic(bool bAll);
    // Places the sounds of a map's placement file in the placed-sound group (not started). Entries past
    // MAX_PLACED_SOUNDS are not read (a log line says so).
    bool LoadSoundPlacement(const char* pcPath);
    // The same from the file's bytes.
    void ParseSoundPlacement(const char* pcData, uint32_t uiSize);

    NiAudioListener* GetListener() const;
    // The per-frame update, guarded: an exception is logged and ends this frame's sound update.
    void Update(float fAccumTime, float fDeltaTime);

    void SetMusicPause(float fSeconds) { m_fMusicPause = fSeconds; }
    float GetMusicPause() const { return m_fMusicPause; }
    NiRefString& GetSoundMapName() { return m_kSoundMapName; }
    int32_t GetPositionalCount() const { return m_iPositionalCount; }
    void SetPositionalCount(int32_t iCount) { m_iPositionalCount = iCount; }
    uint32_t GetMusicPosition() const { return m_uiMusicPosition; }
    uint32_t GetAmbiencePosition() const { return m_uiAmbiencePosition; }
    CAppSoundSource* GetCarriedMusic() const { return m_spCarriedMusic.Get(); }
    CAppSoundSource* GetCarriedAmbience() const { return m_spCarriedAmbience.Get(); }
    NiNode* GetEffectGroup() const { return m_spEffects.Get(); }
    NiNode* GetPlacedGroup() const { return m_spPlaced.Get(); }
    NiNode* GetAmbienceList() const { return m_spAmbience.Get(); }
    NiNode* GetMusicList() const { return m_spMusic.Get(); }
    NiNode* GetPlainGroup() const { return m_spPlain.Get(); }
    // Releases every child of a group.
    static void EmptyGroup(NiNode* pkGroup);

private:
    void UpdateFrame(float fAccumTime, float fDeltaTime);
    void MusicStep(float fAccumTime);
    void AmbienceStep();
    void SetGroupVolume(NiNode* pkGroup, float fVolume);
    void ClearList(NiNode* pkList, NiRefPtr<CAppSoundSource>& spCarried, bool bAll);
    void ReadFarDistance(const char* pcKey, bool bFloor);

    uint8_t m_ucSoundEnabled;
    float m_fFarDistance;
    float m_fBackgroundVolume;
    float m_fEnvironmentVolume;
    float m_fEffectVolume;
    NiRefPtr<NiNode> m_spEffects;
    NiRefPtr<NiNode> m_spPlaced;
    NiRefPtr<NiNode> m_spAmbience;
    NiRefPtr<NiNode> m_spMusic;
    NiRefPtr<NiNode> m_spPlain;
    uint32_t m_uiAmbiencePosition;
    NiRefPtr<CAppSoundSource> m_spCarriedAmbience;
    uint32_t m_uiMusicPosition;
    NiRefPtr<CAppSoundSource> m_spCarriedMusic;
    float m_fMusicPause;
    float m_fMusicWaitStart;
    NiRefString m_kSoundMapName;
    int32_t m_iPositionalCount;
};
