#pragma once
// Profile files for the end-to-end switch runs, built as text: in every file
// key A switches to the other profile and key B is remapped, to X in profile 1
// and to Z in profile 2, so an answer tells which profile's table answered it.
//   default - two profiles as the program makes them, small custom lights;
//   full    - a legal file near the 4 MiB limit: three profiles, each with
//             256 key items and custom-light data;
//   damaged - 10,000 key items in the first profile.
// Also what runs on them share: B held with profile 1's answer.

#include "quorixProcess.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace switchProfileFiles {

constexpr uint8_t kUsageA = 0x04, kUsageB = 0x05, kUsageX = 0x1B, kUsageZ = 0x1D;
constexpr qint64 kSizeGoal = 4 * 1024 * 1024 - 64 * 1024; // near the cap, under it

QByteArray defaultFile();
// As default, with both profiles' keyboard light of that type (which
// ProfileConfig.ini must name for a switch to send it).
QByteArray litFile(int keyboardLedType);
QByteArray fullFile();
QByteArray damagedFile();

// The last key-state report written to keyboard 1.
std::optional<hidsim::Report> lastKeyReport(const QuorixProcess::Reports& all);
bool holds(const hidsim::Report& keyReport, uint8_t usage);
// Presses and lets go of B until profile 1's table answers it (the program
// may still be loading), then presses B and waits until X is down: B is held.
bool holdBInProfile1(QuorixProcess& program, int timeoutMs);

} // namespace switchProfileFiles
