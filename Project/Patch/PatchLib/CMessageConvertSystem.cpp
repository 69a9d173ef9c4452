/*
 * Turns message keys into display texts through one shared object bound to an INI file. Creation,
 * lookup of the instance and destruction all pass through one mutex and one owning pointer, so two
 * racing first callers end up with the same object. Text lookups run without that mutex and read
 * the file on each call, so nothing is cached between them.
 */
#include "CMessageConvertSystem.h"

#include <windows.h>

#include <memory>
#include <mutex>

#include "CPatchLogger.h"
#include "PatchPath.h"

namespace
{
std::mutex& MessageSystemMutex()
{
    // A function-local static is built on first use, so the mutex is ready even for a caller that
    // runs during static initialisation.
    static std::mutex s_kMutex;
    return s_kMutex;
}

std::unique_ptr<CMessageConvertSystem>& MessageSystemInstance()
{
    static std::unique_ptr<CMessageConvertSystem> s_spInstance;
    return s_spInstance;
}
} // namespace

bool CMessageConvertSystem::Create(const std::string& kFileName)
{
    std::lock_guard<std::mutex> kLock(MessageSystemMutex());
    std::unique_ptr<CMessageConvertSystem>& spInstance = MessageSystemInstance();
    // An existing instance is left alone, because callers may still hold references to it.
    if (spInstance)
        return false;
    spInstance.reset(new CMessageConvertSystem(GetProgramFolder() + kFileName));
    return true;
}

void CMessageConvertSystem::CreateAtStartup(const std::string& kFileName)
{
    if (!Create(kFileName))
        CPatchLogger::GetInstance().Log(LOG_ERORR, "Message Convert System is Singleton System");
}

CMessageConvertSystem& CMessageConvertSystem::GetInstance()
{
    std::lock_guard<std::mutex> kLock(MessageSystemMutex());
    std::unique_ptr<CMessageConvertSystem>& spInstance = MessageSystemInstance();
    if (!spInstance)
        spInstance.reset(new CMessageConvertSystem(GetProgramFolder() + "DefaultMessageFile.ini"));
    return *spInstance;
}

void CMessageConvertSystem::Destroy()
{
    std::lock_guard<std::mutex> kLock(MessageSystemMutex());
    MessageSystemInstance().reset();
}

std::string CMessageConvertSystem::GetText(const std::string& kSection, const std::string& kKey) const
{
    char acText[MAX_PATH] = {};
    const DWORD dwLength =
        GetPrivateProfileStringA(kSection.c_str(), kKey.c_str(), "", acText, sizeof(acText), m_kFilePath.c_str());
    if (dwLength == 0)
    {
        // Storing the key as its own text makes the next lookup find a value. The result of the
        // write is ignored, since the key is returned either way.
        WritePrivateProfileStringA(kSection.c_str(), kKey.c_str(), kKey.c_str(), m_kFilePath.c_str());
        return kKey;
    }
    return std::string(acText, dwLength);
}
