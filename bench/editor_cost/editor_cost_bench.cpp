// What an open editor costs: the built plug-in, loaded by our CLAP host, with its editor
// embedded in a window of a private X server. The host pumps the editor as real hosts do (on
// Linux its timer and its X descriptor on the main thread; on Windows the main thread's message
// loop) and runs process on an audio thread of its own in real time. Each scenario runs with
// the editor and again without one; the difference in CPU time of the main thread plus the X
// server (and under wine the wineserver) is the editor's cost, as a share of one core.
//
//   editor_cost_bench [--seconds S] [--only rest|wheel|knob] [--scale 1|2] [--repeat N]
//
// A shared machine's background work moves single runs by a third or more; with --repeat each
// scenario is measured N times, the runs with and without the editor taking turns, and the
// line gives the median with the lowest and highest total.
//
// The Windows build runs under wine through bench/editor_cost/run-under-wine.sh, which starts
// the session and adds the X server's and the wineserver's CPU time to each run's line.
//
// Scenarios, each at the default size and at twice it: at rest (nothing moves, nothing
// hovered), the wheel turning (pedalled), and the Kick knob dragged up and down without pause.

#include "clap_host/host.h"
#include "params/param_table.h"
#include "test_support/editor_spots.h"
#if defined(_WIN32)
#include "test_support/win32_parent.h"
#else
#include "test_support/x_parent.h"
#include "test_support/x_session.h"

#include <dirent.h>
#include <poll.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace trovane {
namespace {

using Clock = std::chrono::steady_clock;
namespace spots = testing::editor_spots;

constexpr double kRate = 48000;
constexpr uint32_t kBlock = 256;
constexpr int kFramePeriodMs = 16;

enum class Scenario { Rest, Wheel, Knob };

const char* nameOf(Scenario s) {
    switch (s) {
    case Scenario::Rest:
        return "rest";
    case Scenario::Wheel:
        return "wheel";
    case Scenario::Knob:
        return "knob";
    }
    return "?";
}

// CPU seconds of the calling thread.
double threadSeconds() {
#if defined(_WIN32)
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    const auto ticks = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime);
    };
    return 1e-7 * (ticks(kernel) + ticks(user));
#else
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
#endif
}

#if !defined(_WIN32)
// CPU seconds of a process: the sum of its threads' run times (nanoseconds in schedstat), or
// its clock-tick counts where the kernel has no schedstat.
double processSeconds(int pid) {
    if (pid <= 0) return 0.0;
    const std::string base = "/proc/" + std::to_string(pid);
    double total = 0.0;
    bool found = false;
    if (DIR* dir = opendir((base + "/task").c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream in(base + "/task/" + entry->d_name + "/schedstat");
            unsigned long long ns = 0;
            if (in >> ns) {
                total += 1e-9 * static_cast<double>(ns);
                found = true;
            }
        }
        closedir(dir);
    }
    if (found) return total;
    std::ifstream stat(base + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 > line.size()) return 0.0;
    std::vector<std::string> fields;
    std::string field;
    for (char c : line.substr(close + 2)) {
        if (c == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (fields.size() < 13) return 0.0;
    return (std::stod(fields[11]) + std::stod(fields[12])) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}
#endif

// The CPU seconds of the processes that draw what the editor asks for, when this program can
// see them: the X server on Linux. Under wine they are Linux processes a Windows program cannot
// read; there it marks its measuring windows on its output ("@measure begin" and "@measure end
// SECONDS MAIN", MAIN the main thread's share of a core) and the wrapper script times the X
// server and the wineserver itself.
double serverSeconds() {
#if defined(_WIN32)
    return 0.0;
#else
    return processSeconds(testing::privateXServerPid());
#endif
}

void markMeasureBegin() {
#if defined(_WIN32)
    std::printf("@measure begin\n");
    std::fflush(stdout);
#endif
}

void markMeasureEnd(double seconds, double mainShare) {
#if defined(_WIN32)
    std::printf("@measure end %.3f %.5f\n", seconds, mainShare);
    std::fflush(stdout);
    // The script reads the main thread's time when the line reaches it: the last run must not
    // have ended by then.
    Sleep(200);
#else
    (void)seconds;
    (void)mainShare;
#endif
}

// process in real time on a thread of its own, as a host's audio thread.
class AudioThread {
public:
    AudioThread(claphost::PluginInstance& plugin, claphost::Host& host, double pedal)
        : plugin(plugin) {
        thread = std::thread([this, pedal] { run(pedal); });
        host.setAudioThread(thread.get_id());
        go = true;
    }
    ~AudioThread() {
        stop = true;
        thread.join();
    }

private:
    void run(double pedal) {
        while (!go) std::this_thread::yield();
        claphost::InputEvents first;
        first.paramValue(0, kPedal, pedal);
        plugin.process(kBlock, first);
        const auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(kBlock / kRate));
        auto next = Clock::now() + period;
        while (!stop) {
            plugin.process(kBlock);
            std::this_thread::sleep_until(next);
            next += period;
        }
    }

    claphost::PluginInstance& plugin;
    std::thread thread;
    std::atomic<bool> go{false};
    std::atomic<bool> stop{false};
};

// The host's main loop for a while: on Linux it waits on the plug-in's descriptors, on Windows
// on its message queue; it fires the plug-in's timers every 16 ms and calls tick at the same
// pace, as a host's own user interface loop would.
void pump(claphost::Host& host, double seconds, const std::function<void(double)>& tick) {
    const auto start = Clock::now();
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const auto period = std::chrono::milliseconds(kFramePeriodMs);
    auto next = start + period;
#if !defined(_WIN32)
    std::vector<pollfd> fds;
#endif
    while (Clock::now() < end) {
        // Rounded up: a wait cut to 0 ms would spin until the tick.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
        const int waitMs = static_cast<int>(std::max<long long>(0, wait.count()));
#if defined(_WIN32)
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(waitMs), QS_ALLINPUT);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
#else
        fds.clear();
        for (const auto& [fd, flags] : host.fds()) fds.push_back({fd, POLLIN, 0});
        poll(fds.data(), fds.size(), waitMs);
        for (const pollfd& p : fds)
            if (p.revents & (POLLIN | POLLERR | POLLHUP)) host.fireFd(p.fd, CLAP_POSIX_FD_READ);
#endif
        const auto now = Clock::now();
        if (now >= next) {
            host.fireAllTimers();
            tick(std::chrono::duration<double>(now - start).count());
            next += period;
            if (next < now) next = now + period;
        }
        host.runMainThreadCallback();
    }
}

