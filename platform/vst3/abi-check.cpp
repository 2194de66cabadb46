// Builds the layout checks into the layer, so any target using it fails to compile on a drift.
#include <vst3/abi-check.h>
