/*
 * Plays the sequences of an animated model and moves between them as the KFM definition
 * prescribes. Loading binds a model root, gives it a controller manager and fills a map from ids
 * to sequences. SetTargetSequence merely notes the wanted id; UpdateActor does the work, once per
 * time step: it advances a running transition, steps through a chain, or starts, stops or changes
 * the current sequence. ResetPlayback brings this state back to idle and runs before a sequence in
 * use is unloaded. Changes that affect coming events set m_bEventsDirty, which makes a later
 * update rebuild the event queue.
 */
#include "NiActorManager.h"

#include "NiAVObject.h"
#include "NiBoneLODController.h"
#include "NiCloningProcess.h"
#include "NiControllerManager.h"
#include "NiEngineAlloc.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPathParts.h"

#include <cfloat>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace
{
// The first controller of the class on the object or below it, depth first through node children.
template <class T> T* FindControllerBelow(NiAVObject* pkObject, std::uint32_t uiDepth = 0)
{
    // The root has depth 0 and nothing below depth 4096 is searched, which bounds the recursion.
    // Empty child slots also end here.
    if (!pkObject || uiDepth > 4096)
        return nullptr;
    if (auto* pkFound = NiCastTo<T>(pkObject->GetController(T::ms_kTypeRecord)))
        return pkFound;
    if (auto* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetChildCount(); i++)
        {
            if (T* pkFound = FindControllerBelow<T>(pkNode->GetAt(i), uiDepth + 1))
                return pkFound;
        }
    }
    return nullptr;
}
} // namespace

NiActorManager::NiActorManager(NiKfmDefinition* pkKfm, bool bCumulative)
    : m_spKfm(pkKfm), m_bCumulative(bCumulative), m_kSequenceById(37), m_kRegistrations(3, 3)
{
    // Gives the playback fields their idle values; there is no controller manager yet, so nothing
    // is stopped.
    ResetPlayback();
}

NiActorManager::~NiActorManager()
{
    m_kEventQueue.clear();
    m_kRegistrations.RemoveAll();
    m_kSequenceById.RemoveAll();
}

NiRefPtr<NiActorManager> NiActorManager::CreateFromFile(const char* pcKfmPath, bool bCumulative, bool bLoadFiles,
                                                        NiObjectStream* pkStream)
{
    NiRefPtr<NiKfmDefinition> spKfm = new NiKfmDefinition;
    if (spKfm->LoadFromFile(pcKfmPath) != KFM_OK)
        return nullptr;
    return CreateFromDefinition(spKfm, pcKfmPath, bCumulative, bLoadFiles, pkStream);
}

NiRefPtr<NiActorManager> NiActorManager::CreateFromDefinition(NiKfmDefinition* pkKfm, const char* pcKfmPath,
                                                              bool bCumulative, bool bLoadFiles,
                                                              NiObjectStream* pkStream)
{
    if (!pkKfm)
        return nullptr;
    NiPathParts kParts(pcKfmPath);
    const std::string kFolder = std::string(kParts.GetDrive()) + kParts.GetDirectory();
    // Relative model and sequence names resolve against the folder of the definition file. This
    // changes the definition itself, so other actors sharing it see the new folder too.
    pkKfm->SetBaseFolder(kFolder.c_str());
    NiRefPtr<NiActorManager> spActor = new NiActorManager(pkKfm, bCumulative);
    // Such an actor has no model root and no controller manager until LoadFiles or ChangeModelRoot
    // succeeds.
    if (!bLoadFiles)
        return spActor;
    std::unique_ptr<NiObjectStream> spOwnStream;
    if (!pkStream)
    {
        // Lives until this function returns, so whatever the actor keeps from it has to be held by
        // the actor's own references.
        spOwnStream = std::make_unique<NiObjectStream>();
        pkStream = spOwnStream.get();
    }
    if (!spActor->LoadFiles(*pkStream))
        return nullptr;
    return spActor;
}

bool NiActorManager::LoadFiles(NiObjectStream& kStream)
{
    if (!m_spKfm || !m_spKfm->GetModelFile().Exists())
        return false;
    const char* pcModel = m_spKfm->ResolveModelPath();
    if (!pcModel[0] || !kStream.Load(pcModel) || kStream.GetObjectCount() == 0)
        return false;
    // The first object of the model file is taken as the root; others are ignored.
    NiAVObject* pkRoot = NiCastTo<NiAVObject>(kStream.GetObjectAt(0));
    if (!pkRoot || !ChangeModelRoot(pkRoot))
        return false;
    // The same stream now reads the sequence files, which is possible because ChangeModelRoot
    // already holds the root. Failures of single sequences are not reported: the actor loads
    // without them.
    LoadAllSequences(kStream);
    return true;
}

