/*
 * Interns texts in hash buckets and hands out pointers to the stored characters. AddString hashes
 * the text before taking the lock, then takes a reference on what FindLocked returns or lets
 * InsertLocked build an entry. Releases run from DecRefCount through RemoveString to RemoveLocked,
 * which finds the bucket again by rehashing the stored text. A bucket's entry and hash arrays run
 * in parallel, and freed slots below its size are counted as holes.
 */
#include "NiGlobalStringTable.h"

#include <cstring>
#include <new>

#include "NiEngineAlloc.h"
#include "NiEngineLockGuard.h"
#include "windows.h"

NiGlobalStringTable* NiGlobalStringTable::ms_pkTable = nullptr;

namespace
{
constexpr uint32_t kEntryHeader = 8; // reference count and length in front of the characters

LONG volatile* RefCountOf(const char* hString)
{
    return reinterpret_cast<LONG volatile*>(const_cast<char*>(hString) - kEntryHeader);
}

const uint32_t* LengthOf(const char* hString)
{
    return reinterpret_cast<const uint32_t*>(hString - 4);
}
} // namespace

NiGlobalStringTable::NiGlobalStringTable() : m_akBuckets{}, m_uiEntryCount(0) {}

NiGlobalStringTable::~NiGlobalStringTable()
{
    // Last bucket first; entries still referenced go with the table (their handles must not be used after).
    for (uint32_t uiBucket = NUM_BUCKETS; uiBucket-- > 0;)
    {
        Bucket& kBucket = m_akBuckets[uiBucket];
        for (uint32_t ui = 0; ui < kBucket.m_uiSize; ui++)
        {
            // A hole holds null and is skipped, because stepping back over the header from null
            // would give an address that was never allocated.
            if (kBucket.m_ppcEntries[ui])
                NiEngineFree(kBucket.m_ppcEntries[ui] - kEntryHeader);
        }
        NiEngineFree(kBucket.m_ppcEntries);
        NiEngineFree(kBucket.m_puiHashes);
    }
}

bool NiGlobalStringTable::Create()
{
    if (ms_pkTable)
        return false;
    ms_pkTable = new (std::nothrow) NiGlobalStringTable;
    return ms_pkTable != nullptr;
}

void NiGlobalStringTable::Destroy()
{
    delete ms_pkTable;
    ms_pkTable = nullptr;
}

// Example: "ab" gives 97 * 33 + 98 = 3299, and 3299 % 513 = 221 is its bucket. The full value is
// kept per slot; the remainder only picks the bucket.
uint32_t NiGlobalStringTable::FullHash(const char* pcText, uint32_t uiLength)
{
    uint32_t uiHash = 0;
    for (uint32_t ui = 0; ui < uiLength; ui++)
    {
        // Characters count as signed 8-bit values: bytes above 127 subtract.
        int32_t iChar = static_cast<signed char>(pcText[ui]);
        // Sign extension turns byte 0xFF into 0xFFFFFFFF, so adding it with 32-bit wrap takes 1
        // away.
        uiHash = uiHash * 33u + static_cast<uint32_t>(iChar);
    }
    return uiHash;
}

uint32_t NiGlobalStringTable::HashOf(const char* pcText, uint32_t uiLength)
{
    return FullHash(pcText, uiLength) % NUM_BUCKETS;
}

NiGlobalStringTable::GlobalStringHandle NiGlobalStringTable::AddString(const char* pcText)
{
    NiGlobalStringTable* pkTable = ms_pkTable;
    if (!pcText || !pkTable)
        return nullptr;
    const uint32_t uiLength = static_cast<uint32_t>(std::strlen(pcText));
    const uint32_t uiHash = FullHash(pcText, uiLength);

    // Lookup and insertion under one acquisition: two threads interning one new text get one entry.
    NiEngineLockGuard kGuard(pkTable->m_kLock);
    GlobalStringHandle hFound = pkTable->FindLocked(pcText, uiLength, uiHash);
    if (hFound)
    {
        // Still under the lock, so RemoveString cannot free the entry between the lookup and this
        // increment. It is interlocked because IncRefCount and DecRefCount change the count
        // without the lock.
        InterlockedIncrement(RefCountOf(hFound));
        return hFound;
    }
    return pkTable->InsertLocked(pcText, uiLength, uiHash);
}

