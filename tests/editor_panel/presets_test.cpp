#include "editor/presets.h"

#include <algorithm>
#include <clocale>
#include <fstream>
#include <gtest/gtest.h>
#include <locale>
#include <sstream>
#include <vector>

#include "temp_env.h"
#include "test_support/locale_fixture.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace trovane {
namespace {

namespace fs = std::filesystem;
using testing::PresetFolder;
using testing::ScopedEnv;
using testing::TempFolder;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The path a UTF-8 text names.
fs::path pathOf(const std::string& utf8) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The names of a folder's entries, sorted.
std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// While it lives, a file cannot grow past kBytes, as on a full disk: a write past that point
// fails. A Linux test sets the limit itself. A Windows program cannot, so under wine the
// limit is in force only when the test runs from its own ctest entry, which starts it under
// the limit and says so in TROVANE_FILE_SIZE_LIMIT.
class FileSizeLimit {
public:
    static constexpr size_t kBytes = 64;

#if defined(_WIN32)
    bool active() const {
        return std::getenv("TROVANE_FILE_SIZE_LIMIT") != nullptr;
    }
#else
    FileSizeLimit() {
        set = getrlimit(RLIMIT_FSIZE, &previous) == 0;
        if (!set) return;
        // A failed write, not a killed process.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        limit.rlim_cur = kBytes;
        set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    bool active() const {
        return set;
    }

private:
    rlimit previous{};
    void (*previousHandler)(int) = SIG_DFL;
    bool set = false;
#endif
};

// Records what a load sends.
struct Recorder {
    std::vector<GuiEvent> events;
    EventSink sink = [this](const GuiEvent& e) { events.push_back(e); };

