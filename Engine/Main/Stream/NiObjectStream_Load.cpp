// NiObjectStream: reading the header, the tables and the object blocks, and linking the objects.
#include "NiObjectStream.h"
#include "NiObjectStreamInspection.h"

#include "NiByteStream.h"
#include "NiEngineAlloc.h"
#include "NiEngineLockGuard.h"
#include "NiObject.h"
#include "NiObjectGroup.h"
#include "NiSafeFormat.h"

#include <bit>
#include <cstring>
#include <vector>

static_assert(std::endian::native == std::endian::little, "scene file headers are read as host-order values");

namespace
{
// Accepted user versions (a process-wide setting, only 0 in this program).
constexpr std::uint32_t STREAM_MIN_USER_VERSION = 0;
constexpr std::uint32_t STREAM_MAX_USER_VERSION = 0;
} // namespace

// Reads the text line, then version, byte order, user version and object count. A refusal leaves a
// result code and text behind; on success the input is set to the file's byte order for what
// follows.
bool NiObjectStream::ReadHeader()
{
    char acLine[128];
    m_pkInput->ReadLine(acLine, sizeof(acLine));
    if (!std::strstr(acLine, "File Format"))
    {
        SetResult(RESULT_NOT_NIF, "Not a NIF file");
        return false;
    }

    std::uint32_t uiVersion = 0;
    if (!ReadValue(uiVersion))
    {
        SetMalformedResult("the header is cut short");
        return false;
    }
    if (uiVersion < OLDEST_VERSION)
    {
        SetResult(RESULT_VERSION_TOO_OLD, "NIF version is too old.");
        return false;
    }
    if (uiVersion > CURRENT_VERSION)
    {
        SetResult(RESULT_UNKNOWN_VERSION, "Unknown NIF version.");
        return false;
    }
    m_uiFileVersion = uiVersion;

    m_ucEndianRead = 1;
    if (uiVersion >= 0x14000003)
        ReadValue(m_ucEndianRead);
    // The warning goes into the message text while the result code stays RESULT_OK, so a text
    // alone does not mean that the load failed.
    if (m_ucEndianRead != 1)
    {
        // Swapping is allowed in this program; the load goes on with a warning.
        NiSafeFormat(m_acMessage, sizeof(m_acMessage), "Warning: %s has to be endian swapped.\n", m_acFilePath);
    }

    if (uiVersion >= 0x0A000108)
        ReadValue(m_uiUserVersion);
    if (m_uiUserVersion < STREAM_MIN_USER_VERSION)
    {
        SetResult(RESULT_VERSION_TOO_OLD, "NIF user defined version is too old.");
        return false;
    }
    if (m_uiUserVersion > STREAM_MAX_USER_VERSION)
    {
        SetResult(RESULT_UNKNOWN_VERSION, "Unknown NIF user defined version.");
        return false;
    }

    std::uint32_t uiObjectCount = 0;
    ReadValue(uiObjectCount);
    // Every object takes at least a class index (u16), or in old files a class name length (u32).
    const std::uint64_t uiLeast = uiVersion >= 0x05000001 ? 2 : 4;
    if (m_bMalformed || !CheckInputHolds(uiObjectCount * uiLeast))
    {
        SetMalformedResult("the object count exceeds the file");
        return false;
    }
    m_uiHeaderObjectCount = uiObjectCount;

    // The header's numbers are little-endian in every file; from here on the file's own byte order holds.
    m_pkInput->SetEndianSwap(m_ucEndianRead != 1);
    BeginWindow();
    return true;
}

// Makes room for slot uiIndex by doubling, with 1024 as the smallest step and the header's count
// as the ceiling. Filled in order from an empty list, 3000 objects get 1024, then 2048, then 3000
// slots. The answer tells whether the slot exists now.
bool NiObjectStream::GrowObjectList(std::uint32_t uiIndex)
{
    if (uiIndex < m_kObjects.GetAllocatedSize())
        return true;
    // Sized from what was actually read, not from the header's count alone.
    const std::uint32_t uiTotal = m_uiHeaderObjectCount;
    std::uint64_t uiNew = std::uint64_t(m_kObjects.GetAllocatedSize()) * 2;
    if (uiNew < 1024)
        uiNew = 1024;
    if (uiNew > uiTotal)
        uiNew = uiTotal;
    if (uiNew <= uiIndex)
        return false;
    m_kObjects.SetSize(std::uint32_t(uiNew));
    return uiIndex < m_kObjects.GetAllocatedSize();
}

