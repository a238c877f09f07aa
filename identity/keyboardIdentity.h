// The keyboards' USB identity, written once: the transport, the device page,
// the hot-plug filter, the simulated keyboard, the tests and the benchmarks
// all take it from here, and the build reads it to write the udev rule
// (identity/udevRule.cmake), so no copy can drift from another.
// Header-only and free of Qt, so that every layer, platform included, may use it.
#pragma once

namespace keyboardIdentity {

constexpr int vendorId = 0x0416;
constexpr int productId = 0xB23C;
constexpr int vendorInterfaceNumber = 2;

// Text forms: device names carry the ids as four hex digits (in either case),
// and a desktop system's device path names the vendor interface by this mark.
// The build reads the two id texts by their form `name[] = "text";`, and
// vendorInterfaceNumber by its form `name = decimal;`, to write the udev rule:
// keep each on one line.
constexpr char vendorIdText[] = "0416";
constexpr char productIdText[] = "B23C";
constexpr char vendorInterfacePathMark[] = "mi_02";

namespace detail {

constexpr int hexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0'
        : c >= 'A' && c <= 'F'  ? c - 'A' + 10
        : c >= 'a' && c <= 'f'  ? c - 'a' + 10
                                : -1;
}

// True when text is exactly four hex digits spelling value.
constexpr bool spellsHex4(const char* text, int value)
{
    int parsed = 0;
    for (int i = 0; i < 4; ++i) {
        if (hexDigit(text[i]) < 0)
            return false;
        parsed = parsed * 16 + hexDigit(text[i]);
    }
    return text[4] == '\0' && parsed == value;
}

}  // namespace detail

static_assert(detail::spellsHex4(vendorIdText, vendorId), "vendorIdText must spell vendorId");
static_assert(detail::spellsHex4(productIdText, productId), "productIdText must spell productId");
static_assert(sizeof(vendorInterfacePathMark) == 6 && vendorInterfacePathMark[3] == '0'
                  && vendorInterfacePathMark[4] == '0' + vendorInterfaceNumber,
              "vendorInterfacePathMark must name vendorInterfaceNumber");

}  // namespace keyboardIdentity
