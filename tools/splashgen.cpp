// splashgen FOLDER: writes the demo installation's loading-screen pictures of our own into FOLDER (the UI folder's
// "SplashImage"): "Common/oskeplogo.png" and "Common/wide_oskeplogo.png", the start-up picture (sky over sea with
// a sun, flat colours so that a test can check pixels of a screenshot), and the progress bar's
// "Common/ProgressBar_LayerImage.png" (a half-transparent black strip) and "Common/ProgressBar2.png" (an opaque
// amber fill), and "Common/tn1_Common.png", the loading picture of the entry town (plain sand). Exit status 0 when
// every file was written.
//
// splashgen --ui FOLDER: writes the options window's pictures into FOLDER (the UI texture folder):
// "OptionBack.png" (the window's half-transparent dark backdrop) and "OptionCheck.png" (two 16 x 16 check-box
// states side by side: an empty box, and the box with an amber mark), and the login screens' pictures: "LoginPanel.png"
// (the windows' opaque slate backdrop), "LoginBar.png" (the bottom bar, opaque bronze), "LoginField.png" (the
// boxes behind texts and list rows, opaque near-black) and "LoginHint.png" (the name hint, opaque amber); and the
// sea HUD's pictures: "ShipHudCompass.png" (a light ring with a red north mark), the needles "ShipHudShip.png"
// (white), "ShipHudWind.png" (amber) and "ShipHudThrottle.png" (red), each pointing up from the centre of a clear
// square, "ShipHudBar.png" (the speed bar's opaque green) and "ShipHudStates.png" (two 16 x 16 state lamps side by
// side: off grey, on red); and the inventory's pictures: "inven.png" (clear but for the 34 x 34 disabled bag cell
// at (106, 696): a dark cell with a grey diagonal cross), "pcfreemarket.png" (the same cell at (268, 2), the own
// shop's slot beyond its capacity), "TipInfoFrame.png" (the information windows' frame: a gold
// edge around a dark blue middle) and "shipinfo_silhouette.png" (the ship popup's thirteen
// 36 x 36 part cells, 0-6 in the first row and 7-12 in the second: a pale ship on a dark cell, each cell with a
// 6 x 6 corner mark of its own colour, SilhouetteMark, so a wrong cut shows), and "dock_silhouette.png" (the dock's
// twelve 34 x 34 fitting cells in two rows of six, drawn and marked the same way), and the radar's "RadarMarks.png"
// (64 x 64, clear but for its cut-outs: the heading arrow at (0, 0, 10, 18), white pointing up; the camera cone at
// (16, 0, 24, 40), pale and half transparent, widening upwards; the target ring at (40, 0, 16, 16), red; the 8 x 8
// markers at y 48: party (0) green, NPC (8) yellow, monster (16) red, other player (24) magenta; the zoom buttons'
// two 12 x 12 states at (40, 20) grey and (52, 20) amber); and "emb.png", the guild emblems' atlas (512 x 128: 64
// numbered 32 x 32 cells, sixteen to a row as every icon sheet, EmblemAtlas), and "GW_infomap.png", the guild-war
// territory map (GuildWarMap), and "NoticeIcons.png", the request notices' HUD icons and the trade's lock mark
// (NoticeIcons), and "emoticonlist.png", the chat's 56 emoticons (EmoticonSheet), and
// "slotoutline_emoticon.png", their slots' hover outline (EmoticonOutline), "ChatTabs.png", the chat window's
// tab faces (ChatTabs), and "IconMask5.png", the mask over the icon of an item whose period runs (a light amber
// tint, 32 x 32).
//
// splashgen --portrait FOLDER MODEL...: writes each NPC model's portrait "MODEL/p_MODEL.png" below FOLDER (an NPC
// kind's actor folder), the picture the NPC dialog shows: a 128 x 160 teal backdrop (PORTRAIT_BACK) with a pale face
// disc (PORTRAIT_FACE) over a dark red body (PORTRAIT_BODY), flat colours so a test can find them in a shot.
//
// splashgen --worldmap DATA REGION...: writes the world map window's pictures below DATA: in "Map/" the NPC and
// party marker strips ("MiniMapNpc.png", "MiniMapParty.png": normal, pushed and hovered states side by side), the
// quest, clear and mission marks and the player point "worldmap_pcpoint.png"; per region R the world chart
// "Map/MiniMap/R/as1_R.png" (sea with four islands) and the entry town's "Map/MiniMap/R/tn1mini_R.png" (streets
// on sand), and the tooltip box "UI/Texture/R/tooltip_notitle_R.png"; and "UI/Texture/worldmap_conquest.png", the
// conquest flag.
#include "ToolUsage.h"
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: splashgen FOLDER\n"
                              "       splashgen --ui FOLDER\n"
                              "       splashgen --worldmap DATA REGION...\n"
                              "       splashgen --portrait FOLDER MODEL...\n"
                              "Writes the demo installation's loading-screen, UI and world-map pictures.\n"
                              "  FOLDER                   the loading-screen pictures (the UI folder's SplashImage)\n"
                              "  --ui FOLDER              the options, login, sea HUD and inventory pictures\n"
                              "  --worldmap DATA REGION   the world map's pictures of each region\n"
                              "  --portrait FOLDER MODEL  the NPC portraits of the models in an NPC actor folder\n";

