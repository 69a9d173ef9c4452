/*
 * Runs the game's sound output: it picks an output provider at start, keeps the live sources in
 * five groups (positional effects, placed sounds, ambience, music, plain sounds) and advances them
 * once per update. Sources come from CAppEnvironmentSoundManager and stay alive while a group or a
 * caller holds them. An update turns the listener with the camera, updates each group and drops
 * finished effects and plain sounds. Music and ambience are play lists: clear, add the new tracks,
 * then start, in that order, so that a track still playing can be carried over into the new list.
 */
#include "CAppSoundManager.h"

#include <cstdio>

#include "CAppEnvironmentSound.h"
#include "CAppEnvironmentSoundManager.h"
#include "AppIniUtil.h"
#include "AppLog.h"
#include "CAppSoundSource.h"
#include "CAppCameraManager.h"
#include "CAppFrameTimer.h"
#include "CAppPathManager.h"
#include "NiAudioListener.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiEngineFile.h"
#include "NiMilesAudioSystem.h"
#include "NiMilesListener.h"
#include "NiMilesProvider.h"
#include "NiNode.h"
#include "mss.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Tried in this order; a name matches when it occurs anywhere in the provider's name.
constexpr const char* PREFERRED_PROVIDERS[] = {"Dolby Surround", "Miles Fast 2D Positional Audio"};
constexpr float MAX_FRAME_TIME = 1.0f;
constexpr float MUSIC_FADE_SECONDS = 2.0f;
constexpr float MUSIC_CONTINUE_FADE_SECONDS = 1.0f;
constexpr float EFFECT_NEAR_DISTANCE = 10.0f;
constexpr uint32_t PLACEMENT_BUFFER = 32768;
constexpr uint32_t PLACEMENT_NUMBER_CHARS = 127;

NiMilesAudioSystem* MilesSystem()
{
    return NiCastTo<NiMilesAudioSystem>(NiAudioSystem::GetAudioSystem());
}

CAppSoundSource* SourceAt(NiNode* pkList, uint32_t uiIndex)
{
    return NiCastTo<CAppSoundSource>(pkList->GetAt(uiIndex));
}

// Moves the children down over the holes, keeping their order, so that slot i holds the i-th child.
void Compact(NiNode* pkGroup)
{
    // Holds a reference to each child while it is out of the group, since the group's own may be
    // the last one. [A, hole, C] becomes [A, C].
    std::vector<NiRefPtr<NiAVObject>> kChildren;
    for (unsigned int i = 0; i < pkGroup->GetArrayCount(); ++i)
    {
        if (NiAVObject* pkChild = pkGroup->GetAt(i))
            kChildren.emplace_back(pkChild);
    }
    for (unsigned int i = pkGroup->GetArrayCount(); i-- > 0;)
        pkGroup->RemoveChildNodeAt(i);
    for (const NiRefPtr<NiAVObject>& spChild : kChildren)
        pkGroup->AddChildNode(spChild);
}

const char* SettingFile(const char* pcName, char* pcOut, size_t stSize)
{
    std::snprintf(pcOut, stSize, "%s%s", g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "", pcName);
    return pcOut;
}

bool IsLineEnd(char c)
{
    return c == '\n';
}
} // namespace

CAppSoundManager::CAppSoundManager()
    : m_ucSoundEnabled(1), m_fFarDistance(1.0f), m_fBackgroundVolume(1.0f), m_fEnvironmentVolume(1.0f),
      m_fEffectVolume(1.0f), m_spEffects(new NiNode), m_spPlaced(new NiNode), m_spAmbience(new NiNode),
      m_spMusic(new NiNode), m_spPlain(new NiNode), m_uiAmbiencePosition(0), m_uiMusicPosition(0), m_fMusicPause(0.0f),
      m_fMusicWaitStart(0.0f), m_kSoundMapName(uint32_t(256)), m_iPositionalCount(0)
{
    ReadFarDistance("MAX_DISTANCE", false);
    char acFile[CAppPathManager::PATH_SIZE + 32];
    SettingFile("CommonOption.ini", acFile, sizeof(acFile));
    m_fBackgroundVolume = GetINI_Float(acFile, "SOUND", "BACKGROUNDSOUND", 1.0f);
    m_fEnvironmentVolume = GetINI_Float(acFile, "SOUND", "ENVIRONMENTSOUND", 1.0f);
    m_fEffectVolume = GetINI_Float(acFile, "SOUND", "EFFECTSOUND", 1.0f);
}

