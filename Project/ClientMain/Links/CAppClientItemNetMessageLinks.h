// CAppClientItemNetMessageLinks: the client's answers to CAppItemNetMessageServices: the families' game messages go
// through the game message dispatcher, their chat system lines into the chatting system, their event sounds to the
// event sound player. Installed with the other item links (CAppClientItemNetLinks::Install) while the game's singletons
// exist. Main thread only.
#pragma once

#include "CAppItemNetServices.h"

class CAppClientItemNetMessageLinks final : public CAppItemNetMessageServices
{
public:
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowSystemLine(const char* pcKey, bool bSecondFlag) override;
    void PlayEventSound(const char* pcName) override;
};
