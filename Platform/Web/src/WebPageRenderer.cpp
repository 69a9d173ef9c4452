// The page renderer: litehtml's document container implemented over the GDI subset.
#include "WebPageRenderer.h"

#include <windows.h>

#include <Win32Detail.h>

#include <gumbo.h>
#include <litehtml.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "WebMasterStyle.h"

namespace
{

// Counts attempts, not successes: import_css takes a place before it fetches, so failed and
// oversized sheets use up the allowance too.
const size_t s_uiMaxStyleSheets = 16;
const size_t s_uiMaxStyleSheetBytes = 1u << 20;
const size_t s_uiMaxImages = 64;
const int s_iScrollBarWidth = 16;
// Holds the bitmap to 4096 x 4096 x 4 bytes, 64 MiB, and keeps iHeight * iHeight in Draw's thumb
// size well within an int.
const int s_iMaxPaneSide = 4096;
// What the layout engine is given at most: it recurses once per nesting level and lays out every table column.
const size_t s_uiMaxDepth = 256;
const size_t s_uiMaxNodes = 50000;
// The HTML parser's rebuilding of open formatting elements grows with the square of the tags: tags are counted first.
const size_t s_uiMaxTags = 10000;
const long s_lMaxSpan = 1000;

// Checks a page's tree before layout: nesting depth, node count and table spans within the bounds above.
bool IsPageWithinBounds(const char* pcHtml)
{
    size_t uiTags = 0;
    // Each '<' counts, closing tags and stray ones included, which costs a single pass. A page
    // with 10000 of them goes on to the parser, one with 10001 is refused.
    for (const char* pc = pcHtml; *pc != '\0'; ++pc)
        if (*pc == '<' && ++uiTags > s_uiMaxTags)
            return false;
    GumboOutput* pkOutput = gumbo_parse_with_options(&kGumboDefaultOptions, pcHtml, std::strlen(pcHtml));
    if (pkOutput == nullptr)
        return false;
    bool bOk = true;
    size_t uiNodes = 0;
    // An explicit stack stands in for recursion, so a deeply nested page cannot exhaust the call
    // stack here. The visiting order does not matter, because each entry carries its own depth,
    // starting at 0 for the document node.
    std::vector<std::pair<const GumboNode*, size_t>> kStack = {{pkOutput->document, 0}};
    while (bOk && !kStack.empty())
    {
        const auto [pkNode, uiDepth] = kStack.back();
        kStack.pop_back();
        if (++uiNodes > s_uiMaxNodes || uiDepth > s_uiMaxDepth)
        {
            // Leaves the loop rather than the function: the parsed tree still has to reach
            // gumbo_destroy_output below.
            bOk = false;
            break;
        }
        const GumboVector* pkChildren = nullptr;
        if (pkNode->type == GUMBO_NODE_DOCUMENT)
            pkChildren = &pkNode->v.document.children;
        else if (pkNode->type == GUMBO_NODE_ELEMENT || pkNode->type == GUMBO_NODE_TEMPLATE)
        {
            pkChildren = &pkNode->v.element.children;
            for (const char* pcName : {"colspan", "rowspan"})
            {
                // Looked up on every element, not only on table cells. strtol gives 0 for text
                // without a number and LONG_MAX for one too large, so "1000" passes while "1001"
                // and endless runs of digits are refused.
                const GumboAttribute* pkSpan = gumbo_get_attribute(&pkNode->v.element.attributes, pcName);
                if (pkSpan != nullptr && std::strtol(pkSpan->value, nullptr, 10) > s_lMaxSpan)
                    bOk = false;
            }
        }
        // Text and comment nodes leave pkChildren null: they count towards the node limit but lead
        // no deeper.
        for (unsigned i = 0; pkChildren != nullptr && i < pkChildren->length; ++i)
            kStack.push_back({static_cast<const GumboNode*>(pkChildren->data[i]), uiDepth + 1});
    }
    gumbo_destroy_output(&kGumboDefaultOptions, pkOutput);
    return bOk;
}

// A COLORREF has no alpha, so it is dropped here; draw_text tests for a fully transparent colour
// itself.
COLORREF ColorOf(const litehtml::web_color& kColor)
{
    return RGB(kColor.red, kColor.green, kColor.blue);
}

// UTF-8 from the page to UTF-16 for the wide-character text functions: pages carry letters of every language,
// which the process code page may not have.
std::u16string ToWide(const char* pcText)
{
    const int iBytes = pcText != nullptr ? int(std::strlen(pcText)) : 0;
    // The first call only measures, the second converts. Units and bytes differ: the two bytes C3
    // A9 become one unit. Null, empty or unconvertible text gives an empty string.
    const int iUnits = iBytes > 0 ? MultiByteToWideChar(CP_UTF8, 0, pcText, iBytes, nullptr, 0) : 0;
    std::u16string kWide(size_t(std::max(iUnits, 0)), u'\0');
    if (iUnits > 0 && MultiByteToWideChar(CP_UTF8, 0, pcText, iBytes, kWide.data(), iUnits) != iUnits)
        kWide.clear();
    return kWide;
}

} // namespace

