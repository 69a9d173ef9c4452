// A stand-in for the game client in the launcher's tests: writes its arguments, one a line, to "args.txt" beside
// its own program file and ends.
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    char acSelf[4096] = {};
    const ssize_t iLength = readlink("/proc/self/exe", acSelf, sizeof(acSelf) - 1);
    if (iLength <= 0)
        return 2;
    std::string kFolder(acSelf, size_t(iLength));
    kFolder.resize(kFolder.rfind('/') + 1);
    std::ofstream kOut(kFolder + "args.txt", std::ios::binary);
    for (int i = 0; i < argc; ++i)
        kOut << argv[i] << '\n';
    return kOut ? 0 : 1;
}
