// Helpers of the font and screen-text tests: the box face (fixed glyph extents), page words of a font, a TGA
// writer for bitmap fonts and cursors' pictures, and a recorder of engine message boxes.
#pragma once

#include "NiEngineMessageBox.h"
#include "NiExtendedImageTranscoder.h"
#include "NiMBCFont.h"
#include "NiPixelData.h"
#include "NiSourceTexture.h"
#include "Win32Detail.h"

#include <cstdint>
#include <string>
#include <vector>

// The box face: a printable single byte is (cell / 2) x cell, a double-byte character cell x cell, 'W' twice the
// cell wide; a glyph adds 2 in each direction. With size 8 the cell is 10.
inline const char* BoxFace()
{
    detail::RegisterBoxFace("TestBox");
    return "TestBox";
}

// The 32-bit word at (x, y) of a font page.
inline std::uint32_t PageWord(NiMBCFont& kFont, std::uint32_t uiPage, std::uint32_t uiX, std::uint32_t uiY)
{
    NiRefPtr<NiSourceTexture> spPage = kFont.GetPageTexture(uiPage);
    if (!spPage || !spPage->GetSourcePixelData())
        return 0xDEADBEEF;
    const auto* puiWords = reinterpret_cast<const std::uint32_t*>(spPage->GetSourcePixelData()->LevelPixels(0, 0));
    return puiWords[uiY * spPage->GetSourcePixelData()->LevelWidth(0) + uiX];
}

// An uncompressed 32-bit top-down TGA.
inline std::string MakeTGA(std::uint16_t usWidth, std::uint16_t usHeight, std::uint32_t uiBGRA)
{
    std::string kBytes(18, '\0');
    kBytes[2] = 2;
    kBytes[12] = char(usWidth & 0xFF);
    kBytes[13] = char(usWidth >> 8);
    kBytes[14] = char(usHeight & 0xFF);
    kBytes[15] = char(usHeight >> 8);
    kBytes[16] = 32;
    kBytes[17] = 0x28; // top-down, 8 alpha bits
    for (std::uint32_t i = 0; i < std::uint32_t(usWidth) * usHeight; ++i)
        for (int b = 0; b < 4; ++b)
            kBytes.push_back(char((uiBGRA >> (8 * b)) & 0xFF));
    return kBytes;
}

// Installs the image transcoder with the TGA, BMP, DDS and PNG readers while it lives.
class ImageReadersInstalled
{
public:
    ImageReadersInstalled() : m_spOld(NiImageTranscoder::GetImageTranscoder())
    {
        NiImageTranscoder::SetImageTranscoder(new NiExtendedImageTranscoder);
    }
    ~ImageReadersInstalled() { NiImageTranscoder::SetImageTranscoder(m_spOld); }

private:
    NiRefPtr<NiImageTranscoder> m_spOld;
};

// Records engine message boxes while it lives.
class EngineBoxRecorder
{
public:
    EngineBoxRecorder()
    {
        m_pfnOld = NiSetEngineMessageBox(&Record);
        Boxes().clear();
    }
    ~EngineBoxRecorder() { NiSetEngineMessageBox(m_pfnOld); }
    static std::vector<std::string>& Boxes()
    {
        static std::vector<std::string> s_kBoxes;
        return s_kBoxes;
    }

private:
    static int Record(const char* pcText, const char* pcCaption, void*)
    {
        Boxes().push_back(std::string(pcText) + "|" + pcCaption);
        return 0;
    }
    NiEngineMessageBoxFunction m_pfnOld;
};