// Needs m_pkInput to be set already. The object list and class table of the previous load go
// before the header is read, but the top-level objects and strings only after it is accepted, so a
// refused header does not make this method drop the old top-level objects.
bool NiObjectStream::LoadObjects()
{
    m_bMalformed = false;
    m_uiResultCode = RESULT_OK;
    m_acMessage[0] = '\0';
    m_uiHeaderObjectCount = 0;
    ClearInspection();
    {
        // The lock comes from a static function and is not tied to one stream, so releases here
        // also exclude those of other streams that take it, such as one loading in the background.
        NiEngineLockGuard kGuard(GetCleanupLock());
        ReleaseObjectList();
    }
    ResetLinkLists();
    DeleteUnusedGroups();
    m_pcCurrentClass = m_acCurrentClass;
    m_kClassNames.RemoveAll();
    m_kClassIndices.RemoveAll();
    m_kClassIndices.SetSize(0);

    if (!ReadHeader())
        return false;

    // Set only now that the object count is known; from here on BackgroundLoadPoll can report real
    // fractions.
    m_uiObjectsRead = 0;
    m_uiObjectsLinked = 0;
    m_uiObjectsPostLinked = 0;
    {
        NiEngineLockGuard kGuard(GetCleanupLock());
        m_kTopObjects.RemoveAll();
        m_kStrings.RemoveAll();
        m_kStrings.SetSize(0);
        m_kObjectSizes.RemoveAll();
        m_kObjectSizes.SetSize(0);
    }
    if (m_bInspect)
    {
        m_pkInspection = new Inspection;
        m_pkInspection->kObjects.reserve(m_uiHeaderObjectCount);
    }

    if (!ReadAndLinkObjects())
    {
        // A failed load hands out nothing; the objects read so far stay in the object list until the next load,
        // each without the links it may have taken from the file (which can close cycles).
        NiEngineLockGuard kGuard(GetCleanupLock());
        m_kTopObjects.RemoveAll();
        DropLinksOfLoadedObjects();
        ResetLinkLists();
        return false;
    }

    // Runs after both link passes, so a callback gets a top-level object whose links are in place.
    for (std::uint32_t i = 0; i < m_kTopObjects.GetSize(); i++)
    {
        NiObject* pkTop = m_kTopObjects.GetAt(i);
        for (std::uint32_t c = 0; c < GetPostLoadCallbackCount(); c++)
        {
            PostLoadCallback pfnCallback = GetPostLoadCallbackAt(c);
            if (pfnCallback)
                pfnCallback(*this, pkTop);
        }
    }

    // Files older than 4.1.0.12, whose scene objects need their flags converted, are refused by the header check.

    if (!m_bInspect)
    {
        // Top-level objects live on through m_kTopObjects, and whatever they reference lives
        // through them; an object that nothing else holds is destroyed here. With inspection on,
        // the list stays so that tools can still read it.
        NiEngineLockGuard kGuard(GetCleanupLock());
        ReleaseObjectList();
        ResetLinkLists();
    }
    DeleteUnusedGroups();
    return true;
}

