// Fuzzes the cheat-data store: the input up to its first NUL is a cheat-data XML file, the rest a text-group file.
// The XML file is loaded, every entry and group is run into a recording sender, the store is saved and loaded
// again, and it is opened as the move cheat window's position file (every position selected and run); the text
// is loaded as the only file of a text-group folder and its groups are run. Nothing may crash or send a line of
// 255 bytes or more, or one holding a control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "CAppCheatDataList.h"
#include "CAppDataRegistry.h"
#include "CAppGMLine.h"
#include "CAppMoveCheatSystem.h"
#include "DevTestRecorder.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
std::filesystem::path s_kFolder;

void WriteCheatFile(const std::filesystem::path& kPath, const std::string& kText)
{
    std::ofstream(kPath, std::ios::binary | std::ios::trunc).write(kText.data(), std::streamsize(kText.size()));
}

void RunAll(const CAppCheatDataList& kList)
{
    for (std::int32_t i = 0; i < kList.GetCount(); ++i)
        kList.RunByName(kList.GetEntryName(i), i % 2 ? "override" : nullptr);
    for (std::int32_t i = 0; i < kList.GetGroupCount(); ++i)
        kList.RunByName(kList.GetGroupName(i), nullptr);
}

void CheckSent(DevTestRecorder& kSent)
{
    for (const std::string& kLine : kSent.m_kLines)
        if (!CAppGMLine::IsSendable(kLine))
            std::abort();
    kSent.m_kLines.clear();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    CreateDataRegistries();
    s_kFolder = std::filesystem::temp_directory_path() / ("fuzz_cheatdata_" + std::to_string(getpid()));
    std::filesystem::create_directories(s_kFolder / "groups");
    std::atexit([] { std::filesystem::remove_all(s_kFolder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    const std::string kInput(reinterpret_cast<const char*>(pucData), stSize);
    const std::size_t stSplit = kInput.find('\0');
    const std::string kXml = kInput.substr(0, stSplit);
    const std::string kText = stSplit == std::string::npos ? std::string() : kInput.substr(stSplit + 1);
    DevTestRecorder kSent;

    const std::string kXmlPath = (s_kFolder / "cheat.xml").string();
    WriteCheatFile(kXmlPath, kXml);
    CAppCheatDataList kList;
    kList.Load(kXmlPath.c_str());
    RunAll(kList);
    const std::string kSavedPath = (s_kFolder / "saved.xml").string();
    if (kList.Save(kSavedPath.c_str()))
    {
        CAppCheatDataList kAgain;
        kAgain.Load(kSavedPath.c_str());
        RunAll(kAgain);
    }
    CheckSent(kSent);

    if (CAppMoveCheatSystem* pkMove = CAppMoveCheatSystem::CreateWithStore(kXmlPath.c_str()))
    {
        for (std::int32_t i = 0; i < pkMove->GetPositions().GetCount(); ++i)
        {
            pkMove->SelectPosition(i);
            pkMove->RunSelectedPosition();
        }
        CAppMoveCheatSystem::DestroyInstance();
    }
    CheckSent(kSent);

    WriteCheatFile(s_kFolder / "groups" / "group.txt", kText);
    CAppCheatDataList kGroups;
    kGroups.Load((s_kFolder / "groups").string().c_str());
    RunAll(kGroups);
    CheckSent(kSent);
    return 0;
}
