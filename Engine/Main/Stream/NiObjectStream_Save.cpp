// NiObjectStream: registering and writing objects in the 20.2.0.7 layout.
#include "NiObjectStream.h"

#include "NiByteStream.h"
#include "NiEngineLockGuard.h"
#include "NiObject.h"
#include "NiObjectGroup.h"
#include "NiTStringMap.h"

#include <cstring>
#include <vector>

bool NiObjectStream::WriteHeader()
{
    // The header's numbers are little-endian in every file; the byte order chosen applies after them.
    m_pkOutput->SetEndianSwap(false);
    // 39 bytes are the text with its newline, without the terminating zero.
    WriteRaw("Korvinth File Format, Version 20.2.0.7\n", 39, 1);
    WriteValue(CURRENT_VERSION);
    WriteValue(m_ucEndianWrite);
    WriteValue(m_uiUserVersion);
    WriteValue(m_kObjects.GetSize());
    // From here on the chosen order holds for every later write of the save; a m_ucEndianWrite of
    // 1 means no swapping.
    m_pkOutput->SetEndianSwap(m_ucEndianWrite != 1);
    return !m_bWriteFailed;
}

// Must run before anything is written, because the object and string counts are read after it.
// Null entries are passed over here, but WriteTopObjects still writes a link for them, so the
// count and positions of the top objects stay the same.
bool NiObjectStream::RegisterTopObjects()
{
    for (std::uint32_t i = 0; i < m_kTopObjects.GetSize(); i++)
    {
        NiObject* pkObject = m_kTopObjects.GetAt(i);
        if (pkObject)
            pkObject->RegisterWithStream(*this);
    }
    return true;
}

bool NiObjectStream::WriteTopObjects()
{
    WriteValue(m_kTopObjects.GetSize());
    for (std::uint32_t i = 0; i < m_kTopObjects.GetSize(); i++)
        WriteLinkId(m_kTopObjects.GetAt(i));
    return !m_bWriteFailed;
}

void NiObjectStream::ForgetSaveState()
{
    {
        // The cleanup lock covers just the release of the objects; the two maps are cleared after
        // it is let go.
        NiEngineLockGuard kGuard(GetCleanupLock());
        ReleaseObjectList();
    }
    m_kSaveMap.RemoveAll();
    m_kStringIndex.RemoveAll();
}

// Three objects of classes A, B, A give the names A, B and the indices 0, 1, 0. An object that can
// be skipped on load also has CLASS_SKIPPABLE_BIT set in its own entry, so two objects of one
// class may differ in that bit.
void NiObjectStream::WriteClassTable(std::uint32_t uiCount)
{
    // Class names in order of first appearance, then one class index per object.
    NiTStringPointerMap<std::uint32_t> kClassIndex(59);
    NiTArray<const char*> kClassNames(0, 16);
    std::vector<std::uint16_t> kObjectClasses(uiCount);
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        NiObject* pkObject = m_kObjects.GetAt(i);
        const char* pcName = pkObject->GetStreamTypeRecord()->GetName();
        std::uint32_t uiClass = 0;
        if (!kClassIndex.GetAt(pcName, uiClass))
        {
            uiClass = kClassNames.GetSize();
            // The index shares its 16 bits with the skippable flag and must stay below it. After
            // the break the remaining entries stay 0 and the table is still written, but the
            // failure flag makes SaveObjects return false.
            if (uiClass >= CLASS_SKIPPABLE_BIT)
            {
                m_bWriteFailed = true;
                break;
            }
            kClassNames.Add(pcName);
            kClassIndex.SetAt(pcName, uiClass);
        }
        kObjectClasses[i] =
            static_cast<std::uint16_t>(uiClass | (pkObject->CanSkipOnLoad() ? CLASS_SKIPPABLE_BIT : 0));
    }
    WriteValue(static_cast<std::uint16_t>(kClassNames.GetSize()));
    for (std::uint16_t i = 0; i < kClassNames.GetSize(); i++)
        WriteCString(kClassNames.GetAt(i));
    WriteArray(kObjectClasses.data(), uiCount);
}

// Writes the count, the longest length, then the strings: "a" and "head" give 2, 4 and the two
// texts. An empty table gives 0 and 0.
void NiObjectStream::WriteStringTable()
{
    std::uint32_t uiLongest = 0;
    for (std::uint32_t i = 0; i < m_kStrings.GetSize(); i++)
    {
        const std::uint32_t uiLength = m_kStrings.GetAt(i).GetLength();
        if (uiLength > uiLongest)
            uiLongest = uiLength;
    }
    WriteValue(m_kStrings.GetSize());
    WriteValue(uiLongest);
    for (std::uint32_t i = 0; i < m_kStrings.GetSize(); i++)
        WriteCString(m_kStrings.GetAt(i).GetString());
}

