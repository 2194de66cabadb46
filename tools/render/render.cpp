/*
 * Plays a parsed score through the first plug-in a CLAP library offers and gathers its outputs.
 * renderScore checks the rate and block size, loads the library, creates the plug-in and loads any
 * saved state. While the plug-in is inactive, it flushes the --set values and then the score's
 * start-time settings, and schedules the remaining events on a BlockRenderer. It then activates
 * the plug-in and runs to the score's end. Finally it interleaves the recorded channels, reads the
 * spoke count, and stops and deactivates the plug-in before saving its state.
 */
#include "render/render.h"

#include "clap_host/host.h"
#include "params/host_limits.h"
#include "plugin/spoke_hits.h"
#include "render/block_renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace trovane::render {
namespace {

using claphost::InputEvents;
using claphost::PluginInstance;

std::string lowered(std::string_view text) {
    std::string result;
    for (char c : text) {
        // Drops spaces and tabs and lowercases the rest, so "Spoke Var" becomes "spokevar".
        if (c != ' ' && c != '\t')
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

// Parameter ids by name, matched ignoring case and blanks ("spokevar" finds "Spoke Var").
std::map<std::string, clap_id> parameterIds(const PluginInstance& plugin) {
    std::map<std::string, clap_id> ids;
    for (uint32_t i = 0; i < plugin.paramsCount(); ++i) {
        // When two names lower to the same text, the first id is kept, because emplace does not
        // overwrite.
        if (const auto info = plugin.paramsInfo(i)) ids.emplace(lowered(info->name), info->id);
    }
    return ids;
}

// Schedules one score event at its sample.
void schedule(BlockRenderer& renderer, const ScoreEvent& e, int64_t sample, clap_id param) {
    switch (e.kind) {
    case ScoreEvent::Kind::NoteOn:
        renderer.noteOn(sample, e.key, e.value);
        break;
    case ScoreEvent::Kind::NoteOff:
        renderer.noteOff(sample, e.key);
        break;
    case ScoreEvent::Kind::Pedal:
        // Sustain pedal as MIDI control change 64 on channel 1. The value 0..1 is scaled to
        // 0..127: 0.5 gives 63.5, which lround takes away from zero to 64.
        renderer.midi(sample, 0xB0, 64, static_cast<uint8_t>(std::lround(e.value * 127)));
        break;
    case ScoreEvent::Kind::Set:
        renderer.set(sample, param, e.value);
        break;
    case ScoreEvent::Kind::Midi:
        renderer.midi(sample, e.midi[0], e.midi[1], e.midi[2]);
        break;
    case ScoreEvent::Kind::Drive:
        renderer.sideChain(sample, 0, static_cast<float>(e.value));
        break;
    case ScoreEvent::Kind::BrakeVolts:
        renderer.sideChain(sample, 1, static_cast<float>(e.value));
        break;
    }
}

// Interleaves two channels into frames of two samples.
std::vector<float> interleaved(const std::vector<float>& first, const std::vector<float>& second) {
    std::vector<float> both;
    both.reserve(first.size() * 2);
    // Walks first's length; the recorded channels all grow by the same frames each block, so
    // second is as long.
    for (size_t i = 0; i < first.size(); ++i) {
        both.push_back(first[i]);
        both.push_back(second[i]);
    }
    return both;
}

// The strikes the plug-in counted (0 from a plug-in that does not count them).
uint64_t spokeHitsOf(const PluginInstance& plugin) {
    const auto* hits = plugin.extension<SpokeHitsExtension>(kSpokeHitsExtension);
    // Also zero when the plug-in offers the extension without a count function.
    return hits != nullptr && hits->count != nullptr ? hits->count(plugin.clap()) : 0;
}

} // namespace

bool renderScore(const Score& score, const RenderOptions& options, Rendered& out,
                 std::string& error) {
    // Written negated so that a NaN rate fails as well.
    if (!(options.sampleRate >= kMinSampleRate && options.sampleRate <= kMaxRenderRate)) {
        error = "sample rate must lie between " + std::to_string(std::llround(kMinSampleRate)) +
                " and " + std::to_string(std::llround(kMaxRenderRate));
        return false;
    }
    if (options.blockSize < 1 || options.blockSize > 65536) {
        error = "block size must lie between 1 and 65536";
        return false;
    }

    auto library = claphost::PluginLibrary::load(options.pluginPath);
    if (!library) {
        error = "cannot load " + options.pluginPath + ": " + library.error();
        return false;
    }
    if (library.pluginCount() < 1 || library.descriptor(0) == nullptr) {
        error = options.pluginPath + " offers no plug-in";
        return false;
    }
    claphost::Host host;
    // Only the library's first plug-in is used.
    auto plugin = library.create(host, library.descriptor(0)->id);
    if (!plugin) {
        error = "the plug-in could not be created";
        return false;
    }

    // The state goes in before the --set values, so those values override it.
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
            // All values go in at time 0 and are flushed in one call while the plug-in is
            // inactive. An unknown name fails the whole render before any output.
            setup.paramValue(0, found->second, value);
        }
        claphost::OutputEvents ignored;
        plugin->paramsFlush(setup, ignored);
    }

