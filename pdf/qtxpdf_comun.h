#pragma once

// Shared pieces of the writer's source files: the encodings of the texts written, number and
// string formatting in the file's own syntax, and the small parsers of the settings.

#include <string>

namespace qtxpdf {

inline constexpr const char* kVersion = "qtxPDF 1.0";
inline constexpr const char* kFinLinea = "\r\n";

// UTF-8 text -> Windows-1252 bytes. A byte that does not start a valid UTF-8 sequence stands for
// itself, so a text that already is Windows-1252 passes unchanged; a character without a code
// becomes '?'.
std::string a1252(const std::string& s);
// UTF-8 text -> PDFDocEncoding bytes, for the document information and outline titles.
std::string aPdfDoc(const std::string& s);

// Appends a length with a fixed number of decimals and a point, never "-0.00".
void ponNum(std::string& d, double v, int decimales = 2);
// Appends a text escaped for a PDF literal string.
void ponEscapado(std::string& d, const std::string& s);
// Escapes a PDF literal string.
std::string escapar(const std::string& s);
// A number in plain decimal (up to 15 significant digits, no exponent, point separator).
std::string plano(double v);
std::string entero(long long v);

std::string minusculas(std::string s);
std::string recortar(const std::string& s);
// Paths may come with Windows separators from the rest of the program.
std::string normalizarRuta(std::string s);
// A whole number or a real, blanks around allowed, nothing else.
bool leerEntero(const std::string& s, long long& v);
bool leerReal(const std::string& s, double& v);

} // namespace qtxpdf
