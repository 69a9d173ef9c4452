// Helpers of the skinned-control tests: bitmap resource files of plain colours in a temporary resource folder, a
// host dialog that reflects owner drawing to its controls, and pixel read-back of what a window shows.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <TestFolder.h>
#include <Win32WindowDetail.h>
#include <afxwin.h>

namespace skintest
{

// Writes "<number>.bmp" of a size, each pixel's colour chosen by a function of (x, y).
inline void WriteBitmap(const std::string& kFolder, UINT nNumber, int iWidth, int iHeight,
                        const std::function<COLORREF(int, int)>& kColor)
{
    const uint32_t uiStride = (uint32_t(iWidth) * 3 + 3) & ~3u;
    std::vector<uint8_t> kFile(54 + size_t(uiStride) * size_t(iHeight), 0);
    auto put32 = [&](size_t uiAt, uint32_t uiValue)
    {
        for (int i = 0; i < 4; ++i)
            kFile[uiAt + size_t(i)] = uint8_t(uiValue >> (8 * i));
    };
    kFile[0] = 'B';
    kFile[1] = 'M';
    put32(2, uint32_t(kFile.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(iWidth));
    put32(22, uint32_t(-iHeight)); // top-down
    kFile[26] = 1;
    kFile[28] = 24;
    for (int y = 0; y < iHeight; ++y)
        for (int x = 0; x < iWidth; ++x)
        {
            const COLORREF uiColor = kColor(x, y);
            uint8_t* pucPixel = kFile.data() + 54 + size_t(y) * uiStride + size_t(x) * 3;
            pucPixel[0] = GetBValue(uiColor);
            pucPixel[1] = GetGValue(uiColor);
            pucPixel[2] = GetRValue(uiColor);
        }
    std::ofstream(kFolder + "/" + std::to_string(nNumber) + ".bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(kFile.data()), std::streamsize(kFile.size()));
}

// A temporary resource folder, made the window layer's for the test's lifetime.
class ResourceFolder
{
public:
    ResourceFolder() { detail::SetResourceFolder(m_kFolder.Root()); }
    ~ResourceFolder() { detail::SetResourceFolder(""); }
    const std::string& Path() const { return m_kFolder.Root(); }

private:
    TestFolder m_kFolder;
};

// A plain dialog that hosts controls and records the commands they send.
class HostDialog : public CDialog
{
public:
    HostDialog() : CDialog(100) {}
    HWND AddButton(CWnd& kControl, int iId, DWORD uiStyle, int x, int y, int cx, int cy, const char* pcClass = "Button")
    {
        HWND hControl = CreateWindowExA(0, pcClass, "", WS_CHILD | WS_VISIBLE | uiStyle, x, y, cx, cy, m_hWnd,
                                        reinterpret_cast<HMENU>(INT_PTR(iId)), nullptr, nullptr);
        EXPECT_TRUE(kControl.SubclassWindow(hControl));
        return hControl;
    }
    std::vector<int> m_kCommands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        m_kCommands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

// What a top-level window shows at a point, after painting what is pending.
inline COLORREF PixelAt(HWND hTopLevel, int x, int y)
{
    detail::PaintPendingWindows();
    HBITMAP hCapture = detail::CaptureWindow(hTopLevel);
    HDC hDc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDc, hCapture);
    const COLORREF uiColor = GetPixel(hDc, x, y);
    SelectObject(hDc, hOld);
    DeleteDC(hDc);
    DeleteObject(hCapture);
    return uiColor;
}

} // namespace skintest
