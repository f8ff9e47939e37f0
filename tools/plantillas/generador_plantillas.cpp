// Writes the two PDF form templates the program fills: Mascota.pdf (the pet shipment sheet) and
// cesion.pdf (the cession sheet). Both are A4 pages laid out like the sheets on screen, with
// their captions and fixed texts as page content and one AcroForm field per value the program
// sends (text fields, and check boxes with the on state /Yes for the options).
//
// The bytes are written directly so that the result is the same on every build. Texts use the
// standard Helvetica fonts in WinAnsiEncoding; their widths come from the AFM files of the
// program's Fonts folder. Field names are PDF text strings in PDFDocEncoding (which agrees with
// Latin-1 for every character the names use, such as the "ñ" of "Año1").
//
// Usage: generador_plantillas <Fonts folder> <output folder>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Page sizes are in points: 595 by 842 is A4, with a 42-point margin on every side.
constexpr double kAnchoPagina = 595;
constexpr double kAltoPagina = 842;
constexpr double kMargen = 42;
// Text size, field box height and check box side, all in points.
constexpr double kTamanoTexto = 9.5;
constexpr double kAltoCampo = 14;
constexpr double kLadoCasilla = 10;

using Anchos = std::array<int, 256>;

// Reads one AFM file's character widths, indexed by character code, in thousandths of the font
// size. Glyphs with code -1 or above 255 are skipped, and an unreadable file ends the program with
// status 1.
Anchos leerAfm(const std::string& ruta) {
    std::ifstream f(ruta);
    if (!f) {
        std::cerr << "generador_plantillas: no se puede leer " << ruta << '\n';
        std::exit(1);
    }
    // Characters without a metrics line keep a width of 0.
    Anchos a{};
    std::string linea;
    while (std::getline(f, linea)) {
        int codigo = -1, ancho = 0;
        if (std::sscanf(linea.c_str(), "C %d ; WX %d", &codigo, &ancho) == 2 && codigo >= 0 &&
            codigo < 256)
            a[codigo] = ancho;
    }
    return a;
}

// UTF-8 to Windows-1252 (the texts here are Spanish: Latin-1 letters only).
std::string a1252(const std::string& utf8) {
    std::string s;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            s += char(c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            // A two-byte sequence decodes to its code point: "ñ" (C3 B1) gives (0x03 << 6) | 0x31
            // = 0xF1, the same byte in Windows-1252.
            const int cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
            // Two-byte code points above 0xFF have no single byte and become '?'.
            s += cp < 0x100 ? char(cp) : '?';
        } else {
            // Longer sequences and stray continuation bytes become one '?', and the continuation
            // bytes that follow are skipped.
            s += '?';
            while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80)
                ++i;
        }
    }
    return s;
}

// A literal string; bytes outside printable ASCII as octal escapes, so the file stays readable.
std::string literal(const std::string& bytes) {
    std::string s = "(";
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Parentheses and backslash are escaped because they delimit or escape the PDF string
        // itself.
        if (ch == '(' || ch == ')' || ch == '\\') {
            s += '\\';
            s += ch;
        } else if (c < 0x20 || c > 0x7E) {
            char b[8];
            // For example, byte 0xF1 becomes \361.
            std::snprintf(b, sizeof b, "\\%03o", c);
            s += b;
        } else {
            s += ch;
        }
    }
    return s + ")";
}

