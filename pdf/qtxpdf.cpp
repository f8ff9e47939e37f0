// qtxPDF, document and pages: creation and messages, the document settings, units, page sizes and
// margins, the output of objects and page contents, and the assembly of the file (one writer per
// kind of object; fonts, images and outlines are written by their own areas' files).

#include "qtxpdf.h"
#include "qtxpdf_comun.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

using namespace qtxpdf;

namespace {

// The standard page sizes, in points.
struct Formato {
    double ancho, alto;
};
// Indexed by the format numbers 0..4 that PDFFormatPage accepts, as width then height in portrait.
// Out-of-range numbers fall back to entry 0, which the warning calls A4.
constexpr Formato kFormatos[5] = {
    {595.28, 841.89}, {841.89, 1190.55}, {419.53, 595.28}, {612, 792}, {612, 1008}};

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation, messages

qtxPDF::qtxPDF(std::string carpetaPrograma) : m_carpetaPrograma(std::move(carpetaPrograma)) {
    // The constructor goes through the same reset as a later PDFInit call, and that reset also
    // loads the font metrics from the program folder.
    PDFInit();
}

qtxPDF::~qtxPDF() {
    // Flushes and closes a file that is still open, for instance when PDFEndDoc was never called;
    // no error is reported from here.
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
    // Every title has kVersion appended. Without a callback set by EstablecerAvisos, the message
    // goes to standard error.
    const std::string titulo = tema + kVersion;
    if (m_aviso)
        m_aviso(titulo, texto);
    else
        std::fprintf(stderr, "%s: %s\n", titulo.c_str(), texto.c_str());
}

void qtxPDF::avisarValor(const std::string& tema, const std::string& primera,
                         const std::string& valor, const std::string& segunda) {
    // The message is the first part, the value, a period, a line break and then the second part,
    // e.g. "Incorrect Unit of Measure : 7." followed by "Using centimeter ".
    avisar(tema, primera + valor + "." + kFinLinea + segunda);
}

// ---------------------------------------------------------------------------------------------
// Document settings

void qtxPDF::PDFInit() {
    // Closing first means a reinitialisation while a file is open flushes that file before its
    // path is forgotten.
    cerrarFichero();
    m_rutaFichero.clear();
    m_errorEscritura = 0;
    m_titulo.clear(), m_autor.clear(), m_asunto.clear(), m_claves.clear(), m_creador.clear(),
        m_productor.clear();
    m_nombreFichero.clear();
    m_escritos = 0;
    m_confirmar = m_ver = false;
    // m_k is points per user unit; this default is the value PDFGetUnit reports as "cm".
    m_k = 28.346456692913385;
    m_margenIzq = m_margenSup = m_margenDer = m_margenInf = 1;
    // With the centimetre default, m_k / 10 is 2.83, which rounds to 3.
    m_margenCelda = std::nearbyint(m_k / 10);
    m_x = m_margenIzq;
    m_y = m_margenSup;
    m_pagina = 1;
    m_paginasArbol = 0;
    // Pages count from 1 and tamanoDe clamps lower indexes to 1, so slot 0 is never a page; two
    // entries with m_indiceTamano at 1 give page 1 a portrait size.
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
    // Slot 0 stands for the free object 0, so the byte offset of object n sits at index n.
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
    // The cached metrics pointer is dropped together with the cache before the metrics are loaded
    // again from the program folder.
    m_ultimasMetricas = nullptr;
    m_fuentesAfm.clear();
    m_carpetaAfm = m_carpetaPrograma;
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
    // Any earlier file is closed and its error cleared before the new one opens, so an error
    // reported at the end belongs to this file.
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
    // When the file cannot be opened, this throws with errno and the path; m_fichero stays null
    // and m_rutaFichero stays empty.
    if (!m_fichero)
        throw std::system_error(errno, std::generic_category(), completa.string());
    // Fully buffered in 64 KiB, so a write error may only show when cerrarFichero flushes.
    std::setvbuf(m_fichero, nullptr, _IOFBF, 1 << 16);
    m_rutaFichero = completa.string();
    // m_escritos counts the bytes handed to the file and is the base for every object offset, so
    // it restarts at zero with each file.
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
    // Codes 0, 1 and 2 give points, millimetres and centimetres, the names PDFGetUnit returns; any
    // other code warns and falls back to centimetres.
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
    // Exact equality works against the constants assigned in PDFSetUnit and PDFInit; any other
    // value gives an empty string.
    if (m_k == 1)
        return "pt";
    if (m_k == 2.834645669291339)
        return "mm";
    if (m_k == 28.346456692913385)
        return "cm";
    return {};
}

qtxPDF::Tamano& qtxPDF::tamanoActual() {
    // The table grows up to the current index by copying its last entry, so a page whose size was
    // never set inherits the previous one. For example, with 2 entries and index 3, entries 2 and
    // 3 become copies of entry 1.
    if (static_cast<int>(m_tamanos.size()) <= m_indiceTamano)
        m_tamanos.resize(m_indiceTamano + 1, m_tamanos.back());
    return m_tamanos[m_indiceTamano];
}

const qtxPDF::Tamano& qtxPDF::tamanoDe(int indice) const {
    // The read-only counterpart never grows the table: it clamps below to 1 and past the end to
    // the last entry.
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
    // An out-of-range number warns and uses entry 0. Orientation is always reset to portrait,
    // because the table holds portrait sizes.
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
    // Orientation follows the given sides: 842 by 595 becomes landscape, and a square stays
    // portrait.
    t.orientacion = ancho > alto ? 'l' : 'p';
}

void qtxPDF::PDFFormatPage(const std::string& str_FormatPage) {
    long long n = 0;
    // A whole number selects a standard format. Otherwise a width and height separated by a comma,
    // semicolon, x or space are tried, e.g. "500x700" gives 500 by 700 points in portrait.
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
    // Anything else, including a zero or negative side, warns and falls back to format 0.
    avisarValor("Format Page - ", "Format page set incorrectly : ", str_FormatPage,
                "Format page set to A4");
    PDFFormatPage(0);
}

void qtxPDF::PDFOrientation(int str_Orientation) {
    // Only 0 (landscape) and 1 (portrait) are accepted; any other value warns and becomes
    // portrait.
    if (str_Orientation != 0 && str_Orientation != 1) {
        avisarValor("Error in orientation - ",
                    "Orientation set incorrectly: ", entero(str_Orientation),
                    "Orientation set to portrait.");
        str_Orientation = 1;
    }
    auto& t = tamanoActual();
    // Both sides are rounded to whole points before they swap, so 595.28 by 841.89 becomes 595 by
    // 842, or 842 by 595.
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
    // Every margin setter rounds to whole units, the cell margin included.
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
    // Passing -1 for the right or bottom margin copies the left or top one, e.g. (2, 3, -1, -1)
    // gives 2, 3, 2, 3.
    m_margenDer = in_right == -1 ? in_left : in_right;
    m_margenInf = in_bottom == -1 ? in_top : in_bottom;
}

int qtxPDF::PDFGetX() const {
    // The position is kept as a double but reported rounded to the nearest integer.
    return static_cast<int>(std::nearbyint(m_x));
}
int qtxPDF::PDFGetY() const {
    return static_cast<int>(std::nearbyint(m_y));
}
int qtxPDF::PDFPageNumber() const {
    return m_pagina;
}
int qtxPDF::PDFNbPage() const {
    // This is set only by PDFEndDoc; before that, after PDFInit, it is 0.
    return m_paginasArbol;
}

// ---------------------------------------------------------------------------------------------
// Output

std::string qtxPDF::num(double v, int decimales) const {
    std::string s;
    ponNum(s, v, decimales);
    return s;
}

std::string qtxPDF::numX(double u) const {
    // Converts user units to points through m_k, e.g. 2 units at the centimetre scale are 56.69
    // points before formatting.
    return num(u * m_k);
}
std::string qtxPDF::numY(double v) const {
    // PDF y grows upwards from the bottom, so the top-based user value is subtracted from the
    // current page height: 1 cm on 841.89 points gives 841.89 - 28.35 = 813.54.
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
        // cabeceraObj counted the pending m_objeto bytes in its offset, and m_escritos grows by
        // exactly those bytes here, so offsets stay right across partial flushes.
        escribirCrudo(m_objeto);
        m_objeto.clear();
    }
}

