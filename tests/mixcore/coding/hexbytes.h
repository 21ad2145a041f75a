#pragma once
// Test helpers: bytes from hexadecimal text and back.

#include <QByteArray>
#include <QString>

inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

inline QByteArray ascii(const char* text)
{
    return QByteArray(text);
}

inline std::string toHex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toUpper().toStdString();
}

// n copies of the given hexadecimal bytes.
inline QByteArray repeatHex(const char* text, int n)
{
    return hex(text).repeated(n);
}