namespace detail
{

// What a litehtml font handle points to. create_font allocates it and m_kFonts owns it until
// delete_font or the container's destructor frees it.
struct WebFont
{
    HFONT m_hFont = nullptr;
    int m_iAscent = 0;
    int m_iHeight = 0;
    bool m_bBold = false;
    unsigned m_uiDecoration = 0;
};

// Answers litehtml's questions while a page is parsed and laid out, and paints when it is drawn.
// Text goes through GDI into m_hDc; fills and images are blended straight into the memory of the
// bitmap selected there. The device context handed to the drawing callbacks is ignored. Nothing is
// downloaded here except style sheets, through m_pfnFetch: image addresses are only collected, and
// the host supplies the pixels.
class WebPageContainer : public litehtml::document_container
{
public:
    WebPageContainer() { m_hDc = CreateCompatibleDC(nullptr); }
    ~WebPageContainer()
    {
        // The document goes first, because its destructor returns its fonts through delete_font,
        // which needs m_kFonts intact. The loop then frees whatever is left.
        m_spDocument.reset();
        for (WebFont* pkFont : m_kFonts)
        {
            DeleteObject(pkFont->m_hFont);
            delete pkFont;
        }
        if (m_hDc != nullptr)
            DeleteDC(m_hDc);
    }

    // ---- Document container ----
    litehtml::uint_ptr create_font(const char*, int iSize, int iWeight, litehtml::font_style eItalic,
                                   unsigned int uiDecoration, litehtml::font_metrics* pkMetrics) override
    {
        WebFont* pkFont = new WebFont;
        // Page styles can ask for any size: 99999 becomes 256, and zero or less becomes 1. The
        // negated value passed below asks GDI for the character height rather than the cell
        // height.
        const int iPixels = std::clamp(iSize, 1, 256);
        pkFont->m_hFont =
            CreateFontA(-iPixels, 0, 0, 0, iWeight, eItalic == litehtml::fontStyleItalic, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "sans-serif");
        // CreateFontA is asked for the same face at any weight, so this flag makes draw_text
        // thicken the text and text_width allow for it.
        pkFont->m_bBold = iWeight >= 600;
        pkFont->m_uiDecoration = uiDecoration;
        TEXTMETRICA kMetrics = {};
        HGDIOBJ hOld = SelectObject(m_hDc, pkFont->m_hFont);
        GetTextMetricsA(m_hDc, &kMetrics);
        SelectObject(m_hDc, hOld);
        pkFont->m_iAscent = int(kMetrics.tmAscent);
        pkFont->m_iHeight = int(kMetrics.tmHeight);
        if (pkMetrics != nullptr)
        {
            pkMetrics->height = int(kMetrics.tmHeight);
            pkMetrics->ascent = int(kMetrics.tmAscent);
            pkMetrics->descent = int(kMetrics.tmDescent);
            pkMetrics->x_height = int(kMetrics.tmAscent) / 2;
            pkMetrics->draw_spaces = false;
        }
        m_kFonts.insert(pkFont);
        return reinterpret_cast<litehtml::uint_ptr>(pkFont);
    }

    void delete_font(litehtml::uint_ptr hFont) override
    {
        WebFont* pkFont = reinterpret_cast<WebFont*>(hFont);
        // The pointer is only compared until the set confirms it, so an unknown handle or a second
        // delete is ignored without being dereferenced.
        if (m_kFonts.erase(pkFont) == 0)
            return;
        DeleteObject(pkFont->m_hFont);
        delete pkFont;
    }

