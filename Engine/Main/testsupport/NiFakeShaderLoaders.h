// NiFakeShaderLoaders: stand-ins for the ClassCreate and RunParser functions the game installs in the shader
// factory. They record the arguments of each call and answer what the test set: ClassCreate answers
// ms_bClassCreateAnswer and hands out ms_pkLibraryToHand (a new library without a reference, as a real
// ClassCreate does; the fake forgets it once handed out); RunParser answers ms_uiParserAnswer.
// Reset() restores the defaults. Test thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NiRenderer;
class NiShaderLibraryBase;

class NiFakeShaderLoaders
{
public:
    static bool ClassCreate(const char* pcLibraryName, NiRenderer* pkRenderer, std::int32_t iDirectoryCount,
                            const char* const* ppcDirectories, bool bRecurse, NiShaderLibraryBase** ppkLibrary);
    static std::uint32_t RunParser(const char* pcParserName, NiRenderer* pkRenderer, const char* pcDirectory,
                                   bool bRecurse);

    static void Reset();

    // Answers.
    static bool ms_bClassCreateAnswer;
    static NiShaderLibraryBase* ms_pkLibraryToHand;
    static std::uint32_t ms_uiParserAnswer;

    // What the last calls received ("<null>" for a null text).
    static std::uint32_t ms_uiClassCreateCalls;
    static std::string ms_kLibraryName;
    static NiRenderer* ms_pkClassCreateRenderer;
    static std::vector<std::string> ms_kDirectories;
    static bool ms_bClassCreateRecurse;

    static std::uint32_t ms_uiRunParserCalls;
    static std::string ms_kParserName;
    static NiRenderer* ms_pkRunParserRenderer;
    static std::string ms_kParserDirectory;
    static bool ms_bRunParserRecurse;
};
