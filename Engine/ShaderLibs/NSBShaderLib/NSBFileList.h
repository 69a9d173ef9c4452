// NSBFileList: the paths of the shader files found below a folder, in the order the folder search met them
// (sub-folders depth-first where they appear), and the loading of the binary ones into a library.
//
// Paths are owned copies of at most 259 characters; a path that would not fit is skipped, never cut. Progress
// goes to the shader debug log. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NSBShaderLib;

class NSBFileList
{
public:
    // Adds the files below the folder whose extension (from the last dot of the name on) equals pcExtension in
    // any letter case; with bRecurse sub-folders are searched too. Answers how many were added; 0 for a null or
    // empty folder or extension.
    std::uint32_t FindFiles(const char* pcFolder, const char* pcExtension, bool bRecurse);
    // Loads every listed file into the library unless a shader of its base name is there already. True when one
    // loaded, or when none failed to load.
    bool LoadShaders(NSBShaderLib& kLibrary);

    const std::vector<std::string>& GetFiles() const { return m_kFiles; }

private:
    std::vector<std::string> m_kFiles;
};
