// CAppClientSocialOutput: how the links of the social and trade families show their texts: a game message of the
// string table through the game message dispatcher, or a message box with the key's text (formatted with the
// arguments). Main thread only.
#pragma once

#include <string>
#include <vector>

class CAppClientSocialOutput
{
public:
    static void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs);
    // A box with one OK button; an empty key opens an empty box.
    static void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs);
};
