/*
 * Keeps a named object's two attachments, an array of extra data and a chain of time controllers,
 * and carries both through streaming, cloning, comparison and debug text. The array is sorted by
 * the address of each datum's interned name, which allows a binary search and exposes duplicates,
 * so additions go through InsertExtraData. Loading runs ReadFromStream, ResolveLinks and
 * AfterResolveLinks in that order; saving runs RegisterWithStream before WriteToStream, both with
 * the same filters.
 */
#include "NiObjectNET.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiExtraData.h"
#include "NiObjectStream.h"
#include "NiSafeFormat.h"
#include "NiTArray.h"
#include "NiTimeController.h"
#include "NiVertWeightsExtraData.h"

#include <cstring>

namespace
{
// Files from this version on list extra data by links; older ones chain them.
constexpr std::uint32_t OBJECT_NET_EXTRA_LIST_VERSION = 0x0500000B;
// The array's u16 count bounds the number of extra data of one object.
constexpr std::uint32_t OBJECT_NET_MAX_EXTRA_DATA = 0xFFFF;

// The array is ordered by the address of the interned name.
std::uintptr_t NameKey(const NiExtraData* pkExtra)
{
    // Interning gives equal texts one address, so comparing addresses compares names. The order is
    // not alphabetical, and renaming a datum while it is in the array would break it.
    return reinterpret_cast<std::uintptr_t>(pkExtra->GetName().GetString());
}
} // namespace

NiObjectNET::NiObjectNET() : m_ppkExtra(nullptr), m_usExtraDataSize(0), m_usMaxExtraDataSize(0) {}

NiObjectNET::~NiObjectNET()
{
    RemoveAllExtraData();
    // Each controller is told while the chain is still whole; clearing m_spControllers first could
    // destroy the controllers this loop walks.
    for (NiTimeController* pkControl = m_spControllers; pkControl; pkControl = pkControl->GetNext())
        pkControl->ForgetTarget(this);
    m_spControllers = nullptr;
    m_kName = nullptr;
}

// --- Controllers -------------------------------------------------------------------------------------------------

NiTimeController* NiObjectNET::GetControllers() const
{
    return m_spControllers;
}

void NiObjectNET::SetControllers(NiTimeController* pkControl)
{
    m_spControllers = pkControl;
}

void NiObjectNET::PrependController(NiTimeController* pkControl)
{
    if (!pkControl)
        return;
    pkControl->SetNext(m_spControllers);
    m_spControllers = pkControl;
}

void NiObjectNET::RemoveController(NiTimeController* pkControl)
{
    if (!pkControl)
        return;
    NiTimeController* pkPrevious = nullptr;
    for (NiTimeController* pkWalk = m_spControllers; pkWalk; pkWalk = pkWalk->GetNext())
    {
        if (pkWalk == pkControl)
        {
            // Kept alive until it is fully unlinked.
            NiRefPtr<NiTimeController> spKeep = pkControl;
            // The predecessor, or the head when there is none, takes over the successor before the
            // removed controller lets go of it: removing B from A, B, C leaves A, C.
            if (pkPrevious)
                pkPrevious->SetNext(pkControl->GetNext());
            else
                m_spControllers = pkControl->GetNext();
            pkControl->SetNext(nullptr);
            return;
        }
        pkPrevious = pkWalk;
    }
}

NiTimeController* NiObjectNET::GetController(const NiTypeRecord& kType) const
{
    // Returns the first match in chain order, so of several controllers of a kind the most
    // recently prepended one is found.
    for (NiTimeController* pkWalk = m_spControllers; pkWalk; pkWalk = pkWalk->GetNext())
    {
        if (pkWalk->GetTypeRecord()->IsKindOf(&kType))
            return pkWalk;
    }
    return nullptr;
}

// --- Extra data --------------------------------------------------------------------------------------------------

bool NiObjectNET::AddExtraData(NiExtraData* pkExtra)
{
    if (!pkExtra)
        return false;

    if (!pkExtra->GetName().Exists())
    {
        // Named after its class and its index: "NiStringExtraData" added as the sixth datum is "NiStringED005".
        const char* pcClass = pkExtra->GetTypeRecord()->GetName();
        if (pcClass && pcClass[0])
        {
            const char* pcFound = std::strstr(pcClass, "ExtraData");
            // The text before "ExtraData" becomes the prefix; a class name without that word gives
            // an empty one, as in "ED005".
            const int iPrefix = pcFound ? static_cast<int>(pcFound - pcClass) : 0;
            char acName[256];
            NiSafeFormat(acName, sizeof(acName), "%.*sED%03u", iPrefix, pcClass, unsigned(m_usExtraDataSize));
            pkExtra->SetName(acName);
        }
    }
    return InsertExtraData(pkExtra);
}

