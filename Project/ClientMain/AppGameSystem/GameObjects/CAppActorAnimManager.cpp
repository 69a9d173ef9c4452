/*
 * Builds, clones and drives the manager that plays one actor's animation sequences. CreateFromFile
 * leads into Create, which loads the files and then renumbers the sequences, so the lookups by id
 * further down work with the ids parsed from the names. Each frame goes through Update, which lets
 * the base class advance the playback, finishes a transition that was refused, and may then update
 * the model's root. The self-update flag links two behaviours: who updates the root, and how
 * strictly a new target id is checked.
 */
#include "CAppActorAnimManager.h"

#include "AppActorNames.h"
#include "CAppSequenceEvent.h"
#include "NiAVObject.h"
#include "NiCloningProcess.h"
#include "NiControllerManager.h"
#include "NiKfmDefinition.h"
#include "NiObjectStream.h"
#include "NiPathParts.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

CAppActorAnimManager::CAppActorAnimManager(NiKfmDefinition* pkKfm, bool bCumulative)
    : NiActorManager(pkKfm, bCumulative)
{
}

CAppActorAnimManager::~CAppActorAnimManager() = default;

CAppActorAnimManager* CAppActorAnimManager::CreateFromFile(const char* pcKfmPath, bool bCumulative, bool bLoadFiles,
                                                           NiObjectStream* pkStream)
{
    if (!pcKfmPath)
        return nullptr;
    // The smart pointer frees the definition if loading fails; on success it keeps it alive while
    // Create runs.
    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    if (spKfm->LoadFromFile(pcKfmPath) != KFM_OK)
        return nullptr;
    return Create(spKfm, pcKfmPath, bCumulative, bLoadFiles, pkStream);
}

CAppActorAnimManager* CAppActorAnimManager::Create(NiKfmDefinition* pkKfm, const char* pcKfmPath, bool bCumulative,
                                                   bool bLoadFiles, NiObjectStream* pkStream)
{
    if (!pkKfm)
        return nullptr;
    NiPathParts kParts(pcKfmPath ? pcKfmPath : "");
    const std::string kFolder = std::string(kParts.GetDrive()) + kParts.GetDirectory();
    // Has to come before LoadFiles, so that the definition knows its folder when the files are
    // loaded.
    pkKfm->SetBaseFolder(kFolder.c_str());
    // Until the release at the end, the smart pointer deletes the manager on the early return.
    std::unique_ptr<CAppActorAnimManager> spManager(new CAppActorAnimManager(pkKfm, bCumulative));
    if (bLoadFiles)
    {
        std::unique_ptr<NiObjectStream> spOwnStream;
        if (!pkStream)
        {
            spOwnStream = std::make_unique<NiObjectStream>();
            pkStream = spOwnStream.get();
        }
        if (!spManager->LoadFiles(*pkStream))
            return nullptr;
    }
    // Comes after loading because the ids are parsed from the names of the sequences themselves.
    spManager->RenumberByNames();
    return spManager.release();
}

void CAppActorAnimManager::RenumberByNames()
{
    // Ids are taken first: moving a sequence changes the map being walked.
    std::vector<std::pair<int32_t, int32_t>> kMoves; // (key, parsed id)
    // Ends the first loop as the highest of all keys and parsed ids (at least 0), so each number
    // above it is unused.
    int32_t iFree = 0;
    for (int32_t iKey : GetMappedIds())
    {
        iFree = std::max(iFree, iKey);
        NiControllerSequence* pkSequence = FindSequence(iKey);
        int32_t iParsed = 0;
        if (!pkSequence || !ParseAnimationId(pkSequence->GetName().GetString(), iParsed) || iParsed == iKey)
            continue;
        kMoves.emplace_back(iKey, iParsed);
        iFree = std::max(iFree, iParsed);
    }
    // A parsed id may still be the file id of a sequence that moves later; moving straight onto it would drop that
    // sequence. Every moving sequence first goes to an id nothing uses, then to its parsed id in the same order.
    for (auto& [iKey, iParsed] : kMoves)
    {
        // The limit check keeps iFree + 1 from overflowing. If the move fails, the pair keeps its
        // old key and the last loop tries from there.
        if (iFree == std::numeric_limits<int32_t>::max() || RekeySequence(iKey, iFree + 1) != KFM_OK)
            continue;
        // Written back into the pair, so the last loop finds the sequence under its temporary id.
        // With 1 parsing to 2 and 2 parsing to 3, iFree is 3: the first pass moves 1 to 4 and 2 to
        // 5, the second 4 to 2 and 5 to 3.
        iKey = ++iFree;
    }
    for (const auto& [iKey, iParsed] : kMoves)
        RekeySequence(iKey, iParsed);
}

CAppActorAnimManager* CAppActorAnimManager::Clone()
{
    NiCloningProcess kCloning(37);
    // The clone starts with self-update off, whatever this manager's setting is.
    auto spClone = std::make_unique<CAppActorAnimManager>(GetKfm(), IsCumulative());
    if (!CloneInto(*spClone, &kCloning))
        return nullptr;
    spClone->m_pkEvents = m_pkEvents;
    return spClone.release();
}

