// NiGlobalStringTable: the process-wide table of interned strings.
//
// Equal texts share one entry: [u32 reference count][u32 length][characters][NUL], allocated with
// NiEngineAlloc in a size of (length + 9) rounded up to 4. A handle is the address of the characters (so the
// length lies 4 bytes and the count 8 bytes before it), or null for no string. The table has 513 buckets;
// a bucket keeps its entries' full hash values beside the entry pointers so that a lookup compares texts only
// on a hash match. Slots of removed entries are reused.
// The main library creates the table at start-up (Create) and destroys it at shut-down (Destroy); in between
// any thread may add and release strings. A recursive lock serialises lookup, insertion and removal;
// reference counts change with interlocked operations. Failure: AddString returns null when the table does
// not exist or memory runs out.
#pragma once

#include <cstdint>

#include "NiEngineLock.h"

class NiGlobalStringTable
{
public:
    typedef const char* GlobalStringHandle;

    static constexpr uint32_t NUM_BUCKETS = 513;

    // Creates the table (false when it exists already or memory is short) / destroys it with every entry.
    static bool Create();
    static void Destroy();
    static NiGlobalStringTable* Get() { return ms_pkTable; }

    // The entry of pcText with one more reference (a new entry with count 1); null for null text.
    static GlobalStringHandle AddString(const char* pcText);
    // The entry of the text of uiLength characters, without a new reference; null when absent.
    static GlobalStringHandle FindString(const char* pcText, uint32_t uiLength);
    // Drops the last reference of an entry: called by a release that found the count at 1. Under the lock the
    // count is decremented; when it reaches 0 the entry is freed and its slot cleared. A reference taken by
    // another thread in between keeps the entry.
    static void RemoveString(GlobalStringHandle hString);

    // Bucket of a text: h = h * 33 + c over its characters as signed 8-bit values, 32-bit wrap, mod 513.
    static uint32_t HashOf(const char* pcText, uint32_t uiLength);

    static void IncRefCount(GlobalStringHandle hString);
    // Decrements the count, removing the entry with its last reference.
    static void DecRefCount(GlobalStringHandle hString);
    static uint32_t GetRefCount(GlobalStringHandle hString);
    static uint32_t GetLength(GlobalStringHandle hString);
    // True for null, or when the stored length equals the text's C string length.
    static bool ValidateString(GlobalStringHandle hString);

    // Read-back for checks and tests.
    uint32_t GetEntryCount();
    uint32_t GetBucketSlotCount(uint32_t uiBucket);

    NiGlobalStringTable(const NiGlobalStringTable&) = delete;
    NiGlobalStringTable& operator=(const NiGlobalStringTable&) = delete;

private:
    struct Bucket
    {
        char** m_ppcEntries; // handles; null for a free slot
        uint32_t* m_puiHashes;
        uint32_t m_uiSize;  // slots in use, holes included
        uint32_t m_uiHoles; // free slots below m_uiSize
        uint32_t m_uiCapacity;
    };

    NiGlobalStringTable();
    ~NiGlobalStringTable();

    static uint32_t FullHash(const char* pcText, uint32_t uiLength);
    GlobalStringHandle FindLocked(const char* pcText, uint32_t uiLength, uint32_t uiHash);
    GlobalStringHandle InsertLocked(const char* pcText, uint32_t uiLength, uint32_t uiHash);
    void RemoveLocked(GlobalStringHandle hString);

    Bucket m_akBuckets[NUM_BUCKETS];
    uint32_t m_uiEntryCount;
    NiEngineLock m_kLock;

    static NiGlobalStringTable* ms_pkTable;
};
