#include "recording_frame.h"

#include <gtest/gtest.h>
