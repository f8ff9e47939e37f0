// qtxPDF, text and cells: colours, alignment and borders, positioned text and text cells with
// their line breaks.

#include "qtxpdf.h"
#include "qtxpdf_comun.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace qtxpdf;

std::string qtxPDF::colorDesde(int r, int g, int b, const char* op) const {
    // Each channel is divided by 255 and written with three decimals, so 128 becomes 0.502.
    return num(r / 255.0, 3) + " " + num(g / 255.0, 3) + " " + num(b / 255.0, 3) + " " + op;
}

std::string qtxPDF::colorTexto(const std::string& g, const char* op, const char* tema,
                               const char* primera, const char* segunda) {
    // A string that is empty or lacks the leading '#' warns and yields black.
    if (g.empty() || g[0] != '#') {
        avisarValor(tema, primera, g, segunda);
        return colorDesde(0, 0, 0, op);
    }
    // Longer strings keep their last six hex digits, and shorter ones are left-padded with zeros:
    // "#FFF" becomes "000FFF", giving red 0, green 15 and blue 255.
    std::string hex = g.size() > 7 ? g.substr(g.size() - 6) : g.substr(1);
    hex.insert(0, 6 - hex.size(), '0');
    auto par = [&](int i) {
        int v = 0;
        // from_chars leaves v at 0 when the pair is not hex, so a bad digit pair reads as 0.
        std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
        return v;
    };
    return colorDesde(par(0), par(2), par(4), op);
}

void qtxPDF::PDFSetTextColor(int rojo, int verde, int azul) {
    m_colorTexto = colorDesde(rojo, verde, azul, "rg");
}
void qtxPDF::PDFSetTextColor(const std::string& gColor) {
    m_colorTexto =
        colorTexto(gColor, "rg", "Text Color ", "Invalid HTMl color set", "Set color to  black.");
}
void qtxPDF::PDFSetTextColor(long gColor) {
    // Red comes from the lowest byte, green from the next and blue from the third, so 0xFF0000 is
    // blue and 16777215 is white.
    PDFSetTextColor(gColor & 0xFF, (gColor >> 8) & 0xFF, (gColor >> 16) & 0xFF);
}
void qtxPDF::PDFSetLineColor(int rojo, int verde, int azul) {
    m_colorLinea = colorDesde(rojo, verde, azul, "RG");
}
void qtxPDF::PDFSetLineColor(const std::string& gColor) {
    m_colorLinea = colorTexto(gColor, "RG", "Line Color - ", "Invalid line color set ",
                              "Setting line color to black.");
}
void qtxPDF::PDFSetLineColor(long gColor) {
    PDFSetLineColor(gColor & 0xFF, (gColor >> 8) & 0xFF, (gColor >> 16) & 0xFF);
}
void qtxPDF::PDFSetDrawColor(int rojo, int verde, int azul) {
    m_colorDibujo = colorDesde(rojo, verde, azul, "rg");
}
void qtxPDF::PDFSetDrawColor(const std::string& gColor) {
    m_colorDibujo =
        colorTexto(gColor, "rg", "Draw Color - ", "Invalid Draw Color set ", "Using black.");
}
void qtxPDF::PDFSetDrawColor(long gColor) {
    PDFSetDrawColor(gColor & 0xFF, (gColor >> 8) & 0xFF, (gColor >> 16) & 0xFF);
}
std::string qtxPDF::PDFGetTextColor() const {
    return m_colorTexto;
}
std::string qtxPDF::PDFGetLineColor() const {
    return m_colorLinea;
}
std::string qtxPDF::PDFGetDrawColor() const {
    return m_colorDibujo;
}

void qtxPDF::PDFSetAlignement(int gAlignement) {
    static const char* const codigos[4] = {"C", "L", "R", "FJ"};
    if (gAlignement < 0 || gAlignement > 3) {
        avisarValor("Alignment - ", "Invalid alignment set. : ", entero(gAlignement),
                    "Using left alignment.");
        m_alineacion = "L";
        return;
    }
    m_alineacion = codigos[gAlignement];
}

std::string qtxPDF::PDFGetAlignement() const {
    if (m_alineacion == "C")
        return "Center";
    if (m_alineacion == "R")
        return "Right";
    // Full justification, like any other stored code, reports "Left".
    return "Left";
}

