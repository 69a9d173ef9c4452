/*
 * Converts text between a code page, UTF-16 and UTF-8 by running iconv over whole strings. A
 * request has its code page resolved, fetches the cached descriptor for its direction and holds
 * that descriptor's lock while RunIconv loops, with a callback choosing the replacement for bad
 * input. Conversions to and from UTF-8 pass through UTF-16 in two steps, unless the code page is
 * itself UTF-8. The shared state is the atomic process code page and the descriptor cache, whose
 * own lock is released before a descriptor's lock is taken.
 */
#include "CodePageConverter.h"

#include <atomic>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>

#include "Win32Detail.h"
#include "winnls.h"

namespace detail
{

namespace
{
std::atomic<UINT> g_processCodePage{949};

// An empty result marks a code page not offered here, which DescriptorFor turns into null without
// asking iconv. 949 gives CP949, 1252 gives CP1252, 1259 gives the empty string.
std::string IconvName(UINT codePage)
{
    switch (codePage)
    {
    case CP_UTF8:
        return "UTF-8";
    case 949:
    case 932:
    case 936:
    case 950:
    case 874:
        return "CP" + std::to_string(codePage);
    default:
        if (codePage >= 1250 && codePage <= 1258)
            return "CP" + std::to_string(codePage);
        return std::string();
    }
}

struct Descriptor
{
    std::mutex lock;
    // iconv_open reports failure as -1 cast to iconv_t, not as null.
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
};

// Returns the cached descriptor for codePage -> UTF-16 (toWide) or UTF-16 -> codePage; null when iconv has no
// such conversion. Descriptors live for the whole process.
Descriptor* DescriptorFor(UINT codePage, bool toWide)
{
    // Neither object is ever destroyed, so a conversion made while other statics are torn down
    // still finds a valid cache.
    static std::mutex* cacheLock = new std::mutex;
    static auto* cache = new std::map<std::pair<UINT, bool>, std::unique_ptr<Descriptor>>;
    std::lock_guard<std::mutex> guard(*cacheLock);
    auto found = cache->find({codePage, toWide});
    if (found != cache->end())
        return found->second.get();
    const std::string name = IconvName(codePage);
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    // The explicit little-endian name keeps iconv from writing a byte order mark and matches the
    // byte order that Decode and Encode use.
    if (!name.empty())
        cd = toWide ? iconv_open("UTF-16LE", name.c_str()) : iconv_open(name.c_str(), "UTF-16LE");
    std::unique_ptr<Descriptor> descriptor;
    if (cd != reinterpret_cast<iconv_t>(-1))
    {
        descriptor = std::make_unique<Descriptor>();
        descriptor->cd = cd;
    }
    // Taken before the move, which leaves descriptor null. A failure is cached as null too, so it
    // is not tried again. Entries are not removed, so callers may keep the raw pointer.
    Descriptor* result = descriptor.get();
    (*cache)[{codePage, toWide}] = std::move(descriptor);
    return result;
}

bool IsSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// Runs iconv over the input, calling onError(in, inLeft, output) at an invalid or unconvertible sequence; the
// handler appends a replacement and returns how many input bytes to skip (0 = give up).
template <class OnError>
bool RunIconv(iconv_t cd, const char* input, size_t inputSize, std::string& output, OnError onError)
{
    // Without buffers iconv returns to its initial state; a previous conversion that gave up
    // midway would otherwise influence this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input);
    size_t inLeft = inputSize;
    // A starting guess: 10 input bytes give 36 bytes of room, and E2BIG doubles it when that runs
    // out.
    output.assign(inputSize * 2 + 16, '\0');
    size_t used = 0;
    while (inLeft > 0)
    {
        char* out = output.data() + used;
        size_t outLeft = output.size() - used;
        // Even when it returns -1, iconv has moved the pointers past what it converted, so the
        // next pass resumes there. The output pointers are rebuilt from used because a resize may
        // move the buffer.
        const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        used = output.size() - outLeft;
        if (result != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
        {
            output.resize(output.size() * 2);
            continue;
        }
        // Cuts the unused tail, so that the handler's append lands directly behind the converted
        // bytes.
        output.resize(used);
        const size_t skip = onError(in, inLeft, output);
        if (skip == 0)
            return false;
        used = output.size();
        output.resize(used + inLeft * 2 + 16);
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* out = output.data() + used;
    size_t outLeft = output.size() - used;
    // With null input iconv writes a closing shift sequence, if the encoding needs one, before the
    // final length is set.
    if (iconv(cd, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1))
        used = output.size() - outLeft;
    output.resize(used);
    return true;
}
} // namespace

UINT CodePageConverter::Effective(UINT codePage)
{
    return (codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP) ? g_processCodePage.load()
                                                                                     : codePage;
}

// Both directions have to open. The descriptors stay cached for the conversions that follow.
bool CodePageConverter::IsSupported(UINT codePage)
{
    const UINT cp = Effective(codePage);
    return DescriptorFor(cp, true) != nullptr && DescriptorFor(cp, false) != nullptr;
}

// wide is written after the whole input has converted, so a strict failure leaves it as it was.
bool CodePageConverter::Decode(UINT codePage, std::string_view text, bool strict, std::u16string& wide, bool& invalid)
{
    invalid = false;
    Descriptor* descriptor = DescriptorFor(Effective(codePage), true);
    if (descriptor == nullptr)
        return false;
    std::string bytes;
    {
        std::lock_guard<std::mutex> guard(descriptor->lock);
        const bool ok = RunIconv(descriptor->cd, text.data(), text.size(), bytes,
                                 [&](const char*, size_t left, std::string& output) -> size_t
                                 {
                                     invalid = true;
                                     if (strict)
                                         return 0;
                                     output.append("\xFD\xFF", 2); // U+FFFD, little-endian
                                     // EINVAL means the input ends inside a multibyte sequence, so
                                     // the rest is dropped. Otherwise one byte is skipped: UTF-8
                                     // input 41 FF 42 becomes A, U+FFFD, B.
                                     return errno == EINVAL ? left : 1;
                                 });
        if (!ok)
            return false;
    }
    wide.resize(bytes.size() / 2);
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return true;
}

// A character the code page lacks is not invalid input: even with strict it is replaced and
// reported in usedDefault. text is the working buffer, so after a strict failure it holds what was
// converted before the lone surrogate.
bool CodePageConverter::Encode(UINT codePage, std::u16string_view wide, bool strict, std::string_view defaultChar,
                               std::string& text, bool& invalid, bool& usedDefault)
{
    invalid = false;
    usedDefault = false;
    const UINT cp = Effective(codePage);
    Descriptor* descriptor = DescriptorFor(cp, false);
    if (descriptor == nullptr)
        return false;
    std::string bytes(wide.size() * 2, '\0');
    for (size_t i = 0; i < wide.size(); ++i)
    {
        bytes[2 * i] = static_cast<char>(wide[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(wide[i] >> 8);
    }
    std::lock_guard<std::mutex> guard(descriptor->lock);
    return RunIconv(descriptor->cd, bytes.data(), bytes.size(), text,
                    [&](const char* in, size_t left, std::string& output) -> size_t
                    {
                        if (left < 2)
                            return left; // half a unit cannot occur; drop it
                        const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(in[0]) |
                                                                    (static_cast<unsigned char>(in[1]) << 8));
                        const char16_t next = left >= 4
                                                  ? static_cast<char16_t>(static_cast<unsigned char>(in[2]) |
                                                                          (static_cast<unsigned char>(in[3]) << 8))
                                                  : 0;
                        // An unmappable pair is one character: it gets one replacement and skips
                        // four bytes, or its low half would be met again as a lone surrogate.
                        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF;
                        if (IsSurrogate(unit) && !pair)
                        {
                            invalid = true;
                            if (strict)
                                return 0;
                        }
                        if (cp == CP_UTF8)
                        {
                            output.append("\xEF\xBF\xBD");
                        }
                        else
                        {
                            output.append(defaultChar);
                            usedDefault = true;
                        }
                        return pair ? 4 : 2;
                    });
}

// The three aliases are refused because Effective resolves them to this very value; storing one
// would make it refer to itself. On false the old code page stays.
bool SetProcessCodePage(UINT codePage)
{
    if (codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP ||
        !CodePageConverter::IsSupported(codePage))
        return false;
    g_processCodePage.store(codePage);
    return true;
}

UINT GetProcessCodePage()
{
    return g_processCodePage.load();
}

bool ToUtf8(UINT codePage, std::string_view text, std::string& utf8)
{
    if (CodePageConverter::Effective(codePage) == CP_UTF8)
    {
        // The bytes are copied as they are, without replacing malformed sequences.
        utf8.assign(text);
        return true;
    }
    std::u16string wide;
    bool invalid = false;
    bool usedDefault = false;
    return CodePageConverter::Decode(codePage, text, false, wide, invalid) &&
           CodePageConverter::Encode(CP_UTF8, wide, false, "?", utf8, invalid, usedDefault);
}

bool FromUtf8(UINT codePage, std::string_view utf8, std::string& text)
{
    if (CodePageConverter::Effective(codePage) == CP_UTF8)
    {
        text.assign(utf8);
        return true;
    }
    std::u16string wide;
    bool invalid = false;
    bool usedDefault = false;
    return CodePageConverter::Decode(CP_UTF8, utf8, false, wide, invalid) &&
           CodePageConverter::Encode(codePage, wide, false, "?", text, invalid, usedDefault);
}

} // namespace detail
