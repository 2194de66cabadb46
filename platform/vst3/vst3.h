#pragma once

// Every declaration of our VST3 binary interface.

#include <vst3/base.h>
#include <vst3/component.h>
#include <vst3/controller.h>
#include <vst3/events.h>
#include <vst3/factory.h>
#include <vst3/host.h>
#include <vst3/processor.h>
#include <vst3/view.h>
