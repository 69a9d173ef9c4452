// NiObjectStream: reads scene files (".nif") into engine objects and writes objects back as scene files.
//
// A load (from a path, a byte stream or a memory block) reads the header and tables, creates every object by its
// class name through the process-wide class-factory registry, lets each read its fields (ReadFromStream),
// resolves the link ids between them (ResolveLinks, AfterResolveLinks), runs the post-load callbacks and keeps
// only the top-level objects (GetObjectAt). A save registers the top-level objects and everything they reference
// (RegisterWithStream) and writes them (WriteToStream) in the 20.2.0.7 layout.
//
// The stream is owned by its caller (stack or engine heap) and used by one thread at a time; during a background
// load only BackgroundLoadPoll may be called until it answers 0. The registry is filled at library start-up and
// only read afterwards.
//
// Scene files are outside input: every count, index, length and size read from a file is checked against what it
// addresses and against the bytes the input can still hold. Failure: Load and Save answer false and leave a
// result code and message text (GetResultCode, GetMessage); a malformed file fails with RESULT_MALFORMED, never
// with an access outside the data or an allocation the file cannot back.
#pragma once

#include "NiHeapObject.h"
#include "NiInternedString.h"
#include "NiRefPtr.h"
#include "NiTArray.h"
#include "NiTLargeArray.h"
#include "NiTMap.h"
#include "NiTypeRecord.h"

#include <atomic>
#include <cstdint>
#include <type_traits>

class NiByteStream;
class NiEngineLock;
class NiObject;
class NiObjectGroup;
class NiSearchPath;
class NiSemaphore;
class NiTexture;
class NiTexturePalette;
class NiThread;
class NiThreadProcedure;

class NiObjectStream : public NiHeapObject
{
public:
    typedef NiObject* (*CreateFunction)();
    typedef void (*PostLoadCallback)(NiObjectStream& kStream, NiObject* pkTopObject);

    static constexpr std::uint32_t NULL_LINK_ID = 0xFFFFFFFF;
    static constexpr std::uint32_t CURRENT_VERSION = 0x14020007; // 20.2.0.7
    static constexpr std::uint32_t OLDEST_VERSION = 0x04020100;  // 4.2.1.0
    static constexpr std::uint32_t MAX_PATH_LENGTH = 260;
    static constexpr std::uint32_t MAX_CLASS_NAME = 256;
    static constexpr std::uint32_t MAX_STRING_COUNT = 65535;
    static constexpr std::uint32_t MAX_GROUP_COUNT = 65534;
    static constexpr std::uint16_t CLASS_SKIPPABLE_BIT = 0x8000;
    // Deepest scene tree a file may hold (an object without a parent is level 1) and longest controller chain:
    // far above any real model, and low enough for every recursive pass over a loaded scene.
    static constexpr std::uint32_t MAX_SCENE_DEPTH = 1024;
    static constexpr std::uint32_t MAX_CONTROLLER_CHAIN = 1024;
    // Buckets of the maps from objects and strings to their ids while saving (scenes run to 100000s of objects).
    static constexpr std::uint32_t SAVE_HASH_SIZE = 4099;
    // Ceiling for one table or array read from a stream whose length is unknown (a caller's byte stream).
    static constexpr std::uint64_t UNKNOWN_INPUT_LIMIT = 64u * 1024u * 1024u;
    // Largest scene file read whole into memory before its objects are read (larger ones stream).
    static constexpr std::uint32_t WHOLE_FILE_LIMIT = 256u * 1024u * 1024u;

    enum ResultCode : std::uint32_t
    {
        RESULT_OK = 0,
        RESULT_CANNOT_OPEN = 1,
        RESULT_NOT_NIF = 2,
        RESULT_VERSION_TOO_OLD = 3,
        RESULT_UNKNOWN_VERSION = 4,
        RESULT_NO_CREATE_FUNCTION = 5,
        RESULT_ENDIAN_MISMATCH = 6,
        RESULT_MALFORMED = 7
    };

    enum BackgroundState : std::uint32_t
    {
        IDLE = 0,
        LOADING = 1
    };