bool NiActorManager::ChangeModelRoot(NiAVObject* pkRoot)
{
    if (!pkRoot || !m_spKfm || !m_spKfm->GetModelRootName().Exists())
        return false;
    // The manager drives the object named by the definition, which can lie below the given root.
    // These checks precede every change, so a false answer leaves the actor as it was.
    NiAVObject* pkAnimated = pkRoot->FindObjectNamed(m_spKfm->GetModelRootName());
    if (!pkAnimated)
        return false;
    // Playback is stopped while the old manager still holds the sequences that are about to move.
    ResetPlayback();
    NiRefPtr<NiAVObject> spRoot = pkRoot;
    NiRefPtr<NiControllerManager> spManager = new NiControllerManager(pkAnimated, m_bCumulative);
    if (m_spControllerMgr)
    {
        for (std::uint32_t i = 0; i < m_spControllerMgr->GetArrayCount(); i++)
        {
            // The reference keeps the sequence alive between leaving the old manager and joining
            // the new one.
            NiRefPtr<NiControllerSequence> spSequence = m_spControllerMgr->GetSequenceAt(i);
            if (!spSequence)
                continue;
            m_spControllerMgr->RemoveSequence(spSequence);
            spManager->AddSequence(spSequence, nullptr, true);
        }
        // Ids whose sequence did not bind to the new model are forgotten.
        for (std::int32_t iId : GetMappedIds())
        {
            // The walk goes over a copied list of ids, so removing an entry does not disturb it.
            if (FindSequence(iId)->GetOwner() != spManager)
                m_kSequenceById.RemoveAt(iId);
        }
    }
    m_spModelRoot = spRoot;
    m_spControllerMgr = spManager;
    // Searched from the root, as this controller may sit outside the animated object.
    m_spBoneLod = FindControllerBelow<NiBoneLODController>(pkRoot);
    return true;
}

void NiActorManager::LoadAllSequences(NiObjectStream& kStream)
{
    std::uint32_t* puiIds = nullptr;
    std::uint32_t uiCount = 0;
    m_spKfm->GetSequenceIds(puiIds, uiCount);
    std::string kPrevious;
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        const NiInternedString kFile = m_spKfm->ResolveSequenceFile(puiIds[i]);
        const std::string kName = kFile.Exists() ? kFile.GetString() : "";
        // A file is read again only when its name differs from the one before: a, a, b causes two
        // loads, but a, b, a causes three.
        LoadSequence(static_cast<std::int32_t>(puiIds[i]), kStream, i == 0 || kName != kPrevious);
        kPrevious = kName;
    }
    // The id array was allocated for this caller and goes back to the engine's allocator.
    NiEngineFree(puiIds);
}

bool NiActorManager::LoadSequence(std::int32_t iId, NiObjectStream& kStream, bool bReload)
{
    if (!m_spControllerMgr || !m_spKfm)
        return false;
    NiKfmSequenceEntry* pkEntry = m_spKfm->FindSequence(static_cast<std::uint32_t>(iId));
    if (!pkEntry)
        return false;
    // Without a reload the stream still holds the previous sequence's file, and the entry's
    // animation index picks another sequence out of it.
    if (bReload)
    {
        const NiInternedString kFile = m_spKfm->ResolveSequenceFile(static_cast<std::uint32_t>(iId));
        if (!kFile.Exists() || !kStream.Load(kFile.GetString()))
            return false;
    }
    NiRefPtr<NiControllerSequence> spSequence = NiControllerSequence::ReadFromKfStream(kStream, pkEntry->m_uiAnimIndex);
    return spSequence && AddLoadedSequence(iId, spSequence);
}

bool NiActorManager::AddLoadedSequence(std::int32_t iId, NiControllerSequence* pkSequence)
{
    if (!m_spControllerMgr || !pkSequence)
        return false;
    // The sequence now under this id leaves first, which resets playback if it was in use. If the
    // manager then refuses the new one, the id stays unmapped.
    UnloadSequence(iId);
    if (!m_spControllerMgr->AddSequence(pkSequence, nullptr, true))
        return false;
    m_kSequenceById.SetAt(iId, pkSequence);
    return true;
}

