/*
 * Loads, holds and saves clips as two parallel arrays, object names and controllers, in which one
 * index makes a pair. Loading takes two steps: ReadFromStream adds the names and counts their
 * links, then ResolveLinks adds that number of controllers, so the arrays match only after both.
 * The functions at the end choose by file version: newer files hand out the stream's own sequence,
 * while older ones have a sequence rebuilt from a helper's sorted extra data and its controller
 * chain. Names are owned copies; controllers and text keys are counted references.
 */
#include "NiSequence.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiStringExtraData.h"
#include "NiTransformController.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
constexpr std::uint32_t SEQUENCE_OBJECT_VERSION = 0x04010003; // 4.1.0.3: files hold NiSequence objects
// Keeps pair indices within the 16 bits used to index the arrays: the last pair has index 65533.
constexpr std::uint32_t MAX_PAIRS = 0xFFFE;

// The copy belongs to the caller, who frees it with NiEngineFree. Null comes back for null text
// and also when the allocation fails.
char* CopyText(const char* pcText)
{
    if (!pcText)
        return nullptr;
    const std::size_t uiLength = std::strlen(pcText);
    auto* pcCopy = static_cast<char*>(NiEngineAlloc(uiLength + 1));
    if (pcCopy)
        std::memcpy(pcCopy, pcText, uiLength + 1);
    return pcCopy;
}

// Writes a 32-bit length and then the characters without a terminator. Null and empty text both
// become a bare length of 0, so a file does not tell them apart.
void WriteText(NiObjectStream& kStream, const char* pcText)
{
    const std::uint32_t uiLength = pcText ? static_cast<std::uint32_t>(std::strlen(pcText)) : 0;
    kStream.WriteValue(uiLength);
    if (uiLength)
        kStream.WriteArray(reinterpret_cast<const std::uint8_t*>(pcText), uiLength);
}
// The position in its file's chain of an extra datum of an old file: such data have no names of their own and are
// named after their class and the count of data before them ("NiStringED001"); the array keeps them sorted by
// name handle, not in file order.
std::uint32_t ChainPosition(const NiExtraData* pkExtra, std::uint32_t uiFallback)
{
    const char* pcName = pkExtra->GetName().GetString();
    const char* pcMark = pcName ? std::strstr(pcName, "ED") : nullptr;
    if (!pcMark)
        return uiFallback;
    char* pcEnd = nullptr;
    // Base 10 is given explicitly so that leading zeros do not mean octal: "NiStringED010" gives
    // 10. A name with no digits after the mark, or with other characters behind them, takes the
    // fallback.
    const unsigned long ulPosition = std::strtoul(pcMark + 2, &pcEnd, 10);
    return (pcEnd == pcMark + 2 || *pcEnd != '\0') ? uiFallback : static_cast<std::uint32_t>(ulPosition);
}

// The result holds plain pointers, valid only while the object keeps its extra data.
std::vector<NiExtraData*> ExtraDataInFileOrder(const NiObjectNET* pkObject)
{
    std::vector<std::pair<std::uint32_t, NiExtraData*>> kOrdered;
    for (std::uint16_t i = 0; i < pkObject->GetExtraDataSize(); i++)
    {
        NiExtraData* pkExtra = pkObject->GetExtraDataAt(i);
        // The fallback places data without a usable number behind those numbered up to 65535, in
        // array order: at i = 2 the key is 65538.
        kOrdered.emplace_back(ChainPosition(pkExtra, 0x10000u + i), pkExtra);
    }
    std::stable_sort(kOrdered.begin(), kOrdered.end(),
                     [](const auto& kA, const auto& kB) { return kA.first < kB.first; });
    std::vector<NiExtraData*> kData;
    for (const auto& kEntry : kOrdered)
        kData.push_back(kEntry.second);
    return kData;
}
} // namespace

NiSequence::NiSequence(const char* pcName, std::uint16_t usSize, std::uint16_t usGrowBy)
    : m_pcName(CopyText(pcName)), m_kNames(usSize, usGrowBy), m_kControllers(usSize, usGrowBy)
{
}

NiSequence::~NiSequence()
{
    NiEngineFree(m_pcName);
    // The name array holds raw pointers, so each text is freed by hand; the controller array
    // releases its references itself.
    for (std::uint32_t i = 0; i < m_kNames.GetSize(); i++)
        NiEngineFree(m_kNames.GetAt(static_cast<std::uint16_t>(i)));
}