CAppSoundManager::~CAppSoundManager()
{
    // The sources are released before the audio system shuts down. The two carried tracks hold
    // references of their own, so emptying the groups is not enough.
    for (NiNode* pkGroup : {m_spEffects.Get(), m_spPlaced.Get(), m_spAmbience.Get(), m_spMusic.Get(), m_spPlain.Get()})
        EmptyGroup(pkGroup);
    m_spCarriedAmbience = nullptr;
    m_spCarriedMusic = nullptr;
    if (NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem())
        pkSystem->Shutdown();
}

CAppSoundManager* CAppSoundManager::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppSoundManager;
    return ms_pkInstance;
}

void CAppSoundManager::EmptyGroup(NiNode* pkGroup)
{
    // Taken out from the last slot (the group's array shrinks as it goes), then released from the first: the
    // sources go in the order they were made, which is the audio system's list order, so each one it
    // unregisters is found near the head of its list rather than after all the others.
    std::vector<NiRefPtr<NiAVObject>> kChildren(pkGroup->GetArrayCount());
    for (unsigned int i = pkGroup->GetArrayCount(); i-- > 0;)
        kChildren[i] = pkGroup->RemoveChildNodeAt(i);
    for (NiRefPtr<NiAVObject>& spChild : kChildren)
        spChild = nullptr;
}

void CAppSoundManager::ReadFarDistance(const char* pcKey, bool bFloor)
{
    const char* pcFile = g_pkAppPathManager ? g_pkAppPathManager->m_szDevDataSettingFile : "DevDataSetting.ini";
    m_fFarDistance = GetINI_Float(pcFile, "SOUND", pcKey, 1.0f);
    if (bFloor && m_fFarDistance < MIN_FAR_DISTANCE)
        m_fFarDistance = MIN_FAR_DISTANCE;
}

bool CAppSoundManager::SetLandDistance()
{
    ReadFarDistance("MAX_LANDDISTANCE", true);
    return true;
}

bool CAppSoundManager::SetSeaDistance()
{
    ReadFarDistance("MAX_SEADISTANCE", true);
    return true;
}

bool CAppSoundManager::InitAudio(HWND hWnd)
{
    NiMilesAudioSystem* pkSystem = MilesSystem();
    if (!pkSystem)
    {
        m_ucSoundEnabled = 0;
        return false;
    }
    pkSystem->SetWindowHandle(hWnd);
    const char* pcMiles = g_pkAppPathManager ? g_pkAppPathManager->m_szMilesPath : "";
    // The second call runs only when the first one failed: one retry before sound is switched off.
    if (!pkSystem->Startup(pcMiles) && !pkSystem->Startup(pcMiles))
    {
        m_ucSoundEnabled = 0;
        return false;
    }
    // The wanted names form the outer loop, so the first name wins even if the system lists a
    // provider for the second one earlier.
    for (const char* pcWanted : PREFERRED_PROVIDERS)
    {
        for (NiMilesAudioSystem::ProviderPos kPos = pkSystem->GetFirstProviderPos(); kPos;)
        {
            NiMilesProvider* pkProvider = pkSystem->GetNextProvider(kPos);
            if (!std::strstr(pkProvider->GetName(), pcWanted))
                continue;
            if (pkProvider->Open())
            {
                pkSystem->SetCurrentProvider(pkProvider);
                if (auto* pkListener = NiCastTo<NiMilesListener>(pkSystem->GetListener()))
                    pkListener->OpenListener(pkProvider);
                return true;
            }
            // The matching provider did not open: go on with the next wanted name, not with the
            // rest of this list.
            break;
        }
    }
    m_ucSoundEnabled = 0;
    return false;
}

// Reaches the sources that are in the group now. The setters also store the value, because sources
// made later take their volume from it.
void CAppSoundManager::SetGroupVolume(NiNode* pkGroup, float fVolume)
{
    for (unsigned int i = 0; i < pkGroup->GetArrayCount(); ++i)
    {
        if (CAppSoundSource* pkSource = SourceAt(pkGroup, i))
            pkSource->SetVolume(fVolume);
    }
}