void qtxPDF::PDFSetBorder(int gBorder) {
    // A number is stored as decimal text, so 1 becomes "1", the full box lineaCelda tests for;
    // strings such as "LTB" pick sides.
    m_borde = entero(gBorder);
}
void qtxPDF::PDFSetBorder(const std::string& gBorder) {
    m_borde = gBorder;
}
void qtxPDF::PDFSetFill(bool bFill) {
    m_relleno = bFill;
}

// ---------------------------------------------------------------------------------------------
// Text

void qtxPDF::PDFTextOut(const std::string& str_Text, double x, double y) {
    const std::string bytes = a1252(str_Text);
    textoBytes(bytes, x, y);
}

std::string qtxPDF::rectanguloSubrayado(const std::string& bytes, double x0, double ybase,
                                        bool celda) {
    const int tam = tamanoEfectivo();
    const double u = std::nearbyint(anchoBytes("up", {}, tam));
    const double s = static_cast<double>(std::count(bytes.begin(), bytes.end(), ' '));
    const double wb = anchoBytes(" ", {}, tam);
    // The bar covers the text width plus each space's width and word spacing. When word spacing is
    // in use, one cell margin per word is taken off again.
    double w = anchoTexto1252(bytes) + s * wb + s * m_espaciado;
    if (m_espaciado != 0)
        w -= (s + 1) * m_margenCelda;
    // The thickness is 0.2% of the width and negative, so the bar extends downward.
    const double grosor = -0.002 * w;
    // In a cell the bar sits 3 points below the baseline and is one cell margin shorter. Free text
    // places it by the rounded "up" width, scaled by size/1000, less 2.
    if (celda)
        return num(x0) + " " + num(ybase - 3) + " " + num(w - m_margenCelda) + " " + num(grosor) +
               " re f";
    return num(x0) + " " + num(ybase + u * tam / 1000 - 2) + " " + num(w) + " " + num(grosor) +
           " re f";
}

void qtxPDF::textoBytes(const std::string& bytes, double x, double y) {
    // A zero x or y means the current cursor position, so 0 cannot be given as an explicit
    // coordinate.
    if (x == 0)
        x = m_x;
    if (y == 0)
        y = m_y;
    const int recurso = recursoFuente();
    const int tam = tamanoEfectivo();
    const double ancho = anchoTexto1252(bytes); // first, so a font without metrics writes nothing
    const double H = alturaPagina();
    const bool color = !m_colorTexto.empty();
    std::string sub;
    if (m_subrayado)
        sub = rectanguloSubrayado(bytes, std::nearbyint(x * m_k + m_margenIzq * m_k), H - y * m_k,
                                  false);
    std::string& c = m_contenido;
    // The q … Q pair keeps the text colour from carrying into later content.
    if (color) {
        c += "q ";
        c += m_colorTexto;
        c += " \r\n";
    }
    c += "%DEBUT_TEXT/%\r\nBT\r\n";
    if (m_rotacion != 0) {
        // The angle is negated and turned into radians, and Tm places and rotates the text in one
        // step; the rotation lasts for this one call.
        const double t = -m_rotacion * 3.1416 / 180;
        linea(num(std::cos(t), 5) + " " + num(std::sin(t), 5) + " " + num(-std::sin(t), 5) + " " +
              num(std::cos(t), 5) + " " + num(x * m_k) + " " + num(H - y * m_k) + " Tm");
        m_rotacion = 0;
    } else {
        // Unrotated text adds the left margin to x before scaling to points.
        ponNum(c, (x + m_margenIzq) * m_k);
        c += ' ';
        ponNum(c, H - y * m_k);
        c += " Td\r\n";
    }
    c += "/F";
    c += entero(recurso);
    c += ' ';
    ponNum(c, tam);
    c += " Tf\r\n(";
    ponEscapado(c, bytes);
    c += ") Tj\r\nET\r\n";
    // The underline goes after ET and inside the colour block. Like the rotation, it lasts for one
    // call.
    if (!sub.empty())
        linea(sub);
    if (color)
        c += "Q\r\n";
    c += "%FIN_TEXT/%\r\n";
    m_subrayado = false;
    // The position is kept in user units, so the width and size (points) are divided by k.
    m_x = x + ancho / m_k;
    m_y = y + tam / m_k;
}