    NiObjectStream();
    virtual ~NiObjectStream();
    NiObjectStream(const NiObjectStream&) = delete;
    NiObjectStream& operator=(const NiObjectStream&) = delete;

    // Version text "a.b.c.d" (at most 15 characters) as a << 24 | b << 16 | c << 8 | d.
    static std::uint32_t ParseVersionString(const char* pcVersion);

    // Class-factory registry and post-load callbacks (created and destroyed by the main library).
    static void CreateRegistry();
    static void DestroyRegistry();
    // Inserts or replaces; the name is not copied and must stay valid while registered.
    static void RegisterClassFactory(const char* pcClassName, CreateFunction pfnCreate);
    static void UnregisterClassFactory(const char* pcClassName);
    static CreateFunction GetClassFactory(const char* pcClassName);
    // The registered class names (up to uiMax of them, in the registry's order); returns how many there are.
    static std::uint32_t GetClassFactoryNames(const char** ppcNames, std::uint32_t uiMax);
    static NiObject* CreateObjectByName(const char* pcClassName);
    static void AddPostLoadCallback(PostLoadCallback pfnCallback);
    static void RemovePostLoadCallback(PostLoadCallback pfnCallback);
    static std::uint32_t GetPostLoadCallbackCount();
    static PostLoadCallback GetPostLoadCallbackAt(std::uint32_t uiIndex);

    // Loading and saving. A load replaces the top-level objects of the previous one.
    virtual bool Load(NiByteStream* pkStream);
    virtual bool Load(const void* pvData, std::uint32_t uiSize);
    virtual bool Load(const char* pcPath);
    virtual bool Save(NiByteStream* pkStream);
    // The block is the caller's afterwards (free it with NiEngineFree).
    virtual bool Save(void*& pvData, std::uint32_t& uiSize);
    virtual bool Save(const char* pcPath);

    void InsertTopObject(NiObject* pkObject);
    std::uint32_t GetObjectCount() const { return m_kTopObjects.GetSize(); }
    NiObject* GetObjectAt(std::uint32_t uiIndex) const;
    void RemoveAllObjects();

    std::uint32_t GetResultCode() const { return m_uiResultCode; }
    const char* GetMessage() const { return m_acMessage; }
    std::uint32_t GetFileVersion() const { return m_uiFileVersion; }
    std::uint32_t GetUserVersion() const { return m_uiUserVersion; }
    const char* GetFilePath() const { return m_acFilePath; }
    NiSearchPath* GetSearchPath() const { return m_pkSearchPath; }

    // The byte order written by Save: 1 little-endian (the default), 0 big-endian.
    void SetWriteEndian(std::uint8_t ucEndian) { m_ucEndianWrite = ucEndian ? 1 : 0; }
    std::uint8_t GetReadEndian() const { return m_ucEndianRead; }

    // Texture sharing by file name while loading (null without a palette).
    NiTexture* GetTexture(const char* pcName, NiTexture* pkRequester);
    void SetTexture(const char* pcName, NiTexture* pkTexture);
    NiTexturePalette* GetTexturePalette() const;

    // --- Operations used by the classes' stream overrides while reading ---

    NiByteStream* GetInput() const { return m_pkInput; }
    NiByteStream* GetOutput() const { return m_pkOutput; }