    int text_width(const char* pcText, litehtml::uint_ptr hFont) override
    {
        WebFont* pkFont = reinterpret_cast<WebFont*>(hFont);
        if (pkFont == nullptr || pcText == nullptr)
            return 0;
        // Words repeat: their widths are kept per font.
        std::pair<WebFont*, std::string> kKey(pkFont, pcText);
        const auto it = m_kWidths.find(kKey);
        if (it != m_kWidths.end())
            return it->second;
        const std::u16string kWide = ToWide(pcText);
        SIZE kSize = {};
        HGDIOBJ hOld = SelectObject(m_hDc, pkFont->m_hFont);
        GetTextExtentPoint32W(m_hDc, kWide.c_str(), int(kWide.size()), &kSize);
        SelectObject(m_hDc, hOld);
        // The extra pixel is the second, shifted pass that draw_text makes for bold. Without it
        // the layout would place the next word one pixel too close.
        const int iWidth = int(kSize.cx) + (pkFont->m_bBold ? 1 : 0);
        m_kWidths.emplace(std::move(kKey), iWidth);
        return iWidth;
    }

    void draw_text(litehtml::uint_ptr, const char* pcText, litehtml::uint_ptr hFont, litehtml::web_color kColor,
                   const litehtml::position& kPos) override
    {
        WebFont* pkFont = reinterpret_cast<WebFont*>(hFont);
        if (pkFont == nullptr || pcText == nullptr || kColor.alpha == 0)
            return;
        const std::u16string kWide = ToWide(pcText);
        HGDIOBJ hOld = SelectObject(m_hDc, pkFont->m_hFont);
        SetTextColor(m_hDc, ColorOf(kColor));
        SetBkMode(m_hDc, TRANSPARENT);
        TextOutW(m_hDc, kPos.x, kPos.y, kWide.c_str(), int(kWide.size()));
        if (pkFont->m_bBold) // one face for every weight: bold is drawn twice, one pixel apart
            TextOutW(m_hDc, kPos.x + 1, kPos.y, kWide.c_str(), int(kWide.size()));
        SelectObject(m_hDc, hOld);
        // kPos.y is the top of the text, so the baseline lies m_iAscent below it. With y 20 and
        // ascent 12, the underline fills row 33 and the strike-through row 28.
        if (pkFont->m_uiDecoration & litehtml::font_decoration_underline)
            FillArea(kPos.x, kPos.y + pkFont->m_iAscent + 1, kPos.width, 1, kColor);
        if (pkFont->m_uiDecoration & litehtml::font_decoration_linethrough)
            FillArea(kPos.x, kPos.y + pkFont->m_iAscent * 2 / 3, kPos.width, 1, kColor);
    }

    // Assumes 96 pixels per inch, as get_media_features reports. Multiplying first keeps the
    // precision: 10 points give 960 / 72 = 13, where 10 / 72 would already be 0.
    int pt_to_px(int iPoints) const override { return iPoints * 96 / 72; }
    int get_default_font_size() const override { return 13; }
    const char* get_default_font_name() const override { return "sans-serif"; }

    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& kMarker) override
    {
        if (!kMarker.image.empty())
        {
            DrawImage(Resolve(kMarker.image, kMarker.baseurl), kMarker.pos, kMarker.pos,
                      litehtml::background_repeat_no_repeat);
            return;
        }
        if (kMarker.marker_type == litehtml::list_style_type_none)
            return;
        // Any marker type other than none, numbers and letters included, becomes a filled box of
        // the size litehtml chose.
        FillArea(kMarker.pos.x, kMarker.pos.y, kMarker.pos.width, kMarker.pos.height, kMarker.color);
    }

    void load_image(const char* pcSource, const char* pcBase, bool) override
    {
        // Only notes the address, once each and in page order. The host reads the list after Load
        // and hands the decoded pixels to SetImage.
        const std::string kAddress = Resolve(pcSource, pcBase);
        if (kAddress.empty() || m_kImageAddresses.size() >= s_uiMaxImages ||
            std::find(m_kImageAddresses.begin(), m_kImageAddresses.end(), kAddress) != m_kImageAddresses.end())
            return;
        m_kImageAddresses.push_back(kAddress);
    }

