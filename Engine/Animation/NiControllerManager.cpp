/*
 * Keeps a model's sequences in an array that may have empty slots, with a map from name to index,
 * and passes updates, fades and morphs on to them. StoreSequence files a sequence in both, and the
 * owner pointer marks which manager holds it. Loading takes three steps: ReadFromStream notes the
 * number of links, ResolveLinks files the linked sequences, and AfterResolveLinks binds them to
 * the target. Cloning likewise files unbound copies in MakeCloneCopy and binds them in
 * FinishClone.
 */
#include "NiControllerManager.h"

#include "NiAVObject.h"
#include "NiCloningProcess.h"
#include "NiObjectStream.h"

namespace
{
constexpr std::uint32_t PALETTE_LINK_VERSION = 0x0A010068; // 10.1.0.104
} // namespace

NiControllerManager::NiControllerManager() : m_kSequenceArray(0, 1) {}

NiControllerManager::NiControllerManager(NiAVObject* pkTarget, bool bCumulative) : m_kSequenceArray(0, 1)
{
    SetTarget(pkTarget);
    m_bCumulativeRoot = bCumulative;
    m_spNodePalette = new NiDefaultAVObjectPalette(pkTarget);
}

NiControllerManager::~NiControllerManager()
{
    ReleaseAll();
}

// Owners are cleared before the references go, because a sequence held elsewhere outlives the
// array and must not keep a pointer to this manager. A sequence whose owner is no longer this
// manager keeps the owner it has.
void NiControllerManager::ReleaseAll()
{
    for (std::uint32_t i = 0; i < m_kSequenceArray.GetSize(); i++)
    {
        if (NiControllerSequence* pkSequence = GetSequenceAt(i))
        {
            if (pkSequence->GetOwner() == this)
                pkSequence->SetOwner(nullptr);
        }
    }
    m_kSequenceArray.RemoveAll();
    m_kSequenceIndexMap.clear();
}

NiControllerSequence* NiControllerManager::GetSequenceAt(std::uint32_t uiIndex) const
{
    // The range is checked on the full 32-bit index before the cast; index 0x10000 would otherwise
    // be cut to 0 and return the first slot.
    return uiIndex < m_kSequenceArray.GetSize() ? m_kSequenceArray.GetAt(static_cast<std::uint16_t>(uiIndex)).Get()
                                                : nullptr;
}

NiControllerSequence* NiControllerManager::GetSequenceByName(const char* pcName) const
{
    // A null name is looked up as the empty string, the key under which StoreSequence files a
    // nameless sequence. The map holds the name at the time of filing, so a later rename is not
    // seen here.
    const auto kAt = m_kSequenceIndexMap.find(pcName ? pcName : "");
    return kAt == m_kSequenceIndexMap.end() ? nullptr : GetSequenceAt(kAt->second);
}

std::uint32_t NiControllerManager::StoreSequence(NiControllerSequence* pkSequence)
{
    // The first empty slot is reused before the array grows, so the indexes of other sequences
    // stay valid. With slots A, empty, C the new sequence gets index 1; with A, B, C it is
    // appended. If the name is already in the map, its entry moves to the new index and the
    // earlier sequence is reached by index only.
    std::uint32_t uiIndex = 0;
    while (uiIndex < m_kSequenceArray.GetSize() && GetSequenceAt(uiIndex))
        uiIndex++;
    if (uiIndex < m_kSequenceArray.GetSize())
        m_kSequenceArray.SetAt(static_cast<std::uint16_t>(uiIndex), NiRefPtr<NiControllerSequence>(pkSequence));
    else
        uiIndex = m_kSequenceArray.Add(NiRefPtr<NiControllerSequence>(pkSequence));
    const char* pcName = pkSequence->GetName().GetString();
    m_kSequenceIndexMap[pcName ? pcName : ""] = uiIndex;
    return uiIndex;
}

