// The platform C run-time's string, formatting and memory extras, and its rand() sequence.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "win32crt.h"

namespace
{
// Builds the platform's string, number, formatting and aligned-memory calls on the host C library.
// The integer-to-text calls reduce a value to a magnitude and a sign and leave the digits to
// FormatInteger; the two comparisons fold case through FoldAscii, which changes A to Z only,
// whatever the locale. The aligned calls share a header stored just below each block, so a block
// from _aligned_malloc must go back through _aligned_free, never plain free. rand and srand share
// one state per thread.
int FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// Each thread starts at 1, as if it had called srand(1); seeding one thread leaves the sequences
// of the others alone.
thread_local uint32_t t_randState = 1;

// Header placed before each aligned block: the pointer malloc returned and the size asked for.
struct AlignedHeader
{
    void* base;
    size_t size;
};

bool IsPowerOfTwo(size_t v)
{
    // v & (v - 1) clears the lowest set bit: 8 & 7 is 0, 12 & 11 is 8. Zero would pass that test,
    // so it is ruled out first.
    return v != 0 && (v & (v - 1)) == 0;
}

AlignedHeader* HeaderOf(void* block)
{
    return reinterpret_cast<AlignedHeader*>(block) - 1;
}

char* FormatInteger(unsigned long long magnitude, bool negative, char* buffer, int radix)
{
    if (buffer == nullptr || radix < 2 || radix > 36)
    {
        errno = EINVAL;
        return buffer;
    }
    // The longest text is 64 binary digits. The caller's buffer has no size here, so it must hold
    // the digits, a sign and the terminator: 65 bytes cover a 64-bit value in base 2.
    char digits[72];
    int n = 0;
    // Testing at the end makes zero print as "0". Digits come out lowest first: 26 in base 16
    // gives 'a', then '1', and the loop below reverses them to "1a".
    do
    {
        const unsigned d = static_cast<unsigned>(magnitude % static_cast<unsigned>(radix));
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        magnitude /= static_cast<unsigned>(radix);
    } while (magnitude != 0);
    char* out = buffer;
    if (negative)
        *out++ = '-';
    while (n > 0)
        *out++ = digits[--n];
    *out = '\0';
    return buffer;
}
} // namespace

