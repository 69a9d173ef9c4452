// CLauncherOptions: the launcher's two option boxes and where they are kept. AUTOSTART lives in
// "LauncherSetting.ini" [CONFIG]; the client's window mode is [GRAPHIC] WINDOWSCREEN of the client's options file
// "CommonOption.ini", or "DefualtOption.ini" (so spelled) when the first does not exist. Both in the settings
// folder (game folder + "Bin/Setting/").
// Threads: the dialog thread, or the patch thread after patching. Failure: writes are tried twice, then ignored.
#pragma once

#include <string>

class CLauncherOptions
{
public:
    explicit CLauncherOptions(const std::string& kSettingFolder) : m_kFolder(kSettingFolder) {}

    // AUTOSTART present: the box takes its value; absent: cleared and "0" written. WINDOWSCREEN from the first
    // options file that yields a value: checked exactly when it is "TRUE"; otherwise the box stays as it is.
    void Load();
    // Writes AUTOSTART as 0 or 1 and WINDOWSCREEN "TRUE" / "FALSE" into the first options file that exists
    // (nowhere when neither does), then loads again.
    void Save();

    bool m_bAutoStart = false;
    bool m_bWindowMode = false;

private:
    std::string m_kFolder;
};