void CAppSoundManager::SetEffectVolume(float fVolume)
{
    m_fEffectVolume = fVolume;
    SetGroupVolume(m_spEffects, fVolume);
}

void CAppSoundManager::SetEnvironmentVolume(float fVolume)
{
    m_fEnvironmentVolume = fVolume;
    SetGroupVolume(m_spPlaced, fVolume);
    SetGroupVolume(m_spAmbience, fVolume);
}

void CAppSoundManager::SetBackgroundVolume(float fVolume)
{
    m_fBackgroundVolume = fVolume;
    SetGroupVolume(m_spMusic, fVolume);
}

void CAppSoundManager::PlaySound3D(const char* pcName, float fX, float fY, float fZ)
{
    if (m_iPositionalCount >= MAX_POSITIONAL_SOUNDS)
        return;
    NiRefPtr<CAppSoundSource> spSource = CAppEnvironmentSoundManager::GetInstance()->CreateSound(
        pcName, NiAudioSource::SOURCE_3D, m_fEffectVolume, 1, fX, fY, fZ, EFFECT_NEAR_DISTANCE, m_fFarDistance);
    if (!spSource)
        return;
    spSource->Play();
    m_spEffects->AddChildNode(spSource);
    ++m_iPositionalCount;
}

// A loop count of 0 keeps the sound going; the returned source is what StopSound3D needs to end
// it.
NiRefPtr<CAppSoundSource> CAppSoundManager::PlayLoopSound3D(const char* pcName, float fX, float fY, float fZ)
{
    NiRefPtr<CAppSoundSource> spSource = CAppEnvironmentSoundManager::GetInstance()->CreateSound(
        pcName, NiAudioSource::SOURCE_3D, m_fEffectVolume, 0, fX, fY, fZ, EFFECT_NEAR_DISTANCE, m_fFarDistance);
    if (!spSource)
        return nullptr;
    spSource->Play();
    m_spEffects->AddChildNode(spSource);
    return spSource;
}

void CAppSoundManager::StopSound3D(CAppSoundSource* pkSource)
{
    // A source that UpdateFrame has already dropped is no longer a child of this group and is
    // ignored.
    if (!pkSource || pkSource->GetParent() != m_spEffects.Get())
        return;
    m_spEffects->RemoveChildNode(pkSource);
    Compact(m_spEffects);
}

