/*
 * Runs loads and saves of object files from a byte stream, a memory block or a path, and supplies
 * the primitives that read and write values, strings, links and groups. Every load sets its source
 * with BeginInput, calls LoadObjects and then drops the input pointer; saving does the same with
 * the output pointer around SaveObjects. A failed or implausible read raises m_bMalformed, after
 * which raw reads deliver zeros and report failure. Link ids and counts are queued in reading
 * order and later taken out in that same order, so both passes over an object must agree. When
 * saving, objects and strings must be registered before their indices can be written.
 */
#include "NiObjectStream.h"
#include "NiObjectStreamInspection.h"

#include "NiByteStream.h"
#include "NiEngineAlloc.h"
#include "NiEngineFile.h"
#include "NiEngineLock.h"
#include "NiEngineLockGuard.h"
#include "NiMemStream.h"
#include "NiObject.h"
#include "NiObjectGroup.h"
#include "NiPathUtil.h"
#include "NiSafeFormat.h"
#include "NiSearchPath.h"
#include "NiSemaphore.h"
#include "NiTexturePalette.h"
#include "NiThread.h"
#include "NiThreadProcedure.h"

#include <cstdlib>
#include <cstring>
#include <vector>

NiObjectStream::NiObjectStream()
    : m_kGroups(0, 1), m_uiFileVersion(CURRENT_VERSION), m_uiUserVersion(0), m_ucEndianWrite(1), m_ucEndianRead(1),
      m_pkSearchPath(new NiSearchPath), m_kObjects(0, 1024), m_kObjectSizes(0, 1), m_kTopObjects(0, 1),
      m_kStrings(0, 128), m_kStringIndex(SAVE_HASH_SIZE), m_pkInput(nullptr), m_pkOutput(nullptr), m_uiInputEnd(0),
      m_bInputSizeKnown(false), m_bMalformed(false), m_bWriteFailed(false), m_uiLinkIdPos(0), m_uiLinkCountPos(0),
      m_kSaveMap(SAVE_HASH_SIZE), m_spTexturePalette(new NiTexturePalette(false)), m_uiBackgroundState(IDLE),
      m_bBackgroundResult(false), m_uiObjectsRead(0), m_uiObjectsLinked(0), m_uiObjectsPostLinked(0),
      m_iFinishedLoads(0), m_pkSemaphore(new NiSemaphore(0, 1)), m_pkThread(nullptr), m_pkProcedure(nullptr),
      m_uiPriority(NiThread::BELOW_NORMAL), m_uiProcessor(0xFFFFFFFF), m_uiAffinityMask(0xFFFFFFFF),
      m_uiResultCode(RESULT_OK), m_uiHeaderObjectCount(0), m_uiCurrentObject(0), m_bInspect(false),
      m_pkInspection(nullptr)
{
    m_acFilePath[0] = '\0';
    m_acMessage[0] = '\0';
    m_acCurrentClass[0] = '\0';
    // Slot 0 is a null placeholder, so group index 0 can mean "no group" and real groups start at
    // 1.
    m_kGroups.Add(nullptr);
}

NiObjectStream::~NiObjectStream()
{
    // A background load still running finishes before the stream goes (deleting the thread waits for it).
    delete m_pkThread;
    m_pkThread = nullptr;

    delete m_pkInput;
    m_pkInput = nullptr;
    delete m_pkOutput;
    m_pkOutput = nullptr;

    {
        // Releasing the references can destroy objects, so it happens under the lock that all
        // streams share.
        NiEngineLockGuard kGuard(GetCleanupLock());
        m_kTopObjects.RemoveAll();
        ReleaseObjectList();
        m_kStrings.RemoveAll();
        m_kObjectSizes.RemoveAll();
    }
    DeleteUnusedGroups();
    ClearInspection();
    m_spTexturePalette = nullptr;
    // These go after the thread, so a background load that was still running has ended before they
    // disappear.
    delete m_pkSearchPath;
    delete m_pkProcedure;
    delete m_pkSemaphore;
}

// One lock for all streams, created on the first call; the language makes that initialisation
// thread-safe.
NiEngineLock& NiObjectStream::GetCleanupLock()
{
    static NiEngineLock s_kCleanupLock;
    return s_kCleanupLock;
}