    // Typed reads in the file's byte order. A short read zeroes the value and marks the load as failed.
    template <typename T> bool ReadValue(T& kValue)
    {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "scalar values only");
        if (m_bWindowPlain && !m_bMalformed && m_uiWindowSize - m_uiWindowPos >= sizeof(T))
        {
            __builtin_memcpy(&kValue, m_pucWindow + m_uiWindowPos, sizeof(T));
            m_uiWindowPos += sizeof(T);
            return true;
        }
        if (ReadRaw(&kValue, sizeof(T), sizeof(T)))
            return true;
        kValue = T();
        return false;
    }
    // One byte; any non-zero value reads as true.
    bool ReadBool(bool& bValue);
    // uiCount elements with one read call; false (the load marked failed) when the input cannot hold them.
    template <typename T> bool ReadArray(T* pkValues, std::uint32_t uiCount)
    {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "scalar values only");
        const std::uint64_t uiBytes = std::uint64_t(uiCount) * sizeof(T);
        return CheckInputHolds(uiBytes) && ReadRaw(pkValues, uiBytes, sizeof(T));
    }
    // A new array from NiEngineAlloc (the caller frees it) of uiFloats floats read from the input; null for none,
    // or (the load marked failed) when the input cannot hold them or memory runs out.
    float* ReadNewFloatArray(std::uint64_t uiFloats);
    // True when the input can still hold uiBytes (call before allocating for a count read from the file);
    // else the load is marked failed.
    bool CheckInputHolds(std::uint64_t uiBytes);
    // Marks the load as failed because the object's data is malformed.
    void SetMalformed();
    bool IsMalformed() const { return m_bMalformed; }

    std::uint32_t ReadLinkId();
    void ReadLinkIdList();
    void QueueLinkCount(std::uint32_t uiCount);
    std::uint32_t GetNextLinkCount();
    NiObject* GetNextLinkedObject();
    // The next linked object as a T; a link to an object of another class marks the load as malformed and
    // gives null (T must be complete where this is called).
    template <class T> T* GetNextLinkedObjectAs()
    {
        NiObject* pkLinked = GetNextLinkedObject();
        T* pkObject = NiCastTo<T>(pkLinked);
        if (pkLinked && !pkObject)
            SetMalformed();
        return pkObject;
    }
    NiObject* ReadObjectRefNow();

    void ReadFixedString(NiInternedString& kString);
    // A new text from NiEngineAlloc (the caller frees it), or null for an empty one.
    char* ReadCString();
    // Into a caller's buffer, always terminated; a longer text marks the load as failed.
    void ReadCStringInto(char* pcBuffer, std::uint32_t uiBufferSize);

    // Puts another object in place of the one being read, so that links to it resolve to the other.
    virtual void ReplaceCurrentObject(NiObject* pkObject);
    NiObjectGroup* GetGroupAt(std::uint32_t uiIndex);
    std::uint32_t GetGroupIndex(const NiObjectGroup* pkGroup) const;

    // Scratch words of the classes that convert files older than 10.0.1.2, valid while one object is read.
    std::uint16_t m_usAVObjectLegacyFlags = 0;
    std::uint16_t m_usControllerLegacyFlags = 0;
    std::uint16_t m_usPropertyLegacyFlags = 0;
    const char* GetCurrentClassName() const { return m_pcCurrentClass; }

    // --- Operations used by the classes' stream overrides while saving ---

    template <typename T> bool WriteValue(const T& kValue)
    {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "scalar values only");
        return WriteRaw(&kValue, sizeof(T), sizeof(T));
    }
    bool WriteBool(bool bValue);
    template <typename T> bool WriteArray(const T* pkValues, std::uint32_t uiCount)
    {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "scalar values only");
        return WriteRaw(pkValues, std::uint64_t(uiCount) * sizeof(T), sizeof(T));
    }

    virtual bool RegisterFixedString(const NiInternedString& kString);
    void WriteFixedString(const NiInternedString& kString);
    void WriteCString(const char* pcText);
    virtual bool RegisterSaveObject(NiObject* pkObject);
    virtual std::uint32_t GetLinkId(const NiObject* pkObject) const;
    virtual void WriteLinkId(const NiObject* pkObject);

    // --- Background loading ---

    bool BackgroundLoadBegin(const char* pcPath);
    // The state (LOADING or IDLE); with progress wanted, two fractions: objects read, and objects linked and
    // post-linked.
    std::uint32_t BackgroundLoadPoll(float* pfProgress);
    bool BackgroundLoadGetResult() const { return m_bBackgroundResult; }
    void SetBackgroundPriority(std::uint32_t uiPriority) { m_uiPriority = uiPriority; }
    void SetBackgroundAffinity(std::uint32_t uiProcessor, std::uint32_t uiMask)
    {
        m_uiProcessor = uiProcessor;
        m_uiAffinityMask = uiMask;
    }

    // --- Read-back of the last load's tables, for tools (off by default) ---

    // With inspection on, a load keeps its class table, object list and per-object links and strings, also
    // when it fails, until the next load; the objects stay alive meanwhile.
    void SetInspection(bool bInspect) { m_bInspect = bInspect; }
    struct InspectedObject
    {
        std::uint16_t usClassIndex = 0;
        std::uint32_t uiSize = 0;
        std::uint32_t uiFirstLink = 0;
        std::uint32_t uiLinkCount = 0;
        std::uint32_t uiFirstString = 0;
        std::uint32_t uiStringCount = 0;
    };
    std::uint32_t GetInspectedClassCount() const;
    const char* GetInspectedClassName(std::uint32_t uiIndex) const;
    std::uint32_t GetInspectedObjectCount() const;
    bool GetInspectedObject(std::uint32_t uiIndex, InspectedObject& kObject) const;
    NiObject* GetLoadedObjectAt(std::uint32_t uiIndex) const;
    std::uint32_t GetInspectedLink(std::uint32_t uiIndex) const;
    const char* GetInspectedString(std::uint32_t uiIndex) const;
    std::uint32_t GetStringTableCount() const { return m_kStrings.GetSize(); }
    const char* GetStringTableEntry(std::uint32_t uiIndex) const;
    std::uint32_t GetGroupCount() const;
    std::uint32_t GetInspectedTopLink(std::uint32_t uiIndex) const;
    std::uint32_t GetInspectedTopCount() const;
    // Links followed by the last load's structure checks (cycles, depth, controller chains).
    std::uint64_t GetStructureCheckSteps() const { return m_uiStructureSteps; }