bool NiActorManager::UnloadSequence(std::int32_t iId)
{
    NiControllerSequence* pkSequence = nullptr;
    if (!m_kSequenceById.GetAt(iId, pkSequence))
        return false;
    bool bInUse = iId == m_iCurrentId || iId == m_iNextId || iId == m_iTargetId;
    for (std::int32_t iExtra : m_kExtraIds)
        bInUse = bInUse || iExtra == iId;
    // Has to come before the removal, or m_pkCurrent and m_pkNext could go on pointing to a
    // sequence the manager has given up. The whole playback is reset, not just the part of this
    // sequence.
    if (bInUse)
        ResetPlayback();
    if (m_spControllerMgr)
        m_spControllerMgr->RemoveSequence(pkSequence);
    m_kSequenceById.RemoveAt(iId);
    return true;
}

NiControllerSequence* NiActorManager::FindSequence(std::int32_t iId) const
{
    NiControllerSequence* pkSequence = nullptr;
    return m_kSequenceById.GetAt(iId, pkSequence) ? pkSequence : nullptr;
}

// Returns a copy in the map's own order, so callers may change the map while walking the result.
std::vector<std::int32_t> NiActorManager::GetMappedIds() const
{
    std::vector<std::int32_t> kIds;
    auto kPos = m_kSequenceById.GetFirstPos();
    while (kPos)
    {
        std::int32_t iId = 0;
        NiControllerSequence* pkSequence = nullptr;
        m_kSequenceById.GetNext(kPos, iId, pkSequence);
        kIds.push_back(iId);
    }
    return kIds;
}

bool NiActorManager::SetTargetSequence(std::int32_t iId)
{
    if (iId == m_iTargetId)
        return true;
    // ACT_NO_SEQUENCE is a valid target and means stop. Nothing starts or stops here; the next
    // UpdateActor that is free of a transition acts on it.
    if (iId != ACT_NO_SEQUENCE && !FindSequence(iId))
        return false;
    m_iTargetId = iId;
    m_bEventsDirty = true;
    return true;
}

// Drops everything that belongs to playing, queued events included, but keeps the model, the id
// map and the registrations.
void NiActorManager::ResetPlayback()
{
    if (m_spControllerMgr)
        m_spControllerMgr->StopAll(0.0f);
    m_iTargetId = m_iCurrentId = m_iNextId = ACT_NO_SEQUENCE;
    m_pkCurrent = m_pkNext = nullptr;
    // The extreme values mean not set. With m_fNextEventTime and m_fTransStart at FLT_MAX no real
    // time passes them, and a chain step time of -FLT_MAX says that no stay is running.
    m_fNow = m_fTransEnd = m_fSourceFrame = m_fChainStepTime = -FLT_MAX;
    m_fNextEventTime = m_fTransStart = FLT_MAX;
    m_eTransition = TRANS_NONE;
    m_bEventsDirty = m_bBlendPending = m_bChaining = false;
    m_kBlendDestKey = nullptr;
    m_kChainIds.clear();
    m_kChainDurations.clear();
    m_kExtraIds.clear();
    m_kEventQueue.clear();
    m_kPlan.clear();
    m_kStopSent.clear();
}

NiKfmResult NiActorManager::RekeySequence(std::int32_t iOldId, std::int32_t iNewId)
{
    // The definition goes first because it can refuse the new id; the actor's own state is then
    // still untouched.
    const NiKfmResult eResult =
        m_spKfm->RenumberSequence(static_cast<std::uint32_t>(iOldId), static_cast<std::uint32_t>(iNewId));
    if (eResult != KFM_OK || iOldId == iNewId)
        return eResult;
    // Each place that stores the old id is rewritten, since one left behind would refer to an id
    // that is no longer mapped. Playback continues, as the sequence pointers do not change.
    auto kSwap = [&](std::int32_t& iId)
    {
        if (iId == iOldId)
            iId = iNewId;
    };
    kSwap(m_iTargetId);
    kSwap(m_iCurrentId);
    kSwap(m_iNextId);
    for (std::int32_t& iId : m_kChainIds)
        kSwap(iId);
    NiControllerSequence* pkSequence = nullptr;
    if (m_kSequenceById.GetAt(iOldId, pkSequence))
    {
        m_kSequenceById.RemoveAt(iOldId);
        m_kSequenceById.SetAt(iNewId, pkSequence);
    }
    for (std::uint32_t i = 0; i < m_kRegistrations.GetSize(); i++)
    {
        if (NiActorEventRegistration* pkRegistration = m_kRegistrations.GetAt(static_cast<std::uint16_t>(i)))
            kSwap(pkRegistration->m_iSequenceId);
    }
    for (NiActorEvent& kEvent : m_kEventQueue)
        kSwap(kEvent.m_iSequenceId);
    for (std::int32_t& iId : m_kExtraIds)
        kSwap(iId);
    for (std::int32_t& iId : m_kStopSent)
        kSwap(iId);
    for (Arrival& kArrival : m_kPlan)
        kSwap(kArrival.m_iId);
    return eResult;
}

