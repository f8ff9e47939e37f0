// qtxPDF, fonts and metrics: the AFM font list, the metric files and the widths measured with
// them, and the font objects of the finished file.

#include "qtxpdf.h"
#include "qtxpdf_comun.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

using namespace qtxpdf;

namespace {
// The widest glyph a metric file may declare, in thousandths of the font size.
constexpr double kAnchoMaximoGlifo = 10000;
} // namespace

void qtxPDF::PDFLoadAfm(const std::string& sPathAFM) {
    const std::string carpeta = normalizarRuta(sPathAFM);
    std::vector<std::string> nombres;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(carpeta, ec), fin; !ec && it != fin;
         it.increment(ec)) {
        const std::string ruta = it->path().string();
        if (minusculas(ruta).find(".afm") == std::string::npos)
            continue;
        const std::string nombre = it->path().filename().string();
        if (nombre.size() > 4)
            nombres.push_back(nombre.substr(0, nombre.size() - 4));
    }
    if (nombres.empty())
        return;
    // Name order, so the font numbers are the same on every machine.
    std::sort(nombres.begin(), nombres.end());
    m_fuentesAfm = std::move(nombres);
    m_carpetaAfm = carpeta;
    m_cacheMetricas.clear();
    m_ultimasMetricas = nullptr;
}

void qtxPDF::PDFPathConfiguration(const std::string& sPathConfig) {
    m_carpetaAfm = normalizarRuta(sPathConfig);
    m_cacheMetricas.clear();
    m_ultimasMetricas = nullptr;
}

void qtxPDF::PDFSetFont(int str_Fontname, int in_FontSize, int str_Style) {
    static const char* const familias[6] = {"Helvetica", "Courier",      "Times",
                                            "Symbol",    "ZapfDingbats", "Verdana"};
    const std::string estilo = std::to_string(str_Style);
    m_cursiva = estilo.find('1') != std::string::npos;
    m_negrita = estilo.find('2') != std::string::npos;
    if (estilo.find('3') != std::string::npos)
        m_subrayado = true;
    if (str_Fontname < 0 || str_Fontname > 5) {
        avisarValor("Font name - ", "Font name set incorrectly : ", entero(str_Fontname),
                    "Font set to Times New Roman.");
        m_fuente = "Times-Roman";
        m_cursiva = m_negrita = false;
    } else {
        const std::string fam = familias[str_Fontname];
        if (fam == "Times")
            m_fuente = m_cursiva ? (m_negrita ? "Times-BoldItalic" : "Times-Italic")
                                 : (m_negrita ? "Times-Bold" : "Times-Roman");
        else
            m_fuente = m_cursiva ? (m_negrita ? fam + "-BoldOblique" : fam + "-Oblique")
                                 : (m_negrita ? fam + "-Bold" : fam);
    }
    m_tamanoFuente = in_FontSize;
}

double qtxPDF::PDFTextHeight() const {
    return m_tamanoFuente * m_k;
}

const qtxPDF::Metricas& qtxPDF::metricas(const std::string& fuente) {
    if (m_ultimasMetricas && fuente == m_ultimaFuente)
        return *m_ultimasMetricas;
    if (auto it = m_cacheMetricas.find(fuente); it != m_cacheMetricas.end()) {
        m_ultimaFuente = fuente;
        m_ultimasMetricas = &it->second;
        return it->second;
    }
    const std::string ruta = m_carpetaAfm + "/" + fuente + ".afm";
    std::ifstream f(ruta, std::ios::binary);
    if (!f)
        throw std::system_error(errno ? errno : ENOENT, std::generic_category(), ruta);
    Metricas m(256, 0);
    bool dentro = false;
    for (std::string l; std::getline(f, l);) {
        if (!dentro) {
            dentro = l.find("StartCharMetrics") != std::string::npos;
            continue;
        }
        if (l.find("-1 ;") != std::string::npos || l.find("EndCharMetrics") != std::string::npos)
            break;
        // "C code ; WX width ; ..." : the second word of the first and second parts.
        const auto pc = l.find(';');
        if (pc == std::string::npos)
            continue;
        int codigo = -1, ancho = 0;
        char c1[8];
        double w = 0;
        if (std::sscanf(l.c_str(), "%7s %d", c1, &codigo) != 2)
            continue;
        char c2[8];
        if (std::sscanf(l.c_str() + pc + 1, "%7s %lf", c2, &w) != 2)
            continue;
        // A width outside 0..10,000 units (no real glyph is wider than ten em) marks a broken
        // file: it is refused as a missing one would be, never converted out of range.
        if (!(w >= 0 && w <= kAnchoMaximoGlifo))
            throw std::system_error(ENOENT, std::generic_category(), ruta);
        ancho = static_cast<int>(w);
        if (codigo >= 0 && codigo < 256)
            m[codigo] = ancho;
    }
    m_ultimasMetricas = &m_cacheMetricas.emplace(fuente, std::move(m)).first->second;
    m_ultimaFuente = fuente;
    return *m_ultimasMetricas;
}

double qtxPDF::anchoBytes(const std::string& bytes, const std::string& fuente, double tamano) {
    const std::string* nombre = fuente.empty() ? &m_fuente : &fuente;
    if (nombre->empty()) {
        // No font chosen yet: the text goes out in /F1, so measure it in that font.
        if (m_fuentesAfm.empty())
            return 0;
        nombre = &m_fuentesAfm.front();
    }
    const Metricas& m = metricas(*nombre);
    long suma = 0;
    for (unsigned char c : bytes)
        suma += m[c];
    return suma * tamano / 1000.0;
}

double qtxPDF::PDFGetStringWidth(const std::string& str_Txt, const std::string& str_FName,
                                 int in_FSize) {
    return anchoBytes(a1252(str_Txt), str_FName, in_FSize);
}

double qtxPDF::anchoTexto1252(const std::string& bytes) {
    return anchoBytes(bytes, {}, tamanoEfectivo());
}

int qtxPDF::recursoFuente() const {
    if (m_fuente.empty())
        return 1;
    const auto it = std::find(m_fuentesAfm.begin(), m_fuentesAfm.end(), m_fuente);
    // A font that is not among the file's fonts would name a resource that does not exist;
    // the first font stands in for it.
    return it == m_fuentesAfm.end() ? 1 : static_cast<int>(it - m_fuentesAfm.begin()) + 1;
}

int qtxPDF::tamanoEfectivo() const {
    return m_tamanoFuente == 0 ? 10 : m_tamanoFuente;
}

std::vector<int> qtxPDF::escribirFuentes() {
    // Every entry of the AFM list, used or not.
    std::vector<int> objFuente;
    for (std::size_t i = 0; i < m_fuentesAfm.size(); ++i) {
        cabeceraObj();
        objFuente.push_back(m_objetos);
        lineaObj("<< /Type /Font");
        lineaObj(std::string("/Subtype /") + "Type1");
        lineaObj("/Name /F" + entero(static_cast<long long>(i) + 1));
        lineaObj("/BaseFont /" + m_fuentesAfm[i]);
        lineaObj(std::string("/Encoding /") + "WinAnsiEncoding");
        lineaObj(">>");
        lineaObj("endobj");
        volcarObj();
    }
    return objFuente;
}
