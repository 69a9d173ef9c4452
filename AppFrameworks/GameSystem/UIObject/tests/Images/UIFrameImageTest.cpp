/*
 * Checks how UITileImage fills a rectangle with copies of one texture area, and how UIFrameImage
 * lays out up to nine pieces around a border. Rectangles are set, an image is built from a small
 * BMP written to disk first, and the resulting screen rectangles or piece rectangles are compared
 * with numbers worked out by hand. Resizing an image that is already built must lay it out again.
 * Copies must own their picture or pieces, and the tile tests also hold image and load to their
 * upper limits.
 */
#include <vector>

#include "NiScreenTexture.h"
#include "UIFrameImage.h"
#include "UILoadBudget.h"
#include "UITileImage.h"
#include "UIWidgetTestSupport.h"

namespace
{
// What the tests compare for one piece. The rectangle is relative to the frame, so it stays the
// same when only the frame's position changes.
struct Piece
{
    UIRect kRect; // relative to the frame
    bool bShown;
};

// A piece the frame did not build reads as an empty, hidden one. A false bShown therefore means
// either hidden or absent; tests that need to tell the two apart call GetPiece themselves.
Piece Of(const UIFrameImage* pkFrame, UIFrameImage::Piece ePiece)
{
    const UIObjectBase* pkPiece = pkFrame->GetPiece(ePiece);
    return pkPiece != nullptr ? Piece{pkPiece->GetRect(), pkPiece->IsShow()} : Piece{UIRect(), false};
}

// Takes a width and a height, not a right and bottom edge. The narrowing to 16 bits is explicit so
// that tests can pass plain int arithmetic.
UIRect R(int iLeft, int iTop, int iWidth, int iHeight)
{
    UIRect kRect;
    kRect.Set(static_cast<std::int16_t>(iLeft), static_cast<std::int16_t>(iTop), static_cast<std::int16_t>(iWidth),
              static_cast<std::int16_t>(iHeight));
    return kRect;
}

NiRefPtr<UIFrameImage> MakeFrame(std::int32_t iType, const UIRect& kSource, const UIRect& kRect)
{
    WriteWidgetBmp("uiwidget.bmp");
    NiRefPtr<UIFrameImage> spFrame = new UIFrameImage;
    spFrame->SetRect(kRect);
    spFrame->SetFrameType(iType);
    spFrame->SetSourceRect(kSource);
    spFrame->SetImageFile("uiwidget.bmp");
    spFrame->SetBorderSize(25);
    // The second SetRect runs with type, source area, file and border size all in place, so the
    // layout the tests read does not depend on the order of the setters above.
    spFrame->SetRect(kRect);
    return spFrame;
}
} // namespace

using UIFrameImageTest = UIWidgetTest;

TEST_F(UIFrameImageTest, TilesCoverTheRectangleRowByRow)
{
    WriteWidgetBmp("uiwidget.bmp");
    NiRefPtr<UITileImage> spTile = new UITileImage;
    spTile->SetRect(R(100, 50, 25, 12));
    ASSERT_TRUE(spTile->SetImageFile("uiwidget.bmp", 4, 6, 10, 10));
    // Only whole tiles are counted: 25 / 10 gives 2 columns with 5 left over, and 12 / 10 gives 1
    // row with 2 left over. The leftovers add a narrower column and a lower row, so (2 + 1) * (1 +
    // 1) = 6 rectangles are drawn.
    EXPECT_EQ(spTile->GetColumns(), 2);
    EXPECT_EQ(spTile->GetRows(), 1);
    EXPECT_EQ(spTile->GetRestWidth(), 5);
    EXPECT_EQ(spTile->GetRestHeight(), 2);
    const NiScreenTexture* pkImage = spTile->GetScreenImage();
    ASSERT_EQ(pkImage->GetRectCount(), 6u);
    const std::vector<UIRect> kExpected = {R(100, 50, 10, 10), R(110, 50, 10, 10), R(120, 50, 5, 10),
                                           R(100, 60, 10, 2),  R(110, 60, 10, 2),  R(120, 60, 5, 2)};
    for (std::uint32_t i = 0; i < 6; i++)
    {
        const NiScreenTexture::ScreenRect& kRect = pkImage->GetScreenRect(i);
        EXPECT_EQ(R(kRect.m_sPixLeft, kRect.m_sPixTop, kRect.m_sPixWidth, kRect.m_sPixHeight), kExpected[i]) << i;
        // Cut tiles start at the same texel as whole ones; only their width or height shrinks.
        EXPECT_EQ(kRect.m_sTexLeft, 4) << i;
        EXPECT_EQ(kRect.m_sTexTop, 6) << i;
    }
    // A new size recounts; a size of 0 draws nothing; off the left the first tile is clipped.
    spTile->SetRect(R(-5, 0, 8, 8));
    // At 8 x 8 no whole 10 x 10 tile fits, so one cut tile remains. Five of its 8 pixels lie left
    // of the screen: 8 - 5 = 3 stay visible and the texture starts at 4 + 5 = 9.
    ASSERT_EQ(spTile->GetScreenImage()->GetRectCount(), 1u);
    EXPECT_EQ(spTile->GetScreenImage()->GetScreenRect(0).m_sPixWidth, 3);
    EXPECT_EQ(spTile->GetScreenImage()->GetScreenRect(0).m_sTexLeft, 9);
    spTile->SetRect(R(0, 0, 0, 8));
    EXPECT_EQ(spTile->GetScreenImage()->GetRectCount(), 0u);
    EXPECT_FALSE(spTile->SetImageFile(nullptr, 0, 0, 10, 10));

    // A copy has its own picture.
    spTile->SetRect(R(0, 0, 25, 12));
    NiRefPtr<UIObjectBase> spCopy;
    spTile->Clone(spCopy);
    UITileImage* pkCopy = NiCastTo<UITileImage>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_NE(pkCopy->GetScreenImage(), spTile->GetScreenImage());
    EXPECT_EQ(pkCopy->GetScreenImage()->GetRectCount(), 6u);
}