NiActorEventRegistration* NiActorManager::GetRegistrationAt(std::uint32_t uiIndex) const
{
    // The range is tested on the full 32-bit index before it is narrowed, so 65536 does not turn
    // into 0.
    return uiIndex < m_kRegistrations.GetSize() ? m_kRegistrations.GetAt(static_cast<std::uint16_t>(uiIndex)).Get()
                                                : nullptr;
}

bool NiActorManager::RegisterEvent(std::uint32_t uiType, std::int32_t iId, NiActorKeyMatcher* pkMatcher)
{
    if (uiType > ACT_EVT_END_KEY)
        return false;
    if (uiType == ACT_EVT_TEXT_KEY && !pkMatcher)
        return false;
    // Other event types carry no matcher. Dropping a stray one here lets the duplicate search
    // below treat such registrations as equal.
    if (uiType != ACT_EVT_TEXT_KEY)
        pkMatcher = nullptr;
    for (std::uint32_t i = 0; i < m_kRegistrations.GetSize(); i++)
    {
        NiActorEventRegistration* pkOld = m_kRegistrations.GetAt(static_cast<std::uint16_t>(i));
        if (pkOld && pkOld->m_uiType == uiType && pkOld->m_iSequenceId == iId && pkOld->m_spMatcher == pkMatcher)
        {
            // Registering the same thing again replaces the earlier entry: its queued events go,
            // its slot is closed up and the new entry is added at the end. Matchers are compared
            // by address, not by name.
            RemoveQueuedEvents(uiType, iId, pkMatcher);
            m_kRegistrations.RemoveAt(static_cast<std::uint16_t>(i));
            m_kRegistrations.Compact();
            break;
        }
    }
    // Indices are 16 bits wide, so the list stops at 65534 entries. Testing after the duplicate is
    // gone lets a full list still accept a repeated registration.
    if (m_kRegistrations.GetSize() >= 0xFFFE)
        return false;
    m_kRegistrations.Add(NiRefPtr<NiActorEventRegistration>(new NiActorEventRegistration(uiType, iId, pkMatcher)));
    m_bEventsDirty = true;
    return true;
}

bool NiActorManager::RegisterEventForKey(std::uint32_t uiType, std::int32_t iId, const char* pcKeyName)
{
    NiRefPtr<NiActorKeyMatcher> spMatcher;
    // For the other event types the key name is ignored and may be null.
    if (uiType == ACT_EVT_TEXT_KEY)
    {
        if (!pcKeyName || !pcKeyName[0])
            return false;
        // One matcher per name, so that registering the same key twice finds the earlier registration.
        for (std::uint32_t i = 0; i < m_kRegistrations.GetSize() && !spMatcher; i++)
        {
            NiActorEventRegistration* pkOld = m_kRegistrations.GetAt(static_cast<std::uint16_t>(i));
            if (pkOld && pkOld->m_spMatcher && pkOld->m_spMatcher->GetName() == pcKeyName)
                spMatcher = pkOld->m_spMatcher;
        }
        if (!spMatcher)
            spMatcher = new NiActorKeyMatcher(NiInternedString(pcKeyName));
    }
    return RegisterEvent(uiType, iId, spMatcher);
}

void NiActorManager::RemoveQueuedEvents(std::uint32_t uiType, std::int32_t iId, NiActorKeyMatcher* pkMatcher)
{
    for (auto kAt = m_kEventQueue.begin(); kAt != m_kEventQueue.end();)
    {
        // ACT_ANY_SEQUENCE matches queued events of whichever sequence, while type and matcher
        // still have to agree.
        const bool bIdMatches = iId == ACT_ANY_SEQUENCE || kAt->m_iSequenceId == iId;
        if (kAt->m_uiType == uiType && bIdMatches && kAt->m_spMatcher == pkMatcher)
            kAt = m_kEventQueue.erase(kAt);
        else
            ++kAt;
    }
}