std::uint32_t NiObjectStream::ParseVersionString(const char* pcVersion)
{
    if (!pcVersion)
        return 0;
    char acText[16];
    std::size_t uiLength = std::strlen(pcVersion);
    if (uiLength > 15)
        uiLength = 15;
    std::memcpy(acText, pcVersion, uiLength);
    acText[uiLength] = '\0';

    std::uint32_t uiVersion = 0;
    int iShift = 24;
    char* pcPart = acText;
    while (pcPart && iShift >= 0)
    {
        char* pcDot = std::strchr(pcPart, '.');
        // The dot is overwritten to end the part for atoi, which is why the function works on a
        // copy.
        if (pcDot)
            *pcDot = '\0';
        // Only the low 8 bits of a part are kept, so it cannot spill into its neighbour: 256
        // becomes 0.
        uiVersion |= (static_cast<std::uint32_t>(std::atoi(pcPart)) & 0xFF) << iShift;
        iShift -= 8;
        pcPart = pcDot ? pcDot + 1 : nullptr;
    }
    return uiVersion;
}

void NiObjectStream::SetResult(std::uint32_t uiCode, const char* pcMessage)
{
    m_uiResultCode = uiCode;
    // The message goes through "%s", so a percent sign in it is not taken as a format.
    NiSafeFormat(m_acMessage, sizeof(m_acMessage), "%s", pcMessage);
}

// Besides raising the flag, as SetMalformed does, this records the result code and a message
// naming what was wrong.
void NiObjectStream::SetMalformedResult(const char* pcWhat)
{
    m_bMalformed = true;
    m_uiResultCode = RESULT_MALFORMED;
    NiSafeFormat(m_acMessage, sizeof(m_acMessage), "Malformed NIF file: %s.", pcWhat);
}

void NiObjectStream::SetPath(const char* pcPath)
{
    // The path may be this stream's own (a background load passes it back in).
    char acCopy[MAX_PATH_LENGTH];
    NiSafeFormat(acCopy, sizeof(acCopy), "%s", pcPath ? pcPath : "");
    std::memcpy(m_acFilePath, acCopy, sizeof(acCopy));
    NiPathUtil::NormalizeSeparators(m_acFilePath);
    // The search path gets the path only after its separators are normalised, so both hold the
    // same form.
    m_pkSearchPath->SetReferencePath(m_acFilePath);
}

bool NiObjectStream::Load(NiByteStream* pkStream)
{
    if (!pkStream || !pkStream->IsOpen())
        return false;
    // Counts and sizes from the file are checked against what the stream still holds, when it can tell.
    const std::uint64_t uiRemaining = pkStream->GetRemainingBytes();
    BeginInput(pkStream, uiRemaining == NiByteStream::UNKNOWN_REMAINING ? 0 : uiRemaining);
    // Must follow BeginInput, which marks the size as known. For a stream that cannot tell,
    // CheckInputHolds then ignores the end position and falls back to a fixed limit.
    m_bInputSizeKnown = uiRemaining != NiByteStream::UNKNOWN_REMAINING;
    bool bResult = LoadObjects();
    m_pkInput = nullptr;
    return bResult;
}

bool NiObjectStream::Load(const void* pvData, std::uint32_t uiSize)
{
    NiMemStream kMemory(pvData, uiSize);
    BeginInput(&kMemory, uiSize);
    // Offers the block as a window, so that once BeginWindow has run ReadRaw copies straight from
    // it instead of going through the memory stream. With null data the pointer stays null and the
    // window is never activated.
    m_pucWindow = static_cast<const std::uint8_t*>(pvData);
    m_uiWindowSize = pvData ? uiSize : 0;
    bool bResult = LoadObjects();
    EndWindow();
    // The memory stream is a local object, so the pointer to it must not outlive this call.
    m_pkInput = nullptr;
    return bResult;
}

// The return value only says whether the file was handled here; the outcome of the load itself is
// in bResult. After false the file position may have moved, so the caller has to seek back before
// it streams the file.
bool NiObjectStream::LoadWholeFile(NiByteStream* pkFile, std::uint32_t uiSize, bool& bResult)
{
    // Read with one call into one block, the bytes of the arrays are copied once more, straight into the
    // objects. A file that cannot be held or read whole is not loaded here (false).
    auto* pucData = static_cast<std::uint8_t*>(NiEngineAlloc(uiSize));
    if (!pucData)
        return false;
    if (pkFile->Read(pucData, uiSize, 1) != uiSize)
    {
        NiEngineFree(pucData);
        return false;
    }
    NiMemStream kMemory(pucData, uiSize);
    BeginInput(&kMemory, uiSize);
    m_pucWindow = pucData;
    m_uiWindowSize = uiSize;
    bResult = LoadObjects();
    // The window points into the block, so it is closed before the block is freed.
    EndWindow();
    m_pkInput = nullptr;
    NiEngineFree(pucData);
    return true;
}