// The host's window and the user's pointer over it.
#if defined(_WIN32)
constexpr const char* kWindowApi = CLAP_WINDOW_API_WIN32;

class HostWindow {
public:
    HostWindow(int width, int height) : parent(width, height) {}
    bool ok() const { return parent.ok(); }
    void embed(clap_window& window) { window.win32 = parent.hwnd; }
    // Pointer positions in the window's pixels: the editor's window when there is one.
    void moveTo(int x, int y) {
        testing::postMouse(target(), WM_MOUSEMOVE, held ? MK_LBUTTON : 0, x, y);
        at = {x, y};
    }
    // Out of the way, without telling the editor.
    void moveAway() { SetCursorPos(2040, 1530); }
    void press() {
        held = true;
        testing::postMouse(target(), WM_LBUTTONDOWN, MK_LBUTTON, at.x, at.y);
    }
    void release() {
        held = false;
        testing::postMouse(target(), WM_LBUTTONUP, 0, at.x, at.y);
    }

private:
    HWND target() const {
        const HWND child = parent.child();
        return child ? child : parent.hwnd;
    }
    testing::Win32Parent parent;
    POINT at{0, 0};
    bool held = false;
};
#else
constexpr const char* kWindowApi = CLAP_WINDOW_API_X11;

class HostWindow {
public:
    HostWindow(int width, int height) : parent(width, height), width(width), height(height) {}
    bool ok() const { return parent.ok() && pointer.ok(); }
    void embed(clap_window& window) { window.x11 = parent.id(); }
    void moveTo(int x, int y) { pointer.moveTo(parent.id(), x, y); }
    void moveAway() { pointer.moveTo(parent.id(), width + 20, height + 20); }
    void press() { pointer.press(); }
    void release() { pointer.release(); }

private:
    testing::XParent parent;
    testing::XPointer pointer;
    int width;
    int height;
};
#endif

struct Cost {
    double main = 0.0;   // share of a core
    double server = 0.0; // share of a core
    uint32_t width = 0;  // the editor's size, native pixels
    uint32_t height = 0;
};

