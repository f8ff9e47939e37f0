// qtxPDF, graphics: line width, style and draw mode, lines, rectangles, ellipses and polygons.

#include "qtxpdf.h"
#include "qtxpdf_comun.h"

#include <algorithm>
#include <cmath>

using namespace qtxpdf;

// The width is kept in user units; each draw call multiplies it by m_k to write the "w" operator
// in points.
void qtxPDF::PDFSetLineWidth(double pLineWidth) {
    m_anchoLinea = pLineWidth;
}

void qtxPDF::PDFSetLineStyle(int pLineStyle) {
    // e scales a dash length by m_k and floors it, so with m_k = 2 case 1 gives "[32 16 ] 0 d", a
    // 32-point dash and a 16-point gap, while "[] 0 d" is a solid line.
    const auto e = [this](double f) { return entero(static_cast<long long>(std::floor(f * m_k))); };
    switch (pLineStyle) {
    case 0:
        m_estiloLinea = "[] 0 d";
        break;
    case 1:
        m_estiloLinea = "[" + e(16) + " " + e(8) + " ] 0 d";
        break;
    case 2:
        m_estiloLinea = "[" + e(8) + " " + e(7) + " " + e(2) + " " + e(7) + " ] 0 d";
        break;
    case 3:
        m_estiloLinea =
            "[" + e(8) + " " + e(4) + " " + e(2) + " " + e(4) + " " + e(2) + " " + e(4) + " ] 0 d";
        break;
    default:
        avisarValor("Line Style - ", "Line style set incorrectly : ", entero(pLineStyle),
                    "Line style set to solid.");
        m_estiloLinea = "[] 0 d";
    }
}

void qtxPDF::PDFSetDrawMode(int pDrawMode) {
    // Mode 0 strokes only, 1 ("D") fills with the draw colour, and 2 ("DB") fills with the draw
    // colour and strokes with the line colour; the helpers below test only for empty and "D", so
    // any other text acts as "DB".
    switch (pDrawMode) {
    case 0:
        m_modoDibujo.clear();
        break;
    case 1:
        m_modoDibujo = "D";
        break;
    case 2:
        m_modoDibujo = "DB";
        break;
    default:
        avisarValor("Object Rectangle - ", "Draw Mode set incorrectly : ", entero(pDrawMode),
                    "Draw mode set to normal");
        m_modoDibujo.clear();
    }
}

void qtxPDF::lineasColorModo() {
    if (m_modoDibujo.empty()) {
        linea(m_colorLinea);
    } else if (m_modoDibujo == "D") {
        linea(m_colorDibujo);
    } else {
        linea(m_colorDibujo);
        linea(m_colorLinea);
    }
}

// "s" closes and strokes, "f" fills, "h f" closes the open path before filling (a path from "re"
// is already closed), and "B" fills and strokes.
std::string qtxPDF::operadorRelleno(bool rectangulo) const {
    if (m_modoDibujo.empty())
        return "s";
    if (m_modoDibujo == "D")
        return rectangulo ? "f" : "h f";
    return "B";
}

void qtxPDF::segmento(double x1, double y1, double x2, double y2, const char* etiqueta) {
    linea(std::string("%DEBUT_") + etiqueta + "/%");
    linea(m_estiloLinea);
    linea(numX(x1) + " " + numY(y1) + " m");
    linea(numX(x2) + " " + numY(y2) + " l");
    linea(m_colorLinea);
    linea(num(m_anchoLinea * m_k) + " w S");
    linea(std::string("%FIN_") + etiqueta + "/%");
}

void qtxPDF::PDFDrawLine(double x1, double y1, double x2, double y2) {
    segmento(x1, y1, x2, y2, "LN");
    // Each coordinate takes its larger value on its own, so the cursor need not be an endpoint:
    // (10, 50) to (30, 20) leaves it at (30, 50).
    m_x = std::max(x1, x2);
    m_y = std::max(y1, y2);
}

// Horizontal and vertical segments fill with the colour they stroke with.
static std::string rellenoDeTrazo(std::string c) {
    // Lowering the trailing operator turns "0 0 1 RG" into "0 0 1 rg" and "0.5 G" into "0.5 g";
    // any other string, empty included, comes back unchanged.
    if (c.size() >= 2 && c.compare(c.size() - 2, 2, "RG") == 0)
        c.replace(c.size() - 2, 2, "rg");
    else if (!c.empty() && c.back() == 'G')
        c.back() = 'g';
    return c;
}