void qtxPDF::escribirCrudo(const std::string& s) {
    // Only the first write error is kept. m_escritos counts the bytes even on failure or with no
    // file open, so the offsets stay consistent.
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
    // Objects are numbered in the order they are written. The offset is the bytes already written
    // plus the bytes pending in m_objeto, which is where this header lands in the file.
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
    // A content stream takes two numbers, the stream and then an object holding its length,
    // because the length is known only when the page ends. With the info object as 1, page 1 uses
    // 2 and 3, page 2 uses 4 and 5, and escribirPaginas relies on page p being 2p.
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
    // The stream goes straight to the file at the current byte count, so m_objeto must be empty at
    // this point or the offset and the order would not match.
    m_desplazamientos[m_objContenido] = m_escritos;
    escribirCrudo(m_inicioContenido);
    escribirCrudo(m_contenido);
    // With marcas, %FIN_OBJ/% and %DEBUT_OBJ/% comment lines surround the stream and the length
    // object; the last page passes false.
    escribirCrudo(std::string("endstream\r\nendobj\r\n") + (marcas ? "%FIN_OBJ/%\r\n" : "") +
                  kFinLinea);
    if (marcas)
        lineaObj("%DEBUT_OBJ/%");
    m_desplazamientos[m_objContenido + 1] = m_escritos + m_objeto.size();
    lineaObj(entero(m_objContenido + 1) + " 0 obj");
    // The length is the byte size of m_contenido, the data between stream and endstream.
    lineaObj(entero(static_cast<long long>(m_contenido.size())));
    lineaObj("endobj");
    if (marcas)
        lineaObj("%FIN_OBJ/%");
    volcarObj();
    m_contenido.clear();
    // A buffer grown past 1 MiB is released, so one large page does not keep its memory for the
    // rest of the document.
    if (m_contenido.capacity() > (1u << 20))
        m_contenido.shrink_to_fit();
}