// The text needs no terminating NUL, as only uiLength characters are read. The result carries no
// reference, so it stays valid only while someone else holds one.
NiGlobalStringTable::GlobalStringHandle NiGlobalStringTable::FindString(const char* pcText, uint32_t uiLength)
{
    NiGlobalStringTable* pkTable = ms_pkTable;
    if (!pcText || !pkTable)
        return nullptr;
    NiEngineLockGuard kGuard(pkTable->m_kLock);
    return pkTable->FindLocked(pcText, uiLength, FullHash(pcText, uiLength));
}

NiGlobalStringTable::GlobalStringHandle NiGlobalStringTable::FindLocked(const char* pcText, uint32_t uiLength,
                                                                        uint32_t uiHash)
{
    const Bucket& kBucket = m_akBuckets[uiHash % NUM_BUCKETS];
    // The full hashes sit in one compact array: compare them first, the entries only on a match. A handle
    // passed as the text has its own hash, so it matches by pointer right after.
    for (uint32_t ui = 0; ui < kBucket.m_uiSize; ui++)
    {
        if (kBucket.m_puiHashes[ui] != uiHash)
            continue;
        const char* hEntry = kBucket.m_ppcEntries[ui];
        // RemoveLocked clears the pointer but leaves the hash, so a matching hash can belong to a
        // hole.
        if (!hEntry)
            continue;
        // The length is compared first, which keeps memcmp inside the stored characters.
        if (hEntry == pcText || (*LengthOf(hEntry) == uiLength && std::memcmp(hEntry, pcText, uiLength) == 0))
            return hEntry;
    }
    return nullptr;
}

// Needs the lock held and a failed FindLocked for the same text; a second entry for one text would
// break comparing handles by pointer.
NiGlobalStringTable::GlobalStringHandle NiGlobalStringTable::InsertLocked(const char* pcText, uint32_t uiLength,
                                                                          uint32_t uiHash)
{
    if (uiLength > 0xFFFFFFFFu - 64u)
        return nullptr;
    Bucket& kBucket = m_akBuckets[uiHash % NUM_BUCKETS];

    // The first free slot, when the bucket has one; else the end.
    uint32_t uiSlot = kBucket.m_uiSize;
    if (kBucket.m_uiHoles > 0)
    {
        uiSlot = 0;
        // No bound is needed: a hole count above 0 means that a null slot lies below m_uiSize.
        while (kBucket.m_ppcEntries[uiSlot])
            uiSlot++;
        kBucket.m_uiHoles--;
    }
    // Only an append can get here, since a hole lies below the capacity. Capacities run 0, 10, 20,
    // 30, 45, 67.
    if (uiSlot == kBucket.m_uiCapacity)
    {
        // Grow by half (at least 10 slots), so that a crowded bucket is not copied on every insertion.
        uint32_t uiCapacity = kBucket.m_uiCapacity + (kBucket.m_uiCapacity / 2 > 10 ? kBucket.m_uiCapacity / 2 : 10);
        char** ppcEntries = static_cast<char**>(NiEngineAlloc(uiCapacity * sizeof(char*)));
        uint32_t* puiHashes = static_cast<uint32_t*>(NiEngineAlloc(uiCapacity * sizeof(uint32_t)));
        // Both arrays must exist before the bucket changes; if either is missing, it keeps its old
        // arrays and size.
        if (!ppcEntries || !puiHashes)
        {
            NiEngineFree(ppcEntries);
            NiEngineFree(puiHashes);
            return nullptr;
        }
        if (kBucket.m_uiSize > 0)
        {
            std::memcpy(ppcEntries, kBucket.m_ppcEntries, kBucket.m_uiSize * sizeof(char*));
            std::memcpy(puiHashes, kBucket.m_puiHashes, kBucket.m_uiSize * sizeof(uint32_t));
        }
        NiEngineFree(kBucket.m_ppcEntries);
        NiEngineFree(kBucket.m_puiHashes);
        kBucket.m_ppcEntries = ppcEntries;
        kBucket.m_puiHashes = puiHashes;
        kBucket.m_uiCapacity = uiCapacity;
    }

    // Example: 5 characters need 5 + 8 + 1 = 14 bytes; adding 3 and clearing the low two bits
    // gives 16.
    const size_t stBlock = (static_cast<size_t>(uiLength) + kEntryHeader + 1 + 3) & ~static_cast<size_t>(3);
    uint8_t* pucEntry = static_cast<uint8_t*>(NiEngineAlloc(stBlock));
    if (!pucEntry)
        return nullptr;
    const uint32_t uiCount = 1;
    std::memcpy(pucEntry, &uiCount, 4);
    std::memcpy(pucEntry + 4, &uiLength, 4);
    char* hEntry = reinterpret_cast<char*>(pucEntry + kEntryHeader);
    std::memcpy(hEntry, pcText, uiLength);
    hEntry[uiLength] = '\0';

    kBucket.m_ppcEntries[uiSlot] = hEntry;
    kBucket.m_puiHashes[uiSlot] = uiHash;
    if (uiSlot == kBucket.m_uiSize)
        kBucket.m_uiSize++;
    m_uiEntryCount++;
    return hEntry;
}

