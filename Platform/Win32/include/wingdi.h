// wingdi.h: the GDI subset of the Win32 stand-in layer: device contexts, bitmaps and DIB sections, brushes and
// pens, rectangles, regions, bit-block transfers and text.
//
// Purpose: the launcher's skinned window draws through these calls. Bitmaps are 24 or 32 bits per pixel (what the
//          program creates and loads); device contexts are memory DCs (CreateCompatibleDC) or window DCs (GetDC,
//          BeginPaint), which draw into the top-level window's surface. Text goes through FreeType: face names
//          match the family names of font files registered with AddFontResourceA, any other face gets the
//          Korean-capable default font; the text is multi-byte text in the process code page.
//          Bitmap "resources" (LoadBitmapA) are BMP files "<number>.bmp" in the resource folder
//          (detail::SetResourceFolder; by default the program's folder + "res").
// Threads: any thread; one lock guards the object table (drawing into one bitmap from two threads at once is the
//          caller's business, as on the platform).
// Failure: NULL handles, FALSE, 0 or GDI_ERROR as the platform reports them; nothing throws.
// Layer principles (Platform/Win32): platform names and real constant values only; no exceptions.
#pragma once

#include "windef.h"

#define CLR_INVALID 0xFFFFFFFF
#define GDI_ERROR (0xFFFFFFFFL)
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Raster operations.
#define SRCCOPY (DWORD)0x00CC0020
#define SRCPAINT (DWORD)0x00EE0086
#define SRCAND (DWORD)0x008800C6
#define SRCINVERT (DWORD)0x00660046
#define NOTSRCCOPY (DWORD)0x00330008
#define BLACKNESS (DWORD)0x00000042
#define WHITENESS (DWORD)0x00FF0062

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// Object types (GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// Pen styles.
#define PS_SOLID 0
#define PS_NULL 5

// Regions.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// Bitmaps.
#define BI_RGB 0L
#define DIB_RGB_COLORS 0

// Fonts.
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define HANGUL_CHARSET 129
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE (0 << 4)
#define FF_SWISS (2 << 4)
#define LF_FACESIZE 32

// ExtTextOut options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// Text alignment (SetTextAlign).
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

typedef struct tagRGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

#pragma pack(push, 2)
typedef struct tagBITMAPFILEHEADER
{
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
} BITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagBITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER;

typedef struct tagBITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO;

typedef struct tagBITMAP
{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *LPBITMAP;

typedef struct tagLOGFONTA
{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *LPLOGFONTA;

typedef struct tagTEXTMETRICA
{
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
} TEXTMETRICA, *LPTEXTMETRICA;

extern "C"
{

    // Device contexts.
    HDC WINAPI CreateCompatibleDC(HDC hdc);
    BOOL WINAPI DeleteDC(HDC hdc);
    HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h);
    BOOL WINAPI DeleteObject(HGDIOBJ ho);
    HGDIOBJ WINAPI GetStockObject(int i);
    int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv);
    DWORD WINAPI GetObjectType(HGDIOBJ h);
    int WINAPI GetDeviceCaps(HDC hdc, int index);
    BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);

    // Bitmaps.
    HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy);
    HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
    HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                    DWORD offset);
    COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color);
    COLORREF WINAPI GetPixel(HDC hdc, int x, int y);
    BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
    BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                           int wSrc, int hSrc, DWORD rop);
    BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);

    // Brushes, pens and shapes.
    HBRUSH WINAPI CreateSolidBrush(COLORREF color);
    HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color);
    BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom);
    BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
    BOOL WINAPI LineTo(HDC hdc, int x, int y);

    // Regions.
    HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2);
    HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect);
    BOOL WINAPI SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);
    int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
    BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y);
    int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc);
    int WINAPI OffsetRgn(HRGN hrgn, int x, int y);
    BOOL WINAPI EqualRgn(HRGN hrgn1, HRGN hrgn2);
    BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);

    // Text.
    HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                             DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                             DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName);
    HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf);
    COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
    COLORREF WINAPI GetTextColor(HDC hdc);
    COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
    COLORREF WINAPI GetBkColor(HDC hdc);
    int WINAPI SetBkMode(HDC hdc, int mode);
    int WINAPI GetBkMode(HDC hdc);
    BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
    BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c);
    BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                            const INT* lpDx);
    UINT WINAPI SetTextAlign(HDC hdc, UINT align);
    UINT WINAPI GetTextAlign(HDC hdc);
    // Font files for this process: the number of faces added (0 on failure), and whether one was removed.
    int WINAPI AddFontResourceA(LPCSTR lpFileName);
    BOOL WINAPI RemoveFontResourceA(LPCSTR lpFileName);
    BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
    BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl);
    BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm);

} // extern "C"

// The generic names: references to the A functions, not macros, so members of the same name stay untouched.
inline constexpr auto& GetObject = GetObjectA;
inline constexpr auto& CreateFont = CreateFontA;
inline constexpr auto& CreateFontIndirect = CreateFontIndirectA;
inline constexpr auto& TextOut = TextOutA;
inline constexpr auto& ExtTextOut = ExtTextOutA;
inline constexpr auto& AddFontResource = AddFontResourceA;
inline constexpr auto& RemoveFontResource = RemoveFontResourceA;
inline constexpr auto& GetTextExtentPoint32 = GetTextExtentPoint32A;
inline constexpr auto& GetTextMetrics = GetTextMetricsA;
