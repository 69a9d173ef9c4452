// Fuzzes the actor XML files. The first byte selects the file: even reads the rest as a model's "TextKeyEvent.xml"
// against an animation set made in memory (clips "attack_01" and "walk_00" with their text keys); a table that loads
// is written to memory, read again and must write the same text, then is used as the game uses it (key counting
// and registration, cloning, merging into a generated table, applying its keys to the clips, an actor playing
// them). Odd reads the rest as a map's "MapMonData.xml" served from memory. Nothing may crash or leak.
#include "ActorAnimFixture.h"
#include "CAppActorResourceData.h"
#include "CAppSequenceEvent.h"
#include "MemoryFileTable.h"
#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
MemoryFileTable* s_pkFiles = nullptr;

void StopEngine()
{
    delete s_pkFiles;
    s_pkFiles = nullptr;
    NiEngineShutdown();
}

void FuzzEventTable(const char* pcData, size_t stSize)
{
    auto spManager = MakeActorAnimManager(
        {{1, "attack_01", {{"start", 0.0f}, {"impact01", 0.4f}, {"shot01", 0.1f}, {"end", 1.0f}}}, {2, "walk_00", {}}});
    if (!spManager)
        std::abort();
    spManager->RenumberByNames();
    auto spTable = CAppSequenceEventTable::LoadFromMemory(pcData, stSize, nullptr, spManager.get());
    if (!spTable)
        return;
    const std::string kSaved = spTable->SaveToString();
    auto spAgain = CAppSequenceEventTable::LoadFromMemory(kSaved.data(), kSaved.size(), nullptr, spManager.get());
    if (!spAgain || spAgain->SaveToString() != kSaved)
        std::abort();

    for (const auto& [iId, spEvent] : spTable->GetSequences())
    {
        spEvent->RegisterAllCallBackTextKey(spManager.get());
        for (const auto& [kName, spList] : spEvent->GetTextKeys())
        {
            for (int32_t i = 0; i < spList->GetEventCount(); i++)
                spList->GetEvent(i)->Describe();
        }
    }
    auto spClone = spTable->Clone();
    CAppSequenceEventTable kGenerated;
    kGenerated.CreateFromActor(spManager.get());
    CAppSequenceEventTable::MergeMissing(*spClone, kGenerated);
    spClone->ApplyTextKeys(spManager.get());
    spManager->SetSequenceEvents(spClone.get());
    for (int32_t iId : {0, 10, 111})
    {
        spManager->RegisterTextKeyEvents(iId);
        spManager->SetTargetAnimation(iId);
        spManager->Update(0.1f * static_cast<float>(iId));
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiEngineStartup();
    s_pkFiles = new MemoryFileTable;
    std::atexit(&StopEngine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize < 1)
        return 0;
    const char* pcData = reinterpret_cast<const char*>(pucData + 1);
    if ((pucData[0] & 1) == 0)
    {
        FuzzEventTable(pcData, stSize - 1);
        return 0;
    }
    s_pkFiles->Clear();
    s_pkFiles->Add("MapMonData.xml", std::vector<uint8_t>(pucData + 1, pucData + stSize));
    CAppActorResourceDataManager::GetInstance()->LoadMapMonsters("Map\\Field\\");
    CAppActorResourceDataManager::DestroyInstance();
    return 0;
}