namespace
{
// 0xRRGGBB of the start-up picture's parts; the installed-program test checks these in the screenshot.
constexpr std::uint32_t SKY = 0x3870B0;
constexpr std::uint32_t SEA = 0x1C4868;
constexpr std::uint32_t SUN = 0xF0C040;
constexpr std::uint32_t FILL = 0xE8A020;
constexpr std::uint32_t BACKDROP = 0x101820;
constexpr std::uint32_t TOWN_LOADING = 0xC09050;
constexpr std::uint32_t BOX = 0xC0C8D0;
// The login screens' pictures; the demo's screen tests check these colours in the shots.
constexpr std::uint32_t LOGIN_PANEL = 0x283C58;
constexpr std::uint32_t LOGIN_BAR = 0x805830;
constexpr std::uint32_t LOGIN_FIELD = 0x0C1018;
// The information windows' frame edge and middle; the tooltip shots' test looks for them.
constexpr std::uint32_t TIP_EDGE = 0xBF9940;
constexpr std::uint32_t TIP_MIDDLE = 0x141A33;
// The sea HUD's compass ring; the sea shot's test looks for it.
constexpr std::uint32_t HUD_RING = 0xE0E0E0;
// The NPC portraits; the portrait dialog's program test looks for them.
constexpr std::uint32_t PORTRAIT_BACK = 0x208070;
constexpr std::uint32_t PORTRAIT_FACE = 0xE8C8A0;
constexpr std::uint32_t PORTRAIT_BODY = 0x802028;

struct Picture
{
    std::uint32_t uiWidth;
    std::uint32_t uiHeight;
    std::vector<std::uint8_t> kRGBA;

