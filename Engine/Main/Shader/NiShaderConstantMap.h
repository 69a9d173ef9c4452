// NiShaderConstantMap: the abstract constant map of one program of a shader pass.
//
// A constant map lists what the renderer must upload into the program's constant registers before a draw:
// predefined constants, per-object attributes, global constants and values of dynamic effects. Fragment
// materials add one entry per uniform of a generated program; the renderer's maps derive from this class and
// answer 0 for an entry they created. The base creates nothing and answers ENTRY_NOT_SUPPORTED for every entry.
// Reference counted; rendering thread only.
#pragma once

#include "NiRefCountedBase.h"

#include <cstdint>

class NiShaderConstantMap : public NiRefCountedBase
{
public:
    // Answer of every entry operation of the base.
    static constexpr std::uint32_t ENTRY_NOT_SUPPORTED = 48;

    // pvOwner is kept for the derived map (the shader or program the map belongs to).
    explicit NiShaderConstantMap(void* pvOwner = nullptr) : m_pvOwner(pvOwner) {}
    ~NiShaderConstantMap() override;

    NiShaderConstantMap(const NiShaderConstantMap&) = delete;
    NiShaderConstantMap& operator=(const NiShaderConstantMap&) = delete;

    // Each entry operation answers 0 when the entry was created.
    virtual std::uint32_t AddEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                   std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                   const char* pcVariableName, std::uint32_t uiDataSize, std::uint32_t uiDataStride,
                                   const void* pvDataSource, bool bCopyData);
    // A predefined constant (by its name) with the packed extra: count << 16 for arrays, plus the extra value.
    virtual std::uint32_t AddPredefinedEntry(const char* pcKey, std::uint32_t uiExtra, std::uint32_t uiShaderRegister,
                                             const char* pcVariableName);
    // A per-object attribute constant of the attribute type given in uiFlags.
    virtual std::uint32_t AddAttributeEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                            std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                            const char* pcVariableName, std::uint32_t uiDataSize,
                                            std::uint32_t uiDataStride, const void* pvDataSource, bool bCopyData);
    virtual std::uint32_t AddConstantEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                           std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                           const char* pcVariableName, std::uint32_t uiDataSize,
                                           std::uint32_t uiDataStride, const void* pvDataSource, bool bCopyData);
    // A global constant whose value lives in pvDataSource (the shader factory's storage).
    virtual std::uint32_t AddGlobalEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                         std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                         const char* pcVariableName, std::uint32_t uiDataSize,
                                         std::uint32_t uiDataStride, const void* pvDataSource, bool bCopyData);
    virtual std::uint32_t AddOperatorEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                           std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                           const char* pcVariableName);
    // A value of the uiObjectIndex-th dynamic effect of the object kind (NiShaderConstantLookup::ObjectKind).
    virtual std::uint32_t AddObjectEntry(const char* pcKey, std::uint32_t uiShaderRegister, const char* pcVariableName,
                                         std::uint32_t uiObjectIndex, std::uint32_t uiObjectKind);

protected:
    void* m_pvOwner;
};
