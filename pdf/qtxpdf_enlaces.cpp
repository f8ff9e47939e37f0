// qtxPDF, links and outlines: links on text, cells, shapes and images, the bookmarks and their
// outline objects, rotation and the watermark.

#include "qtxpdf.h"
#include "qtxpdf_comun.h"

#include <algorithm>
#include <cmath>

using namespace qtxpdf;

void qtxPDF::pasoEnlace(const std::string& url, double px, double py, bool deImagen) {
    // enlaceBytes reads the image flag and the pending cell label from members. They are therefore
    // cleared after the call, even when url is empty, so they do not carry over into the next
    // link. The URL goes in as the text with no target, so it becomes the destination.
    m_enlaceImagen = deImagen;
    if (!url.empty())
        enlaceBytes(px, py, a1252(url), {});
    m_etiquetaEnlace.clear();
    m_enlaceImagen = false;
}

void qtxPDF::PDFLink(double x, double y, const std::string& str_Text, const std::string& str_Link) {
    enlaceBytes(x, y, a1252(str_Text), a1252(str_Link));
}

void qtxPDF::enlaceBytes(double x, double y, const std::string& texto, const std::string& enlace) {
    // Lines starting with '%' are PDF comments in the content stream; here they bracket what the
    // link draws.
    linea("%DEBUT_LINK/%");
    m_subrayado = true;
    const double tam = tamanoEfectivo();
    std::string etiqueta;
    double ancho = 0, alto = tam;
    // Only the last case draws its text. Images, rectangles, ellipses and cells pass an empty
    // label and set only the area's width. Their height is the font size, except for an image.
    if (m_enlaceImagen) {
        PDFSetTextColor(16711680L);
        ancho = std::floor(m_anchoImagen) * m_k;
        alto = std::floor(m_altoImagen) * m_k;
    } else if (m_tipoEnlace == "ELLIPSE") {
        ancho = std::nearbyint(anchoTexto1252("LINK"));
    } else if (m_tipoEnlace == "RECTANGLE") {
        ancho = m_anchoEnlaceRect * m_k;
    } else if (m_tipoEnlace == "CELL") {
        ancho = std::nearbyint(anchoTexto1252(m_etiquetaEnlace));
    } else {
        etiqueta = texto;
        ancho = std::nearbyint(anchoTexto1252(texto));
    }
    textoBytes(etiqueta, x, y);
    m_enlaceImagen = false;
    m_subrayado = false;
    m_tipoEnlace.clear();
    const double H = alturaPagina();
    // The area is stored in points, with y measured from the bottom. For example, with m_k 28.35
    // and H 841.89, x 2 and y 3 become 56.69 and 756.84.
    m_enlaces[m_pagina].push_back(
        {x * m_k, H - y * m_k, ancho, alto, enlace.empty() ? texto : enlace});
    linea("%FIN_LINK/%");
}

void qtxPDF::PDFSetBookmark(const std::string& str_Text, int iLevel, double y) {
    Marcador m;
    m.titulo = str_Text;
    m.nivel = iLevel;
    // -1 selects the current vertical position. The page recorded is the one being drawn at the
    // time of the call.
    m.y = y == -1 ? m_y : y;
    m.pagina = m_pagina;
    m_marcadores.push_back(std::move(m));
}

void qtxPDF::PDFSetRotation(double pAngle) {
    // The angle is stored negated. dibujarMarcaAgua resets it to 0 after drawing.
    m_rotacion = -pAngle;
}

void qtxPDF::PDFWatermark(const std::string& sWatermark) {
    m_marcaAgua = sWatermark;
    m_conMarcaAgua = true;
}

void qtxPDF::dibujarMarcaAgua() {
    // The font and text colour set here stay in force after the watermark; only the rotation is
    // reset.
    PDFSetFont(0, 50, 2);
    PDFSetTextColor(255, 192, 203);
    const std::string bytes = a1252(m_marcaAgua);
    const double w = anchoBytes(bytes, {}, 50);
    const Tamano& t = tamanoDe(m_indiceTamano);
    // 45 taken in radians here, as the watermark was always placed.
    const double x = (t.ancho - w * std::cos(45.0)) / 2.75;
    const double y = (t.alto + w * std::sin(45.0)) / 2.15;
    PDFSetRotation(45);
    textoBytes(bytes, x / m_k, y / m_k);
    m_rotacion = 0;
    m_marcaEnPagina = true;
}

