// WebPageRenderer.h: the page renderer beneath the browser control: HTML and CSS laid out by litehtml and drawn
// through the GDI subset (FreeType text, decoded PNG and BMP images) into a 32-bit DIB section of the pane's size.
//
// Use: Load the page text (style sheets it links are read through the fetch function given), fetch the images
// it lists and hand them over with SetImage, then Draw. The bitmap stays owned by the renderer. Links are found
// by point (LinkAt). The body's "scroll" attribute ("no") and the host's scroll flag decide whether a vertical
// scroll bar is drawn when the page is taller than the pane.
// Threads: one renderer is used by one thread at a time; different renderers may work on different threads.
// Failure: bool results; anything that cannot be parsed or decoded draws as far as it got; nothing throws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windef.h>

namespace detail
{

// A decoded image: straight-alpha pixels, 0xAARRGGBB, top row first.
struct WebImage
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<uint32_t> m_kPixels;
};

// Decodes PNG or BMP bytes. False for other or malformed data and for images above 4096 x 4096 pixels.
bool DecodeWebImage(const std::string& kBytes, WebImage& kImage);

// Resolves a reference (absolute, "//host/...", "/path", relative, "?query") against an http or https base
// address; fragments are dropped. Empty when the result would not be an http or https address.
std::string ResolveWebAddress(const std::string& kBase, const std::string& kReference);

class WebPageRenderer
{
public:
    // Reads the address's bytes; false when they cannot be had.
    typedef std::function<bool(const std::string& kAddress, std::string& kBytes)> Fetch;

    WebPageRenderer();
    ~WebPageRenderer();
    WebPageRenderer(const WebPageRenderer&) = delete;
    WebPageRenderer& operator=(const WebPageRenderer&) = delete;

    // Parses a page (UTF-8) whose address is kBaseAddress. Linked style sheets are read with pfnFetch (none when
    // it is empty); at most 16 of them and 1 MiB each. False when no document came about.
    bool Load(const std::string& kHtml, const std::string& kBaseAddress, const Fetch& pfnFetch);
    bool HasDocument() const;
    // The resolved addresses of the images the page uses, each once, in order of use.
    const std::vector<std::string>& GetImageAddresses() const;
    void SetImage(const std::string& kAddress, WebImage kImage);

    // Lays the page out for the pane and draws it into the bitmap (white before a document exists). bScrollAllowed:
    // the host lets the pane scroll; a scroll bar is drawn when it does, the body does not say scroll="no" and
    // the page is taller than the pane.
    bool Draw(int iWidth, int iHeight, bool bScrollAllowed);
    HBITMAP GetBitmap() const;
    bool HasScrollBar() const;

    // The resolved address of the link at a point of the pane ("javascript:" links as written), empty when there is
    // none.
    std::string LinkAt(int x, int y);

    // The body element's attributes (the document's "body" of the browser's document interface).
    bool GetBodyAttribute(const std::string& kName, std::string& kValue) const;
    bool SetBodyAttribute(const std::string& kName, const std::string& kValue);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pkImpl;
};

} // namespace detail