// With 1 x 1 tiles the tile count equals the area of the rectangle, which makes the limit easy to
// hit exactly: 512 * 512 = 262144 is built, while 513 * 512 = 262656 is refused as a whole rather
// than cut down.
TEST_F(UIFrameImageTest, TileCountIsBoundedAlsoWithinALoadBudget)
{
    WriteWidgetBmp("uiwidget.bmp");
    NiRefPtr<UITileImage> spTile = new UITileImage;
    struct Case
    {
        UIRect kRect;
        std::uint32_t uiTiles;
    };
    // 512 x 512 single-pixel tiles are the most one image builds; -1 x -1 is 65535 x 65535 unsigned.
    const Case akCases[] = {{R(0, 0, 512, 512), UITileImage::MAX_TILE_COUNT},
                            {R(0, 0, 513, 512), 0},
                            {R(0, 0, -1, -1), 0},
                            {R(0, 0, 3, 2), 6}};
    for (const Case& kCase : akCases)
    {
        // One object goes through all cases, so the last one also shows that an image still builds
        // after two refusals.
        spTile->SetRect(kCase.kRect);
        EXPECT_EQ(spTile->SetImageFile("uiwidget.bmp", 0, 0, 1, 1), kCase.uiTiles > 0);
        EXPECT_EQ(spTile->GetScreenImage()->GetRectCount(), kCase.uiTiles);
        // A refused build leaves no columns or rows behind, so the product is 0 as well.
        EXPECT_EQ(static_cast<std::uint32_t>(spTile->GetColumns() * spTile->GetRows()), kCase.uiTiles);
    }

    // Within a load, the tiles built and copied count against the budget: a copy past it fails.
    UILoadBudget::Scope kBudget;
    spTile->SetRect(R(0, 0, 512, 512));
    // Each copy is released at the end of its pass, yet the next one still adds to the amount
    // spent: the budget counts what was built during the load, not what is alive.
    for (int i = 0; i < 3; ++i)
    {
        NiRefPtr<UIObjectBase> spCopy;
        spTile->Clone(spCopy);
        EXPECT_NE(spCopy, nullptr) << i;
    }
    NiRefPtr<UIObjectBase> spCopy;
    spTile->Clone(spCopy);
    EXPECT_EQ(spCopy, nullptr);
    EXPECT_EQ(kBudget.GetSpent(), UILoadBudget::Limit::TILES);
    // Once the budget is used up, even a rebuild of 6 tiles yields an empty picture, although the
    // same size worked before the scope began.
    spTile->SetRect(R(0, 0, 3, 2));
    EXPECT_EQ(spTile->GetScreenImage()->GetRectCount(), 0u);
}

