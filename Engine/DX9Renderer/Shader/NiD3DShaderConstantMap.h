// NiD3DShaderConstantMap: the constants one vertex or pixel program needs, set before every draw.
//
// Each entry (NiD3DConstantMapEntry) says where its value comes from: a value stored in the entry (constant), a
// per-object extra datum of the geometry with the entry's data as default (attribute), a value the shader
// factory shares under a name (global), or an engine value computed for the draw (predefined, operator and
// object, through the installed NiD3DConstantValueSource). Entries keep their insertion order; removing one
// leaves its slot empty. Values are assembled on the stack, so a draw allocates nothing.
// Results are codes, never exceptions: see Result. Reference counted; render thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "NiD3DConstantMapEntry.h"
#include "NiGeometryData.h"
#include "NiShaderConstantMap.h"
#include "NiSkinPartition.h"
#include "NiTArray.h"

struct IDirect3DDevice9;
class NiActiveProperties;
class NiBoundSphere;
class NiD3DShaderConstantMap;
class NiD3DShaderConstantShadow;
class NiD3DShaderProgram;
class NiDX9DeviceStateCache;
class NiDX9Renderer;
class NiEffectState;
class NiGeometry;
class NiSCMExtraData;
class NiSkinInstance;
class NiSpatialTransform;

// Float registers of the constant shadow that a draw's register images are written straight into, for programs
// that take images as they are (NiD3DShaderProgram::PrepareDirectRegisters). The registers written are collected
// and handed to the shadow (MarkDirty) once the map is done.
struct NiD3DDirectRegisters
{
    NiD3DShaderConstantShadow* pkShadow = nullptr;
    std::uint32_t uiFile = 0;
    float* pfRegisters = nullptr;
    std::uint32_t uiCapacity = 0;
    std::uint32_t uiDirtyStart = 0xFFFFFFFFu;
    std::uint32_t uiDirtyEnd = 0;

    // The entry's first uiCount registers, marked written; null when the entry has no register, holds boolean or
    // integer data, or the range does not fit the file (the value then goes through the program).
    float* Acquire(const NiD3DConstantMapEntry& kEntry, std::uint32_t uiCount)
    {
        const std::int32_t iRegister = kEntry.GetShaderRegister();
        const std::uint32_t uiType = kEntry.GetDataType();
        if (iRegister < 0 || uiType == NiD3DConstantMapEntry::TYPE_BOOL ||
            uiType == NiD3DConstantMapEntry::TYPE_UNSIGNEDINT)
            return nullptr;
        const auto uiStart = static_cast<std::uint32_t>(iRegister);
        if (uiCount == 0 || uiStart > uiCapacity || uiCount > uiCapacity - uiStart)
            return nullptr;
        if (uiStart < uiDirtyStart)
            uiDirtyStart = uiStart;
        if (uiStart + uiCount > uiDirtyEnd)
            uiDirtyEnd = uiStart + uiCount;
        return pfRegisters + std::size_t(uiStart) * 4;
    }
};

// The draw a map's constants are set for.
struct NiD3DConstantMapArgs
{
    NiD3DShaderProgram* pkProgram = nullptr;
    NiGeometry* pkGeometry = nullptr;
    const NiSkinInstance* pkSkin = nullptr;
    const NiSkinPartition::Partition* pkPartition = nullptr;
    NiGeometryData::RendererData* pkRendererData = nullptr;
    const NiActiveProperties* pkState = nullptr;
    const NiEffectState* pkEffects = nullptr;
    const NiSpatialTransform* pkWorld = nullptr;
    const NiBoundSphere* pkWorldBound = nullptr;
    std::uint32_t uiPass = 0;
    bool bShaderLevel = false;
    // The geometry's per-object constant record, when it has one: attribute entries look there first.
    NiSCMExtraData* pkRecord = nullptr;
    // Set when the program's float registers are written in place (null: every value through the program).
    NiD3DDirectRegisters* pkDirect = nullptr;
    // The renderer of a draw without a program (effect parameters); a program's own renderer comes first.
    NiDX9Renderer* pkRenderer = nullptr;
};