bool NiObjectNET::AddExtraData(const NiInternedString& kName, NiExtraData* pkExtra)
{
    if (!kName.Exists() || !pkExtra)
        return false;
    // A datum that already has another name is refused, since renaming it would upset an array
    // already sorted by that name.
    if (pkExtra->GetName().Exists() && pkExtra->GetName() != kName)
        return false;
    pkExtra->SetName(kName);
    return InsertExtraData(pkExtra);
}

bool NiObjectNET::InsertExtraData(NiExtraData* pkExtra)
{
    // The array's reference is taken first, and each failing path below releases it again; for a
    // datum nobody else holds, that release destroys it.
    pkExtra->AddRef();
    if (!m_ppkExtra)
    {
        m_ppkExtra = static_cast<NiExtraData**>(NiEngineAlloc(sizeof(NiExtraData*)));
        if (!m_ppkExtra)
        {
            pkExtra->Release();
            return false;
        }
        m_ppkExtra[0] = pkExtra;
        m_usExtraDataSize = 1;
        m_usMaxExtraDataSize = 1;
        return true;
    }

    if (m_usExtraDataSize >= m_usMaxExtraDataSize)
    {
        // Growth goes 1, 3, 7, 15 and so on. A full array of 65535 gets a new maximum capped at
        // 65535, which is not above the count, so the datum is refused.
        std::uint32_t uiNewMax = 2u * m_usMaxExtraDataSize + 1u;
        if (uiNewMax > OBJECT_NET_MAX_EXTRA_DATA)
            uiNewMax = OBJECT_NET_MAX_EXTRA_DATA;
        if (uiNewMax <= m_usExtraDataSize || !SetExtraDataSize(static_cast<std::uint16_t>(uiNewMax)))
        {
            pkExtra->Release();
            return false;
        }
    }

    std::uint16_t usIndex = m_usExtraDataSize;
    m_ppkExtra[usIndex] = pkExtra;
    m_usExtraDataSize++;

    // The new datum starts at the end and swaps downwards until the key before it is smaller. With
    // keys 10, 30, 40 and a new 20, it passes 40 and 30 and stops behind 10, at index 1.
    const std::uintptr_t uiKey = NameKey(pkExtra);
    while (usIndex > 0)
    {
        NiExtraData* pkPrevious = m_ppkExtra[usIndex - 1];
        const std::uintptr_t uiPreviousKey = NameKey(pkPrevious);
        if (uiPreviousKey == uiKey)
        {
            // The name is already present: the older datum stays and the new one goes. Entries it
            // has passed return to their former slots, and RemoveExtraDataAt releases the
            // reference taken above.
            RemoveExtraDataAt(usIndex);
            return false;
        }
        if (uiPreviousKey < uiKey)
            break;
        m_ppkExtra[usIndex - 1] = pkExtra;
        m_ppkExtra[usIndex] = pkPrevious;
        usIndex--;
    }
    return true;
}

bool NiObjectNET::FindExtraDataIndex(const char* pcName, std::uint16_t& usIndex) const
{
    // The search compares addresses, so pcName must be the interned string's own pointer; the same
    // text stored elsewhere is not found.
    const std::uintptr_t uiKey = reinterpret_cast<std::uintptr_t>(pcName);
    // The range runs from uiLow up to but excluding uiHigh. To find index 3 of 5 entries, the
    // middle is 2, then 4, then 3. When nothing matches, usIndex is left unchanged.
    std::uint32_t uiLow = 0;
    std::uint32_t uiHigh = m_usExtraDataSize;
    while (uiLow < uiHigh)
    {
        const std::uint32_t uiMiddle = (uiLow + uiHigh) / 2;
        const std::uintptr_t uiMiddleKey = NameKey(m_ppkExtra[uiMiddle]);
        if (uiMiddleKey == uiKey)
        {
            usIndex = static_cast<std::uint16_t>(uiMiddle);
            return true;
        }
        if (uiMiddleKey < uiKey)
            uiLow = uiMiddle + 1;
        else
            uiHigh = uiMiddle;
    }
    return false;
}