void NiObjectStream::WriteGroupSizes(std::uint32_t uiCount)
{
    // Indices from 1 in order of first use; each size adds up its objects' block sizes (kept here, so that a live
    // group's own size is not touched).
    std::vector<std::uint32_t> kGroupSizes(1, 0);
    // Entry 0 of kGroupSizes stands beside the null entry at index 0 of m_kGroups, so one index
    // serves both lists. Blocks of 100 in group A, 40 without a group, 60 in A and 8 in B write
    // the count 2, then 160 and 8.
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        NiObject* pkObject = m_kObjects.GetAt(i);
        NiObjectGroup* pkGroup = pkObject->GetObjectGroup();
        if (!pkGroup)
            continue;
        std::uint32_t uiGroup = GetGroupIndex(pkGroup);
        if (uiGroup == 0)
        {
            // The size includes the null entry, so this is true once MAX_GROUP_COUNT real groups
            // are listed.
            if (m_kGroups.GetSize() > MAX_GROUP_COUNT)
            {
                m_bWriteFailed = true;
                continue;
            }
            uiGroup = m_kGroups.Add(pkGroup);
            kGroupSizes.push_back(0);
        }
        kGroupSizes[uiGroup] += pkObject->GetBlockAllocSize();
    }
    WriteValue(static_cast<std::uint32_t>(kGroupSizes.size() - 1));
    WriteArray(kGroupSizes.data() + 1, static_cast<std::uint32_t>(kGroupSizes.size() - 1));
}

void NiObjectStream::WriteObjectBlocks(std::uint32_t uiCount)
{
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        // A block's size is the distance the output position moves: from 500 to 620 is 120 bytes.
        const std::uint32_t uiStart = m_pkOutput->GetPosition();
        m_kObjects.GetAt(i)->WriteToStream(*this);
        m_kObjectSizes.SetAt(i, m_pkOutput->GetPosition() - uiStart);
    }
}

void NiObjectStream::FillObjectSizes(std::uint32_t uiSizesPosition, std::uint32_t uiCount)
{
    // Back to the size table (a relative move) to fill it in, then forward to the end again.
    const std::uint32_t uiEnd = m_pkOutput->GetPosition();
    // Worked out in 64 bits, since the difference of two unsigned positions is negative here and
    // may not fit the 32-bit move that Skip takes. With the table at 1000 and the end at 5000 this
    // is -4000; three sizes take 12 bytes, so the move forward is 3988.
    const std::int64_t iBack = std::int64_t(uiSizesPosition) - std::int64_t(uiEnd);
    if (iBack < INT32_MIN)
    {
        m_bWriteFailed = true;
        return;
    }
    if (uiCount == 0)
        return;
    m_pkOutput->Skip(static_cast<std::int32_t>(iBack));
    std::vector<std::uint32_t> kSizes(uiCount);
    for (std::uint32_t i = 0; i < uiCount; i++)
        kSizes[i] = m_kObjectSizes.GetAt(i);
    WriteArray(kSizes.data(), uiCount);
    const std::uint32_t uiNow = m_pkOutput->GetPosition();
    if (uiNow != uiEnd)
        m_pkOutput->Skip(static_cast<std::int32_t>(std::int64_t(uiEnd) - std::int64_t(uiNow)));
}

// Registers everything first, because the header and tables need the final counts, then writes the
// parts in file order and returns to fill in the block sizes. The steps' own return values are not
// used: a failure on the way sets m_bWriteFailed, the rest still runs, and the last line reports
// it.
bool NiObjectStream::SaveObjects()
{
    m_bWriteFailed = false;
    m_uiFileVersion = CURRENT_VERSION;
    m_uiUserVersion = 0;
    // Clears what an earlier save or load left, so that registration starts from empty lists.
    ForgetSaveState();
    {
        NiEngineLockGuard kGuard(GetCleanupLock());
        m_kStrings.RemoveAll();
        m_kStrings.SetSize(0);
    }
    DeleteUnusedGroups();

    RegisterTopObjects();

    // What the reader would refuse is not written: the save fails before the first byte.
    if (m_kStrings.GetSize() > MAX_STRING_COUNT)
    {
        SetResult(RESULT_MALFORMED, "Cannot save: the scene holds more than 65535 different strings.");
        m_bWriteFailed = true;
        ForgetSaveState();
        return false;
    }

    // Taken once, after registration; the class, size and block passes all use this count, so
    // their entries match by index.
    const std::uint32_t uiCount = m_kObjects.GetSize();
    m_kObjectSizes.RemoveAll();
    // Gives WriteObjectBlocks a slot for each object's size.
    m_kObjectSizes.SetSize(uiCount);
    WriteHeader();
    WriteClassTable(uiCount);

    // Object sizes: zeros now, the real sizes once the blocks are written.
    const std::uint32_t uiSizesPosition = m_pkOutput->GetPosition();
    {
        std::vector<std::uint32_t> kZeros(uiCount, 0);
        WriteArray(kZeros.data(), uiCount);
    }

    WriteStringTable();
    WriteGroupSizes(uiCount);
    WriteObjectBlocks(uiCount);
    WriteTopObjects();
    FillObjectSizes(uiSizesPosition, uiCount);

    // The groups belong to the saved objects: forget them without deleting.
    m_kGroups.RemoveAll();
    // Puts the null entry back at index 0, which WriteGroupSizes reads as "not listed yet"; the
    // next real group gets index 1.
    m_kGroups.Add(nullptr);
    ForgetSaveState();
    m_pkOutput->SetEndianSwap(false);
    return !m_bWriteFailed;
}
