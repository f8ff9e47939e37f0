/*
 * Converts the writer's UTF-8 texts into the one-byte encodings the file uses, and formats numbers
 * and strings in PDF syntax. One decoder feeds both converters. a1252 produces Windows-1252 for
 * content streams. aPdfDoc produces PDFDocEncoding for titles. Each turns a character that has no
 * byte into '?'. ponNum and plano write numbers with a point and no exponent. leerEntero and
 * leerReal accept a text only when the whole trimmed text is one number. No state is kept between
 * calls.
 */
#include "qtxpdf_comun.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace qtxpdf {

namespace {

// Windows-1252 bytes 0x80..0x9F and the characters they stand for (0 = no character).
constexpr char16_t k1252Altos[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// PDFDocEncoding bytes 0x80..0x9E (the encoding of text strings outside content streams).
constexpr char16_t kPdfDocAltos[31] = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A, 0x2212,
    0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141,
    0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E};

// Decodes the UTF-8 character at p[i] and moves i past it. A byte that does not start a valid
// sequence stands for itself (crudo), so a text that already is Windows-1252 passes unchanged.
unsigned decodificar(const unsigned char* p, std::size_t n, std::size_t& i, bool& crudo) {
    // Lead bytes C2..DF, E0..EF and F0..F4 set the sequence length and keep the lead's payload
    // bits. Any other byte leaves largo at 0 and is never decoded. Example: C3 A9 gives (0x03 <<
    // 6) | 0x29 = 0xE9.
    const unsigned c = p[i];
    std::size_t largo = 0;
    unsigned cp = 0;
    if (c >= 0xC2 && c <= 0xDF)
        largo = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        largo = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        largo = 4, cp = c & 0x07;
    // A sequence is refused whole if it is cut off by the end of the text or has a byte that is
    // not 10xxxxxx. Then only the lead byte is consumed, so a Windows-1252 0xE9 before 'x' comes
    // back as 0xE9 with crudo set. ASCII also ends there, with crudo false.
    bool valido = largo > 0 && i + largo <= n;
    for (std::size_t j = 1; valido && j < largo; ++j) {
        if ((p[i + j] & 0xC0) != 0x80)
            valido = false;
        else
            cp = (cp << 6) | (p[i + j] & 0x3F);
    }
    if (!valido) {
        crudo = c >= 0x80;
        ++i;
        return c;
    }
    crudo = false;
    i += largo;
    return cp;
}

template <typename F> void porCaracter(const std::string& s, F&& f) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        bool crudo = false;
        const unsigned cp = decodificar(p, n, i, crudo);
        f(cp, crudo);
    }
}

// The Windows-1252 byte of a character; '?' when it has none.
char caracter1252(unsigned cp, bool crudo) {
    // Raw bytes already are Windows-1252, and ASCII and 0xA0..0xFF keep their codes, so only the
    // rest are looked up. The character at index k becomes byte 0x80 + k. The zero entries cannot
    // match, because cp is at least 0x80 here.
    if (crudo || cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (int k = 0; k < 32; ++k)
        if (k1252Altos[k] == cp)
            return static_cast<char>(0x80 + k);
    return '?';
}

} // namespace

std::string a1252(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n && p[i] < 0x80)
        ++i;
    if (i == n)
        return s;
    // Never longer than the UTF-8 text: written in place, then cut to size.
    std::string r(s, 0, i);
    r.resize(n);
    std::size_t j = i;
    while (i < n) {
        if (p[i] < 0x80) {
            r[j++] = static_cast<char>(p[i++]);
            continue;
        }
        bool crudo = false;
        const unsigned cp = decodificar(p, n, i, crudo);
        r[j++] = caracter1252(cp, crudo);
    }
    r.resize(j);
    return r;
}

std::string aPdfDoc(const std::string& s) {
    std::string r;
    porCaracter(s, [&](unsigned cp, bool crudo) {
        // A raw byte is first turned into its Windows-1252 character, so both inputs meet as code
        // points. Bytes from 0xA0 stay as they are, and a zero table entry gives '?'.
        if (crudo && cp >= 0x80) { // a raw Windows-1252 byte
            cp = cp >= 0xA0 ? cp : (k1252Altos[cp - 0x80] ? k1252Altos[cp - 0x80] : '?');
        }
        // The euro takes byte 0xA0, so a no-break space, which would need the same byte, is
        // written as a plain space.
        if (cp == 0x20AC) {
            r += static_cast<char>(0xA0);
            return;
        }
        if (cp == 0xA0) {
            r += ' ';
            return;
        }
        if (cp < 0x80 || (cp > 0xA0 && cp <= 0xFF)) {
            r += static_cast<char>(cp);
            return;
        }
        for (int i = 0; i < 31; ++i)
            if (kPdfDocAltos[i] == cp) {
                r += static_cast<char>(0x80 + i);
                return;
            }
        r += '?';
    });
    return r;
}

void ponNum(std::string& d, double v, int decimales) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimales);
    if (ec != std::errc()) {
        d += '0';
        return;
    }
    const char* ini = buf;
    // to_chars keeps the sign of a value that rounds to zero. For example, -0.001 with 2 decimals
    // gives "-0.00"; its rest is only '0' and '.', so the '-' is skipped.
    if (*ini == '-' && std::all_of(buf + 1, p, [](char c) { return c == '0' || c == '.'; }))
        ++ini;
    d.append(ini, static_cast<std::size_t>(p - ini));
}

void ponEscapado(std::string& d, const std::string& s) {
    std::size_t desde = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\' || c == '(' || c == ')') {
            d.append(s, desde, i - desde);
            d += '\\';
            desde = i;
        }
    }
    d.append(s, desde, std::string::npos);
}

std::string escapar(const std::string& s) {
    std::string r;
    r.reserve(s.size() + 8);
    ponEscapado(r, s);
    return r;
}

std::string plano(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    // %.15g uses an exponent for very small or large values. In that case the fixed form is used
    // instead, with trailing zeros and a bare point cut: 0.00001 gives "0.000010000000000" and
    // then "0.00001".
    if (std::strchr(buf, 'e')) {
        std::snprintf(buf, sizeof buf, "%.15f", v);
        std::string s = buf;
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    }
    return buf;
}

std::string entero(long long v) {
    return std::to_string(v);
}

std::string minusculas(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string recortar(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    const auto b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

std::string normalizarRuta(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}
bool leerEntero(const std::string& s, long long& v) {
    const std::string t = recortar(s);
    if (t.empty())
        return false;
    const char* ini = t.data();
    // from_chars takes no '+', so it is skipped here. The parse must also reach the end, so "12a"
    // is refused.
    if (*ini == '+')
        ++ini;
    auto [p, ec] = std::from_chars(ini, t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size();
}

bool leerReal(const std::string& s, double& v) {
    const std::string t = recortar(s);
    if (t.empty())
        return false;
    // Here a leading '+' is refused. A comma is not a decimal point: "2,5" stops at the comma and
    // fails.
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size();
}

} // namespace qtxpdf