// ---------------------------------------------------------------------------------------------
// Assembly

void qtxPDF::PDFBeginDoc() {
    // A second call does nothing. Numbering and offsets restart here, so the info dictionary is
    // object 1, which the trailer names with /Info 1 0 R.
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
    // The creation date is local time written as YYYYMMDDHHMMSS, with no zone suffix.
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

    // Page 1's content stream opens at once; drawing calls append to m_contenido from here on.
    empezarContenido();
    m_empezado = true;
}

void qtxPDF::PDFEndPage() {
    // Only the size index advances here, giving the next page a copy of this size; the page number
    // and the content stream change in PDFNewPage.
    ++m_indiceTamano;
    if (static_cast<int>(m_tamanos.size()) <= m_indiceTamano)
        m_tamanos.resize(m_indiceTamano + 1, m_tamanos[m_indiceTamano - 1]);
    // m_marcaEnPagina is reset in empezarContenido, and the watermark is drawn only while it is
    // false.
    if (m_conMarcaAgua && m_empezado && !m_terminado && !m_marcaEnPagina)
        dibujarMarcaAgua();
}

void qtxPDF::PDFNewPage() {
    // Ignored before PDFBeginDoc and after PDFEndDoc.
    if (!m_empezado || m_terminado)
        return;
    // Every page carries the watermark once: the page being closed gets it now if nothing
    // drew it yet, the new one at its start.
    if (m_conMarcaAgua && !m_marcaEnPagina)
        dibujarMarcaAgua();
    // The cursor returns to the top-left margins before the page is closed and the next stream
    // opens.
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
    // m_pagina counts the pages started, which equals the number of content streams written.
    const int paginas = m_pagina;
    m_paginasArbol = paginas;

    // The order matters. objetoPagina assumes the tree, then the resources, then one object per
    // image, then the pages, all numbered in writing order. The outline and catalogue come after
    // them, and the reference table needs every object already written.
    const std::vector<int> objFuente = escribirFuentes();
    const int arbol = escribirArbolPaginas(paginas);
    escribirRecursos(arbol, objFuente);
    escribirImagenes();
    escribirPaginas(arbol, paginas);
    const int raiz = escribirEsquema(arbol);
    const int catalogo = escribirCatalogo(arbol, raiz);
    escribirReferencias(catalogo);
    terminarFichero();
}