// Computes the predefined, operator and object values of a draw and sends them to the program; each answers a
// result code of NiD3DShaderConstantMap. Installed once by the shader core; without one those entries answer 1.
class NiD3DConstantValueSource
{
public:
    virtual ~NiD3DConstantValueSource();
    virtual std::uint32_t SetPredefinedConstant(NiD3DShaderConstantMap& kMap, NiD3DConstantMapEntry& kEntry,
                                                const NiD3DConstantMapArgs& kArgs) = 0;
    virtual std::uint32_t SetOperatorConstant(NiD3DShaderConstantMap& kMap, NiD3DConstantMapEntry& kEntry,
                                              const NiD3DConstantMapArgs& kArgs) = 0;
    virtual std::uint32_t SetObjectConstant(NiD3DShaderConstantMap& kMap, NiD3DConstantMapEntry& kEntry,
                                            const NiD3DConstantMapArgs& kArgs) = 0;
};

class NiD3DShaderConstantMap : public NiShaderConstantMap
{
public:
    enum Result : std::uint32_t
    {
        RESULT_SUCCESS = 0,
        RESULT_MISSING_INPUT = 1,
        RESULT_NOT_FOUND = 16,
        RESULT_DUPLICATE = 32,
        RESULT_STORE_FAILED = 48,
        RESULT_INVALID_MAPPING = 64,
        RESULT_PROGRAM_REFUSED = 80,
        RESULT_MISSING_EFFECT = 96
    };
    // A register image: four components per register, at most four registers.
    static constexpr std::uint32_t MAX_VALUE_FLOATS = 16;

    // uiProgramKind: 0 vertex program, 1 pixel program.
    NiD3DShaderConstantMap(std::uint32_t uiProgramKind, NiDX9Renderer* pkRenderer);
    ~NiD3DShaderConstantMap() override;

    // Replaces renderer, device (one reference) and device-state cache; null clears them.
    void SetRenderer(NiDX9Renderer* pkRenderer);
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    std::uint32_t GetProgramKind() const { return m_uiProgramKind; }
    std::uint32_t GetLastResult() const { return m_uiLastResult; }
    NiD3DShaderProgram* GetCurrentProgram() const { return m_pkCurrentProgram; }

