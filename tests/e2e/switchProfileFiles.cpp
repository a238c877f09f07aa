/*
 * Builds profile XML files as byte arrays from nested text helpers: keyItem and customLed make
 * single elements, profile wraps them with fixed light, function and empty sections into one
 * config element, and fileOf adds the XML declaration and the Parameters root. The public builders
 * only choose counts and sizes. lastKeyReport, holds and holdBInProfile1 then read what the
 * program wrote back through QuorixProcess to tell which profile's table answered key B.
 */
#include "switchProfileFiles.h"

#include <algorithm>

namespace switchProfileFiles {
namespace {

QByteArray keyItem(int code, int operateType, const QByteArray& value)
{
    // Every item has keyChar "K", repeatNum 1 and mode 1; only the key code, operate type and
    // value vary.
    return "      <item keyCode=\"" + QByteArray::number(code) + "\" keyChar=\"K\" operateType=\""
           + QByteArray::number(operateType) + "\" repeatNum=\"1\" mode=\"1\" Value=\"" + value + "\" />\n";
}

// A's switch and B's remap, then `fillers` text items on other keys.
QByteArray keyItems(int profile, int fillers)
{
    // Profile 1 gives A the value "2" and B the usage of X; any other number gives A "1" and B Z,
    // so fullFile's profiles 2 and 3 share the second form.
    QByteArray items = keyItem(kUsageA, 7, profile == 1 ? "2" : "1")
                       + keyItem(kUsageB, 0, QByteArray::number(profile == 1 ? kUsageX : kUsageZ));
    for (int i = 0; i < fillers; ++i)
        items += keyItem(6 + i % 250, 6, QByteArray("typed text ").repeated(8) + QByteArray::number(i));
    return items;
}

QByteArray customLed(int index, int keys)
{
    QByteArray text = "      <customLed index=\"" + QByteArray::number(index) + "\" name=\"Custom\" isUsing=\"UnUsing\" "
                      "usingFlagIndex=\"-1\">\n";
    // Keys are laid out 22 to a row: k=23 lands at indexX 1, indexY 1.
    for (int k = 0; k < keys; ++k)
        text += "        <item keyCode=\"" + QByteArray::number(k) + "\" codeName=\"Key\" indexX=\""
                + QByteArray::number(k / 22) + "\" indexY=\"" + QByteArray::number(k % 22)
                + "\" colorR=\"255\" colorG=\"128\" colorB=\"0\" transparentNum=\"128\" />\n";
    return text + "      </customLed>\n";
}

QByteArray profile(int index, const QByteArray& items, const QByteArray& lights, int keyboardLedType = 2)
{
    // keyboardLedType reaches only light0; light1 is always type 2.
    return "  <config index=\"" + QByteArray::number(index) + "\" name=\"Profile" + QByteArray::number(index)
           + "\" proFileAppName=\"\" proFileAppIco=\"\">\n"
             "    <light0><item ledKeyboardOrSide=\"0\" ledType=\"" + QByteArray::number(keyboardLedType)
           + "\" ledBrightness=\"4\" ledSpeed=\"2\" ledModeR=\"255\" "
             "ledModeG=\"0\" ledModeB=\"0\" ledBgR=\"0\" ledBgG=\"0\" ledBgB=\"0\" ledDirection=\"0\" ledModeType=\"0\" "
             "ledOpenOrClose=\"0\" ledUpdate=\"0\" /></light0>\n"
             "    <light1><item ledKeyboardOrSide=\"1\" ledType=\"2\" ledBrightness=\"4\" ledSpeed=\"2\" ledModeR=\"0\" "
             "ledModeG=\"255\" ledModeB=\"0\" ledBgR=\"0\" ledBgG=\"0\" ledBgB=\"0\" ledDirection=\"0\" "
             "ledModeType=\"0\" ledOpenOrClose=\"0\" ledUpdate=\"0\" /></light1>\n"
             "    <light2 />\n    <customColor />\n    <customLight>\n"
           + lights + "    </customLight>\n    <ribbon />\n    <macro>\n" + items
           + "    </macro>\n    <dpi />\n    <function>\n      <Setting feature1=\"0\" feature2=\"0\" feature3=\"0\" "
             "feature4=\"1\" />\n    </function>\n    <bindMacro />\n  </config>\n";
}

QByteArray fileOf(const QByteArray& profiles)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters>\n" + profiles + "</Parameters>\n";
}

} // namespace

