#include "documents/certificado.h"

#include "documents/camposhojas.h"

#include "errorqvr.h"
#include "mensajes.h"
#include "qtxpdf.h"
#include "rutas.h"
#include "shell/errores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <memory>
#include <system_error>

namespace {

std::string utf8(const QString& s) {
    return s.toStdString();
}

// The writer reports file failures as errno values: they become the platform's numbers (70
// permission denied, 76 path not found ...), not an unexpected error.
template <typename F> void conArchivo(const QString& ruta, F&& paso) {
    try {
        paso();
    } catch (const std::system_error& e) {
        const int n = e.code().value();
        if (n == ENOENT && !QFileInfo(ruta).dir().exists())
            throw ErrorQVR(NumError::RutaNoEncontrada,
                           ErrorQVR::descripcionDe(NumError::RutaNoEncontrada) +
                               QStringLiteral(" (") + QFileInfo(ruta).path() + QLatin1Char(')'));
        throw ErrorQVR::desdeErrno(n, ruta);
    }
}

} // namespace

QStringList PartirEnLineas(const QString& texto, double ancho,
                           const std::function<double(const QString&)>& medir) {
    if (texto.isEmpty() || medir(texto) <= ancho)
        return {texto};
    QStringList lineas;
    QString linea;
    for (const QString& palabra : texto.split(QLatin1Char(' '))) {
        const QString con = linea.isEmpty() ? palabra : linea + QLatin1Char(' ') + palabra;
        if (medir(con) <= ancho || linea.isEmpty()) {
            linea = con;
        } else {
            lineas << linea;
            linea = palabra;
        }
        // A word wider than the line is cut where it reaches the margin.
        while (medir(linea) > ancho && linea.size() > 1) {
            int n = static_cast<int>(linea.size()) - 1;
            while (n > 1 && medir(linea.left(n)) > ancho)
                --n;
            lineas << linea.left(n);
            linea = linea.mid(n);
        }
    }
    if (!linea.isEmpty())
        lineas << linea;
    return lineas;
}

DisposicionCertificado DisponerCertificado(const HojaCertificado& h, double anchoPagina) {
    DisposicionCertificado d;
    double t = 1;
    if (!h.Logotipo.isEmpty()) {
        d.conLogo = true;
        if (h.Logo.width() > anchoPagina - 2) {
            d.logoAncho = anchoPagina - 2;
            d.logoAlto = (anchoPagina - 2) * h.Logo.height() / h.Logo.width();
            t = d.logoAlto;
        } else {
            // A logo that did not load has no size: the writer refuses it with its own message.
            t = h.Logo.height();
        }
    }
    d.fotoAncho = 150;
    if (!h.Hoc[CampoHoc::Foto].isEmpty()) {
        if (h.Foto.height() > h.Foto.width()) {
            d.fotoAncho = 150.0 * h.Foto.width() / h.Foto.height();
            d.fotoAlto = 150;
        } else {
            d.fotoAncho = 200;
            // Without a size (a photo that did not load) the writer keeps the file's own ratio.
            d.fotoAlto = h.Foto.width() > 0 ? 200.0 * h.Foto.height() / h.Foto.width() : 0;
        }
    }
    if (t != 1)
        t += 10;
    d.fotoY = t;
    d.textoX = d.fotoAncho + 90;
    d.textoY = t + 20;
    return d;
}

QString RutaCertificado(const QString& archivo) {
    return archivo.toUpper().contains(QLatin1String(".PDF")) ? archivo
                                                             : archivo + QStringLiteral(".Pdf");
}

