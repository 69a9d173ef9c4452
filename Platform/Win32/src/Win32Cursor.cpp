// Cursors of the window layer: LoadImageA's cursor files, the stock arrow, SetCursor, GetCursor and
// DestroyCursor. A cursor is an image record behind a handle; the SDL window backend shows the current one as a
// colour cursor at its next pump, the headless backend only keeps the records.
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "CursorFile.h"
#include "Win32Detail.h"
#include "windows.h"

namespace detail
{
namespace
{
// Keeps cursor images in one process-wide table and gives out handles that are counter values, not
// addresses. A cursor file passes from LoadCursorFile through LoadCursorFromMemory and
// DecodeCursorFile to InsertCursor, while the stock arrow is drawn in code and inserted on first
// request. Lookups return shared pointers, so an image outlives its table entry while a caller
// still holds it. One non-recursive mutex guards the map, the counter and both kept handles, so a
// function holding it must not call another that locks.
struct CursorTable
{
    std::mutex m_kLock;
    std::map<uintptr_t, std::pair<std::shared_ptr<const CursorImage>, bool>> m_kCursors; // image, stock
    uintptr_t m_uiNext = 0x7000000;
    HCURSOR m_hCurrent = nullptr;
    HCURSOR m_hArrow = nullptr;
};

CursorTable& Cursors()
{
    // Built on first use, which C++ makes thread-safe, so cursors also work from other static
    // initialisers.
    static CursorTable s_kTable;
    return s_kTable;
}

// A 12 x 19 arrow: black outline, white inside, hot spot at its tip.
std::shared_ptr<const CursorImage> MakeArrow()
{
    auto image = std::make_shared<CursorImage>();
    image->m_iWidth = 12;
    image->m_iHeight = 19;
    // Pixels the loop does not paint stay 0, with no alpha; both painted colours have full alpha.
    image->m_kPixels.assign(12 * 19, 0);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x <= y && x < 12; ++x)
        {
            const bool inside = y < 16 && x < y && x < 11;
            const bool edge = x == 0 || x == y || y == 16 || x == 11;
            if (inside || edge)
                image->m_kPixels[size_t(y * 12 + x)] = edge && !inside ? 0xFF000000u : 0xFFFFFFFFu;
        }
    return image;
}
} // namespace

HCURSOR InsertCursor(std::shared_ptr<const CursorImage> image, bool stock)
{
    CursorTable& table = Cursors();
    std::lock_guard<std::mutex> guard(table.m_kLock);
    const uintptr_t handle = table.m_uiNext;
    // Handles run 0x7000000, 0x7000004 and so on and are not reused, so a stale handle finds
    // nothing rather than a newer cursor.
    table.m_uiNext += 4;
    table.m_kCursors[handle] = {std::move(image), stock};
    return reinterpret_cast<HCURSOR>(handle);
}

std::shared_ptr<const CursorImage> LookupCursor(HCURSOR cursor)
{
    CursorTable& table = Cursors();
    std::lock_guard<std::mutex> guard(table.m_kLock);
    auto it = table.m_kCursors.find(reinterpret_cast<uintptr_t>(cursor));
    return it != table.m_kCursors.end() ? it->second.first : nullptr;
}

HCURSOR CurrentCursor()
{
    CursorTable& table = Cursors();
    std::lock_guard<std::mutex> guard(table.m_kLock);
    // The handle may already be destroyed: DestroyCursor leaves m_hCurrent alone, and LookupCursor
    // then returns null.
    return table.m_hCurrent;
}

HCURSOR LoadCursorFromMemory(const uint8_t* data, size_t size)
{
    auto image = std::make_shared<CursorImage>();
    if (!DecodeCursorFile(data, size, *image))
    {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return InsertCursor(std::move(image), false);
}

bool GetCursorPixels(HCURSOR cursor, int& width, int& height, POINT& hotSpot, std::vector<uint32_t>& pixels)
{
    // The shared pointer keeps the image alive, so the pixels are copied without the lock. On
    // false the outputs are untouched.
    std::shared_ptr<const CursorImage> image = LookupCursor(cursor);
    if (!image)
        return false;
    width = image->m_iWidth;
    height = image->m_iHeight;
    hotSpot = image->m_kHotSpot;
    pixels = image->m_kPixels;
    return true;
}

HCURSOR LoadCursorFile(LPCSTR name)
{
    std::string native;
    if (!ResolvePath(name, native))
        return nullptr;
    std::ifstream file(native, std::ios::binary);
    if (!file)
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // Cursor files are small: anything past a megabyte is no cursor.
    std::vector<uint8_t> bytes;
    bytes.reserve(4096);
    char buffer[4096];
    // The last read comes up short and fails the stream, but gcount still counts its bytes: a
    // 5000-byte file gives 4096, then 904, then 0 ends the loop.
    while (file.read(buffer, sizeof(buffer)) || file.gcount() > 0)
    {
        bytes.insert(bytes.end(), buffer, buffer + file.gcount());
        if (bytes.size() > (1u << 20))
        {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
    }
    return LoadCursorFromMemory(bytes.data(), bytes.size());
}

} // namespace detail

extern "C" HCURSOR WINAPI SetCursor(HCURSOR hCursor)
{
    detail::CursorTable& table = detail::Cursors();
    std::lock_guard<std::mutex> guard(table.m_kLock);
    // The swap leaves the previous handle in the parameter, ready to return. The new one is stored
    // unchecked, null included.
    std::swap(table.m_hCurrent, hCursor);
    return hCursor;
}

extern "C" HCURSOR WINAPI GetCursor(void)
{
    return detail::CurrentCursor();
}

extern "C" BOOL WINAPI DestroyCursor(HCURSOR hCursor)
{
    detail::CursorTable& table = detail::Cursors();
    std::lock_guard<std::mutex> guard(table.m_kLock);
    auto it = table.m_kCursors.find(reinterpret_cast<uintptr_t>(hCursor));
    if (it == table.m_kCursors.end())
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!it->second.second) // stock cursors stay
        table.m_kCursors.erase(it);
    return TRUE;
}

extern "C" HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    // The name is compared as a pointer: IDC_ARROW is a small number cast to a string type and
    // must not be read as text.
    if (hInstance != nullptr || lpCursorName != IDC_ARROW)
    {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    detail::CursorTable& table = detail::Cursors();
    {
        // This lock must end before InsertCursor, which takes the same mutex and would otherwise
        // deadlock.
        std::lock_guard<std::mutex> guard(table.m_kLock);
        if (table.m_hArrow != nullptr)
            return table.m_hArrow;
    }
    HCURSOR hArrow = detail::InsertCursor(detail::MakeArrow(), true);
    std::lock_guard<std::mutex> guard(table.m_kLock);
    // Two threads can both have made an arrow by now; the first one stored wins, and both get that
    // handle.
    if (table.m_hArrow == nullptr)
        table.m_hArrow = hArrow;
    return table.m_hArrow;
}
