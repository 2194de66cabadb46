#pragma once

#include "visage/app/application_editor.h"
#include "visage/app/application_window.h"
#include "visage/headless/headless_window.h"
#include "visage/ui.h"
#include "visage/windowing/window.h"
#include "visage/windowing/window_backend.h"