    void get_image_size(const char* pcSource, const char* pcBase, litehtml::size& kSize) override
    {
        // Looks up the same resolved address that load_image listed. An image not supplied yet
        // measures 0 x 0; since Draw lays the page out each time, one set later gets its size at
        // the next Draw.
        const auto it = m_kImages.find(Resolve(pcSource, pcBase));
        kSize.width = it == m_kImages.end() ? 0 : it->second.m_iWidth;
        kSize.height = it == m_kImages.end() ? 0 : it->second.m_iHeight;
    }

    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& kPaint) override
    {
        if (kPaint.image.empty())
        {
            if (kPaint.color.alpha != 0)
                FillArea(kPaint.clip_box.x, kPaint.clip_box.y, kPaint.clip_box.width, kPaint.clip_box.height,
                         kPaint.color);
            return;
        }
        // The place is one tile, its position and scaled size; clip_box bounds the painting, so a
        // repeated tile fills the box and no more.
        litehtml::position kPlace(kPaint.position_x, kPaint.position_y, kPaint.image_size.width,
                                  kPaint.image_size.height);
        DrawImage(Resolve(kPaint.image, kPaint.baseurl), kPlace, kPaint.clip_box, kPaint.repeat);
    }

    void draw_borders(litehtml::uint_ptr, const litehtml::borders& kBorders, const litehtml::position& kPos,
                      bool) override
    {
        auto visible = [](const litehtml::border& kBorder)
        {
            return kBorder.width > 0 && kBorder.style != litehtml::border_style_none &&
                   kBorder.style != litehtml::border_style_hidden;
        };
        // Each side is a plain filled strip. bottom() and right() lie just past the box, hence the
        // subtraction: y 10, height 50 and a bottom width of 2 fill rows 58 and 59. The strips
        // overlap at the corners, where left and right are painted last.
        if (visible(kBorders.top))
            FillArea(kPos.x, kPos.y, kPos.width, kBorders.top.width, kBorders.top.color);
        if (visible(kBorders.bottom))
            FillArea(kPos.x, kPos.bottom() - kBorders.bottom.width, kPos.width, kBorders.bottom.width,
                     kBorders.bottom.color);
        if (visible(kBorders.left))
            FillArea(kPos.x, kPos.y, kBorders.left.width, kPos.height, kBorders.left.color);
        if (visible(kBorders.right))
            FillArea(kPos.right() - kBorders.right.width, kPos.y, kBorders.right.width, kPos.height,
                     kBorders.right.color);
    }

    void set_caption(const char*) override {}
    void set_base_url(const char* pcBase) override
    {
        // The new base may itself be relative to the current one. One that does not resolve, such
        // as an ftp address, leaves the page's own base in force.
        const std::string kBase = Resolve(pcBase, nullptr);
        if (!kBase.empty())
            m_kBase = kBase;
    }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const char* pcUrl, const litehtml::element::ptr&) override
    {
        // A script address is handed on as written (the pane's owner may act on it; no script runs).
        const std::string kUrl = pcUrl ? pcUrl : "";
        // Eleven characters is the length of "javascript:". Only this copy is lowered, so
        // "JavaScript:go()" is recognised and still handed on in its own case.
        std::string kScheme = kUrl.substr(0, 11);
        for (char& c : kScheme)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        // Nothing is opened here: the address waits in m_kClicked for LinkAt, which caused the
        // click. A link that does not resolve leaves it empty, the same as no link.
        m_kClicked = kScheme == "javascript:" ? kUrl : Resolve(pcUrl, nullptr);
    }
    void set_cursor(const char*) override {}
    void transform_text(litehtml::tstring& kText, litehtml::text_transform eTransform) override
    {
        // ASCII letters only: the page's other letters keep their case.
        for (char& c : kText)
        {
            if (eTransform == litehtml::text_transform_uppercase && c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
            else if (eTransform == litehtml::text_transform_lowercase && c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        }
    }
    void import_css(litehtml::tstring& kText, const litehtml::tstring& kUrl, litehtml::tstring& kBaseUrl) override
    {
        kText.clear();
        const std::string kAddress = Resolve(kUrl, kBaseUrl);
        if (kAddress.empty() || !m_pfnFetch || m_uiStyleSheets >= s_uiMaxStyleSheets)
            return;
        ++m_uiStyleSheets;
        std::string kBytes;
        // The size is checked once the bytes have arrived; a sheet over 1 MiB or a failed fetch
        // leaves kText empty, and the page goes on without it.
        if (m_pfnFetch(kAddress, kBytes) && kBytes.size() <= s_uiMaxStyleSheetBytes)
        {
            kText = kBytes;
            // Addresses inside the sheet are relative to the sheet, not to the page, so litehtml
            // is given the sheet's address as their base.
            kBaseUrl = kAddress;
        }
    }
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position& kClient) const override
    {
        kClient = litehtml::position(0, 0, m_iViewWidth, m_iHeight);
    }
    std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override
    {
        // Null tells litehtml to create its own element for the tag.
        return nullptr;
    }
    void get_media_features(litehtml::media_features& kMedia) const override
    {
        kMedia.type = litehtml::media_type_screen;
        kMedia.width = m_iViewWidth;
        kMedia.height = m_iHeight;
        kMedia.device_width = m_iViewWidth;
        kMedia.device_height = m_iHeight;
        kMedia.color = 8;
        kMedia.color_index = 0;
        kMedia.monochrome = 0;
        kMedia.resolution = 96;
    }
    void get_language(litehtml::tstring& kLanguage, litehtml::tstring& kCulture) const override
    {
        kLanguage = "en";
        kCulture.clear();
    }

    // ---- Drawing helpers ----
    std::string Resolve(const std::string& kReference, const char* pcBase) const
    {
        return ResolveWebAddress(pcBase != nullptr && pcBase[0] != '\0' ? ResolveWebAddress(m_kBase, pcBase) : m_kBase,
                                 kReference);
    }
    std::string Resolve(const std::string& kReference, const std::string& kBase) const
    {
        return Resolve(kReference, kBase.c_str());
    }

    // Blends a colour over a rectangle of the bitmap, clipped to it.
    void FillArea(int x, int y, int cx, int cy, const litehtml::web_color& kColor)
    {
        // Clipping comes before the loop because BlendPixel does no checking: x -5 with cx 20
        // fills columns 0 to 14. A negative width or height counts as zero.
        const int iLeft = std::max(x, 0);
        const int iTop = std::max(y, 0);
        const int iRight = std::min(x + std::max(cx, 0), m_iWidth);
        const int iBottom = std::min(y + std::max(cy, 0), m_iHeight);
        if (m_pucBits == nullptr || iLeft >= iRight || iTop >= iBottom || kColor.alpha == 0)
            return;
        for (int iy = iTop; iy < iBottom; ++iy)
            for (int ix = iLeft; ix < iRight; ++ix)
                BlendPixel(ix, iy, kColor.red, kColor.green, kColor.blue, kColor.alpha);
    }

    void BlendPixel(int x, int y, int r, int g, int b, int a)
    {
        // Rows are m_iWidth * 4 bytes without padding, top row first, with blue, green and red in
        // that order. The caller must keep x and y inside the bitmap and m_pucBits non-null.
        uint8_t* p = m_pucBits + (size_t(y) * size_t(m_iWidth) + size_t(x)) * 4;
        // Weighted average, with 127 added to round to nearest: black at alpha 128 over white
        // gives (255 * 127 + 127) / 255 = 127. Alpha 255 replaces the pixel, and the fourth byte
        // stays as it is.
        p[0] = uint8_t((p[0] * (255 - a) + b * a + 127) / 255);
        p[1] = uint8_t((p[1] * (255 - a) + g * a + 127) / 255);
        p[2] = uint8_t((p[2] * (255 - a) + r * a + 127) / 255);
    }

    // Draws an image scaled to kPlace (its size; 0 = the image's own), repeated as asked, within kClip.
    void DrawImage(const std::string& kAddress, const litehtml::position& kPlace, const litehtml::position& kClip,
                   litehtml::background_repeat eRepeat)
    {
        const auto it = m_kImages.find(kAddress);
        if (it == m_kImages.end() || it->second.m_iWidth <= 0 || it->second.m_iHeight <= 0 || m_pucBits == nullptr)
            return;
        const WebImage& kImage = it->second;
        const int iWidth = kPlace.width > 0 ? kPlace.width : kImage.m_iWidth;
        const int iHeight = kPlace.height > 0 ? kPlace.height : kImage.m_iHeight;
        const bool bRepeatX =
            eRepeat == litehtml::background_repeat_repeat || eRepeat == litehtml::background_repeat_repeat_x;
        const bool bRepeatY =
            eRepeat == litehtml::background_repeat_repeat || eRepeat == litehtml::background_repeat_repeat_y;
        // Along a repeating axis the tile's own edge must not limit the area, so INT32_MIN and
        // INT32_MAX drop out of the max and min, leaving the clip and the bitmap.
        const int iLeft = std::max({kClip.x, 0, bRepeatX ? INT32_MIN : kPlace.x});
        const int iTop = std::max({kClip.y, 0, bRepeatY ? INT32_MIN : kPlace.y});
        const int iRight = std::min({kClip.right(), m_iWidth, bRepeatX ? INT32_MAX : kPlace.x + iWidth});
        const int iBottom = std::min({kClip.bottom(), m_iHeight, bRepeatY ? INT32_MAX : kPlace.y + iHeight});
        for (int y = iTop; y < iBottom; ++y)
        {
            // Maps a pane row to an image row. Adding iHeight and taking the remainder again keeps
            // rows above the tile positive: for a 4-row image drawn 40 high at y 20, row 30 reads
            // image row 1, and row 15 wraps to 35 and reads row 3. The 64-bit sums hold for
            // extreme positions from the page.
            const int iRow = int(((int64_t(y - kPlace.y) % iHeight + iHeight) % iHeight) * kImage.m_iHeight / iHeight);
            for (int x = iLeft; x < iRight; ++x)
            {
                const int iColumn =
                    int(((int64_t(x - kPlace.x) % iWidth + iWidth) % iWidth) * kImage.m_iWidth / iWidth);
                const uint32_t uiPixel = kImage.m_kPixels[size_t(iRow) * size_t(kImage.m_iWidth) + size_t(iColumn)];
                const int a = int(uiPixel >> 24);
                if (a != 0)
                    BlendPixel(x, y, int((uiPixel >> 16) & 0xff), int((uiPixel >> 8) & 0xff), int(uiPixel & 0xff), a);
            }
        }
    }

    HDC m_hDc = nullptr;
    // Points into the memory of Impl's bitmap, which owns it; null while there is no bitmap, which
    // FillArea and DrawImage check.
    uint8_t* m_pucBits = nullptr;
    int m_iWidth = 0; // the bitmap
    int m_iHeight = 0;
    int m_iViewWidth = 0; // the layout width (the bitmap less a scroll bar)
    std::string m_kBase;
    // Carries the address from on_anchor_click back to LinkAt within a single call.
    std::string m_kClicked;
    WebPageRenderer::Fetch m_pfnFetch;
    size_t m_uiStyleSheets = 0;
    std::set<WebFont*> m_kFonts;
    std::map<std::pair<WebFont*, std::string>, int> m_kWidths;
    std::vector<std::string> m_kImageAddresses;
    std::map<std::string, WebImage> m_kImages;
    std::shared_ptr<litehtml::document> m_spDocument;
};

