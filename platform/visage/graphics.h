#pragma once

#include "visage/graphics/canvas.h"
#include "visage/graphics/color.h"
#include "visage/graphics/dimension.h"
#include "visage/graphics/font.h"
#include "visage/graphics/pixel_buffer.h"
#include "visage/graphics/svg.h"
#include "visage/graphics/text_string.h"
