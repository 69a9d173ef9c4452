// Writers of cursor files for fixtures and fuzz seeds: ".cur" files holding one 32-bit DIB (alpha in the
// pixels), one 1-bit DIB with its AND mask, or one PNG image, and ".ani" animations of such cursors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cursorfile
{
inline void Put16(std::string& kOut, uint32_t uiValue)
{
    kOut += char(uiValue & 0xFF);
    kOut += char((uiValue >> 8) & 0xFF);
}

inline void Put32(std::string& kOut, uint32_t uiValue)
{
    Put16(kOut, uiValue & 0xFFFF);
    Put16(kOut, uiValue >> 16);
}

// The icon directory with one entry around an image.
inline std::string WrapCursor(const std::string& kImage, int iWidth, int iHeight, int iHotX, int iHotY)
{
    std::string kOut;
    Put16(kOut, 0);
    Put16(kOut, 2); // cursor
    Put16(kOut, 1);
    kOut += char(iWidth & 0xFF);
    kOut += char(iHeight & 0xFF);
    kOut += char(0);
    kOut += char(0);
    Put16(kOut, uint32_t(iHotX));
    Put16(kOut, uint32_t(iHotY));
    Put32(kOut, uint32_t(kImage.size()));
    Put32(kOut, 22);
    return kOut + kImage;
}

inline std::string DibHeader(int iWidth, int iHeight, int iBits, uint32_t uiColorsUsed)
{
    std::string kOut;
    Put32(kOut, 40);
    Put32(kOut, uint32_t(iWidth));
    Put32(kOut, uint32_t(iHeight * 2));
    Put16(kOut, 1);
    Put16(kOut, uint32_t(iBits));
    Put32(kOut, 0);
    Put32(kOut, 0);
    Put32(kOut, 0);
    Put32(kOut, 0);
    Put32(kOut, uiColorsUsed);
    Put32(kOut, 0);
    return kOut;
}

// A 32-bit cursor of 0xAARRGGBB pixels (top row first), with an all-zero AND mask.
inline std::string Cursor32(int iWidth, int iHeight, const std::vector<uint32_t>& kPixels, int iHotX, int iHotY)
{
    std::string kImage = DibHeader(iWidth, iHeight, 32, 0);
    for (int y = iHeight - 1; y >= 0; --y)
        for (int x = 0; x < iWidth; ++x)
            Put32(kImage, kPixels[size_t(y * iWidth + x)]);
    const size_t stMaskStride = size_t((iWidth + 31) / 32) * 4;
    kImage.append(stMaskStride * size_t(iHeight), '\0');
    return WrapCursor(kImage, iWidth, iHeight, iHotX, iHotY);
}

// A 1-bit cursor: black where bBlack, white elsewhere, transparent where the mask bit (bTransparent) is set.
inline std::string Cursor1(int iWidth, int iHeight, const std::vector<bool>& kBlack,
                           const std::vector<bool>& kTransparent, int iHotX, int iHotY)
{
    std::string kImage = DibHeader(iWidth, iHeight, 1, 2);
    Put32(kImage, 0x00000000); // palette: black, white
    Put32(kImage, 0x00FFFFFF);
    const size_t stStride = size_t((iWidth + 31) / 32) * 4;
    auto rows = [&](const std::vector<bool>& kBits, bool bSetWhenTrue)
    {
        for (int y = iHeight - 1; y >= 0; --y)
        {
            std::string kRow(stStride, '\0');
            for (int x = 0; x < iWidth; ++x)
                if (kBits[size_t(y * iWidth + x)] == bSetWhenTrue)
                    kRow[size_t(x / 8)] = char(kRow[size_t(x / 8)] | (0x80 >> (x % 8)));
            kImage += kRow;
        }
    };
    rows(kBlack, false);      // index 1 (white) where not black
    rows(kTransparent, true); // AND mask
    return WrapCursor(kImage, iWidth, iHeight, iHotX, iHotY);
}

// An animation whose frames are the given cursor files.
inline std::string Animation(const std::vector<std::string>& kFrames)
{
    std::string kList = "fram";
    for (const std::string& kFrame : kFrames)
    {
        kList += "icon";
        Put32(kList, uint32_t(kFrame.size()));
        kList += kFrame;
        if (kFrame.size() % 2)
            kList += '\0';
    }
    std::string kHeader = "anih";
    Put32(kHeader, 36);
    Put32(kHeader, 36);
    Put32(kHeader, uint32_t(kFrames.size()));
    for (int i = 0; i < 6; ++i)
        Put32(kHeader, i == 5 ? 1 : 0);
    Put32(kHeader, 1);
    std::string kBody = "ACON" + kHeader + "LIST";
    Put32(kBody, uint32_t(kList.size()));
    kBody += kList;
    std::string kOut = "RIFF";
    Put32(kOut, uint32_t(kBody.size()));
    return kOut + kBody;
}
} // namespace cursorfile
