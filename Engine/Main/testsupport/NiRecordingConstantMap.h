// NiRecordingConstantMap: a shader constant map for tests that records every entry it is asked to add as one
// text line and answers 0 (created), or a failure code for entries whose key the test names.
//
// Lines: "Predefined(key,extra,register,variable)", "Attribute(key,type,extra,size,stride,data?)",
// "Global(key,type,extra,size,stride,data?)", "Object(key,register,variable,index,kind)". Test thread only.
#pragma once

#include "NiShaderConstantMap.h"

#include <set>
#include <string>
#include <vector>

class NiRecordingConstantMap : public NiShaderConstantMap
{
public:
    NiRecordingConstantMap() = default;
    ~NiRecordingConstantMap() override;

    std::uint32_t AddPredefinedEntry(const char* pcKey, std::uint32_t uiExtra, std::uint32_t uiShaderRegister,
                                     const char* pcVariableName) override;
    std::uint32_t AddAttributeEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                    std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                    const char* pcVariableName, std::uint32_t uiDataSize, std::uint32_t uiDataStride,
                                    const void* pvDataSource, bool bCopyData) override;
    std::uint32_t AddGlobalEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                 std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                 const char* pcVariableName, std::uint32_t uiDataSize, std::uint32_t uiDataStride,
                                 const void* pvDataSource, bool bCopyData) override;
    std::uint32_t AddObjectEntry(const char* pcKey, std::uint32_t uiShaderRegister, const char* pcVariableName,
                                 std::uint32_t uiObjectIndex, std::uint32_t uiObjectKind) override;

    // Entries with this key answer 1 (not created).
    void RefuseKey(const char* pcKey) { m_kRefused.insert(pcKey); }
    const std::vector<std::string>& GetEntries() const { return m_kEntries; }

private:
    std::uint32_t Record(const char* pcKey, const std::string& kLine);

    std::vector<std::string> m_kEntries;
    std::set<std::string> m_kRefused;
};
