// The game client program: the command line's arguments, joined by blanks, go to the client's entry as its
// command line.
#include <string>

#include "ClientEntry.h"
#include "winuser_wnd.h"

// The offscreen GL library keeps a few bytes of its own start-up state until the process ends; the leak checker of
// sanitised builds is told so (the function is unused otherwise).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOSMesa\n";
}

int main(int argc, char** argv)
{
    std::string kCommandLine;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            kCommandLine += ' ';
        kCommandLine += argv[i];
    }
    return WinMain(nullptr, nullptr, kCommandLine.data(), SW_SHOWNORMAL);
}