bool NiControllerManager::AddSequence(NiControllerSequence* pkSequence, const char* pcName, bool bBind)
{
    // A sequence that has an owner is refused, even when that owner is this manager, so none is
    // filed twice. The size limit keeps indexes within the 16 bits used for array access.
    if (!pkSequence || pkSequence->GetOwner() || m_kSequenceArray.GetSize() >= 0xFFFE)
        return false;
    pkSequence->SetOwner(this);
    NiAVObject* pkTarget = NiCastTo<NiAVObject>(m_pkTarget);
    if (!pkSequence->GetAccumNodeName().Exists() && pkTarget)
        pkSequence->SetAccumNodeName(pkTarget->GetName());
    // The owner and the accumulation node name are set before binding. A failed binding gives the
    // owner back, and the sequence is not filed.
    if (bBind && !pkSequence->BindToTarget(pkTarget))
    {
        pkSequence->SetOwner(nullptr);
        return false;
    }
    // The new name has to be set before StoreSequence, which takes the map key from the sequence
    // itself.
    if (pcName && pcName[0])
        pkSequence->SetName(pcName);
    StoreSequence(pkSequence);
    return true;
}

NiRefPtr<NiControllerSequence> NiControllerManager::RemoveSequence(NiControllerSequence* pkSequence)
{
    for (std::uint32_t i = 0; pkSequence && i < m_kSequenceArray.GetSize(); i++)
    {
        if (GetSequenceAt(i) != pkSequence)
            continue;
        // This reference keeps the sequence alive once its slot is emptied, for the two calls
        // below and for the caller.
        NiRefPtr<NiControllerSequence> spRemoved = pkSequence;
        m_kSequenceArray.SetAt(static_cast<std::uint16_t>(i), nullptr);
        // The entry is found by index and not by name, so it is removed even if the sequence was
        // renamed after filing.
        for (auto kAt = m_kSequenceIndexMap.begin(); kAt != m_kSequenceIndexMap.end(); ++kAt)
        {
            if (kAt->second == i)
            {
                m_kSequenceIndexMap.erase(kAt);
                break;
            }
        }
        pkSequence->ReleaseBindings();
        pkSequence->SetOwner(nullptr);
        return spRemoved;
    }
    return nullptr;
}

bool NiControllerManager::FadeBetween(NiControllerSequence* pkSource, NiControllerSequence* pkDest, float fDuration,
                                      std::int8_t cPriority, bool bRestart, float fDestWeight,
                                      NiControllerSequence* pkSyncPartner)
{
    // The source must be running and the destination idle. Passing one sequence as both is
    // therefore refused, as it cannot be in both states.
    if (!pkSource || !pkDest || pkSource->GetActivity() == SEQ_IDLE || pkDest->GetActivity() != SEQ_IDLE)
        return false;
    pkSource->StopPlaying(fDuration, true);
    return pkDest->StartPlaying(cPriority, bRestart, fDestWeight, fDuration, pkSyncPartner, true);
}

bool NiControllerManager::MorphBetween(NiControllerSequence* pkSource, NiControllerSequence* pkDest, float fDuration,
                                       std::int8_t cPriority, float fSourceWeight, float fDestWeight)
{
    return pkSource && pkSource->MorphInto(pkDest, fDuration, cPriority, fSourceWeight, fDestWeight);
}

bool NiControllerManager::BlendBetweenAtKey(NiControllerSequence* pkSource, NiControllerSequence* pkDest,
                                            float fDuration, const char* pcDestKey, std::int8_t cPriority,
                                            float fSourceWeight, float fDestWeight, NiControllerSequence* pkSyncPartner)
{
    return pkSource &&
           pkSource->BlendIntoAtKey(pkDest, fDuration, pcDestKey, cPriority, fSourceWeight, fDestWeight, pkSyncPartner);
}

void NiControllerManager::StopAll(float fEaseOut)
{
    for (std::uint32_t i = 0; i < m_kSequenceArray.GetSize(); i++)
    {
        if (NiControllerSequence* pkSequence = GetSequenceAt(i))
            pkSequence->StopPlaying(fEaseOut, false);
    }
}

bool NiControllerManager::RebindAllMorphers()
{
    for (std::uint32_t i = 0; i < m_kSequenceArray.GetSize(); i++)
    {
        NiControllerSequence* pkSequence = GetSequenceAt(i);
        if (pkSequence && !pkSequence->RebindMorphers(NiCastTo<NiAVObject>(m_pkTarget)))
        {
            pkSequence->SetOwner(nullptr);
            return false;
        }
    }
    return true;
}

void NiControllerManager::Start(float) {}

void NiControllerManager::Stop() {}