protected:
    virtual void BackgroundLoadFinished();
    virtual bool ReadHeader();
    virtual bool WriteHeader();
    virtual bool LoadObjects();
    virtual bool SaveObjects();
    virtual bool RegisterTopObjects();
    virtual bool ReadTopObjects();
    virtual bool WriteTopObjects();
    virtual NiObject* ReadObjectByName();

private:
    class BackgroundProcedure;
    friend class BackgroundProcedure;

    bool ReadRaw(void* pvDest, std::uint64_t uiBytes, std::uint32_t uiComponentSize);
    // Reads straight from the input's bytes when the whole input is one block in memory (after the header).
    void BeginWindow();
    void EndWindow();
    std::uint64_t GetInputPosition() const;
    bool LoadWholeFile(NiByteStream* pkFile, std::uint32_t uiSize, bool& bResult);
    bool WriteRaw(const void* pvSource, std::uint64_t uiBytes, std::uint32_t uiComponentSize);
    bool ReadLengthText(char* pcBuffer, std::uint32_t uiBufferSize, std::uint32_t& uiLength);
    void SetResult(std::uint32_t uiCode, const char* pcMessage);
    void SetMalformedResult(const char* pcWhat);
    void SetPath(const char* pcPath);
    void BeginInput(NiByteStream* pkStream, std::uint64_t uiKnownSize);
    bool ReadAndLinkObjects();
    bool ReadClassTable();
    bool ReadSizesStringsGroups();
    bool ReadObjectBlocks();
    // The steps of SaveObjects, in file order.
    void WriteClassTable(std::uint32_t uiCount);
    void WriteStringTable();
    void WriteGroupSizes(std::uint32_t uiCount);
    void WriteObjectBlocks(std::uint32_t uiCount);
    void FillObjectSizes(std::uint32_t uiSizesPosition, std::uint32_t uiCount);
    // Releases the listed objects and forgets the save's object and string maps.
    void ForgetSaveState();
    bool CheckLinkedStructure();
    // Every loaded object drops its held links (a refused file), so that the objects are released one by one.
    void DropLinksOfLoadedObjects();
    bool GrowObjectList(std::uint32_t uiIndex);
    void ReleaseObjectList();
    void DeleteUnusedGroups();
    void ResetLinkLists();
    void ClearInspection();

    static NiEngineLock& GetCleanupLock();
    void RunBackgroundLoad();
    NiObject* ObjectForLink(std::uint32_t uiLinkId);

    // Appends with a grow-by that doubles the array, so that long lists grow in logarithmic steps.
    template <class TArray, class T> static bool AppendGrowing(TArray& kArray, const T& kValue)
    {
        if (kArray.GetSize() >= kArray.GetAllocatedSize())
            kArray.SetGrowBy(kArray.GetSize() > 16 ? kArray.GetSize() : 16);
        return kArray.Add(kValue) != TArray::INVALID_INDEX;
    }

    NiTArray<NiObjectGroup*> m_kGroups;
    std::uint32_t m_uiFileVersion;
    std::uint32_t m_uiUserVersion;
    char m_acFilePath[MAX_PATH_LENGTH];
    std::uint8_t m_ucEndianWrite;
    std::uint8_t m_ucEndianRead;
    NiSearchPath* m_pkSearchPath;

    NiTLargeArray<NiRefPtr<NiObject>> m_kObjects;
    NiTLargeArray<std::uint32_t> m_kObjectSizes;
    NiTLargeArray<NiRefPtr<NiObject>> m_kTopObjects;
    NiTLargeArray<NiInternedString> m_kStrings;
    NiTMap<const char*, std::uint32_t> m_kStringIndex; // handle -> string-table index, while saving

    NiByteStream* m_pkInput;
    NiByteStream* m_pkOutput;
    std::uint64_t m_uiInputEnd; // position after the last byte the input can hold; ~0 when unknown
    bool m_bInputSizeKnown;
    // The input as one block in memory (a load from memory or from a file read whole), or null. While the window
    // is active, reads take bytes from it at m_uiWindowPos (a position of the input) instead of from m_pkInput;
    // m_bWindowPlain says that it is active and no byte swapping is needed.
    const std::uint8_t* m_pucWindow = nullptr;
    std::uint32_t m_uiWindowSize = 0;
    std::uint32_t m_uiWindowPos = 0;
    bool m_bWindowActive = false;
    bool m_bWindowPlain = false;
    bool m_bMalformed;
    std::uint64_t m_uiStructureSteps = 0;
    bool m_bWriteFailed;

    NiTArray<NiInternedString> m_kClassNames;     // class table of the file being read
    NiTLargeArray<std::uint16_t> m_kClassIndices; // class of each object (low 15 bits)

    NiTLargeArray<std::uint32_t> m_kLinkIds;
    std::uint32_t m_uiLinkIdPos;
    NiTLargeArray<std::uint32_t> m_kLinkCounts;
    std::uint32_t m_uiLinkCountPos;
    NiTMap<const NiObject*, std::uint32_t> m_kSaveMap;

    NiRefPtr<NiTexturePalette> m_spTexturePalette;

    std::atomic<std::uint32_t> m_uiBackgroundState;
    bool m_bBackgroundResult;
    std::atomic<std::uint32_t> m_uiObjectsRead;
    std::atomic<std::uint32_t> m_uiObjectsLinked;
    std::atomic<std::uint32_t> m_uiObjectsPostLinked;
    std::atomic<std::int32_t> m_iFinishedLoads;
    NiSemaphore* m_pkSemaphore;
    NiThread* m_pkThread;
    NiThreadProcedure* m_pkProcedure;
    std::uint32_t m_uiPriority;
    std::uint32_t m_uiProcessor;
    std::uint32_t m_uiAffinityMask;

    std::uint32_t m_uiResultCode;
    char m_acMessage[MAX_PATH_LENGTH];

    std::atomic<std::uint32_t> m_uiHeaderObjectCount;
    std::uint32_t m_uiCurrentObject;
    char m_acCurrentClass[MAX_CLASS_NAME];
    const char* m_pcCurrentClass = m_acCurrentClass; // this buffer, or a name of the class table

    bool m_bInspect;
    struct Inspection;
    Inspection* m_pkInspection;
};