    // Dispatches by the kind in the flags (bits 28-31); 32 when an entry of this key (any case) has the same
    // extra value; 64 for a kind outside 1-6. The result is also kept as the last result.
    std::uint32_t AddEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                           std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount, const char* pcVariableName,
                           std::uint32_t uiDataSize, std::uint32_t uiDataStride, const void* pvDataSource,
                           bool bCopyData) override;
    std::uint32_t AddPredefinedEntry(const char* pcKey, std::uint32_t uiExtra, std::uint32_t uiShaderRegister,
                                     const char* pcVariableName) override;
    std::uint32_t AddAttributeEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                    std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                    const char* pcVariableName, std::uint32_t uiDataSize, std::uint32_t uiDataStride,
                                    const void* pvDataSource, bool bCopyData) override;
    // The data type follows the size: 8 point2, 12 point3, 16 point4, 36 matrix 3x3, 32/48/64 matrix 4x4;
    // other sizes keep the type in the flags.
    std::uint32_t AddConstantEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                   std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                   const char* pcVariableName, std::uint32_t uiDataSize, std::uint32_t uiDataStride,
                                   const void* pvDataSource, bool bCopyData) override;
    // Also registers the value with the shader factory's globals under the key; the entry then reads the
    // factory's value (its own data while the factory has none).
    std::uint32_t AddGlobalEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                 std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                 const char* pcVariableName, std::uint32_t uiDataSize, std::uint32_t uiDataStride,
                                 const void* pvDataSource, bool bCopyData) override;
    std::uint32_t AddOperatorEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                   std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                   const char* pcVariableName) override;
    std::uint32_t AddObjectEntry(const char* pcKey, std::uint32_t uiShaderRegister, const char* pcVariableName,
                                 std::uint32_t uiExtra, std::uint32_t uiObjectType) override;

    // 16 when absent; otherwise the slot is emptied (a global entry gives back its factory reference first) and
    // the last result is answered unchanged.
    std::uint32_t RemoveEntry(const char* pcKey);
    NiD3DConstantMapEntry* GetEntry(const char* pcKey) const;
    // Null for an empty slot or an index past the slots.
    NiD3DConstantMapEntry* GetEntryAt(std::uint32_t uiIndex) const;
    std::uint32_t GetEntryCount() const { return m_kEntries.GetSize(); }
    std::uint32_t GetEntryIndex(const char* pcKey) const;
    // Appends with a reference; 48 when the array is full.
    std::uint32_t InsertEntry(NiD3DConstantMapEntry* pkEntry);

    // Sets every entry's value into the program, in order; 0 when all were set, else 1 (the others are still
    // set). Entries without a register and without a variable name are skipped.
    std::uint32_t SetShaderConstants(NiD3DShaderProgram* pkProgram, NiGeometry* pkGeometry,
                                     const NiSkinInstance* pkSkin, const NiSkinPartition::Partition* pkPartition,
                                     NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                     const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                     const NiBoundSphere& kWorldBound, std::uint32_t uiPass, bool bShaderLevel);

    // The per-kind setters (one entry of the draw).
    std::uint32_t SetConstantEntry(NiD3DConstantMapEntry& kEntry, const NiD3DConstantMapArgs& kArgs);
    std::uint32_t SetAttributeConstant(NiD3DConstantMapEntry& kEntry, const NiD3DConstantMapArgs& kArgs);
    std::uint32_t SetGlobalConstant(NiD3DConstantMapEntry& kEntry, const NiD3DConstantMapArgs& kArgs);

    // Converts data of the given type, size and stride into a register image (see the element table in the
    // source); answers the registers it fills, 0 when there is no value (stride 0, a size that is not a multiple
    // of the stride, an element count without a conversion).
    static std::uint32_t ConvertValue(std::uint32_t uiType, const void* pvData, std::uint32_t uiSize,
                                      std::uint32_t uiStride, std::uint32_t* puiImage);

    static void SetValueSource(NiD3DConstantValueSource* pkSource) { ms_pkValueSource = pkSource; }
    static NiD3DConstantValueSource* GetValueSource() { return ms_pkValueSource; }
    // Whether a missing dynamic effect (96) is reported.
    static void SetWarnMissingEffect(bool bWarn) { ms_bWarnMissingEffect = bWarn; }

private:
    // A new entry of the kind with the common fields.
    static NiD3DConstantMapEntry* MakeEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                            std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                            const char* pcVariableName);
    std::uint32_t StoreEntry(NiD3DConstantMapEntry* pkEntry);
    // Sends a register image of uiImageRegisters registers: the entry's register count (or one) but never more
    // than the image holds.
    static std::uint32_t SendValue(NiD3DShaderProgram* pkProgram, NiD3DConstantMapEntry& kEntry,
                                   const std::uint32_t* puiImage, std::uint32_t uiImageRegisters);
    static void ReportFailure(const NiD3DConstantMapEntry& kEntry, std::uint32_t uiResult);

    std::uint32_t m_uiProgramKind;
    NiTArray<NiD3DConstantMapEntryPtr> m_kEntries;
    NiD3DShaderProgram* m_pkCurrentProgram = nullptr;
    std::uint32_t m_uiLastResult = RESULT_SUCCESS;
    IDirect3DDevice9* m_pkDevice = nullptr;
    NiDX9Renderer* m_pkRenderer = nullptr;
    NiDX9DeviceStateCache* m_pkDeviceState = nullptr;

    static NiD3DConstantValueSource* ms_pkValueSource;
    static bool ms_bWarnMissingEffect;
};

typedef NiRefPtr<NiD3DShaderConstantMap> NiD3DShaderConstantMapPtr;
