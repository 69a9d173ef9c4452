// kfmtool: animation-set (".kfm") files.
//   kfmtool dump FILE.kfm            model, root, sequences, transitions and layer groups of the file
//   kfmtool demo FOLDER              writes the demo character (Figure.nif, Figure.kf, Figure.kfm, FigureBinary.kfm)
//   kfmtool play FILE.kfm ID... [--seconds S]
//                                    an actor manager run headless at 30 frames per second through the targets
//                                    (S seconds each, 2 by default), printing every event with its time
// Exit code 0 on success, 1 when the file cannot be read or an id is refused, 2 on a usage error.
#include "DemoCharacter.h"
#include "NiAVObject.h"
#include "NiActorManager.h"
#include "NiAnimationLibrary.h"
#include "NiControllerManager.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiKfmDefinition.h"
#include "NiMainLibrary.h"
#include "ToolUsage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: kfmtool dump FILE.kfm\n"
    "       kfmtool demo FOLDER\n"
    "       kfmtool play FILE.kfm ID... [--seconds S]\n"
    "Dumps, writes and plays animation-set (.kfm) files.\n"
    "  dump          print the model, root, sequences, transitions and layer groups of the file\n"
    "  demo          write the demo character (Figure.nif, .kf, .kfm and FigureBinary.kfm) into FOLDER\n"
    "  play          run an actor manager headless through the sequence ids, printing every event\n"
    "  --seconds S   seconds per target when playing (default 2)\n";

namespace
{
// Turns a transition kind into the word the dump prints. A value outside the four named kinds
// gives "unknown", so the caller always has a string to print.
const char* KindName(std::uint32_t uiKind)
{
    switch (uiKind)
    {
    case KFM_TRANS_BLEND:
        return "blend";
    case KFM_TRANS_MORPH:
        return "morph";
    case KFM_TRANS_CROSSFADE:
        return "cross-fade";
    case KFM_TRANS_CHAIN:
        return "chain";
    default:
        return "unknown";
    }
}

// Stands in the word NULL for a string that does not exist, because a null pointer must not reach
// the %s of printf.
const char* Text(const NiInternedString& kText)
{
    return kText.Exists() ? kText.GetString() : "NULL";
}

// Builds one output line from several printf calls, so the line break comes last, after the
// optional parts. A blend of 0.25 to sequence 4 with the default-sync storage class gives "  -> 4:
// blend 0.25 (default sync)", followed by its key pairs and chain steps, if there are any. A
// storage class other than the two defaults adds no note.
void PrintTransition(std::uint32_t uiDest, const NiKfmTransitionSpec* pkSpec)
{
    std::printf("  -> %u: %s %g", uiDest, KindName(pkSpec->m_uiKind), double(pkSpec->m_fDuration));
    if (pkSpec->m_uiStorageClass == KFM_STORE_DEFAULT_SYNC)
        std::printf(" (default sync)");
    else if (pkSpec->m_uiStorageClass == KFM_STORE_DEFAULT_PLAIN)
        std::printf(" (default plain)");
    for (const NiKfmKeyPair& kPair : pkSpec->m_kKeyPairs)
        std::printf(" pair %s>%s", Text(kPair.m_kSourceKey), Text(kPair.m_kDestKey));
    for (const NiKfmChainStep& kStep : pkSpec->m_kChainSteps)
        std::printf(" step %u(%g)", kStep.m_uiSequenceId, double(kStep.m_fDuration));
    std::printf("\n");
}

// Loads the definition and prints it from the general to the particular: model, defaults,
// sequences with their transitions, then layer groups. Nothing goes to stdout if the load fails;
// the result code goes to stderr instead.
int Dump(const char* pcPath)
{
    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    const NiKfmResult eResult = spKfm->LoadFromFile(pcPath);
    if (eResult != KFM_OK)
    {
        std::fprintf(stderr, "kfmtool: %s: result %u\n", pcPath, unsigned(eResult));
        return 1;
    }
    std::printf("model: %s\nroot: %s\n", Text(spKfm->GetModelFile()), Text(spKfm->GetModelRootName()));
    std::printf("default sync: %s %g\n", KindName(spKfm->GetDefaultSync()->m_uiKind),
                double(spKfm->GetDefaultSync()->m_fDuration));
    std::printf("default plain: %s %g\n", KindName(spKfm->GetDefaultPlain()->m_uiKind),
                double(spKfm->GetDefaultPlain()->m_fDuration));
    // GetSequenceIds fills both variables by reference. The array is this function's to release,
    // which happens with NiEngineFree once the loop is done.
    std::uint32_t* puiIds = nullptr;
    std::uint32_t uiCount = 0;
    spKfm->GetSequenceIds(puiIds, uiCount);
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        // The id was listed by the same definition, and the loop relies on that: the entry is used
        // without a null test.
        const NiKfmSequenceEntry* pkEntry = spKfm->FindSequence(puiIds[i]);
        std::printf("sequence %u: file %s index %u\n", puiIds[i], Text(pkEntry->m_kAnimFile), pkEntry->m_uiAnimIndex);
        std::vector<std::pair<std::uint32_t, const NiKfmTransitionSpec*>> kTransitions;
        // GetNext hands out the key and value at the position and moves it on; the position turns
        // null after the last entry.
        auto kPos = pkEntry->m_kTransitions.GetFirstPos();
        while (kPos)
        {
            std::uint32_t uiDest = 0;
            NiKfmTransitionSpec* pkSpec = nullptr;
            pkEntry->m_kTransitions.GetNext(kPos, uiDest, pkSpec);
            kTransitions.emplace_back(uiDest, pkSpec);
        }
        // Sorting by destination id makes the output independent of the order in which the map
        // hands out its entries, so two dumps can be compared line by line.
        std::sort(kTransitions.begin(), kTransitions.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& kTransition : kTransitions)
            PrintTransition(kTransition.first, kTransition.second);
    }
    NiEngineFree(puiIds);
    std::vector<const NiKfmLayerGroup*> kGroups;
    auto kGroupPos = spKfm->GetLayerGroupMap().GetFirstPos();
    while (kGroupPos)
    {
        std::uint32_t uiId = 0;
        NiKfmLayerGroup* pkGroup = nullptr;
        spKfm->GetLayerGroupMap().GetNext(kGroupPos, uiId, pkGroup);
        // The pointers are borrowed from the definition, which spKfm keeps alive until the
        // function returns.
        kGroups.push_back(pkGroup);
    }
    std::sort(kGroups.begin(), kGroups.end(), [](auto* a, auto* b) { return a->m_uiGroupId < b->m_uiGroupId; });
    for (const NiKfmLayerGroup* pkGroup : kGroups)
    {
        std::printf("layer group %u \"%s\":", pkGroup->m_uiGroupId, Text(pkGroup->m_kName));
        for (const NiKfmLayerEntry& kEntry : pkGroup->m_kEntries)
            std::printf(" %u priority %u weight %g ease %g/%g sync %d", kEntry.m_uiSequenceId, kEntry.m_uiPriority,
                        double(kEntry.m_fWeight), double(kEntry.m_fEaseIn), double(kEntry.m_fEaseOut),
                        int(kEntry.m_uiSyncId));
        std::printf("\n");
    }
    return 0;
}

