// Pictures of the launcher window as the tests compare them: the window averaged over 10 x 10 pixel blocks, kept
// as "P3" text (tests/data/launcher_window.ppm), and the comparison that allows for small font differences.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace launchertest
{

const int s_iBlock = 10;

// Block averages (r, g, b per block, rows of blocks top first) of 0x00RRGGBB pixels.
inline std::vector<int> BlockAverages(const std::vector<uint32_t>& kPixels, int iWidth, int iHeight, int& iColumns,
                                      int& iRows)
{
    iColumns = iWidth / s_iBlock;
    iRows = iHeight / s_iBlock;
    std::vector<int> kValues;
    for (int iRow = 0; iRow < iRows; ++iRow)
        for (int iColumn = 0; iColumn < iColumns; ++iColumn)
        {
            int aiSum[3] = {0, 0, 0};
            for (int y = 0; y < s_iBlock; ++y)
                for (int x = 0; x < s_iBlock; ++x)
                {
                    const uint32_t uiPixel =
                        kPixels[size_t(iRow * s_iBlock + y) * size_t(iWidth) + size_t(iColumn * s_iBlock + x)];
                    aiSum[0] += int((uiPixel >> 16) & 0xff);
                    aiSum[1] += int((uiPixel >> 8) & 0xff);
                    aiSum[2] += int(uiPixel & 0xff);
                }
            for (int iSum : aiSum)
                kValues.push_back(iSum / (s_iBlock * s_iBlock));
        }
    return kValues;
}

// Reads a stored picture. False when the file is missing or malformed.
inline bool ReadPicture(const std::string& kPath, int& iColumns, int& iRows, std::vector<int>& kValues)
{
    std::ifstream kFile(kPath);
    std::string kLine;
    std::stringstream kData;
    while (std::getline(kFile, kLine))
        if (kLine.empty() || kLine[0] != '#')
            kData << kLine << '\n';
    std::string kMagic;
    int iMax = 0;
    if (!(kData >> kMagic >> iColumns >> iRows >> iMax) || kMagic != "P3" || iColumns <= 0 || iRows <= 0)
        return false;
    kValues.clear();
    int iValue = 0;
    while (kData >> iValue)
        kValues.push_back(iValue);
    return kValues.size() == size_t(iColumns) * size_t(iRows) * 3;
}

// Compares block averages of the same size. Text may differ slightly between font builds: a block may be off by a
// little, and only a few by more. Answers the blocks off by too much ("x,y is shown, stored expected"), and the
// number of blocks off by a little.
inline std::vector<std::string> CompareBlocks(const std::vector<int>& kShown, const std::vector<int>& kExpected,
                                              int iColumns, int& iSlightlyOff)
{
    std::vector<std::string> kFaults;
    iSlightlyOff = 0;
    for (size_t i = 0; i < kShown.size() && i < kExpected.size(); ++i)
    {
        const int iDifference = std::abs(kShown[i] - kExpected[i]);
        if (iDifference > 24)
            kFaults.push_back("block " + std::to_string((i / 3) % size_t(iColumns)) + "," +
                              std::to_string((i / 3) / size_t(iColumns)) + " is " + std::to_string(kShown[i]) +
                              ", stored " + std::to_string(kExpected[i]));
        else if (iDifference > 6)
            ++iSlightlyOff;
    }
    if (kShown.size() != kExpected.size())
        kFaults.push_back("the pictures differ in size");
    return kFaults;
}

} // namespace launchertest
