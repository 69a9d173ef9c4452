/*
 * Owns an array of separately allocated texts and supplies the static helpers that copy, free,
 * stream, compare and list such arrays. The instance methods pass their count and array to these
 * helpers, so both members must always describe the same block: FreeTexts relies on the count to
 * reach every text. Replacing the contents frees the old texts first, then stores the new pair.
 */
#include "NiStringsExtraData.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiSafeFormat.h"
#include "NiTArray.h"

#include <cstring>

NiStringsExtraData::NiStringsExtraData() : m_uiSize(0), m_ppcValue(nullptr) {}

NiStringsExtraData::~NiStringsExtraData()
{
    FreeTexts(m_uiSize, m_ppcValue);
}

// The old texts go before the copy is made, so the source must not be this datum's own array. A
// null source just empties the datum and answers true, whatever the count; a failed copy answers
// false.
bool NiStringsExtraData::SetArray(std::uint32_t uiSize, const char* const* ppcValues)
{
    FreeTexts(m_uiSize, m_ppcValue);
    m_uiSize = 0;
    m_ppcValue = nullptr;
    if (!ppcValues || !CopyTexts(uiSize, ppcValues, m_ppcValue))
        return !ppcValues;
    m_uiSize = m_ppcValue ? uiSize : 0;
    return true;
}

bool NiStringsExtraData::CopyTexts(std::uint32_t uiSize, const char* const* ppcSource, char**& ppcCopy)
{
    ppcCopy = nullptr;
    if (uiSize == 0 || !ppcSource)
        return true;
    auto** ppcNew = static_cast<char**>(NiEngineAlloc(std::size_t(uiSize) * sizeof(char*)));
    if (!ppcNew)
        return false;
    // Zeroing marks entries not yet copied as null, so the failure path below can hand the whole
    // array to FreeTexts. If the third of five texts fails, two blocks are freed and three nulls
    // passed.
    std::memset(ppcNew, 0, std::size_t(uiSize) * sizeof(char*));
    for (std::uint32_t i = 0; i < uiSize; i++)
    {
        if (!ppcSource[i])
            continue;
        // The terminator is not in the length, hence the extra byte in both the allocation and the
        // copy.
        const std::size_t uiLength = std::strlen(ppcSource[i]);
        ppcNew[i] = static_cast<char*>(NiEngineAlloc(uiLength + 1));
        if (!ppcNew[i])
        {
            FreeTexts(uiSize, ppcNew);
            return false;
        }
        std::memcpy(ppcNew[i], ppcSource[i], uiLength + 1);
    }
    ppcCopy = ppcNew;
    return true;
}

void NiStringsExtraData::FreeTexts(std::uint32_t uiSize, char** ppcTexts)
{
    if (!ppcTexts)
        return;
    for (std::uint32_t i = 0; i < uiSize; i++)
        NiEngineFree(ppcTexts[i]);
    NiEngineFree(ppcTexts);
}

void NiStringsExtraData::ReadTexts(NiObjectStream& kStream, std::uint32_t& uiSize, char**& ppcTexts)
{
    // Both outputs are cleared without freeing, so the caller must release its old array
    // beforehand.
    uiSize = 0;
    ppcTexts = nullptr;
    std::uint32_t uiCount = 0;
    // The check runs before allocating, so a corrupt count cannot ask for a huge array. The
    // product is 64-bit because a count of 0x40000000 times 4 would wrap to 0 in 32 bits.
    kStream.ReadValue(uiCount);
    // Every text takes at least its 4-byte length.
    if (uiCount == 0 || !kStream.CheckInputHolds(std::uint64_t(uiCount) * 4))
        return;
    auto** ppcNew = static_cast<char**>(NiEngineAlloc(std::size_t(uiCount) * sizeof(char*)));
    if (!ppcNew)
    {
        kStream.SetMalformed();
        return;
    }
    std::memset(ppcNew, 0, std::size_t(uiCount) * sizeof(char*));
    // Reading stops once the stream is malformed; later entries stay null from the zeroing, and
    // the array is still handed over with its full count, so it can be freed normally.
    for (std::uint32_t i = 0; i < uiCount && !kStream.IsMalformed(); i++)
        ppcNew[i] = kStream.ReadCString();
    uiSize = uiCount;
    ppcTexts = ppcNew;
}

void NiStringsExtraData::WriteTexts(NiObjectStream& kStream, std::uint32_t uiSize, const char* const* ppcTexts)
{
    // A null array is written as count 0 whatever uiSize says, keeping the count in step with the
    // texts that follow.
    kStream.WriteValue(ppcTexts ? uiSize : 0u);
    for (std::uint32_t i = 0; ppcTexts && i < uiSize; i++)
        kStream.WriteCString(ppcTexts[i]);
}

bool NiStringsExtraData::TextsEqual(std::uint32_t uiSize, const char* const* ppcA, std::uint32_t uiOtherSize,
                                    const char* const* ppcB)
{
    if (uiSize != uiOtherSize)
        return false;
    for (std::uint32_t i = 0; i < uiSize; i++)
    {
        // A null array counts as all null entries, so it equals an array of the same size holding
        // only nulls.
        const char* pcA = ppcA ? ppcA[i] : nullptr;
        const char* pcB = ppcB ? ppcB[i] : nullptr;
        if (!pcA || !pcB)
        {
            // At least one is null here, so the pointers match only when both are; strcmp never
            // sees a null.
            if (pcA != pcB)
                return false;
        }
        else if (std::strcmp(pcA, pcB) != 0)
        {
            return false;
        }
    }
    return true;
}

void NiStringsExtraData::AddTextLines(NiTArray<char*>* pkStrings, std::uint32_t uiSize, const char* const* ppcTexts)
{
    pkStrings->Add(NiDebugUIntLine("m_uiSize", uiSize));
    for (std::uint32_t i = 0; i < uiSize; i++)
    {
        // The longest label needs 23 bytes: 11 up to the bracket, 10 digits, the closing bracket
        // and the terminator.
        char acLabel[32];
        NiSafeFormat(acLabel, sizeof(acLabel), "m_ppcValue[%u]", i);
        pkStrings->Add(NiDebugTextLine(acLabel, ppcTexts ? ppcTexts[i] : nullptr));
    }
}

NiObject* NiStringsExtraData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiStringsExtraData;
    CopyMembers(pkClone, kCloning);
    pkClone->SetArray(m_uiSize, m_ppcValue);
    return pkClone;
}

void NiStringsExtraData::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraData::ReadFromStream(kStream);
    FreeTexts(m_uiSize, m_ppcValue);
    ReadTexts(kStream, m_uiSize, m_ppcValue);
}

void NiStringsExtraData::WriteToStream(NiObjectStream& kStream)
{
    NiExtraData::WriteToStream(kStream);
    WriteTexts(kStream, m_uiSize, m_ppcValue);
}

bool NiStringsExtraData::EqualsObject(const NiObject* pkObject) const
{
    const NiStringsExtraData* pkOther = NiCastTo<NiStringsExtraData>(pkObject);
    return pkOther && TextsEqual(m_uiSize, m_ppcValue, pkOther->m_uiSize, pkOther->m_ppcValue);
}

void NiStringsExtraData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiStringsExtraData"));
    AddTextLines(pkStrings, m_uiSize, m_ppcValue);
}