// A pointer obtained earlier from GetName is dead after this call.
void NiSequence::SetLegacyName(const char* pcName)
{
    NiEngineFree(m_pcName);
    m_pcName = CopyText(pcName);
}

std::uint32_t NiSequence::AddNamedController(const char* pcObjectName, NiTimeController* pkController)
{
    const std::uint32_t uiIndex = m_kNames.GetSize();
    if (uiIndex >= MAX_PAIRS)
        return 0xFFFFFFFF;
    // Both arrays grow together, even for a null name or controller, because a pair is found by
    // its shared index.
    m_kNames.Add(CopyText(pcObjectName));
    m_kControllers.Add(NiRefPtr<NiTimeController>(pkController));
    return uiIndex;
}

const char* NiSequence::GetObjectNameAt(std::uint32_t uiIndex) const
{
    // The range is tested on the full 32 bits before the cast; otherwise index 65536 would wrap to
    // 0 and answer the first name. Null can also mean a pair that has no name.
    return uiIndex < m_kNames.GetSize() ? m_kNames.GetAt(static_cast<std::uint16_t>(uiIndex)) : nullptr;
}

NiTimeController* NiSequence::GetControllerAt(std::uint32_t uiIndex) const
{
    return uiIndex < m_kControllers.GetSize() ? m_kControllers.GetAt(static_cast<std::uint16_t>(uiIndex)).Get()
                                              : nullptr;
}

void NiSequence::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    NiEngineFree(m_pcName);
    m_pcName = kStream.ReadCString();
    kStream.ReadValue(m_uiLegacyValue);
    // This is the text-key link. ResolveLinks must take the links in the order in which they are
    // read here: text keys first, then one controller for each pair.
    kStream.ReadLinkId();
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    // A pair takes at least a name length and a link.
    if (uiCount > MAX_PAIRS || !kStream.CheckInputHolds(std::uint64_t(uiCount) * 8))
    {
        kStream.SetMalformed();
        return;
    }
    for (std::uint32_t i = 0; i < uiCount && !kStream.IsMalformed(); i++)
    {
        m_kNames.Add(kStream.ReadCString());
        kStream.ReadLinkId();
        // Counts the links really read, since the loop can stop early on malformed input.
        m_uiPendingLinks++;
    }
}

void NiSequence::ResolveLinks(NiObjectStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    m_spTextKeys = kStream.GetNextLinkedObjectAs<NiTextKeyExtraData>();
    for (std::uint32_t i = 0; i < m_uiPendingLinks; i++)
        m_kControllers.Add(NiRefPtr<NiTimeController>(kStream.GetNextLinkedObjectAs<NiTimeController>()));
    // Cleared so that these links are not taken a second time.
    m_uiPendingLinks = 0;
}

bool NiSequence::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    if (m_spTextKeys)
        m_spTextKeys->RegisterWithStream(kStream);
    for (std::uint32_t i = 0; i < m_kControllers.GetSize(); i++)
    {
        // A pair may have no controller, so each one is tested before use.
        if (NiTimeController* pkController = GetControllerAt(i))
            pkController->RegisterWithStream(kStream);
    }
    return true;
}

void NiSequence::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    WriteText(kStream, m_pcName);
    kStream.WriteValue(m_uiLegacyValue);
    kStream.WriteLinkId(m_spTextKeys);
    // The count comes from the names; a pair without a controller still writes a link, which keeps
    // the layout regular.
    const std::uint32_t uiCount = GetCount();
    kStream.WriteValue(uiCount);
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        WriteText(kStream, GetObjectNameAt(i));
        kStream.WriteLinkId(GetControllerAt(i));
    }
}

void NiSequence::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiSequence"));
    pkStrings->Add(NiDebugTextLine("m_pcName", m_pcName));
    pkStrings->Add(NiDebugUIntLine("m_uiCount", GetCount()));
}

void NiSequence::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiObject::VisitHeldLinks(kVisitor);
    for (std::uint32_t i = 0; i < m_kControllers.GetSize(); i++)
    {
        if (NiTimeController* pkController = GetControllerAt(i))
            kVisitor.Visit(pkController);
    }
}