// Joins the container with the litehtml context and the bitmap. The context is declared first so
// that it outlives the container, whose document was created with it.
struct WebPageRenderer::Impl
{
    litehtml::context m_kContext;
    WebPageContainer m_kContainer;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    bool m_bScrollBar = false;
    int m_iScroll = 0;

    Impl() { m_kContext.load_master_stylesheet(WebMasterStyle()); }
    ~Impl()
    {
        m_kContainer.m_spDocument.reset();
        // Must run before the container's destructor deletes the device context, as the bitmap is
        // still selected into it.
        ReleaseBitmap();
    }
    void ReleaseBitmap()
    {
        if (m_hBitmap == nullptr)
            return;
        // GDI does not delete a bitmap that is selected into a device context, so the former one
        // is put back first.
        SelectObject(m_kContainer.m_hDc, m_hOldBitmap);
        DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
        m_kContainer.m_pucBits = nullptr;
    }
    bool MakeBitmap(int iWidth, int iHeight)
    {
        // Drawing again at the same size keeps the bitmap, so a handle from GetBitmap stays valid;
        // another size replaces it.
        if (m_hBitmap != nullptr && m_kContainer.m_iWidth == iWidth && m_kContainer.m_iHeight == iHeight)
            return true;
        ReleaseBitmap();
        BITMAPINFO kInfo = {};
        kInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        kInfo.bmiHeader.biWidth = iWidth;
        // A negative height asks for a top-down bitmap, so row 0 is the top one, as BlendPixel's
        // address sum expects.
        kInfo.bmiHeader.biHeight = -iHeight;
        kInfo.bmiHeader.biPlanes = 1;
        kInfo.bmiHeader.biBitCount = 32;
        kInfo.bmiHeader.biCompression = BI_RGB;
        void* pvBits = nullptr;
        m_hBitmap = CreateDIBSection(nullptr, &kInfo, DIB_RGB_COLORS, &pvBits, nullptr, 0);
        if (m_hBitmap == nullptr || pvBits == nullptr)
            return false;
        m_hOldBitmap = SelectObject(m_kContainer.m_hDc, m_hBitmap);
        m_kContainer.m_pucBits = static_cast<uint8_t*>(pvBits);
        m_kContainer.m_iWidth = iWidth;
        m_kContainer.m_iHeight = iHeight;
        return true;
    }
};