TEST_F(UIFrameImageTest, NinePiecesFollowTheSize)
{
    NiRefPtr<UIFrameImage> spFrame = MakeFrame(UIFrameImage::TYPE_FRAME, R(0, 0, 100, 100), R(10, 10, 100, 60));
    ASSERT_TRUE(spFrame->IsBuilt());
    using P = UIFrameImage;
    struct Case
    {
        UIFrameImage::Piece ePiece;
        UIRect kRect;
        bool bShown;
    };
    // With corners of 25 the middle gets what is left: 100 - 2 * 25 = 50 across and 60 - 2 * 25 =
    // 10 down. The right column starts at 100 - 25 = 75 and the bottom row at 60 - 25 = 35.
    const Case akFull[] = {
        {P::TOP_LEFT, R(0, 0, 25, 25), true},     {P::TOP_RIGHT, R(75, 0, 25, 25), true},
        {P::BOTTOM_LEFT, R(0, 35, 25, 25), true}, {P::BOTTOM_RIGHT, R(75, 35, 25, 25), true},
        {P::TOP_EDGE, R(25, 0, 50, 25), true},    {P::BOTTOM_EDGE, R(25, 35, 50, 25), true},
        {P::LEFT_EDGE, R(0, 25, 25, 10), true},   {P::RIGHT_EDGE, R(75, 25, 25, 10), true},
        {P::CENTER, R(25, 25, 50, 10), true},
    };
    for (const Case& kCase : akFull)
    {
        EXPECT_EQ(Of(spFrame, kCase.ePiece).kRect, kCase.kRect) << kCase.ePiece;
        EXPECT_TRUE(Of(spFrame, kCase.ePiece).bShown) << kCase.ePiece;
    }
    // On the screen the pieces follow the frame.
    EXPECT_EQ(spFrame->GetPiece(P::BOTTOM_RIGHT)->GetScreenRect(), R(85, 45, 25, 25));

    // At 40 x 60 the middle pieces go and the first caps shrink to 15.
    spFrame->SetRect(R(10, 10, 40, 60));
    // Two caps of 25 need 50 pixels but only 40 are there, so nothing is left for the middle
    // column. The left cap gives way: 40 - 25 = 15. The height is unchanged, so the side edges
    // keep their 10 pixels.
    EXPECT_FALSE(Of(spFrame, P::TOP_EDGE).bShown);
    EXPECT_FALSE(Of(spFrame, P::BOTTOM_EDGE).bShown);
    EXPECT_FALSE(Of(spFrame, P::CENTER).bShown);
    EXPECT_EQ(Of(spFrame, P::TOP_LEFT).kRect.GetWidth(), 15);
    EXPECT_EQ(Of(spFrame, P::BOTTOM_LEFT).kRect.GetWidth(), 15);
    EXPECT_TRUE(Of(spFrame, P::LEFT_EDGE).bShown);

    // The same type does not rebuild: the pieces stay the same objects.
    UIObjectBase* pkCorner = spFrame->GetPiece(P::TOP_LEFT);
    spFrame->SetFrameType(UIFrameImage::TYPE_FRAME);
    EXPECT_EQ(spFrame->GetPiece(P::TOP_LEFT), pkCorner);

    // A copy has its own pieces with itself as parent.
    NiRefPtr<UIObjectBase> spCopy;
    spFrame->Clone(spCopy);
    UIFrameImage* pkCopy = NiCastTo<UIFrameImage>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    ASSERT_NE(pkCopy->GetPiece(P::TOP_LEFT), nullptr);
    EXPECT_NE(pkCopy->GetPiece(P::TOP_LEFT), pkCorner);
    // The parent must be the copy, because a piece's screen position is worked out from the frame
    // it belongs to.
    EXPECT_EQ(pkCopy->GetPiece(P::TOP_LEFT)->GetParent(), pkCopy);
}

TEST_F(UIFrameImageTest, BarsUseTheirPieces)
{
    // A horizontal bar over a source 30 wide: corners of 15; no left or right edge, no bottom pieces.
    NiRefPtr<UIFrameImage> spBar = MakeFrame(UIFrameImage::TYPE_HORIZONTAL, R(0, 0, 30, 20), R(0, 0, 100, 20));
    // MakeFrame asks for a border of 25, but two corners have to fit into the source width of 30,
    // so each gets 15.
    EXPECT_EQ(spBar->GetCornerWidth(), 15);
    using P = UIFrameImage;
    for (UIFrameImage::Piece ePiece : {P::LEFT_EDGE, P::BOTTOM_LEFT, P::RIGHT_EDGE, P::BOTTOM_EDGE, P::CENTER})
        EXPECT_EQ(spBar->GetPiece(ePiece), nullptr) << ePiece;
    // The edge fills what the two corners leave: 100 - 2 * 15 = 70, starting at 15, and the right
    // corner follows at 85.
    EXPECT_EQ(Of(spBar, P::TOP_EDGE).kRect, R(15, 0, 70, 20));
    EXPECT_EQ(Of(spBar, P::TOP_RIGHT).kRect, R(85, 0, 15, 20));
    EXPECT_NE(spBar->GetScreenImage(), nullptr);

    // Without a file or a source area nothing is built.
    NiRefPtr<UIFrameImage> spEmpty = new UIFrameImage;
    // The file exists, since MakeFrame wrote it above; it is the source area that is missing here.
    spEmpty->SetImageFile("uiwidget.bmp");
    EXPECT_FALSE(spEmpty->IsBuilt());
    EXPECT_EQ(spEmpty->GetScreenImage(), nullptr);
    // Drawing an unbuilt frame has to return without touching the renderer, which is null here.
    spEmpty->Draw(nullptr);
}