bool NiObjectStream::Load(const char* pcPath)
{
    SetPath(pcPath);
    NiEngineFile* pkFile = NiEngineFile::Create(m_acFilePath, NiEngineFile::READ_ONLY, 32768);
    if (!pkFile || !pkFile->IsOpen())
    {
        delete pkFile;
        SetResult(RESULT_CANNOT_OPEN, "Cannot open file.");
        return false;
    }
    const std::uint32_t uiSize = pkFile->GetFileSize();
    bool bResult = false;
    // Taken in one block only if the file is not empty, is within the limit and has all its bytes
    // still ahead of the read position. Anything else is streamed.
    if (uiSize > 0 && uiSize <= WHOLE_FILE_LIMIT && pkFile->GetRemainingBytes() == uiSize)
    {
        if (LoadWholeFile(pkFile, uiSize, bResult))
        {
            delete pkFile;
            return bResult;
        }
        // Not read whole: streamed from its start instead.
        if (!pkFile->Seek(0, SEEK_SET))
        {
            delete pkFile;
            SetResult(RESULT_CANNOT_OPEN, "Cannot open file.");
            return false;
        }
    }
    BeginInput(pkFile, uiSize);
    bResult = LoadObjects();
    m_pkInput = nullptr;
    delete pkFile;
    return bResult;
}

// The end is stored as an absolute position: a stream standing at 100 with 400 bytes left ends at
// 500. The sum is made in 64 bits so that it does not wrap at 4 GB.
void NiObjectStream::BeginInput(NiByteStream* pkStream, std::uint64_t uiKnownSize)
{
    m_pkInput = pkStream;
    m_bInputSizeKnown = true;
    m_uiInputEnd = std::uint64_t(pkStream->GetPosition()) + uiKnownSize;
}

bool NiObjectStream::Save(NiByteStream* pkStream)
{
    if (!pkStream || !pkStream->IsOpen())
        return false;
    m_pkOutput = pkStream;
    bool bResult = SaveObjects();
    m_pkOutput = nullptr;
    return bResult;
}

// On success the caller takes over the buffer detached from the local memory stream. The outputs
// are cleared first, so a failed save leaves null and 0.
bool NiObjectStream::Save(void*& pvData, std::uint32_t& uiSize)
{
    pvData = nullptr;
    uiSize = 0;
    NiMemStream kMemory;
    if (!Save(&kMemory))
        return false;
    uiSize = kMemory.GetSize();
    pvData = kMemory.DetachBuffer();
    return pvData != nullptr;
}

bool NiObjectStream::Save(const char* pcPath)
{
    SetPath(pcPath);
    NiEngineFile* pkFile = NiEngineFile::Create(m_acFilePath, NiEngineFile::WRITE_ONLY, 32768);
    if (!pkFile || !pkFile->IsOpen())
    {
        delete pkFile;
        return false;
    }
    bool bResult = Save(pkFile);
    // A write that fails on the final flush fails the save as well.
    if (!pkFile->Flush())
        bResult = false;
    delete pkFile;
    return bResult;
}

void NiObjectStream::InsertTopObject(NiObject* pkObject)
{
    // The list holds a counted reference, so the object stays alive at least until it is removed
    // from the list.
    AppendGrowing(m_kTopObjects, NiRefPtr<NiObject>(pkObject));
}

NiObject* NiObjectStream::GetObjectAt(std::uint32_t uiIndex) const
{
    return uiIndex < m_kTopObjects.GetSize() ? m_kTopObjects.GetAt(uiIndex).Get() : nullptr;
}

void NiObjectStream::RemoveAllObjects()
{
    // Only the top-level references are dropped here; the list of loaded objects keeps its own.
    // Dropping the last reference destroys an object, hence the lock.
    NiEngineLockGuard kGuard(GetCleanupLock());
    m_kTopObjects.RemoveAll();
}

NiTexturePalette* NiObjectStream::GetTexturePalette() const
{
    return m_spTexturePalette;
}

