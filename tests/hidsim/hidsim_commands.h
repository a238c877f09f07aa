#pragma once
// Text forms of the simulated keyboards and of the commands that drive them,
// used by the preload build (environment and control FIFO, see README.md).

#include "hidsim.h"

#include <string>
#include <vector>

namespace hidsim {

// Keyboards separated by ';', fields "key=value" separated by '|', e.g.
// "model=Board26|serial=0123...|game=1;model=Board22". Returns false and sets
// `error` on an unknown key or a bad number; `out` then holds nothing.
bool parseKeyboards(const std::string& text, std::vector<KeyboardConfig>* out, std::string* error);

// Runs one control line ("keys 1 02 04 05", "report 1 01 06 00 00 00 03 01",
// "unplug 1", "plug 1", "game 1 1", "add model=Board22"). Returns false and
// sets `error` when the line is not understood or names no keyboard.
bool runCommand(const std::string& line, std::string* error);

} // namespace hidsim
