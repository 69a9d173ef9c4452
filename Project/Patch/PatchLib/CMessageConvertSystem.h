// CMessageConvertSystem: the texts the launcher and the updater show and log, read from the program's own message
// file (an INI file beside the program) by their English key. Plain texts lie in section "Msg" under the key;
// error texts in section "Error" under "Error " + key. A key without a text is written into the file with itself
// as the value and used as it stands, so a missing or unwritable file shows the keys.
// One instance per program: the launcher creates it with "LauncherMessage.ini", the updater with
// "LauncherUpdateMessage.ini"; code that asks before any creation gets "DefaultMessageFile.ini".
// Threads: any thread may convert; Create and Destroy run while no other thread uses the instance.
// Failure: texts fall back to the key; Create answers false when an instance exists.
#pragma once

#include <string>

class CMessageConvertSystem
{
public:
    // Creates the instance with a message file in the program's folder; false when one exists already.
    static bool Create(const std::string& kFileName);
    // The programs' start-up creation: Create, and when an instance exists already the error line
    // "Message Convert System is Singleton System" (the first instance stays).
    static void CreateAtStartup(const std::string& kFileName);
    // The instance (created with "DefaultMessageFile.ini" when missing).
    static CMessageConvertSystem& GetInstance();
    static void Destroy();

    // The text under a key of a section; a missing or empty text is written as the key itself and returned.
    std::string GetText(const std::string& kSection, const std::string& kKey) const;
    // GetText("Msg", key).
    std::string Convert(const std::string& kKey) const { return GetText("Msg", kKey); }
    // GetText("Error", "Error " + key).
    std::string ConvertError(const std::string& kKey) const { return GetText("Error", "Error " + kKey); }

    const std::string& GetFilePath() const { return m_kFilePath; }

private:
    explicit CMessageConvertSystem(const std::string& kFilePath) : m_kFilePath(kFilePath) {}

    std::string m_kFilePath;
};
