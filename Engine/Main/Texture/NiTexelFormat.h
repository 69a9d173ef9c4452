// NiTexelFormat: the pixel-format record of every image the engine handles (NiPixelData), and the table of the
// 61 known formats that readers, the image transcoder and the renderer compare against.
//
// A format is a plain value: copied by value and compared with == (kind, flags, layout word, bits per pixel and
// the four channel specs; a renderer format of -1 matches any renderer format; the renderer extra word is not
// compared). The known entries are constant-initialised statics, usable before start-up and from any thread.
// NiChannelMasks holds the red, green, blue and alpha masks, shifts and losses that every pixel conversion uses.
// Nothing here fails: an unmatched FromMasks leaves kind TK_UNKNOWN, which no conversion accepts.
#pragma once

#include <cstdint>

class NiObjectStream;
struct NiChannelMasks;

class NiTexelFormat
{
public:
    enum Kind : std::int32_t
    {
        TK_RGB = 0,
        TK_RGBA = 1,
        TK_PAL = 2,
        TK_PALA = 3,
        TK_DXT1 = 4,
        TK_DXT3 = 5,
        TK_DXT5 = 6,
        TK_BUMP = 8,
        TK_BUMPLUMA = 9,
        TK_ONE_CHANNEL = 11,
        TK_TWO_CHANNEL = 12,
        TK_DEPTH = 15,
        TK_UNKNOWN = 16
    };

    enum Channel : std::int32_t
    {
        CH_RED = 0,
        CH_GREEN = 1,
        CH_BLUE = 2,
        CH_ALPHA = 3,
        CH_COMPRESSED = 4,
        CH_OFFSET_U = 5,
        CH_OFFSET_V = 6,
        CH_OFFSET_W = 7,
        CH_OFFSET_Q = 8,
        CH_LUMA = 9,
        CH_PADDING = 14,
        CH_KIND_15 = 15,
        CH_INDEX = 16,
        CH_DEPTH = 17,
        CH_STENCIL = 18,
        CH_EMPTY = 19
    };

    enum Representation : std::int32_t
    {
        REPR_UNORM = 0,
        REPR_HALF = 1,
        REPR_FLOAT = 2,
        REPR_INDEX = 3,
        REPR_COMPRESSED = 4,
        REPR_UNKNOWN = 5
    };

    // Flags bit 0: the channel masks apply to the pixel as a little-endian integer.
    static constexpr std::uint8_t FLAG_LITTLE_ENDIAN_MASKS = 1;
    static constexpr std::uint32_t CHANNEL_COUNT = 4;
    static constexpr std::uint32_t KNOWN_FORMAT_COUNT = 61;

    struct ChannelSpec
    {
        std::int32_t eChannel = CH_EMPTY;
        std::int32_t eRepresentation = REPR_UNKNOWN;
        std::uint8_t ucBits = 0;
        bool bFlag = true;

        constexpr bool operator==(const ChannelSpec& kOther) const = default;
    };

    // The PAL8 layout.
    constexpr NiTexelFormat()
        : NiTexelFormat(FLAG_LITTLE_ENDIAN_MASKS, 8, TK_PAL, {CH_INDEX, REPR_INDEX, 8, true}, ChannelSpec{},
                        ChannelSpec{}, ChannelSpec{})
    {
    }
    // A format with flags, layout word 0, renderer format -1 and renderer extra 0.
    constexpr NiTexelFormat(std::uint8_t ucFlags, std::uint8_t ucBitsPerPixel, std::int32_t eKind, ChannelSpec kSpec0,
                            ChannelSpec kSpec1, ChannelSpec kSpec2, ChannelSpec kSpec3)
        : m_ucFlags(ucFlags), m_ucBitsPerPixel(ucBitsPerPixel),
          m_eKind(eKind), m_akChannels{kSpec0, kSpec1, kSpec2, kSpec3}
    {
    }

    // Known entry for a kind, bit count and red/green/blue/alpha masks; kind TK_UNKNOWN (with the given bit count)
    // when none matches.
    static NiTexelFormat FromMasks(std::int32_t eKind, std::uint8_t ucBitsPerPixel, const std::uint32_t auiMasks[4]);
    // A format built from arbitrary masks: red, green and blue ordered by ascending mask, then alpha; channels with
    // a zero mask are dropped. Kind TK_RGBA when the alpha mask is non-zero, else TK_RGB.
    static NiTexelFormat FromRGBAMasks(std::uint8_t ucBitsPerPixel, std::uint32_t uiRed, std::uint32_t uiGreen,
                                       std::uint32_t uiBlue, std::uint32_t uiAlpha);

