// CPatchConfig: the patch library's configuration, a singleton created on first use. It holds the patch server's
// address and account, the server folders and file names of the patch protocol, the local list names, which data
// folders are packed, which files stay loose, and the launcher's language ("LauncherSetting.ini" in the game
// folder's "Bin/Setting/"). Values are built in; the updater may override the connection with
// "LauncherConnect.ini" beside the program.
// Threads: read from the launcher's dialog and patch threads; the setters (language, connect settings) run
// before the patch thread starts or on it alone.
// Failure: getters answer empty texts when a value is missing; the game folder is empty when the program does
// not run from an installation's "Bin" folder (callers report "Not Game Install").
#pragma once

#include <string>

class CPatchConfig
{
public:
    static CPatchConfig& GetInstance();

    std::string GetServerAddress() const { return m_kServerAddress; }
    std::string GetUserName() const;
    std::string GetPassword() const;
    int GetPort() const;
    std::string GetUpdateDir() const { return m_kUpdateDir; }
    std::string GetLauncherUpdateDir() const { return m_kLauncherUpdateDir; }
    std::string GetVersionFileName() const { return m_kVersionFileName; }
    std::string GetVersionHeadFileName() const { return m_kVersionHeadFileName; }
    std::string GetLauncherListName() const { return m_kLauncherListName; }
    std::string GetZipExt() const { return ".zip"; }
    std::string GetPakExt() const { return ".pak"; }
    std::string GetExtraArgument() const { return m_kExtraArgument; }
    std::string GetRegistryPath() const { return m_kRegistryPath; }
    bool IsRegistryUser() const { return m_bRegistryUser; }

    // Server paths: update folder + version list, update folder + version head, launcher folder + launcher list.
    std::string GetVersionFilePath() const { return m_kUpdateDir + m_kVersionFileName; }
    std::string GetVersionHeadFilePath() const { return m_kUpdateDir + m_kVersionHeadFileName; }
    std::string GetLauncherListRemotePath() const { return m_kLauncherUpdateDir + m_kLauncherListName; }

    // Local lists, relative to the game folder ("Bin/Setting/" + name).
    std::string GetClientListPath() const { return "Bin/Setting/ClientFileInfo.bin"; }
    std::string GetClientListHeadPath() const { return "Bin/Setting/ClientFileInfo_head.bin"; }
    std::string GetLauncherListLocalPath() const { return "Bin/Setting/" + m_kLauncherListName; }
    std::string GetInitFileTimePath() const { return "Bin/Setting/InitFileTime.bin"; }

    // The installation folder with a trailing "/": the parent of the program's folder when that folder is named
    // "Bin" (any case); empty otherwise.
    std::string GetGameFolder() const;
    // Game folder + "downtemps/"; empty without a game folder.
    std::string GetTempFolder() const;
    std::string GetOwnExeName() const;
    // "LauncherSetting.ini" in the game folder's "Bin/Setting/" (empty without a game folder).
    std::string GetSettingFilePath() const;

    // The "LANGUAGE" value read now from the settings file with the default "DEFAULT" (empty when nothing is read).
    std::string GetLanguage() const;
    // Writes "LANGUAGE" and keeps the value in memory (an empty text when the write fails). Returns whether it was
    // written.
    bool SetLanguage(const std::string& kLanguage);
    // The language held in memory by LoadLanguage / SetLanguage.
    std::string GetLoadedLanguage() const { return m_kLanguage; }
    // Reads "LANGUAGE": another value than "DEFAULT" stays; "DEFAULT" (also a missing key) becomes "ENGLISH",
    // written into the file; an empty value makes the language "ENGLISH" in memory only.
    void LoadLanguage();

    // Applies "LauncherConnect.ini" in the program's folder when it exists: a key's value other than "DEFAULT"
    // replaces the setting ("" empties it); "REG_USER" changes the flag only for a value other than "" and
    // "DEFAULT". Returns whether the file existed.
    bool LoadConnectSettings();

    // True when the name contains one of the loose extensions anywhere (case-sensitive).
    bool IsLooseFile(const std::string& kName) const;
    // True when the path's folder contains the game folder followed by a packed folder ("Data/UI" also matches
    // "Data/UIx/"); both are passed through GetFolderPart first.
    bool IsPackedPath(const std::string& kPath, const std::string& kGameFolder) const;

    // Restores every built-in value (tests and tools).
    void ResetToBuiltIn();

private:
    CPatchConfig();

    std::string m_kServerAddress;
    std::string m_kUserName;
    std::string m_kPassword;
    std::string m_kPort;
    std::string m_kUpdateDir;
    std::string m_kLauncherUpdateDir;
    std::string m_kVersionFileName;
    std::string m_kVersionHeadFileName;
    std::string m_kLauncherListName;
    std::string m_kExtraArgument;
    std::string m_kRegistryPath;
    bool m_bRegistryUser = true;
    std::string m_kLanguage;
};