bool CAppActorAnimManager::SetTargetAnimation(int32_t iSequence)
{
    if (!m_bSelfUpdate)
        return NiActorManager::SetTargetSequence(iSequence);
    // In self-update mode the result is true even for an id that has no sequence; HasSequence
    // answers that question.
    if (iSequence != GetTargetId())
        RetargetWithoutLookup(iSequence);
    return true;
}

// Calls made through either base class land here and so follow the self-update rule.
// SetTargetAnimation names the base version explicitly, which keeps the two from calling each
// other forever.
bool CAppActorAnimManager::SetTargetSequence(int32_t iSequence)
{
    return SetTargetAnimation(iSequence);
}

void CAppActorAnimManager::SwitchAtOnce(NiControllerSequence* pkDest)
{
    NiActorManager::SwitchAtOnce(pkDest);
    // Tells Update that the base class switched directly during this frame.
    m_bSwitched = true;
}

void CAppActorAnimManager::Update(float fTime)
{
    // Both the old state and the cleared flag are needed before UpdateActor: it can change the
    // state, and a switch made outside Update must not count for this frame.
    const uint32_t uiBefore = GetTransitionState();
    m_bSwitched = false;
    NiActorManager::UpdateActor(fTime);
    // The controller manager refused the blend or cross-fade: the requested sequence is current at once instead of
    // waiting out a transition that never runs; a cross-fade begun from rest starts the playback over.
    if (m_bSwitched)
        CompleteRefusedTransition(fTime, uiBefore == TRANS_NONE && GetTransitionState() == TRANS_CROSSFADE);
    m_bSwitched = false;
    // Runs last so that the nodes take up the poses of the sequence that is current after the
    // transition handling.
    if (m_bSelfUpdate && GetModelRoot())
        GetModelRoot()->Update(fTime, true);
}

void CAppActorAnimManager::AdoptSequenceEvents(std::shared_ptr<CAppSequenceEventTable> spTable)
{
    m_spOwnEvents = std::move(spTable);
    // The plain pointer is what the other methods read; the shared one only keeps the table alive.
    // A null table clears both.
    m_pkEvents = m_spOwnEvents.get();
}

bool CAppActorAnimManager::HasSequence(int32_t iSequence) const
{
    return FindSequence(iSequence) != nullptr;
}

float CAppActorAnimManager::GetSequenceLength(int32_t iSequence) const
{
    const NiControllerSequence* pkSequence = FindSequence(iSequence);
    if (!pkSequence)
        return 0.0f;
    const float fRate = pkSequence->GetPlayRate();
    const float fSpan = pkSequence->GetEndKeyTime() - pkSequence->GetBeginKeyTime();
    // Key times from 0 to 3 at a play rate of 1.5 last 2 seconds. A rate of zero or less gives the
    // unscaled span and avoids the division.
    return fRate > 0.0f ? fSpan / fRate : fSpan;
}

int32_t CAppActorAnimManager::GetCycleType(int32_t iSequence) const
{
    const NiControllerSequence* pkSequence = FindSequence(iSequence);
    return pkSequence ? int32_t(pkSequence->GetCycleType()) : -1;
}

void CAppActorAnimManager::SetSequenceFrequency(int32_t iSequence, float fFrequency)
{
    // Rates of zero or less are ignored and the old rate stays.
    if (NiControllerSequence* pkSequence = FindSequence(iSequence); pkSequence && fFrequency > 0.0f)
        pkSequence->SetPlayRate(fFrequency);
}

void CAppActorAnimManager::SetSequenceStartOffset(int32_t iSequence, float fOffset)
{
    if (NiControllerSequence* pkSequence = FindSequence(iSequence))
        pkSequence->SetStartOffset(fOffset);
}

void CAppActorAnimManager::ResetSequences()
{
    ResetPlayback();
}

// Also switches the rule in SetTargetAnimation: a shown actor takes any id as its target, a hidden
// one goes through the engine's check.
void CAppActorAnimManager::SetHidden(bool bHidden)
{
    // A shown actor is updated by the game with its animation; a hidden one is left alone.
    m_bSelfUpdate = !bHidden;
}

void CAppActorAnimManager::RegisterTextKeyEvents(int32_t iSequence)
{
    if (!m_pkEvents)
        return;
    if (CAppSequenceEvent* pkSequence = m_pkEvents->FindSequence(iSequence))
        pkSequence->RegisterAllCallBackTextKey(this);
}

std::vector<int32_t> CAppActorAnimManager::GetSequenceIds() const
{
    return GetMappedIds();
}

const char* CAppActorAnimManager::GetSequenceName(int32_t iSequence) const
{
    const NiControllerSequence* pkSequence = FindSequence(iSequence);
    return pkSequence ? pkSequence->GetName().GetString() : nullptr;
}

bool CAppActorAnimManager::RebindMorphers()
{
    NiControllerManager* pkControllers = GetControllerManager();
    return pkControllers && pkControllers->RebindAllMorphers();
}

int32_t CAppActorAnimManager::GetSequenceAt(uint32_t uiIndex) const
{
    const std::vector<int32_t> kIds = GetMappedIds();
    // An index past the end gives 0, which a caller can't tell from a sequence whose id is 0.
    return uiIndex < kIds.size() ? kIds[uiIndex] : 0;
}
