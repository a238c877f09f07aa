/*
 * Converts between the text forms the preload build uses and simulator calls. parseKeyboards turns
 * "key=value" fields into KeyboardConfig entries, and runCommand parses one control line into the
 * matching hidsim call. writtenLine and parseWrittenLine turn a Written record into one line and
 * back. WrittenLines and ReadLines switch process-wide collection on while they live, and format
 * what takeWritten and takeReads hand out.
 */
#include "hidsim_commands.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace hidsim {

namespace {

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    // getline gives no part for empty text or a trailing separator, but an empty one between two
    // separators: "a;;b" yields "a", "", "b".
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// A whole number within [0, max] in the given base.
bool number(const std::string& text, int base, unsigned long max, unsigned long* value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, base);
    // strtoul would wrap "-1" to a huge value, hence the explicit '-' test; *end rejects trailing
    // junk ("12x"), and an overflowing text returns ULONG_MAX, which exceeds every max used here.
    if (*end != '\0' || text[0] == '-' || v > max)
        return false;
    *value = v;
    return true;
}

std::wstring widen(const std::string& s)
{
    // Each char becomes one wide character as it is; no multibyte decoding is done.
    return std::wstring(s.begin(), s.end());
}

bool setField(KeyboardConfig& c, const std::string& key, const std::string& value)
{
    unsigned long v = 0;
    // A numeric key whose value fails number() drops to the final else, so a bad number is
    // reported like an unknown key; "model=Board22" gives "x,y,Board22,z".
    if (key == "model")
        c.firmwareText = "x,y," + value + ",z";
    else if (key == "firmware")
        c.firmwareText = value;
    else if (key == "date")
        c.buildDate = value;
    else if (key == "serial")
        c.serialNumber = value;
    else if (key == "path")
        c.path = value;
    else if (key == "manufacturer")
        c.manufacturer = widen(value);
    else if (key == "product")
        c.product = widen(value);
    else if (key == "openerror")
        c.openError = value;
    else if (key == "game" && number(value, 10, 0xFF, &v))
        c.gameMode = uint8_t(v);
    else if (key == "vid" && number(value, 16, 0xFFFF, &v))
        c.vendorId = uint16_t(v);
    else if (key == "pid" && number(value, 16, 0xFFFF, &v))
        c.productId = uint16_t(v);
    else if (key == "iface" && number(value, 10, 255, &v))
        c.interfaceNumber = int(v);
    else if (key == "extra" && number(value, 10, 1, &v))
        c.extraInterfaces = v != 0;
    else
        return false;
    return true;
}

bool keyboardId(const std::string& text, int* id)
{
    unsigned long v = 0;
    if (!number(text, 10, 1000000, &v))
        return false;
    *id = int(v);
    // An id names a keyboard only when path() gives non-empty text for it.
    return !path(*id).empty();
}

} // namespace

bool parseKeyboards(const std::string& text, std::vector<KeyboardConfig>* out, std::string* error)
{
    std::vector<KeyboardConfig> list;
    for (const std::string& entry : split(text, ';')) {
        // Empty entries are skipped, so a trailing ';' is accepted and empty text yields an empty
        // list with true.
        if (entry.empty())
            continue;
        KeyboardConfig config;
        for (const std::string& field : split(entry, '|')) {
            size_t eq = field.find('=');
            // The key ends at the first '=', so a value may itself hold '='.
            if (eq == std::string::npos || !setField(config, field.substr(0, eq), field.substr(eq + 1))) {
                *error = "bad keyboard field \"" + field + "\"";
                return false;
            }
        }
        list.push_back(config);
    }
    *out = list;
    return true;
}