NiTexture* NiObjectStream::GetTexture(const char* pcName, NiTexture* pkRequester)
{
    return m_spTexturePalette ? m_spTexturePalette->GetTexture(pcName, pkRequester) : nullptr;
}

void NiObjectStream::SetTexture(const char* pcName, NiTexture* pkTexture)
{
    if (m_spTexturePalette)
        m_spTexturePalette->SetTexture(pcName, pkTexture);
}

// --- Reading helpers -----------------------------------------------------------------------------------------

bool NiObjectStream::ReadRaw(void* pvDest, std::uint64_t uiBytes, std::uint32_t uiComponentSize)
{
    // An empty read leaves the destination alone and just reports whether the input is still good.
    if (uiBytes == 0)
        return !m_bMalformed;
    if (m_bMalformed || !m_pkInput || uiBytes > 0xFFFFFFFFu)
    {
        m_bMalformed = true;
        // The destination is zeroed so that callers who ignore the result do not work on
        // uninitialised memory. A request beyond 32 bits is refused without touching the
        // destination.
        if (uiBytes <= 0xFFFFFFFFu)
            std::memset(pvDest, 0, std::size_t(uiBytes));
        return false;
    }
    std::uint32_t uiRead;
    if (m_bWindowActive)
    {
        // Cannot wrap: BeginWindow accepts only a position inside the window, and each read
        // advances by no more than what is left.
        const std::uint32_t uiLeft = m_uiWindowSize - m_uiWindowPos;
        uiRead = uiBytes < uiLeft ? std::uint32_t(uiBytes) : uiLeft;
        std::memcpy(pvDest, m_pucWindow + m_uiWindowPos, uiRead);
        m_uiWindowPos += uiRead;
        // The window holds the bytes as they are in the file, so the swap that the stream would
        // otherwise do has to be done here, in units of the component size.
        if (!m_bWindowPlain)
            NiSwapComponents(pvDest, uiRead, &uiComponentSize, 1);
    }
    else
    {
        uiRead = m_pkInput->Read(pvDest, std::uint32_t(uiBytes), uiComponentSize);
    }
    if (uiRead == uiBytes)
        return true;
    // Zeroes just the part that did not arrive: with 10 bytes wanted and 6 read, the last 4 become
    // 0.
    std::memset(static_cast<std::uint8_t*>(pvDest) + uiRead, 0, std::size_t(uiBytes - uiRead));
    m_bMalformed = true;
    return false;
}

// Returns a block that the caller owns and frees with NiEngineFree. Null can mean a count of 0 as
// well as a failure; only a failure marks the input malformed.
float* NiObjectStream::ReadNewFloatArray(std::uint64_t uiFloats)
{
    // The count is checked before allocating, so a corrupt one cannot request far more memory than
    // the input could fill.
    if (uiFloats == 0 || !CheckInputHolds(uiFloats * sizeof(float)))
        return nullptr;
    auto* pfValues = static_cast<float*>(NiEngineAlloc(static_cast<std::size_t>(uiFloats * sizeof(float))));
    if (!pfValues)
    {
        SetMalformed();
        return nullptr;
    }
    if (!ReadArray(pfValues, static_cast<std::uint32_t>(uiFloats)))
    {
        NiEngineFree(pfValues);
        SetMalformed();
        return nullptr;
    }
    return pfValues;
}

// Tests whether the input can still supply uiBytes without consuming anything, and marks it
// malformed if not. With the end at 500 and the position at 480, 20 bytes pass and 21 fail.
bool NiObjectStream::CheckInputHolds(std::uint64_t uiBytes)
{
    if (m_bMalformed || !m_pkInput)
    {
        m_bMalformed = true;
        return false;
    }
    std::uint64_t uiLeft = UNKNOWN_INPUT_LIMIT;
    if (m_bInputSizeKnown)
    {
        const std::uint64_t uiPosition = GetInputPosition();
        // A position at or past the end counts as nothing left; a plain subtraction would wrap to
        // a huge number.
        uiLeft = uiPosition < m_uiInputEnd ? m_uiInputEnd - uiPosition : 0;
    }
    if (uiBytes <= uiLeft)
        return true;
    m_bMalformed = true;
    return false;
}