WebPageRenderer::WebPageRenderer() : m_pkImpl(std::make_unique<Impl>()) {}

WebPageRenderer::~WebPageRenderer() = default;

bool WebPageRenderer::Load(const std::string& kHtml, const std::string& kBaseAddress, const Fetch& pfnFetch)
{
    WebPageContainer& kContainer = m_pkImpl->m_kContainer;
    // The old page is dropped before the new one is judged: after a refusal HasDocument is false
    // and Draw gives a plain white pane. Its images and measured widths go as well.
    kContainer.m_spDocument.reset();
    kContainer.m_kImageAddresses.clear();
    kContainer.m_kImages.clear();
    kContainer.m_kWidths.clear();
    kContainer.m_uiStyleSheets = 0;
    // Resolving the address against itself brings it into the same form as other resolved
    // addresses, without a fragment.
    kContainer.m_kBase = ResolveWebAddress(kBaseAddress, kBaseAddress);
    kContainer.m_pfnFetch = pfnFetch;
    // The parser works on zero-terminated text: a page stops at its first zero byte. Pages nested too deeply or
    // too large for the layout engine are refused.
    if (!IsPageWithinBounds(kHtml.c_str()))
        return false;
    kContainer.m_spDocument = litehtml::document::createFromString(kHtml.c_str(), &kContainer, &m_pkImpl->m_kContext);
    // Style sheets are read while the document is created. From here on import_css finds no fetch
    // function and does nothing.
    kContainer.m_pfnFetch = nullptr;
    m_pkImpl->m_iScroll = 0;
    return kContainer.m_spDocument != nullptr;
}

