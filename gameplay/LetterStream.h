#pragma once

// A tile's message stream is the engine's plain event stream.
#include "engine/reactive/Subject.h"