bool runCommand(const std::string& line, std::string* error)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;

    if (verb == "add") {
        // The rest of the line is one keyboard; its texts may hold blanks.
        std::string rest;
        // std::ws drops the blanks after the verb; blanks inside the texts stay.
        std::getline(in >> std::ws, rest);
        std::vector<KeyboardConfig> list;
        if (!parseKeyboards(rest, &list, error))
            return false;
        // Rejects both "add" with no keyboard and "add a;b" with two.
        if (list.size() != 1) {
            *error = "add takes one keyboard";
            return false;
        }
        addKeyboard(list.front());
        return true;
    }

    std::vector<std::string> args;
    for (std::string a; in >> a;)
        args.push_back(a);
    int id = 0;
    if (args.empty() || !keyboardId(args[0], &id)) {
        *error = "no such keyboard in \"" + line + "\"";
        return false;
    }
    std::vector<uint8_t> bytes;
    // Every argument after the id is parsed as a hex byte before the verb is checked, so a bad
    // byte is reported even for an unknown verb.
    for (size_t i = 1; i < args.size(); ++i) {
        unsigned long b = 0;
        if (!number(args[i], 16, 0xFF, &b)) {
            *error = "bad byte \"" + args[i] + "\"";
            return false;
        }
        bytes.push_back(uint8_t(b));
    }

    // First byte is the modifiers, then up to six usages: "keys 1 02 04 05" injects modifiers 0x02
    // with usages 0x04 and 0x05.
    if (verb == "keys" && !bytes.empty() && bytes.size() <= 7) {
        injectKeys(id, bytes[0], std::vector<uint8_t>(bytes.begin() + 1, bytes.end()));
    } else if (verb == "report" && !bytes.empty() && bytes.size() <= 64) {
        // Zero-filled, so bytes not given are 0.
        Report r{};
        std::copy(bytes.begin(), bytes.end(), r.begin());
        inject(id, r);
    } else if (verb == "game" && bytes.size() == 1) {
        setGameMode(id, bytes[0]);
    } else if (verb == "unplug" && bytes.empty()) {
        unplug(id);
    } else if (verb == "plug" && bytes.empty()) {
        plug(id);
    } else if (verb == "interrupt" && bytes.size() == 1) {
        // The single byte is the handle number, in hex; one read is interrupted.
        interruptReads(id, bytes[0]);
    } else {
        *error = "bad command \"" + line + "\"";
        return false;
    }
    return true;
}

std::string writtenLine(int id, const Written& written)
{
    static const char digits[] = "0123456789abcdef";
    std::string line = std::to_string(id) + ' ' + std::to_string(written.handle) + ' ' +
                       std::to_string(written.timeNs) + ' ';
    for (uint8_t b : written.data) {
        line += digits[b >> 4];
        // High nibble first in lower case: 0x4A becomes "4a", 64 bytes make 128 digits.
        line += digits[b & 0x0F];
    }
    line += '\n';
    return line;
}

bool parseWrittenLine(const std::string& line, int* id, Written* written)
{
    std::istringstream in(line);
    std::string idText, handleText, timeText, hex, rest;
    // Exactly four tokens; any fifth token, or a hex field not 128 digits long, fails.
    if (!(in >> idText >> handleText >> timeText >> hex) || (in >> rest) || hex.size() != 2 * written->data.size())
        return false;
    unsigned long idValue = 0, handleValue = 0;
    if (!number(idText, 10, 1000000, &idValue) || !number(handleText, 10, 1000000, &handleValue) ||
        timeText.find_first_not_of("0123456789") != std::string::npos ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    Written w{};
    w.timeNs = std::strtoull(timeText.c_str(), nullptr, 10);
    w.handle = int(handleValue);
    for (size_t i = 0; i < w.data.size(); ++i) {
        unsigned long b = 0;
        // Each two-digit pair is converted on its own, so upper-case digits are read too.
        if (!number(hex.substr(2 * i, 2), 16, 0xFF, &b))
            return false;
        w.data[i] = uint8_t(b);
    }
    *id = int(idValue);
    *written = w;
    return true;
}

WrittenLines::WrittenLines()
{
    // The switch is process-wide: destroying any instance turns collection off for all.
    collectWritten(true);
}

WrittenLines::~WrittenLines()
{
    collectWritten(false);
}

std::string WrittenLines::takeNew()
{
    std::string text;
    for (const WrittenTo& w : takeWritten())
        text += writtenLine(w.keyboard, w.written);
    return text;
}

ReadLines::ReadLines()
{
    collectReads(true);
}

ReadLines::~ReadLines()
{
    collectReads(false);
}

std::string ReadLines::takeNew()
{
    std::string text;
    for (const ReadOf& r : takeReads())
        text += writtenLine(r.keyboard, Written{r.readNs, r.data, r.handle});
    return text;
}

} // namespace hidsim