// ---------------------------------------------------------------------------------------------
// Cells

void qtxPDF::PDFCell(const std::string& str_Text, double x, double y, double w, double h,
                     const std::string& URLLink) {
    const std::string bytes = a1252(str_Text);
    const int tam = tamanoEfectivo();
    const Metricas* m = nullptr;
    {
        // Metrics come from the current font, else from the first AFM font; with neither, every
        // character weighs zero and the text never wraps.
        std::string nombre = m_fuente.empty()
                                 ? (m_fuentesAfm.empty() ? std::string() : m_fuentesAfm.front())
                                 : m_fuente;
        if (!nombre.empty())
            m = &metricas(nombre);
    }

    // Borders of the first, middle and last lines (each written line resets the stored border,
    // so the cell's own is kept here).
    const std::string bordeCelda = m_borde;
    std::string primero, medio;
    const auto tiene = [&](char c) { return bordeCelda.find(c) != std::string::npos; };
    // "1", or all four letters, gives every line the full border. Otherwise L and R go on every
    // line, T only on the first and B only on the last, so "LTB" over three lines gives "LT", "L",
    // "LB".
    const bool caja = bordeCelda == "1" || (tiene('L') && tiene('R') && tiene('T') && tiene('B'));
    if (caja) {
        primero = medio = bordeCelda;
    } else {
        medio = std::string(tiene('L') ? "L" : "") + (tiene('R') ? "R" : "");
        primero = medio + (tiene('T') ? "T" : "");
    }
    const auto borde = [](const std::string& b) { return b.empty() ? std::string("0") : b; };

    linea("%DEBUT_CELL/%");
    // The usable width is the cell width in points less two cell margins, rescaled by 10/tam.
    // acumulado is rounded to a whole number after each character.
    const double limite = (w * m_k - 2 * m_margenCelda) * 10 / tam;
    std::string actual = primero;
    std::size_t inicio = 0;
    long blanco = -1;
    double acumulado = 0;
    double yy = y;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == ' ')
            blanco = static_cast<long>(i);
        acumulado =
            std::nearbyint(acumulado + (m ? (*m)[c] : 0) * static_cast<double>(tam) / 1000.0);
        if (acumulado > limite) {
            // When a space has been seen since the line began, the break falls on it and the space
            // is dropped; otherwise the line is cut before the current character.
            if (blanco >= 0) {
                lineaCelda(bytes.substr(inicio, blanco - inicio), x, yy, w, h, borde(actual),
                           URLLink);
                inicio = static_cast<std::size_t>(blanco) + 1;
            } else {
                if (i == inicio)
                    ++i; // at least one character per line
                lineaCelda(bytes.substr(inicio, i - inicio), x, yy, w, h, borde(actual), URLLink);
                inicio = i;
            }
            yy += h;
            actual = medio;
            blanco = -1;
            acumulado = 0;
            // Scanning restarts at the new line start, so characters after a space break are
            // measured again.
            i = inicio;
            continue;
        }
        ++i;
    }
    const std::string ultimo = caja ? actual : actual + (tiene('B') ? "B" : "");
    // Every line of the cell starts at its x: the cell margin (points) is already in the text's
    // offset and is never taken from a position in user units.
    lineaCelda(bytes.substr(inicio), x, yy, w, h, borde(ultimo), URLLink);

    m_subrayado = false;
    // The justified word spacing is reset to 0 so it does not stretch later text.
    if (m_alineacion == "FJ") {
        linea("0 Tw");
        m_espaciado = 0;
    }
    linea("%FIN_CELL/%");
}

