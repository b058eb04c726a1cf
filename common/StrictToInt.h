#pragma once

#include <QString>

#include <stdexcept>

// The failure of a text that is no integer; its message names the text.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& text);
};

// Reads a whole text as a signed 32-bit integer: leading blanks, one optional sign, then
// decimal digits, or hexadecimal digits after "$", "x" or "0x" (x in either case). Anything
// else, an empty text, a trailing character or a value out of range throws ConversionError
// with the message "'<text>' is not a valid integer value".
int strictToInt(const QString& text);