    // Known entry by its table number (0 to 60), null past the end.
    static const NiTexelFormat* GetKnownFormat(std::uint32_t uiIndex);

    std::uint8_t GetFlags() const { return m_ucFlags; }
    std::uint8_t GetBitsPerPixel() const { return m_ucBitsPerPixel; }
    std::int32_t GetKind() const { return m_eKind; }
    std::int32_t GetLayoutWord() const { return m_iLayoutWord; }
    std::int32_t GetRendererFormat() const { return m_iRendererFormat; }
    std::uint32_t GetRendererExtra() const { return m_uiRendererExtra; }
    const ChannelSpec& GetChannel(std::uint32_t uiIndex) const { return m_akChannels[uiIndex & 3]; }

    void SetRendererFormat(std::int32_t iFormat) { m_iRendererFormat = iFormat; }
    void SetRendererExtra(std::uint32_t uiExtra) { m_uiRendererExtra = uiExtra; }
    void SetFlags(std::uint8_t ucFlags) { m_ucFlags = ucFlags; }
    // Nonzero marks a tiled (platform-swizzled) layout, which no texture upload takes.
    void SetLayoutWord(std::int32_t iLayoutWord) { m_iLayoutWord = iLayoutWord; }

    bool HasLittleEndianMasks() const { return (m_ucFlags & FLAG_LITTLE_ENDIAN_MASKS) != 0; }
    bool IsCompressed() const { return m_eKind >= TK_DXT1 && m_eKind <= TK_DXT5; }
    bool IsPalettised() const { return m_eKind == TK_PAL || m_eKind == TK_PALA; }

    // Mask and shift of the first spec of that channel kind (0 when absent); bits 0 when absent.
    std::uint32_t GetChannelMask(std::int32_t eChannel) const;
    std::uint8_t GetChannelShift(std::int32_t eChannel) const;
    std::uint8_t GetChannelBits(std::int32_t eChannel) const;
    NiChannelMasks GetChannelMasks() const;

    bool operator==(const NiTexelFormat& kOther) const;
    bool operator!=(const NiTexelFormat& kOther) const { return !(*this == kOther); }

    // Scene-file fields: the older mask layout up to 10.3.0.2, the channel layout after it; writes the newer one.
    void ReadFields(NiObjectStream& kStream);
    void WriteFields(NiObjectStream& kStream) const;

    // The known formats, in table order.
    static const NiTexelFormat PAL4, PALA4, PAL8, PALA8, RGBA32, RGB24, RGBA16_5551, BGRA16_5551, BUMP16, BUMPLUMA32,
        DXT1, DXT3, DXT5, RGBA128F, RGBA64H, R32F, RG32H, RG64F, R16H, K15_8, A8, BGRX10_233, BGRA16_2338, RGBX16_5551,
        BGRX16_5551, BGR16_565, RGBA16_5551B, BGRA16_5551B, BGRX16_5551B, BGRA16_4444, BGRX16_4444, BGR24, BGRA32,
        ARGB32, BGRX32, RGBX32, RGBA32_1010102, BGRA32_1010102, RGBA32_F101010_2, GR32_1616, UVL16_556, IA16, L8, L16,
        LA16, LA8_44, UVWQ32, UV32_1616, UVW32_101111, UVLX32B, UVWA32_1010102, X0, X16, X32, X64, D16, D32, SD16_1_15,
        SD32_8_24, XD32_8_24, SXD32_4_4_24;

private:
    std::uint8_t m_ucFlags = FLAG_LITTLE_ENDIAN_MASKS;
    std::uint8_t m_ucBitsPerPixel = 8;
    std::int32_t m_eKind = TK_PAL;
    std::int32_t m_iLayoutWord = 0;
    std::int32_t m_iRendererFormat = -1;
    std::uint32_t m_uiRendererExtra = 0;
    ChannelSpec m_akChannels[CHANNEL_COUNT];
};

// Masks, shifts and losses (8 minus the channel's bits; 8 when absent) of red, green, blue and alpha. A channel
// wider than 8 bits has a negative loss: unpacking drops its low bits instead of shifting it up.
struct NiChannelMasks
{
    enum
    {
        RED = 0,
        GREEN = 1,
        BLUE = 2,
        ALPHA = 3
    };
    std::uint32_t auiMask[4] = {};
    std::uint8_t aucShift[4] = {};
    std::int8_t acLoss[4] = {8, 8, 8, 8};
};
