#pragma once

// qtxPDF: the program's own PDF 1.3 writer. It writes the file object by object while the caller
// draws: only the current page's operators and the object being written are held (plus the
// bytes of the images placed, until the end), so memory does not grow with the number of pages.
//
// Texts are UTF-8; they go into the file as Windows-1252 bytes, the encoding the fonts declare
// (WinAnsiEncoding), and widths are measured on the same bytes. Widths come from AFM files, one
// per font, found in the AFM folder (the program's "Fonts" folder).
//
// Warnings (a value out of range, an image that cannot be used) go through one callback with a
// title and a text; the writer then goes on with a fallback value. Errors that are not warnings
// (the file cannot be created, a font has no usable metric file, the file could not be written
// whole) are thrown as std::system_error with the errno value, for the caller's own error
// handling. Every write is checked: a document that could not be written whole is removed at
// PDFEndDoc and reported there, never confirmed.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class qtxPDF {
public:
    // (title, text) of a message for the user.
    using Aviso = std::function<void(const std::string& titulo, const std::string& texto)>;
    // Shows a finished document (its path) to the user.
    using Visor = std::function<void(const std::string& ruta)>;

    // The program folder is the caller's (the writer never looks it up): PDFInit, also run here,
    // takes its AFM files. Without one, the current folder.
    explicit qtxPDF(std::string carpetaPrograma = ".");
    ~qtxPDF();
    qtxPDF(const qtxPDF&) = delete;
    qtxPDF& operator=(const qtxPDF&) = delete;

    // Where warnings go (critical messages); the default writes them to standard error.
    void EstablecerAvisos(Aviso aviso);
    // Where the "PDF file generated." confirmation goes (a plain message); default: standard error.
    void EstablecerConfirmacion(Aviso aviso);
    // What PDFView(true) hands the finished file to; the program passes its PDF reader. The
    // writer itself never starts a program: without a viewer nothing is opened.
    void EstablecerVisor(Visor visor);

    // --- Document -------------------------------------------------------------------------------
    void PDFInit();
    void PDFTitle(const std::string& str_Title);
    void PDFAuthor(const std::string& str_Author);
    void PDFSubject(const std::string& str_Subject);
    void PDFKeywords(const std::string& str_Keywords);
    void PDFCreator(const std::string& str_Creator);
    void PDFProducer(const std::string& str_Producer);
    void PDFFileName(const std::string& str_FileName);
    std::string PDFGetFileName() const;
    void PDFConfirm(bool boConfirm);
    void PDFView(bool boView);

    // --- Units, page size, margins --------------------------------------------------------------
    void PDFSetUnit(int str_Unite);
    std::string PDFGetUnit() const;
    void PDFFormatPage(int str_FormatPage);
    void PDFFormatPage(double ancho, double alto);         // a pair of reals, points
    void PDFFormatPage(const std::string& str_FormatPage); // a number or "width,height"
    void PDFOrientation(int str_Orientation);
    void PDFPageWidth(double in_PageWidth);
    void PDFPageHeight(double in_PageHeight);
    double PDFGetPageWidth() const;
    double PDFGetPageHeight() const;
    void PDFSetLeftMargin(double in_left);
    void PDFSetTopMargin(double in_top);
    void PDFSetRightMargin(double in_right);
    void PDFSetBottomMargin(double in_bottom);
    void PDFSetCellMargin(double in_cell);
    double PDFGetLeftMargin() const;
    double PDFGetTopMargin() const;
    double PDFGetRightMargin() const;
    double PDFGetBottomMargin() const;
    double PDFGetCellMargin() const;
    void PDFSetMargins(int in_left, int in_top, int in_right, int in_bottom);
    int PDFGetX() const;
    int PDFGetY() const;
    int PDFPageNumber() const;
    int PDFNbPage() const;

    // --- Fonts and text -------------------------------------------------------------------------
    void PDFLoadAfm(const std::string& sPathAFM);
    void PDFPathConfiguration(const std::string& sPathConfig);
    void PDFSetFont(int str_Fontname, int in_FontSize, int str_Style);
    double PDFTextHeight() const;
    double PDFGetStringWidth(const std::string& str_Txt, const std::string& str_FName,
                             int in_FSize);
    void PDFSetTextColor(int rojo, int verde, int azul);
    void PDFSetTextColor(const std::string& gColor);
    void PDFSetTextColor(long gColor);
    void PDFSetLineColor(int rojo, int verde, int azul);
    void PDFSetLineColor(const std::string& gColor);
    void PDFSetLineColor(long gColor);
    void PDFSetDrawColor(int rojo, int verde, int azul);
    void PDFSetDrawColor(const std::string& gColor);
    void PDFSetDrawColor(long gColor);
    // The stored colour operators ("0 g", "1.000 0.000 0.000 rg" ...).
    std::string PDFGetTextColor() const;
    std::string PDFGetLineColor() const;
    std::string PDFGetDrawColor() const;
    void PDFSetAlignement(int gAlignement);
    std::string PDFGetAlignement() const;
    void PDFSetBorder(int gBorder);
    void PDFSetBorder(const std::string& gBorder); // "0", "1" or letters of "LRTB"
    void PDFSetFill(bool bFill);
    void PDFTextOut(const std::string& str_Text, double x, double y);
    void PDFCell(const std::string& str_Text, double x, double y, double w, double h,
                 const std::string& URLLink = {});

    // --- Assembly -------------------------------------------------------------------------------
    void PDFBeginDoc();
    void PDFNewPage();
    void PDFEndPage();
    void PDFEndDoc();

    // --- Viewer settings ------------------------------------------------------------------------
    void PDFSetZoomMode(int pZoomMode);
    void PDFSetZoomMode(const std::string& pZoomMode);
    int PDFGetZoomMode() const;
    void PDFSetLayoutMode(int pLayoutMode);
    int PDFGetLayoutMode() const;
    void PDFUseThumbs(bool boThumbs);
    void PDFUseOutlines(bool boOutlines);
    void PDFSetViewerPreferences(int pViewerPref);

    // --- Graphics -------------------------------------------------------------------------------
    void PDFSetLineWidth(double pLineWidth);
    void PDFSetLineStyle(int pLineStyle);
    void PDFSetDrawMode(int pDrawMode);
    void PDFDrawLine(double x1, double y1, double x2, double y2);
    void PDFDrawLineHor(double x, double y, double w);
    void PDFDrawLineVer(double x, double y, double h);
    void PDFDrawRectangle(double x, double y, double w, double h, const std::string& URLLink = {});
    void PDFDrawEllipse(double x, double y, double w, double h, const std::string& URLLink = {});
    void PDFDrawPolygon(const std::vector<double>& pParam);

    // --- Images, links, outlines, rotation, watermark -------------------------------------------
    void PDFImage(const std::string& pFileName, double x, double y, double w, double h,
                  const std::string& URLLink = {});
    double PDFImageWidth(const std::string& pFileName);
    double PDFImageHeight(const std::string& pFileName);
    void PDFLink(double x, double y, const std::string& str_Text, const std::string& str_Link);
    void PDFSetBookmark(const std::string& str_Text, int iLevel, double y);
    void PDFSetRotation(double pAngle);
    void PDFWatermark(const std::string& sWatermark);

