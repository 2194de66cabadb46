#pragma once

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace trovane::testing {

// Sets or unsets an environment variable for the life of the object, then restores it. On
// Windows it changes the process environment wide, so a value holds any folder name.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::nullptr_t) : name(name) {
        previous = get();
        set(nullptr);
    }
    ScopedEnv(const char* name, const std::filesystem::path& value) : name(name) {
        previous = get();
        set(&value.native());
    }
    ~ScopedEnv() { set(previous ? &*previous : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    using Text = std::filesystem::path::string_type;

#if defined(_WIN32)
    std::wstring wideName() const {
        return std::filesystem::path(name).native();
    }
    std::optional<Text> get() const {
        const DWORD length = GetEnvironmentVariableW(wideName().c_str(), nullptr, 0);
        if (length == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return Text();
        }
        Text value(length, L'\0');
        value.resize(GetEnvironmentVariableW(wideName().c_str(), value.data(), length));
        return value;
    }
    void set(const Text* value) const {
        SetEnvironmentVariableW(wideName().c_str(), value ? value->c_str() : nullptr);
    }
#else
    std::optional<Text> get() const {
        if (const char* old = std::getenv(name)) return Text(old);
        return std::nullopt;
    }
    void set(const Text* value) const {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
#endif

    const char* name;
    std::optional<Text> previous;
};

// A fresh folder under the system temporary folder, removed with everything in it. The
// folder name may carry a suffix (a non-ASCII one tests wide paths).
class TempFolder {
public:
    explicit TempFolder(const std::filesystem::path& suffix = {}) {
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        if (ec) return;
        std::random_device seed;
        std::mt19937 random(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path candidate =
                temp / ("trovane-" + std::to_string(random() % 1000000000u));
            candidate += suffix.native();
            if (std::filesystem::create_directory(candidate, ec)) {
                path = candidate;
                return;
            }
        }
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path path;
};

// Presets in a private APPDATA folder.
struct PresetFolder {
    explicit PresetFolder(const std::filesystem::path& suffix = {}) : root(suffix) {}

    TempFolder root;
    ScopedEnv appData{"APPDATA", root.path};

    std::filesystem::path presets() const { return root.path / "kelmoray" / "trovane" / "presets"; }
};

} // namespace trovane::testing
