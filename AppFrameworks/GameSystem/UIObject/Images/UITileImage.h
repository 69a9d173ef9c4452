// UITileImage: one texture area (a tile) repeated over the object's rectangle row by row, the last column and row
// cut to fit (a cut tile shows the left or top part of the tile). One screen rectangle per whole or cut tile,
// clipped against the UI screen like a state image. Every SetRect recounts and rebuilds the tiles. A size that
// needs more than MAX_TILE_COUNT tiles, or more than the tile budget of the layout load under way (UILoadBudget),
// builds none and draws nothing, like an empty size. Main thread only.
#pragma once

#include <cstdint>

#include "NiColorA.h"
#include "UIObjectBase.h"

class NiScreenTexture;
class NiTexture;

class UITileImage : public UIObjectBase
{
    NiDeclareTypeRecord(UITileImage, UIObjectBase)

public:
    // The most tiles one image builds: a 2560 x 1600 screen in tiles of 4 x 4 pixels needs 256,000.
    static constexpr std::uint32_t MAX_TILE_COUNT = 1u << 18;

    UITileImage();
    ~UITileImage() override;

    void Draw(NiRenderer* pkRenderer) override;
    // The base placement, then each tile at its row and column, clipped when clipping is on.
    void UpdateRect() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    bool CopyTo(UIObjectBase* pkTarget) override;
    // Takes the rectangle and rebuilds the tiles (no resize anchors).
    void SetRect(const UIRect& kRect) override;
    // Every tile's alpha; the stored alpha of the object does not change.
    void SetAlpha(float fAlpha) override;

    // The tile is the texture area; false for a null texture or when no tile, or too many, fit the size.
    bool SetImage(NiTexture* pkTexture, std::int16_t sTexLeft, std::int16_t sTexTop, std::int16_t sWidth,
                  std::int16_t sHeight);
    bool SetImageFile(const char* pcFile, std::int16_t sTexLeft, std::int16_t sTexTop, std::int16_t sWidth,
                      std::int16_t sHeight);
    const UIRect& GetTileRect() const { return m_kTile; }
    NiScreenTexture* GetScreenImage() const;
    std::int32_t GetColumns() const { return m_iColumns; }
    std::int32_t GetRows() const { return m_iRows; }
    std::int32_t GetRestWidth() const { return m_iRestWidth; }
    std::int32_t GetRestHeight() const { return m_iRestHeight; }

private:
    // Counts the tiles for the layout size and builds their rectangles; false when nothing is drawn.
    bool Build();
    std::int32_t TileWidth() const;
    std::int32_t TileHeight() const;

    NiRefPtr<NiScreenTexture> m_spScreenImage;
    NiColorA m_kColor;
    UIRect m_kTile;
    std::int32_t m_iColumns = 0;
    std::int32_t m_iRows = 0;
    std::int32_t m_iRestWidth = 0;
    std::int32_t m_iRestHeight = 0;
    UIPoint m_kOrigin;
};
