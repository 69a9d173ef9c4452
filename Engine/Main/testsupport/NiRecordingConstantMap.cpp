/*
 * Turns each request to add a shader constant into one line of text, so a test can compare what
 * was asked for with plain strings. The four Add methods only build their line; Record stores it
 * and picks the return code by looking the key up among the refused ones.
 */
#include "NiRecordingConstantMap.h"

namespace
{
// Guards against null, since building a std::string from a null pointer is undefined. The printed
// lines and the refused-key lookup both go through it.
std::string RecordingText(const char* pcText)
{
    return pcText ? pcText : "";
}
} // namespace

NiRecordingConstantMap::~NiRecordingConstantMap() = default;

std::uint32_t NiRecordingConstantMap::Record(const char* pcKey, const std::string& kLine)
{
    // Stored before the refusal check, so a refused entry still appears in the list.
    m_kEntries.push_back(kLine);
    return m_kRefused.count(RecordingText(pcKey)) ? 1 : 0;
}

std::uint32_t NiRecordingConstantMap::AddPredefinedEntry(const char* pcKey, std::uint32_t uiExtra,
                                                         std::uint32_t uiShaderRegister, const char* pcVariableName)
{
    return Record(pcKey, "Predefined(" + RecordingText(pcKey) + "," + std::to_string(uiExtra) + "," +
                             std::to_string(uiShaderRegister) + "," + RecordingText(pcVariableName) + ")");
}

// The unnamed parameters (register, register count, variable name and copy flag) are left out of
// the line, so a test cannot check them here.
std::uint32_t NiRecordingConstantMap::AddAttributeEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                                        std::uint32_t, std::uint32_t, const char*,
                                                        std::uint32_t uiDataSize, std::uint32_t uiDataStride,
                                                        const void* pvDataSource, bool)
{
    // The data pointer is reduced to a word because an address would change between runs: key "A",
    // flags 1, extra 0, size 16, stride 4 and a non-null source give "Attribute(A,1,0,16,4,data)".
    return Record(pcKey, "Attribute(" + RecordingText(pcKey) + "," + std::to_string(uiFlags) + "," +
                             std::to_string(uiExtra) + "," + std::to_string(uiDataSize) + "," +
                             std::to_string(uiDataStride) + "," + (pvDataSource ? "data" : "none") + ")");
}

std::uint32_t NiRecordingConstantMap::AddGlobalEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                                     std::uint32_t, std::uint32_t, const char*,
                                                     std::uint32_t uiDataSize, std::uint32_t uiDataStride,
                                                     const void* pvDataSource, bool)
{
    return Record(pcKey, "Global(" + RecordingText(pcKey) + "," + std::to_string(uiFlags) + "," +
                             std::to_string(uiExtra) + "," + std::to_string(uiDataSize) + "," +
                             std::to_string(uiDataStride) + "," + (pvDataSource ? "data" : "none") + ")");
}

std::uint32_t NiRecordingConstantMap::AddObjectEntry(const char* pcKey, std::uint32_t uiShaderRegister,
                                                     const char* pcVariableName, std::uint32_t uiObjectIndex,
                                                     std::uint32_t uiObjectKind)
{
    return Record(pcKey, "Object(" + RecordingText(pcKey) + "," + std::to_string(uiShaderRegister) + "," +
                             RecordingText(pcVariableName) + "," + std::to_string(uiObjectIndex) + "," +
                             std::to_string(uiObjectKind) + ")");
}