NiExtraData* NiObjectNET::FindExtraData(const NiInternedString& kName) const
{
    std::uint16_t usIndex = 0;
    if (!kName.Exists() || !FindExtraDataIndex(kName.GetString(), usIndex))
        return nullptr;
    return m_ppkExtra[usIndex];
}

bool NiObjectNET::RemoveExtraData(const NiInternedString& kName)
{
    std::uint16_t usIndex = 0;
    if (m_usExtraDataSize == 0 || !FindExtraDataIndex(kName.GetString(), usIndex))
        return false;
    return RemoveExtraDataAt(usIndex);
}

bool NiObjectNET::RemoveExtraDataAt(std::uint16_t usIndex)
{
    if (usIndex >= m_usExtraDataSize)
        return false;
    NiExtraData* pkRemoved = m_ppkExtra[usIndex];
    // Shifting the later entries down keeps the sort order, and the release comes last, when the
    // array no longer names the datum it may destroy.
    for (std::uint16_t i = usIndex; i + 1 < m_usExtraDataSize; i++)
        m_ppkExtra[i] = m_ppkExtra[i + 1];
    m_usExtraDataSize--;
    m_ppkExtra[m_usExtraDataSize] = nullptr;
    pkRemoved->Release();
    return true;
}

void NiObjectNET::RemoveAllExtraData()
{
    while (m_usExtraDataSize > 0)
    {
        // The count drops and the slot is cleared before the release, so a dying datum is no
        // longer reachable through this array.
        m_usExtraDataSize--;
        NiExtraData* pkRemoved = m_ppkExtra[m_usExtraDataSize];
        m_ppkExtra[m_usExtraDataSize] = nullptr;
        pkRemoved->Release();
    }
    NiEngineFree(m_ppkExtra);
    m_ppkExtra = nullptr;
    m_usMaxExtraDataSize = 0;
}

bool NiObjectNET::SetExtraDataSize(std::uint16_t usSize)
{
    // usSize is a capacity, not a count: it may shrink the array down to its present count but not
    // drop entries. On failure the old array stays in use.
    if (usSize == 0 || usSize < m_usExtraDataSize)
        return false;
    auto** ppkNew = static_cast<NiExtraData**>(NiEngineAlloc(std::size_t(usSize) * sizeof(NiExtraData*)));
    if (!ppkNew)
        return false;
    for (std::uint16_t i = 0; i < usSize; i++)
        ppkNew[i] = i < m_usExtraDataSize ? m_ppkExtra[i] : nullptr;
    NiEngineFree(m_ppkExtra);
    m_ppkExtra = ppkNew;
    m_usMaxExtraDataSize = usSize;
    return true;
}

NiExtraData* NiObjectNET::GetExtraDataAt(std::uint16_t usIndex) const
{
    return usIndex < m_usExtraDataSize ? m_ppkExtra[usIndex] : nullptr;
}

// --- Streaming ---------------------------------------------------------------------------------------------------

void NiObjectNET::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    // The reading order is name, extra data links, controller link. ResolveLinks takes its links
    // in the same order, so the two methods must be changed together.
    kStream.ReadFixedString(m_kName);
    if (kStream.GetFileVersion() >= OBJECT_NET_EXTRA_LIST_VERSION)
        kStream.ReadLinkIdList();
    else
        kStream.ReadLinkId();
    kStream.ReadLinkId();
}

void NiObjectNET::ResolveLinks(NiObjectStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    if (kStream.GetFileVersion() >= OBJECT_NET_EXTRA_LIST_VERSION)
    {
        const std::uint32_t uiCount = kStream.GetNextLinkCount();
        if (uiCount > 0)
        {
            // Reserving room up front spares repeated growth; the result can be ignored because
            // InsertExtraData grows the array itself. The cap matters for the cast, which would
            // turn 65536 into 0. The loop below still takes all uiCount links, so that the next
            // one is the controller's.
            SetExtraDataSize(
                static_cast<std::uint16_t>(uiCount < OBJECT_NET_MAX_EXTRA_DATA ? uiCount : OBJECT_NET_MAX_EXTRA_DATA));
        }
        // Links to objects that are no extra data are dropped like null links.
        for (std::uint32_t i = 0; i < uiCount; i++)
            AddExtraData(NiCastTo<NiExtraData>(kStream.GetNextLinkedObject()));
    }
    else
    {
        // The head of an old chain; AfterResolveLinks adds the rest once every datum knows its successor.
        AddExtraData(NiCastTo<NiExtraData>(kStream.GetNextLinkedObject()));
    }
    m_spControllers = NiCastTo<NiTimeController>(kStream.GetNextLinkedObject());
}

