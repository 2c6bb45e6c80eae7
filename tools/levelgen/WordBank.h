#pragma once

// The puzzle rules live in the library the game shares with this tool.
#include "wordgen/WordBank.h"
