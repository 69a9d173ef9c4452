// The folders the viewers read from: the demo installation the build lays out (Bin/ and Data/ beside it), or a
// data folder given on the command line and laid out as the installation's Data folder (Font/, UI/Texture/, ...).
// SetUpViewerFolders creates the client's path manager (g_pkAppPathManager) for the "En" region over them;
// TearDownViewerFolders deletes it. Main thread, at start-up and shut-down.
#pragma once

#include <string>

// The demo installation's folder (absolute, '/' separators, no trailing separator).
const char* ViewerDemoInstallFolder();
// Paths of the demo installation, with the data folder in place of its Data folder when one is given (null or
// empty for none). False when the data folder does not exist.
bool SetUpViewerFolders(const char* pcDataFolder, std::string& kError);
void TearDownViewerFolders();