extern "C"
{

    int rand(void)
    {
        // The product wraps modulo 2^32 and the result is bits 16 to 30, so it lies in 0..32767.
        // From state 1 the new state is 2745024 and the first number is 41.
        t_randState = t_randState * 214013u + 2531011u;
        return static_cast<int>((t_randState >> 16) & 0x7FFFu);
    }

    void srand(unsigned seed)
    {
        t_randState = seed;
    }

    int _stricmp(const char* a, const char* b)
    {
        const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
        const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
        for (;; ++pa, ++pb)
        {
            const int ca = FoldAscii(*pa);
            const int cb = FoldAscii(*pb);
            // Folding to lower case decides the order of the signs between 'Z' and 'a': '_' (95)
            // sorts before 'B', which counts as 'b' (98). A string that ends early meets the
            // other's character with 0 and is the smaller.
            if (ca != cb || ca == 0)
                return ca - cb;
        }
    }

    int _strnicmp(const char* a, const char* b, size_t count)
    {
        const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
        const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
        for (; count > 0; --count, ++pa, ++pb)
        {
            const int ca = FoldAscii(*pa);
            const int cb = FoldAscii(*pb);
            if (ca != cb || ca == 0)
                return ca - cb;
        }
        return 0;
    }

    char* _strdup(const char* s)
    {
        return s != nullptr ? strdup(s) : nullptr;
    }

    char* _strlwr(char* s)
    {
        for (char* p = s; p != nullptr && *p != '\0'; ++p)
        {
            if (*p >= 'A' && *p <= 'Z')
                *p = static_cast<char>(*p + ('a' - 'A'));
        }
        return s;
    }

    char* _strupr(char* s)
    {
        for (char* p = s; p != nullptr && *p != '\0'; ++p)
        {
            if (*p >= 'a' && *p <= 'z')
                *p = static_cast<char>(*p - ('a' - 'A'));
        }
        return s;
    }

    char* _itoa(int value, char* buffer, int radix)
    {
        // As on the platform, only base 10 shows a sign; other bases print the two's-complement bits.
        if (radix == 10 && value < 0)
            return FormatInteger(0ull - static_cast<unsigned long long>(static_cast<long long>(value)), true, buffer,
                                 10);
        // The cast to 32-bit unsigned stops sign extension: -1 in base 16 prints eight f digits,
        // not sixteen.
        return FormatInteger(radix == 10 ? static_cast<unsigned long long>(value) : static_cast<unsigned>(value), false,
                             buffer, radix);
    }

    char* _ltoa(long value, char* buffer, int radix)
    {
        return _i64toa(value, buffer, radix);
    }

    char* _ultoa(unsigned long value, char* buffer, int radix)
    {
        return FormatInteger(value, false, buffer, radix);
    }

    char* _i64toa(long long value, char* buffer, int radix)
    {
        // Subtracting from 0ull in unsigned arithmetic also works for the lowest value, whose
        // positive counterpart does not fit a long long.
        if (radix == 10 && value < 0)
            return FormatInteger(0ull - static_cast<unsigned long long>(value), true, buffer, 10);
        return FormatInteger(static_cast<unsigned long long>(value), false, buffer, radix);
    }

    long long _atoi64(const char* s)
    {
        return s != nullptr ? strtoll(s, nullptr, 10) : 0;
    }

    int _vsnprintf(char* buffer, size_t count, const char* format, va_list args)
    {
        if (format == nullptr || (buffer == nullptr && count != 0))
        {
            errno = EINVAL;
            return -1;
        }
        // A va_list can be walked only once, so the length is measured on a copy and args stays
        // fresh for the real write.
        va_list measure;
        va_copy(measure, args);
        const int needed = vsnprintf(nullptr, 0, format, measure);
        va_end(measure);
        if (needed < 0)
            return -1;
        const size_t length = static_cast<size_t>(needed);
        if (length < count)
            return vsnprintf(buffer, count, format, args);
        if (count == 0)
            return length == 0 ? 0 : -1;
        // The text does not fit with its terminator: write exactly count bytes, no terminator.
        char small[512];
        // vsnprintf would spend the last byte on a terminator, so the whole text is formatted
        // elsewhere and cut by memcpy. Up to 511 characters need no heap.
        char* full = length < sizeof(small) ? small : static_cast<char*>(malloc(length + 1));
        if (full == nullptr)
        {
            errno = ENOMEM;
            return -1;
        }
        vsnprintf(full, length + 1, format, args);
        memcpy(buffer, full, count);
        if (full != small)
            free(full);
        // With count 8, seven characters are written with a terminator, eight fill the buffer
        // without one and return 8, and nine leave the first eight and return -1.
        return length == count ? needed : -1;
    }

    int _snprintf(char* buffer, size_t count, const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        const int result = _vsnprintf(buffer, count, format, args);
        va_end(args);
        return result;
    }

    int _vscprintf(const char* format, va_list args)
    {
        if (format == nullptr)
        {
            errno = EINVAL;
            return -1;
        }
        va_list measure;
        va_copy(measure, args);
        const int needed = vsnprintf(nullptr, 0, format, measure);
        va_end(measure);
        // The terminator is not counted, so a buffer for the text needs one byte more.
        return needed;
    }

    int _scprintf(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        const int result = _vscprintf(format, args);
        va_end(args);
        return result;
    }

    void* _aligned_malloc(size_t size, size_t alignment)
    {
        if (!IsPowerOfTwo(alignment))
        {
            errno = EINVAL;
            return nullptr;
        }
        // The header lies directly below the block, so the block's alignment must be at least the
        // header's own.
        if (alignment < alignof(AlignedHeader))
            alignment = alignof(AlignedHeader);
        const size_t extra = alignment - 1 + sizeof(AlignedHeader);
        if (size > SIZE_MAX - extra)
        {
            errno = ENOMEM;
            return nullptr;
        }
        void* base = malloc(size + extra);
        if (base == nullptr)
        {
            errno = ENOMEM;
            return nullptr;
        }
        const uintptr_t first = reinterpret_cast<uintptr_t>(base) + sizeof(AlignedHeader);
        // Rounds up past the header. With a 16-byte header, alignment 32 and base 0x1000, first is
        // 0x1010 and the block starts at 0x1020; the 47 extra bytes cover the worst case.
        const uintptr_t aligned = (first + alignment - 1) & ~(static_cast<uintptr_t>(alignment) - 1);
        void* block = reinterpret_cast<void*>(aligned);
        AlignedHeader* header = HeaderOf(block);
        header->base = base;
        header->size = size;
        return block;
    }

    void* _aligned_realloc(void* memblock, size_t size, size_t alignment)
    {
        if (memblock == nullptr)
            return _aligned_malloc(size, alignment);
        if (size == 0)
        {
            _aligned_free(memblock);
            return nullptr;
        }
        void* fresh = _aligned_malloc(size, alignment);
        if (fresh == nullptr)
            return nullptr; // the old block stays valid, as on the platform
        // The header holds the size asked for, which bounds the copy: shrinking from 100 to 40
        // bytes copies 40, growing copies the old 100 and leaves the rest unset.
        const size_t oldSize = HeaderOf(memblock)->size;
        memcpy(fresh, memblock, oldSize < size ? oldSize : size);
        _aligned_free(memblock);
        return fresh;
    }

    void _aligned_free(void* memblock)
    {
        if (memblock != nullptr)
            free(HeaderOf(memblock)->base);
    }

    size_t _aligned_msize(void* memblock, size_t, size_t)
    {
        if (memblock == nullptr)
        {
            errno = EINVAL;
            return static_cast<size_t>(-1);
        }
        return HeaderOf(memblock)->size;
    }

} // extern "C"