void NiObjectStream::BeginWindow()
{
    // The memory stream over the block starts at the block's first byte: its position is the window's.
    if (!m_pucWindow || !m_pkInput || m_pkInput->GetPosition() > m_uiWindowSize)
        return;
    // The window carries on where the stream stands. From here on ReadRaw moves only m_uiWindowPos
    // and the stream's own position stays put, so the position must be asked for through
    // GetInputPosition.
    m_uiWindowPos = m_pkInput->GetPosition();
    m_bWindowActive = true;
    // Sampled once, so the stream's byte order has to be set before the window begins.
    m_bWindowPlain = !m_pkInput->GetEndianSwap();
}

void NiObjectStream::EndWindow()
{
    m_pucWindow = nullptr;
    m_uiWindowSize = 0;
    m_uiWindowPos = 0;
    m_bWindowActive = false;
    m_bWindowPlain = false;
}

// Without an active window the input pointer must not be null; CheckInputHolds tests it before
// calling.
std::uint64_t NiObjectStream::GetInputPosition() const
{
    return m_bWindowActive ? m_uiWindowPos : m_pkInput->GetPosition();
}

void NiObjectStream::SetMalformed()
{
    m_bMalformed = true;
}

bool NiObjectStream::ReadBool(bool& bValue)
{
    std::uint8_t ucValue = 0;
    bool bRead = ReadValue(ucValue);
    // Any nonzero byte counts as true, and a value is stored even when the read fails.
    bValue = ucValue != 0;
    return bRead;
}

bool NiObjectStream::ReadLengthText(char* pcBuffer, std::uint32_t uiBufferSize, std::uint32_t& uiLength)
{
    pcBuffer[0] = '\0';
    if (!ReadValue(uiLength))
        return false;
    // A length equal to the buffer size is refused too, since the terminator needs a byte: a
    // buffer of 16 takes at most 15 characters.
    if (uiLength >= uiBufferSize)
    {
        m_bMalformed = true;
        return false;
    }
    // After a short read the buffer keeps the characters that arrived, ended by the zeros ReadRaw
    // fills in.
    if (!ReadRaw(pcBuffer, uiLength, 1))
        return false;
    pcBuffer[uiLength] = '\0';
    return true;
}

NiObject* NiObjectStream::ObjectForLink(std::uint32_t uiLinkId)
{
    if (uiLinkId == NULL_LINK_ID)
        return nullptr;
    // An id outside the header's object count is malformed, while one inside it whose object does
    // not exist is merely null. With a count of 10 and 5 objects so far, id 12 marks the input
    // malformed and id 7 gives null.
    if (uiLinkId >= m_uiHeaderObjectCount.load(std::memory_order_relaxed))
    {
        m_bMalformed = true;
        return nullptr;
    }
    // Objects not created (yet, or skipped) resolve to null.
    return uiLinkId < m_kObjects.GetSize() ? m_kObjects.GetAt(uiLinkId).Get() : nullptr;
}

// Queues the id for GetNextLinkedObject and returns the queue's new length, which is one past the
// index of this id. A failed read still queues a null id, so the entries after it keep their
// places.
std::uint32_t NiObjectStream::ReadLinkId()
{
    std::uint32_t uiLinkId = NULL_LINK_ID;
    if (!ReadValue(uiLinkId))
        uiLinkId = NULL_LINK_ID;
    AppendGrowing(m_kLinkIds, uiLinkId);
    return m_kLinkIds.GetSize();
}

void NiObjectStream::ReadLinkIdList()
{
    std::uint32_t uiCount = 0;
    ReadValue(uiCount);
    // Each id takes 4 bytes, so a count of 3 needs 12 bytes left. A refused count is queued as 0,
    // and the linking pass then takes no ids for this list.
    if (!CheckInputHolds(std::uint64_t(uiCount) * 4))
        uiCount = 0;
    QueueLinkCount(uiCount);
    for (std::uint32_t i = 0; i < uiCount; i++)
        ReadLinkId();
}

void NiObjectStream::QueueLinkCount(std::uint32_t uiCount)
{
    AppendGrowing(m_kLinkCounts, uiCount);
}

// Returns the counts in the order they were queued. Asking for more than were queued marks the
// input malformed and gives 0, so a loop over the result does nothing.
std::uint32_t NiObjectStream::GetNextLinkCount()
{
    if (m_uiLinkCountPos >= m_kLinkCounts.GetSize())
    {
        m_bMalformed = true;
        return 0;
    }
    return m_kLinkCounts.GetAt(m_uiLinkCountPos++);
}