// Reading only queues link ids; pointers are set once every object that can be a target exists.
// The passes visit objects in the order in which their data was read, because ResolveLinks takes
// ids from one shared queue: an object that takes more or fewer than it queued would shift the
// links of those after it.
bool NiObjectStream::ReadAndLinkObjects()
{
    if (m_uiFileVersion >= 0x05000001 && !ReadClassTable())
        return false;
    if (!ReadSizesStringsGroups())
        return false;
    if (!ReadObjectBlocks())
        return false;
    if (!ReadTopObjects())
        return false;

    const std::uint32_t uiCount = m_kObjects.GetSize();
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        m_uiCurrentObject = i;
        // The counted reference keeps the object alive during the call even if its slot in the
        // list is given to another.
        NiRefPtr<NiObject> spObject = m_kObjects.GetAt(i);
        if (spObject)
            spObject->ResolveLinks(*this);
        m_uiObjectsLinked = i + 1;
        if (m_bMalformed)
        {
            SetMalformedResult("a link does not name an object of the file");
            return false;
        }
    }
    // Stands between the passes because it needs the links in place, and because AfterResolveLinks
    // should not run on a structure that this check refuses.
    if (!CheckLinkedStructure())
        return false;
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        m_uiCurrentObject = i;
        NiRefPtr<NiObject> spObject = m_kObjects.GetAt(i);
        if (spObject)
            spObject->AfterResolveLinks(*this);
        m_uiObjectsPostLinked = i + 1;
        if (m_bMalformed)
        {
            SetMalformedResult("a link does not name an object of the file");
            return false;
        }
    }
    return true;
}

// Reads the class names, then one class index per object, and creates each object at once although
// its data comes later. An object's position in this list is also its slot in m_kObjects.
bool NiObjectStream::ReadClassTable()
{
    std::uint16_t usClassCount = 0;
    ReadValue(usClassCount);
    // Each name takes at least its 4-byte length, so 300 classes need 1200 bytes or more. Checking
    // first keeps a false count from sizing the arrays below.
    if (!CheckInputHolds(std::uint64_t(usClassCount) * 4))
    {
        SetMalformedResult("the class table exceeds the file");
        return false;
    }

    // Holds one factory per class, so that the registry is searched once for each name and not for
    // each object.
    NiTArray<CreateFunction> kFactories(usClassCount, 1);
    m_kClassNames.SetSize(usClassCount);
    for (std::uint16_t i = 0; i < usClassCount; i++)
    {
        char acName[MAX_CLASS_NAME];
        std::uint32_t uiLength = 0;
        if (!ReadLengthText(acName, sizeof(acName), uiLength))
        {
            SetMalformedResult("a class name is too long or cut short");
            return false;
        }
        m_kClassNames.SetAt(i, NiInternedString(acName));
        CreateFunction pfnCreate = GetClassFactory(acName);
        kFactories.SetAt(i, pfnCreate);
        // A missing factory is only recorded here, as the file may mark objects of that class as
        // skippable; the load fails later if an object without the mark needs it.
        if (!pfnCreate)
        {
            m_uiResultCode = RESULT_NO_CREATE_FUNCTION;
            NiSafeFormat(m_acMessage, sizeof(m_acMessage), "%s: cannot find create function.", acName);
        }
    }

    const bool bSkipBit = m_uiFileVersion >= 0x14020005;
    const std::uint32_t uiObjectCount = m_uiHeaderObjectCount;
    std::uint16_t ausChunk[1024];
    for (std::uint32_t i = 0; i < uiObjectCount; i++)
    {
        // Class indices come in chunks: one read call per 1024 objects.
        const std::uint32_t uiInChunk = i % 1024;
        if (uiInChunk == 0)
        {
            const std::uint32_t uiCount = uiObjectCount - i < 1024 ? uiObjectCount - i : 1024;
            if (!ReadArray(ausChunk, uiCount))
            {
                SetMalformedResult("the class indices are cut short");
                return false;
            }
        }
        const std::uint16_t usIndex = ausChunk[uiInChunk];
        const bool bMaySkip = bSkipBit && (usIndex & CLASS_SKIPPABLE_BIT) != 0;
        const std::uint16_t usClass = bSkipBit ? std::uint16_t(usIndex & ~CLASS_SKIPPABLE_BIT) : usIndex;
        if (usClass >= usClassCount)
        {
            SetMalformedResult("a class index lies beyond the class table");
            return false;
        }
        AppendGrowing(m_kClassIndices, usClass);
        if (m_pkInspection)
        {
            InspectedObject kObject;
            kObject.usClassIndex = usClass;
            m_pkInspection->kObjects.push_back(kObject);
        }

        CreateFunction pfnCreate = kFactories.GetAt(usClass);
        NiObject* pkObject = pfnCreate ? pfnCreate() : nullptr;
        if (!pkObject)
        {
            // The slot stays empty, and ReadObjectBlocks later passes over the object's bytes by
            // its recorded size.
            if (bMaySkip)
                continue;
            // True when the factory exists but gave no object; otherwise the text written in the
            // name loop is kept.
            if (m_uiResultCode != RESULT_NO_CREATE_FUNCTION)
            {
                NiSafeFormat(m_acMessage, sizeof(m_acMessage), "%s: cannot find create function.",
                             m_kClassNames.GetAt(usClass).GetString());
                m_uiResultCode = RESULT_NO_CREATE_FUNCTION;
            }
            return false;
        }
        if (!GrowObjectList(i))
        {
            // Taking and dropping a reference destroys the new object, which no list owns yet.
            NiRefPtr<NiObject> spDiscard = pkObject;
            SetMalformedResult("out of memory for the object list");
            return false;
        }
        m_kObjects.SetAt(i, NiRefPtr<NiObject>(pkObject));
    }
    return true;
}