void NiObjectNET::AfterResolveLinks(NiObjectStream& kStream)
{
    NiObject::AfterResolveLinks(kStream);
    if (kStream.GetFileVersion() < OBJECT_NET_EXTRA_LIST_VERSION)
    {
        // Walk each chain from a datum of the array that still has a successor (normally only the head added
        // by ResolveLinks). Taking a link clears it: no datum keeps the pointer, and a chain that runs in a
        // circle ends at the datum already present.
        for (;;)
        {
            // The array is searched afresh each round, because AddExtraData inserts by name and
            // moves entries. Each round clears at least one link, so the loop ends.
            NiExtraData* pkWalk = nullptr;
            for (std::uint16_t i = 0; i < m_usExtraDataSize && !pkWalk; i++)
            {
                if (m_ppkExtra[i]->HasLegacyNext())
                    pkWalk = m_ppkExtra[i];
            }
            if (!pkWalk)
                break;
            while (pkWalk)
            {
                NiExtraData* pkNext = pkWalk->TakeLegacyNext();
                if (pkNext)
                    AddExtraData(pkNext);
                pkWalk = pkNext;
            }
        }
    }

    // The legacy vertex-weight data serve nothing once loaded.
    for (std::uint16_t i = 0; i < m_usExtraDataSize;)
    {
        if (NiIsExactKindOf(NiVertWeightsExtraData::ms_kTypeRecord, m_ppkExtra[i]))
        {
            // Removal pulls the next entry into slot i, so advancing here would skip it;
            // restarting at 0 merely looks again at entries that already passed.
            RemoveExtraDataAt(i);
            i = 0;
        }
        else
        {
            i++;
        }
    }
}

bool NiObjectNET::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    if (!kStream.RegisterFixedString(m_kName))
        return false;
    for (std::uint16_t i = 0; i < m_usExtraDataSize; i++)
    {
        // This is the same IsStreamable test as in WriteToStream: a link written there has to name
        // an object registered here.
        if (m_ppkExtra[i]->IsStreamable())
            m_ppkExtra[i]->RegisterWithStream(kStream);
    }
    // The controller that WriteToStream links: registering an unsaved head would write an object no link
    // names (of a class that may not load).
    if (NiTimeController* pkSaved = FirstSavedController())
        pkSaved->RegisterWithStream(kStream);
    return true;
}

void NiObjectNET::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteFixedString(m_kName);

    std::uint32_t uiSaved = 0;
    for (std::uint16_t i = 0; i < m_usExtraDataSize; i++)
    {
        if (m_ppkExtra[i]->IsStreamable())
            uiSaved++;
    }
    kStream.WriteValue(uiSaved);
    for (std::uint16_t i = 0; i < m_usExtraDataSize; i++)
    {
        if (m_ppkExtra[i]->IsStreamable())
            kStream.WriteLinkId(m_ppkExtra[i]);
    }

    // The controllers after the first saved one are written through their own next links.
    kStream.WriteLinkId(FirstSavedController());
}

NiTimeController* NiObjectNET::FirstSavedController() const
{
    // Skips unsaved controllers at the head: for an unsaved A before a saved B it gives B. When
    // none is saved the result is null, and WriteToStream still writes that link so the reader
    // finds its slot.
    NiTimeController* pkSaved = m_spControllers;
    while (pkSaved && !pkSaved->IsSaved())
        pkSaved = pkSaved->GetNext();
    return pkSaved;
}

// --- Cloning, equality, viewer strings ---------------------------------------------------------------------------

