// shaderrecordseeds: writes the seed inputs of the shader-record fuzzer into a folder: sequences of (string
// record, buffer record, u32 type, u32 stride) as the shader utilities write them, one file per case.
//   shaderrecordseeds <folder>
#include "ToolUsage.h"
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "NiD3DShaderTools.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiMemStream.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: shaderrecordseeds FOLDER\n"
                              "Writes the seed inputs of the shader-record fuzzer into FOLDER.\n"
                              "No options.\n";

namespace
{
struct Record
{
    const char* pcKey;
    std::vector<float> kValues;
    std::uint32_t uiType;
    std::uint32_t uiStride;
};

bool WriteSeed(const std::string& kPath, const std::vector<Record>& kRecords)
{
    NiMemStream kStream;
    for (const Record& kRecord : kRecords)
    {
        NiD3DShaderTools::WriteString(kStream, kRecord.pcKey);
        NiD3DShaderTools::WriteBuffer(kStream, kRecord.kValues.data(),
                                      static_cast<std::uint32_t>(kRecord.kValues.size() * sizeof(float)));
        kStream.WriteValue(kRecord.uiType);
        kStream.WriteValue(kRecord.uiStride);
    }
    FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (!pkFile)
        return false;
    const bool bOk = std::fwrite(kStream.GetData(), 1, kStream.GetSize(), pkFile) == kStream.GetSize();
    return std::fclose(pkFile) == 0 && bOk;
}
} // namespace

int main(int iArgs, char** ppcArgs)
{
    if (const int iExit = ToolUsage::Check(iArgs, ppcArgs, USAGE); iExit >= 0)
        return iExit;
    if (iArgs != 2)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    NiMainLibrary::Register();
    NiEngineStartup();
    const std::string kFolder = ppcArgs[1];
    bool bOk = WriteSeed(kFolder + "/point4", {{"Tint", {1, 0.5f, 0.25f, 1}, 7, 4}});
    bOk &= WriteSeed(kFolder + "/point3_and_matrix", {{"LightDir", {0, 1, 0}, 6, 4},
                                                      {"Bones", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 9, 4},
                                                      {"Rows", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 8, 4}});
    bOk &= WriteSeed(kFolder + "/scalars", {{"On", {1}, 1, 4}, {"Count", {3}, 3, 4}, {"Scale", {2}, 4, 4}});
    bOk &= WriteSeed(kFolder + "/odd_strides", {{"", {1, 2, 3}, 7, 0}, {"Wide", {1, 2, 3, 4, 5, 6}, 5, 8}});
    NiEngineShutdown();
    return bOk ? 0 : 1;
}
