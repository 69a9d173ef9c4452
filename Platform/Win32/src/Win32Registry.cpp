// Registry functions over one profile file: a key is the section named by its full path, a value one line in
// it, written in quotes so that spaces and quotes inside the text survive the profile format's trimming.
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>

#include "ProfileDocument.h"
#include "Win32Detail.h"
#include "Win32Internal.h"
#include "winbase.h"
#include "winerror.h"
#include "winreg.h"

namespace
{
// Keeps a registry in one profile file, with open handles held in memory. Opening or creating a
// key resolves a handle and sub key to a full path such as HKEY_CURRENT_USER\Software\App and
// stores it with the requested access under a new handle. Setting and querying values look that
// handle up, check the access and use the path as section name. Writes go through
// WritePrivateProfileStringA, while reads parse the file afresh each time. One lock guards the
// shared state and is held for the whole of each call that uses it.
struct OpenKey
{
    std::string path;
    REGSAM access;
};

struct RegistryState
{
    // Taken before the profile lock, which WritePrivateProfileStringA acquires inside
    // RegSetValueExA; code that takes both must keep this order.
    std::mutex lock;
    std::string file; // empty: the default beside the program
    std::map<HKEY, OpenKey> keys;
    // Counts up by 4, so the value of a closed handle is not given to the next key opened.
    uintptr_t nextHandle = 0x10000;
};

RegistryState& State()
{
    // Allocated once and not freed, so it stays usable while other static objects are destroyed at
    // exit.
    static RegistryState* state = new RegistryState;
    return *state;
}

// Null means the handle is not a predefined root, so this also serves as the test for one.
const char* RootName(HKEY hKey)
{
    if (hKey == HKEY_CLASSES_ROOT)
        return "HKEY_CLASSES_ROOT";
    if (hKey == HKEY_CURRENT_USER)
        return "HKEY_CURRENT_USER";
    if (hKey == HKEY_LOCAL_MACHINE)
        return "HKEY_LOCAL_MACHINE";
    if (hKey == HKEY_USERS)
        return "HKEY_USERS";
    return nullptr;
}

std::string RegistryFile(RegistryState& state)
{
    if (!state.file.empty())
        return state.file;
    char module[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, module, sizeof(module));
    // A result equal to the buffer size means the path was cut; the folder is then left empty and
    // the file name becomes relative.
    std::string folder(module, length < sizeof(module) ? length : 0);
    const size_t slash = folder.find_last_of('\\');
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    return folder + "Setting\\Registry.ini";
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // The views need not end in a zero byte, so the lengths are compared first and bound the
    // comparison.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// A name the profile format can hold on one line and read back as written.
bool IsStorableName(std::string_view name)
{
    // An empty name stands for the key itself or its default value.
    if (name.empty())
        return true;
    if (name.front() == ' ' || name.front() == '\t' || name.back() == ' ' || name.back() == '\t' ||
        name.front() == ';' || name.front() == '[')
        return false;
    return name.find_first_of("=\r\n]") == std::string_view::npos;
}

// The path of hKey's sub key (null or empty: hKey itself); false for an unknown handle or an unstorable name.
LSTATUS ResolveKey(RegistryState& state, HKEY hKey, LPCSTR lpSubKey, std::string& path)
{
    if (const char* root = RootName(hKey))
        path = root;
    else
    {
        auto it = state.keys.find(hKey);
        if (it == state.keys.end())
            return ERROR_INVALID_HANDLE;
        path = it->second.path;
    }
    std::string sub = lpSubKey ? lpSubKey : "";
    while (!sub.empty() && sub.back() == '\\')
        sub.pop_back();
    if (sub.empty())
        return ERROR_SUCCESS;
    // A leading or doubled backslash would make an empty step in the path, giving one key several
    // spellings.
    if (sub.front() == '\\' || sub.find("\\\\") != std::string::npos || !IsStorableName(sub))
        return ERROR_INVALID_PARAMETER;
    path += '\\';
    path += sub;
    return ERROR_SUCCESS;
}

// A file that cannot be opened gives an empty document, so a registry not yet written reads as one
// without values. A write replaces the file by a rename, so a read finds the old or the new text,
// not a mix.
detail::ProfileDocument LoadRegistry(const std::string& file)
{
    std::string bytes;
    if (FILE* stream = detail::OpenFile(file.c_str(), "rb"))
    {
        char buffer[8192];
        size_t got;
        while ((got = fread(buffer, 1, sizeof(buffer), stream)) > 0)
            bytes.append(buffer, got);
        fclose(stream);
    }
    return detail::ProfileDocument(bytes);
}

// A key exists when a section holds it or a key below it (and the roots always do).
bool KeyExists(const detail::ProfileDocument& document, const std::string& path)
{
    if (path.find('\\') == std::string::npos)
        return true;
    for (const std::string& section : document.SectionNames())
    {
        if (EqualsNoCase(section, path))
            return true;
        // The backslash must stand right after the prefix: a section ...\App\Sub proves that
        // ...\App exists, but ...\Apple does not.
        if (section.size() > path.size() && section[path.size()] == '\\' &&
            EqualsNoCase(std::string_view(section).substr(0, path.size()), path))
            return true;
    }
    return false;
}

// Opening the same path twice gives two handles, each to be closed on its own.
HKEY AddHandle(RegistryState& state, const std::string& path, REGSAM access)
{
    const HKEY handle = reinterpret_cast<HKEY>(state.nextHandle);
    state.nextHandle += 4;
    state.keys[handle] = OpenKey{path, access};
    return handle;
}

// The pointer leads into the map and holds until that handle is closed, so use it only under the
// lock. Roots appear here once opened with an empty sub key.
const OpenKey* FindHandle(RegistryState& state, HKEY hKey)
{
    auto it = state.keys.find(hKey);
    return it == state.keys.end() ? nullptr : &it->second;
}

// The line name of a value: the default value (null or empty name) is "@", as registry export files write it.
std::string ValueName(LPCSTR lpValueName)
{
    return lpValueName && *lpValueName ? std::string(lpValueName) : std::string("@");
}

void MakeParentFolders(const std::string& file)
{
    std::string native;
    if (!detail::ResolvePath(file.c_str(), native))
        return;
    for (size_t slash = native.find('/', 1); slash != std::string::npos; slash = native.find('/', slash + 1))
        mkdir(native.substr(0, slash).c_str(), 0755);
}
} // namespace

namespace detail
{
void SetRegistryFile(const std::string& file)
{
    RegistryState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Handles hold paths, not files, so keys already open refer to the new file from the next call
    // on.
    state.file = file;
}
} // namespace detail

extern "C" LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, HKEY* phkResult)
{
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    RegistryState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    std::string path;
    if (const LSTATUS status = ResolveKey(state, hKey, lpSubKey, path); status != ERROR_SUCCESS)
        return status;
    // A key created but not yet given a value is not found here, since the file has no section for
    // it.
    if (!KeyExists(LoadRegistry(RegistryFile(state)), path))
        return ERROR_FILE_NOT_FOUND;
    *phkResult = AddHandle(state, path, samDesired);
    return ERROR_SUCCESS;
}

