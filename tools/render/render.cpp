#include "tools/render/render.h"

#include "tests/host/test_host.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace trovane::render {
namespace {

using testhost::InputEvents;
using testhost::PluginInstance;

std::string lowered(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c != ' ' && c != '\t')
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

// Parameter ids by name, matched ignoring case and blanks ("spokevar" finds "Spoke Var").
std::map<std::string, clap_id> parameterIds(const PluginInstance& plugin) {
    std::map<std::string, clap_id> ids;
    for (uint32_t i = 0; i < plugin.paramsCount(); ++i) {
        if (const auto info = plugin.paramsInfo(i)) ids.emplace(lowered(info->name), info->id);
    }
    return ids;
}

// One score event on its way into a block, at its sample from the start.
struct Timed {
    int64_t sample;
    const ScoreEvent* event;
    clap_id param;
};

void addEvent(InputEvents& in, uint32_t time, const Timed& timed) {
    const ScoreEvent& e = *timed.event;
    switch (e.kind) {
    case ScoreEvent::Kind::NoteOn:
        in.noteOn(time, static_cast<int16_t>(e.key), e.value);
        break;
    case ScoreEvent::Kind::NoteOff:
        in.noteOff(time, static_cast<int16_t>(e.key));
        break;
    case ScoreEvent::Kind::Pedal:
        in.midi(time, 0xB0, 64, static_cast<uint8_t>(std::lround(e.value * 127)));
        break;
    case ScoreEvent::Kind::Set:
        in.paramValue(time, timed.param, e.value);
        break;
    case ScoreEvent::Kind::Midi:
        in.midi(time, e.midi[0], e.midi[1], e.midi[2]);
        break;
    case ScoreEvent::Kind::Drive:
    case ScoreEvent::Kind::BrakeVolts:
        break; // side-chain levels, written into the input buffers
    }
}

} // namespace

bool renderScore(const Score& score, const RenderOptions& options, Rendered& out,
                 std::string& error) {
    if (!(options.sampleRate >= 1000 && options.sampleRate <= 768000)) {
        error = "sample rate must lie between 1000 and 768000";
        return false;
    }
    if (options.blockSize < 1 || options.blockSize > 65536) {
        error = "block size must lie between 1 and 65536";
        return false;
    }

    auto library = testhost::PluginLibrary::load(options.pluginPath);
    if (!library) {
        error = "cannot load " + options.pluginPath + ": " + library.error();
        return false;
    }
    if (library.pluginCount() < 1 || library.descriptor(0) == nullptr) {
        error = options.pluginPath + " offers no plug-in";
        return false;
    }
    testhost::TestHost host;
    auto plugin = library.create(host, library.descriptor(0)->id);
    if (!plugin) {
        error = "the plug-in could not be created";
        return false;
    }

    if (options.state && !plugin->stateLoad(*options.state)) {
        error = "the plug-in refused the saved state";
        return false;
    }
    const auto ids = parameterIds(*plugin);
    {
        InputEvents setup;
        for (const auto& [name, value] : options.values) {
            const auto found = ids.find(lowered(name));
            if (found == ids.end()) {
                error = "no parameter named '" + name + "'";
                return false;
            }
            setup.paramValue(0, found->second, value);
        }
        testhost::OutputEvents ignored;
        plugin->paramsFlush(setup, ignored);
    }

    std::vector<Timed> timed;
    for (const ScoreEvent& e : score.events) {
        Timed t{std::llround(e.time * options.sampleRate), &e, 0};
        if (e.kind == ScoreEvent::Kind::Set) {
            const auto found = ids.find(lowered(e.name));
            if (found == ids.end()) {
                error = "line " + std::to_string(e.line) + ": no parameter named '" + e.name + "'";
                return false;
            }
            t.param = found->second;
        }
        timed.push_back(t);
    }

    const uint32_t block = options.blockSize;
    if (!plugin->activate(options.sampleRate, 1, block)) {
        error = "the plug-in did not activate";
        return false;
    }
    const bool cvPort = plugin->outputs().portCount() >= 2;
    const bool sideChain =
        plugin->inputs().portCount() >= 1 && plugin->inputs().channelCount(0) >= 2;

    const auto total = static_cast<uint64_t>(std::llround(score.end * options.sampleRate));
    out = Rendered{};
    out.frames = total;
    out.striker.reserve(total * 2);
    out.cv.reserve(total * 2);

    size_t next = 0;
    float driveVolts = 0;
    float brakeVolts = 0;
    for (uint64_t start = 0; start < total; start += block) {
        const auto frames = static_cast<uint32_t>(std::min<uint64_t>(block, total - start));
        InputEvents in;
        float* drive = sideChain ? plugin->inputs().channel(0, 0) : nullptr;
        float* brake = sideChain ? plugin->inputs().channel(0, 1) : nullptr;
        for (uint32_t j = 0; j < frames; ++j) {
            while (next < timed.size() && timed[next].sample <= static_cast<int64_t>(start + j)) {
                const ScoreEvent& e = *timed[next].event;
                if (e.kind == ScoreEvent::Kind::Drive) driveVolts = static_cast<float>(e.value);
                if (e.kind == ScoreEvent::Kind::BrakeVolts)
                    brakeVolts = static_cast<float>(e.value);
                addEvent(in, j, timed[next]);
                ++next;
            }
            if (drive != nullptr) drive[j] = driveVolts;
            if (brake != nullptr) brake[j] = brakeVolts;
        }

        if (options.tempo > 0) {
            testhost::TransportSettings settings;
            settings.tempo = options.tempo;
            settings.beats = static_cast<double>(start) / options.sampleRate * options.tempo / 60.0;
            settings.tsigNum = options.meterNum;
            settings.tsigDenom = options.meterDenom;
            settings.playing = options.playing;
            plugin->setTransport(testhost::makeTransport(settings));
        }
        plugin->process(frames, in);

        const float* left = plugin->outputs().channel(0, 0);
        const float* right = plugin->outputs().channel(0, 1);
        const float* tach = cvPort ? plugin->outputs().channel(1, 0) : nullptr;
        const float* gate = cvPort ? plugin->outputs().channel(1, 1) : nullptr;
        for (uint32_t j = 0; j < frames; ++j) {
            out.striker.push_back(left ? left[j] : 0.0f);
            out.striker.push_back(right ? right[j] : 0.0f);
            out.cv.push_back(tach ? tach[j] : 0.0f);
            out.cv.push_back(gate ? gate[j] : 0.0f);
        }
        for (const clap_event_note& note : plugin->output().notes()) {
            if (note.header.type != CLAP_EVENT_NOTE_ON && note.header.type != CLAP_EVENT_NOTE_OFF) {
                continue;
            }
            out.notes.push_back({static_cast<int64_t>(start + note.header.time),
                                 note.header.type == CLAP_EVENT_NOTE_ON, note.key, note.velocity});
        }
    }
    plugin->stopProcessing();
    plugin->deactivate();
    out.state = plugin->stateSave().value_or(std::vector<uint8_t>{});
    plugin.reset();
    return true;
}

} // namespace trovane::render
