#pragma once

#include "visage/graphics.h"
#include "visage/ui/callback_list.h"
#include "visage/ui/clipboard.h"
#include "visage/ui/event_dispatcher.h"
#include "visage/ui/frame.h"
#include "visage/ui/geometry.h"
#include "visage/ui/key_event.h"
#include "visage/ui/mouse_event.h"
#include "visage/ui/palette.h"
