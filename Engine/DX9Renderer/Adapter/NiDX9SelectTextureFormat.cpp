/*
 * Chooses a table entry for a source image by walking ordered slot lists until the transcoder
 * accepts one. A bump preference is settled first, then the source kind picks its own lists, and
 * kinds without a final answer go on to TryGeneral, which tries floating-point slots before colour
 * slots. All lists of one call run through a single Candidates object, which remembers the first
 * entry accepted. The result points to the table's own entry, not to a copy.
 */
#include "NiDX9SelectTextureFormat.h"

#include <initializer_list>

#include "NiImageTranscoder.h"
#include "NiTexelFormat.h"

namespace
{
// Indexes into the caller's table, so the values have to match the order in which it is filled.
// Slots 6 and 7 are not tried here.
enum : std::uint32_t
{
    SLOT_X1R5G5B5 = 0,
    SLOT_R5G6B5 = 1,
    SLOT_X8R8G8B8 = 2,
    SLOT_A1R5G5B5 = 3,
    SLOT_A4R4G4B4 = 4,
    SLOT_A8R8G8B8 = 5,
    SLOT_DXT1 = 8,
    SLOT_DXT3 = 9,
    SLOT_DXT5 = 10,
    SLOT_V8U8 = 11,
    SLOT_L6V5U5 = 12,
    SLOT_X8L8V8U8 = 13,
    SLOT_L8 = 14,
    SLOT_A8 = 15,
    SLOT_R16F = 16,
    SLOT_G16R16F = 17,
    SLOT_A16B16G16R16F = 18,
    SLOT_R32F = 19,
    SLOT_G32R32F = 20,
    SLOT_A32B32G32R32F = 21
};

// Once an entry is found, later Try calls change nothing, so callers can chain lists in falling
// preference without checking in between. It refers to the source and table without copying them,
// so both must outlive it.
class Candidates
{
public:
    Candidates(const NiTexelFormat& kSource, const NiTexelFormat* const* apkTable)
        : m_kSource(kSource), m_apkTable(apkTable), m_pkTranscoder(NiImageTranscoder::GetImageTranscoder())
    {
    }

    // Tries the slots in order; true once one is taken.
    bool Try(std::initializer_list<std::uint32_t> kSlots)
    {
        for (std::uint32_t uiSlot : kSlots)
        {
            if (m_pkFound)
                return true;
            const NiTexelFormat* pkFormat = m_apkTable[uiSlot];
            if (pkFormat && m_pkTranscoder && m_pkTranscoder->CanConvert(m_kSource, *pkFormat))
                m_pkFound = pkFormat;
        }
        return m_pkFound != nullptr;
    }
    const NiTexelFormat* Found() const { return m_pkFound; }

private:
    const NiTexelFormat& m_kSource;
    const NiTexelFormat* const* m_apkTable;
    NiImageTranscoder* m_pkTranscoder;
    const NiTexelFormat* m_pkFound = nullptr;
};

// Padding counts as a channel too; only empty places are left out.
std::uint32_t ChannelCount(const NiTexelFormat& kFormat)
{
    std::uint32_t uiCount = 0;
    for (std::uint32_t ui = 0; ui < NiTexelFormat::CHANNEL_COUNT; ++ui)
        if (kFormat.GetChannel(ui).eChannel != NiTexelFormat::CH_EMPTY)
            ++uiCount;
    return uiCount;
}

// Floating-point sources first, then the preferences' colour lists.
void TryGeneral(Candidates& kTry, const NiTexelFormat& kSource, std::int32_t iLayout, std::int32_t iAlpha)
{
    // The first channel alone decides whether the source counts as floating point and how wide it
    // is.
    const NiTexelFormat::ChannelSpec& kFirst = kSource.GetChannel(0);
    if (kFirst.eChannel != NiTexelFormat::CH_EMPTY &&
        (kFirst.eRepresentation == NiTexelFormat::REPR_HALF || kFirst.eRepresentation == NiTexelFormat::REPR_FLOAT))
    {
        const std::uint32_t uiChannels = ChannelCount(kSource);
        if (kFirst.ucBits == 16)
        {
            // Slots with too few channels are passed over. A two-channel source tries G16R16F,
            // G32R32F, A16B16G16R16F, then A32B32G32R32F; a one-channel source tries R16F and R32F
            // before those.
            if ((uiChannels < 2 && kTry.Try({SLOT_R16F, SLOT_R32F})) ||
                (uiChannels < 3 && kTry.Try({SLOT_G16R16F, SLOT_G32R32F})) ||
                kTry.Try({SLOT_A16B16G16R16F, SLOT_A32B32G32R32F}))
                return;
        }
        else if (kFirst.ucBits == 32)
        {
            // Precision ranks above a tight channel count: a one-channel source tries R32F,
            // G32R32F and A32B32G32R32F before any 16-bit slot.
            if ((uiChannels < 2 && kTry.Try({SLOT_R32F})) || (uiChannels < 3 && kTry.Try({SLOT_G32R32F})) ||
                kTry.Try({SLOT_A32B32G32R32F}) || (uiChannels < 2 && kTry.Try({SLOT_R16F})) ||
                (uiChannels < 3 && kTry.Try({SLOT_G16R16F})) || kTry.Try({SLOT_A16B16G16R16F}))
                return;
        }
    }
    // Floating-point sources that found no slot arrive here too. Binary alpha moves the one-bit
    // alpha formats, DXT1 and A1R5G5B5, forward; otherwise they come last.
    const bool bBinary = iAlpha == NiTexture::AF_BINARY;
    if (iLayout == NiTexture::PL_COMPRESSED)
        kTry.Try(bBinary ? std::initializer_list<std::uint32_t>{SLOT_DXT1, SLOT_DXT3, SLOT_DXT5}
                         : std::initializer_list<std::uint32_t>{SLOT_DXT3, SLOT_DXT5, SLOT_DXT1});
    else if (iLayout == NiTexture::PL_HIGH_COLOR_16)
        kTry.Try(bBinary ? std::initializer_list<std::uint32_t>{SLOT_A1R5G5B5, SLOT_A4R4G4B4, SLOT_A8R8G8B8}
                         : std::initializer_list<std::uint32_t>{SLOT_A4R4G4B4, SLOT_A8R8G8B8, SLOT_A1R5G5B5});
    else
        kTry.Try(bBinary ? std::initializer_list<std::uint32_t>{SLOT_A8R8G8B8, SLOT_A1R5G5B5, SLOT_A4R4G4B4}
                         : std::initializer_list<std::uint32_t>{SLOT_A8R8G8B8, SLOT_A4R4G4B4, SLOT_A1R5G5B5});
}
} // namespace