void qtxPDF::PDFDrawLineHor(double x, double y, double w) {
    // This overwrites the stored draw colour, which stays in effect for later shapes drawn in a
    // fill mode.
    m_colorDibujo = rellenoDeTrazo(m_colorLinea);
    segmento(x, y, x + w, y, "LNH");
    m_x = x + w;
    m_y = y;
}

void qtxPDF::PDFDrawLineVer(double x, double y, double h) {
    m_colorDibujo = rellenoDeTrazo(m_colorLinea);
    segmento(x, y, x, y + h, "LNV");
    m_x = x;
    m_y = y + h;
}

void qtxPDF::PDFDrawRectangle(double x, double y, double w, double h, const std::string& URLLink) {
    linea("%DEBUT_RECT/%");
    lineasColorModo();
    linea(m_estiloLinea);
    // The height is negated so the rectangle runs down the page from (x, y).
    linea(numX(x) + " " + numY(y) + " " + num(w * m_k) + " " + num(-h * m_k) + " re " +
          operadorRelleno(true));
    linea(num(m_anchoLinea * m_k) + " w S");
    // The link's label is drawn white (invisible on the page); the caller's colour comes back.
    const std::string colorTexto = m_colorTexto;
    PDFSetTextColor(16777215L);
    m_tipoEnlace = "RECTANGLE";
    m_etiquetaEnlace = "LINK";
    // The link gets the rectangle's rounded width, and its label starts 5 units inside the left
    // edge, halfway down.
    m_anchoEnlaceRect = std::nearbyint(w);
    pasoEnlace(URLLink, std::floor(x + 5), std::floor(y + h / 2), false);
    m_colorTexto = colorTexto;
    linea("%FIN_RECT/%");
    m_tipoEnlace.clear();
    m_x = x;
    m_y = y + h;
}

void qtxPDF::PDFDrawEllipse(double x, double y, double w, double h, const std::string& URLLink) {
    if (h == 0)
        h = w;
    // c sets the Bézier control points at 11/20 of each half-axis; with w = 20 and h = 10 they lie
    // 5.5 along x and 2.75 along y. The four curves run from the left middle through the top,
    // right and bottom and back, and a zero h has already made the shape a circle.
    const double cx = x + w / 2, cy = y + h / 2, a = w / 2, b = h / 2, c = 11.0 / 20;
    const auto p = [this](double u, double v) { return numX(u) + " " + numY(v); };
    lineasColorModo();
    linea(m_estiloLinea);
    linea(p(x, cy) + " m");
    linea(p(x, cy - c * b) + " " + p(cx - c * a, y) + " " + p(cx, y) + " c");
    linea(p(cx + c * a, y) + " " + p(x + w, cy - c * b) + " " + p(x + w, cy) + " c");
    linea(p(x + w, cy + c * b) + " " + p(cx + c * a, y + h) + " " + p(cx, y + h) + " c");
    linea(p(cx - c * a, y + h) + " " + p(x, cy + c * b) + " " + p(x, cy) + " c");
    linea(num(m_anchoLinea * m_k) + " w " + operadorRelleno(false));
    const std::string colorTexto = m_colorTexto;
    PDFSetTextColor(16777215L);
    m_tipoEnlace = "ELLIPSE";
    m_etiquetaEnlace = "LINK";
    pasoEnlace(URLLink, std::floor(x - w / 2), std::floor(cy - c * b), false);
    m_colorTexto = colorTexto;
    m_tipoEnlace.clear();
    m_x = x;
    m_y = cy;
}

void qtxPDF::PDFDrawPolygon(const std::vector<double>& pParam) {
    // Values are read as x, y pairs; an odd last value is ignored, and fewer than two values draw
    // nothing.
    const std::size_t puntos = pParam.size() / 2;
    if (puntos == 0)
        return;
    const auto p = [&](std::size_t i) {
        return numX(pParam[2 * i]) + " " + numY(pParam[2 * i + 1]);
    };
    lineasColorModo();
    linea("%DEBUT_POLY/%");
    linea(m_estiloLinea);
    linea(p(0) + " m");
    for (std::size_t i = 1; i < puntos; ++i)
        linea(p(i) + " l");
    // An explicit line back to the first point closes the outline: {0,0, 10,0, 5,8} gives one
    // move, two lines and this closing line. The cursor is not moved.
    linea(p(0) + " l");
    linea(num(m_anchoLinea * m_k) + " w " + operadorRelleno(false));
    linea("%FIN_POLY/%");
}
