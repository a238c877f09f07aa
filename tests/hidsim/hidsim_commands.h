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

// One line of the record of written reports (HIDSIM_WRITTEN):
// "<id> <handle> <monotonic ns> <128 hex digits>\n".
std::string writtenLine(int id, const Written& written);
// Reads a line made by writtenLine, with or without its line end.
bool parseWrittenLine(const std::string& line, int* id, Written* written);

// Collects the reports written to any keyboard while it lives (one at a
// time per process) and hands out those written since its last call, as
// lines ordered by time.
class WrittenLines
{
public:
    WrittenLines();
    ~WrittenLines();
    WrittenLines(const WrittenLines&) = delete;
    WrittenLines& operator=(const WrittenLines&) = delete;

    std::string takeNew();
};

// The same for the input reports the reads hand out (HIDSIM_READ): lines as
// writtenLine makes them, with the time of the read, in the order read.
class ReadLines
{
public:
    ReadLines();
    ~ReadLines();
    ReadLines(const ReadLines&) = delete;
    ReadLines& operator=(const ReadLines&) = delete;

    std::string takeNew();
};

} // namespace hidsim