bool NiObjectStream::ReadSizesStringsGroups()
{
    const std::uint32_t uiObjectCount = m_uiHeaderObjectCount;
    if (m_uiFileVersion >= 0x14020005)
    {
        if (!CheckInputHolds(std::uint64_t(uiObjectCount) * 4))
        {
            SetMalformedResult("the object sizes exceed the file");
            return false;
        }
        m_kObjectSizes.SetSize(uiObjectCount);
        // A fixed buffer on the stack replaces a second table of full length: 2500 sizes arrive as
        // 1024, 1024 and 452.
        std::uint32_t auiChunk[1024];
        for (std::uint32_t i = 0; i < uiObjectCount;)
        {
            const std::uint32_t uiCount = uiObjectCount - i < 1024 ? uiObjectCount - i : 1024;
            if (!ReadArray(auiChunk, uiCount))
            {
                SetMalformedResult("the object sizes are cut short");
                return false;
            }
            for (std::uint32_t j = 0; j < uiCount; j++, i++)
                m_kObjectSizes.SetAt(i, auiChunk[j]);
        }
        if (m_pkInspection)
        {
            for (std::uint32_t i = 0; i < uiObjectCount && i < m_pkInspection->kObjects.size(); i++)
                m_pkInspection->kObjects[i].uiSize = m_kObjectSizes.GetAt(i);
        }
    }

    if (m_uiFileVersion >= 0x14010001)
    {
        std::uint32_t uiStringCount = 0;
        std::uint32_t uiLongest = 0;
        ReadValue(uiStringCount);
        ReadValue(uiLongest);
        // The longest length is checked along with the count, because it alone decides the size of
        // the buffer allocated below.
        if (uiStringCount > MAX_STRING_COUNT || !CheckInputHolds(std::uint64_t(uiStringCount) * 4) ||
            !CheckInputHolds(uiLongest))
        {
            SetMalformedResult("the string table exceeds the file or its 65535 entries");
            return false;
        }
        // One buffer serves all strings in turn; the extra byte is for the terminator.
        char* pcBuffer = static_cast<char*>(NiEngineAlloc(std::size_t(uiLongest) + 1));
        if (!pcBuffer)
        {
            SetMalformedResult("out of memory for the string table");
            return false;
        }
        m_kStrings.SetSize(uiStringCount);
        bool bGood = true;
        for (std::uint32_t i = 0; i < uiStringCount && bGood; i++)
        {
            std::uint32_t uiLength = 0;
            bGood = ReadLengthText(pcBuffer, uiLongest + 1, uiLength);
            if (bGood)
                m_kStrings.SetAt(i, NiInternedString(pcBuffer));
        }
        NiEngineFree(pcBuffer);
        if (!bGood)
        {
            SetMalformedResult("a string is longer than the table's longest or cut short");
            return false;
        }
    }

    if (m_uiFileVersion >= 0x05000006)
    {
        std::uint32_t uiGroupCount = 0;
        ReadValue(uiGroupCount);
        if (uiGroupCount > MAX_GROUP_COUNT || !CheckInputHolds(std::uint64_t(uiGroupCount) * 4))
        {
            SetMalformedResult("the group table exceeds the file");
            return false;
        }
        std::vector<std::uint32_t> kSizes(uiGroupCount);
        if (!ReadArray(kSizes.data(), uiGroupCount))
        {
            SetMalformedResult("the group table is cut short");
            return false;
        }
        // Group blocks hold data carved from the object blocks that follow, so together they fit in the rest.
        std::uint64_t uiTotal = 0;
        // The sum is 64 bits wide: at most 65534 sizes below 2^32 stay under 2^48, so it cannot
        // wrap and slip past the check.
        for (std::uint32_t uiSize : kSizes)
            uiTotal += uiSize;
        if (!CheckInputHolds(uiTotal))
        {
            SetMalformedResult("the object groups exceed the file");
            return false;
        }
        for (std::uint32_t uiSize : kSizes)
            m_kGroups.Add(new NiObjectGroup(uiSize));
    }
    return true;
}