bool WebPageRenderer::HasDocument() const
{
    return m_pkImpl->m_kContainer.m_spDocument != nullptr;
}

// The reference points at the renderer's own list, which the next Load empties; copy it to keep it
// longer.
const std::vector<std::string>& WebPageRenderer::GetImageAddresses() const
{
    return m_pkImpl->m_kContainer.m_kImageAddresses;
}

void WebPageRenderer::SetImage(const std::string& kAddress, WebImage kImage)
{
    // DrawImage indexes the pixels without a check, so their count must match the size exactly;
    // anything else is dropped silently. The address must be spelled as in GetImageAddresses to be
    // found.
    if (kImage.m_iWidth > 0 && kImage.m_iHeight > 0 &&
        kImage.m_kPixels.size() == size_t(kImage.m_iWidth) * size_t(kImage.m_iHeight))
        m_pkImpl->m_kContainer.m_kImages[kAddress] = std::move(kImage);
}

// Paints in order: white, the page's colour, the page, then the scroll bar. It fails only for a
// size out of range or when no bitmap can be made; without a document the pane is left white and
// the result is true.
bool WebPageRenderer::Draw(int iWidth, int iHeight, bool bScrollAllowed)
{
    if (iWidth <= 0 || iHeight <= 0 || iWidth > s_iMaxPaneSide || iHeight > s_iMaxPaneSide ||
        !m_pkImpl->MakeBitmap(iWidth, iHeight))
        return false;
    WebPageContainer& kContainer = m_pkImpl->m_kContainer;
    std::fill_n(kContainer.m_pucBits, size_t(iWidth) * size_t(iHeight) * 4, uint8_t(0xff));
    m_pkImpl->m_bScrollBar = false;
    const std::shared_ptr<litehtml::document>& spDocument = kContainer.m_spDocument;
    if (!spDocument)
        return true;
    // The page's background colour (the root's, else the body's) fills the whole pane, as browsers paint it,
    // not only the boxes of the two elements.
    if (const litehtml::element::ptr spRoot = spDocument->root())
        if (const litehtml::background* pkBackground = spRoot->get_background(false))
            if (pkBackground->m_color.alpha != 0)
                kContainer.FillArea(0, 0, iWidth, iHeight, pkBackground->m_color);
    // Set before render, because litehtml asks get_client_rect for it. The first layout uses the
    // full width to learn whether the page is too tall.
    kContainer.m_iViewWidth = iWidth;
    spDocument->render(iWidth);
    std::string kScroll;
    GetBodyAttribute("scroll", kScroll);
    // A missing attribute leaves kScroll empty, which allows the bar; only the exact text "no"
    // forbids it. Panes of 32 pixels or less go without one. When it shows, the page is laid out
    // again: a 200 wide pane leaves 184.
    if (bScrollAllowed && spDocument->height() > iHeight && kScroll != "no" && iWidth > 2 * s_iScrollBarWidth)
    {
        m_pkImpl->m_bScrollBar = true;
        kContainer.m_iViewWidth = iWidth - s_iScrollBarWidth;
        spDocument->render(kContainer.m_iViewWidth);
    }
    const litehtml::position kClip(0, 0, kContainer.m_iViewWidth, iHeight);
    spDocument->draw(reinterpret_cast<litehtml::uint_ptr>(kContainer.m_hDc), 0, -m_pkImpl->m_iScroll, &kClip);
    if (m_pkImpl->m_bScrollBar)
    {
        // The track and a thumb for the visible part of the page.
        const int iLeft = iWidth - s_iScrollBarWidth;
        kContainer.FillArea(iLeft, 0, s_iScrollBarWidth, iHeight, litehtml::web_color(230, 230, 230));
        // At least 1, as it divides below. In a pane 100 high, a page of 400 gets a thumb of 100 *
        // 100 / 400 = 25; the minimum of 8 keeps it visible on very long pages.
        const int iPage = std::max(spDocument->height(), 1);
        const int iThumb = std::max(iHeight * iHeight / iPage, 8);
        kContainer.FillArea(iLeft + 3, m_pkImpl->m_iScroll * iHeight / iPage, s_iScrollBarWidth - 6, iThumb,
                            litehtml::web_color(160, 160, 160));
    }
    return true;
}

