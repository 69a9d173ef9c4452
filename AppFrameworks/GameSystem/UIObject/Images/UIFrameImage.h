// UIFrameImage: a skin area of a texture cut into corners (static images), edges and a centre (tile images), so
// that it covers any size without scaling: the nine-piece frame (type 3), a vertical bar (1: top cap, tiled
// middle, bottom cap) or a horizontal bar (2). The pieces have the frame as parent but are not node children: the
// frame places, draws and fades them itself. A frame smaller than its two caps shrinks the first caps and drops
// the middle pieces. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "UIObjectBase.h"

class NiScreenTexture;

class UIFrameImage : public UIObjectBase
{
    NiDeclareTypeRecord(UIFrameImage, UIObjectBase)

public:
    enum
    {
        TYPE_VERTICAL = 1,
        TYPE_HORIZONTAL = 2,
        TYPE_FRAME = 3
    };
    // The pieces, in drawing order.
    enum Piece
    {
        LEFT_EDGE,
        RIGHT_EDGE,
        TOP_EDGE,
        BOTTOM_EDGE,
        CENTER,
        TOP_LEFT,
        TOP_RIGHT,
        BOTTOM_LEFT,
        BOTTOM_RIGHT,
        PIECE_COUNT
    };
    static constexpr std::int16_t DEFAULT_BORDER = 25;

    UIFrameImage();
    ~UIFrameImage() override;

    void Draw(NiRenderer* pkRenderer) override;
    void UpdateRect() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    bool CopyTo(UIObjectBase* pkTarget) override;
    // Takes the rectangle and lays the pieces out for it (no resize anchors).
    void SetRect(const UIRect& kRect) override;
    void SetAlpha(float fAlpha) override;

    // Stores the file and builds the pieces from the source area; nothing is built without a source area, a name
    // or a texture.
    void SetImageFile(const char* pcFile);
    void SetSourceRect(const UIRect& kRect) { m_kSource = kRect; }
    const UIRect& GetSourceRect() const { return m_kSource; }
    // Corners and border of that size; rebuilds.
    void SetBorderSize(std::int16_t sSize);
    std::int16_t GetBorderSize() const { return m_sBorder; }
    std::int16_t GetDoubleBorder() const { return m_sDoubleBorder; }
    // A new type rebuilds; the current one changes nothing.
    void SetFrameType(std::int32_t iType);
    std::int32_t GetFrameType() const { return m_iFrameType; }
    // The top-left corner's picture, or null.
    NiScreenTexture* GetScreenImage() const;
    // Places the pieces for the current size, building them first when needed.
    void LayoutPieces();
    UIObjectBase* GetPiece(Piece ePiece) const;
    std::int16_t GetCornerWidth() const { return m_sCornerWidth; }
    std::int16_t GetCornerHeight() const { return m_sCornerHeight; }
    bool IsBuilt() const { return m_bBuilt; }

private:
    NiRefPtr<UIObjectBase> m_aspPieces[PIECE_COUNT];
    UIRect m_kSource;
    std::int16_t m_sCornerWidth = DEFAULT_BORDER;
    std::int16_t m_sCornerHeight = DEFAULT_BORDER;
    std::int16_t m_sBorder = DEFAULT_BORDER;
    std::string m_kFile;
    bool m_bBuilt = false;
    std::int16_t m_sDoubleBorder = 2 * DEFAULT_BORDER;
    std::int32_t m_iFrameType = TYPE_FRAME;
};
