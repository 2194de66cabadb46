/*
 * Implements UTF-8 file and folder operations for both platforms. On Windows each path is
 * converted to UTF-16 for the wide system calls; elsewhere its bytes go straight to POSIX calls.
 * Separator tests, folderOf, temporaryName, joinPath and readFile are shared by both branches.
 * replaceFile creates a temporary file in the target's folder, writes and flushes it, then renames
 * it over the target, and deletes the temporary on any failure. The only state kept across calls
 * is temporaryName's atomic counter.
 */
#include "support/native_path.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>

#include "support/ask_growing.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
    // Empty also for invalid UTF-8, and callers treat empty as failure, so neither an empty nor an
    // invalid path is ever opened.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The first call, with no buffer, asks for the length. MB_ERR_INVALID_CHARS makes invalid
    // bytes fail instead of being replaced. Passing the size explicitly keeps the terminating zero
    // out of the count.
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
    // Widens each byte on its own, which gives the right name only for ASCII text.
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

// The folder part of a path with its last separator (or a drive's colon on Windows); empty
// for a bare name.
std::string folderOf(const std::string& path) {
    // "a/b/c.txt" gives "a/b/", "c.txt" gives "" and, on Windows, "C:x" gives "C:". The kept
    // separator lets folder + temporaryName() form a path directly; an empty result means the
    // current folder.
    size_t end = path.size();
    while (end > 0 && !isSeparator(path[end - 1])) {
#if defined(_WIN32)
        if (path[end - 1] == ':') break;
#endif
        --end;
    }
    return path.substr(0, end);
}

// ".<process>-<count>.tmp": an extension of its own, so a listing by extension never takes it,
// and a name no other save running at the same time uses (the file is made only when the
// name is free).
std::string temporaryName() {
    // One counter for all threads; fetch_add hands out distinct numbers within the process, giving
    // names like ".1234-0.tmp".
    static std::atomic<unsigned> count{0};
#if defined(_WIN32)
    const unsigned long process = GetCurrentProcessId();
#else
    const unsigned long process = static_cast<unsigned long>(getpid());
#endif
    std::string name = ".";
    name += std::to_string(process);
    name += '-';
    name += std::to_string(count.fetch_add(1));
    name += ".tmp";
    return name;
}

constexpr int kTemporaryNameTries = 100;

} // namespace

#if defined(_WIN32)
const char kPathSeparator = '\\';
#else
const char kPathSeparator = '/';
#endif

std::string joinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    // "a" and "b" give "a/b" ("a\b" on Windows), "a/" and "b" give "a/b", and "" and "b" give "b".
    return isSeparator(a.back()) ? a + b : a + kPathSeparator + b;
}

#if defined(_WIN32)

std::optional<std::string> environmentText(const char* name) {
    const std::wstring wideName = wideFromAscii(name);
    // Clearing the error first lets a zero result be told apart: not set, or set but empty.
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
        // A fitting value returns its length without the terminating zero, below length. Otherwise
        // got is the new size needed and the loop retries; "hello" asks for 6 and then gets 5.
        if (got < length) {
            value.resize(got);
            return utf8FromWide(value);
        }
        length = got;
    }
}

std::optional<std::string> temporaryFolder() {
    // Windows 10 and later may answer with more than MAX_PATH characters.
    const std::optional<std::wstring> folder = askGrowing([](std::uint32_t size, wchar_t* buffer) {
        return static_cast<std::uint32_t>(GetTempPathW(size, buffer));
    });
    if (!folder) return std::nullopt;
    const std::string path = utf8FromWide(*folder);
    // The answer must name an existing folder.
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
    // Each prefix ending just before a separator, or at the end, is created parent first: "a\b\c"
    // creates "a", "a\b" and then "a\b\c". Errors, such as an existing folder, are ignored.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && !isSeparator(path[i])) continue;
        const std::string prefix = path.substr(0, i);
        // Prefixes ending in a separator (a root or a doubled separator) or a colon ("C:") are not
        // folders to create.
        if (isSeparator(prefix.back()) || prefix.back() == ':') continue; // a root or a drive
        const std::wstring wide = wideFromUtf8(prefix);
        if (!wide.empty()) CreateDirectoryW(wide.c_str(), nullptr);
    }
}

std::vector<std::string> folderEntries(const std::string& path) {
    std::vector<std::string> names;
    // The "*" pattern lists every entry of the folder.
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
        // Skips prefixes ending in a separator: "a/" after "a", or a doubled "//".
        if (isSeparator(path[i - 1])) continue;
        // The mode is reduced by the umask; failures such as EEXIST are ignored.
        mkdir(path.substr(0, i).c_str(), 0777);
    }
}

