#pragma once

#include "visage/app/application_editor.h"
#include "visage/app/application_window.h"
#include "visage/app/window.h"
#include "visage/app/window_backend.h"
#include "visage/headless/headless_window.h"
#include "visage/ui.h"