    Picture(std::uint32_t uiW, std::uint32_t uiH) : uiWidth(uiW), uiHeight(uiH), kRGBA(std::size_t(uiW) * uiH * 4) {}
    void Set(std::uint32_t uiX, std::uint32_t uiY, std::uint32_t uiRGB, std::uint8_t ucAlpha = 255)
    {
        std::uint8_t* pucTexel = kRGBA.data() + (std::size_t(uiY) * uiWidth + uiX) * 4;
        pucTexel[0] = std::uint8_t(uiRGB >> 16);
        pucTexel[1] = std::uint8_t(uiRGB >> 8);
        pucTexel[2] = std::uint8_t(uiRGB);
        pucTexel[3] = ucAlpha;
    }
};

bool WritePNG(const std::filesystem::path& kPath, const Picture& kPicture)
{
    FILE* pkFile = std::fopen(kPath.string().c_str(), "wb");
    if (!pkFile)
        return false;
    png_structp pkPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pkInfo = pkPng ? png_create_info_struct(pkPng) : nullptr;
    if (!pkInfo || setjmp(png_jmpbuf(pkPng)))
    {
        png_destroy_write_struct(&pkPng, &pkInfo);
        std::fclose(pkFile);
        return false;
    }
    png_init_io(pkPng, pkFile);
    png_set_IHDR(pkPng, pkInfo, kPicture.uiWidth, kPicture.uiHeight, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pkPng, pkInfo);
    for (std::uint32_t uiY = 0; uiY < kPicture.uiHeight; ++uiY)
        png_write_row(pkPng, kPicture.kRGBA.data() + std::size_t(uiY) * kPicture.uiWidth * 4);
    png_write_end(pkPng, pkInfo);
    png_destroy_write_struct(&pkPng, &pkInfo);
    return std::fclose(pkFile) == 0;
}

// Sky over the upper 60 %, sea below, a sun disc in the sky's right part.
Picture StartUpPicture(std::uint32_t uiWidth, std::uint32_t uiHeight)
{
    Picture kPicture(uiWidth, uiHeight);
    const std::int64_t iSunX = uiWidth * 3 / 4;
    const std::int64_t iSunY = uiHeight / 4;
    const std::int64_t iRadius = uiHeight / 10;
    for (std::uint32_t uiY = 0; uiY < uiHeight; ++uiY)
    {
        for (std::uint32_t uiX = 0; uiX < uiWidth; ++uiX)
        {
            const std::int64_t iDX = std::int64_t(uiX) - iSunX;
            const std::int64_t iDY = std::int64_t(uiY) - iSunY;
            std::uint32_t uiRGB = uiY < uiHeight * 3 / 5 ? SKY : SEA;
            if (iDX * iDX + iDY * iDY <= iRadius * iRadius)
                uiRGB = SUN;
            kPicture.Set(uiX, uiY, uiRGB);
        }
    }
    return kPicture;
}

Picture Plain(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiRGB, std::uint8_t ucAlpha)
{
    Picture kPicture(uiWidth, uiHeight);
    for (std::uint32_t uiY = 0; uiY < uiHeight; ++uiY)
        for (std::uint32_t uiX = 0; uiX < uiWidth; ++uiX)
            kPicture.Set(uiX, uiY, uiRGB, ucAlpha);
    return kPicture;
}
// The request notices' HUD icons: five 32 x 32 cells side by side, party (green), trade (gold), quest (blue),
// mail (white) and PvP (red), each a flat square with a dark edge and a light inner mark; then at (160, 0) the
// trade's 16 x 16 lock mark (amber with a dark keyhole) on a clear cell.
Picture NoticeIcons()
{
    constexpr std::uint32_t COLOURS[5] = {0x30B040, 0xE0A020, 0x3070E0, 0xE8E8E8, 0xD03030};
    Picture kPicture(192, 32);
    for (std::uint32_t uiCell = 0; uiCell < 5; ++uiCell)
    {
        for (std::uint32_t uiY = 0; uiY < 32; ++uiY)
        {
            for (std::uint32_t uiX = 0; uiX < 32; ++uiX)
            {
                const bool bEdge = uiX < 2 || uiY < 2 || uiX > 29 || uiY > 29;
                const bool bMark = uiX >= 10 && uiX < 22 && uiY >= 10 && uiY < 22;
                kPicture.Set(uiCell * 32 + uiX, uiY, bEdge ? 0x202020 : bMark ? 0xF8F8D0 : COLOURS[uiCell]);
            }
        }
    }
    for (std::uint32_t uiY = 0; uiY < 16; ++uiY)
        for (std::uint32_t uiX = 0; uiX < 16; ++uiX)
        {
            const bool bHole = uiX >= 6 && uiX < 10 && uiY >= 6 && uiY < 12;
            kPicture.Set(160 + uiX, uiY, bHole ? 0x302010 : 0xF0B020);
        }
    return kPicture;
}

// The chat's emoticon sheet: 8 columns by 7 rows of 18 x 18 faces on clear cells, a disc with two dark eyes and a
// dark mouth; each column has a colour of its own (EMOTICON_COLOURS: red, orange, yellow, green, cyan, blue,
// violet, pink), so a shot tells the emoticons apart by column.
constexpr std::uint32_t EMOTICON_COLOURS[8] = {0xE03030, 0xF08020, 0xF0E030, 0x30C040,
                                               0x30D0E0, 0x3050E0, 0x9040E0, 0xF070C0};
Picture EmoticonSheet()
{
    Picture kPicture(8 * 18, 7 * 18);
    for (std::uint32_t uiCell = 0; uiCell < 56; ++uiCell)
    {
        const std::uint32_t uiLeft = (uiCell % 8) * 18;
        const std::uint32_t uiTop = (uiCell / 8) * 18;
        for (std::uint32_t uiY = 0; uiY < 18; ++uiY)
            for (std::uint32_t uiX = 0; uiX < 18; ++uiX)
            {
                const int iDX = int(uiX) - 9;
                const int iDY = int(uiY) - 9;
                if (iDX * iDX + iDY * iDY > 64)
                    continue;
                const bool bEye = (uiY == 6 || uiY == 7) && (uiX == 6 || uiX == 7 || uiX == 11 || uiX == 12);
                const bool bMouth = uiY == 12 && uiX >= 6 && uiX <= 12;
                kPicture.Set(uiLeft + uiX, uiTop + uiY, bEye || bMouth ? 0x202020 : EMOTICON_COLOURS[uiCell % 8]);
            }
    }
    return kPicture;
}

// The chat window's tab faces, 56 x 14 each, one above the other: a tab as it stands (near-black, a grey edge at
// its foot) and the selected tab (amber). The lists' scroll bars and page marks are cut from them too.
Picture ChatTabs()
{
    Picture kPicture(56, 28);
    for (std::uint32_t uiY = 0; uiY < 28; ++uiY)
        for (std::uint32_t uiX = 0; uiX < 56; ++uiX)
            kPicture.Set(uiX, uiY, uiY >= 14 ? FILL : uiY == 13 ? BOX : LOGIN_FIELD);
    return kPicture;
}

// The emoticon slots' hover outline: a 24 x 24 amber frame two pixels wide at (0, 0) and an 18 x 18 one at (0, 46),
// clear inside and around.
Picture EmoticonOutline()
{
    Picture kPicture(24, 64);
    const auto Frame = [&kPicture](std::uint32_t uiTop, std::uint32_t uiSize)
    {
        for (std::uint32_t uiY = 0; uiY < uiSize; ++uiY)
            for (std::uint32_t uiX = 0; uiX < uiSize; ++uiX)
                if (uiX < 2 || uiY < 2 || uiX + 2 >= uiSize || uiY + 2 >= uiSize)
                    kPicture.Set(uiX, uiTop + uiY, FILL, 255);
    };
    Frame(0, 24);
    Frame(46, 18);
    return kPicture;
}

// The guild-war territory map: 180 x 180 of open sea with the four territories' towns as sand squares, one in each
// quarter.
Picture GuildWarMap()
{
    Picture kPicture = Plain(180, 180, 0x2060A0, 255);
    for (std::uint32_t uiTown = 0; uiTown < 4; ++uiTown)
    {
        const std::uint32_t uiLeft = 30 + (uiTown % 2) * 90;
        const std::uint32_t uiTop = 30 + (uiTown / 2) * 90;
        for (std::uint32_t uiY = uiTop; uiY < uiTop + 30; ++uiY)
            for (std::uint32_t uiX = uiLeft; uiX < uiLeft + 30; ++uiX)
                kPicture.Set(uiX, uiY, 0xD8C080);
    }
    return kPicture;
}
// Two check-box states of 16 x 16: a light frame around a dark inside; the second with an amber mark inside.
Picture CheckBoxes()
{
    Picture kPicture(32, 16);
    for (std::uint32_t uiY = 0; uiY < 16; ++uiY)
    {
        for (std::uint32_t uiX = 0; uiX < 32; ++uiX)
        {
            const std::uint32_t uiCellX = uiX % 16;
            const bool bFrame = uiCellX <= 1 || uiCellX >= 14 || uiY <= 1 || uiY >= 14;
            const bool bMark = uiX >= 16 && uiCellX >= 4 && uiCellX <= 11 && uiY >= 4 && uiY <= 11;
            kPicture.Set(uiX, uiY, bFrame ? BOX : bMark ? FILL : BACKDROP);
        }
    }
    return kPicture;
}
// The information windows' frame: a 32 x 32 square with a 6-pixel gold edge around a dark blue middle.
Picture TipFrame()
{
    Picture kPicture(32, 32);
    for (std::uint32_t uiY = 0; uiY < 32; ++uiY)
        for (std::uint32_t uiX = 0; uiX < 32; ++uiX)
        {
            const bool bEdge = uiX < 6 || uiX >= 26 || uiY < 6 || uiY >= 26;
            kPicture.Set(uiX, uiY, bEdge ? TIP_EDGE : TIP_MIDDLE);
        }
    return kPicture;
}
// A square of the side with a pixel function of the offset to its centre (x right, y down); clear where it gives 0.
template <typename PIXEL> Picture HudPicture(std::uint32_t uiSide, PIXEL kPixel)
{
    Picture kPicture(uiSide, uiSide);
    const float fHalf = uiSide / 2.0f;
    for (std::uint32_t uiY = 0; uiY < uiSide; ++uiY)
    {
        for (std::uint32_t uiX = 0; uiX < uiSide; ++uiX)
        {
            const std::uint32_t uiRGB = kPixel(uiX + 0.5f - fHalf, uiY + 0.5f - fHalf, fHalf);
            kPicture.Set(uiX, uiY, uiRGB, uiRGB ? 255 : 0);
        }
    }
    return kPicture;
}

// A needle from the centre upwards, narrowing to its tip at nine tenths of the half side.
Picture HudNeedle(std::uint32_t uiSide, std::uint32_t uiRGB)
{
    return HudPicture(uiSide,
                      [uiRGB](float fX, float fY, float fHalf)
                      {
                          const bool bIn =
                              fY < 0.0f && -fY < fHalf * 0.9f && std::fabs(fX) <= 3.0f * (1.0f + fY / fHalf) + 1.0f;
                          return bIn ? uiRGB : 0u;
                      });
}

// The compass rose: a ring between 0.78 and 0.98 of the half side, whatever it is turned by, and a red north mark.
Picture HudCompass(std::uint32_t uiSide)
{
    return HudPicture(uiSide,
                      [](float fX, float fY, float fHalf)
                      {
                          const float fRadius = std::sqrt(fX * fX + fY * fY);
                          if (fY < -fHalf * 0.5f && fY > -fHalf * 0.75f && std::fabs(fX) < 3.0f)
                              return 0xE02020u;
                          return fRadius > fHalf * 0.78f && fRadius < fHalf * 0.98f ? HUD_RING : 0u;
                      });
}

// Two state lamps of 16 x 16 side by side: off (grey) and on (red).
Picture HudStates()
{
    Picture kPicture(32, 16);
    for (std::uint32_t uiY = 0; uiY < 16; ++uiY)
        for (std::uint32_t uiX = 0; uiX < 32; ++uiX)
            kPicture.Set(uiX, uiY, uiX < 16 ? 0x707070u : 0xE02020u);
    return kPicture;
}

// The radar's marks, cut out by the demo layout's images (see the file comment for the places).
Picture RadarMarks()
{
    Picture kPicture(64, 64);
    for (std::uint32_t uiY = 0; uiY < 18; ++uiY)
        for (std::uint32_t uiX = 0; uiX < 10; ++uiX)
            if (std::fabs(uiX + 0.5f - 5.0f) <= 5.0f * uiY / 18.0f)
                kPicture.Set(uiX, uiY, 0xFFFFFF);
    for (std::uint32_t uiY = 0; uiY < 40; ++uiY)
        for (std::uint32_t uiX = 0; uiX < 24; ++uiX)
            if (std::fabs(uiX + 0.5f - 12.0f) <= 12.0f * (40 - uiY) / 40.0f)
                kPicture.Set(16 + uiX, uiY, 0xE0F0FF, 96);
    for (std::uint32_t uiY = 0; uiY < 16; ++uiY)
        for (std::uint32_t uiX = 0; uiX < 16; ++uiX)
        {
            const float fR = std::hypot(uiX + 0.5f - 8.0f, uiY + 0.5f - 8.0f);
            if (fR >= 5.5f && fR <= 8.0f)
                kPicture.Set(40 + uiX, uiY, 0xFF2020);
        }
    const std::uint32_t auiMarks[] = {0x30E040, 0xF0D020, 0xFF3030, 0xF040F0};
    for (std::uint32_t i = 0; i < 4; ++i)
        for (std::uint32_t uiY = 0; uiY < 8; ++uiY)
            for (std::uint32_t uiX = 0; uiX < 8; ++uiX)
                kPicture.Set(i * 8 + uiX, 48 + uiY, auiMarks[i]);
    for (std::uint32_t uiY = 0; uiY < 12; ++uiY)
        for (std::uint32_t uiX = 0; uiX < 24; ++uiX)
            kPicture.Set(40 + uiX, 20 + uiY, uiX < 12 ? 0x808890u : 0xF0B040u);
    return kPicture;
}

constexpr std::uint32_t CELL_BACK = 0x1C2430;
constexpr std::uint32_t CELL_EDGE = 0x5A6470;
constexpr std::uint32_t SILHOUETTE = 0xB8C0C8;

// The corner mark of silhouette cell 0-12; the popup's pixel test reads the same table.
std::uint32_t SilhouetteMark(std::uint32_t uiCell)
{
    return ((0x30 + uiCell * 0x4B) & 0xFF) << 16 | ((0xE0 - uiCell * 0x11) & 0xFF) << 8 |
           ((0x50 + uiCell * 0x29) & 0xFF);
}

// A picture clear but for one disabled 34 x 34 cell at (left, top): the inventory's bag cell, the own shop's slot.
Picture DisabledCellPicture(std::uint32_t uiLeft, std::uint32_t uiTop)
{
    constexpr std::uint32_t SIDE = 34;
    Picture kPicture(uiLeft + SIDE, uiTop + SIDE);
    for (std::uint32_t uiY = 0; uiY < SIDE; ++uiY)
        for (std::uint32_t uiX = 0; uiX < SIDE; ++uiX)
        {
            const bool bCross = uiX == uiY || uiX + 1 == uiY || uiX + uiY == SIDE - 1 || uiX + uiY == SIDE;
            const bool bEdge = uiX == 0 || uiY == 0 || uiX == SIDE - 1 || uiY == SIDE - 1;
            kPicture.Set(uiLeft + uiX, uiTop + uiY, bEdge ? CELL_EDGE : bCross ? 0x606468 : CELL_BACK, 230);
        }
    return kPicture;
}

// Silhouette cells of SIDE pixels, PER_ROW to a row: a hull, a mast and a sail in pale grey on a dark cell, the
// cell's mark in its top-left corner inside the edge. The ship popup's picture has thirteen 36-pixel cells, seven to
// a row; the dock's twelve 34-pixel cells, six to a row.
Picture Silhouettes(std::uint32_t uiSide, std::uint32_t uiPerRow, std::uint32_t uiCount)
{
    const std::uint32_t uiRows = (uiCount + uiPerRow - 1) / uiPerRow;
    Picture kPicture(uiSide * uiPerRow, uiSide * uiRows);
    for (std::uint32_t uiCell = 0; uiCell < uiCount; ++uiCell)
    {
        const std::uint32_t uiLeft = uiSide * (uiCell % uiPerRow);
        const std::uint32_t uiTop = uiSide * (uiCell / uiPerRow);
        for (std::uint32_t uiY = 0; uiY < uiSide; ++uiY)
            for (std::uint32_t uiX = 0; uiX < uiSide; ++uiX)
            {
                const bool bEdge = uiX == 0 || uiY == 0 || uiX == uiSide - 1 || uiY == uiSide - 1;
                const bool bMark = uiX >= 1 && uiX <= 6 && uiY >= 1 && uiY <= 6;
                const bool bHull = uiY >= 24 && uiY <= 29 && uiX + 24 >= 4 + uiY && uiX + uiY <= 31 + 24;
                const bool bMast = uiY >= 6 && uiY < 24 && (uiX == 17 || uiX == 18);
                const bool bSail = uiY >= 8 && uiY <= 21 && uiX >= 20 && uiX <= 20 + (uiY - 8) / 2;
                std::uint32_t uiRGB = bEdge ? CELL_EDGE : bMark ? SilhouetteMark(uiCell) : CELL_BACK;
                if (!bEdge && !bMark && (bHull || bMast || bSail))
                    uiRGB = SILHOUETTE;
                kPicture.Set(uiLeft + uiX, uiTop + uiY, uiRGB);
            }
    }
    return kPicture;
}

// Three states of a square marker side by side: the colour, darkened when pushed, lightened when hovered.
Picture MarkerStrip(std::uint32_t uiSide, std::uint32_t uiRGB)
{
    Picture kPicture(uiSide * 3, uiSide);
    const std::uint32_t auiStates[3] = {uiRGB, (uiRGB >> 1) & 0x7F7F7F, uiRGB | 0x404040};
    for (std::uint32_t uiY = 0; uiY < uiSide; ++uiY)
        for (std::uint32_t uiX = 0; uiX < uiSide * 3; ++uiX)
        {
            const std::uint32_t uiCellX = uiX % uiSide;
            const bool bEdge = uiCellX == 0 || uiCellX == uiSide - 1 || uiY == 0 || uiY == uiSide - 1;
            kPicture.Set(uiX, uiY, bEdge ? 0x101010 : auiStates[uiX / uiSide]);
        }
    return kPicture;
}

// The world chart: sea with four round islands where the conquest towns lie.
Picture WorldChart(std::uint32_t uiSide)
{
    Picture kPicture(uiSide, uiSide);
    const float afIslands[4][2] = {{0.25f, 0.3f}, {0.55f, 0.25f}, {0.4f, 0.7f}, {0.75f, 0.65f}};
    for (std::uint32_t uiY = 0; uiY < uiSide; ++uiY)
        for (std::uint32_t uiX = 0; uiX < uiSide; ++uiX)
        {
            std::uint32_t uiRGB = SEA;
            for (const auto& afAt : afIslands)
            {
                const float fDX = float(uiX) / float(uiSide) - afAt[0], fDY = float(uiY) / float(uiSide) - afAt[1];
                if (fDX * fDX + fDY * fDY < 0.008f)
                    uiRGB = TOWN_LOADING;
            }
            kPicture.Set(uiX, uiY, uiRGB);
        }
    return kPicture;
}

// The entry town seen from above: sand with a grid of darker streets.
Picture TownMiniMap(std::uint32_t uiSide)
{
    Picture kPicture(uiSide, uiSide);
    for (std::uint32_t uiY = 0; uiY < uiSide; ++uiY)
        for (std::uint32_t uiX = 0; uiX < uiSide; ++uiX)
            kPicture.Set(uiX, uiY, (uiX % 32 < 4 || uiY % 32 < 4) ? 0x806040 : TOWN_LOADING);
    return kPicture;
}

// The guild emblems' atlas: 64 cells of 32 x 32 in 4 rows of 16, cell n in a colour of its own with its number as
// six bars (bit 5 first, white for 1, black for 0) across the 16 x 11 head picture at (8, 10) of the cell.
Picture EmblemAtlas()
{
    // Sixteen cells to a row: the emblem window's icons ("emb%03d") are cut from the sheet as every icon sheet is,
    // and the head pictures by the atlas's own width, so both find cell n at the same place.
    Picture kAtlas(512, 128);
    for (std::uint32_t n = 0; n < 64; ++n)
    {
        const std::uint32_t uiLeft = (n % 16) * 32;
        const std::uint32_t uiTop = (n / 16) * 32;
        const std::uint32_t uiColour = ((40 + (n * 53) % 200) << 16) | ((40 + (n * 97) % 200) << 8) | (60 + n * 3);
        for (std::uint32_t y = 0; y < 32; ++y)
            for (std::uint32_t x = 0; x < 32; ++x)
                kAtlas.Set(uiLeft + x, uiTop + y, uiColour);
        for (std::uint32_t uiBit = 0; uiBit < 6; ++uiBit)
        {
            const std::uint32_t uiBar = (n >> (5 - uiBit)) & 1 ? 0xFFFFFF : 0x000000;
            for (std::uint32_t y = 10; y < 21; ++y)
                for (std::uint32_t x = 0; x < 2; ++x)
                    kAtlas.Set(uiLeft + 9 + uiBit * 2 + x, uiTop + y, uiBar);
        }
    }
    return kAtlas;
}

// A face disc over a body in the lower part of a teal backdrop.
Picture NpcPortrait()
{
    constexpr std::int64_t WIDTH = 128, HEIGHT = 160, FACE_X = 64, FACE_Y = 60, FACE_R = 30;
    Picture kPicture(WIDTH, HEIGHT);
    for (std::int64_t y = 0; y < HEIGHT; ++y)
        for (std::int64_t x = 0; x < WIDTH; ++x)
        {
            const std::int64_t iDX = x - FACE_X, iDY = y - FACE_Y;
            std::uint32_t uiRGB = PORTRAIT_BACK;
            if (y >= 100 && x >= 24 && x < 104)
                uiRGB = PORTRAIT_BODY;
            if (iDX * iDX + iDY * iDY <= FACE_R * FACE_R)
                uiRGB = PORTRAIT_FACE;
            kPicture.Set(std::uint32_t(x), std::uint32_t(y), uiRGB);
        }
    return kPicture;
}

bool WritePortraits(const std::filesystem::path& kFolder, const std::vector<std::string>& kModels)
{
    bool bOk = !kModels.empty();
    for (const std::string& kModel : kModels)
    {
        std::error_code kError;
        std::filesystem::create_directories(kFolder / kModel, kError);
        bOk = bOk && !kError && WritePNG(kFolder / kModel / ("p_" + kModel + ".png"), NpcPortrait());
    }
    return bOk;
}

bool WriteWorldMapPictures(const std::filesystem::path& kData, const std::vector<std::string>& kRegions)
{
    const std::filesystem::path kMap = kData / "Map";
    const std::filesystem::path kTexture = kData / "UI" / "Texture";
    std::error_code kError;
    std::filesystem::create_directories(kMap, kError);
    std::filesystem::create_directories(kTexture, kError);
    bool bOk = WritePNG(kMap / "MiniMapNpc.png", MarkerStrip(17, 0xE0C020)) &&
               WritePNG(kMap / "MiniMapParty.png", MarkerStrip(17, 0x30C040)) &&
               WritePNG(kMap / "MiniMapQuest.png", Plain(24, 24, 0xF0E040, 255)) &&
               WritePNG(kMap / "MiniMapClear.png", Plain(24, 24, 0x909090, 255)) &&
               WritePNG(kMap / "MiniMapMission.png", Plain(24, 24, 0xE04080, 255)) &&
               WritePNG(kMap / "worldmap_pcpoint.png", Plain(16, 16, 0xF02020, 255)) &&
               WritePNG(kTexture / "worldmap_conquest.png", Plain(24, 24, 0xC03030, 255));
    for (const std::string& kRegion : kRegions)
    {
        const std::filesystem::path kMiniMap = kMap / "MiniMap" / kRegion;
        std::filesystem::create_directories(kMiniMap, kError);
        std::filesystem::create_directories(kTexture / kRegion, kError);
        bOk = bOk && WritePNG(kMiniMap / ("as1_" + kRegion + ".png"), WorldChart(256)) &&
              WritePNG(kMiniMap / ("tn1mini_" + kRegion + ".png"), TownMiniMap(256)) &&
              WritePNG(kTexture / kRegion / ("tooltip_notitle_" + kRegion + ".png"), Plain(75, 75, BACKDROP, 208));
    }
    return bOk;
}
} // namespace

