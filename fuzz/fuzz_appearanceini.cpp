// Fuzzes the appearance tables' INI files: the input is split at its first three 0 bytes into "HairColorTable.ini",
// "EyeColorTable.ini", "HairTable.ini" and "FaceTable.ini" (missing parts are empty files), the tables are read,
// every class, sex and index is looked up (and a few outside the tables), and the colours are put on a small body
// through the equipment appearance. Nothing may crash or leak.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "CAppAppearanceTables.h"
#include "CAppEquipAppearance.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "windows.h"

#include <cstdlib>

namespace
{
// Gives the folder the four table files go to. The process id in its name keeps fuzz processes
// that run side by side from overwriting each other's files, and the closing slash lets callers
// append a bare file name.
std::string Folder()
{
    // The static's initialiser runs on the first call only, so the folder is created once and
    // later inputs reuse it.
    static const std::string s_kFolder = []
    {
        const std::filesystem::path kPath =
            std::filesystem::temp_directory_path() / ("fuzz_appearanceini_" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(kPath);
        return kPath.string() + "/";
    }();
    return s_kFolder;
}

void WriteFile(const std::string& kPath, const std::string& kBytes)
{
    // Mode "wb" empties an existing file, so a part with no bytes still removes what the previous
    // input left there.
    if (FILE* pkFile = std::fopen(kPath.c_str(), "wb"))
    {
        std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile);
        std::fclose(pkFile);
    }
}

// The parent's reference keeps the new node alive; the returned pointer is only borrowed and may
// serve as the next parent.
NiNode* Named(const char* pcName, NiNode* pkParent)
{
    NiNode* pkNode = new NiNode(0);
    pkNode->SetName(pcName);
    pkParent->AddChildNode(pkNode);
    return pkNode;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    std::atexit(&NiEngineShutdown);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    const std::string kInput(reinterpret_cast<const char*>(pucData), stSize);
    const char* const apcFiles[4] = {"HairColorTable.ini", "EyeColorTable.ini", "HairTable.ini", "FaceTable.ini"};
    size_t uiAt = 0;
    for (const char* pcFile : apcFiles)
    {
        // For the three bytes "A", 0, "B" the first part is "A" and the start moves to 2; no
        // further 0 is found, so the second part is "B" and the start becomes 4, past the end,
        // which leaves the last two files empty. The fourth part also stops at a 0 byte, and
        // anything after it is dropped.
        const size_t uiEnd = uiAt <= kInput.size() ? kInput.find('\0', uiAt) : std::string::npos;
        const std::string kPart =
            uiAt < kInput.size() ? kInput.substr(uiAt, uiEnd == std::string::npos ? std::string::npos : uiEnd - uiAt)
                                 : std::string();
        WriteFile(Folder() + pcFile, kPart);
        uiAt = uiEnd == std::string::npos ? kInput.size() + 1 : uiEnd + 1;
    }
    CAppAppearanceTables& kTables = CAppAppearanceTables::Get();
    kTables.Load(Folder().c_str());

    float fSum = 0.0f;
    size_t uiNames = 0;
    for (int32_t iClass = -1; iClass <= CAppAppearanceTables::CLASSES; iClass++)
    {
        for (int32_t iSex = -1; iSex <= 2; iSex++)
        {
            // Like the class and sex loops, this one starts one below zero and includes the limit
            // itself, so both edges of the range are tried.
            for (int32_t i = -1; i <= CAppAppearanceTables::HAIR_COLORS; i++)
            {
                // A lookup may give null. Reading the colour and name of each entry found makes a
                // bad pointer show up here.
                if (const auto* pkHair = kTables.GetHairColor(iClass, iSex, i))
                    fSum += pkHair->m_kColor.r + pkHair->m_kColor.g + pkHair->m_kColor.b + pkHair->m_kName.size();
                if (const auto* pkEye = kTables.GetEyeColor(iClass, iSex, i))
                    fSum += pkEye->m_kColor.r + pkEye->m_kColor.g + pkEye->m_kColor.b + pkEye->m_kName.size();
                if (const std::string* pkStyle = kTables.GetHairStyleName(iClass, iSex, i))
                    uiNames += pkStyle->size();
                if (const std::string* pkFace = kTables.GetFaceName(iClass, iSex, i))
                    uiNames += pkFace->size();
            }
        }
    }
    (void)fSum;
    (void)uiNames;

    NiRefPtr<NiNode> spBody = new NiNode(0);
    Named("hair:0", Named("hair", spBody));
    Named("face:1", Named("face", spBody));
    CAppEquipAppearance kLook;
    kLook.BindModel(spBody, 0.0f);
    for (int32_t i = 0; i < CAppAppearanceTables::HAIR_COLORS; i++)
    {
        // The input's length picks the first argument, 0 to 4: 12 bytes give 2.
        kLook.SetHairColor(static_cast<int32_t>(stSize % 5), i % 2, i);
        kLook.SetEyeColor(static_cast<int32_t>(stSize % 5), i % 2, i);
    }
    return 0;
}
