// NiD3DConstantMapEntry: one constant of a shader constant map: its key, where its value comes from (the kind in
// the top four bits of the flags, the attribute type in the low byte), its registers and, for constant,
// attribute and global entries, its data (copied into an owned engine buffer, or the caller's storage kept by
// pointer).
//
// Register -1 means none: an HLSL program then finds the register by the variable name. Reference counted;
// filled when a shader is built, then only read. Render thread.
#pragma once

#include <cstdint>

#include "NiInternedString.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

class NiD3DConstantMapEntry : public NiRefCountedBase
{
public:
    enum Kind : std::uint32_t
    {
        KIND_CONSTANT = 1,
        KIND_PREDEFINED = 2,
        KIND_ATTRIBUTE = 3,
        KIND_GLOBAL = 4,
        KIND_OPERATOR = 5,
        KIND_OBJECT = 6
    };
    // The attribute types kept in the low byte of the flags.
    enum DataType : std::uint32_t
    {
        TYPE_UNDEFINED = 0,
        TYPE_BOOL = 1,
        TYPE_UNSIGNEDINT = 3,
        TYPE_FLOAT = 4,
        TYPE_POINT2 = 5,
        TYPE_POINT3 = 6,
        TYPE_POINT4 = 7,
        TYPE_MATRIX3 = 8,
        TYPE_MATRIX4 = 9,
        TYPE_COLOR = 10
    };
    static constexpr std::uint32_t KIND_SHIFT = 28;
    static constexpr std::uint32_t KIND_MASK = 0xF0000000u;
    static constexpr std::uint32_t TYPE_MASK = 0x000000FFu;

    NiD3DConstantMapEntry() = default;
    ~NiD3DConstantMapEntry() override;

    NiD3DConstantMapEntry(const NiD3DConstantMapEntry&) = delete;
    NiD3DConstantMapEntry& operator=(const NiD3DConstantMapEntry&) = delete;

    static constexpr std::uint32_t MakeFlags(Kind eKind, std::uint32_t uiType)
    {
        return (std::uint32_t(eKind) << KIND_SHIFT) | (uiType & TYPE_MASK);
    }

    const NiInternedString& GetKey() const { return m_kKey; }
    void SetKey(const char* pcKey) { m_kKey = pcKey; }
    std::uint32_t GetID() const { return m_uiID; }
    void SetID(std::uint32_t uiID) { m_uiID = uiID; }
    std::uint32_t GetFlags() const { return m_uiFlags; }
    void SetFlags(std::uint32_t uiFlags) { m_uiFlags = uiFlags; }
    std::uint32_t GetKind() const { return (m_uiFlags & KIND_MASK) >> KIND_SHIFT; }
    std::uint32_t GetDataType() const { return m_uiFlags & TYPE_MASK; }
    void SetDataType(std::uint32_t uiType) { m_uiFlags = (m_uiFlags & ~TYPE_MASK) | (uiType & TYPE_MASK); }
    std::uint32_t GetExtra() const { return m_uiExtra; }
    void SetExtra(std::uint32_t uiExtra) { m_uiExtra = uiExtra; }
    std::int32_t GetShaderRegister() const { return m_iRegister; }
    void SetShaderRegister(std::int32_t iRegister) { m_iRegister = iRegister; }
    std::uint32_t GetRegisterCount() const { return m_uiRegisterCount; }
    void SetRegisterCount(std::uint32_t uiCount) { m_uiRegisterCount = uiCount; }
    // The variable name, or the key when no variable name was given.
    const NiInternedString& GetVariableName() const { return m_kVariable.Exists() ? m_kVariable : m_kKey; }
    bool HasVariableName() const { return m_kVariable.Exists(); }
    void SetVariableName(const char* pcName) { m_kVariable = (pcName && *pcName) ? pcName : nullptr; }
    bool IsVariableResolved() const { return m_bVariableResolved; }
    void SetVariableResolved(bool bResolved) { m_bVariableResolved = bResolved; }

    std::uint32_t GetDataSize() const { return m_uiDataSize; }
    std::uint32_t GetDataStride() const { return m_uiDataStride; }
    const void* GetData() const { return m_pvData; }
    bool OwnsData() const { return m_bOwnsData; }
    // With bCopy the bytes go into an engine buffer the entry owns; else the caller's pointer is kept. A null
    // source or size 0 leaves no data. False only when the copy cannot be allocated.
    bool SetData(std::uint32_t uiSize, std::uint32_t uiStride, const void* pvData, bool bCopy);

    // Global entries: whether adding the entry took a reference on the shader factory's global of its key (only
    // such a reference is given back).
    bool HoldsGlobal() const { return m_bHoldsGlobal; }
    void SetHoldsGlobal(bool bHolds) { m_bHoldsGlobal = bHolds; }

private:
    void FreeData();

    NiInternedString m_kKey;
    std::uint32_t m_uiID = 0;
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiExtra = 0;
    std::int32_t m_iRegister = -1;
    std::uint32_t m_uiRegisterCount = 0;
    NiInternedString m_kVariable;
    std::uint32_t m_uiDataSize = 0;
    std::uint32_t m_uiDataStride = 0;
    const void* m_pvData = nullptr;
    bool m_bOwnsData = false;
    bool m_bVariableResolved = false;
    bool m_bHoldsGlobal = false;
};

typedef NiRefPtr<NiD3DConstantMapEntry> NiD3DConstantMapEntryPtr;
