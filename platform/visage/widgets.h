#pragma once

#include "visage/ui.h"
#include "visage/widgets/text_editor.h"