void NiGlobalStringTable::RemoveString(GlobalStringHandle hString)
{
    NiGlobalStringTable* pkTable = ms_pkTable;
    if (!hString || !pkTable)
        return;
    NiEngineLockGuard kGuard(pkTable->m_kLock);
    // AddString increments only under this lock, so a count that reaches 0 here stays 0.
    if (InterlockedDecrement(RefCountOf(hString)) == 0)
        pkTable->RemoveLocked(hString);
}

void NiGlobalStringTable::RemoveLocked(GlobalStringHandle hString)
{
    const uint32_t uiHash = FullHash(hString, *LengthOf(hString));
    Bucket& kBucket = m_akBuckets[uiHash % NUM_BUCKETS];
    for (uint32_t ui = 0; ui < kBucket.m_uiSize; ui++)
    {
        if (kBucket.m_ppcEntries[ui] == hString)
        {
            kBucket.m_ppcEntries[ui] = nullptr;
            // Removing the last slot shrinks the bucket instead of leaving a hole. With slots 0 to
            // 2 filled, removing 1 makes a hole, then removing 2 sets the size to 2 with that hole
            // still counted.
            if (ui + 1 == kBucket.m_uiSize)
                kBucket.m_uiSize--;
            else
                kBucket.m_uiHoles++;
            m_uiEntryCount--;
            NiEngineFree(const_cast<char*>(hString) - kEntryHeader);
            return;
        }
    }
}

// Takes no lock, so the caller must already hold a reference that keeps the entry alive.
void NiGlobalStringTable::IncRefCount(GlobalStringHandle hString)
{
    if (hString)
        InterlockedIncrement(RefCountOf(hString));
}

void NiGlobalStringTable::DecRefCount(GlobalStringHandle hString)
{
    if (!hString)
        return;
    LONG volatile* plCount = RefCountOf(hString);
    for (;;)
    {
        // An atomic read: other threads change the count without the table lock.
        LONG lCount = __atomic_load_n(plCount, __ATOMIC_RELAXED);
        // The last reference is dropped under the table lock, where no new reference can appear.
        if (lCount <= 1)
        {
            RemoveString(hString);
            return;
        }
        // The exchange returns the value it found: equal to lCount means the decrement took
        // effect, otherwise another thread changed the count and the loop reads it again.
        if (InterlockedCompareExchange(plCount, lCount - 1, lCount) == lCount)
            return;
    }
}

uint32_t NiGlobalStringTable::GetRefCount(GlobalStringHandle hString)
{
    return hString ? static_cast<uint32_t>(__atomic_load_n(RefCountOf(hString), __ATOMIC_RELAXED)) : 0;
}

uint32_t NiGlobalStringTable::GetLength(GlobalStringHandle hString)
{
    return hString ? *LengthOf(hString) : 0;
}

bool NiGlobalStringTable::ValidateString(GlobalStringHandle hString)
{
    // AddString stores the strlen result, so a mismatch means that the characters or the length
    // were overwritten later.
    return !hString || *LengthOf(hString) == std::strlen(hString);
}

uint32_t NiGlobalStringTable::GetEntryCount()
{
    NiEngineLockGuard kGuard(m_kLock);
    return m_uiEntryCount;
}

uint32_t NiGlobalStringTable::GetBucketSlotCount(uint32_t uiBucket)
{
    NiEngineLockGuard kGuard(m_kLock);
    return uiBucket < NUM_BUCKETS ? m_akBuckets[uiBucket].m_uiSize : 0;
}
