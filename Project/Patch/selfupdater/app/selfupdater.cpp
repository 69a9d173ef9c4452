// The updater program: started by the launcher with "Launcher|<launcher file name>", it replaces the launcher's
// program file once the launcher has ended and starts it again.
#include <string>

#include "CMessageConvertSystem.h"
#include "CselfupdaterApp.h"
#include "CselfupdaterDlg.h"

int main(int argc, char** argv)
{
    // The text behind the program name, as the platform's command line hands it over.
    std::string kArguments;
    for (int i = 1; i < argc; ++i)
    {
        if (!kArguments.empty())
            kArguments += ' ';
        kArguments += argv[i];
    }
    CMessageConvertSystem::CreateAtStartup("LauncherUpdateMessage.ini");
    CselfupdaterApp kApp;
    CselfupdaterDlg kDialog;
    kApp.InitInstance(kArguments, kDialog);
    CMessageConvertSystem::Destroy();
    return 0;
}
