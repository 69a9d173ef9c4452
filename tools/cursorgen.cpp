// cursorgen FOLDER: writes cursor files of our own into FOLDER: the seeds of fuzz_cursor and the cursors of the
// demo installation ("arrow.cur", a 32-bit cursor; "hand.cur", a 1-bit cursor with its mask; "wait.ani", an
// animation of two frames).
#include "CursorFileWriter.h"
#include "ToolUsage.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: cursorgen FOLDER\n"
                              "Writes the cursor fuzzer's seeds and the demo installation's cursors into FOLDER.\n"
                              "No options.\n";

namespace
{
std::vector<uint32_t> Arrow(int iSide)
{
    std::vector<uint32_t> kPixels(size_t(iSide * iSide), 0);
    for (int y = 0; y < iSide; ++y)
        for (int x = 0; x <= y; ++x)
            kPixels[size_t(y * iSide + x)] = (x == 0 || x == y || y == iSide - 1) ? 0xFF000000u : 0xFFFFFFFFu;
    return kPixels;
}

bool Write(const std::string& kPath, const std::string& kBytes)
{
    std::ofstream kFile(kPath, std::ios::binary);
    kFile.write(kBytes.data(), std::streamsize(kBytes.size()));
    return bool(kFile);
}
} // namespace

int main(int argc, char** argv)
{
    if (const int iExit = ToolUsage::Check(argc, argv, USAGE); iExit >= 0)
        return iExit;
    if (argc != 2)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string kFolder = argv[1];
    const std::string kArrow = cursorfile::Cursor32(16, 16, Arrow(16), 0, 0);
    std::vector<bool> kBlack(32 * 32), kTransparent(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            kBlack[size_t(y * 32 + x)] = x == 8 || x == 23 || y == 4 || y == 27;
            kTransparent[size_t(y * 32 + x)] = x < 8 || x > 23 || y < 4 || y > 27;
        }
    const std::string kHand = cursorfile::Cursor1(32, 32, kBlack, kTransparent, 15, 4);
    const bool bOk = Write(kFolder + "/arrow.cur", kArrow) && Write(kFolder + "/hand.cur", kHand) &&
                     Write(kFolder + "/wait.ani", cursorfile::Animation({kHand, kArrow}));
    return bOk ? 0 : 1;
}
