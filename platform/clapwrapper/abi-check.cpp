// Builds the as-VST3 record checks into the layer, so any target using it fails to compile on a
// drift.
#include <clapwrapper/abi-check.h>