// The names stay, so GetCount answers as before although the controllers are gone.
void NiSequence::DropHeldLinks()
{
    NiObject::DropHeldLinks();
    m_kControllers.RemoveAll();
    m_spTextKeys = nullptr;
}

// --- Legacy sequences ---------------------------------------------------------------------------------------------

NiRefPtr<NiSequence> LegacySequenceFromHelper(NiObjectStream& kStream, std::uint32_t uiIndex, const char* pcName)
{
    if (kStream.GetFileVersion() >= SEQUENCE_OBJECT_VERSION || uiIndex >= kStream.GetObjectCount())
        return nullptr;
    return LegacySequenceFromHelperObject(NiCastTo<NiSequenceStreamHelper>(kStream.GetObjectAt(uiIndex)), pcName);
}

NiRefPtr<NiSequence> LegacySequenceFromHelperObject(NiSequenceStreamHelper* pkHelper, const char* pcName)
{
    if (!pkHelper)
        return nullptr;
    NiRefPtr<NiSequence> spSequence = new NiSequence(pcName ? pcName : pkHelper->GetName().GetString(), 12, 12);

    std::vector<NiExtraData*> kData = ExtraDataInFileOrder(pkHelper);
    for (auto kAt = kData.begin(); kAt != kData.end(); ++kAt)
    {
        if (auto* pkTextKeys = NiCastTo<NiTextKeyExtraData>(*kAt))
        {
            // The sequence takes its own reference here, which keeps the text keys alive when the
            // helper's extra data are removed at the end.
            spSequence->SetLegacyTextKeys(pkTextKeys);
            // Erasing invalidates the loop's iterator, so the loop must end here. Further text
            // keys stay in the list and are treated as data without an object name.
            kData.erase(kAt);
            break;
        }
    }

    // Extra datum j names the object of the j-th controller of the chain. The helper keeps its data (and the
    // data their references) until all are removed below.
    NiRefPtr<NiTimeController> spController = pkHelper->GetControllers();
    // For data in the order text keys, "Arm", "Leg" and a chain c0, c1, the list is now "Arm",
    // "Leg" and the pairs become Arm with c0 and Leg with c1. A datum that is not a string adds a
    // null name but still uses up its controller, so later pairs stay aligned.
    for (NiExtraData* pkExtra : kData)
    {
        // The successor is fetched before SetTarget unlinks the controller, as the way along the
        // chain would be lost afterwards. The counted reference in spController keeps the unlinked
        // controller alive until it is added.
        NiRefPtr<NiTimeController> spNext = spController ? spController->GetNext() : nullptr;
        const auto* pkName = NiCastTo<NiStringExtraData>(pkExtra);
        NiTimeController* pkTaken = NiCastTo<NiTransformController>(spController.Get());
        // Unlinked from the chain and from the helper, which must not stay its target.
        if (pkTaken)
            pkTaken->SetTarget(nullptr);
        spSequence->AddNamedController(pkName ? pkName->GetValue().GetString() : nullptr, pkTaken);
        spController = spNext;
    }
    pkHelper->RemoveAllExtraData();
    return spSequence;
}

NiRefPtr<NiSequence> LegacySequenceFromStream(NiObjectStream& kStream, std::uint32_t uiIndex, const char* pcName)
{
    if (kStream.GetFileVersion() < SEQUENCE_OBJECT_VERSION)
        return LegacySequenceFromHelper(kStream, uiIndex, pcName);
    if (uiIndex >= kStream.GetObjectCount())
        return nullptr;
    // This is the stream's own object and not a copy, so a new name is also seen through the
    // stream.
    NiRefPtr<NiSequence> spSequence = NiCastTo<NiSequence>(kStream.GetObjectAt(uiIndex));
    if (spSequence && pcName)
        spSequence->SetLegacyName(pcName);
    return spSequence;
}

NiRefPtr<NiSequence> LegacySequenceFromFile(const char* pcPath, std::uint32_t uiIndex, const char* pcName)
{
    NiObjectStream kStream;
    if (!pcPath || !kStream.Load(pcPath))
        return nullptr;
    // The local stream ends with this function; the returned reference keeps the sequence alive
    // beyond it.
    return LegacySequenceFromStream(kStream, uiIndex, pcName);
}