NiRefPtr<NiActorManager> NiActorManager::CloneActor(NiCloningProcess* pkCloning)
{
    // The clone shares the definition with this actor instead of copying it.
    NiRefPtr<NiActorManager> spClone = new NiActorManager(m_spKfm, m_bCumulative);
    return CloneInto(*spClone, pkCloning) ? spClone : nullptr;
}

bool NiActorManager::CloneInto(NiActorManager& kClone, NiCloningProcess* pkCloning)
{
    if (!m_spModelRoot)
        return false;
    std::unique_ptr<NiCloningProcess> spOwnProcess;
    if (!pkCloning)
    {
        spOwnProcess = std::make_unique<NiCloningProcess>(37);
        pkCloning = spOwnProcess.get();
    }
    NiAVObject* pkRootClone = NiCastTo<NiAVObject>(m_spModelRoot->CloneUsing(*pkCloning));
    if (!pkRootClone)
        return false;
    kClone.m_spModelRoot = pkRootClone;
    // The cloned graph is expected to bring its own manager, so it is looked up and not created.
    // Without one the clone still succeeds, but has no mapped sequences.
    kClone.m_spControllerMgr = FindControllerBelow<NiControllerManager>(pkRootClone);
    kClone.m_spBoneLod = FindControllerBelow<NiBoneLODController>(pkRootClone);
    // Both actors report to the same sink. Target, current sequence and queued events are not
    // carried over.
    kClone.m_pkEventSink = m_pkEventSink;
    if (kClone.m_spControllerMgr)
    {
        auto kPos = m_kSequenceById.GetFirstPos();
        while (kPos)
        {
            std::int32_t iId = 0;
            NiControllerSequence* pkSequence = nullptr;
            m_kSequenceById.GetNext(kPos, iId, pkSequence);
            // Ids are carried over by sequence name; an id whose name the cloned manager does not
            // know stays unmapped.
            if (NiControllerSequence* pkCopy = kClone.m_spControllerMgr->GetSequenceByName(pkSequence->GetName()))
                kClone.m_kSequenceById.SetAt(iId, pkCopy);
        }
    }
    for (std::uint32_t i = 0; i < m_kRegistrations.GetSize(); i++)
    {
        // The registration objects are shared between the two actors, only the lists are separate.
        if (NiActorEventRegistration* pkRegistration = m_kRegistrations.GetAt(static_cast<std::uint16_t>(i)))
            kClone.m_kRegistrations.Add(NiRefPtr<NiActorEventRegistration>(pkRegistration));
    }
    return true;
}

NiKfmTransitionSpec* NiActorManager::FindTransitionSpec(std::int32_t iSource, std::int32_t iDest) const
{
    // A transition needs a definite source, so the two special ids have none.
    if (!m_spKfm || iSource == ACT_NO_SEQUENCE || iSource == ACT_ANY_SEQUENCE)
        return nullptr;
    return m_spKfm->FindTransition(static_cast<std::uint32_t>(iSource), static_cast<std::uint32_t>(iDest));
}