    // The values sent, in order, as (id, value).
    std::vector<std::pair<uint32_t, double>> values() const {
        std::vector<std::pair<uint32_t, double>> out;
        for (const GuiEvent& e : events)
            if (e.kind == GuiEvent::SetValue) out.emplace_back(e.paramId, e.value);
        return out;
    }
};

const char* const kDefaultPreset = "trovane preset 1\n"
                                   "0 0.35\n1 10\n2 4\n3 0\n4 0\n5 0.006\n6 8e-05\n7 0.15\n"
                                   "8 0.3\n9 950\n10 0.06\n11 1\n12 2\n13 0\n14 5\n15 0\n"
                                   "16 5\n17 0\n18 0.5\n19 0\n20 0\n21 0\n22 0\n23 36\n24 1\n"
                                   "25 -1\n26 0\n27 1\n29 0\n30 1\n31 0.35\n32 0.15\n33 35\n"
                                   "34 0\n35 0\n36 0\n37 16\n38 1\n39 45\n40 0.55\n41 60\n"
                                   "42 0\n43 0\n44 3\n45 1\n46 0\n48 0\n49 0\n50 0.5\n51 0\n"
                                   "52 0\n53 0.5\n54 0.15\n56 120\n57 0\n58 5\n59 0\n60 0\n"
                                   "61 0\n";

TEST(Presets, DefaultParametersSaveToThisExactText) {
    PresetFolder folder;
    Params params;
    ASSERT_TRUE(Presets::save("init", params));
    EXPECT_EQ(readFile(folder.presets() / "init.qzp"), kDefaultPreset);
}

TEST(Presets, ValuesKeepSixSignificantDigits) {
    PresetFolder folder;
    Params params;
    params.store(kFriction, 0.01234567);
    params.store(kInertia, 0.1234567);
    ASSERT_TRUE(Presets::save("digits", params));
    const std::string text = readFile(folder.presets() / "digits.qzp");
    EXPECT_NE(text.find("\n0 0.123457\n"), std::string::npos);
    EXPECT_NE(text.find("\n5 0.0123457\n"), std::string::npos);

    Recorder rec;
    ASSERT_TRUE(Presets::load("digits", rec.sink));
    const auto values = rec.values();
    ASSERT_EQ(values.size(), 59u);
    EXPECT_EQ(values[0], (std::pair<uint32_t, double>{0, 0.123457}));
    EXPECT_EQ(values[6], (std::pair<uint32_t, double>{6, 8e-05})); // exponent form, exact
}

TEST(Presets, EachValueIsOneGestureAndThemePageSyncNeverTravel) {
    PresetFolder folder;
    Params params;
    params.store(kTheme, 2);
    params.store(kPage, 3);
    params.store(kSync, 1);
    ASSERT_TRUE(Presets::save("a", params));
    Recorder rec;
    ASSERT_TRUE(Presets::load("a", rec.sink));
    ASSERT_EQ(rec.events.size(), 177u);
    for (size_t i = 0; i < rec.events.size(); i += 3) {
        const uint32_t id = rec.events[i].paramId;
        EXPECT_EQ(rec.events[i].kind, GuiEvent::GestureBegin);
        EXPECT_EQ(rec.events[i + 1].kind, GuiEvent::SetValue);
        EXPECT_EQ(rec.events[i + 2].kind, GuiEvent::GestureEnd);
        EXPECT_EQ(rec.events[i + 1].paramId, id);
        EXPECT_EQ(rec.events[i + 2].paramId, id);
        EXPECT_FALSE(Presets::isExcluded(id));
    }
}

TEST(Presets, HeaderRule) {
    struct Case {
        const char* firstLine;
        bool loads;
    };
    const Case cases[] = {
        {"trovane preset 1", true},
        {"trovane preset 9", true},
        {"trovane presets", true},
        {"trovane preset", true},
        {"trovane", false},
        {"# trovane preset 1", false},
        {"", false},
        {"Trovane preset 1", false},
        {"trovane preset 1\r", true},
    };
    for (const Case& c : cases) {
        PresetFolder folder;
        writeFile(folder.presets() / "h.qzp", std::string(c.firstLine) + "\n9 500\n");
        Recorder rec;
        EXPECT_EQ(Presets::load("h", rec.sink), c.loads) << c.firstLine;
        EXPECT_EQ(rec.events.size(), c.loads ? 3u : 0u) << c.firstLine;
    }
}

TEST(Presets, ReadingIsLenient) {
    struct Case {
        const char* body;
        std::vector<std::pair<uint32_t, double>> sent;
    };
    const Case cases[] = {
        {"9\t500\r\n10 0.1 11\n2\n", {{9, 500}, {10, 0.1}, {11, 2}}},
        {"28 3\n62 1\n47 1\n55 1\n9 500\n", {{9, 500}}}, // never Theme, Page, Sync, id 62
        {"9 5000\n1 2.6\n", {{9, 3000}, {1, 2.6}}},      // clamped, not rounded
        {"9 500\n9 abc\n10 0.1\n", {{9, 500}}},          // stops at the unreadable value
        {"", {}},                                        // nothing to read still loads
        {"-1 5\n3 0.5\n", {{3, 0.5}}},                   // a negative id wraps far above 61
        {"4 1e400\n", {}},                               // out of range for a double: stop
        {"2 1e-9\n", {{2, 0.3}}},
    };
    for (const Case& c : cases) {
        PresetFolder folder;
        writeFile(folder.presets() / "l.qzp", std::string("trovane preset 1\n") + c.body);
        Recorder rec;
        EXPECT_TRUE(Presets::load("l", rec.sink)) << c.body;
        EXPECT_EQ(rec.values(), c.sent) << c.body;
    }
}

TEST(Presets, LoadedValuesGoThroughTheStoreRule) {
    PresetFolder folder;
    writeFile(folder.presets() / "s.qzp", "trovane preset 1\n1 2.6\n9 5000\n");
    Params params;
    EventSink sink = [&](const GuiEvent& e) {
        if (e.kind == GuiEvent::SetValue) params.store(e.paramId, e.value);
    };
    ASSERT_TRUE(Presets::load("s", sink));
    EXPECT_EQ(params.values[kSpokes].load(), 3.0);
    EXPECT_EQ(params.values[kPitch].load(), 3000.0);
}

TEST(Presets, MissingFileOrEmptySinkFails) {
    PresetFolder folder;
    Recorder rec;
    EXPECT_FALSE(Presets::load("nothing", rec.sink));
    writeFile(folder.presets() / "x.qzp", "trovane preset 1\n9 500\n");
    EXPECT_FALSE(Presets::load("x", EventSink{}));
}

TEST(Presets, ListingSortsByByteAndTakesOnlyTheExactExtension) {
    PresetFolder folder;
    // .4242-0.tmp: what a save cut short leaves behind.
    for (const char* f :
         {"Bass.qzp", "air.qzp", "old.QZP", "notes.txt", ".qzp", "a.qzp.bak", ".4242-0.tmp"})
        writeFile(folder.presets() / f, "trovane preset 1\n");
    fs::create_directories(folder.presets() / "kit.qzp");
    fs::create_directories(folder.presets() / "drums");
    EXPECT_EQ(Presets::names(), (std::vector<std::string>{"Bass", "air", "kit"}));
    // A folder that lists like a preset neither loads nor can be saved over.
    Recorder rec;
    EXPECT_FALSE(Presets::load("kit", rec.sink));
    EXPECT_FALSE(Presets::save("kit", Params{}));
    EXPECT_TRUE(rec.events.empty());
    // The new file that could not be moved over the folder is gone.
    EXPECT_EQ(entriesOf(folder.presets()).size(), 9u);
}

TEST(Presets, FolderIsMadeOnUseAndRemadeWhenRemoved) {
    PresetFolder folder;
    EXPECT_TRUE(Presets::names().empty());
    EXPECT_TRUE(fs::is_directory(folder.presets()));
    fs::remove_all(folder.root.path / "kelmoray");
    Params params;
    EXPECT_TRUE(Presets::save("again", params));
    EXPECT_EQ(Presets::names(), std::vector<std::string>{"again"});
}

TEST(Presets, SavingReplacesAnExistingPreset) {
    PresetFolder folder;
    writeFile(folder.presets() / "same.qzp", std::string(5000, 'x'));
    Params params;
    ASSERT_TRUE(Presets::save("same", params));
    EXPECT_EQ(readFile(folder.presets() / "same.qzp"), kDefaultPreset);
    EXPECT_EQ(entriesOf(folder.presets()), std::vector<std::string>{"same.qzp"});
}

TEST(Presets, ASaveThatCannotWriteEveryByteKeepsTheOldPreset) {
    PresetFolder folder;
    const std::string old = "trovane preset 1\n9 500\n";
    ASSERT_LT(old.size(), FileSizeLimit::kBytes);
    writeFile(folder.presets() / "keep.qzp", old);
    Params params;
    bool replaced = false;
    bool added = false;
    {
        FileSizeLimit limit;
        if (!limit.active()) GTEST_SKIP() << "no file size limit in force";
        replaced = Presets::save("keep", params);
        added = Presets::save("new", params);
    }
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(added);
    EXPECT_EQ(readFile(folder.presets() / "keep.qzp"), old);
    // Nothing half-written stays behind.
    EXPECT_EQ(entriesOf(folder.presets()), std::vector<std::string>{"keep.qzp"});
    EXPECT_EQ(Presets::names(), std::vector<std::string>{"keep"});
}

// A preset made read-only is kept as it is, as a write into it would be refused: the save
// fails and leaves nothing behind. On Linux the superuser may write any file; when the tests
// run as root, the save that must fail is made by a child process that has become an ordinary
// user, and root's own save replaces the preset and keeps it read-only.
TEST(Presets, AReadOnlyPresetIsKept) {
    PresetFolder folder;
    const std::string old = "trovane preset 1\n9 500\n";
    const fs::path file = folder.presets() / "locked.qzp";
    writeFile(file, old);
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(file, readOnly);
#if defined(_WIN32)
    EXPECT_FALSE(Presets::save("locked", Params{}));
#else
    if (geteuid() != 0) {
        EXPECT_FALSE(Presets::save("locked", Params{}));
    } else {
        fs::permissions(folder.presets(), fs::perms::all); // the ordinary user may add files
        GTEST_FLAG_SET(death_test_style, "fast");          // the child must share the folder
        EXPECT_EXIT(
            {
                if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                    std::_Exit(2);
                std::_Exit(Presets::save("locked", Params{}) ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }
#endif
    EXPECT_EQ(readFile(file), old);
    EXPECT_EQ(entriesOf(folder.presets()), std::vector<std::string>{"locked.qzp"});
#if !defined(_WIN32)
    if (geteuid() == 0) {
        EXPECT_TRUE(Presets::save("locked", Params{}));
        EXPECT_EQ(readFile(file), kDefaultPreset);
        EXPECT_EQ(fs::status(file).permissions(), readOnly);
        EXPECT_EQ(entriesOf(folder.presets()), std::vector<std::string>{"locked.qzp"});
    }
#endif
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add); // so it can be removed
}

#if !defined(_WIN32)
// A save cut short by the end of its process (killed by the signal of a write past the file
// size limit) leaves the old preset whole, and what it left behind is never listed.
TEST(PresetsDeathTest, ASaveCutShortKeepsTheOldPresetAndListsNothingNew) {
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must share the preset folder
    PresetFolder folder;
    const std::string old = "trovane preset 1\n9 500\n";
    writeFile(folder.presets() / "keep.qzp", old);
    EXPECT_EXIT(
        {
            rlimit limit;
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = FileSizeLimit::kBytes;
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_DFL);
            Presets::save("keep", Params{});
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(entriesOf(folder.presets()).size(), 2u); // the preset and the leftover
    EXPECT_EQ(readFile(folder.presets() / "keep.qzp"), old);
    EXPECT_EQ(Presets::names(), std::vector<std::string>{"keep"});
    EXPECT_TRUE(Presets::save("keep", Params{}));
    EXPECT_EQ(readFile(folder.presets() / "keep.qzp"), kDefaultPreset);
}

// A preset that is a link to a file elsewhere stays a link, and the file keeps its permissions.
TEST(Presets, SavingOverALinkReplacesTheFileItNames) {
    PresetFolder folder;
    TempFolder elsewhere;
    const fs::path shared = elsewhere.path / "shared.qzp";
    writeFile(shared, "trovane preset 1\n");
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(folder.presets());
    fs::create_symlink(shared, folder.presets() / "shared.qzp");
    ASSERT_TRUE(Presets::save("shared", Params{}));
    EXPECT_TRUE(fs::is_symlink(folder.presets() / "shared.qzp"));
    EXPECT_EQ(readFile(shared), kDefaultPreset);
    EXPECT_EQ(fs::status(shared).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(entriesOf(elsewhere.path), std::vector<std::string>{"shared.qzp"});
}
#endif

// Windows takes these names for devices in every folder, with any extension after a dot and
// blanks at the end. The current list of reserved names has COM0 and LPT0 and the superscript
// digits too; older systems did not reserve them, but refusing costs nothing. The console's
// own names are refused as well, and so are names that become devices once their leading
// blanks are trimmed (" AUX"), which Windows itself would keep. The near misses are ordinary
// presets everywhere.
TEST(Presets, DeviceNamesAreRefusedOnEverySystem) {
    const char* const refused[] = {
        "NUL",    "nul",     "Nul",         "CON",         "con",         "PRN",
        "prn",    "AUX",     "aUx",         "COM1",        "com5",        "COM9",
        "LPT1",   "lpt4",    "LPT9",        "COM0",        "lpt0",        "NUL ",
        "con  ",  " AUX",    "nul.txt",     "CON.tar.gz",  "com1 .x",     "PRN.",
        "CONIN$", "conout$", "COM\xC2\xB9", "lpt\xC2\xB2", "COM\xC2\xB3",
    };
    const char* const accepted[] = {
        "CONSOLE", "COM10",   "LPT10", "COM",  "LPT",  "NULL",        "AUX1",  "PRN2", "CO N",
        "N UL",    "nul_txt", "xNUL",  "COMA", "LPTx", "COM\xC2\xB4", "con-1", "CON_",
    };
    PresetFolder folder;
    Params params;
    for (const char* name : refused) {
        EXPECT_TRUE(Presets::isDeviceName(name)) << name;
        EXPECT_FALSE(Presets::save(name, params)) << name;
    }
    EXPECT_TRUE(Presets::names().empty());
    for (const char* name : accepted) {
        EXPECT_FALSE(Presets::isDeviceName(name)) << name;
        EXPECT_TRUE(Presets::save(name, params)) << name;
        Recorder rec;
        EXPECT_TRUE(Presets::load(name, rec.sink)) << name;
        EXPECT_EQ(rec.values().size(), 59u) << name;
    }
    std::vector<std::string> expected(std::begin(accepted), std::end(accepted));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Presets::names(), expected);
}

// A path of exactly that many characters below the folder (unless the folder is longer).
fs::path pathOfLength(const fs::path& folder, size_t length) {
    fs::path path = folder;
    while (path.native().size() + 1 < length) {
        const size_t left = length - path.native().size() - 1; // room for one last name
        path /= std::string(left <= 40 ? left : left == 41 ? 39 : 40, 'd');
    }
    return path;
}

// However long the temporary folder's path, the preset folder under it keeps that path whole.
TEST(Presets, ALongTemporaryFolderIsNeverCut) {
    TempFolder root;
    const fs::path tail = fs::path("kelmoray") / "trovane" / "presets";
    size_t made = 0;
    for (size_t length : {200u, 240u, 250u, 255u, 258u, 259u, 260u, 261u, 300u, 600u}) {
        const fs::path temp = pathOfLength(root.path, length);
        if (temp.native().size() != length) continue; // the root alone is longer
        std::error_code ec;
        fs::create_directories(temp, ec);
        if (ec) continue; // this system cannot make it
        ++made;
#if defined(_WIN32)
        ScopedEnv a("APPDATA", nullptr), t("TMP", temp);
        // A system that gives no temporary folder this long (wine, near MAX_PATH) leaves no
        // preset folder either, but never a cut one.
        const bool answered = GetTempPathW(0, nullptr) != 0;
#else
        ScopedEnv a("APPDATA", nullptr), x("XDG_DATA_HOME", nullptr), h("HOME", nullptr),
            t("TMPDIR", temp);
        const bool answered = true;
#endif
        const std::string dir = Presets::dir();
        if (answered)
            EXPECT_EQ(pathOf(dir), temp / tail) << length;
        else
            EXPECT_EQ(dir, "") << length;
    }
    EXPECT_GE(made, 4u);
}

TEST(Presets, NamesNeverLeaveThePresetFolder) {
    PresetFolder folder;
    Params params;
    Recorder rec;
    writeFile(folder.root.path / "kelmoray" / "trovane" / "outside.qzp",
              "trovane preset 1\n9 500\n");
    for (const char* name : {"../outside", "a/b", "/tmp/x", "..\\x", ""}) {
        EXPECT_FALSE(Presets::save(name, params)) << name;
        EXPECT_FALSE(Presets::load(name, rec.sink)) << name;
    }
    EXPECT_FALSE(Presets::save(std::string("a\0b", 3), params));
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(Presets::names().empty());
    // Dots alone are ordinary file names inside the folder.
    EXPECT_TRUE(Presets::save("..", params));
    EXPECT_TRUE(fs::exists(folder.presets() / "...qzp"));
}

TEST(Presets, TheFolderFollowsTheEnvironment) {
    TempFolder root;
    const fs::path tail = fs::path("kelmoray") / "trovane" / "presets";
#if defined(_WIN32)
    {
        // Without APPDATA: the temporary folder, which Windows takes from TMP.
        ScopedEnv a("APPDATA", nullptr), t("TMP", root.path / "tmp");
        fs::create_directories(root.path / "tmp");
        EXPECT_EQ(pathOf(Presets::dir()), root.path / "tmp" / tail);
    }
#else
    {
        ScopedEnv a("APPDATA", nullptr), x("XDG_DATA_HOME", root.path / "xdg");
        EXPECT_EQ(pathOf(Presets::dir()), root.path / "xdg" / tail);
    }
    {
        ScopedEnv a("APPDATA", nullptr), x("XDG_DATA_HOME", "relative/ignored"),
            h("HOME", root.path / "home");
        EXPECT_EQ(pathOf(Presets::dir()), root.path / "home" / ".local" / "share" / tail);
    }
    {
        ScopedEnv a("APPDATA", nullptr), x("XDG_DATA_HOME", ""), h("HOME", nullptr),
            t("TMPDIR", root.path / "tmp");
        fs::create_directories(root.path / "tmp");
        EXPECT_EQ(pathOf(Presets::dir()), root.path / "tmp" / tail);
    }
    {
        ScopedEnv x("XDG_DATA_HOME", root.path / "xdg");
        ScopedEnv a("APPDATA", root.path / "app");
        EXPECT_EQ(pathOf(Presets::dir()), root.path / "app" / tail);
    }
#endif
    {
        ScopedEnv a("APPDATA", root.path / "app");
        EXPECT_EQ(pathOf(Presets::dir()), root.path / "app" / tail);
        EXPECT_TRUE(fs::is_directory(root.path / "app" / tail));
    }
    {
        // Set but empty: relative to the current folder.
        const fs::path before = fs::current_path();
        fs::current_path(root.path);
        ScopedEnv a("APPDATA", "");
        EXPECT_EQ(pathOf(Presets::dir()), tail);
        EXPECT_TRUE(fs::is_directory(root.path / tail));
        fs::current_path(before);
    }
}

// Names and folders beyond ASCII: the editor speaks UTF-8, the disk holds the same characters
// (UTF-16 on Windows), and the list gives back the very bytes that were saved.
TEST(Presets, NonAsciiNamesAndFoldersRoundTrip) {
    const char* const names[] = {"Rüttelplatte", "Ωmega drum", "自転車", "spoke 🚲", "é"};
    // The private APPDATA folder's own name is not ASCII either.
    PresetFolder folder(fs::path(u8"-çà"));
    ASSERT_FALSE(folder.root.path.empty());
    Params params;
    params.store(kPitch, 1234.0);
    for (const char* name : names) ASSERT_TRUE(Presets::save(name, params)) << name;

    std::vector<std::string> expected(std::begin(names), std::end(names));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Presets::names(), expected);
    for (const char* name : names) {
        // The file on disk carries the name's characters, not its bytes read as another code page.
        EXPECT_TRUE(
            fs::exists(folder.presets() /
                       fs::path(std::u8string(reinterpret_cast<const char8_t*>(name)) + u8".qzp")))
            << name;
        Recorder rec;
        ASSERT_TRUE(Presets::load(name, rec.sink)) << name;
        const auto values = rec.values();
        EXPECT_NE(
            std::find(values.begin(), values.end(), std::pair<uint32_t, double>{kPitch, 1234.0}),
            values.end())
            << name;
    }
}

// A host may switch the process to a locale that writes 0,35: the files must not change.
TEST(Presets, FilesAreTheSameInEveryLocale) {
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, testing::kCommaLocale) == nullptr)
        GTEST_SKIP() << "no German locale on this system";
    std::setlocale(LC_ALL, savedC.c_str());
    // The C++ library of the Windows build knows no named locales: there a host can change
    // only the C library's.
    std::locale german = std::locale::classic();
    try {
        german = std::locale(testing::kCommaLocale);
    } catch (const std::runtime_error&) {
#if !defined(_WIN32)
        GTEST_SKIP() << "no German C++ locale on this system";
#endif
    }
    PresetFolder folder;
    const std::locale savedCpp = std::locale::global(german);
    std::setlocale(LC_ALL, testing::kCommaLocale);

    Params params;
    const bool saved = Presets::save("de", params);
    writeFile(folder.presets() / "in.qzp", "trovane preset 1\n0 0.75\n6 8e-05\n");
    Recorder rec;
    const bool loaded = Presets::load("in", rec.sink);

    std::setlocale(LC_ALL, savedC.c_str());
    std::locale::global(savedCpp);
    ASSERT_TRUE(saved);
    EXPECT_EQ(readFile(folder.presets() / "de.qzp"), kDefaultPreset);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(rec.values(), (std::vector<std::pair<uint32_t, double>>{{0, 0.75}, {6, 8e-05}}));
}

} // namespace
} // namespace trovane