void NiControllerManager::Update(float fTime)
{
    if (!GetActive())
        return;
    for (std::uint32_t i = 0; i < m_kSequenceArray.GetSize(); i++)
    {
        if (NiControllerSequence* pkSequence = GetSequenceAt(i))
            pkSequence->Advance(fTime, true);
    }
}

bool NiControllerManager::HasRequiredTarget() const
{
    return NiIsKindOf(NiAVObject::ms_kTypeRecord, m_pkTarget);
}

// --- Cloning -------------------------------------------------------------------------------------------------------

NiObject* NiControllerManager::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiControllerManager;
    CopyMembers(pkClone, kCloning);
    pkClone->m_bCumulativeRoot = m_bCumulativeRoot;
    // Copies are filed without binding, which waits for FinishClone. Empty slots are not carried
    // over, so an index in the clone can be lower than in the original: A, empty, C becomes A, C.
    for (std::uint32_t i = 0; i < m_kSequenceArray.GetSize(); i++)
    {
        NiControllerSequence* pkSequence = GetSequenceAt(i);
        if (!pkSequence)
            continue;
        // The original must not be filed in the clone, since it still belongs to this manager.
        auto* pkCopy = NiCastTo<NiControllerSequence>(pkSequence->CloneOnce(kCloning));
        if (pkCopy && pkCopy != pkSequence)
            pkClone->AddSequence(pkCopy, nullptr, false);
    }
    if (m_spNodePalette)
        pkClone->m_spNodePalette = NiCastTo<NiDefaultAVObjectPalette>(m_spNodePalette->CloneOnce(kCloning));
    return pkClone;
}

void NiControllerManager::FinishClone(NiCloningProcess& kCloning)
{
    NiTimeController::FinishClone(kCloning);
    for (std::uint32_t i = 0; i < m_kSequenceArray.GetSize(); i++)
    {
        if (NiControllerSequence* pkSequence = GetSequenceAt(i))
            pkSequence->FinishClone(kCloning);
    }
    if (m_spNodePalette)
        m_spNodePalette->FinishClone(kCloning);
    // The map gives the copy made from this manager. Its sequences are bound last, after the base
    // class, the sequences and the palette have finished their own cloning. A sequence that fails
    // to bind stays filed.
    NiObject* pkClone = nullptr;
    if (!kCloning.GetCloneMap().GetAt(this, pkClone) || !pkClone || pkClone == this)
        return;
    auto* pkCopy = static_cast<NiControllerManager*>(pkClone);
    NiAVObject* pkCopyTarget = NiCastTo<NiAVObject>(pkCopy->m_pkTarget);
    for (std::uint32_t i = 0; i < pkCopy->m_kSequenceArray.GetSize(); i++)
    {
        if (NiControllerSequence* pkSequence = pkCopy->GetSequenceAt(i))
            pkSequence->BindToTarget(pkCopyTarget);
    }
}

// --- Streaming -----------------------------------------------------------------------------------------------------

void NiControllerManager::ReadFromStream(NiObjectStream& kStream)
{
    NiTimeController::ReadFromStream(kStream);
    std::uint8_t ucCumulative = 0;
    kStream.ReadValue(ucCumulative);
    m_bCumulativeRoot = ucCumulative != 0;
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    // Each link takes 4 bytes, so a count of 3 needs 12 more bytes in the input. Checking this
    // first keeps a damaged count from driving the loop below.
    if (uiCount > 0xFFFE || !kStream.CheckInputHolds(std::uint64_t(uiCount) * 4))
    {
        kStream.SetMalformed();
        return;
    }
    m_uiLinkedSequences = uiCount;
    for (std::uint32_t i = 0; i < uiCount; i++)
        kStream.ReadLinkId();
    m_spNodePalette = nullptr;
    if (kStream.GetFileVersion() >= PALETTE_LINK_VERSION)
        m_spNodePalette = NiCastTo<NiDefaultAVObjectPalette>(kStream.ReadObjectRefNow());
}