void NiActorManager::UpdateActor(float fTime)
{
    // Stored before DispatchEvents, which is given no time of its own.
    m_fNow = fTime;
    DispatchEvents();

    if (m_eTransition != TRANS_NONE)
    {
        // A blend that waited for a source key starts at the first update at or after it. The end
        // is counted from that update, so the blend keeps its full length: planned for 2.0 to 2.5
        // and reached at 2.1, it ends at 2.6.
        if (m_bBlendPending && fTime >= m_fTransStart)
        {
            const float fDuration = m_fTransEnd - m_fTransStart;
            if (m_pkCurrent && m_pkNext &&
                !m_pkCurrent->BlendIntoAtKey(m_pkNext, fDuration, m_kBlendDestKey, 0, 1.0f, 1.0f, nullptr))
                SwitchAtOnce(m_pkNext);
            m_fTransStart = fTime;
            m_fTransEnd = fTime + fDuration;
            m_bBlendPending = false;
        }
        // At exactly the end time the transition still runs; a later update ends it.
        if (fTime > m_fTransEnd)
            EndTransitionAt(m_pkNext, m_iNextId);
        // A target set meanwhile has to wait: even the update that ends a transition starts
        // nothing new.
        return;
    }

    if (fTime > m_fNextEventTime)
    {
        // Cleared before the rebuild, so that a mark set during it survives until the check at the
        // end of this update.
        m_bEventsDirty = false;
        RebuildEventQueue();
    }

    std::int32_t iWanted = m_iTargetId;
    if (m_bChaining)
    {
        // A set step time means that the current chain entry is still playing out its stay. Once
        // that has passed, the front entry becomes the wanted one, but it remains in the list
        // until it is reached.
        if (m_fChainStepTime != -FLT_MAX)
        {
            if (!(fTime > m_fChainStepTime))
                return;
            iWanted = m_kChainIds.empty() ? m_iTargetId : m_kChainIds.front();
            m_fChainStepTime = -FLT_MAX;
        }
        else if (!m_kChainIds.empty())
        {
            // The front entry has been reached and leaves the list; if others follow, its stay
            // begins. With entries 4 (stay 0.5) and 7, reaching 4 at time 10.0 sets the step time
            // to 10.5, and the first update after that goes for 7.
            iWanted = m_kChainIds.front();
            float fStay = m_kChainDurations.front();
            m_kChainIds.pop_front();
            m_kChainDurations.pop_front();
            if (!m_kChainIds.empty())
            {
                // A stay of -1 lasts until the sequence's next "end" key, less a lead that lets
                // the following transition begin before it. A missing sequence or key gives no
                // stay.
                if (fStay == -1.0f)
                {
                    NiControllerSequence* pkEntry = FindSequence(iWanted);
                    const float fEnd = pkEntry ? pkEntry->TimeOfNextKeyByName("end", fTime) : -FLT_MAX;
                    fStay = fEnd == -FLT_MAX ? 0.0f : fEnd - fTime - CHAIN_END_LEAD;
                }
                // Written as a negation so that NaN becomes 0 as well as negative values.
                if (!(fStay > 0.0f))
                    fStay = 0.0f;
                m_fChainStepTime = fTime + fStay;
                return;
            }
            m_bChaining = false;
            m_fChainStepTime = -FLT_MAX;
        }
        else
            m_bChaining = false;
    }

    if (iWanted != m_iCurrentId)
    {
        if (iWanted == ACT_NO_SEQUENCE)
        {
            // The id is kept for the event, and the current sequence is cleared before SendEvent,
            // so a sink that looks at the actor already finds it stopped.
            const std::int32_t iStopped = m_iCurrentId;
            m_iCurrentId = ACT_NO_SEQUENCE;
            if (m_pkCurrent)
                m_pkCurrent->StopPlaying(0.0f, false);
            m_pkCurrent = nullptr;
            NiActorEvent kStopped;
            kStopped.m_fTime = fTime;
            kStopped.m_uiType = ACT_EVT_STOPPED;
            kStopped.m_iSequenceId = iStopped;
            SendEvent(kStopped);
            m_bEventsDirty = true;
            return;
        }
        // With nothing playing there is no source to leave, so the sequence starts directly and
        // the definition's transitions are not consulted.
        if (!m_pkCurrent)
        {
            NiControllerSequence* pkSequence = FindSequence(iWanted);
            if (!pkSequence)
                return;
            pkSequence->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false);
            MarkPlaying(iWanted);
            m_pkCurrent = pkSequence;
            m_iCurrentId = iWanted;
            NiActorEvent kStarted;
            kStarted.m_fTime = fTime;
            kStarted.m_uiType = ACT_EVT_STARTED;
            kStarted.m_iSequenceId = iWanted;
            SendEvent(kStarted);
            if (m_spControllerMgr)
                m_spControllerMgr->Update(fTime);
            // The queue is rebuilt and dispatched a second time, so that events due at the very
            // start go out in this update and not in the next.
            m_bEventsDirty = false;
            RebuildEventQueue();
            DispatchEvents();
            return;
        }
        // m_bChaining is read after the call because BeginTransition may have just set it. Outside
        // a chain a refusal changes nothing, and later updates try the same target again.
        if (!BeginTransition(iWanted, fTime) && m_bChaining)
        {
            // A chain entry without a transition ends the chain; the target stays pending.
            m_bChaining = false;
            m_fChainStepTime = -FLT_MAX;
            m_kChainIds.clear();
            m_kChainDurations.clear();
            m_bEventsDirty = true;
        }
    }

    // Also reached right after a transition began, so the queue reflects the destination within
    // the same update.
    if (m_bEventsDirty)
    {
        m_bEventsDirty = false;
        RebuildEventQueue();
    }
}

