// NiCloningProcess: the bookkeeping of one clone operation.
//
// The clone map records, for every object cloned so far, its clone (so that an object shared by several owners is
// cloned once, see NiObject::CloneOnce, and so that FinishClone can point cross references at clones); the
// processed map records the objects whose FinishClone already ran. The copy type and append character tell
// named objects how to name their clones. A process lives on the stack of one clone operation, on one thread.
#pragma once

#include "NiHeapObject.h"
#include "NiTPointerMap.h"

#include <cstdint>

class NiObject;

class NiCloningProcess : public NiHeapObject
{
public:
    // How a clone of a named object is named.
    enum CopyType : std::uint32_t
    {
        eCopyNoName = 0,     // the clone gets no name
        eCopySameName = 1,   // the clone gets the same name
        eCopyAppendChar = 2, // the clone gets the name followed by the append character
    };

    explicit NiCloningProcess(std::uint32_t uiHashSize = NiTMapBase<NiObject*, NiObject*>::DEFAULT_HASH_SIZE);
    NiCloningProcess(std::uint32_t uiHashSize, std::uint32_t uiCopyType, char cAppendChar);
    ~NiCloningProcess();

    NiCloningProcess(const NiCloningProcess&) = delete;
    NiCloningProcess& operator=(const NiCloningProcess&) = delete;

    // Source object -> its clone.
    NiTPointerMap<NiObject*, NiObject*>& GetCloneMap() { return m_kCloneMap; }
    const NiTPointerMap<NiObject*, NiObject*>& GetCloneMap() const { return m_kCloneMap; }

    // Object -> true once its FinishClone ran.
    NiTPointerMap<NiObject*, bool>& GetProcessMap() { return m_kProcessMap; }
    const NiTPointerMap<NiObject*, bool>& GetProcessMap() const { return m_kProcessMap; }

    std::uint32_t GetCopyType() const { return m_uiCopyType; }
    void SetCopyType(std::uint32_t uiCopyType) { m_uiCopyType = uiCopyType; }
    char GetAppendCharacter() const { return m_cAppendChar; }
    void SetAppendCharacter(char cAppendChar) { m_cAppendChar = cAppendChar; }

    // Process-wide defaults taken by every new process (copy type 0 and '$' until changed; the client sets the
    // copy type once at start-up, on the main thread).
    static std::uint32_t GetDefaultCopyType() { return ms_uiDefaultCopyType; }
    static void SetDefaultCopyType(std::uint32_t uiCopyType) { ms_uiDefaultCopyType = uiCopyType; }
    static char GetDefaultAppendCharacter() { return ms_cDefaultAppendChar; }
    static void SetDefaultAppendCharacter(char cAppendChar) { ms_cDefaultAppendChar = cAppendChar; }

private:
    NiTPointerMap<NiObject*, NiObject*> m_kCloneMap;
    NiTPointerMap<NiObject*, bool> m_kProcessMap;
    std::uint32_t m_uiCopyType;
    char m_cAppendChar;

    static std::uint32_t ms_uiDefaultCopyType;
    static char ms_cDefaultAppendChar;
};