int qtxPDF::objetoPagina(int arbol, int pagina) const {
    // After the page tree come the resources and the images, then the pages in order.
    return arbol + 1 + static_cast<int>(m_imagenes.size()) + pagina;
}

int qtxPDF::escribirArbolPaginas(int paginas) {
    lineaObj("%DEBUT_OBJ/%");
    cabeceraObj();
    const int arbol = m_objetos;
    lineaObj("<< /Type /Pages");
    lineaObj("/Kids [");
    // The tree is written before the pages but lists their future numbers: tree 10, resources 11
    // and two images at 12 and 13 put page 1 at 14.
    for (int p = 1; p <= paginas; ++p)
        lineaObj(entero(objetoPagina(arbol, p)) + " 0 R");
    lineaObj("]");
    lineaObj("/Count " + entero(paginas));
    lineaObj(">>");
    lineaObj("endobj");
    volcarObj();
    return arbol;
}

void qtxPDF::escribirRecursos(int arbol, const std::vector<int>& objFuente) {
    cabeceraObj();
    lineaObj("<< /ProcSet [ /PDF /Text /ImageC]");
    lineaObj("/XObject << ");
    for (int i = 1; i <= static_cast<int>(m_imagenes.size()); ++i)
        lineaObj("/ImgJPEG" + entero(i) + " " + entero(arbol + 1 + i) + " 0 R");
    lineaObj(">>");
    lineaObj("/Font << ");
    // Fonts are /F1, /F2 and so on, in the order of the object numbers escribirFuentes returned.
    for (std::size_t i = 0; i < objFuente.size(); ++i)
        lineaObj("/F" + entero(static_cast<long long>(i) + 1) + " " + entero(objFuente[i]) +
                 " 0 R ");
    lineaObj(">>");
    lineaObj(">>");
    lineaObj("endobj");
    volcarObj();
}

void qtxPDF::escribirPaginas(int arbol, int paginas) {
    for (int p = 1; p <= paginas; ++p) {
        // Each page uses its own size entry; pages past the end of the table use the last one.
        const Tamano& t = tamanoDe(p);
        cabeceraObj();
        lineaObj("<< /Type /Page");
        lineaObj("/Parent " + entero(arbol) + " 0 R");
        lineaObj("/MediaBox [ 0 0 " + plano(t.ancho) + " " + plano(t.alto) + "]");
        // All pages share the one resources object that follows the tree.
        lineaObj("/Resources " + entero(arbol + 1) + " 0 R");
        // An annotations entry is added only when anotaciones returns something for the page.
        if (const std::string a = anotaciones(p); !a.empty())
            lineaObj(a);
        lineaObj("/Contents " + entero(2 * p) + " 0 R");
        lineaObj(">>");
        lineaObj("endobj");
        lineaObj("%FIN_OBJ/%");
        volcarObj();
    }
}

