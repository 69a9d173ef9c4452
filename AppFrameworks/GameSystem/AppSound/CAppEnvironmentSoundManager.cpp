/*
 * Answers each request for a sound with a clone. A request first searches the sources the audio
 * system already has for one of the same name; if there is none, a prototype is loaded, stored and
 * cloned, so that later requests can do without a load. The create methods then put the caller's
 * volume, range and position on the clone and leave starting it to the caller.
 */
#include "CAppEnvironmentSoundManager.h"

#include "CAppEnvironmentSound.h"
#include "CAppSoundManager.h"
#include "CAppPathManager.h"
#include "NiAudioSystem.h"
#include "NiNode.h"
#include "NiRefString.h"

#include <cstring>

namespace
{
// Without a sound manager, sound counts as enabled, so sources can be made before one exists.
bool SoundEnabled()
{
    const CAppSoundManager* pkManager = CAppSoundManager::GetInstancePointer();
    return !pkManager || pkManager->IsSoundEnabled();
}
} // namespace

CAppEnvironmentSoundManager::CAppEnvironmentSoundManager() : m_fEffectsLevel(0.0f), m_spPrototypes(new NiNode) {}

CAppEnvironmentSoundManager::~CAppEnvironmentSoundManager()
{
    ClearPrototypes();
    m_spPrototypes = nullptr;
}

CAppEnvironmentSoundManager* CAppEnvironmentSoundManager::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppEnvironmentSoundManager;
    return ms_pkInstance;
}

void CAppEnvironmentSoundManager::ClearPrototypes()
{
    // Counts down because removing the last child shrinks the group's array.
    for (unsigned int i = m_spPrototypes->GetArrayCount(); i-- > 0;)
        m_spPrototypes->RemoveChildNodeAt(i);
}

NiRefPtr<CAppSoundSource> CAppEnvironmentSoundManager::FindAndClone(const char* pcName, std::int32_t iClass)
{
    NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem();
    if (!pcName || !pkSystem)
        return nullptr;
    // NiIsKindOf also accepts derived classes: a search for the plain class can match an
    // environment sound of that name, but not the other way round.
    const NiTypeRecord& kClass =
        iClass == CLASS_ENVIRONMENT_SOUND ? CAppEnvironmentSound::ms_kTypeRecord : CAppSoundSource::ms_kTypeRecord;
    for (NiAudioSystem::SourcePos kPos = pkSystem->GetFirstSourcePos(); kPos;)
    {
        // Moves kPos on as it reads, so the continue below goes to the next source.
        NiAudioSource* pkSource = pkSystem->GetNextSource(kPos);
        const char* pcObjectName = pkSource->GetName();
        if (!pcObjectName || std::strcmp(pcObjectName, pcName) != 0 || !NiIsKindOf(kClass, pkSource))
            continue;
        return NiRefPtr<CAppSoundSource>(NiCastTo<CAppSoundSource>(pkSource->Clone()));
    }
    return nullptr;
}

NiRefPtr<CAppSoundSource> CAppEnvironmentSoundManager::CreatePrototype(const char* pcName, std::uint32_t uiKind,
                                                                       std::int32_t iClass)
{
    if (!SoundEnabled() || !pcName || !g_pkAppPathManager)
        return nullptr;
    NiRefPtr<CAppSoundSource> spPrototype =
        iClass == CLASS_ENVIRONMENT_SOUND ? new CAppEnvironmentSound(uiKind) : new CAppSoundSource(uiKind);
    NiRefString kPath;
    if (!g_pkAppPathManager->GetSoundPath(pcName, kPath))
        return nullptr;
    // The name is the key FindAndClone compares; without it the next request would load the file
    // again.
    spPrototype->SetName(NiInternedString(pcName));
    spPrototype->SetFileName(kPath.GetText());
    spPrototype->SetStreaming(true); // plain sounds stream; positional ones stay in memory
    if (!spPrototype->Load())
        return nullptr;
    // The group's reference keeps the prototype alive after spPrototype goes out of scope.
    m_spPrototypes->AddChildNode(spPrototype);
    return NiRefPtr<CAppSoundSource>(NiCastTo<CAppSoundSource>(spPrototype->Clone()));
}

NiRefPtr<CAppSoundSource> CAppEnvironmentSoundManager::CreateSound(const char* pcName, std::uint32_t uiKind,
                                                                   float fVolume, std::int32_t iLoopCount, float fX,
                                                                   float fY, float fZ, float fNear, float fFar)
{
    if (!SoundEnabled())
        return nullptr;
    NiRefPtr<CAppSoundSource> spSource = FindAndClone(pcName, CLASS_SOUND_SOURCE);
    if (!spSource)
        spSource = CreatePrototype(pcName, uiKind, CLASS_SOUND_SOURCE);
    if (!spSource)
        return nullptr;
    // Set on the clone each time, since the source it was cloned from may carry the values of an
    // earlier caller.
    spSource->SetEffectsLevel(m_fEffectsLevel);
    spSource->SetDistanceRange(fNear, fFar);
    spSource->SetTranslate(NiVector3(fX, fY, fZ));
    spSource->SetVolume(fVolume);
    spSource->SetLoopCount(iLoopCount);
    return spSource;
}

NiRefPtr<CAppEnvironmentSound> CAppEnvironmentSoundManager::CreateEnvironmentSound(const char* pcName, float fVolume,
                                                                                   float fX, float fY, float fZ,
                                                                                   float fNear, float fFar)
{
    if (!SoundEnabled())
        return nullptr;
    NiRefPtr<CAppSoundSource> spSource = FindAndClone(pcName, CLASS_ENVIRONMENT_SOUND);
    if (!spSource)
        spSource = CreatePrototype(pcName, NiAudioSource::SOURCE_3D, CLASS_ENVIRONMENT_SOUND);
    auto* pkSound = NiCastTo<CAppEnvironmentSound>(spSource.Get());
    if (!pkSound)
        return nullptr;
    pkSound->SetEffectsLevel(m_fEffectsLevel);
    pkSound->SetDistanceRange(fNear, fFar);
    pkSound->SetTranslate(NiVector3(fX, fY, fZ));
    pkSound->SetVolume(fVolume);
    // A loop count of 0 repeats without end.
    pkSound->SetLoopCount(0);
    // The returned reference is taken before spSource lets go of the object.
    return NiRefPtr<CAppEnvironmentSound>(pkSound);
}