std::vector<std::string> folderEntries(const std::string& path) {
    std::vector<std::string> names;
    // readdir gives no particular order.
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
    // Binary mode, so Windows does no newline translation.
    FILE* file = openFile(path, L"rb");
#else
    FILE* file = openFile(path, "rb");
#endif
    if (file == nullptr) return std::nullopt;
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    // fread returns 0 both at end of file and on error; ferror tells them apart.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

#if defined(_WIN32)

namespace {

bool writeAll(HANDLE file, const std::string& text) {
    const char* next = text.data();
    size_t left = text.size();
    while (left > 0) {
        // WriteFile takes a DWORD count, so large texts go in chunks of at most 1 GiB.
        const DWORD chunk = left < (1u << 30) ? static_cast<DWORD>(left) : (1u << 30);
        DWORD written = 0;
        // Zero bytes written counts as failure, so the loop cannot spin forever.
        if (!WriteFile(file, next, chunk, &written, nullptr) || written == 0) return false;
        next += written;
        left -= written;
    }
    return true;
}

} // namespace

bool replaceFile(const std::string& path, const std::string& text) {
    const std::wstring target = wideFromUtf8(path);
    if (target.empty()) return false;
    // Windows refuses to move a file over a read-only one. Wine 8 does not, so the question is
    // asked here, and the answer is the same wherever the plug-in runs.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;
    const std::string folder = folderOf(path);
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    // CREATE_NEW fails with ERROR_FILE_EXISTS when the name is taken, and the loop then tries the
    // next name. Any other error ends the save.
    for (int tries = 0; tries < kTemporaryNameTries && file == INVALID_HANDLE_VALUE; ++tries) {
        temporary = wideFromUtf8(folder + temporaryName());
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (file == INVALID_HANDLE_VALUE) return false;
    // Flushing before the move means the data is on disk before the name points to it.
    bool done = writeAll(file, text) && FlushFileBuffers(file);
    // CloseHandle runs before the && test, so the handle is closed even when writing failed.
    done = CloseHandle(file) && done;
    // MOVEFILE_WRITE_THROUGH returns only after the move itself has reached the disk.
    done = done && MoveFileExW(temporary.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!done) DeleteFileW(temporary.c_str());
    return done;
}

#else

namespace {

bool writeAll(int file, const std::string& text) {
    const char* next = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(file, next, left);
        // A write cut short by a signal is retried; a zero-byte write counts as failure so the
        // loop cannot spin.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        next += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Makes the folder's new entry durable. The file is in place already, so a failure here
// changes nothing that could be undone.
void syncFolder(const std::string& folder) {
    const int handle =
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return;
    fsync(handle);
    close(handle);
}

} // namespace

bool replaceFile(const std::string& path, const std::string& text) {
    if (path.empty()) return false;
    std::string target = path;
    struct stat info;
    // Resolving the link makes the rename replace the file it names, not the link. When realpath
    // fails, as for a dangling link, the link path itself stays the target.
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char* real = realpath(path.c_str(), nullptr);
        if (real != nullptr) target = real;
        std::free(real);
    }
    // Only an existing regular file counts as replaced; stat here follows links and refills info
    // for the fchmod below.
    const bool replacing = stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    // The folder alone lets rename replace a file. One we may not write (read-only) is kept,
    // as a write into it would be refused, and as Windows refuses the move.
    if (replacing && access(target.c_str(), W_OK) != 0) return false;
    const std::string folder = folderOf(target);
    std::string temporary;
    int file = -1;
    for (int tries = 0; tries < kTemporaryNameTries && file < 0; ++tries) {
        temporary = folder + temporaryName();
        // O_EXCL fails with EEXIST when the name is taken, and the loop then tries the next name.
        // The mode 0666 is reduced by the umask.
        file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file < 0 && errno != EEXIST) return false;
    }
    if (file < 0) return false;
    // The new file keeps the permissions the user gave the old one.
    if (replacing) fchmod(file, info.st_mode & 0777);
    bool done = writeAll(file, text) && fsync(file) == 0;
    // close runs before the && test, so the descriptor is closed even when writing failed.
    done = close(file) == 0 && done;
    // The temporary lies in the target's folder, hence on the same file system, so rename replaces
    // the target in one step.
    done = done && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!done) {
        unlink(temporary.c_str());
        return false;
    }
    // Runs only after a successful rename.
    syncFolder(folder);
    return true;
}

#endif

} // namespace trovane