std::string qtxPDF::anotaciones(int pagina) const {
    const auto it = m_enlaces.find(pagina);
    if (it == m_enlaces.end() || it->second.empty())
        return {};
    std::string a = "/Annots [";
    for (const Enlace& e : it->second) {
        // e.y is the top of the area and e.y - alto its bottom. /Border [0 0 0] leaves the area
        // undrawn.
        a += "<</Type /Annot /Subtype /Link /Rect [" + plano(e.x) + " " + plano(e.y) + " " +
             plano(e.x + e.ancho) + " " + plano(e.y - e.alto) + "] /Border [0 0 0] ";
        if (!e.destino.empty())
            a += "/A <</S /URI /URI (" + escapar(e.destino) + ")>>>>" + kFinLinea;
        else
            a += ">>";
    }
    a += "]";
    return a;
}

int qtxPDF::enlazarMarcadores() {
    const int N = static_cast<int>(m_marcadores.size());
    std::vector<int> ultimoNivel;
    int previo = 0;
    for (int i = 0; i < N; ++i) {
        Marcador& m = m_marcadores[i];
        // Each level at most one below the previous one (and the first at the top), so the tree
        // is always well formed.
        m.nivel = std::clamp(m.nivel, 0, i == 0 ? 0 : previo + 1);
        const int l = m.nivel;
        if (l > 0) {
            // ultimoNivel[l - 1] is the latest item one level up, which is the parent. Levels step
            // down one at a time, so when l <= previo, ultimoNivel[l] is an earlier sibling under
            // the same parent. Example with levels 0, 1, 1, 0: items 1 and 2 are children of 0,
            // item 2 follows 1, item 3 follows 0, and 3 is returned.
            m.padre = ultimoNivel[l - 1];
            m_marcadores[m.padre].ultimo = i;
            if (l > previo)
                m_marcadores[m.padre].primero = i;
        } else {
            // Index N stands for the root, which escribirEsquema numbers right after the N items.
            m.padre = N;
        }
        if (l <= previo && i > 0) {
            m.anterior = ultimoNivel[l];
            m_marcadores[m.anterior].siguiente = i;
        }
        if (static_cast<int>(ultimoNivel.size()) <= l)
            ultimoNivel.resize(l + 1, -1);
        ultimoNivel[l] = i;
        previo = l;
    }
    return N > 0 ? ultimoNivel[0] : -1;
}

int qtxPDF::escribirEsquema(int arbol) {
    // The items, then the root (the parent of the top level, numbered after them).
    const int N = static_cast<int>(m_marcadores.size());
    if (N == 0)
        return 0;
    const int ultimoArriba = enlazarMarcadores();
    // cabeceraObj hands out consecutive numbers, so item i is object b + i and the root, written
    // last, is b + N.
    const int b = m_objetos + 1;
    for (int i = 0; i < N; ++i) {
        const Marcador& m = m_marcadores[i];
        cabeceraObj();
        lineaObj("<</Title (" + escapar(aPdfDoc(m.titulo)) + ")");
        lineaObj("/Parent " + entero(b + m.padre) + " 0 R");
        if (m.anterior >= 0)
            lineaObj("/Prev " + entero(b + m.anterior) + " 0 R");
        if (m.siguiente >= 0)
            lineaObj("/Next " + entero(b + m.siguiente) + " 0 R");
        if (m.primero >= 0)
            lineaObj("/First " + entero(b + m.primero) + " 0 R");
        if (m.ultimo >= 0)
            lineaObj("/Last " + entero(b + m.ultimo) + " 0 R");
        // The destination is the page object with its top at the bookmark's y, converted to points
        // from the top of the page.
        lineaObj("/Dest [" + entero(objetoPagina(arbol, m.pagina)) + " 0 R /XYZ 0 " +
                 num(tamanoDe(m.pagina).alto - m.y * m_k) + " null]");
        lineaObj("/Count 0>>");
        lineaObj("endobj");
        volcarObj();
    }
    cabeceraObj();
    const int raiz = m_objetos;
    lineaObj("<</Type /Outlines /First " + entero(b) + " 0 R");
    lineaObj("/Last " + entero(b + ultimoArriba) + " 0 R>>");
    lineaObj("endobj");
    volcarObj();
    return raiz;
}