void CAppSoundManager::PlaySound(const char* pcName)
{
    NiRefPtr<CAppSoundSource> spSource = CAppEnvironmentSoundManager::GetInstance()->CreateSound(
        pcName, NiAudioSource::SOURCE_2D, m_fEffectVolume, 1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    if (!spSource)
        return;
    spSource->Play();
    m_spPlain->AddChildNode(spSource);
}

void CAppSoundManager::AddAmbience(const char* pcName)
{
    // One pass, not a loop: AmbienceStep waits for a track to be done before it starts the next.
    // Adding does not start the track.
    NiRefPtr<CAppSoundSource> spSource = CAppEnvironmentSoundManager::GetInstance()->CreateSound(
        pcName, NiAudioSource::SOURCE_2D, m_fEnvironmentVolume, 1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    if (spSource)
        m_spAmbience->AddChildNode(spSource);
}

void CAppSoundManager::AddBackgroundMusic(const char* pcName)
{
    NiRefPtr<CAppSoundSource> spSource = CAppEnvironmentSoundManager::GetInstance()->CreateSound(
        pcName, NiAudioSource::SOURCE_2D, m_fBackgroundVolume, 1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    if (spSource)
        m_spMusic->AddChildNode(spSource);
}

// With a carried track nothing starts here; AmbienceStep begins the new list when that track has
// ended.
void CAppSoundManager::StartAmbience()
{
    m_uiAmbiencePosition = 0;
    if (m_spCarriedAmbience)
        return;
    for (unsigned int i = 0; i < m_spAmbience->GetArrayCount(); ++i)
    {
        if (CAppSoundSource* pkTrack = SourceAt(m_spAmbience, i))
        {
            pkTrack->Play();
            return;
        }
    }
}

// Starts the list filled since the last clear. Slot 0 then holds the carried track, if there is
// one, and slot 1 the first new track. If both play the same file, the new one is dropped and the
// music simply goes on; if not, the carried one fades out over 2 seconds and MusicStep starts the
// new list. Without a carried track the first one plays at once.
void CAppSoundManager::StartBackgroundMusic()
{
    m_uiMusicPosition = 0;
    const float fNow = CAppFrameTimer::GetGlobal().GetAccumTime();
    const unsigned int uiTracks = m_spMusic->GetChildCount();
    if (m_spCarriedMusic && uiTracks > 1)
    {
        CAppSoundSource* pkSecond = SourceAt(m_spMusic, 1);
        const char* pcSecond = pkSecond ? pkSecond->GetFileName() : nullptr;
        const char* pcCarried = m_spCarriedMusic->GetFileName();
        if (pcSecond && pcCarried && std::strcmp(pcSecond, pcCarried) == 0)
        {
            // The same music goes on: the new list continues after it.
            if (m_spCarriedMusic->GetFadeStartTime() != -1.0f)
                m_spCarriedMusic->StartFade(m_fBackgroundVolume, fNow, MUSIC_CONTINUE_FADE_SECONDS);
            // No longer carried: the track stays in slot 0 as an ordinary member of the list, and
            // position 0 is already right for it.
            m_spCarriedMusic = nullptr;
            m_spMusic->RemoveChildNodeAt(1);
            Compact(m_spMusic);
        }
        else
        {
            m_spCarriedMusic->StartFade(0.0f, fNow, MUSIC_FADE_SECONDS);
        }
        return;
    }
    if (m_spCarriedMusic)
    {
        // No new tracks were added. Without the carried mark the track is an ordinary one, which
        // then repeats as the only entry.
        m_spCarriedMusic = nullptr;
        return;
    }
    if (uiTracks == 0)
        return;
    // 0 stands for no pause running, so MusicStep watches the track instead of the clock.
    m_fMusicWaitStart = 0.0f;
    if (CAppSoundSource* pkFirst = SourceAt(m_spMusic, 0))
    {
        pkFirst->SetVolume(m_fBackgroundVolume);
        pkFirst->Play();
    }
}

// Empties a play list for refilling. Unless bAll is set, the first track found playing survives as
// the carried one and is not cut off. Only one track can be carried: if one already is, another
// playing track is removed like the rest.
void CAppSoundManager::ClearList(NiNode* pkList, NiRefPtr<CAppSoundSource>& spCarried, bool bAll)
{
    if (bAll)
    {
        EmptyGroup(pkList);
        spCarried = nullptr;
        return;
    }
    for (unsigned int i = 0; i < pkList->GetArrayCount(); ++i)
    {
        CAppSoundSource* pkTrack = SourceAt(pkList, i);
        if (!pkTrack)
        {
            // Removal leaves a hole and does not shift the later slots, so the index stays right;
            // Compact closes the holes at the end.
            pkList->RemoveChildNodeAt(i);
            continue;
        }
        if (pkTrack == spCarried.Get())
            continue;
        if (!spCarried && pkTrack->GetStatus() == NiAudioSource::STATUS_PLAYING)
        {
            spCarried = pkTrack;
            continue;
        }
        pkList->RemoveChildNodeAt(i);
    }
    // Brings the carried track down to slot 0. Tracks added next follow from slot 1, which
    // StartBackgroundMusic relies on.
    Compact(pkList);
}

void CAppSoundManager::ClearBackgroundMusic(bool bAll)
{
    ClearList(m_spMusic, m_spCarriedMusic, bAll);
}

void CAppSoundManager::ClearAmbience(bool bAll)
{
    ClearList(m_spAmbience, m_spCarriedAmbience, bAll);
}

NiAudioListener* CAppSoundManager::GetListener() const
{
    NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem();
    return pkSystem ? pkSystem->GetListener() : nullptr;
}

void CAppSoundManager::Update(float fAccumTime, float fDeltaTime)
{
    AppGuardedCall("void CAppSoundManager::Update(float fAccumTime, float fDeltaTime)\n",
                   "AppFrameworks/GameSystem/AppSound/AppSoundManager", 552,
                   [&] { UpdateFrame(fAccumTime, fDeltaTime); });
}

void CAppSoundManager::UpdateFrame(float fAccumTime, float fDeltaTime)
{
    // Without an audio device the output advances when served.
    AIL_serve();
    // After a frame of more than 1 second the output is still served, but no group is advanced.
    if (fDeltaTime > MAX_FRAME_TIME)
        return;
    // Without a current camera the groups stand still too, so finished sources stay in them until
    // one exists.
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    NiCamera* pkCamera = pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
    if (!pkCamera)
        return;
    if (NiAudioListener* pkListener = GetListener())
    {
        pkListener->SetWorldRotate(pkCamera->GetWorldRotate());
        pkListener->UpdateListener();
    }

    // Positional effects: finished ones are dropped.
    m_spEffects->Update(fAccumTime, true);
    bool bDropped = false;
    for (unsigned int i = 0; i < m_spEffects->GetArrayCount(); ++i)
    {
        CAppSoundSource* pkSource = SourceAt(m_spEffects, i);
        if (!pkSource)
            continue;
        pkSource->UpdateSound(fAccumTime);
        // Any state but playing drops an effect, whereas a plain sound further down must be done.
        if (pkSource->GetStatus() != NiAudioSource::STATUS_PLAYING)
        {
            m_spEffects->RemoveChildNodeAt(i);
            bDropped = true;
            if (m_iPositionalCount > 0)
                --m_iPositionalCount;
        }
    }
    // Once after the loop, since compacting inside it would shift the slots being walked.
    if (bDropped)
        Compact(m_spEffects);

    // The tracks are updated before MusicStep reads their volume and status.
    m_spMusic->Update(fAccumTime, true);
    for (unsigned int i = 0; i < m_spMusic->GetArrayCount(); ++i)
    {
        if (CAppSoundSource* pkTrack = SourceAt(m_spMusic, i))
            pkTrack->UpdateSound(fAccumTime);
    }
    MusicStep(fAccumTime);

    m_spAmbience->Update(fAccumTime, true);
    for (unsigned int i = 0; i < m_spAmbience->GetArrayCount(); ++i)
    {
        if (CAppSoundSource* pkTrack = SourceAt(m_spAmbience, i))
            pkTrack->UpdateSound(fAccumTime);
    }
    AmbienceStep();

    // Nothing is dropped here: a placed environment sound starts and stops itself in its own
    // UpdateSound.
    m_spPlaced->Update(fAccumTime, true);
    for (unsigned int i = 0; i < m_spPlaced->GetArrayCount(); ++i)
    {
        if (CAppSoundSource* pkSound = SourceAt(m_spPlaced, i))
            pkSound->UpdateSound(fAccumTime);
    }

    m_spPlain->Update(fAccumTime, true);
    bDropped = false;
    for (unsigned int i = 0; i < m_spPlain->GetArrayCount(); ++i)
    {
        CAppSoundSource* pkSource = SourceAt(m_spPlain, i);
        if (!pkSource)
            continue;
        pkSource->UpdateSound(fAccumTime);
        if (pkSource->GetStatus() == NiAudioSource::STATUS_DONE)
        {
            m_spPlain->RemoveChildNodeAt(i);
            bDropped = true;
        }
    }
    if (bDropped)
        Compact(m_spPlain);
}

// Moves the music list on by at most one step per frame. There are three states: a carried track
// is ending, a track is playing (wait start 0), or the pause between two tracks is running (wait
// start not 0).
void CAppSoundManager::MusicStep(float fAccumTime)
{
    if (m_spCarriedMusic)
    {
        // Silent after its fade or played to the end, whichever comes first; until then the new
        // list waits.
        if (m_spCarriedMusic->GetVolume() != 0.0f && m_spCarriedMusic->GetStatus() != NiAudioSource::STATUS_DONE)
            return;
        m_spMusic->RemoveChildNode(m_spCarriedMusic);
        Compact(m_spMusic);
        m_spCarriedMusic = nullptr;
        // The new list has moved down by one slot, so the position 0 set by StartBackgroundMusic
        // now means its first track.
        if (CAppSoundSource* pkTrack = SourceAt(m_spMusic, m_uiMusicPosition))
        {
            pkTrack->SetVolume(0.0f);
            pkTrack->StartFade(m_fBackgroundVolume, fAccumTime, MUSIC_FADE_SECONDS);
            pkTrack->Play();
        }
        return;
    }
    const unsigned int uiTracks = m_spMusic->GetChildCount();
    if (uiTracks == 0)
        return;
    if (m_fMusicWaitStart == 0.0f)
    {
        CAppSoundSource* pkTrack = SourceAt(m_spMusic, m_uiMusicPosition);
        if (pkTrack && pkTrack->GetStatus() == NiAudioSource::STATUS_DONE)
        {
            // Wraps at the end: with 3 tracks the position goes 0, 1, 2, 0; a single track stays
            // at 0 and repeats.
            m_uiMusicPosition = m_uiMusicPosition + 1 >= uiTracks ? 0 : m_uiMusicPosition + 1;
            m_fMusicWaitStart = fAccumTime;
        }
    }
    else if (fAccumTime - m_fMusicWaitStart > m_fMusicPause)
    {
        if (CAppSoundSource* pkTrack = SourceAt(m_spMusic, m_uiMusicPosition))
        {
            pkTrack->SetVolume(m_fBackgroundVolume);
            pkTrack->Play();
        }
        // Back to watching the track. Left set, the elapsed time would start the track again on
        // each frame.
        m_fMusicWaitStart = 0.0f;
    }
}

// Like MusicStep but without pause and fades: a carried track is heard to its end, then the list
// starts from its first track and goes round.
void CAppSoundManager::AmbienceStep()
{
    if (m_spCarriedAmbience)
    {
        if (m_spCarriedAmbience->GetStatus() != NiAudioSource::STATUS_DONE)
            return;
        m_spAmbience->RemoveChildNode(m_spCarriedAmbience);
        Compact(m_spAmbience);
        m_spCarriedAmbience = nullptr;
        m_uiAmbiencePosition = 0;
        for (unsigned int i = 0; i < m_spAmbience->GetArrayCount(); ++i)
        {
            if (CAppSoundSource* pkTrack = SourceAt(m_spAmbience, i))
            {
                pkTrack->Play();
                break;
            }
        }
        return;
    }
    const unsigned int uiTracks = m_spAmbience->GetChildCount();
    if (uiTracks == 0)
        return;
    CAppSoundSource* pkTrack = SourceAt(m_spAmbience, m_uiAmbiencePosition);
    if (!pkTrack || pkTrack->GetStatus() != NiAudioSource::STATUS_DONE)
        return;
    m_uiAmbiencePosition = m_uiAmbiencePosition + 1 >= uiTracks ? 0 : m_uiAmbiencePosition + 1;
    if (CAppSoundSource* pkNext = SourceAt(m_spAmbience, m_uiAmbiencePosition))
        pkNext->Play();
}

// True means the file was read, not that it held a usable entry. Once created, the file object is
// deleted on each way out.
bool CAppSoundManager::LoadSoundPlacement(const char* pcPath)
{
    if (!pcPath || !NiEngineFile::Exists(pcPath))
        return false;
    NiEngineFile* pkFile = NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY, PLACEMENT_BUFFER);
    if (!pkFile)
        return false;
    if (!pkFile->IsOpen())
    {
        delete pkFile;
        return false;
    }
    const uint32_t uiSize = pkFile->GetFileSize();
    // A zero-terminated copy, so that every scan stops at the end of the data.
    char* pcData = static_cast<char*>(NiEngineAlloc(std::size_t(uiSize) + 1));
    if (!pcData)
    {
        delete pkFile;
        return false;
    }
    // The count actually read, not the file size, bounds the data; the extra byte leaves room for
    // the terminator even when the whole file is read.
    const uint32_t uiRead = pkFile->Read(pcData, uiSize);
    delete pkFile;
    pcData[uiRead] = '\0';
    ParseSoundPlacement(pcData, uiRead);
    NiEngineFree(pcData);
    return true;
}

// Walks the text once with a single pointer that the two helpers below move on. An entry is a line
// with a name, a space and three groups: position, far distance, near distance. For example, wind
// (10,20,5)(300)(50) places wind at 10, 20, 5 with far 300 and near 50; text between the groups is
// skipped.
void CAppSoundManager::ParseSoundPlacement(const char* pcData, uint32_t uiSize)
{
    const char* pc = pcData;
    const char* const pcEnd = pcData + uiSize;
    // Reads one number field of a group up to ',' or ')' (at most 127 characters are read as the number).
    auto ReadNumber = [&](float& fValue) -> char
    {
        char acField[PLACEMENT_NUMBER_CHARS + 1];
        uint32_t uiLength = 0;
        // A line end also stops the field, so a group left open cannot run on into the next line.
        while (pc < pcEnd && *pc != ',' && *pc != ')' && !IsLineEnd(*pc))
        {
            if (uiLength < PLACEMENT_NUMBER_CHARS)
                acField[uiLength++] = *pc;
            ++pc;
        }
        acField[uiLength] = '\0';
        // A field without a number reads as 0.
        fValue = std::strtof(acField, nullptr);
        return pc < pcEnd ? *pc : '\0';
    };
    // Finds the next group on the line and reads up to iMax numbers from it; false at a line end or the end.
    auto ReadGroup = [&](float* pfValues, int iMax) -> bool
    {
        while (pc < pcEnd && *pc != '(' && !IsLineEnd(*pc))
            ++pc;
        if (pc >= pcEnd || *pc != '(')
            return false;
        ++pc;
        for (int i = 0;; ++i)
        {
            float fValue = 0.0f;
            const char cStop = ReadNumber(fValue);
            // Extra numbers are read but dropped, and missing ones keep the caller's values: (1,2)
            // leaves z at 0.
            if (i < iMax)
                pfValues[i] = fValue;
            if (cStop == ')')
            {
                ++pc;
                return true;
            }
            if (cStop != ',')
                return false;
            ++pc;
        }
    };

    uint32_t uiEntries = 0;
    std::vector<NiRefPtr<CAppEnvironmentSound>> kSounds;
    while (pc < pcEnd)
    {
        // Two slashes skip the rest of the line; a single one is passed over by itself.
        if (*pc == '/')
        {
            if (pc + 1 < pcEnd && pc[1] == '/')
            {
                while (pc < pcEnd && !IsLineEnd(*pc))
                    ++pc;
                if (pc < pcEnd)
                    ++pc;
            }
            else
            {
                ++pc;
            }
            continue;
        }
        const char* pcName = pc;
        while (pc < pcEnd && *pc != ' ' && !IsLineEnd(*pc))
            ++pc;
        if (pc >= pcEnd)
            break;
        if (IsLineEnd(*pc))
        {
            ++pc;
            continue;
        }
        const std::string kName(pcName, pc);
        float afPosition[3] = {0.0f, 0.0f, 0.0f};
        float fFar = 0.0f, fNear = 0.0f;
        // The calls must stand in the order of the file, since each moves pc on; the first failure
        // skips the others.
        if (!ReadGroup(afPosition, 3) || !ReadGroup(&fFar, 1) || !ReadGroup(&fNear, 1))
        {
            // The line ends without an entry.
            while (pc < pcEnd && !IsLineEnd(*pc))
                ++pc;
            if (pc < pcEnd)
                ++pc;
            continue;
        }
        // Compared before the increment, so exactly MAX_PLACED_SOUNDS entries get through and the
        // next one ends the parse. Entries whose sound cannot be made count too.
        if (uiEntries++ == MAX_PLACED_SOUNDS)
        {
            char acLine[160];
            std::snprintf(acLine, sizeof(acLine), "CAppSoundManager: placement entries past %u are not read",
                          unsigned(MAX_PLACED_SOUNDS));
            WriteLog(acLine);
            // Leaves the loop, not the method: the sounds collected so far are still added.
            break;
        }
        NiRefPtr<CAppEnvironmentSound> spSound = CAppEnvironmentSoundManager::GetInstance()->CreateEnvironmentSound(
            kName.c_str(), m_fEnvironmentVolume, afPosition[0], afPosition[1], afPosition[2], fNear, fFar);
        if (spSound)
            kSounds.push_back(spSound);
    }
    // Appended in file order, filling the last slot first: the group's array, which grows one slot per added
    // child, is then grown once for the whole file.
    const unsigned int uiFirst = m_spPlaced->GetArrayCount();
    // With 4 slots in use and 3 new sounds, the slots are filled in the order 6, 5, 4.
    for (size_t i = kSounds.size(); i-- > 0;)
        m_spPlaced->SetAt(uiFirst + unsigned(i), kSounds[i]);
}
