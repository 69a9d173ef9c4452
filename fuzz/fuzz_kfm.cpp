// Fuzzes the animation-set reader and what it loaded. The input is served from memory as "Chars\Input.kfm"
// through a replaced file-system table, beside the demo character's model "Figure.nif" and animation file
// "Figure.kf", and read by NiKfmDefinition::LoadFromFile. Whatever loads is then used: its sequence ids, both path
// resolvers, the transition test over every pair of ids (and a few that are not there), and an actor manager built
// on it with the demo model, which takes each id as its target for a few frames at 30 per second with every event
// registered. A bad input must give a result code; nothing may read outside its data, loop without end or leak.
#include "DemoCharacter.h"
#include "MemoryFileTable.h"
#include "NiAVObject.h"
#include "NiActorManager.h"
#include "NiAnimationLibrary.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiKfmDefinition.h"
#include "NiMainLibrary.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
class NullSink : public NiActorEventSink
{
public:
    void OnSequenceStarted(NiActorManager*, std::int32_t, float, float) override { ++m_uiEvents; }
    void OnSequenceStopped(NiActorManager*, std::int32_t, float, float) override { ++m_uiEvents; }
    void OnTextKey(NiActorManager*, std::int32_t, const NiInternedString&, NiActorKeyMatcher*, float, float) override
    {
        ++m_uiEvents;
    }
    void OnEndKey(NiActorManager*, std::int32_t, float, float) override { ++m_uiEvents; }
    std::uint32_t m_uiEvents = 0;
};

MemoryFileTable* s_pkFiles = nullptr;

void StopEngine()
{
    delete s_pkFiles;
    s_pkFiles = nullptr;
    NiEngineShutdown();
}

void StartEngineOnce()
{
    if (s_pkFiles)
        return;
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiEngineStartup();
    std::atexit(&StopEngine);
    s_pkFiles = new MemoryFileTable;
    for (const DemoCharacterFile& kFile : DemoCharacterFiles())
        s_pkFiles->Add(kFile.m_kName, kFile.m_kBytes);
}

void Play(NiActorManager* pkActor, const std::vector<std::uint32_t>& kIds)
{
    NullSink kSink;
    pkActor->SetEventSink(&kSink);
    pkActor->RegisterEvent(ACT_EVT_STARTED, NiActorManager::ACT_ANY_SEQUENCE);
    pkActor->RegisterEvent(ACT_EVT_STOPPED, NiActorManager::ACT_ANY_SEQUENCE);
    pkActor->RegisterEvent(ACT_EVT_END_KEY, NiActorManager::ACT_ANY_SEQUENCE);
    pkActor->RegisterEventForKey(ACT_EVT_TEXT_KEY, NiActorManager::ACT_ANY_SEQUENCE, "morph:mid");
    pkActor->RegisterEventForKey(ACT_EVT_TEXT_KEY, NiActorManager::ACT_ANY_SEQUENCE, "foot");
    int iFrame = 0;
    for (std::size_t i = 0; i < kIds.size() && i < 16; i++)
    {
        pkActor->SetTargetSequence(static_cast<std::int32_t>(kIds[i]));
        for (int f = 0; f < 45; f++, iFrame++)
        {
            const float fTime = float(iFrame) / 30.0f;
            pkActor->UpdateActor(fTime);
            pkActor->GetModelRoot()->Update(fTime);
        }
    }
    if (!kIds.empty())
        pkActor->RekeySequence(static_cast<std::int32_t>(kIds[0]), 1000);
    NiRefPtr<NiActorManager> spClone = pkActor->CloneActor();
    if (spClone)
    {
        spClone->SetTargetSequence(1000);
        for (int f = 0; f < 10; f++)
            spClone->UpdateActor(float(iFrame + f) / 30.0f);
    }
    pkActor->ResetPlayback();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize)
{
    StartEngineOnce();
    s_pkFiles->Add("Input.kfm", std::vector<std::uint8_t>(pucData, pucData + uiSize));

    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    if (spKfm->LoadFromFile("Chars\\Input.kfm") != KFM_OK)
        return 0;
    std::uint32_t* puiIds = nullptr;
    std::uint32_t uiCount = 0;
    spKfm->GetSequenceIds(puiIds, uiCount);
    std::vector<std::uint32_t> kIds(puiIds, puiIds + uiCount);
    NiEngineFree(puiIds);
    spKfm->ResolveModelPath();
    std::vector<std::uint32_t> kProbe(kIds.begin(), kIds.begin() + std::min<std::size_t>(kIds.size(), 64));
    kProbe.push_back(0xFFFFFFFEu);
    kProbe.push_back(12345);
    for (std::uint32_t uiFrom : kProbe)
    {
        spKfm->ResolveSequenceFile(uiFrom);
        for (std::uint32_t uiTo : kProbe)
        {
            bool bHas = false;
            spKfm->HasTransition(uiFrom, uiTo, bHas);
        }
    }
    spKfm->SetModelFile("Figure.nif");
    spKfm->SetModelRootName("Figure");
    NiRefPtr<NiActorManager> spActor = NiActorManager::CreateFromDefinition(spKfm, "Chars\\Input.kfm", false, true);
    if (spActor)
        Play(spActor, kIds);
    return 0;
}