// The renderer keeps ownership. The handle is null before the first successful Draw and ends with
// a Draw at another size or with the renderer.
HBITMAP WebPageRenderer::GetBitmap() const
{
    return m_pkImpl->m_hBitmap;
}

bool WebPageRenderer::HasScrollBar() const
{
    return m_pkImpl->m_bScrollBar;
}

// Finds a link by playing a click through litehtml, which calls on_anchor_click if one is hit. It
// needs a layout, so it answers empty until Draw has run; points on the scroll bar are outside the
// view width and answer empty too.
std::string WebPageRenderer::LinkAt(int x, int y)
{
    WebPageContainer& kContainer = m_pkImpl->m_kContainer;
    if (!kContainer.m_spDocument || x < 0 || y < 0 || x >= kContainer.m_iViewWidth || y >= kContainer.m_iHeight)
        return std::string();
    kContainer.m_kClicked.clear();
    litehtml::position::vector kRedraw;
    const int iPageY = y + m_pkImpl->m_iScroll;
    kContainer.m_spDocument->on_lbutton_down(x, iPageY, x, y, kRedraw);
    kContainer.m_spDocument->on_lbutton_up(x, iPageY, x, y, kRedraw);
    // Takes the pointer off the page again, so that no hover state from the question is left for
    // the next Draw.
    kContainer.m_spDocument->on_mouse_leave(kRedraw);
    std::string kLink;
    kLink.swap(kContainer.m_kClicked);
    return kLink;
}

// On false kValue is left untouched, so a caller can preset a default.
bool WebPageRenderer::GetBodyAttribute(const std::string& kName, std::string& kValue) const
{
    const std::shared_ptr<litehtml::document>& spDocument = m_pkImpl->m_kContainer.m_spDocument;
    if (!spDocument || !spDocument->root())
        return false;
    const litehtml::element::ptr spBody = spDocument->root()->select_one("body");
    const char* pcValue = spBody ? spBody->get_attr(kName.c_str()) : nullptr;
    if (pcValue == nullptr)
        return false;
    kValue = pcValue;
    return true;
}

// Changes the loaded document only, so the next Load discards it. Draw reads "scroll" afresh each
// time, so a change there counts from the next Draw.
bool WebPageRenderer::SetBodyAttribute(const std::string& kName, const std::string& kValue)
{
    const std::shared_ptr<litehtml::document>& spDocument = m_pkImpl->m_kContainer.m_spDocument;
    if (!spDocument || !spDocument->root())
        return false;
    const litehtml::element::ptr spBody = spDocument->root()->select_one("body");
    if (!spBody)
        return false;
    spBody->set_attr(kName.c_str(), kValue.c_str());
    return true;
}

} // namespace detail
