#pragma once

// One score rendered twice: through the VST3 library by our VST3 test host, and through the
// CLAP library by our CLAP test host, block by block with the same block sizes, notes,
// parameter values, MIDI controllers and transport.

#include "fixture.h"

#include <cmath>
#include <optional>
#include <vector>

namespace trovane::vst3test {

struct ScoreItem {
    enum Kind { NoteOn, NoteOff, Param, Controller };
    Kind kind;
    int64_t sample; // from the start of the render
    int32 number;   // key, parameter id or controller number
    double value;   // velocity, plain parameter value or controller value 0..127
};

struct Render {
    std::vector<std::vector<float>> channels; // main L, R, then CV L, R
    struct Note {
        int64_t sample;
        bool on;
        int32 key;
        float velocity;
        bool operator==(const Note&) const = default;
    };
    std::vector<Note> notes;
};

struct Transport {
    double tempo = 120;
    int32 numerator = 4;
    int32 denominator = 4;
};

class ScoreRig {
public:
    // The VST3 instance is activated for at most activatedMax frames a block (and may get
    // longer blocks); the CLAP instance for the longest block.
    ScoreRig(Instance& vst3, std::vector<int32> blockSizes, std::optional<Transport> transport = {},
             int32 activatedMax = kMaxBlock)
        : _vst3(vst3), _blocks(std::move(blockSizes)), _transport(transport),
          _activatedMax(activatedMax) {}

    Render renderVst3(const std::vector<ScoreItem>& score);
    Render renderClap(const std::vector<ScoreItem>& score);

    static constexpr double kRate = 48000;
    static constexpr int32 kMaxBlock = 1024;

private:
    Instance& _vst3;
    std::vector<int32> _blocks;
    std::optional<Transport> _transport;
    int32 _activatedMax;
};

// The MIDI-controller parameter of channel 0 for a controller number.
inline Vst::ParamID controllerParam(Instance& in, int16 controller) {
    Vst::ParamID id = Vst::kNoParamId;
    in.as<Vst::IMidiMapping>()->getMidiControllerAssignment(0, 0, controller, id);
    return id;
}

} // namespace trovane::vst3test
