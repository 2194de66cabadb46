/*
 * Stands in for a CLAP host and the two event lists a plug-in is handed, using captureless lambdas
 * as the C function pointers. Each host callback finds its FakeHost through host_data, and each
 * list finds its object through ctx, so the object must outlive any plug-in holding these pointers
 * and must not be moved or copied. getExtension answers by comparing the id string, and gives out
 * the params table that the mode fixed at construction selects. OutputEvents keeps byte copies of
 * what is pushed, while InputEvents keeps only the pointers it is given.
 */
#pragma once

// A minimal host record and event lists for the tests that drive TrovanePlugin directly.
// The host offers log and (optionally) params and gui; it counts flush requests, keeps log
// lines and records resize requests, which a test may answer (onResizeRequest).

#include <clap/clap.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace trovane::testing {

// None offers no params extension, Complete offers the full table, and Partial offers the same
// table with clear left null, so a plug-in's check for missing callbacks can be exercised.
enum class HostParams { None, Complete, Partial };

class FakeHost {
public:
    explicit FakeHost(HostParams params = HostParams::Complete) : paramsMode(params) {
        host.clap_version = CLAP_VERSION;
        host.host_data = this;
        host.name = "fake";
        host.vendor = "trovane tests";
        host.url = "";
        host.version = "1";
        host.get_extension = getExtension;
        host.request_restart = [](const clap_host*) {};
        host.request_process = [](const clap_host*) {};
        host.request_callback = [](const clap_host*) {};
        hostParams.rescan = [](const clap_host*, clap_param_rescan_flags) {};
        hostParams.clear = [](const clap_host*, clap_id, clap_param_clear_flags) {};
        hostParams.request_flush = [](const clap_host* h) { ++self(h).flushRequests; };
        // The copy is taken after every hostParams callback is set, so partialParams differs from
        // it only in clear.
        partialParams = hostParams;
        partialParams.clear = nullptr;
        // The mutex keeps a log call from a plug-in thread and a logged read on the test thread
        // from racing over logLines.
        hostLog.log = [](const clap_host* h, clap_log_severity, const char* msg) {
            std::lock_guard lock(self(h).logMutex);
            self(h).logLines.emplace_back(msg);
        };
        hostGui.resize_hints_changed = [](const clap_host*) {};
        // The request is recorded before the test's callback runs, so a callback that reads
        // resizeRequests already sees it; the host always answers true.
        hostGui.request_resize = [](const clap_host* h, std::uint32_t w, std::uint32_t height) {
            FakeHost& me = self(h);
            me.resizeRequests.emplace_back(w, height);
            if (me.onResizeRequest) me.onResizeRequest(w, height);
            return true;
        };
        hostGui.request_show = [](const clap_host*) { return false; };
        hostGui.request_hide = [](const clap_host*) { return false; };
        hostGui.closed = [](const clap_host*, bool) {};
    }

    const clap_host* clap() const { return &host; }

    // A substring match over every kept line, taken under the same lock the log callback uses.
    bool logged(const std::string& part) {
        std::lock_guard lock(logMutex);
        for (const auto& line : logLines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Atomic because flushes may be requested from a thread other than the one that reads the
    // count, as in the two-thread stress test.
    std::atomic<int> flushRequests{0};

    // Set before the plug-in's init: the host then offers its GUI extension.
    bool offerGui = false;
    // Width and height of each request_resize in call order; unlike the log, this vector has no
    // lock.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> resizeRequests;
    // Runs inside each request_resize, after it is recorded.
    std::function<void(std::uint32_t, std::uint32_t)> onResizeRequest;

private:
    // host_data was set to this in the constructor, so the cast recovers the owning FakeHost.
    static FakeHost& self(const clap_host* h) { return *static_cast<FakeHost*>(h->host_data); }

    // In mode None a params query falls through to nullptr; the GUI table is given only if
    // offerGui is true at the moment of the query.
    static const void* CLAP_ABI getExtension(const clap_host* h, const char* id) {
        FakeHost& me = self(h);
        if (std::strcmp(id, CLAP_EXT_LOG) == 0) return &me.hostLog;
        if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) {
            if (me.paramsMode == HostParams::Complete) return &me.hostParams;
            if (me.paramsMode == HostParams::Partial) return &me.partialParams;
        }
        if (std::strcmp(id, CLAP_EXT_GUI) == 0 && me.offerGui) return &me.hostGui;
        return nullptr;
    }

    HostParams paramsMode;
    // Value-initialised, so any callback the constructor does not set stays null.
    clap_host host{};
    clap_host_params hostParams{};
    clap_host_params partialParams{};
    clap_host_log hostLog{};
    clap_host_gui hostGui{};
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

// An output list that copies every event it is given.
class OutputEvents {
public:
    OutputEvents() {
        list.ctx = this;
        // Copies e->size bytes from the header onward, so the whole typed event is kept and the
        // caller may reuse its event after the push; every push succeeds.
        list.try_push = [](const clap_output_events* l, const clap_event_header* e) {
            auto& me = *static_cast<OutputEvents*>(l->ctx);
            const auto* bytes = reinterpret_cast<const unsigned char*>(e);
            me.events.emplace_back(bytes, bytes + e->size);
            return true;
        };
    }
    const clap_output_events* clap() const { return &list; }
    std::size_t size() const { return events.size(); }
    const clap_event_header& header(std::size_t i) const {
        return *reinterpret_cast<const clap_event_header*>(events[i].data());
    }
    // Reinterprets the stored bytes, so the caller must choose T to match header(i).type.
    template <typename T> const T& as(std::size_t i) const {
        return *reinterpret_cast<const T*>(events[i].data());
    }
    void clear() { events.clear(); }

private:
    clap_output_events list{};
    std::vector<std::vector<unsigned char>> events;
};

// An input list over events the test owns.
class InputEvents {
public:
    InputEvents() {
        list.ctx = this;
        list.size = [](const clap_input_events* l) {
            return static_cast<uint32_t>(static_cast<const InputEvents*>(l->ctx)->events.size());
        };
        list.get = [](const clap_input_events* l, uint32_t i) {
            return static_cast<const InputEvents*>(l->ctx)->events[i];
        };
    }
    // Only the pointer is kept, so the event must stay alive until the plug-in has read it.
    void add(const clap_event_header* e) { events.push_back(e); }
    const clap_input_events* clap() const { return &list; }

private:
    clap_input_events list{};
    std::vector<const clap_event_header*> events;
};

} // namespace trovane::testing
