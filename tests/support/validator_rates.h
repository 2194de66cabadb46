#pragma once

// The sample rates the two conformance validators activate a plug-in at, in their order: the
// CLAP tool's varying-rate test and the VST3 validator's process-format test. Either format
// must play at every one of them, and refuse the rates below.

#include <limits>

namespace trovane::testing {

inline constexpr double kClapValidatorRates[] = {8000,      22050,     44100,    48000,  88200,
                                                 96000,     192000,    384000,   768000, 1234.5678,
                                                 12345.678, 45678.901, 123456.78};
inline constexpr double kVst3ValidatorRates[] = {22050,     32000,     44100,     48000,
                                                 88200,     96000,     192000,    384000,
                                                 1234.5678, 12345.678, 123456.78, 1234567.8};
// The lowest rate accepted, the highest any test asks for, and rates that are refused.
inline constexpr double kLowestRate = 1000;
inline constexpr double kHighestRate = 1.6e6;
inline constexpr double kRefusedRates[] = {999.99,
                                           500,
                                           1,
                                           1e-9,
                                           0,
                                           -48000,
                                           std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity()};

} // namespace trovane::testing