int Demo(const char* pcFolder)
{
    // The error_code overload does not throw, and its result is not looked at: a folder that could
    // not be made shows up below, when the first file in it fails to open.
    std::error_code kError;
    std::filesystem::create_directories(pcFolder, kError);
    for (const DemoCharacterFile& kFile : DemoCharacterFiles())
    {
        const std::filesystem::path kPath = std::filesystem::path(pcFolder) / kFile.m_kName;
        std::ofstream kOut(kPath, std::ios::binary);
        kOut.write(reinterpret_cast<const char*>(kFile.m_kBytes.data()), std::streamsize(kFile.m_kBytes.size()));
        // An entry without bytes counts as a failure too. A stream that did not open is also
        // caught here, as it stays in its failed state through the write. Files written earlier in
        // the loop remain in the folder.
        if (kFile.m_kBytes.empty() || !kOut)
        {
            std::fprintf(stderr, "kfmtool: cannot write %s\n", kPath.string().c_str());
            return 1;
        }
        std::printf("%s\n", kPath.string().c_str());
    }
    return 0;
}

// Prints every event the actor manager sends.
class PrintingSink : public NiActorEventSink
{
public:
    void OnSequenceStarted(NiActorManager*, std::int32_t iId, float fNow, float fEventTime) override
    {
        Print("started", iId, nullptr, fNow, fEventTime);
    }
    void OnSequenceStopped(NiActorManager*, std::int32_t iId, float fNow, float fEventTime) override
    {
        Print("stopped", iId, nullptr, fNow, fEventTime);
    }
    void OnTextKey(NiActorManager*, std::int32_t iId, const NiInternedString& kKey, NiActorKeyMatcher*, float fNow,
                   float fEventTime) override
    {
        Print("text key", iId, kKey.GetString(), fNow, fEventTime);
    }
    void OnEndKey(NiActorManager*, std::int32_t iId, float fNow, float fEventTime) override
    {
        Print("end key", iId, nullptr, fNow, fEventTime);
    }

private:
    // The first column is the time of the update that reported the event, the one in brackets the
    // event's own time. A key "hit" of sequence 3 at 0.52, reported at 0.5333, gives "0.5333 text
    // key 3 hit (at 0.5200)"; with a null key both the key and the space before it drop out.
    static void Print(const char* pcWhat, std::int32_t iId, const char* pcKey, float fNow, float fEventTime)
    {
        std::printf("%.4f %s %d%s%s (at %.4f)\n", double(fNow), pcWhat, iId, pcKey ? " " : "", pcKey ? pcKey : "",
                    double(fEventTime));
    }
};