// Each call uses up one queued id, even a null one, so linking has to ask for links in exactly the
// order they were read.
NiObject* NiObjectStream::GetNextLinkedObject()
{
    if (m_uiLinkIdPos >= m_kLinkIds.GetSize())
    {
        m_bMalformed = true;
        return nullptr;
    }
    return ObjectForLink(m_kLinkIds.GetAt(m_uiLinkIdPos++));
}

// Resolves the link at once and bypasses the queue. An object that comes later in the file has not
// been created yet and gives null.
NiObject* NiObjectStream::ReadObjectRefNow()
{
    std::uint32_t uiLinkId = NULL_LINK_ID;
    if (!ReadValue(uiLinkId))
        return nullptr;
    return ObjectForLink(uiLinkId);
}

void NiObjectStream::ReadFixedString(NiInternedString& kString)
{
    kString = nullptr;
    if (m_uiFileVersion >= 0x14010001)
    {
        std::uint32_t uiIndex = NULL_LINK_ID;
        // NULL_LINK_ID stands for "no string" and is not an error.
        if (!ReadValue(uiIndex) || uiIndex == NULL_LINK_ID)
            return;
        if (uiIndex >= m_kStrings.GetSize())
        {
            m_bMalformed = true;
            return;
        }
        kString = m_kStrings.GetAt(uiIndex);
    }
    else
    {
        std::uint32_t uiLength = 0;
        if (!ReadValue(uiLength) || uiLength < 1 || !CheckInputHolds(uiLength))
            return;
        char acBuffer[1024];
        // Texts of up to 1023 characters fit the stack buffer with their terminator; longer ones
        // get a temporary block that is freed below.
        char* pcText = uiLength < sizeof(acBuffer) ? acBuffer : static_cast<char*>(NiEngineAlloc(uiLength + 1));
        if (!pcText)
        {
            m_bMalformed = true;
            return;
        }
        if (ReadRaw(pcText, uiLength, 1))
        {
            pcText[uiLength] = '\0';
            kString = pcText;
        }
        if (pcText != acBuffer)
            NiEngineFree(pcText);
    }

    // Strings of all objects go into one flat list in reading order, and each object records only
    // how many were its own.
    if (m_pkInspection && m_bInspect && kString.Exists())
    {
        m_pkInspection->kStrings.push_back(kString);
        if (m_uiCurrentObject < m_pkInspection->kObjects.size())
            m_pkInspection->kObjects[m_uiCurrentObject].uiStringCount++;
    }
}

// The caller owns the text and frees it with NiEngineFree. A stored length of 0 gives null just as
// a failure does, but does not mark the input malformed.
char* NiObjectStream::ReadCString()
{
    std::uint32_t uiLength = 0;
    if (!ReadValue(uiLength) || uiLength < 1 || !CheckInputHolds(uiLength))
        return nullptr;
    char* pcText = static_cast<char*>(NiEngineAlloc(std::size_t(uiLength) + 1));
    if (!pcText)
    {
        m_bMalformed = true;
        return nullptr;
    }
    if (!ReadRaw(pcText, uiLength, 1))
    {
        NiEngineFree(pcText);
        return nullptr;
    }
    pcText[uiLength] = '\0';
    return pcText;
}

void NiObjectStream::ReadCStringInto(char* pcBuffer, std::uint32_t uiBufferSize)
{
    if (!pcBuffer || uiBufferSize == 0)
    {
        m_bMalformed = true;
        return;
    }
    std::uint32_t uiLength = 0;
    ReadLengthText(pcBuffer, uiBufferSize, uiLength);
}

// Swaps the object in the current slot, so links to this id resolve to the replacement from now
// on. The check is against the allocated size, not the size in use.
void NiObjectStream::ReplaceCurrentObject(NiObject* pkObject)
{
    if (m_uiCurrentObject < m_kObjects.GetAllocatedSize())
        m_kObjects.SetAt(m_uiCurrentObject, NiRefPtr<NiObject>(pkObject));
}

NiObjectGroup* NiObjectStream::GetGroupAt(std::uint32_t uiIndex)
{
    // Index 0 is the valid "no group" case; only an index past the list marks the input malformed.
    if (uiIndex == 0)
        return nullptr;
    if (uiIndex >= m_kGroups.GetSize())
    {
        m_bMalformed = true;
        return nullptr;
    }
    return m_kGroups.GetAt(static_cast<std::uint16_t>(uiIndex));
}

