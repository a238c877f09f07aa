#pragma once

// System utilities.

// The operating-system version code of the desktop table (1 would be the
// oldest system, without high-DPI scaling); always 0 here, so high-DPI
// scaling is on.
int getSystemVersion();

// The primary screen's horizontal logical DPI divided by 96 (1.0 at 96 DPI,
// 1.25 at 120); 1.0 before there is a screen.
float getDpiScale();