int qtxPDF::escribirCatalogo(int arbol, int raizEsquema) {
    cabeceraObj();
    const int catalogo = m_objetos;
    const std::string primera = entero(objetoPagina(arbol, 1));
    lineaObj("<<");
    lineaObj("/Type /Catalog");
    lineaObj("/Pages " + entero(arbol) + " 0 R");
    // Zoom 0, 1 and 2 select fit page, fit width and 100%. Any other value is a percentage, e.g.
    // 150 gives /XYZ null null 1.5.
    if (m_zoom == 0)
        lineaObj("/OpenAction [" + primera + " 0 R /Fit]");
    else if (m_zoom == 1)
        lineaObj("/OpenAction [" + primera + " 0 R /FitH null]");
    else if (m_zoom == 2)
        lineaObj("/OpenAction [" + primera + " 0 R /XYZ null null 1]");
    else
        lineaObj("/OpenAction [" + primera + " 0 R /XYZ null null " + num(m_zoom / 100.0) + "]");
    // Layouts 0..2 map to single page, one column and two columns. Layout 3, which
    // PDFSetLayoutMode accepts, writes no /PageLayout.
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
        // The outline reference is written only for a positive root from escribirEsquema, but the
        // outline page mode is set either way.
        if (raizEsquema > 0)
            lineaObj("/Outlines " + entero(raizEsquema) + " 0 R");
        lineaObj("/PageMode /UseOutlines");
    }
    if (m_preferenciasFijadas) {
        // The preferences are read as decimal digits: each of 1..6 present anywhere turns on one
        // entry. For example, 26 hides the menu bar and shows the document title, written in the
        // order of the table.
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
    return catalogo;
}

void qtxPDF::escribirReferencias(int catalogo) {
    // The table starts at the current byte count, which startxref gives at the end.
    const std::uint64_t inicioXref = m_escritos;
    const int S = m_objetos + 1;
    // Entry 0 heads the free list. Each object's entry is its 10-digit offset, so every line is
    // exactly 20 bytes including \r\n.
    std::string x = "xref\r\n0 " + entero(S) + "\r\n0000000000 65535 f\r\n";
    char entrada[32];
    for (int i = 1; i < S; ++i) {
        std::snprintf(entrada, sizeof entrada, "%010llu 00000 n\r\n",
                      static_cast<unsigned long long>(m_desplazamientos[i]));
        x += entrada;
        // The table is flushed in 64 KiB pieces, so many objects never sit in memory at once.
        if (x.size() > (1u << 16)) {
            escribirCrudo(x);
            x.clear();
        }
    }
    // /Size is the highest object number plus one, e.g. 24 objects give /Size 25.
    x += "trailer\r\n<< /Size " + entero(S) + "\r\n/Root " + entero(catalogo) +
         " 0 R\r\n/Info 1 0 R\r\n>>\r\nstartxref\r\n" + entero(static_cast<long long>(inicioXref)) +
         "\r\n\r\n";
    escribirCrudo(x);
    escribirCrudo(std::string("%%EOF") + kFinLinea);
}

void qtxPDF::terminarFichero() {
    // This is read before closing because cerrarFichero clears m_fichero; the error branch runs
    // only when a file was actually open.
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
    // Confirmation follows only a complete write. The viewer gets the normalised name as it was
    // given, not the joined path.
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
    // The value is stored unchecked, and escribirCatalogo treats anything above 2 as a percentage.
    m_zoom = pZoomMode;
    m_zoomFijado = true;
}

void qtxPDF::PDFSetZoomMode(const std::string& pZoomMode) {
    long long v = 0;
    double r = 0;
    // A whole number is used as it is, a decimal like "75.6" rounds to 76, and anything else warns
    // and uses 0.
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
    // Only 0..3 are accepted; anything else warns and falls back to a single page.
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
    // The number is stored unchecked; escribirCatalogo reads its digits.
    m_preferencias = pViewerPref;
    m_preferenciasFijadas = true;
}
