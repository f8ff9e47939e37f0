/*
 * Converts between Windows-1252 bytes and QString. Bytes below 0x80 and from 0xA0 up equal their
 * Unicode code points, so only 0x80..0x9F go through the table. codificar reverses the table with
 * a linear search and writes '?' when nothing matches. decodificarUtf8O1252 tries strict UTF-8
 * first and falls back to decodificar.
 */
#include "texto1252.h"

#include <QStringDecoder>

namespace {
// 0x80..0x9F; 0 marks the five unassigned codes, which map to the C1 control of the same value.
constexpr char16_t tabla80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

QString Texto1252::decodificar(const QByteArray& bytes) {
    QString s;
    s.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // A zero slot keeps the byte's own value, so decoding never fails and always yields one
        // character per byte.
        if (b >= 0x80 && b < 0xA0 && tabla80[b - 0x80] != 0)
            s.append(QChar(tabla80[b - 0x80]));
        else
            s.append(QChar(b));
    }
    return s;
}

QByteArray Texto1252::codificar(const QString& texto) {
    QByteArray r;
    r.reserve(texto.size());
    for (QChar ch : texto) {
        const char16_t u = ch.unicode();
        // U+00E9 becomes the byte 0xE9. Each UTF-16 unit is handled on its own, so a character
        // outside the Basic Multilingual Plane yields two bytes.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r.append(static_cast<char>(u));
            continue;
        }
        char sal = '?';
        for (int i = 0; i < 32; ++i)
            if (tabla80[i] == u && u != 0) {
                sal = static_cast<char>(0x80 + i);
                break;
            }
        r.append(sal);
    }
    return r;
}

QString Texto1252::decodificarUtf8O1252(const QByteArray& bytes) {
    QByteArray b = bytes;
    // The BOM is removed before both decodings, so the fallback never sees it either.
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    // Because the decoder is stateless, an incomplete sequence at the end is not held back waiting
    // for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(b);
    if (!utf8.hasError())
        return s;
    return decodificar(b);
}
