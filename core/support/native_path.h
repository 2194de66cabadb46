#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace trovane {

// File names travel through the editor and the preset list as UTF-8. On Linux a path is its
// bytes; on Windows the file system speaks UTF-16, so these convert (the narrow forms of
// std::filesystem use the ANSI code page there, which loses most non-ASCII names).

// The path a UTF-8 text names; empty when the text is not valid UTF-8 on Windows.
std::filesystem::path pathFromUtf8(const std::string& text);

// The UTF-8 text of a path (lone UTF-16 surrogates on Windows become U+FFFD).
std::string utf8FromPath(const std::filesystem::path& path);

// The value of an environment variable as a path: nullopt when the variable is not set, an
// empty path when it is set but empty. On Windows it is read wide from the process
// environment, so a folder with any name is found.
std::optional<std::filesystem::path> environmentPath(const char* name);

} // namespace trovane