int Play(const char* pcPath, const std::vector<std::int32_t>& kTargets, float fSeconds)
{
    NiRefPtr<NiActorManager> spActor = NiActorManager::CreateFromFile(pcPath, false, true);
    if (!spActor)
    {
        std::fprintf(stderr, "kfmtool: %s: the character cannot be loaded\n", pcPath);
        return 1;
    }
    PrintingSink kSink;
    // The manager is given the address of a local object, so the sink has to stay in scope for as
    // long as the actor is updated.
    spActor->SetEventSink(&kSink);
    spActor->RegisterEvent(ACT_EVT_STARTED, NiActorManager::ACT_ANY_SEQUENCE);
    spActor->RegisterEvent(ACT_EVT_STOPPED, NiActorManager::ACT_ANY_SEQUENCE);
    spActor->RegisterEvent(ACT_EVT_END_KEY, NiActorManager::ACT_ANY_SEQUENCE);
    // Every other text key of the loaded clips.
    std::set<std::string> kKeys;
    // The set registers a text once even when several clips share it. "end" is left out because it
    // is already covered by the end-key event, and a clip without text keys is passed over by the
    // pointer test in the loop condition.
    for (std::int32_t iId : spActor->GetMappedIds())
    {
        const NiTextKeyExtraData* pkKeys = spActor->FindSequence(iId)->GetTextKeys();
        for (std::uint32_t i = 0; pkKeys && i < pkKeys->GetNumKeys(); i++)
        {
            const char* pcText = pkKeys->GetKeys()[i].m_kText.GetString();
            if (pcText && std::strcmp(pcText, "end") != 0)
                kKeys.insert(pcText);
        }
    }
    for (const std::string& kKey : kKeys)
        spActor->RegisterEventForKey(ACT_EVT_TEXT_KEY, NiActorManager::ACT_ANY_SEQUENCE, kKey.c_str());

    constexpr float FRAME = 1.0f / 30.0f;
    // Rounds to the nearest frame but plays at least one: 2 seconds give int(60.5) = 60 frames,
    // while 0.01 seconds give int(0.8) = 0, raised to 1.
    const int iFramesPerTarget = std::max(1, int(fSeconds * 30.0f + 0.5f));
    // Counts on across all targets, so time never jumps back when the target changes: at 2 seconds
    // each, the second target starts at frame 60, time 2.0000.
    int iFrame = 0;
    for (std::int32_t iTarget : kTargets)
    {
        std::printf("%.4f target %d\n", double(iFrame * FRAME), iTarget);
        // A refused id ends the run at once, after the targets before it have been played and
        // printed.
        if (!spActor->SetTargetSequence(iTarget))
        {
            std::fprintf(stderr, "kfmtool: sequence %d is not loaded\n", iTarget);
            return 1;
        }
        for (int i = 0; i < iFramesPerTarget; i++, iFrame++)
        {
            // Derived from the frame number rather than by adding up steps, which would gather
            // rounding error over a long run.
            const float fTime = float(iFrame) * FRAME;
            // The actor goes first, so that its sequence changes are in effect when the scene
            // graph is updated to the same time.
            spActor->UpdateActor(fTime);
            spActor->GetModelRoot()->Update(fTime);
        }
    }
    std::printf("%.4f current %d\n", double(iFrame * FRAME), spActor->GetCurrentId());
    return 0;
}

// Returns the exit code, so that main can leave with a single return statement.
int Usage()
{
    std::fputs(USAGE, stderr);
    return 2;
}
} // namespace

// Parses the whole command line before the engine is started, so the usage exits need no shutdown.
int main(int argc, char** argv)
{
    if (const int iExit = ToolUsage::Check(argc, argv, USAGE, {"--seconds"}); iExit >= 0)
        return iExit;
    if (argc < 3)
        return Usage();
    const std::string kCommand = argv[1];
    std::vector<std::int32_t> kTargets;
    float fSeconds = 2.0f;
    if (kCommand == "play")
    {
        for (int i = 3; i < argc; i++)
        {
            char* pcEnd = nullptr;
            // A trailing --seconds without a value falls through to the id parser, which stops at
            // the dash and so ends in the usage text.
            if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            {
                fSeconds = std::strtof(argv[++i], &pcEnd);
                // Written as a negated comparison so that NaN is refused along with zero and
                // negative values. The upper bound keeps the frame count small: 3600 seconds are
                // 108000 frames per target.
                if (*pcEnd || !(fSeconds > 0.0f) || fSeconds > 3600.0f)
                    return Usage();
                continue;
            }
            const long lId = std::strtol(argv[i], &pcEnd, 10);
            // The empty argument needs its own test: strtol stops at its terminator at once, which
            // would otherwise pass as id 0.
            if (*pcEnd || argv[i][0] == '\0')
                return Usage();
            kTargets.push_back(std::int32_t(lId));
        }
    }
    else if ((kCommand != "dump" && kCommand != "demo") || argc != 3)
        return Usage();

    // Both libraries are registered before the engine starts up. The commands run as separate
    // functions, so their local smart pointers are gone before NiEngineShutdown.
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiEngineStartup();
    int iResult;
    if (kCommand == "dump")
        iResult = Dump(argv[2]);
    else if (kCommand == "demo")
        iResult = Demo(argv[2]);
    else
        iResult = Play(argv[2], kTargets, fSeconds);
    NiEngineShutdown();
    return iResult;
}