    const uint32_t block = options.blockSize;
    BlockRenderer renderer(*plugin, options.sampleRate, block);
    // Both side-chain levels start at 0 V; the score's events at sample 0 come after these.
    renderer.sideChain(0, 0, 0.0f);
    renderer.sideChain(0, 1, 0.0f);
    // A score's settings at its very start act before the first block, as --set values do:
    // inside a block they would reach the block's settings only from the next block, and the
    // render would then depend on the block size.
    InputEvents atStart;
    for (const ScoreEvent& e : score.events) {
        clap_id param = 0;
        if (e.kind == ScoreEvent::Kind::Set) {
            const auto found = ids.find(lowered(e.name));
            if (found == ids.end()) {
                error = "line " + std::to_string(e.line) + ": no parameter named '" + e.name + "'";
                return false;
            }
            param = found->second;
        }
        // Seconds become samples by rounding: 0.3 s at 48000 Hz is 14400. A Set that rounds to
        // sample 0 goes into atStart; every other event, even at 0, is scheduled.
        const int64_t sample = std::llround(e.time * options.sampleRate);
        if (sample <= 0 && e.kind == ScoreEvent::Kind::Set)
            atStart.paramValue(0, param, e.value);
        else
            schedule(renderer, e, sample, param);
    }
    {
        claphost::OutputEvents ignored;
        // Flushed after the --set values, so a score setting at time 0 overrides the command line.
        plugin->paramsFlush(atStart, ignored);
    }
    if (options.tempo > 0) {
        claphost::TransportSettings settings;
        settings.tempo = options.tempo;
        // Beats start at 0 and advance with the samples, since transport() advances by default.
        settings.beats = 0;
        settings.tsigNum = options.meterNum;
        settings.tsigDenom = options.meterDenom;
        settings.playing = options.playing;
        renderer.transport(settings);
    }

    // At least 1 and at most block frames, because run() ends with a shorter block when the length
    // is not a multiple of block.
    if (!plugin->activate(options.sampleRate, 1, block)) {
        error = "the plug-in did not activate";
        return false;
    }
    // 8.0 s at 48000 Hz gives 384000 frames.
    const auto total = static_cast<uint64_t>(std::llround(score.end * options.sampleRate));
    const Recording& recording = renderer.run(static_cast<int64_t>(total));
    out = Rendered{};
    out.frames = total;
    out.striker = interleaved(recording.left, recording.right);
    out.cv = interleaved(recording.tach, recording.gate);
    out.notes = recording.notes;
    out.spokeHits = spokeHitsOf(*plugin);
    // Processing is stopped and the plug-in deactivated before saving; a failed save leaves the
    // state empty.
    plugin->stopProcessing();
    plugin->deactivate();
    out.state = plugin->stateSave().value_or(std::vector<uint8_t>{});
    plugin.reset();
    return true;
}

} // namespace trovane::render