const NiTexelFormat* NiDX9SelectTextureFormat(const NiTexelFormat& kSource, const NiTexture::FormatPrefs& kPrefs,
                                              const NiTexelFormat* const* apkTable)
{
    if (!apkTable || kSource.GetLayoutWord() != 0)
        return nullptr;
    Candidates kTry(kSource, apkTable);
    const std::int32_t iLayout = kPrefs.m_ePixelLayout;
    const std::int32_t iAlpha = kPrefs.m_eAlphaFormat;
    const std::int32_t eKind = kSource.GetKind();

    // This preference ends the search: if no bump slot fits, the result is null and no colour
    // format is tried.
    if (iLayout == NiTexture::PL_BUMP)
    {
        if (eKind == NiTexelFormat::TK_BUMPLUMA || eKind == NiTexelFormat::TK_RGBA)
            kTry.Try({SLOT_X8L8V8U8, SLOT_L6V5U5, SLOT_V8U8});
        else
            kTry.Try({SLOT_V8U8, SLOT_X8L8V8U8, SLOT_L6V5U5});
        return kTry.Found();
    }

    switch (eKind)
    {
    case NiTexelFormat::TK_RGB:
    case NiTexelFormat::TK_PAL:
        if (iLayout == NiTexture::PL_COMPRESSED && kTry.Try({SLOT_DXT1, SLOT_DXT3, SLOT_DXT5}))
            return kTry.Found();
        // Both lists hold the same four slots; the preference only decides whether 16-bit or
        // 32-bit ones come first.
        if (iLayout == NiTexture::PL_HIGH_COLOR_16)
            kTry.Try({SLOT_R5G6B5, SLOT_X1R5G5B5, SLOT_X8R8G8B8, SLOT_A8R8G8B8});
        else
            kTry.Try({SLOT_X8R8G8B8, SLOT_A8R8G8B8, SLOT_R5G6B5, SLOT_X1R5G5B5});
        // Alpha formats are the last resort, and this call does nothing if a slot was already
        // taken.
        kTry.Try({SLOT_A1R5G5B5, SLOT_A4R4G4B4});
        return kTry.Found();
    case NiTexelFormat::TK_DXT1:
    case NiTexelFormat::TK_DXT3:
    case NiTexelFormat::TK_DXT5:
        // A compressed source keeps its own format unless 16-bit or 32-bit colour is wanted. The
        // sum needs the three kinds numbered in a row like their slots: TK_DXT3 gives 8 + 1 = 9,
        // SLOT_DXT3.
        if (iLayout != NiTexture::PL_HIGH_COLOR_16 && iLayout != NiTexture::PL_TRUE_COLOR_32 &&
            kTry.Try({SLOT_DXT1 + std::uint32_t(eKind - NiTexelFormat::TK_DXT1)}))
            return kTry.Found();
        break;
    case NiTexelFormat::TK_BUMP:
        kTry.Try({SLOT_V8U8, SLOT_X8L8V8U8, SLOT_L6V5U5});
        return kTry.Found();
    case NiTexelFormat::TK_BUMPLUMA:
        kTry.Try({SLOT_L6V5U5, SLOT_X8L8V8U8, SLOT_V8U8});
        return kTry.Found();
    case NiTexelFormat::TK_ONE_CHANNEL:
        // If this one slot does not fit, the general lists follow.
        if (kTry.Try({iAlpha == NiTexture::AF_SMOOTH ? SLOT_A8 : SLOT_L8}))
            return kTry.Found();
        break;
    // These two kinds are refused before any slot is tried.
    case 7:
    case 10:
        return nullptr;
    default:
        // Kinds from 0 to 14 without a case of their own use the general lists; values outside
        // that range are rejected.
        if (eKind < 0 || eKind > 14)
            return nullptr;
        break;
    }
    TryGeneral(kTry, kSource, iLayout, iAlpha);
    return kTry.Found();
}
