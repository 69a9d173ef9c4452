// nsbseeds: writes binary shader files made by the byte builder into a folder: the sample shader with every
// record kind in the layout of each version gate and both byte orders (the NSB fuzzer's seeds), and, with
// --written, the sample as the library itself saves it.
//   nsbseeds <folder> [--written]
#include "NSBByteBuilder.h"
#include "NSBShader.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiMemStream.h"
#include "ToolUsage.h"

#include <cstdio>
#include <cstring>
#include <string>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: nsbseeds FOLDER [--written]\n"
    "Writes binary shader files made by the byte builder into FOLDER (the shader fuzzer's seeds).\n"
    "  --written   also write the sample as the shader library itself saves it\n";

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE, {"--written"}); iExit >= 0)
        return iExit;
    if (iArgc < 2)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::string kFolder = ppcArgv[1];
    bool bWritten = iArgc > 2 && std::strcmp(ppcArgv[2], "--written") == 0;
    NSBByteBuilder::Shader kSample = NSBByteBuilder::Sample();
    int iResult = 0;
    for (std::uint32_t uiVersion : {0x00010001u, 0x00010002u, 0x00010004u, 0x00010005u, 0x00010006u, 0x00010007u,
                                    0x00010008u, 0x00010009u, 0x00010010u, 0x00010011u})
    {
        for (bool bBig : {false, true})
        {
            if (bBig && uiVersion < 0x00010010)
                continue;
            std::vector<std::uint8_t> kBytes = NSBByteBuilder::Build(kSample, uiVersion, bBig);
            char acName[64];
            std::snprintf(acName, sizeof(acName), "/sample_%05x_%s.nsb", uiVersion, bBig ? "be" : "le");
            FILE* pkFile = std::fopen((kFolder + acName).c_str(), "wb");
            if (!pkFile || std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) != kBytes.size())
                iResult = 1;
            if (pkFile)
                std::fclose(pkFile);
        }
    }
    if (bWritten)
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        {
            std::vector<std::uint8_t> kBytes = NSBByteBuilder::Build(kSample);
            NiMemStream kStream(kBytes.data(), std::uint32_t(kBytes.size()));
            NSBShaderPtr spShader = new NSBShader;
            if (!spShader->LoadBinary(kStream) || !spShader->Save((kFolder + "/written.nsb").c_str(), false))
                iResult = 1;
        }
        NiEngineShutdown();
    }
    return iResult;
}
