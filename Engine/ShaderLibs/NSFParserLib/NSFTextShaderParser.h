// The text shader parser library: finds the ".NSF" files of a folder, parses each one and writes every shader of
// a cleanly parsed file as "<shader name>.NSB" beside it. Main thread only, during start-up.
#pragma once

#include "NSBShader.h"

#include <cstdint>
#include <string>
#include <vector>

class NiRenderer;

class NSFTextShaderParser
{
public:
    // The folder ends with a backslash; with bRecurse sub-folders are searched too. Returns the number of binary
    // shader files written.
    static std::uint32_t RunParser(const char* pcFolder, bool bRecurse);
    // RunParser in the form the shader registry's run-parser callback has.
    static std::uint32_t RunParserCallback(const char* pcParserName, NiRenderer* pkRenderer, const char* pcDirectory,
                                           bool bRecurse);

    // Adds every file below the folder whose extension equals pcExtension in any letter case; returns how many.
    std::uint32_t FindFiles(const char* pcFolder, const char* pcExtension, bool bRecurse);
    const std::vector<std::string>& GetFiles() const { return m_kFiles; }

    // The paths of the binary files the last RunParser call wrote (for tools that list them).
    static const std::vector<std::string>& GetWrittenFiles();

private:
    std::uint32_t Run();

    std::vector<std::string> m_kFiles;
};

// Parses one text shader file into kShaders: 0 when it parsed with no counted error, -1 when no path was given or
// the file cannot be read, else the number of counted errors.
int NSFParseFile(const char* pcPath, std::vector<NSBShaderPtr>& kShaders);