void NiActorManager::SwitchAtOnce(NiControllerSequence* pkDest)
{
    // The controller manager refused the transition (clips that cannot morph, say): the destination plays alone at
    // once instead of neither clip playing.
    if (m_pkCurrent && m_pkCurrent->GetActivity() != SEQ_IDLE)
        m_pkCurrent->StopPlaying(0.0f, false);
    // A destination that is already playing keeps its weight here; CompleteRefusedTransition is
    // the variant that insists on full weight.
    if (pkDest->GetActivity() == SEQ_IDLE)
        pkDest->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false);
}

bool NiActorManager::CompleteRefusedTransition(float fTime, bool bRestart)
{
    NiControllerSequence* pkNext = m_pkNext;
    if (!pkNext)
        return false;
    // Id and pointer are copied first because the restart below resets m_iNextId, m_pkNext and
    // m_pkCurrent. After a restart the stop that follows therefore finds no current sequence.
    const std::int32_t iNext = m_iNextId;
    if (bRestart)
        RetargetWithoutLookup(iNext);
    if (m_pkCurrent && m_pkCurrent != pkNext && m_pkCurrent->GetActivity() != SEQ_IDLE)
        m_pkCurrent->StopPlaying(0.0f, false);
    // Full weight, also for a destination the refusal found already playing (at some other weight).
    if (pkNext->GetActivity() != SEQ_IDLE && pkNext->GetPlayWeight() != 1.0f)
        pkNext->StopPlaying(0.0f, false);
    if (pkNext->GetActivity() == SEQ_IDLE)
        pkNext->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false);
    EndTransitionAt(pkNext, iNext);
    m_bBlendPending = false;
    // Back to the same not-set values that ResetPlayback uses.
    m_fTransStart = FLT_MAX;
    m_fTransEnd = -FLT_MAX;
    if (m_spControllerMgr)
        m_spControllerMgr->Update(fTime);
    return true;
}

void NiActorManager::EndTransitionAt(NiControllerSequence* pkDest, std::int32_t iDest)
{
    // m_iTargetId is left alone, so a target chosen during the transition is taken up by the next
    // update.
    m_eTransition = TRANS_NONE;
    m_pkCurrent = pkDest;
    m_iCurrentId = iDest;
    m_pkNext = nullptr;
    m_iNextId = ACT_NO_SEQUENCE;
    m_bEventsDirty = true;
}

void NiActorManager::RetargetWithoutLookup(std::int32_t iId)
{
    // The reset would put the clock back to -FLT_MAX, so it is carried across. Unlike
    // SetTargetSequence, this does not check that the id is mapped.
    const float fNow = m_fNow;
    ResetPlayback();
    m_fNow = fNow;
    m_iTargetId = iId;
    m_bEventsDirty = true;
}