// Lets the objects read their data in file order. With a class table they exist already or were
// skipped; in older files each is created here from the name in front of its block.
bool NiObjectStream::ReadObjectBlocks()
{
    const std::uint32_t uiObjectCount = m_uiHeaderObjectCount;
    const bool bClassTable = m_uiFileVersion >= 0x05000001;
    for (std::uint32_t i = 0; i < uiObjectCount; i++)
    {
        m_uiObjectsRead = i;
        m_uiCurrentObject = i;
        // Cleared for each object, so that flags left by one are not taken for those of the next.
        m_usAVObjectLegacyFlags = 0;
        m_usControllerLegacyFlags = 0;
        m_usPropertyLegacyFlags = 0;
        const std::uint32_t uiFirstLink = m_kLinkIds.GetSize();
        const std::uint32_t uiFirstString = m_pkInspection ? std::uint32_t(m_pkInspection->kStrings.size()) : 0;

        // The list's reference may be replaced while the object reads (ReplaceCurrentObject): hold it here.
        NiRefPtr<NiObject> spObject;
        if (bClassTable)
        {
            // An index past the end of the list is treated like an empty slot: ReadClassTable
            // created no object for it.
            spObject = i < m_kObjects.GetSize() ? m_kObjects.GetAt(i).Get() : nullptr;
            // The class table holds the name for the whole load.
            const NiInternedString& kClass = m_kClassNames.GetAt(static_cast<std::uint16_t>(m_kClassIndices.GetAt(i)));
            m_pcCurrentClass = kClass.Exists() ? kClass.GetString() : "";
            if (spObject)
            {
                spObject->ReadFromStream(*this);
            }
            else
            {
                // A skipped object (its class is missing): pass over its recorded size.
                const std::uint32_t uiSize = i < m_kObjectSizes.GetSize() ? m_kObjectSizes.GetAt(i) : 0;
                const std::uint64_t uiBefore = GetInputPosition();
                // Skip takes a signed 32-bit distance, so a size such as 0x80000000 would turn
                // negative; the first test refuses it.
                if (uiSize > 0x7FFFFFFF || !CheckInputHolds(uiSize))
                {
                    SetMalformedResult("an object's size exceeds the file");
                    return false;
                }
                if (m_bWindowActive)
                    m_uiWindowPos += uiSize; // the check above keeps it inside the window
                else
                    m_pkInput->Skip(static_cast<std::int32_t>(uiSize));
                // Comparing positions shows whether the input really moved the whole distance,
                // without relying on an answer from Skip.
                if (GetInputPosition() != uiBefore + uiSize)
                {
                    SetMalformedResult("an object's size exceeds the file");
                    return false;
                }
            }
        }
        else
        {
            spObject = ReadObjectByName();
            if (!spObject)
            {
                // Null has two causes. An unreadable name still needs its result set here; for an
                // unknown class ReadObjectByName has already written code and text. These old
                // files record no sizes, so an unknown class cannot be skipped.
                if (m_bMalformed)
                    SetMalformedResult("a class name is too long or cut short");
                NiEngineLockGuard kGuard(GetCleanupLock());
                ReleaseObjectList();
                return false;
            }
            if (m_pkInspection)
            {
                InspectedObject kObject;
                kObject.usClassIndex = m_kClassIndices.GetAt(i);
                m_pkInspection->kObjects.push_back(kObject);
            }
            if (!GrowObjectList(i))
            {
                SetMalformedResult("out of memory for the object list");
                return false;
            }
            // Stored before the object reads, since ReplaceCurrentObject may put another into this
            // slot during the read.
            m_kObjects.SetAt(i, spObject);
            spObject->ReadFromStream(*this);
        }

        if (m_pkInspection && i < m_pkInspection->kObjects.size())
        {
            InspectedObject& kObject = m_pkInspection->kObjects[i];
            // The links of this object are those added while it was reading: with 40 ids queued
            // before and 43 after, the first is 40 and the count 3.
            kObject.uiFirstLink = uiFirstLink;
            kObject.uiLinkCount = m_kLinkIds.GetSize() - uiFirstLink;
            kObject.uiFirstString = uiFirstString;
        }
        // Tested once per object: after a failed read an override runs on with zeroed values until
        // it returns, so overrides must cope with zeros.
        if (m_bMalformed)
        {
            SetMalformedResult("an object's data is cut short or out of range");
            return false;
        }
    }
    m_uiObjectsRead = uiObjectCount;
    return true;
}