// Searches linearly from 1, past the placeholder. A group that is not in the list gives 0, the
// same as no group.
std::uint32_t NiObjectStream::GetGroupIndex(const NiObjectGroup* pkGroup) const
{
    if (!pkGroup)
        return 0;
    for (std::uint32_t i = 1; i < m_kGroups.GetSize(); i++)
    {
        if (m_kGroups.GetAt(static_cast<std::uint16_t>(i)) == pkGroup)
            return i;
    }
    return 0;
}

std::uint32_t NiObjectStream::GetGroupCount() const
{
    // Leaves out the null placeholder in slot 0.
    return m_kGroups.GetSize() > 0 ? m_kGroups.GetSize() - 1u : 0u;
}

void NiObjectStream::DeleteUnusedGroups()
{
    // Groups that objects took from belong to those objects now; the rest were never used.
    for (std::uint32_t i = 1; i < m_kGroups.GetSize(); i++)
    {
        NiObjectGroup* pkGroup = m_kGroups.GetAt(static_cast<std::uint16_t>(i));
        if (pkGroup && pkGroup->GetUseCount() == 0)
            delete pkGroup;
    }
    m_kGroups.RemoveAll();
    // Puts the placeholder back, so the next group added gets index 1 again.
    m_kGroups.Add(nullptr);
}

void NiObjectStream::ReleaseObjectList()
{
    // First the groups nothing took from: once the objects go, the groups they used may go with them.
    DeleteUnusedGroups();
    m_kObjects.RemoveAll();
    m_kObjects.SetSize(0);
}

// The queues and their read positions are reset together; a position left over from an earlier
// load would skip the first entries of the next one.
void NiObjectStream::ResetLinkLists()
{
    m_kLinkIds.RemoveAll();
    m_kLinkIds.SetSize(0);
    m_uiLinkIdPos = 0;
    m_kLinkCounts.RemoveAll();
    m_kLinkCounts.SetSize(0);
    m_uiLinkCountPos = 0;
}

// --- Writing helpers -----------------------------------------------------------------------------------------

bool NiObjectStream::WriteRaw(const void* pvSource, std::uint64_t uiBytes, std::uint32_t uiComponentSize)
{
    // Nothing is touched for an empty write, not even a null source, which WriteCString relies on
    // for null text.
    if (uiBytes == 0)
        return true;
    if (!m_pkOutput || uiBytes > 0xFFFFFFFFu ||
        m_pkOutput->Write(pvSource, std::uint32_t(uiBytes), uiComponentSize) != uiBytes)
    {
        // The failure is remembered in the stream, because callers such as WriteCString do not
        // look at the result.
        m_bWriteFailed = true;
        return false;
    }
    return true;
}

bool NiObjectStream::WriteBool(bool bValue)
{
    return WriteValue(static_cast<std::uint8_t>(bValue ? 1 : 0));
}

// Gives each distinct string one table index, in order of first registration. Null and already
// known strings count as success and add nothing.
bool NiObjectStream::RegisterFixedString(const NiInternedString& kString)
{
    if (!kString.Exists())
        return true;
    std::uint32_t uiIndex = 0;
    if (m_kStringIndex.GetAt(kString.GetString(), uiIndex))
        return true;
    uiIndex = m_kStrings.GetSize();
    if (!AppendGrowing(m_kStrings, kString))
        return false;
    // Entered only after the append has worked, so the index never refers to an entry missing from
    // the table.
    m_kStringIndex.SetAt(kString.GetString(), uiIndex);
    return true;
}

// Writes the index that RegisterFixedString assigned. A null or unregistered string goes out as
// NULL_LINK_ID, which reads back as null.
void NiObjectStream::WriteFixedString(const NiInternedString& kString)
{
    std::uint32_t uiIndex = NULL_LINK_ID;
    if (kString.Exists() && !m_kStringIndex.GetAt(kString.GetString(), uiIndex))
        uiIndex = NULL_LINK_ID;
    WriteValue(uiIndex);
}

void NiObjectStream::WriteCString(const char* pcText)
{
    const std::size_t uiLength = pcText ? std::strlen(pcText) : 0;
    if (uiLength > 0xFFFFFFFFu)
    {
        m_bWriteFailed = true;
        return;
    }
    // Null and empty text both write a length of 0, so ReadCString returns null for either.
    WriteValue(static_cast<std::uint32_t>(uiLength));
    WriteRaw(pcText, uiLength, 1);
}