QByteArray defaultFile()
{
    return litFile(2);
}

QByteArray litFile(int keyboardLedType)
{
    // Five custom-light slots: 104 keys, 12 keys, then three empty ones.
    const QByteArray lights = customLed(0, 104) + customLed(1, 12) + customLed(2, 0) + customLed(3, 0) + customLed(4, 0);
    return fileOf(profile(1, keyItems(1, 0), lights, keyboardLedType)
                  + profile(2, keyItems(2, 0), lights, keyboardLedType));
}

QByteArray fullFile()
{
    constexpr int kProfiles = 3;
    QByteArray profiles;
    // Each profile's share of the goal: (4 MiB - 64 KiB) / 3 = 1,376,256 bytes.
    const qint64 perProfile = kSizeGoal / kProfiles;
    for (int p = 1; p <= kProfiles; ++p) {
        const QByteArray items = keyItems(p == 1 ? 1 : 2, 254);
        QByteArray lights;
        int index = 0;
        // A 132-key light is added only while one more still keeps the profile under its share, so
        // each profile ends just below it and all three below kSizeGoal. Every check rebuilds the
        // whole profile text.
        while (profile(p, items, lights).size() + customLed(0, 132).size() < perProfile)
            lights += customLed(index++, 132);
        profiles += profile(p, items, lights);
    }
    return fileOf(profiles);
}

QByteArray damagedFile()
{
    // 9998 fillers plus A and B give 10,000 key items in profile 1, their codes repeating every
    // 250.
    return fileOf(profile(1, keyItems(1, 9998), customLed(0, 104)) + profile(2, keyItems(2, 0), customLed(0, 104)));
}

std::optional<hidsim::Report> lastKeyReport(const QuorixProcess::Reports& all)
{
    std::optional<hidsim::Report> last;
    for (const QuorixProcess::Report& r : all) {
        // Only keyboard 1's reports whose first two bytes are 01 04 count; each match overwrites
        // the last, so the result is the latest one, or empty when there is none.
        if (r.keyboard == 1 && r.written.data[0] == 0x01 && r.written.data[1] == 0x04)
            last = r.written.data;
    }
    return last;
}

bool holds(const hidsim::Report& keyReport, uint8_t usage)
{
    // The six usages follow the modifier and reserved bytes of the payload.
    const auto keys = keyReport.begin() + 8;
    // Searches payload bytes 8 to 13.
    return std::find(keys, keys + 6, usage) != keys + 6;
}

bool holdBInProfile1(QuorixProcess& program, int timeoutMs)
{
    const bool answered = QuorixProcess::waitFor(
        [&] {
            // Each poll is a full press and release of B, so presses made while the program still
            // loads are simply repeated.
            program.control(QStringLiteral("keys 1 00 05"));
            program.control(QStringLiteral("keys 1 00"));
            const QuorixProcess::Reports all = program.written();
            return std::any_of(all.begin(), all.end(), [](const QuorixProcess::Report& r) {
                // This check looks at every report written so far, on any keyboard and with any
                // first byte, so a single earlier answer holding X ends the polling.
                return r.written.data[1] == 0x04 && holds(r.written.data, kUsageX);
            });
        },
        timeoutMs);
    // Then B is pressed without a release, and the latest key report must hold X: B is down in
    // profile 1.
    return answered && program.control(QStringLiteral("keys 1 00 05"))
        && program.waitWritten(
               [](const QuorixProcess::Reports& all) {
                   const auto last = lastKeyReport(all);
                   return last && holds(*last, kUsageX);
               },
               timeoutMs);
}

} // namespace switchProfileFiles
