#pragma once
// One supported keyboard found by the enumeration. Passed by value, and in
// lists through signals, so it is a plain record of fixed-size text fields.

#include <QList>
#include <QMetaType>

#include <cstddef>
#include <cstdint>
#include <cstring>

struct hidStructInfo {
    int32_t vendorId = 0;
    int32_t productId = 0;
    char path[256] = {};          // the HID device path as the HID library gives it
    char manufacturer[64] = {};   // Latin-1
    char product[64] = {};        // Latin-1
    char hidName[128] = {};       // the model name read from the keyboard, Latin-1
};

// Fills a text field: a longer text is cut to the field's size minus one, a
// missing one leaves the field empty, and the field always ends in NUL.
template <std::size_t N>
inline void copyHidField(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    if (!text)
        return;
    std::memcpy(field, text, strnlen(text, N - 1));
}

Q_DECLARE_METATYPE(hidStructInfo)