// Returns true only the first time an object is seen, so a caller can stop at objects reached
// twice, including through cycles.
bool NiObjectStream::RegisterSaveObject(NiObject* pkObject)
{
    if (!pkObject)
        return false;
    std::uint32_t uiLinkId = 0;
    if (m_kSaveMap.GetAt(pkObject, uiLinkId))
        return false;
    // The link id is the index the object is about to get, so the size must be taken before the
    // append.
    m_kSaveMap.SetAt(pkObject, m_kObjects.GetSize());
    AppendGrowing(m_kObjects, NiRefPtr<NiObject>(pkObject));
    return true;
}

// An object that was never registered gives NULL_LINK_ID, so a link to it is written as null.
std::uint32_t NiObjectStream::GetLinkId(const NiObject* pkObject) const
{
    std::uint32_t uiLinkId = NULL_LINK_ID;
    if (!pkObject || !m_kSaveMap.GetAt(pkObject, uiLinkId))
        return NULL_LINK_ID;
    return uiLinkId;
}

void NiObjectStream::WriteLinkId(const NiObject* pkObject)
{
    WriteValue(GetLinkId(pkObject));
}

// --- Inspection read-back --------------------------------------------------------------------------------------

void NiObjectStream::ClearInspection()
{
    delete m_pkInspection;
    m_pkInspection = nullptr;
}

std::uint32_t NiObjectStream::GetInspectedClassCount() const
{
    // The class names alone do not show that an inspection took place, so without one the count is
    // 0.
    return m_pkInspection ? m_kClassNames.GetSize() : 0;
}

const char* NiObjectStream::GetInspectedClassName(std::uint32_t uiIndex) const
{
    if (!m_pkInspection || uiIndex >= m_kClassNames.GetSize())
        return nullptr;
    return m_kClassNames.GetAt(static_cast<std::uint16_t>(uiIndex));
}

std::uint32_t NiObjectStream::GetInspectedObjectCount() const
{
    return m_pkInspection ? static_cast<std::uint32_t>(m_pkInspection->kObjects.size()) : 0;
}

// Copies the record out; on false kObject is left as it was.
bool NiObjectStream::GetInspectedObject(std::uint32_t uiIndex, InspectedObject& kObject) const
{
    if (!m_pkInspection || uiIndex >= m_pkInspection->kObjects.size())
        return false;
    kObject = m_pkInspection->kObjects[uiIndex];
    return true;
}

// Reads the full object list rather than the top-level one, so it gives null once
// ReleaseObjectList has run.
NiObject* NiObjectStream::GetLoadedObjectAt(std::uint32_t uiIndex) const
{
    return uiIndex < m_kObjects.GetSize() ? m_kObjects.GetAt(uiIndex).Get() : nullptr;
}

// The index counts through the one queue of link ids for the whole file, not within a single
// object. A null link and an index out of range look the same.
std::uint32_t NiObjectStream::GetInspectedLink(std::uint32_t uiIndex) const
{
    return uiIndex < m_kLinkIds.GetSize() ? m_kLinkIds.GetAt(uiIndex) : NULL_LINK_ID;
}

// Indexes the strings met while reading objects, so one used twice appears twice.
const char* NiObjectStream::GetInspectedString(std::uint32_t uiIndex) const
{
    if (!m_pkInspection || uiIndex >= m_pkInspection->kStrings.size())
        return nullptr;
    return m_pkInspection->kStrings[uiIndex];
}

const char* NiObjectStream::GetStringTableEntry(std::uint32_t uiIndex) const
{
    // Indexes the stream's string table directly and needs no inspection.
    return uiIndex < m_kStrings.GetSize() ? m_kStrings.GetAt(uiIndex).GetString() : nullptr;
}

std::uint32_t NiObjectStream::GetInspectedTopCount() const
{
    return m_pkInspection ? static_cast<std::uint32_t>(m_pkInspection->kTopLinks.size()) : 0;
}

std::uint32_t NiObjectStream::GetInspectedTopLink(std::uint32_t uiIndex) const
{
    if (!m_pkInspection || uiIndex >= m_pkInspection->kTopLinks.size())
        return NULL_LINK_ID;
    return m_pkInspection->kTopLinks[uiIndex];
}
