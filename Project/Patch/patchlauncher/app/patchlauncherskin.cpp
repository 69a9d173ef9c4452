// patchlauncherskin: writes the launcher window's bitmaps, a skin drawn by this program, into a folder (the
// build puts one beside the launcher as its "res" folder). Usage: patchlauncherskin <folder>
#include <cstdio>

#include "CLauncherSkin.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: patchlauncherskin <folder>\n");
        return 2;
    }
    if (!CLauncherSkin::Write(argv[1]))
    {
        std::fprintf(stderr, "patchlauncherskin: could not write the skin into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
