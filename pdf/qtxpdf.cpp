#include "qtxpdf.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

namespace {

constexpr const char* kVersion = "qtxPDF 1.0";
constexpr const char* kFinLinea = "\r\n";
// The widest glyph a metric file may declare, in thousandths of the font size.
constexpr double kAnchoMaximoGlifo = 10000;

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
    const unsigned c = p[i];
    std::size_t largo = 0;
    unsigned cp = 0;
    if (c >= 0xC2 && c <= 0xDF)
        largo = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        largo = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        largo = 4, cp = c & 0x07;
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
    if (crudo || cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (int k = 0; k < 32; ++k)
        if (k1252Altos[k] == cp)
            return static_cast<char>(0x80 + k);
    return '?';
}

// UTF-8 text -> Windows-1252 bytes.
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

// UTF-8 text -> PDFDocEncoding bytes, for the document information and outline titles.
std::string aPdfDoc(const std::string& s) {
    std::string r;
    porCaracter(s, [&](unsigned cp, bool crudo) {
        if (crudo && cp >= 0x80) { // a raw Windows-1252 byte
            cp = cp >= 0xA0 ? cp : (k1252Altos[cp - 0x80] ? k1252Altos[cp - 0x80] : '?');
        }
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

// Appends a length with a fixed number of decimals and a point, never "-0.00".
void ponNum(std::string& d, double v, int decimales = 2) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimales);
    if (ec != std::errc()) {
        d += '0';
        return;
    }
    const char* ini = buf;
    if (*ini == '-' && std::all_of(buf + 1, p, [](char c) { return c == '0' || c == '.'; }))
        ++ini;
    d.append(ini, static_cast<std::size_t>(p - ini));
}

// Appends a text escaped for a PDF literal string.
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

// Escapes a PDF literal string.
std::string escapar(const std::string& s) {
    std::string r;
    r.reserve(s.size() + 8);
    ponEscapado(r, s);
    return r;
}

// A number in plain decimal (up to 15 significant digits, no exponent, point separator).
std::string plano(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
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

// Paths may come with Windows separators from the rest of the program.
std::string normalizarRuta(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::string carpetaPrograma() {
    if (const char* r = std::getenv("ENVIOQVR_RUTA")) {
        std::string s = recortar(r);
        if (!s.empty())
            return s;
    }
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

bool leerEntero(const std::string& s, long long& v) {
    const std::string t = recortar(s);
    if (t.empty())
        return false;
    const char* ini = t.data();
    if (*ini == '+')
        ++ini;
    auto [p, ec] = std::from_chars(ini, t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size();
}

bool leerReal(const std::string& s, double& v) {
    const std::string t = recortar(s);
    if (t.empty())
        return false;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size();
}

// The standard page sizes, in points.
struct Formato {
    double ancho, alto;
};
constexpr Formato kFormatos[5] = {
    {595.28, 841.89}, {841.89, 1190.55}, {419.53, 595.28}, {612, 792}, {612, 1008}};

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation, messages

qtxPDF::qtxPDF() {
    PDFInit();
}

qtxPDF::~qtxPDF() {
    cerrarFichero();
}

void qtxPDF::EstablecerAvisos(Aviso aviso) {
    m_aviso = std::move(aviso);
}
void qtxPDF::EstablecerConfirmacion(Aviso aviso) {
    m_confirmacion = std::move(aviso);
}
void qtxPDF::EstablecerVisor(Visor visor) {
    m_visor = std::move(visor);
}

void qtxPDF::avisar(const std::string& tema, const std::string& texto) {
    const std::string titulo = tema + kVersion;
    if (m_aviso)
        m_aviso(titulo, texto);
    else
        std::fprintf(stderr, "%s: %s\n", titulo.c_str(), texto.c_str());
}

void qtxPDF::avisarValor(const std::string& tema, const std::string& primera,
                         const std::string& valor, const std::string& segunda) {
    avisar(tema, primera + valor + "." + kFinLinea + segunda);
}

// ---------------------------------------------------------------------------------------------
// Document settings

void qtxPDF::PDFInit() {
    cerrarFichero();
    m_rutaFichero.clear();
    m_errorEscritura = 0;
    m_titulo.clear(), m_autor.clear(), m_asunto.clear(), m_claves.clear(), m_creador.clear(),
        m_productor.clear();
    m_nombreFichero.clear();
    m_escritos = 0;
    m_confirmar = m_ver = false;
    m_k = 28.346456692913385;
    m_margenIzq = m_margenSup = m_margenDer = m_margenInf = 1;
    m_margenCelda = std::nearbyint(m_k / 10);
    m_x = m_margenIzq;
    m_y = m_margenSup;
    m_pagina = 1;
    m_paginasArbol = 0;
    m_tamanos.assign(2, Tamano{595.28, 841.89, 'p'});
    m_indiceTamano = 1;
    m_fuente.clear();
    m_tamanoFuente = 0;
    m_cursiva = m_negrita = m_subrayado = false;
    m_relleno = false;
    m_borde.clear();
    m_alineacion.clear();
    m_colorTexto = "0 g";
    m_colorLinea = "0 G";
    m_colorDibujo = "0 g";
    m_anchoLinea = 0.567;
    m_estiloLinea.clear();
    m_modoDibujo.clear();
    m_espaciado = 0;
    m_rotacion = 0;
    m_marcaAgua.clear();
    m_conMarcaAgua = false;
    m_zoom = m_disposicion = 0;
    m_zoomFijado = m_disposicionFijada = false;
    m_miniaturas = m_esquema = false;
    m_preferencias = 0;
    m_preferenciasFijadas = false;
    m_objetos = 0;
    m_desplazamientos.assign(1, 0);
    m_imagenes.clear();
    m_enlaces.clear();
    m_marcadores.clear();
    m_tipoEnlace.clear();
    m_etiquetaEnlace.clear();
    m_anchoEnlaceRect = 0;
    m_enlaceImagen = false;
    m_anchoImagen = m_altoImagen = 0;
    m_contenido.clear();
    m_objeto.clear();
    m_inicioContenido.clear();
    m_objContenido = 0;
    m_empezado = m_terminado = false;
    m_cacheMetricas.clear();
    m_ultimasMetricas = nullptr;
    m_fuentesAfm.clear();
    m_carpetaAfm = carpetaPrograma();
    PDFLoadAfm(m_carpetaAfm);
}

void qtxPDF::PDFTitle(const std::string& str_Title) {
    m_titulo = str_Title;
}
void qtxPDF::PDFAuthor(const std::string& str_Author) {
    m_autor = str_Author;
}
void qtxPDF::PDFSubject(const std::string& str_Subject) {
    m_asunto = str_Subject;
}
void qtxPDF::PDFKeywords(const std::string& str_Keywords) {
    m_claves = str_Keywords;
}
void qtxPDF::PDFCreator(const std::string& str_Creator) {
    m_creador = str_Creator;
}
void qtxPDF::PDFProducer(const std::string& str_Producer) {
    m_productor = str_Producer;
}

void qtxPDF::PDFFileName(const std::string& str_FileName) {
    m_nombreFichero = str_FileName;
    cerrarFichero();
    m_rutaFichero.clear();
    m_errorEscritura = 0;
    // Split at the separators and joined again, so a name written with backslashes works here.
    const std::filesystem::path ruta(normalizarRuta(str_FileName));
    const auto completa = ruta.parent_path() / ruta.filename();
    m_fichero = std::fopen(completa.c_str(), "wb");
    if (!m_fichero && errno == EACCES) {
        // The file may be held by a viewer: on this desktop nothing holds it, but give the
        // system a moment and try once more, as the program always did.
        std::this_thread::sleep_for(std::chrono::milliseconds(17));
        m_fichero = std::fopen(completa.c_str(), "wb");
    }
    if (!m_fichero)
        throw std::system_error(errno, std::generic_category(), completa.string());
    std::setvbuf(m_fichero, nullptr, _IOFBF, 1 << 16);
    m_rutaFichero = completa.string();
    m_escritos = 0;
}

std::string qtxPDF::PDFGetFileName() const {
    return m_nombreFichero;
}
void qtxPDF::PDFConfirm(bool boConfirm) {
    m_confirmar = boConfirm;
}
void qtxPDF::PDFView(bool boView) {
    m_ver = boView;
}

// ---------------------------------------------------------------------------------------------
// Units, page size, margins

void qtxPDF::PDFSetUnit(int str_Unite) {
    switch (str_Unite) {
    case 0:
        m_k = 1;
        break;
    case 1:
        m_k = 2.834645669291339;
        break;
    case 2:
        m_k = 28.346456692913385;
        break;
    default:
        avisarValor("Error in measurement unit - ",
                    "Incorrect Unit of Measure : ", entero(str_Unite), "Using centimeter ");
        m_k = 28.346456692913385;
    }
}

std::string qtxPDF::PDFGetUnit() const {
    if (m_k == 1)
        return "pt";
    if (m_k == 2.834645669291339)
        return "mm";
    if (m_k == 28.346456692913385)
        return "cm";
    return {};
}

qtxPDF::Tamano& qtxPDF::tamanoActual() {
    if (static_cast<int>(m_tamanos.size()) <= m_indiceTamano)
        m_tamanos.resize(m_indiceTamano + 1, m_tamanos.back());
    return m_tamanos[m_indiceTamano];
}

const qtxPDF::Tamano& qtxPDF::tamanoDe(int indice) const {
    if (indice < 1)
        indice = 1;
    if (indice >= static_cast<int>(m_tamanos.size()))
        return m_tamanos.back();
    return m_tamanos[indice];
}

double qtxPDF::alturaPagina() const {
    return tamanoDe(m_indiceTamano).alto;
}

void qtxPDF::PDFFormatPage(int str_FormatPage) {
    if (str_FormatPage < 0 || str_FormatPage > 4) {
        avisarValor("Format Page - ", "Format page set incorrectly : ", entero(str_FormatPage),
                    "Format page set to A4.");
        str_FormatPage = 0;
    }
    auto& t = tamanoActual();
    t.ancho = kFormatos[str_FormatPage].ancho;
    t.alto = kFormatos[str_FormatPage].alto;
    t.orientacion = 'p';
}

void qtxPDF::PDFFormatPage(double ancho, double alto) {
    auto& t = tamanoActual();
    t.ancho = ancho;
    t.alto = alto;
    t.orientacion = ancho > alto ? 'l' : 'p';
}

void qtxPDF::PDFFormatPage(const std::string& str_FormatPage) {
    long long n = 0;
    if (leerEntero(str_FormatPage, n)) {
        if (n < 0 || n > 4) { // the warning names the value as given
            avisarValor("Format Page - ", "Format page set incorrectly : ", str_FormatPage,
                        "Format page set to A4.");
            n = 0;
        }
        PDFFormatPage(static_cast<int>(n));
        return;
    }
    const auto sep = str_FormatPage.find_first_of(",;x ");
    double a = 0, b = 0;
    if (sep != std::string::npos && leerReal(str_FormatPage.substr(0, sep), a) &&
        leerReal(str_FormatPage.substr(sep + 1), b) && a > 0 && b > 0) {
        PDFFormatPage(a, b);
        return;
    }
    avisarValor("Format Page - ", "Format page set incorrectly : ", str_FormatPage,
                "Format page set to A4");
    PDFFormatPage(0);
}

void qtxPDF::PDFOrientation(int str_Orientation) {
    if (str_Orientation != 0 && str_Orientation != 1) {
        avisarValor("Error in orientation - ",
                    "Orientation set incorrectly: ", entero(str_Orientation),
                    "Orientation set to portrait.");
        str_Orientation = 1;
    }
    auto& t = tamanoActual();
    const double menor = std::nearbyint(std::min(t.ancho, t.alto));
    const double mayor = std::nearbyint(std::max(t.ancho, t.alto));
    if (str_Orientation == 0) {
        t.ancho = mayor, t.alto = menor, t.orientacion = 'l';
    } else {
        t.ancho = menor, t.alto = mayor, t.orientacion = 'p';
    }
}

void qtxPDF::PDFPageWidth(double in_PageWidth) {
    tamanoActual().ancho = in_PageWidth;
}
void qtxPDF::PDFPageHeight(double in_PageHeight) {
    tamanoActual().alto = in_PageHeight;
}
double qtxPDF::PDFGetPageWidth() const {
    return tamanoDe(m_indiceTamano).ancho;
}
double qtxPDF::PDFGetPageHeight() const {
    return tamanoDe(m_indiceTamano).alto;
}

void qtxPDF::PDFSetLeftMargin(double in_left) {
    m_margenIzq = std::nearbyint(in_left);
}
void qtxPDF::PDFSetTopMargin(double in_top) {
    m_margenSup = std::nearbyint(in_top);
}
void qtxPDF::PDFSetRightMargin(double in_right) {
    m_margenDer = std::nearbyint(in_right);
}
void qtxPDF::PDFSetBottomMargin(double in_bottom) {
    m_margenInf = std::nearbyint(in_bottom);
}
void qtxPDF::PDFSetCellMargin(double in_cell) {
    m_margenCelda = std::nearbyint(in_cell);
}
double qtxPDF::PDFGetLeftMargin() const {
    return m_margenIzq;
}
double qtxPDF::PDFGetTopMargin() const {
    return m_margenSup;
}
double qtxPDF::PDFGetRightMargin() const {
    return m_margenDer;
}
double qtxPDF::PDFGetBottomMargin() const {
    return m_margenInf;
}
double qtxPDF::PDFGetCellMargin() const {
    return m_margenCelda;
}

void qtxPDF::PDFSetMargins(int in_left, int in_top, int in_right, int in_bottom) {
    m_margenIzq = in_left;
    m_margenSup = in_top;
    m_margenDer = in_right == -1 ? in_left : in_right;
    m_margenInf = in_bottom == -1 ? in_top : in_bottom;
}

int qtxPDF::PDFGetX() const {
    return static_cast<int>(std::nearbyint(m_x));
}
int qtxPDF::PDFGetY() const {
    return static_cast<int>(std::nearbyint(m_y));
}
int qtxPDF::PDFPageNumber() const {
    return m_pagina;
}
int qtxPDF::PDFNbPage() const {
    return m_paginasArbol;
}

// ---------------------------------------------------------------------------------------------
// Fonts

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

// ---------------------------------------------------------------------------------------------
// Colours, alignment, borders

std::string qtxPDF::colorDesde(int r, int g, int b, const char* op) const {
    return num(r / 255.0, 3) + " " + num(g / 255.0, 3) + " " + num(b / 255.0, 3) + " " + op;
}

std::string qtxPDF::colorTexto(const std::string& g, const char* op, const char* tema,
                               const char* primera, const char* segunda) {
    if (g.empty() || g[0] != '#') {
        avisarValor(tema, primera, g, segunda);
        return colorDesde(0, 0, 0, op);
    }
    std::string hex = g.size() > 7 ? g.substr(g.size() - 6) : g.substr(1);
    hex.insert(0, 6 - hex.size(), '0');
    auto par = [&](int i) {
        int v = 0;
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
    return "Left";
}

void qtxPDF::PDFSetBorder(int gBorder) {
    m_borde = entero(gBorder);
}
void qtxPDF::PDFSetBorder(const std::string& gBorder) {
    m_borde = gBorder;
}
void qtxPDF::PDFSetFill(bool bFill) {
    m_relleno = bFill;
}

// ---------------------------------------------------------------------------------------------
// Output

std::string qtxPDF::num(double v, int decimales) const {
    std::string s;
    ponNum(s, v, decimales);
    return s;
}

std::string qtxPDF::numX(double u) const {
    return num(u * m_k);
}
std::string qtxPDF::numY(double v) const {
    return num(alturaPagina() - v * m_k);
}

void qtxPDF::linea(const std::string& s) {
    m_contenido += s;
    m_contenido += kFinLinea;
}

void qtxPDF::lineaObj(const std::string& s) {
    m_objeto += s;
    m_objeto += kFinLinea;
    if (m_objeto.size() > (1u << 16)) { // a long object (the page tree) goes out in pieces
        escribirCrudo(m_objeto);
        m_objeto.clear();
    }
}

void qtxPDF::escribirCrudo(const std::string& s) {
    if (m_fichero && std::fwrite(s.data(), 1, s.size(), m_fichero) != s.size() &&
        m_errorEscritura == 0)
        m_errorEscritura = errno ? errno : EIO;
    m_escritos += s.size();
}

void qtxPDF::cerrarFichero() {
    if (!m_fichero)
        return;
    // The buffered tail is written here: a full disk often shows only now.
    errno = 0;
    const bool bien = std::fflush(m_fichero) == 0 && std::ferror(m_fichero) == 0;
    const int error = errno;
    if (std::fclose(m_fichero) != 0 && m_errorEscritura == 0)
        m_errorEscritura = errno ? errno : EIO;
    if (!bien && m_errorEscritura == 0)
        m_errorEscritura = error ? error : EIO;
    m_fichero = nullptr;
}

void qtxPDF::cabeceraObj() {
    ++m_objetos;
    m_desplazamientos.resize(m_objetos + 1);
    m_desplazamientos[m_objetos] = m_escritos + m_objeto.size();
    lineaObj(entero(m_objetos) + " 0 obj");
}

void qtxPDF::volcarObj() {
    m_objeto += kFinLinea;
    escribirCrudo(m_objeto);
    m_objeto.clear();
}

void qtxPDF::empezarContenido() {
    m_objContenido = ++m_objetos;
    ++m_objetos; // its length object
    m_desplazamientos.resize(m_objetos + 1);
    m_inicioContenido = entero(m_objContenido) + " 0 obj" + kFinLinea + "<< /Length " +
                        entero(m_objContenido + 1) + " 0 R" + kFinLinea + " >>" + kFinLinea +
                        "stream" + kFinLinea;
    m_contenido.clear();
    m_marcaEnPagina = false;
}

void qtxPDF::terminarContenido(bool marcas) {
    m_desplazamientos[m_objContenido] = m_escritos;
    escribirCrudo(m_inicioContenido);
    escribirCrudo(m_contenido);
    escribirCrudo(std::string("endstream\r\nendobj\r\n") + (marcas ? "%FIN_OBJ/%\r\n" : "") +
                  kFinLinea);
    if (marcas)
        lineaObj("%DEBUT_OBJ/%");
    m_desplazamientos[m_objContenido + 1] = m_escritos + m_objeto.size();
    lineaObj(entero(m_objContenido + 1) + " 0 obj");
    lineaObj(entero(static_cast<long long>(m_contenido.size())));
    lineaObj("endobj");
    if (marcas)
        lineaObj("%FIN_OBJ/%");
    volcarObj();
    m_contenido.clear();
    if (m_contenido.capacity() > (1u << 20))
        m_contenido.shrink_to_fit();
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
    double w = anchoTexto1252(bytes) + s * wb + s * m_espaciado;
    if (m_espaciado != 0)
        w -= (s + 1) * m_margenCelda;
    const double grosor = -0.002 * w;
    if (celda)
        return num(x0) + " " + num(ybase - 3) + " " + num(w - m_margenCelda) + " " + num(grosor) +
               " re f";
    return num(x0) + " " + num(ybase + u * tam / 1000 - 2) + " " + num(w) + " " + num(grosor) +
           " re f";
}

void qtxPDF::textoBytes(const std::string& bytes, double x, double y) {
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
    if (color) {
        c += "q ";
        c += m_colorTexto;
        c += " \r\n";
    }
    c += "%DEBUT_TEXT/%\r\nBT\r\n";
    if (m_rotacion != 0) {
        const double t = -m_rotacion * 3.1416 / 180;
        linea(num(std::cos(t), 5) + " " + num(std::sin(t), 5) + " " + num(-std::sin(t), 5) + " " +
              num(std::cos(t), 5) + " " + num(x * m_k) + " " + num(H - y * m_k) + " Tm");
        m_rotacion = 0;
    } else {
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
    const bool caja = bordeCelda == "1" || (tiene('L') && tiene('R') && tiene('T') && tiene('B'));
    if (caja) {
        primero = medio = bordeCelda;
    } else {
        medio = std::string(tiene('L') ? "L" : "") + (tiene('R') ? "R" : "");
        primero = medio + (tiene('T') ? "T" : "");
    }
    const auto borde = [](const std::string& b) { return b.empty() ? std::string("0") : b; };

    linea("%DEBUT_CELL/%");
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
        m_espaciado = (w * m_k - (s + 1) * m_margenCelda - ancho) / (s == 0 ? 1 : s);
        linea(num(m_espaciado * m_k, 3) + " Tw");
    }
    if (!caja.empty())
        linea(caja);

    if (!enlace.empty()) {
        m_subrayado = true;
        m_enlaces[m_pagina].push_back({x * m_k + d, H - (y * m_k + h * m_k / 2 - tam / 2.0),
                                       std::nearbyint(ancho), static_cast<double>(tam),
                                       a1252(enlace)});
    }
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

// ---------------------------------------------------------------------------------------------
// Assembly

void qtxPDF::PDFBeginDoc() {
    if (m_empezado)
        return;
    m_pagina = 1;
    m_objetos = 0;
    m_desplazamientos.assign(1, 0);
    m_enlaces.clear();
    escribirCrudo(std::string("%PDF-") + "1.3" + kFinLinea);

    char fecha[32] = "";
    const std::time_t ahora = std::time(nullptr);
    std::tm local{};
    localtime_r(&ahora, &local);
    std::strftime(fecha, sizeof fecha, "%Y%m%d%H%M%S", &local);
    // Text strings outside the page contents are PDFDocEncoding, and must be escaped.
    const auto texto = [](const std::string& s) { return "(" + escapar(aPdfDoc(s)) + ")"; };
    cabeceraObj();
    lineaObj("<<");
    lineaObj("/Producer " + texto(m_productor));
    lineaObj("/Author " + texto(m_autor));
    lineaObj(std::string("/CreationDate (D:") + fecha + ")");
    lineaObj("/Creator " + texto(m_creador));
    lineaObj("/Keywords " + texto(m_claves));
    lineaObj("/Subject " + texto(m_asunto));
    lineaObj("/Title " + texto(m_titulo));
    lineaObj("/ModDate ()");
    lineaObj(">>");
    lineaObj("endobj");
    volcarObj();

    empezarContenido();
    m_empezado = true;
}

void qtxPDF::PDFEndPage() {
    ++m_indiceTamano;
    if (static_cast<int>(m_tamanos.size()) <= m_indiceTamano)
        m_tamanos.resize(m_indiceTamano + 1, m_tamanos[m_indiceTamano - 1]);
    if (m_conMarcaAgua && m_empezado && !m_terminado && !m_marcaEnPagina)
        dibujarMarcaAgua();
}

void qtxPDF::PDFNewPage() {
    if (!m_empezado || m_terminado)
        return;
    // Every page carries the watermark once: the page being closed gets it now if nothing
    // drew it yet, the new one at its start.
    if (m_conMarcaAgua && !m_marcaEnPagina)
        dibujarMarcaAgua();
    m_x = m_margenIzq;
    m_y = m_margenSup;
    ++m_pagina;
    terminarContenido(true);
    empezarContenido();
    linea("%DEBUT_OBJ/%");
    if (m_conMarcaAgua)
        dibujarMarcaAgua();
}

void qtxPDF::PDFEndDoc() {
    if (!m_empezado || m_terminado)
        return;
    if (m_conMarcaAgua && !m_marcaEnPagina)
        dibujarMarcaAgua();
    terminarContenido(false);
    const int paginas = m_pagina;
    m_paginasArbol = paginas;

    // Fonts: every entry of the AFM list, used or not.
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

    const int n = static_cast<int>(m_imagenes.size());
    lineaObj("%DEBUT_OBJ/%");
    cabeceraObj();
    const int P = m_objetos;
    lineaObj("<< /Type /Pages");
    lineaObj("/Kids [");
    for (int p = 1; p <= paginas; ++p)
        lineaObj(entero(P + 1 + n + p) + " 0 R");
    lineaObj("]");
    lineaObj("/Count " + entero(paginas));
    lineaObj(">>");
    lineaObj("endobj");
    volcarObj();

    cabeceraObj();
    lineaObj("<< /ProcSet [ /PDF /Text /ImageC]");
    lineaObj("/XObject << ");
    for (int i = 1; i <= n; ++i)
        lineaObj("/ImgJPEG" + entero(i) + " " + entero(P + 1 + i) + " 0 R");
    lineaObj(">>");
    lineaObj("/Font << ");
    for (std::size_t i = 0; i < objFuente.size(); ++i)
        lineaObj("/F" + entero(static_cast<long long>(i) + 1) + " " + entero(objFuente[i]) +
                 " 0 R ");
    lineaObj(">>");
    lineaObj(">>");
    lineaObj("endobj");
    volcarObj();

    for (int i = 1; i <= n; ++i) {
        Imagen& img = m_imagenes[i - 1];
        cabeceraObj();
        lineaObj("<</Type /XObject");
        lineaObj("/Subtype /Image");
        lineaObj("/Filter [/DCTDecode ]");
        lineaObj("/Width " + entero(img.ancho));
        lineaObj("/Height " + entero(img.alto));
        lineaObj("/ColorSpace /" + img.espacioColor);
        lineaObj("/BitsPerComponent " + entero(img.bitsComponente));
        lineaObj("/Length " + entero(static_cast<long long>(img.datos.size())));
        lineaObj("/Name /ImgJPEG" + entero(i) + ">>");
        lineaObj("stream");
        escribirCrudo(m_objeto);
        m_objeto.clear();
        escribirCrudo(img.datos);
        escribirCrudo(kFinLinea);
        lineaObj("endstream");
        lineaObj("endobj");
        volcarObj();
        std::string().swap(img.datos);
    }

    for (int p = 1; p <= paginas; ++p) {
        const Tamano& t = tamanoDe(p);
        cabeceraObj();
        lineaObj("<< /Type /Page");
        lineaObj("/Parent " + entero(P) + " 0 R");
        lineaObj("/MediaBox [ 0 0 " + plano(t.ancho) + " " + plano(t.alto) + "]");
        lineaObj("/Resources " + entero(P + 1) + " 0 R");
        if (auto it = m_enlaces.find(p); it != m_enlaces.end() && !it->second.empty()) {
            std::string a = "/Annots [";
            for (const Enlace& e : it->second) {
                a += "<</Type /Annot /Subtype /Link /Rect [" + plano(e.x) + " " + plano(e.y) + " " +
                     plano(e.x + e.ancho) + " " + plano(e.y - e.alto) + "] /Border [0 0 0] ";
                if (!e.destino.empty())
                    a += "/A <</S /URI /URI (" + escapar(e.destino) + ")>>>>" + kFinLinea;
                else
                    a += ">>";
            }
            a += "]";
            lineaObj(a);
        }
        lineaObj("/Contents " + entero(2 * p) + " 0 R");
        lineaObj(">>");
        lineaObj("endobj");
        lineaObj("%FIN_OBJ/%");
        volcarObj();
    }

    // Outline: items, then the root.
    int raiz = 0;
    const int N = static_cast<int>(m_marcadores.size());
    if (N > 0) {
        std::vector<int> ultimoNivel;
        int previo = 0;
        for (int i = 0; i < N; ++i) {
            Marcador& m = m_marcadores[i];
            // Each level at most one below the previous one (and the first at the top), so
            // the tree is always well formed.
            m.nivel = std::clamp(m.nivel, 0, i == 0 ? 0 : previo + 1);
            const int l = m.nivel;
            if (l > 0) {
                m.padre = ultimoNivel[l - 1];
                m_marcadores[m.padre].ultimo = i;
                if (l > previo)
                    m_marcadores[m.padre].primero = i;
            } else {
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
            lineaObj("/Dest [" + entero(P + 1 + n + m.pagina) + " 0 R /XYZ 0 " +
                     num(tamanoDe(m.pagina).alto - m.y * m_k) + " null]");
            lineaObj("/Count 0>>");
            lineaObj("endobj");
            volcarObj();
        }
        cabeceraObj();
        raiz = m_objetos;
        lineaObj("<</Type /Outlines /First " + entero(b) + " 0 R");
        lineaObj("/Last " + entero(b + ultimoNivel[0]) + " 0 R>>");
        lineaObj("endobj");
        volcarObj();
    }

    cabeceraObj();
    const int C = m_objetos;
    const int F = P + 2 + n;
    lineaObj("<<");
    lineaObj("/Type /Catalog");
    lineaObj("/Pages " + entero(P) + " 0 R");
    if (m_zoom == 0)
        lineaObj("/OpenAction [" + entero(F) + " 0 R /Fit]");
    else if (m_zoom == 1)
        lineaObj("/OpenAction [" + entero(F) + " 0 R /FitH null]");
    else if (m_zoom == 2)
        lineaObj("/OpenAction [" + entero(F) + " 0 R /XYZ null null 1]");
    else
        lineaObj("/OpenAction [" + entero(F) + " 0 R /XYZ null null " + num(m_zoom / 100.0) + "]");
    if (m_disposicion == 0)
        lineaObj("/PageLayout /SinglePage");
    else if (m_disposicion == 1)
        lineaObj("/PageLayout /OneColumn");
    else if (m_disposicion == 2)
        lineaObj("/PageLayout /TwoColumnLeft");
    // One /PageMode only: the outline panel wins over the thumbnails.
    if (m_miniaturas && !m_esquema)
        lineaObj("/PageMode /UseThumbs");
    if (m_esquema) {
        if (raiz > 0)
            lineaObj("/Outlines " + entero(raiz) + " 0 R");
        lineaObj("/PageMode /UseOutlines");
    }
    if (m_preferenciasFijadas) {
        const std::string d = entero(m_preferencias);
        lineaObj("/ViewerPreferences<<");
        static const std::pair<char, const char*> prefs[6] = {
            {'2', "/HideMenubar true"},  {'1', "/HideToolbar true"},
            {'3', "/HideWindowUI true"}, {'6', "/DisplayDocTitle true"},
            {'5', "/CenterWindow true"}, {'4', "/FitWindow true"}};
        for (const auto& [digito, entrada] : prefs)
            if (d.find(digito) != std::string::npos)
                lineaObj(entrada);
        lineaObj(">>");
    }
    lineaObj(">>");
    lineaObj("endobj");
    volcarObj();

    const std::uint64_t inicioXref = m_escritos;
    const int S = m_objetos + 1;
    std::string x = "xref\r\n0 " + entero(S) + "\r\n0000000000 65535 f\r\n";
    char entrada[32];
    for (int i = 1; i < S; ++i) {
        std::snprintf(entrada, sizeof entrada, "%010llu 00000 n\r\n",
                      static_cast<unsigned long long>(m_desplazamientos[i]));
        x += entrada;
        if (x.size() > (1u << 16)) {
            escribirCrudo(x);
            x.clear();
        }
    }
    x += "trailer\r\n<< /Size " + entero(S) + "\r\n/Root " + entero(C) +
         " 0 R\r\n/Info 1 0 R\r\n>>\r\nstartxref\r\n" + entero(static_cast<long long>(inicioXref)) +
         "\r\n\r\n";
    escribirCrudo(x);
    escribirCrudo(std::string("%%EOF") + kFinLinea);

    const bool abierto = m_fichero != nullptr;
    cerrarFichero();
    m_terminado = true;
    if (abierto && m_errorEscritura != 0) {
        // A truncated PDF is worse than none: it is removed (a device such as /dev/full is
        // never touched) and the failure goes to the caller instead of the confirmation.
        std::error_code ec;
        if (std::filesystem::is_regular_file(m_rutaFichero, ec))
            std::filesystem::remove(m_rutaFichero, ec);
        throw std::system_error(m_errorEscritura, std::generic_category(), m_rutaFichero);
    }
    if (m_confirmar) {
        const std::string titulo = std::string("Generated PDF file - ") + kVersion;
        if (m_confirmacion)
            m_confirmacion(titulo, "PDF file generated.");
        else
            std::fprintf(stderr, "%s: PDF file generated.\n", titulo.c_str());
    }
    if (m_ver && m_visor)
        m_visor(normalizarRuta(m_nombreFichero));
}

// ---------------------------------------------------------------------------------------------
// Viewer settings

void qtxPDF::PDFSetZoomMode(int pZoomMode) {
    m_zoom = pZoomMode;
    m_zoomFijado = true;
}

void qtxPDF::PDFSetZoomMode(const std::string& pZoomMode) {
    long long v = 0;
    double r = 0;
    if (leerEntero(pZoomMode, v)) {
        PDFSetZoomMode(static_cast<int>(v));
    } else if (leerReal(pZoomMode, r)) {
        PDFSetZoomMode(static_cast<int>(std::nearbyint(r)));
    } else {
        avisarValor("Zoom Mode - ", "Incorrect Zoom Mode : ", pZoomMode,
                    "Focus will be set to full-page zoom");
        PDFSetZoomMode(0);
    }
}

int qtxPDF::PDFGetZoomMode() const {
    return m_zoom;
}

void qtxPDF::PDFSetLayoutMode(int pLayoutMode) {
    if (pLayoutMode < 0 || pLayoutMode > 3) {
        avisarValor("Layout Mode - ", "Layout incorrect : ", entero(pLayoutMode),
                    "Layout will be set to simple single page.");
        pLayoutMode = 0;
    }
    m_disposicion = pLayoutMode;
    m_disposicionFijada = true;
}

int qtxPDF::PDFGetLayoutMode() const {
    return m_disposicion;
}
void qtxPDF::PDFUseThumbs(bool boThumbs) {
    m_miniaturas = boThumbs;
}
void qtxPDF::PDFUseOutlines(bool boOutlines) {
    m_esquema = boOutlines;
}

void qtxPDF::PDFSetViewerPreferences(int pViewerPref) {
    m_preferencias = pViewerPref;
    m_preferenciasFijadas = true;
}

// ---------------------------------------------------------------------------------------------
// Graphics

void qtxPDF::PDFSetLineWidth(double pLineWidth) {
    m_anchoLinea = pLineWidth;
}

void qtxPDF::PDFSetLineStyle(int pLineStyle) {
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
    m_x = std::max(x1, x2);
    m_y = std::max(y1, y2);
}

// Horizontal and vertical segments fill with the colour they stroke with.
static std::string rellenoDeTrazo(std::string c) {
    if (c.size() >= 2 && c.compare(c.size() - 2, 2, "RG") == 0)
        c.replace(c.size() - 2, 2, "rg");
    else if (!c.empty() && c.back() == 'G')
        c.back() = 'g';
    return c;
}

void qtxPDF::PDFDrawLineHor(double x, double y, double w) {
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
    linea(numX(x) + " " + numY(y) + " " + num(w * m_k) + " " + num(-h * m_k) + " re " +
          operadorRelleno(true));
    linea(num(m_anchoLinea * m_k) + " w S");
    // The link's label is drawn white (invisible on the page); the caller's colour comes back.
    const std::string colorTexto = m_colorTexto;
    PDFSetTextColor(16777215L);
    m_tipoEnlace = "RECTANGLE";
    m_etiquetaEnlace = "LINK";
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
    linea(p(0) + " l");
    linea(num(m_anchoLinea * m_k) + " w " + operadorRelleno(false));
    linea("%FIN_POLY/%");
}

// ---------------------------------------------------------------------------------------------
// Images

bool qtxPDF::nombreImagenValido(const std::string& nombre) {
    if (nombre.find('.') == std::string::npos) {
        avisar("Image File - ", "File " + nombre + " does not have an extension" + kFinLinea +
                                    "Invalid filename specified.");
        return false;
    }
    // Any letter case: the forms accept ".JPG" as well.
    const std::string n = minusculas(nombre);
    const bool jpg = n.size() >= 3 && n.compare(n.size() - 3, 3, "jpg") == 0;
    const bool jpeg = n.size() >= 4 && n.compare(n.size() - 4, 4, "jpeg") == 0;
    if (!jpg && !jpeg) {
        avisar("Image File - ", std::string("Image format not supported.") + kFinLinea +
                                    "Only JPEG images are supported." + kFinLinea +
                                    "Impossible to include image in PDF file.");
        return false;
    }
    return true;
}

bool qtxPDF::leerJpeg(const std::string& nombre, Imagen& img) {
    const auto noJpeg = [this] {
        avisar("File Image - ",
               std::string("File Image is non JPEG") + kFinLinea + "Cannot add image to PDF file.");
        return false;
    };
    const auto marcaMala = [this] {
        avisar("File Image - ",
               std::string("Invalid JPEG marker") + kFinLinea + "Cannot add iamge to PDF file.");
        return false;
    };
    std::ifstream f(normalizarRuta(nombre), std::ios::binary);
    if (!f)
        return noJpeg();
    std::string datos((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::size_t S = datos.size();
    if (S < 250)
        return noJpeg();
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(datos[i]); };
    if (b(0) != 0xFF || b(1) != 0xD8 || b(S - 2) != 0xFF || b(S - 1) != 0xD9)
        return marcaMala();

    // Marker segments up to the start of the scan; every field read is inside the file, and a
    // segment that runs past the end makes the file invalid.
    img = Imagen{};
    bool marco = false;
    std::size_t p = 2;
    while (p + 2 < S) {
        if (p + 3 >= S)
            return marcaMala();
        if (b(p) == 0xFF && b(p + 1) == 0xFF) { // fill bytes
            while (p + 1 < S && b(p + 1) == 0xFF)
                ++p;
            if (p + 3 >= S)
                return marcaMala();
        } else if (b(p) == 0xFF && b(p + 1) == 0xE0) {
            if (p + 11 >= S)
                return marcaMala();
            const int unidad = b(p + 11);
            if (unidad > 2) {
                avisar("File Image - ", "Invalid image resolution" + entero(unidad) +
                                            "Valid resolution is: 0, 1, 2." + kFinLinea +
                                            "Cannot add image to PDF file.");
                return false;
            }
            static const char* const unidades[3] = {"Dots", "Dots/inch (DPI)", "Dots/cm"};
            img.unidadResolucion = unidades[unidad];
        } else if (b(p) == 0xFF &&
                   (b(p + 1) == 0xC0 || b(p + 1) == 0xC1 || b(p + 1) == 0xC2 || b(p + 1) == 0xC3 ||
                    b(p + 1) == 0xC5 || b(p + 1) == 0xC6 || b(p + 1) == 0xC7)) {
            if (p + 9 >= S)
                return marcaMala();
            img.alto = b(p + 5) << 8 | b(p + 6);
            img.ancho = b(p + 7) << 8 | b(p + 8);
            const int componentes = b(p + 9);
            if (componentes == 1) {
                img.espacioColor = "DeviceGray";
            } else if (componentes == 3) {
                img.espacioColor = "DeviceRGB";
            } else if (componentes == 4) {
                img.espacioColor = "DeviceCMYK";
            } else {
                // No PDF colour space has this many components: an image object without one
                // would make the whole file invalid.
                avisar("Image File - ", std::string("Image format not supported.") + kFinLinea +
                                            "Only JPEG images are supported." + kFinLinea +
                                            "Impossible to include image in PDF file.");
                return false;
            }
            marco = true;
        }
        const std::size_t L = static_cast<std::size_t>(b(p + 2) << 8 | b(p + 3));
        if (L < 2 || p + 2 + L > S)
            return marcaMala();
        // After the start of scan come the coded data, not segments.
        if (b(p) == 0xFF && (b(p + 1) == 0xDA || b(p + 1) == 0xD9))
            break;
        p += L + 2;
    }
    // Without a frame header there is no size to place the picture with.
    if (!marco || img.ancho == 0 || img.alto == 0)
        return marcaMala();
    img.bitsComponente = 8;
    img.filtro = "DCTDecode";
    img.tamano = S;
    img.datos = std::move(datos);
    return true;
}

double qtxPDF::PDFImageWidth(const std::string& pFileName) {
    Imagen img;
    if (!nombreImagenValido(pFileName) || !leerJpeg(pFileName, img))
        return 0;
    return img.ancho;
}

double qtxPDF::PDFImageHeight(const std::string& pFileName) {
    Imagen img;
    if (!nombreImagenValido(pFileName) || !leerJpeg(pFileName, img))
        return 0;
    return img.alto;
}

void qtxPDF::PDFImage(const std::string& pFileName, double x, double y, double w, double h,
                      const std::string& URLLink) {
    Imagen img;
    if (!nombreImagenValido(pFileName) || !leerJpeg(pFileName, img))
        return;
    if (w == 0 && h == 0) {
        w = img.ancho / m_k;
        h = img.alto / m_k;
    }
    if (w == 0)
        w = img.ancho * h / img.alto;
    if (h == 0)
        h = img.alto * w / img.ancho;
    m_imagenes.push_back(std::move(img));
    const int n = static_cast<int>(m_imagenes.size());
    linea("q");
    linea(num(w * m_k) + " 0 0 " + num(h * m_k) + " " + num(x * m_k) + " " +
          num(alturaPagina() - (y + h) * m_k) + " cm /ImgJPEG" + entero(n) + " Do Q");
    m_anchoImagen = w;
    m_altoImagen = h;
    pasoEnlace(URLLink, x, y, true);
    m_x = x + w;
    m_y = y + h;
}

// ---------------------------------------------------------------------------------------------
// Links, bookmarks, rotation, watermark

void qtxPDF::pasoEnlace(const std::string& url, double px, double py, bool deImagen) {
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
    linea("%DEBUT_LINK/%");
    m_subrayado = true;
    const double tam = tamanoEfectivo();
    std::string etiqueta;
    double ancho = 0, alto = tam;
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
    m_enlaces[m_pagina].push_back(
        {x * m_k, H - y * m_k, ancho, alto, enlace.empty() ? texto : enlace});
    linea("%FIN_LINK/%");
}

void qtxPDF::PDFSetBookmark(const std::string& str_Text, int iLevel, double y) {
    Marcador m;
    m.titulo = str_Text;
    m.nivel = iLevel;
    m.y = y == -1 ? m_y : y;
    m.pagina = m_pagina;
    m_marcadores.push_back(std::move(m));
}

void qtxPDF::PDFSetRotation(double pAngle) {
    m_rotacion = -pAngle;
}

void qtxPDF::PDFWatermark(const std::string& sWatermark) {
    m_marcaAgua = sWatermark;
    m_conMarcaAgua = true;
}

void qtxPDF::dibujarMarcaAgua() {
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