bool CreaCertificado(const HojaCertificado& h, const QString& ruta, const QString& carpetaFuentes,
                     const QString& modulo) {
    const QString crea = QStringLiteral("Crea_Pdf");
    // The writer looks nothing up itself: it is given the program folder.
    auto pdf = std::make_unique<qtxPDF>(utf8(Rutas::RutaPrograma()));
    pdf->EstablecerAvisos([](const std::string& titulo, const std::string& texto) {
        Mensajes::actual().mostrar(QString::fromStdString(texto), QString::fromStdString(titulo),
                                   Mensajes::Icono::Critico, Mensajes::Botones::Aceptar);
    });
    bool empezado = false;
    Paso(modulo, crea, [&] {
        conArchivo(ruta, [&] {
            pdf->PDFTitle(utf8(QStringLiteral("Documento de Cesión")));
            pdf->PDFFileName(utf8(ruta));
            pdf->PDFLoadAfm(utf8(carpetaFuentes));
            pdf->PDFSetLayoutMode(3);
            pdf->PDFFormatPage(0);
            pdf->PDFOrientation(1);
            pdf->PDFSetUnit(0);
            pdf->PDFUseOutlines(false);
            // No viewer is handed to the writer, so it opens nothing: the caller gives the file
            // to the PDF reader once the whole certificate is written.
            pdf->PDFView(true);
            pdf->PDFBeginDoc();
            empezado = true;
        });
    });
    if (!empezado)
        return false; // without a file there is nothing to draw into

    const double anchoPagina = pdf->PDFGetPageWidth();
    const double altoPagina = pdf->PDFGetPageHeight();
    const DisposicionCertificado d = DisponerCertificado(h, anchoPagina);

    // Only JPEG pictures go into the certificate: another kind of file (a PNG renamed ".jpg") is
    // left out with a message that says so in words a user can act on.
    auto esJpeg = [&](const QString& ruta, const QString& que) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return true; // a missing file is reported by the writer's own step
        if (f.read(3) == QByteArray("\xFF\xD8\xFF", 3))
            return true;
        Mensajes::actual().mostrar(
            QString::fromUtf8("%1 (%2) no es una imagen JPEG y no se pone en el certificado.\n"
                              "Ábrala con un programa de dibujo y guárdela como JPEG (.jpg).")
                .arg(que, QDir::toNativeSeparators(ruta)),
            QString::fromUtf8("Hoja de Cesión"), Mensajes::Icono::Exclamacion,
            Mensajes::Botones::Aceptar);
        return false;
    };
    if (d.conLogo && esJpeg(h.Logotipo, QStringLiteral("El logotipo")))
        Paso(modulo, crea, [&] { pdf->PDFImage(utf8(h.Logotipo), 1, 1, d.logoAncho, d.logoAlto); });
    // An empty photo name is no picture: it is skipped instead of raising the writer's warning.
    if (!h.Hoc[CampoHoc::Foto].isEmpty() &&
        esJpeg(h.Hoc[CampoHoc::Foto], QStringLiteral("La foto")))
        Paso(modulo, crea, [&] {
            pdf->PDFImage(utf8(h.Hoc[CampoHoc::Foto]), d.fotoX, d.fotoY, d.fotoAncho, d.fotoAlto);
        });

    Paso(modulo, crea, [&] {
        pdf->PDFSetFont(0, 12, 2);
        pdf->PDFSetTextColor(0L);
        pdf->PDFSetAlignement(1);
        pdf->PDFSetBorder(0);
    });

    const double x = d.textoX;
    double y = d.textoY;
    // Each line: text, then the step down, then the font for the next line (size 0: unchanged).
    struct Linea {
        QString texto;
        double salto;
        int tamano, estilo;
    };
    const QString puntos = QStringLiteral(".: ");
    const Linea lineas[] = {
        {h.Pla[CampoPla::NombreEmisor], 12, 10, 0},
        {QStringLiteral("D.N.I.: ") + h.Pla[CampoPla::DniEmisor], 12, 0, 0},
        {QStringLiteral("Domicilio") + puntos + h.Pla[CampoPla::DomicilioEmisor], 12, 0, 0},
        {QStringLiteral("Localidad") + puntos + h.Pla[CampoPla::CpostalEmisor] + '-' +
             h.Pla[CampoPla::LocalidadEmisor],
         12, 0, 0},
        {QStringLiteral("Provincia") + puntos + h.Pla[CampoPla::ProvinciaEmisor], 12, 0, 0},
        {QStringLiteral("Telf") + puntos + h.Pla[CampoPla::TelefonoEmisor], 20, 0, 0},
        {QStringLiteral("Por medio del Presente"), 12, 12, 2},
        {QStringLiteral("CERTIFICO: "), 15, 10, 0},
        {h.Hoc[CampoHoc::Certifico], 20, 12, 2},
        {QStringLiteral("VARIEDAD:"), 15, 10, 0},
        {h.Hoc[CampoHoc::Variedad], 12, 0, 0},
        {h.Hoc[CampoHoc::Identificacion], 12, 0, 0},
        {h.Hoc[CampoHoc::TextoNacimiento], 12, 0, 0},
        {QStringLiteral("Sexo de ejemplar: ") + h.Sex, 12, 0, 0},
        {h.Hoc[CampoHoc::TextoAdjunto], 20, 12, 2},
        {QStringLiteral("A:"), 20, 0, 0},
        {h.Ces[CampoCes::NombreDestinatario], 12, 10, 0},
        {QStringLiteral("D.N.I. ") + h.Ces[CampoCes::DniDestinatario], 12, 0, 0},
        {QStringLiteral("Domicilio") + puntos + h.Ces[CampoCes::DomicilioDestinatario], 12, 0, 0},
        {QStringLiteral("Localidad") + puntos + h.Ces[CampoCes::CpostalDestinatario] + '-' +
             h.Ces[CampoCes::LocalidadDestinatario],
         12, 0, 0},
        {QStringLiteral("Provincia") + puntos + h.Ces[CampoCes::ProvinciaDestinatario], 12, 0, 0},
        {QStringLiteral("Telf") + puntos + h.Ces[CampoCes::TelefonoDestinatario], 0, 0, 0},
    };
    // A line longer than the column wraps at its blanks within the page's right margin; the
    // next line goes below its last part.
    int tamano = 12;
    const double margenDerecho = 30;
    for (const Linea& l : lineas) {
        const QStringList partes =
            PartirEnLineas(l.texto, anchoPagina - margenDerecho - x, [&](const QString& t) {
                return pdf->PDFGetStringWidth(utf8(t), std::string(), tamano);
            });
        for (int i = 0; i < partes.size(); ++i) {
            if (i > 0)
                y += tamano + 2;
            Paso(modulo, QStringLiteral("Imprime_Texto"),
                 [&] { pdf->PDFTextOut(utf8(partes[i]), x, y); });
        }
        y += l.salto;
        if (l.tamano) {
            tamano = l.tamano;
            Paso(modulo, crea, [&] { pdf->PDFSetFont(0, l.tamano, l.estilo); });
        }
    }

    Paso(modulo, crea, [&] {
        pdf->PDFSetAlignement(0);
        pdf->PDFSetBorder(0);
        pdf->PDFSetFill(false);
        double yc = altoPagina - 120;
        const double w = anchoPagina - 30;
        const double util = w - 2 * pdf->PDFGetCellMargin() - 4;
        auto ancho = [&](const QString& t) {
            return pdf->PDFGetStringWidth(utf8(t), std::string(), 10);
        };
        // Each closing line is one cell; a long place wraps before the date, which stays whole
        // on its own line, and the signature goes below the last of them.
        QStringList cierre =
            PartirEnLineas(QStringLiteral("Y para que así conste, a todos los efectos legales "
                                          "oportunos se extiende el presente"),
                           util, ancho);
        const QString fecha = QStringLiteral("a ") + h.Ces[CampoCes::DiaFirma] +
                              QStringLiteral(" de ") + h.Ces[CampoCes::MesFirma] +
                              QStringLiteral(" Del ") + h.Ces[CampoCes::AnoFirma];
        const QString lugar =
            QStringLiteral("Certificado de Cesión en ") + h.Ces[CampoCes::LugarFirma].trimmed();
        if (ancho(lugar + QLatin1Char(' ') + fecha) <= util)
            cierre << lugar + QLatin1Char(' ') + fecha;
        else
            cierre << PartirEnLineas(lugar, util, ancho) << fecha;
        if (!h.Pla[CampoPla::NombreEmisor].trimmed().isEmpty())
            cierre << PartirEnLineas(h.Pla[CampoPla::NombreEmisor], util, ancho);
        for (const QString& linea : cierre) {
            pdf->PDFCell(utf8(linea), 1, yc, w, 40);
            yc += 12;
        }
    });

    return Paso(modulo, crea, [&] { conArchivo(ruta, [&] { pdf->PDFEndDoc(); }); });
}