bool NiActorManager::BeginTransition(std::int32_t iWanted, float fTime)
{
    NiKfmTransitionSpec* pkSpec = FindTransitionSpec(m_iCurrentId, iWanted);
    NiControllerSequence* pkDest = FindSequence(iWanted);
    if (!pkSpec || !pkDest || !m_pkCurrent)
        return false;

    if (pkSpec->m_uiKind == KFM_TRANS_CHAIN)
    {
        // The chain's steps go before the wanted id; a first hop that is itself a chain is expanded in place.
        std::deque<std::int32_t> kIds;
        std::deque<float> kStays;
        // Inside a chain the wanted id is already the front of the list, and the entries after it
        // are kept. Otherwise the list starts as the wanted id alone.
        if (m_bChaining)
            kIds = m_kChainIds, kStays = m_kChainDurations;
        else
            kIds.push_back(iWanted), kStays.push_back(-1.0f);
        while (pkSpec && pkSpec->m_uiKind == KFM_TRANS_CHAIN)
        {
            // An empty chain gives no first hop, and the size limit ends expansions that would
            // lead back into themselves.
            if (pkSpec->m_kChainSteps.empty() ||
                kIds.size() + pkSpec->m_kChainSteps.size() > NiKfmDefinition::MAX_CHAIN_ENTRIES + 1)
                return false;
            // Steps are pushed to the front in reverse, which keeps their order: steps 4 and 5
            // before target 7 give 4, 5, 7.
            for (auto kAt = pkSpec->m_kChainSteps.rbegin(); kAt != pkSpec->m_kChainSteps.rend(); ++kAt)
            {
                kIds.push_front(static_cast<std::int32_t>(kAt->m_uiSequenceId));
                kStays.push_front(kAt->m_fDuration);
            }
            iWanted = kIds.front();
            pkSpec = FindTransitionSpec(m_iCurrentId, iWanted);
        }
        pkDest = FindSequence(iWanted);
        if (!pkSpec || !pkDest || pkDest == m_pkCurrent)
            return false;
        // Built in local lists and stored only now, so an expansion that fails leaves the members
        // alone.
        m_kChainIds = std::move(kIds);
        m_kChainDurations = std::move(kStays);
        m_fChainStepTime = -FLT_MAX;
        m_bChaining = true;
    }
    // A first hop has to be a plain kind by now, and a sequence cannot pass into itself.
    if (pkSpec->m_uiKind > KFM_TRANS_CROSSFADE || pkDest == m_pkCurrent)
        return false;

    const float fDuration = pkSpec->m_fDuration;
    m_fTransStart = fTime;
    m_kBlendDestKey = nullptr;
    float fSourceKeyFrame = -FLT_MAX;
    if (pkSpec->m_uiKind == KFM_TRANS_BLEND && !pkSpec->m_kKeyPairs.empty())
    {
        m_pkCurrent->Advance(fTime, false);
        // FLT_MAX stands for no key found yet, and the earliest coming source key wins. At time
        // 2.0, keys at 2.4 and 2.1 give a start of 2.1 and the second pair's destination key.
        m_fTransStart = FLT_MAX;
        for (const NiKfmKeyPair& kPair : pkSpec->m_kKeyPairs)
        {
            // A pair without a source key asks for an immediate start and ends the search, even if
            // an earlier pair had already found a key.
            if (!kPair.m_kSourceKey.Exists())
            {
                m_fTransStart = fTime;
                m_kBlendDestKey = kPair.m_kDestKey;
                break;
            }
            const float fKey = m_pkCurrent->TimeOfNextKeyByName(kPair.m_kSourceKey, fTime);
            if (fKey != -FLT_MAX && fKey >= fTime && fKey < m_fTransStart)
            {
                m_fTransStart = fKey;
                m_kBlendDestKey = kPair.m_kDestKey;
                // fKey is a moment on the actor's clock, whereas this is the key's place within
                // the clip, needed for m_fSourceFrame if the blend has to wait.
                fSourceKeyFrame = m_pkCurrent->FindKeyTimeByName(kPair.m_kSourceKey);
            }
        }
        // No pair can fire (keys missing, or a clamped clip already past them): blend at once into "start".
        if (m_fTransStart == FLT_MAX)
        {
            m_fTransStart = fTime;
            m_kBlendDestKey = nullptr;
        }
    }
    m_fTransEnd = m_fTransStart + fDuration;
    pkDest->Advance(fTime, false);

    m_fSourceFrame = m_pkCurrent->GetLastFrame();
    bool bStarted = true;
    switch (pkSpec->m_uiKind)
    {
    case KFM_TRANS_MORPH:
        bStarted = m_spControllerMgr->MorphBetween(m_pkCurrent, pkDest, fDuration, 0, 1.0f, 1.0f);
        m_eTransition = TRANS_MORPH;
        break;
    case KFM_TRANS_CROSSFADE:
        bStarted = m_spControllerMgr->FadeBetween(m_pkCurrent, pkDest, fDuration, 0, true, 1.0f, nullptr);
        m_eTransition = TRANS_CROSSFADE;
        break;
    default:
        // The exact comparison works because an immediate start copies fTime into m_fTransStart; a
        // different value means that a later key was chosen.
        if (m_fTransStart == fTime)
            bStarted = m_spControllerMgr->BlendBetweenAtKey(m_pkCurrent, pkDest, fDuration, m_kBlendDestKey, 0, 1.0f,
                                                            1.0f, nullptr);
        else
        {
            // The source's frame when the blend will start: its key's frame.
            m_fSourceFrame = fSourceKeyFrame;
            m_bBlendPending = true;
        }
        // Set for a waiting blend too, so UpdateActor stays in its transition branch and the
        // source plays on until the key.
        m_eTransition = TRANS_BLEND;
        break;
    }
    // After a refusal the destination plays at once, but the transition state is still set up; it
    // becomes the current sequence when m_fTransEnd has passed.
    if (!bStarted)
        SwitchAtOnce(pkDest);
    MarkPlaying(iWanted);
    m_iNextId = iWanted;
    m_pkNext = pkDest;
    m_bEventsDirty = true;
    return true;
}