void NiObjectNET::CopyMembers(NiObjectNET* pkClone, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkClone, kCloning);

    switch (kCloning.GetCopyType())
    {
    case NiCloningProcess::eCopySameName:
        pkClone->m_kName = m_kName;
        break;
    case NiCloningProcess::eCopyAppendChar:
        if (m_kName.Exists())
        {
            const std::uint32_t uiLength = m_kName.GetLength();
            // The two extra bytes hold the appended character and the terminator: "Box" with '$'
            // takes 5 bytes, '$' at index 3 and the zero at 4. If the allocation fails, the
            // clone's name is left as it was.
            char* pcName = static_cast<char*>(NiEngineAlloc(std::size_t(uiLength) + 2));
            if (pcName)
            {
                std::memcpy(pcName, m_kName.GetString(), uiLength);
                pcName[uiLength] = kCloning.GetAppendCharacter();
                pcName[uiLength + 1] = '\0';
                pkClone->m_kName = pcName;
                NiEngineFree(pcName);
            }
        }
        break;
    default:
        break;
    }

    for (std::uint16_t i = 0; i < m_usExtraDataSize; i++)
    {
        if (!m_ppkExtra[i]->IsCloneable())
            continue;
        // Held while it is added, so that a clone the copy refuses is released.
        NiRefPtr<NiObject> spClone = m_ppkExtra[i]->MakeCloneCopy(kCloning);
        pkClone->AddExtraData(NiCastTo<NiExtraData>(spClone.Get()));
    }

    if (m_spControllers)
    {
        NiRefPtr<NiObject> spClone = m_spControllers->MakeCloneCopy(kCloning);
        pkClone->m_spControllers = NiCastTo<NiTimeController>(spClone.Get());
    }
}

void NiObjectNET::FinishClone(NiCloningProcess& kCloning)
{
    NiObject::FinishClone(kCloning);
    // The second pass goes over this object's own attachments, not the clone's, and includes data
    // that CopyMembers skipped as not cloneable.
    for (std::uint16_t i = 0; i < m_usExtraDataSize; i++)
        m_ppkExtra[i]->FinishClone(kCloning);
    if (m_spControllers)
        m_spControllers->FinishClone(kCloning);
}

bool NiObjectNET::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const NiObjectNET* pkOther = NiCastTo<NiObjectNET>(pkObject);
    if (!pkOther || m_kName != pkOther->m_kName)
        return false;

    // The saved extra data, pairwise in array order.
    std::uint16_t i = 0;
    std::uint16_t j = 0;
    // Both indices skip unsaved data separately, so A, unsaved, B matches A, B. Equal names share
    // one address, so matching data stand in the same order on both sides.
    for (;;)
    {
        while (i < m_usExtraDataSize && !m_ppkExtra[i]->IsStreamable())
            i++;
        while (j < pkOther->m_usExtraDataSize && !pkOther->m_ppkExtra[j]->IsStreamable())
            j++;
        const bool bEndThis = i >= m_usExtraDataSize;
        const bool bEndOther = j >= pkOther->m_usExtraDataSize;
        if (bEndThis || bEndOther)
        {
            if (bEndThis != bEndOther)
                return false;
            break;
        }
        if (!m_ppkExtra[i]->EqualsObject(pkOther->m_ppkExtra[j]))
            return false;
        i++;
        j++;
    }

    // Equal lengths are required first, so that pkOtherWalk does not run out before pkWalk below.
    // Unlike the extra data, controllers are compared whether they are saved or not.
    if (NiTimeController::CountChain(m_spControllers) != NiTimeController::CountChain(pkOther->m_spControllers))
        return false;
    const NiTimeController* pkOtherWalk = pkOther->m_spControllers;
    for (const NiTimeController* pkWalk = m_spControllers; pkWalk; pkWalk = pkWalk->GetNext())
    {
        if (!pkWalk->EqualsObject(pkOtherWalk))
            return false;
        pkOtherWalk = pkOtherWalk->GetNext();
    }
    return true;
}

void NiObjectNET::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiObjectNET"));
    pkStrings->Add(NiDebugTextLine("m_kName", m_kName));
    // Attachments append their own lines to the same array, extra data in array order and then
    // controllers in chain order.
    for (std::uint16_t i = 0; i < m_usExtraDataSize; i++)
        m_ppkExtra[i]->AddDebugStrings(pkStrings);
    for (const NiTimeController* pkWalk = m_spControllers; pkWalk; pkWalk = pkWalk->GetNext())
        pkWalk->AddDebugStrings(pkStrings);
}