// Reads a class name and creates the object, or gives null when the name is unreadable or has no
// factory. The caller must take a reference to the result.
NiObject* NiObjectStream::ReadObjectByName()
{
    char acName[MAX_CLASS_NAME];
    std::uint32_t uiLength = 0;
    if (!ReadLengthText(acName, sizeof(acName), uiLength))
        return nullptr;
    NiSafeFormat(m_acCurrentClass, sizeof(m_acCurrentClass), "%s", acName);
    m_pcCurrentClass = m_acCurrentClass;

    // Old files name the class per block; the names still form a class table for the read-back.
    std::uint16_t usClass = 0;
    // Finds the name's index or adds the name at the end: blocks of classes A, B, A give the table
    // A, B and the indices 0, 1, 0. Adding stops at 0x7FFF names, which keeps an index within 15
    // bits.
    while (usClass < m_kClassNames.GetSize() && m_kClassNames.GetAt(usClass) != acName)
        usClass++;
    if (usClass == m_kClassNames.GetSize() && usClass < 0x7FFF)
        m_kClassNames.Add(NiInternedString(acName));
    // Appended before the object is created, because ReadObjectBlocks reads this entry back for
    // the inspection data.
    AppendGrowing(m_kClassIndices, usClass);

    NiObject* pkObject = CreateObjectByName(acName);
    if (!pkObject)
    {
        m_uiResultCode = RESULT_NO_CREATE_FUNCTION;
        NiSafeFormat(m_acMessage, sizeof(m_acMessage), "%s: cannot find create function.", acName);
    }
    return pkObject;
}

// Reads the list that closes the file and turns its ids into objects directly, without the link
// queue, as the objects exist by now. The references taken here keep the scene alive once the
// object list is released.
bool NiObjectStream::ReadTopObjects()
{
    std::uint32_t uiCount = 0;
    ReadValue(uiCount);
    if (!CheckInputHolds(std::uint64_t(uiCount) * 4))
    {
        SetMalformedResult("the top-level list exceeds the file");
        return false;
    }
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        std::uint32_t uiLinkId = NULL_LINK_ID;
        ReadValue(uiLinkId);
        NiObject* pkObject = ObjectForLink(uiLinkId);
        // The flag is tested and not the pointer: a short read leaves id 0, which could name a
        // real object.
        if (m_bMalformed)
        {
            SetMalformedResult("a top-level link does not name an object of the file");
            return false;
        }
        InsertTopObject(pkObject);
        if (m_pkInspection)
            m_pkInspection->kTopLinks.push_back(uiLinkId);
    }
    return true;
}