int main(int argc, char** argv)
{
    if (const int iExit = ToolUsage::Check(argc, argv, USAGE, {"--ui", "--worldmap", "--portrait"}); iExit >= 0)
        return iExit;
    if (argc == 3 && std::string(argv[1]) == "--ui")
    {
        const std::filesystem::path kFolder = argv[2];
        std::error_code kError;
        std::filesystem::create_directories(kFolder, kError);
        if (kError || !WritePNG(kFolder / "OptionBack.png", Plain(8, 8, BACKDROP, 208)) ||
            !WritePNG(kFolder / "OptionCheck.png", CheckBoxes()) ||
            !WritePNG(kFolder / "LoginPanel.png", Plain(8, 8, LOGIN_PANEL, 255)) ||
            !WritePNG(kFolder / "LoginBar.png", Plain(8, 8, LOGIN_BAR, 255)) ||
            !WritePNG(kFolder / "LoginField.png", Plain(8, 8, LOGIN_FIELD, 255)) ||
            !WritePNG(kFolder / "LoginHint.png", Plain(8, 8, FILL, 255)) ||
            !WritePNG(kFolder / "ShipHudCompass.png", HudCompass(100)) ||
            !WritePNG(kFolder / "ShipHudShip.png", HudNeedle(100, 0xFFFFFF)) ||
            !WritePNG(kFolder / "ShipHudWind.png", HudNeedle(100, 0xFFB040)) ||
            !WritePNG(kFolder / "ShipHudThrottle.png", HudNeedle(100, 0xFF3030)) ||
            !WritePNG(kFolder / "ShipHudBar.png", Plain(16, 80, 0x40D040, 255)) ||
            !WritePNG(kFolder / "ShipHudStates.png", HudStates()) ||
            !WritePNG(kFolder / "inven.png", DisabledCellPicture(106, 696)) ||
            !WritePNG(kFolder / "pcfreemarket.png", DisabledCellPicture(268, 2)) ||
            !WritePNG(kFolder / "TipInfoFrame.png", TipFrame()) ||
            !WritePNG(kFolder / "RadarMarks.png", RadarMarks()) ||
            !WritePNG(kFolder / "shipinfo_silhouette.png", Silhouettes(36, 7, 13)) ||
            !WritePNG(kFolder / "dock_silhouette.png", Silhouettes(34, 6, 12)) ||
            !WritePNG(kFolder / "emb.png", EmblemAtlas()) || !WritePNG(kFolder / "GW_infomap.png", GuildWarMap()) ||
            !WritePNG(kFolder / "NoticeIcons.png", NoticeIcons()) ||
            !WritePNG(kFolder / "emoticonlist.png", EmoticonSheet()) ||
            !WritePNG(kFolder / "slotoutline_emoticon.png", EmoticonOutline()) ||
            !WritePNG(kFolder / "ChatTabs.png", ChatTabs()) ||
            !WritePNG(kFolder / "IconMask5.png", Plain(32, 32, 0xE0B040, 48)))
        {
            std::fprintf(stderr, "splashgen: cannot write the pictures into %s\n", kFolder.string().c_str());
            return 1;
        }
        return 0;
    }
    if (argc >= 3 && std::string(argv[1]) == "--worldmap")
    {
        if (!WriteWorldMapPictures(argv[2], std::vector<std::string>(argv + 3, argv + argc)))
        {
            std::fprintf(stderr, "splashgen: cannot write the world map pictures below %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc >= 4 && std::string(argv[1]) == "--portrait")
    {
        if (!WritePortraits(argv[2], std::vector<std::string>(argv + 3, argv + argc)))
        {
            std::fprintf(stderr, "splashgen: cannot write the portraits below %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 2)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::filesystem::path kCommon = std::filesystem::path(argv[1]) / "Common";
    std::error_code kError;
    std::filesystem::create_directories(kCommon, kError);
    bool bOk = !kError;
    bOk = bOk && WritePNG(kCommon / "oskeplogo.png", StartUpPicture(256, 192));
    bOk = bOk && WritePNG(kCommon / "wide_oskeplogo.png", StartUpPicture(320, 192));
    bOk = bOk && WritePNG(kCommon / "ProgressBar_LayerImage.png", Plain(16, 8, 0x000000, 128));
    bOk = bOk && WritePNG(kCommon / "ProgressBar2.png", Plain(16, 8, FILL, 255));
    // The loading picture of the entry town "map_tn1": plain sand.
    bOk = bOk && WritePNG(kCommon / "tn1_Common.png", Plain(64, 48, TOWN_LOADING, 255));
    if (!bOk)
    {
        std::fprintf(stderr, "splashgen: cannot write the pictures into %s\n", kCommon.string().c_str());
        return 1;
    }
    return 0;
}
