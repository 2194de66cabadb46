/*
 * Renders one score through both plug-in formats so that their outputs can be compared. renderVst3
 * drives the shared Instance, and renderClap drives a CLAP instance loaded fresh for each call.
 * Both cut the timeline into the same _blocks, send every ScoreItem in the block that holds its
 * sample at its offset from the block start, and set the transport at each block start. They
 * append the four output channels and the outgoing notes, stamped with absolute sample times, to a
 * Render. If either side cannot be prepared, the Render comes back with four empty channels and no
 * notes.
 */
#include "score_rig.h"

#include <algorithm>

namespace trovane::vst3test {
namespace {

// Samples to seconds, then to beats: at 120 per minute, sample 48000 is 1 s, which is 2 beats.
double beatsAt(int64_t sample, double tempo) {
    return static_cast<double>(sample) / ScoreRig::kRate * tempo / 60.0;
}

} // namespace

Render ScoreRig::renderVst3(const std::vector<ScoreItem>& score) {
    Render r;
    r.channels.assign(4, {});
    // _blocks must not be empty, because max_element would then return end and dereferencing it is
    // undefined.
    const int32 longest = *std::max_element(_blocks.begin(), _blocks.end());
    // The VST3 side is set up for _activatedMax frames a block but can still be handed longer
    // blocks, as the header describes.
    if (!_vst3.prepare(kRate, _activatedMax, longest)) return r;
    int64_t start = 0;
    for (int32 frames : _blocks) {
        for (const ScoreItem& item : score) {
            // Each block takes the half-open range [start, start + frames). With blocks of 256 and
            // 256, an item at sample 300 goes to the second block at offset 44. A zero-frame block
            // takes nothing, and items past the last block are never sent.
            if (item.sample < start || item.sample >= start + frames) continue;
            const auto offset = static_cast<int32>(item.sample - start);
            switch (item.kind) {
            case ScoreItem::NoteOn:
                _vst3.inEvents().noteOn(offset, static_cast<int16>(item.number),
                                        static_cast<float>(item.value));
                break;
            case ScoreItem::NoteOff:
                _vst3.inEvents().noteOff(offset, static_cast<int16>(item.number));
                break;
            case ScoreItem::Param:
                // The score holds plain values, so the controller converts each one to the
                // normalised value that VST3 parameter changes carry.
                _vst3.inChanges().add(static_cast<Vst::ParamID>(item.number), offset,
                                      _vst3.controller()->plainParamToNormalized(
                                          static_cast<Vst::ParamID>(item.number), item.value));
                break;
            case ScoreItem::Controller:
                // The controller number is mapped through IMidiMapping on channel 0 to the layer's
                // parameter, and its 0..127 value is scaled to 0..1.
                _vst3.inChanges().add(controllerParam(_vst3, static_cast<int16>(item.number)),
                                      offset, item.value / 127.0);
                break;
            }
        }
        // The context is rebuilt from zero every block, so only the listed fields are set. Without
        // a transport, _vst3.context keeps whatever it held before.
        if (_transport) {
            Vst::ProcessContext c{};
            c.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid |
                      Vst::ProcessContext::kTimeSigValid |
                      Vst::ProcessContext::kProjectTimeMusicValid;
            c.sampleRate = kRate;
            c.projectTimeSamples = start;
            c.projectTimeMusic = beatsAt(start, _transport->tempo);
            c.tempo = _transport->tempo;
            c.timeSigNumerator = _transport->numerator;
            c.timeSigDenominator = _transport->denominator;
            _vst3.context = c;
        }
        _vst3.process(frames);
        // Channels 0 and 1 come from bus 0 (main L, R) and channels 2 and 3 from bus 1 (CV L, R).
        for (int32 ch = 0; ch < 4; ++ch) {
            const float* out = _vst3.output(ch / 2, ch % 2);
            r.channels[static_cast<std::size_t>(ch)].insert(
                r.channels[static_cast<std::size_t>(ch)].end(), out, out + frames);
        }
        // Any event that is not a note-on is read through its noteOff member.
        for (const Vst::Event& e : _vst3.outEvents().events()) {
            const bool on = e.type == Vst::Event::kNoteOnEvent;
            r.notes.push_back({start + e.sampleOffset, on, on ? e.noteOn.pitch : e.noteOff.pitch,
                               on ? e.noteOn.velocity : e.noteOff.velocity});
        }
        start += frames;
    }
    return r;
}

Render ScoreRig::renderClap(const std::vector<ScoreItem>& score) {
    Render r;
    r.channels.assign(4, {});
    claphost::Host host;
    auto lib = claphost::PluginLibrary::load(TROVANE_CLAP_PATH);
    auto plugin = lib.create(host, kPluginId);
    const auto longest = static_cast<uint32_t>(*std::max_element(_blocks.begin(), _blocks.end()));
    // Activation allows blocks of 1 up to the longest block; if the plug-in is missing or
    // activation fails, the empty Render is returned.
    if (!plugin || !plugin->activate(kRate, 1, longest)) return r;
    int64_t start = 0;
    for (int32 frames : _blocks) {
        // A fresh event list is built for each block, so nothing carries over from one block to
        // the next.
        claphost::InputEvents in;
        for (const ScoreItem& item : score) {
            if (item.sample < start || item.sample >= start + frames) continue;
            const auto t = static_cast<uint32_t>(item.sample - start);
            switch (item.kind) {
            case ScoreItem::NoteOn:
                // A VST3 velocity is a float.
                in.noteOn(t, static_cast<int16_t>(item.number), static_cast<float>(item.value));
                break;
            case ScoreItem::NoteOff:
                in.noteOff(t, static_cast<int16_t>(item.number));
                break;
            case ScoreItem::Param:
                // The plain value the VST3 side arrives at through its normalised one.
                in.paramValue(t, static_cast<clap_id>(item.number),
                              _vst3.controller()->normalizedParamToPlain(
                                  static_cast<Vst::ParamID>(item.number),
                                  _vst3.controller()->plainParamToNormalized(
                                      static_cast<Vst::ParamID>(item.number), item.value)));
                break;
            case ScoreItem::Controller:
                // A raw MIDI control change on channel 0 (status 0xB0). The value is truncated to
                // a byte, while the VST3 side receives value / 127.
                in.midi(t, 0xB0, static_cast<uint8_t>(item.number),
                        static_cast<uint8_t>(item.value));
                break;
            }
        }
        // The items arrive in score order, not time order, and CLAP requires the events of a block
        // to be sorted by time.
        in.sortByTime();
        if (_transport) {
            claphost::TransportSettings s;
            s.tempo = _transport->tempo;
            s.beats = beatsAt(start, _transport->tempo);
            s.tsigNum = static_cast<uint16_t>(_transport->numerator);
            s.tsigDenom = static_cast<uint16_t>(_transport->denominator);
            s.playing = true;
            plugin->setTransport(claphost::makeTransport(s));
        }
        plugin->process(static_cast<uint32_t>(frames), in);
        for (uint32_t ch = 0; ch < 4; ++ch) {
            const float* out = plugin->outputs().channel(ch / 2, ch % 2);
            r.channels[ch].insert(r.channels[ch].end(), out, out + frames);
        }
        // Only note-on and note-off events are kept, and their velocity is narrowed from double to
        // float to match the VST3 notes.
        for (const clap_event_note& n : plugin->output().notes())
            if (n.header.type == CLAP_EVENT_NOTE_ON || n.header.type == CLAP_EVENT_NOTE_OFF)
                r.notes.push_back({start + n.header.time, n.header.type == CLAP_EVENT_NOTE_ON,
                                   n.key, static_cast<float>(n.velocity)});
        start += frames;
    }
    // The plug-in and its library are released when they go out of scope at return.
    plugin->deactivate();
    return r;
}

} // namespace trovane::vst3test