std::string num(double v) {
    char b[32];
    // Two decimals in fixed notation. The program never calls setlocale, so the C locale writes a
    // point as the separator, as PDF numbers need.
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

// One form field as placed on the page; casilla marks a check box, and otherwise the field is a
// text field.
struct Campo {
    std::string nombre; // UTF-8
    double x, y, w, h;  // PDF coordinates (origin bottom left)
    bool casilla;
};

// A page laid out as flowing lines: captions, fields and option boxes follow one another and
// wrap at the right margin.
class Hoja {
public:
    // The width tables are held by reference, so they must outlive the Hoja; main keeps them for
    // the whole run.
    Hoja(const Anchos& normal, const Anchos& negrita) : normal_(normal), negrita_(negrita) {}

    void banner(const std::string& texto) {
        const std::string b = a1252(texto);
        const double tam = 16;
        const double alto = 30;
        const double arriba = kAltoPagina - kMargen;
        contenido_ += "q 0.85 g " + num(kMargen) + " " + num(arriba - alto) + " " +
                      num(kAnchoPagina - 2 * kMargen) + " " + num(alto) + " re f Q\n";
        const double w = ancho(b, negrita_, tam);
        escribir(b, (kAnchoPagina - w) / 2, arriba - alto + 10, tam, true);
        base_ = arriba - alto - 28;
        x_ = kMargen;
    }

    // Starts a new line if the current one already holds something, writes the heading in bold and
    // underlines it 3 points below its baseline from margin to margin. It then leaves 22 points
    // below it.
    void titulo(const std::string& texto) {
        if (x_ > kMargen)
            nuevaLinea();
        const std::string b = a1252(texto);
        escribir(b, kMargen, base_, 11, true);
        contenido_ += "0.4 G 0.6 w " + num(kMargen) + " " + num(base_ - 3) + " m " +
                      num(kAnchoPagina - kMargen) + " " + num(base_ - 3) + " l S\n";
        nuevaLinea(22);
    }

    // Words of a caption or fixed text, wrapped at the right margin.
    void texto(const std::string& texto, bool negrita = false) {
        const std::string b = a1252(texto);
        const Anchos& a = negrita ? negrita_ : normal_;
        std::size_t i = 0;
        // Leading blanks of a caption are part of its spacing.
        while (i < b.size() && b[i] == ' ')
            ++i;
        // Each word is measured and moves to a new line if it would cross the right margin. A word
        // at the start of a line is placed even when wider than the line, so the loop always
        // advances.
        while (i < b.size()) {
            std::size_t j = b.find(' ', i);
            if (j == std::string::npos)
                j = b.size();
            const std::string palabra = b.substr(i, j - i);
            const double w = ancho(palabra, a, kTamanoTexto);
            if (x_ + w > kAnchoPagina - kMargen && x_ > kMargen)
                nuevaLinea();
            escribir(palabra, x_, base_, kTamanoTexto, negrita);
            // The cursor advances by the word plus one space of the same font, so consecutive
            // calls keep their spacing.
            x_ += w + ancho(" ", a, kTamanoTexto);
            i = j + 1;
        }
        // A small extra gap after the text, before the next item.
        x_ += 2;
    }

    // A text field; ancho < 0 runs to the right margin.
    void campo(const std::string& nombre, double ancho = -1) {
        // A fill-to-margin field needs at least 50 points left and a sized field needs its whole
        // width; otherwise it goes to a new line. For example, at x 300 a -1 field is 595 - 42 -
        // 300 = 253 wide.
        const double resto = kAnchoPagina - kMargen - x_;
        if ((ancho < 0 && resto < 50) || (ancho > 0 && ancho > resto))
            nuevaLinea();
        const double w = ancho < 0 ? kAnchoPagina - kMargen - x_ : ancho;
        // The box spans from 4 points below the baseline to 10 above, level with the caption
        // beside it.
        const double y = base_ - 4;
        contenido_ += "0.55 G 0.5 w " + num(x_) + " " + num(y) + " " + num(w) + " " +
                      num(kAltoCampo) + " re S\n";
        campos_.push_back({nombre, x_, y, w, kAltoCampo, false});
        // 6 points of gap after the field.
        x_ += w + 6;
    }

    // A check box followed by its caption, kept together on one line.
    void opcion(const std::string& nombre, const std::string& etiqueta) {
        // Width of box, gap and caption together, so a box never ends a line apart from its
        // caption.
        const double w = kLadoCasilla + 4 + ancho(a1252(etiqueta), normal_, kTamanoTexto);
        if (x_ + w > kAnchoPagina - kMargen && x_ > kMargen)
            nuevaLinea();
        // The box bottom sits 1.5 points below the baseline, level with the caption's letters.
        const double y = base_ - 1.5;
        contenido_ += "0 G 0.6 w " + num(x_) + " " + num(y) + " " + num(kLadoCasilla) + " " +
                      num(kLadoCasilla) + " re S\n";
        campos_.push_back({nombre, x_, y, kLadoCasilla, kLadoCasilla, true});
        x_ += kLadoCasilla + 4;
        texto(etiqueta);
        x_ += 8;
    }

    void separar(double dx) { x_ += dx; }

    // Moves the baseline down (21 points by default) and the cursor back to the left margin.
    void nuevaLinea(double salto = 21) {
        base_ -= salto;
        x_ = kMargen;
    }

    const std::string& contenido() const { return contenido_; }
    const std::vector<Campo>& campos() const { return campos_; }

private:
    // Widths in thousandths scale by the font size: a character of width 500 at size 9.5 takes
    // 4.75 points.
    static double ancho(const std::string& bytes, const Anchos& a, double tam) {
        double w = 0;
        for (char c : bytes)
            w += a[static_cast<unsigned char>(c)];
        return w * tam / 1000;
    }

    // F1 and F2 are the page's resource names for Helvetica and Helvetica-Bold, set in documento.
    void escribir(const std::string& bytes, double x, double y, double tam, bool negrita) {
        contenido_ += "BT /" + std::string(negrita ? "F2 " : "F1 ") + num(tam) + " Tf " + num(x) +
                      " " + num(y) + " Td " + literal(bytes) + " Tj ET\n";
    }

    const Anchos& normal_;
    const Anchos& negrita_;
    // The page content starts by setting black as the fill colour.
    std::string contenido_ = "0 g\n";
    std::vector<Campo> campos_;
    // x_ is the cursor along the line and base_ the baseline of the current line, both in points
    // from the bottom left.
    double x_ = kMargen;
    double base_ = kAltoPagina - kMargen;
};

// The call order is the layout, since each call places its item after the previous one. Field
// names are what gets filled, so their numbers need not follow the page: Pla_23 sits between Pla_4
// and Pla_5.
void plantillaMascota(Hoja& h) {
    h.banner("PLANTILLA INDENTIFICATIVA MASCOTAS");
    h.texto("Declaro bajo mi responsabilidad lo siguiente: ", true);
    h.nuevaLinea(26);

    h.titulo("Emisor: ");
    h.texto("Don/Doña");
    h.campo("Pla_0", 265);
    h.texto("Con D.N.I.");
    h.campo("Pla_1");
    h.nuevaLinea();
    h.texto("Y domicilio en la calle");
    h.campo("Pla_2", 300);
    h.texto("Nº");
    h.campo("Pla_3");
    h.nuevaLinea();
    h.texto("en");
    h.campo("Pla_4", 190);
    h.texto("C.Postal");
    h.campo("Pla_23", 55);
    h.texto("Provincia");
    h.campo("Pla_5");
    h.nuevaLinea();
    h.texto("con Teléfono");
    h.campo("Pla_6", 150);
    h.nuevaLinea();
    // The long text wraps by itself, and the authorising person's field follows on whatever line
    // the text ends.
    h.texto("en calidad de propietario del animal/es ( en el caso de no ser el propietario legal "
            "de/los animal/es, declaro bajo mi responsabilidad haber sido autorizado por el mismo");
    h.texto(" a Don/Doña");
    h.campo("Pla_7");
    h.nuevaLinea(30);

    h.titulo("Destinatario:");
    h.texto("Don/Doña");
    h.campo("Pla_8", 265);
    h.texto("Con D.N.I.");
    h.campo("Pla_9");
    h.nuevaLinea();
    h.texto("Y domicilio en la calle");
    h.campo("Pla_10", 300);
    h.texto("Nº");
    h.campo("Pla_11");
    h.nuevaLinea();
    h.texto("en");
    h.campo("Pla_12", 190);
    h.texto("C.Postal");
    h.campo("Pla_24", 55);
    h.texto("Provincia");
    h.campo("Pla_13");
    h.nuevaLinea();
    h.texto("con Teléfono");
    h.campo("Pla_14", 150);
    h.nuevaLinea(30);

    h.texto("Fecha de Salida");
    h.campo("Dia1", 22);
    h.texto("/");
    h.campo("Mes1", 22);
    h.texto("/");
    // The name keeps its ñ: documento converts names to Windows-1252, so it is written as the
    // escape \361.
    h.campo("Año1", 40);
    h.separar(24);
    h.texto("Hora de Salida");
    h.opcion("H1", "antes 16:00");
    h.opcion("H2", "antes 20:00");
    h.nuevaLinea();
    h.texto("Especie");
    h.opcion("T1", "Canina");
    h.opcion("T2", "Felina");
    h.opcion("T3", "Ave");
    h.opcion("T4", "Otros");
    h.campo("Pla_22");
    h.nuevaLinea();
    h.texto("Raza");
    h.campo("Pla_15", 230);
    h.texto("Numero de animales");
    h.campo("Pla_16");
    h.nuevaLinea();
    h.texto("Fecha nacimiento");
    h.campo("Dia2", 22);
    h.texto("/");
    h.campo("Mes2", 22);
    h.texto("/");
    h.campo("Año2", 40);
    h.separar(24);
    h.texto("Número Identificación");
    h.campo("Pla_17");
    h.nuevaLinea();
    h.opcion("Id1", "Microchip");
    h.opcion("Id2", "Tatuaje");
    h.opcion("Id3", "Anillado");
    h.nuevaLinea(26);

    h.texto("Documentación que acompaña a animal/es:", true);
    h.nuevaLinea();
    h.opcion("C1", "Cartilla Sanitaria");
    h.opcion("C2", "Pasaporte");
    h.opcion("C3", "C.I.T.E.S");
    h.opcion("C4", "Factura");
    h.opcion("C5", "Documento de Cesión");
    h.opcion("C6", "Certificado Veterinario Oficial");
    h.opcion("C7", "Otros");
    h.campo("Pla_18");
    h.nuevaLinea(28);

    h.texto("Solicito se traslade al animal/es arriba indicado/s entre las poblaciones de");
    h.nuevaLinea();
    h.campo("Pla_19", 240);
    h.texto("y");
    h.campo("Pla_20");
    h.nuevaLinea(26);
    h.texto("Siguiente motivo:", true);
    h.opcion("M1", "Venta");
    h.opcion("M2", "Monta");
    h.opcion("M3", "Cesión");
    h.opcion("M4", "Regalo");
    h.opcion("M5", "Otros");
    h.campo("Pla_21");
}

// Same flowing layout as plantillaMascota, with larger line steps and no check boxes.
void plantillaCesion(Hoja& h) {
    h.banner("DOCUMENTACION DE CESION");
    h.nuevaLinea(6);
    h.texto("Yo d:");
    h.campo("Ces_0", 260);
    h.texto("DNI/Pasaporte Nº");
    h.campo("Ces_1");
    h.nuevaLinea(24);
    h.texto("Y Domicilio en C/");
    h.campo("Ces_2", 300);
    h.texto("C.Postal");
    h.campo("Ces_18");
    h.nuevaLinea(24);
    h.texto("Localidad");
    h.campo("Ces_3", 160);
    h.texto("Provincia");
    h.campo("Ces_4", 120);
    h.texto("Telefono");
    h.campo("Ces_5");
    h.nuevaLinea(24);
    h.texto("Titular del ejemplar de la especie");
    h.campo("Ces_6");
    h.nuevaLinea(36);
    h.texto("Cedo a D");
    h.campo("Ces_7", 260);
    h.texto("DNI/Pasaporte Nº");
    h.campo("Ces_8");
    h.nuevaLinea(24);
    h.texto("Y Domicilio en C/");
    h.campo("Ces_9", 300);
    h.texto("C.Postal");
    h.campo("Ces_17");
    h.nuevaLinea(24);
    h.texto("Localidad");
    h.campo("Ces_10", 160);
    h.texto("Provincia");
    h.campo("Ces_11", 120);
    h.texto("Telefono");
    h.campo("Ces_12");
    h.nuevaLinea(44);
    h.texto("En");
    h.campo("Ces_13", 160);
    h.texto("a");
    h.campo("Ces_14", 30);
    h.texto("de");
    h.campo("Ces_15", 110);
    h.texto("del");
    h.campo("Ces_16", 50);
}

// The whole file: catalog, pages, form, fonts, page content, check-box appearances, widgets.
std::string documento(const Hoja& h, const std::string& titulo) {
    std::vector<std::string> objetos; // object n is objetos[n - 1]
    auto nuevo = [&](std::string cuerpo) {
        objetos.push_back(std::move(cuerpo));
        return int(objetos.size());
    };
    auto flujo = [](const std::string& dicc, const std::string& datos) {
        // /Length counts the bytes of datos only, not the newline written before endstream.
        return "<< " + dicc + " /Length " + std::to_string(datos.size()) + " >>\nstream\n" + datos +
               "\nendstream";
    };
    auto ref = [](int n) { return std::to_string(n) + " 0 R"; };

    // The catalog, pages, form and page get their numbers first and their bodies at the end,
    // because the widgets need the page's number and the page needs the widgets' numbers.
    const int catalogo = nuevo({});
    const int paginas = nuevo({});
    const int formulario = nuevo({});
    const int pagina = nuevo({});
    const int helv = nuevo("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                           "/Encoding /WinAnsiEncoding >>");
    const int helvNegrita = nuevo("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold "
                                  "/Encoding /WinAnsiEncoding >>");
    const int zapf = nuevo("<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>");
    const int contenido = nuevo(flujo("", h.contenido()));
    const std::string caja = "/Type /XObject /Subtype /Form /BBox [0 0 " + num(kLadoCasilla) + " " +
                             num(kLadoCasilla) + "]";
    // The tick: ZapfDingbats "4" (a check mark), as viewers draw it themselves from /MK /CA.
    const int si = nuevo(flujo(caja + " /Resources << /Font << /ZaDb " + ref(zapf) + " >> >>",
                               "q 0 g BT /ZaDb 8 Tf 1.6 2.2 Td (4) Tj ET Q"));
    // The off state draws nothing: an empty form over the same box.
    const int no = nuevo(flujo(caja, ""));

    std::string anotaciones, campos;
    for (const Campo& c : h.campos()) {
        const std::string rect =
            "[" + num(c.x) + " " + num(c.y) + " " + num(c.x + c.w) + " " + num(c.y + c.h) + "]";
        const std::string nombre = literal(a1252(c.nombre));
        int n = 0;
        // A check box is a button whose on state is /Yes and which starts off. The normal and down
        // appearances both map /Yes to the tick and /Off to the empty box.
        if (c.casilla) {
            n = nuevo("<< /Type /Annot /Subtype /Widget /FT /Btn /T " + nombre + " /Rect " + rect +
                      " /P " + ref(pagina) +
                      " /F 4 /DA (/ZaDb 0 Tf 0 g) /MK << /CA (4) >> /V /Off /AS /Off"
                      " /AP << /N << /Yes " +
                      ref(si) + " /Off " + ref(no) + " >> /D << /Yes " + ref(si) + " /Off " +
                      ref(no) + " >> >> >>");
        } else {
            // The appearance carries the form's font among its own resources: viewers and qpdf
            // draw a filled value with it.
            const std::string vacio =
                flujo("/Type /XObject /Subtype /Form /BBox [0 0 " + num(c.w) + " " + num(c.h) +
                          "] /Resources << /Font << /Helv " + ref(helv) + " >> >>",
                      "/Tx BMC\nEMC");
            const int ap = nuevo(vacio);
            n = nuevo("<< /Type /Annot /Subtype /Widget /FT /Tx /T " + nombre + " /Rect " + rect +
                      " /P " + ref(pagina) + " /F 4 /DA (/Helv 9 Tf 0 g) /Q 0 /AP << /N " +
                      ref(ap) + " >> >>");
        }
        // Each widget is also its own field, so the same reference goes into the page's /Annots
        // and the form's /Fields.
        anotaciones += " " + ref(n);
        campos += " " + ref(n);
    }

    objetos[catalogo - 1] = "<< /Type /Catalog /Pages " + ref(paginas) + " /AcroForm " +
                            ref(formulario) + " /Lang (es-ES) >>";
    objetos[paginas - 1] = "<< /Type /Pages /Kids [" + ref(pagina) + "] /Count 1 >>";
    // The form's default appearance and resources name Helv and ZaDb, the fonts that the widgets'
    // /DA strings use.
    objetos[formulario - 1] = "<< /Fields [" + campos +
                              " ] /DA (/Helv 9 Tf 0 g) /DR << /Font << /Helv " + ref(helv) +
                              " /ZaDb " + ref(zapf) + " >> >> >>";
    objetos[pagina - 1] = "<< /Type /Page /Parent " + ref(paginas) + " /MediaBox [0 0 " +
                          num(kAnchoPagina) + " " + num(kAltoPagina) +
                          "] /Resources << /Font << /F1 " + ref(helv) + " /F2 " + ref(helvNegrita) +
                          " >> >> /Contents " + ref(contenido) + " /Annots [" + anotaciones +
                          " ] >>";

    // Created last, the info dictionary takes the highest object number.
    const int info = nuevo("<< /Title " + literal(a1252(titulo)) + " /Producer (EnvioQVR) >>");

    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> desplazamientos;
    for (std::size_t i = 0; i < objetos.size(); ++i) {
        // Each object's byte offset is taken just before it is written; the cross-reference table
        // lists them in object order.
        desplazamientos.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The table starts with the free entry for object 0, so it has one row more than there are
    // objects.
    pdf += "xref\n0 " + std::to_string(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t d : desplazamientos) {
        char b[24];
        // Each row is exactly 20 bytes: a 10-digit offset, generation 00000 and n.
        std::snprintf(b, sizeof b, "%010zu 00000 n \n", d);
        pdf += b;
    }
    // startxref gives the byte offset of the xref keyword.
    pdf += "trailer\n<< /Size " + std::to_string(objetos.size() + 1) + " /Root " + ref(catalogo) +
           " /Info " + ref(info) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

void guardar(const std::string& ruta, const std::string& datos) {
    // Binary mode prevents newline translation, which would shift the offsets in the xref table.
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f << datos;
    // The stream is checked after writing, so a failure to open or write ends the program with
    // status 1.
    if (!f) {
        std::cerr << "generador_plantillas: no se puede escribir " << ruta << '\n';
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "uso: generador_plantillas <carpeta Fonts> <carpeta de salida>\n";
        return 2;
    }
    const std::string fuentes = argv[1];
    const std::string salida = argv[2];
    // Both templates share the width tables, which live until main returns.
    const Anchos normal = leerAfm(fuentes + "/Helvetica.afm");
    const Anchos negrita = leerAfm(fuentes + "/Helvetica-Bold.afm");

    Hoja mascota(normal, negrita);
    plantillaMascota(mascota);
    guardar(salida + "/Mascota.pdf", documento(mascota, "Plantilla identificativa mascotas"));

    Hoja cesion(normal, negrita);
    plantillaCesion(cesion);
    guardar(salida + "/cesion.pdf", documento(cesion, "Documentación de cesión"));
    return 0;
}