extern "C" LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired, LPVOID,
                                          HKEY* phkResult, LPDWORD lpdwDisposition)
{
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    RegistryState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    std::string path;
    if (const LSTATUS status = ResolveKey(state, hKey, lpSubKey, path); status != ERROR_SUCCESS)
        return status;
    // A key without values has no line of its own in the file: it comes to exist with its first value.
    const bool existed = KeyExists(LoadRegistry(RegistryFile(state)), path);
    // Creating a key twice before its first value reports a new key both times.
    if (lpdwDisposition)
        *lpdwDisposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *phkResult = AddHandle(state, path, samDesired);
    return ERROR_SUCCESS;
}

extern "C" LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                                         DWORD cbData)
{
    RegistryState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const OpenKey* key = FindHandle(state, hKey);
    if (key == nullptr)
        return ERROR_INVALID_HANDLE;
    if ((key->access & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    if (dwType != REG_SZ)
        return ERROR_NOT_SUPPORTED;
    if ((lpData == nullptr && cbData != 0) || !IsStorableName(lpValueName ? lpValueName : ""))
        return ERROR_INVALID_PARAMETER;
    const char* text = reinterpret_cast<const char*>(lpData);
    // The size may or may not count the terminator: abc with 3 or 4 bytes stores the same three
    // characters. Null data of size 0 stores an empty string.
    const std::string value(text ? text : "", text ? strnlen(text, cbData) : 0);
    if (value.find_first_of("\r\n") != std::string::npos)
        return ERROR_INVALID_PARAMETER;
    const std::string file = RegistryFile(state);
    // Must come before the write, which creates its temporary file in the same folder.
    MakeParentFolders(file);
    const std::string quoted = "\"" + value + "\"";
    if (!WritePrivateProfileStringA(key->path.c_str(), ValueName(lpValueName).c_str(), quoted.c_str(), file.c_str()))
        return static_cast<LSTATUS>(GetLastError() ? GetLastError() : ERROR_WRITE_FAULT);
    return ERROR_SUCCESS;
}

extern "C" LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                                           LPDWORD lpcbData)
{
    RegistryState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const OpenKey* key = FindHandle(state, hKey);
    if (key == nullptr)
        return ERROR_INVALID_HANDLE;
    if ((key->access & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    if (lpData != nullptr && lpcbData == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::string value;
    if (!LoadRegistry(RegistryFile(state)).FindValue(key->path, ValueName(lpValueName), value))
        return ERROR_FILE_NOT_FOUND;
    // A value line is text up to its first zero byte, whatever an editor put in the file.
    value.resize(strnlen(value.c_str(), value.size()));
    // Counts the terminator: abc needs 4 bytes.
    const DWORD needed = static_cast<DWORD>(value.size() + 1);
    if (lpType)
        *lpType = REG_SZ;
    // Without a buffer the call only reports type and size, so a caller can allocate and ask
    // again.
    if (lpData == nullptr)
    {
        if (lpcbData)
            *lpcbData = needed;
        return ERROR_SUCCESS;
    }
    // Nothing is copied into a short buffer; the caller gets the size it needs.
    if (*lpcbData < needed)
    {
        *lpcbData = needed;
        return ERROR_MORE_DATA;
    }
    memcpy(lpData, value.c_str(), needed);
    *lpcbData = needed;
    return ERROR_SUCCESS;
}

extern "C" LSTATUS WINAPI RegCloseKey(HKEY hKey)
{
    // Roots have no entry of their own to remove, so closing one succeeds without effect.
    if (RootName(hKey))
        return ERROR_SUCCESS;
    RegistryState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Closing the same handle a second time finds no entry and reports an invalid handle.
    return state.keys.erase(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