private:
    struct Tamano {
        double ancho = 0, alto = 0;
        char orientacion = 'p';
    };
    struct Imagen {
        int ancho = 0, alto = 0;
        std::string espacioColor;
        int bitsComponente = 8;
        std::string filtro;
        std::string datos;
        std::string unidadResolucion;
        std::size_t tamano = 0;
    };
    struct Enlace {
        double x = 0, y = 0, ancho = 0, alto = 0;
        std::string destino;
    };
    struct Marcador {
        std::string titulo;
        int nivel = 0;
        double y = 0;
        int pagina = 1;
        int padre = -1, anterior = -1, siguiente = -1, primero = -1, ultimo = -1;
    };
    using Metricas = std::vector<int>; // 256 widths by WinAnsi code

    // Messages.
    void avisar(const std::string& tema, const std::string& texto);
    void avisarValor(const std::string& tema, const std::string& primera, const std::string& valor,
                     const std::string& segunda);

    // Output.
    void linea(const std::string& s);    // a line of the content buffer
    void lineaObj(const std::string& s); // a line of the object buffer
    void cabeceraObj();                  // "n 0 obj" of the next object, remembering its offset
    void volcarObj();                    // writes the object buffer as one chunk
    void escribirCrudo(const std::string& s);
    void cerrarFichero(); // closes the file, keeping the first write error
    void empezarContenido();
    void terminarContenido(bool marcas);
    void dibujarMarcaAgua();

    // Helpers.
    double alturaPagina() const;
    Tamano& tamanoActual();
    const Tamano& tamanoDe(int indice) const;
    std::string num(double v, int decimales = 2) const;
    std::string numX(double u) const; // u·k
    std::string numY(double v) const; // H − v·k
    int recursoFuente() const;
    int tamanoEfectivo() const;
    const Metricas& metricas(const std::string& fuente);
    double anchoBytes(const std::string& bytes, const std::string& fuente, double tamano);
    double anchoTexto1252(const std::string& bytes);
    std::string colorDesde(int r, int g, int b, const char* op) const;
    std::string colorTexto(const std::string& g, const char* op, const char* tema,
                           const char* primera, const char* segunda);
    void lineasColorModo();
    std::string operadorRelleno(bool rectangulo) const;
    std::string rectanguloSubrayado(const std::string& bytes, double x0, double ybase, bool celda);
    void lineaCelda(const std::string& bytes, double x, double y, double w, double h,
                    const std::string& borde, const std::string& enlace);
    void segmento(double x1, double y1, double x2, double y2, const char* etiqueta);
    void pasoEnlace(const std::string& url, double px, double py, bool deImagen);
    void textoBytes(const std::string& bytes, double x, double y);
    void enlaceBytes(double x, double y, const std::string& texto, const std::string& enlace);
    bool leerJpeg(const std::string& nombre, Imagen& img);
    bool nombreImagenValido(const std::string& nombre);

    // The objects written by PDFEndDoc, in the file's order; each returns its object number
    // where later objects refer to it.
    std::vector<int> escribirFuentes(); // the font objects, by AFM list entry
    int escribirArbolPaginas(int paginas);
    void escribirRecursos(int arbol, const std::vector<int>& objFuente);
    void escribirImagenes();
    void escribirPaginas(int arbol, int paginas);
    int escribirEsquema(int arbol); // the outline's root, 0 without bookmarks
    int escribirCatalogo(int arbol, int raizEsquema);
    void escribirReferencias(int catalogo); // cross-reference table, trailer, end of file
    void terminarFichero(); // closes the file; then the failure, confirmation or viewer
    int objetoPagina(int arbol, int pagina) const;
    std::string anotaciones(int pagina) const; // the page's "/Annots [...]", empty without links
    int enlazarMarcadores(); // parents and siblings of the bookmarks; the last top-level one

    Aviso m_aviso, m_confirmacion;
    Visor m_visor;

    // Document information.
    std::string m_titulo, m_autor, m_asunto, m_claves, m_creador, m_productor;
    std::string m_nombreFichero;
    std::FILE* m_fichero = nullptr;
    std::string m_rutaFichero; // the file being written
    int m_errorEscritura = 0;  // errno of the first failed write or close, 0 when none
    std::uint64_t m_escritos = 0;
    bool m_confirmar = false, m_ver = false;

    double m_k = 28.346456692913385;
    double m_margenIzq = 1, m_margenSup = 1, m_margenDer = 1, m_margenInf = 1, m_margenCelda = 3;
    double m_x = 1, m_y = 1;
    int m_pagina = 1;
    int m_paginasArbol = 0;
    std::vector<Tamano> m_tamanos; // by size index, from 1 (element 0 unused)
    int m_indiceTamano = 1;

    std::string m_fuente;
    int m_tamanoFuente = 0;
    bool m_cursiva = false, m_negrita = false, m_subrayado = false;
    bool m_relleno = false;
    std::string m_borde, m_alineacion;
    std::string m_colorTexto, m_colorLinea, m_colorDibujo;
    double m_anchoLinea = 0.567;
    std::string m_estiloLinea, m_modoDibujo;
    double m_espaciado = 0;
    double m_rotacion = 0;
    std::string m_marcaAgua;
    bool m_conMarcaAgua = false;
    bool m_marcaEnPagina = false; // the current page's content already holds the watermark
    int m_zoom = 0, m_disposicion = 0;
    bool m_zoomFijado = false, m_disposicionFijada = false;
    bool m_miniaturas = false, m_esquema = false;
    int m_preferencias = 0;
    bool m_preferenciasFijadas = false;

    const std::string m_carpetaPrograma;
    std::string m_carpetaAfm;
    std::vector<std::string> m_fuentesAfm;
    std::unordered_map<std::string, Metricas> m_cacheMetricas;
    std::string m_ultimaFuente; // the last font looked up, to skip the hash on repeated queries
    const Metricas* m_ultimasMetricas = nullptr;

    int m_objetos = 0;
    std::vector<std::uint64_t> m_desplazamientos; // by object number, from 1
    std::vector<Imagen> m_imagenes;
    std::map<int, std::vector<Enlace>> m_enlaces; // by page number
    std::vector<Marcador> m_marcadores;

    // Pending link of a shape or cell.
    std::string m_tipoEnlace, m_etiquetaEnlace;
    double m_anchoEnlaceRect = 0;
    bool m_enlaceImagen = false;
    double m_anchoImagen = 0, m_altoImagen = 0;

    std::string m_contenido; // operators of the current page
    std::string m_objeto;    // text of the object being written
    std::string m_inicioContenido;
    int m_objContenido = 0;
    bool m_empezado = false, m_terminado = false;
};
