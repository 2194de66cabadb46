#pragma once

#include <optional>
#include <string>
#include <vector>

namespace trovane {

// Files and folders named by UTF-8 paths. On Linux a path is its bytes; on Windows the file
// system speaks UTF-16, so these convert (the narrow C and C++ file functions use the ANSI
// code page there, which loses most non-ASCII names). Plain C and system calls only: the
// C++ file system and stream libraries would bring the whole locale machinery into the
// statically linked Windows libraries. Main thread; not real-time safe.

// '\' on Windows, '/' elsewhere. Both are separators on Windows.
extern const char kPathSeparator;

// a, then b below it: b alone when a is empty, one separator between them otherwise.
std::string joinPath(const std::string& a, const std::string& b);

// The value of an environment variable: nullopt when it is not set, empty when it is set but
// empty. On Windows it is read wide from the process environment, so a folder with any name
// is found.
std::optional<std::string> environmentText(const char* name);

// The system's folder for temporary files (TMPDIR, TMP, TEMP or TEMPDIR, else /tmp; the
// system's own choice on Windows); nullopt when it is not a folder.
std::optional<std::string> temporaryFolder();

bool isFolder(const std::string& path);

// Makes the folder and every missing parent; errors are ignored.
void makeFolders(const std::string& path);

// The whole file, or nullopt when it cannot be opened or read.
std::optional<std::string> readFile(const std::string& path);

// Puts the text in place of the file in one step: the text goes whole to a new file beside it
// (".<process>-<count>.tmp", in the same folder), reaches the disk, and is then moved over the
// old file. False when any step fails; the old file is then untouched and the new one removed.
// A crash may leave such a ".tmp" file behind, never a cut file. A file this process may not
// write is not replaced: a read-only one on Windows, one without write permission for us on
// Linux (where a superuser may write any). A symbolic link: on Linux it is followed, the file
// it names is replaced and the link stays; on Windows the move replaces the link itself with
// a plain file, and the file it named stays as it was.
bool replaceFile(const std::string& path, const std::string& text);

// The names of a folder's entries (files and folders, without "." and ".."), unsorted; empty
// when the folder cannot be read. On Windows lone UTF-16 surrogates become U+FFFD.
std::vector<std::string> folderEntries(const std::string& path);

} // namespace trovane