// One run of a scenario: with or without the editor, measured after a second of warm-up.
Cost measure(claphost::PluginLibrary& library, Scenario scenario, int scale, bool editor,
             double seconds) {
    const int width = 980 * scale;
    const int height = 714 * scale;
    claphost::Host host;
    auto plugin = library.create(host, "com.kelmoray.trovane");
    if (!plugin || !plugin->activate(kRate, 1, kBlock)) {
        std::fprintf(stderr, "the plug-in cannot be created or activated\n");
        std::exit(1);
    }
    HostWindow parent(width, height);
    const clap_plugin_gui* gui = plugin->gui();
    if (editor) {
        if (!parent.ok() || gui == nullptr || !gui->create(plugin->clap(), kWindowApi, false)) {
            std::fprintf(stderr, "the editor cannot be opened\n");
            std::exit(1);
        }
        uint32_t w = static_cast<uint32_t>(width);
        uint32_t h = static_cast<uint32_t>(height);
        gui->adjust_size(plugin->clap(), &w, &h);
        gui->set_size(plugin->clap(), w, h);
        clap_window window{};
        window.api = kWindowApi;
        parent.embed(window);
        gui->set_parent(plugin->clap(), &window);
        gui->show(plugin->clap());
    }
    Cost cost;
    if (editor) gui->get_size(plugin->clap(), &cost.width, &cost.height);
    {
        AudioThread audio(*plugin, host, scenario == Scenario::Wheel ? 0.6 : 0.0);
        const int knobX = static_cast<int>(spots::kKickX * scale);
        const int knobY = static_cast<int>(spots::kKickY * scale);
        // Rest and wheel: the pointer is away from the window. Knob: it drags up and down, a
        // second a sweep of 60 pixels each way.
        if (scenario == Scenario::Knob) {
            parent.moveTo(knobX, knobY);
            parent.press();
        } else {
            parent.moveAway();
        }
        const auto tick = [&](double t) {
            if (scenario != Scenario::Knob) return;
            const double phase = std::fmod(t, 2.0);
            const double travel = phase < 1.0 ? phase : 2.0 - phase;
            parent.moveTo(knobX, knobY - static_cast<int>(60.0 * scale * travel));
        };
        pump(host, 1.0, tick);
        markMeasureBegin();
        const double main0 = threadSeconds();
        const double server0 = serverSeconds();
        pump(host, seconds, tick);
        cost.main = (threadSeconds() - main0) / seconds;
        cost.server = (serverSeconds() - server0) / seconds;
        markMeasureEnd(seconds, cost.main);
        if (scenario == Scenario::Knob) parent.release();
    }
    if (editor) gui->destroy(plugin->clap());
    plugin->deactivate();
    return cost;
}

} // namespace
} // namespace trovane

int main(int argc, char** argv) {
    using namespace trovane;
    double seconds = 10.0;
    std::string only;
    int onlyScale = 0;
    int repeat = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::max(1.0, std::atof(argv[++i]));
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
            onlyScale = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeat = std::clamp(std::atoi(argv[++i]), 1, 99);
        else {
            std::fprintf(stderr,
                         "usage: %s [--seconds S] [--only rest|wheel|knob] [--scale 1|2] "
                         "[--repeat N]\n",
                         argv[0]);
            return 2;
        }
    }
#if !defined(_WIN32)
    if (!testing::ensurePrivateXServer()) {
        std::fprintf(stderr, "no private X server: Xvfb is needed\n");
        return 1;
    }
#endif
    auto library = claphost::PluginLibrary::load(TROVANE_CLAP_PATH);
    if (!library) {
        std::fprintf(stderr, "%s\n", library.error().c_str());
        return 1;
    }
    std::printf("share of one core over %.0f s: the host's main thread (editor) and the X "
                "server, with the editor minus without it%s\n",
                seconds, repeat > 1 ? " (median of the runs)" : "");
    std::printf("%-8s %5s  %9s %9s %9s   %s\n", "scenario", "size", "editor", "X server", "total",
                repeat > 1 ? "(lowest - highest total; without the editor: main, X)"
                           : "(without the editor: main, X)");
    for (Scenario scenario : {Scenario::Rest, Scenario::Wheel, Scenario::Knob}) {
        if (!only.empty() && only != nameOf(scenario)) continue;
        for (int scale : {1, 2}) {
            if (onlyScale != 0 && onlyScale != scale) continue;
            std::vector<Cost> without, added;
            uint32_t width = 0, height = 0;
            for (int run = 0; run < repeat; ++run) {
                without.push_back(measure(library, scenario, scale, false, seconds));
                const Cost with = measure(library, scenario, scale, true, seconds);
                added.push_back({with.main - without.back().main,
                                 with.server - without.back().server, with.width, with.height});
                width = with.width;
                height = with.height;
            }
            const auto median = [](std::vector<double> v) {
                std::sort(v.begin(), v.end());
                const size_t n = v.size();
                return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
            };
            const auto field = [](const std::vector<Cost>& costs, double Cost::*f) {
                std::vector<double> v;
                for (const Cost& c : costs) v.push_back(100.0 * (c.*f));
                return v;
            };
            std::vector<double> totals;
            for (const Cost& c : added) totals.push_back(100.0 * (c.main + c.server));
            const double main = median(field(added, &Cost::main));
            const double server = median(field(added, &Cost::server));
            std::printf("%-8s %4dx  %8.2f%% %8.2f%% %8.2f%%   ", nameOf(scenario), scale, main,
                        server, median(totals));
            if (repeat > 1)
                std::printf("(%.2f%% - %.2f%%; ", *std::min_element(totals.begin(), totals.end()),
                            *std::max_element(totals.begin(), totals.end()));
            else
                std::printf("(");
            std::printf("%.2f%%, %.2f%%) at %ux%u\n", median(field(without, &Cost::main)),
                        median(field(without, &Cost::server)), width, height);
            std::fflush(stdout);
        }
    }
    return 0;
}
