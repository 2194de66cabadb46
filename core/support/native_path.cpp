#include "support/native_path.h"

#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace trovane {
namespace {

bool isSeparator(char c) {
#if defined(_WIN32)
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

#if defined(_WIN32)

// Empty when the text is not valid UTF-8 (or is empty).
std::wstring wideFromUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8FromWide(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

std::wstring wideFromAscii(const char* text) {
    std::wstring wide;
    for (; *text != '\0'; ++text) wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return wide;
}

FILE* openFile(const std::string& path, const wchar_t* mode) {
    const std::wstring wide = wideFromUtf8(path);
    return wide.empty() ? nullptr : _wfopen(wide.c_str(), mode);
}

#else

FILE* openFile(const std::string& path, const char* mode) {
    return path.empty() ? nullptr : std::fopen(path.c_str(), mode);
}

#endif

} // namespace

#if defined(_WIN32)
const char kPathSeparator = '\\';
#else
const char kPathSeparator = '/';
#endif

std::string joinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    return isSeparator(a.back()) ? a + b : a + kPathSeparator + b;
}

#if defined(_WIN32)

std::optional<std::string> environmentText(const char* name) {
    const std::wstring wideName = wideFromAscii(name);
    SetLastError(ERROR_SUCCESS);
    DWORD length = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (length == 0) {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::string();
    }
    // The value may change between the two calls; ask again until it fits.
    std::wstring value;
    for (;;) {
        value.assign(length, L'\0');
        SetLastError(ERROR_SUCCESS);
        const DWORD got = GetEnvironmentVariableW(wideName.c_str(), value.data(), length);
        if (got == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        if (got < length) {
            value.resize(got);
            return utf8FromWide(value);
        }
        length = got;
    }
}

std::optional<std::string> temporaryFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) return std::nullopt;
    const std::string path = utf8FromWide(std::wstring(buffer, length));
    if (!isFolder(path)) return std::nullopt;
    return path;
}

bool isFolder(const std::string& path) {
    const std::wstring wide = wideFromUtf8(path);
    if (wide.empty()) return false;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void makeFolders(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && !isSeparator(path[i])) continue;
        const std::string prefix = path.substr(0, i);
        if (isSeparator(prefix.back()) || prefix.back() == ':') continue; // a root or a drive
        const std::wstring wide = wideFromUtf8(prefix);
        if (!wide.empty()) CreateDirectoryW(wide.c_str(), nullptr);
    }
}

std::vector<std::string> folderEntries(const std::string& path) {
    std::vector<std::string> names;
    const std::wstring pattern = wideFromUtf8(joinPath(path, "*"));
    if (pattern.empty()) return names;
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileW(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(utf8FromWide(name));
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

#else

std::optional<std::string> environmentText(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> temporaryFolder() {
    std::string path = "/tmp";
    for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        if (const char* value = std::getenv(name)) {
            path = value;
            break;
        }
    }
    if (!isFolder(path)) return std::nullopt;
    return path;
}

bool isFolder(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void makeFolders(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && !isSeparator(path[i])) continue;
        if (isSeparator(path[i - 1])) continue;
        mkdir(path.substr(0, i).c_str(), 0777);
    }
}

std::vector<std::string> folderEntries(const std::string& path) {
    std::vector<std::string> names;
    DIR* folder = path.empty() ? nullptr : opendir(path.c_str());
    if (folder == nullptr) return names;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(folder);
    return names;
}

#endif

std::optional<std::string> readFile(const std::string& path) {
#if defined(_WIN32)
    FILE* file = openFile(path, L"rb");
#else
    FILE* file = openFile(path, "rb");
#endif
    if (file == nullptr) return std::nullopt;
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

bool writeFile(const std::string& path, const std::string& text) {
#if defined(_WIN32)
    FILE* file = openFile(path, L"wb");
#else
    FILE* file = openFile(path, "wb");
#endif
    if (file == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

} // namespace trovane