void qtxPDF::lineaCelda(const std::string& t, double x, double y, double w, double h,
                        const std::string& borde, const std::string& enlace) {
    const int recurso = recursoFuente();
    const int tam = tamanoEfectivo();
    const double H = alturaPagina();
    const double ancho = anchoTexto1252(t);

    if (!m_colorLinea.empty()) {
        if (m_colorLinea.front() == ' ' || m_colorLinea.back() == ' ')
            linea(recortar(m_colorLinea));
        else
            linea(m_colorLinea);
    }
    if (!m_colorDibujo.empty())
        linea(m_colorDibujo);
    std::string caja;
    // Fill with a full border gives "B", fill alone "f" and a full border alone "S". The path
    // waits in caja until after the alignment step.
    if (m_relleno || borde == "1") {
        const char* op = m_relleno ? (borde == "1" ? "B" : "f") : "S";
        ponNum(caja, x * m_k);
        caja += ' ';
        ponNum(caja, H - y * m_k);
        caja += ' ';
        ponNum(caja, w * m_k);
        caja += ' ';
        ponNum(caja, -h * m_k);
        caja += " re ";
        caja += op;
        caja += '\r';
    }
    if (borde != "0" && borde != "1") {
        linea(num(m_anchoLinea * m_k) + " w");
        const auto seg = [&](double x1, double y1, double x2, double y2, bool blanco) {
            ponNum(caja, x1 * m_k);
            caja += ' ';
            ponNum(caja, H - y1 * m_k);
            caja += " m ";
            ponNum(caja, x2 * m_k);
            caja += ' ';
            ponNum(caja, H - y2 * m_k);
            caja += blanco ? " l S \r" : " l S\r";
        };
        // Each side is its own move-and-stroke, in the order L, T, R, B, drawn with the width just
        // written.
        if (borde.find('L') != std::string::npos)
            seg(x, y, x, y + h, false);
        if (borde.find('T') != std::string::npos)
            seg(x, y, x + w, y, true);
        if (borde.find('R') != std::string::npos)
            seg(x + w, y, x + w, y + h, true);
        if (borde.find('B') != std::string::npos)
            seg(x, y + h, x + w, y + h, true);
    }
    m_borde = "0";
    if (m_alineacion.empty())
        m_alineacion = "L";

    // d is the text's offset from the cell's left edge in points: with w × m_k = 100 and text 40
    // wide, centring gives d = 30.
    double d = 0;
    if (m_alineacion == "R") {
        d = w * m_k - m_margenCelda - std::nearbyint(ancho);
    } else if (m_alineacion == "C") {
        d = std::nearbyint((w * m_k - std::nearbyint(ancho)) / 2);
    } else if (m_alineacion == "L") {
        d = 2 * m_margenCelda;
    } else if (m_alineacion == "FJ") {
        d = 2 * m_margenCelda;
        const double s = static_cast<double>(std::count(t.begin(), t.end(), ' '));
        // The leftover width is spread over the spaces, divided by 1 when there are none.
        m_espaciado = (w * m_k - (s + 1) * m_margenCelda - ancho) / (s == 0 ? 1 : s);
        linea(num(m_espaciado * m_k, 3) + " Tw");
    }
    if (!caja.empty())
        linea(caja);

    if (!enlace.empty()) {
        m_subrayado = true;
        // The link area spans the text's rounded width and the font size around the cell's middle
        // height; it also turns on underlining for this line.
        m_enlaces[m_pagina].push_back({x * m_k + d, H - (y * m_k + h * m_k / 2 - tam / 2.0),
                                       std::nearbyint(ancho), static_cast<double>(tam),
                                       a1252(enlace)});
    }
    // The baseline sits 0.3 × size below the cell's middle: y = 10, h = 8, m_k = 2 and size 10
    // give H − (20 + 8 + 3) = H − 31.
    const double base = H - (y * m_k + h * m_k / 2 + 0.3 * tam);
    std::string sub;
    if (m_subrayado)
        sub = rectanguloSubrayado(t, x * m_k + d, base, true);
    const bool color = !m_colorTexto.empty();
    if (color) {
        linea("q " + m_colorTexto + " ");
        if (!sub.empty())
            linea(sub);
    }
    std::string& c = m_contenido;
    c += "BT\r\n/F";
    c += entero(recurso);
    c += ' ';
    c += entero(tam);
    c += " Tf\r\n";
    ponNum(c, x * m_k + d);
    c += ' ';
    ponNum(c, base);
    c += " Td\r\n(";
    ponEscapado(c, t);
    c += ") Tj\r\nET\r\n";
    if (color)
        c += "Q\r\n";
    if (!enlace.empty()) {
        m_tipoEnlace = "CELL";
        m_etiquetaEnlace = t;
        pasoEnlace(enlace, x, y, false);
    }
    m_x = x + w;
    m_y = y + h;
}