void NiControllerManager::ResolveLinks(NiObjectStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    for (std::uint32_t i = 0; i < m_uiLinkedSequences; i++)
    {
        // A link is taken for each one read, even if its object is then skipped, so that later
        // readers get their own links. A sequence listed twice is filed once, because the second
        // time it already has an owner.
        auto* pkSequence = NiCastTo<NiControllerSequence>(kStream.GetNextLinkedObject());
        if (!pkSequence || pkSequence->GetOwner())
            continue;
        pkSequence->SetOwner(this);
        StoreSequence(pkSequence);
    }
    m_uiLinkedSequences = 0;
}

void NiControllerManager::AfterResolveLinks(NiObjectStream& kStream)
{
    NiTimeController::AfterResolveLinks(kStream);
    NiAVObject* pkTarget = NiCastTo<NiAVObject>(m_pkTarget);
    // Without a palette of its own (older files) the manager builds one on its target.
    if (!m_spNodePalette && pkTarget)
        m_spNodePalette = new NiDefaultAVObjectPalette(pkTarget);
    for (std::uint32_t i = 0; i < m_kSequenceArray.GetSize(); i++)
    {
        NiControllerSequence* pkSequence = GetSequenceAt(i);
        if (!pkSequence)
            continue;
        if (!pkSequence->GetAccumNodeName().Exists() && pkTarget)
            pkSequence->SetAccumNodeName(pkTarget->GetName());
        // Binding comes after the palette and the accumulation node name have been filled in. The
        // result is not checked, so a sequence that fails to bind stays filed.
        pkSequence->BindToTarget(pkTarget);
    }
}

bool NiControllerManager::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiTimeController::RegisterWithStream(kStream))
        return false;
    for (std::uint32_t i = 0; i < m_kSequenceArray.GetSize(); i++)
    {
        if (NiControllerSequence* pkSequence = GetSequenceAt(i))
            pkSequence->RegisterWithStream(kStream);
    }
    if (m_spNodePalette)
        m_spNodePalette->RegisterWithStream(kStream);
    return true;
}

void NiControllerManager::WriteToStream(NiObjectStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    kStream.WriteValue(static_cast<std::uint8_t>(m_bCumulativeRoot ? 1 : 0));
    // The held sequences are counted first so that the number written matches the links that
    // follow. Slots A, empty, C write a count of 2, and loading puts C at index 1.
    std::uint32_t uiHeld = 0;
    for (std::uint32_t i = 0; i < m_kSequenceArray.GetSize(); i++)
        uiHeld += GetSequenceAt(i) ? 1 : 0;
    kStream.WriteValue(uiHeld);
    for (std::uint32_t i = 0; i < m_kSequenceArray.GetSize(); i++)
    {
        if (NiControllerSequence* pkSequence = GetSequenceAt(i))
            kStream.WriteLinkId(pkSequence);
    }
    // Written without a null test, because the reader expects a palette link at this place from
    // PALETTE_LINK_VERSION on.
    kStream.WriteLinkId(m_spNodePalette);
}

bool NiControllerManager::EqualsObject(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiControllerManager*>(pkObject);
    if (m_kSequenceArray.GetSize() != pkOther->m_kSequenceArray.GetSize())
        return false;
    // Only the names are compared here; the loop below compares the sequences slot by slot, so the
    // same sequences in another order are not equal.
    for (const auto& kEntry : m_kSequenceIndexMap)
    {
        if (!pkOther->m_kSequenceIndexMap.count(kEntry.first))
            return false;
    }
    for (std::uint32_t i = 0; i < m_kSequenceArray.GetSize(); i++)
    {
        const NiControllerSequence* pkA = GetSequenceAt(i);
        const NiControllerSequence* pkB = pkOther->GetSequenceAt(i);
        // The first test is true when just one of the two slots is empty; two empty slots count as
        // equal.
        if (!pkA != !pkB || (pkA && !pkA->EqualsObject(pkB)))
            return false;
    }
    return true;
}

void NiControllerManager::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiTimeController::VisitHeldLinks(kVisitor);
    for (std::uint32_t i = 0; i < m_kSequenceArray.GetSize(); i++)
    {
        if (NiControllerSequence* pkSequence = GetSequenceAt(i))
            kVisitor.Visit(pkSequence);
    }
}

void NiControllerManager::DropHeldLinks()
{
    NiTimeController::DropHeldLinks();
    // Goes through ReleaseAll so that the owner pointers are cleared together with the references.
    ReleaseAll();
    m_spNodePalette = nullptr;
}
