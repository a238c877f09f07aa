#pragma once
// Profile files for the end-to-end switch runs, built as text: in every file
// key A switches to the other profile and key B is remapped, to X in profile 1
// and to Z in profile 2, so an answer tells which profile's table answered it.
//   default - two profiles as the program makes them, small custom lights;
//   full    - a legal file near the 4 MiB limit: three profiles, each with
//             256 key items and custom-light data;
//   damaged - 10,000 key items in the first profile.

#include <QByteArray>

#include <cstdint>

namespace switchProfileFiles {

constexpr uint8_t kUsageA = 0x04, kUsageB = 0x05, kUsageX = 0x1B, kUsageZ = 0x1D;
constexpr qint64 kSizeGoal = 4 * 1024 * 1024 - 64 * 1024; // near the cap, under it

QByteArray defaultFile();
QByteArray fullFile();
QByteArray damagedFile();

} // namespace switchProfileFiles
