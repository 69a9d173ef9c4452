/*
 * Both functions copy their arguments into static members and return answers the test stored there
 * beforehand. Each call overwrites the previous record, so only the counters span several calls.
 * As the state is shared by the whole process, a test that does not call Reset sees what an
 * earlier one left.
 */
#include "NiFakeShaderLoaders.h"

namespace
{
std::string FakeLoaderText(const char* pcText)
{
    // A std::string cannot be built from a null pointer, and the marker keeps null apart from an
    // empty text.
    return pcText ? std::string(pcText) : std::string("<null>");
}
} // namespace

bool NiFakeShaderLoaders::ms_bClassCreateAnswer = true;
NiShaderLibraryBase* NiFakeShaderLoaders::ms_pkLibraryToHand = nullptr;
std::uint32_t NiFakeShaderLoaders::ms_uiParserAnswer = 0;
std::uint32_t NiFakeShaderLoaders::ms_uiClassCreateCalls = 0;
std::string NiFakeShaderLoaders::ms_kLibraryName;
NiRenderer* NiFakeShaderLoaders::ms_pkClassCreateRenderer = nullptr;
std::vector<std::string> NiFakeShaderLoaders::ms_kDirectories;
bool NiFakeShaderLoaders::ms_bClassCreateRecurse = false;
std::uint32_t NiFakeShaderLoaders::ms_uiRunParserCalls = 0;
std::string NiFakeShaderLoaders::ms_kParserName;
NiRenderer* NiFakeShaderLoaders::ms_pkRunParserRenderer = nullptr;
std::string NiFakeShaderLoaders::ms_kParserDirectory;
bool NiFakeShaderLoaders::ms_bRunParserRecurse = false;

bool NiFakeShaderLoaders::ClassCreate(const char* pcLibraryName, NiRenderer* pkRenderer, std::int32_t iDirectoryCount,
                                      const char* const* ppcDirectories, bool bRecurse,
                                      NiShaderLibraryBase** ppkLibrary)
{
    ms_uiClassCreateCalls++;
    ms_kLibraryName = FakeLoaderText(pcLibraryName);
    ms_pkClassCreateRenderer = pkRenderer;
    ms_kDirectories.clear();
    // A null array or a count of zero or less records an empty list; a null entry inside the array
    // is recorded as "<null>".
    for (std::int32_t i = 0; ppcDirectories && i < iDirectoryCount; i++)
        ms_kDirectories.push_back(FakeLoaderText(ppcDirectories[i]));
    ms_bClassCreateRecurse = bRecurse;

    *ppkLibrary = ms_pkLibraryToHand;
    // The library carries no reference yet, so handing it out twice could give it two independent
    // owners. A second call without a new library therefore yields null.
    ms_pkLibraryToHand = nullptr;
    // The answer does not depend on the pointer: with false set, the caller still receives the
    // library.
    return ms_bClassCreateAnswer;
}

std::uint32_t NiFakeShaderLoaders::RunParser(const char* pcParserName, NiRenderer* pkRenderer, const char* pcDirectory,
                                             bool bRecurse)
{
    ms_uiRunParserCalls++;
    ms_kParserName = FakeLoaderText(pcParserName);
    ms_pkRunParserRenderer = pkRenderer;
    ms_kParserDirectory = FakeLoaderText(pcDirectory);
    ms_bRunParserRecurse = bRecurse;
    return ms_uiParserAnswer;
}

void NiFakeShaderLoaders::Reset()
{
    ms_bClassCreateAnswer = true;
    // The pointer is dropped without deleting the library, so one that was never handed out still
    // has to be freed by whoever created it.
    ms_pkLibraryToHand = nullptr;
    ms_uiParserAnswer = 0;
    ms_uiClassCreateCalls = 0;
    ms_kLibraryName.clear();
    ms_pkClassCreateRenderer = nullptr;
    ms_kDirectories.clear();
    ms_bClassCreateRecurse = false;
    ms_uiRunParserCalls = 0;
    ms_kParserName.clear();
    ms_pkRunParserRenderer = nullptr;
    ms_kParserDirectory.clear();
    ms_bRunParserRecurse = false;
}
