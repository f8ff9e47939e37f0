// The designer's canvas draws every object as a label prints it: the same record painted on the
// canvas and through the label painter at the same scale leaves the same ink, pixel by pixel.

#include "baseprograma.h"
#include "conexion.h"
#include "esquemaprueba.h"
#include "labels/modelo/almacenetiquetas.h"
#include "labels/modelo/dibujoetiqueta.h"
#include "labels/modelo/imagenetiqueta.h"
#include "labels/modelo/modelodiseno.h"
#include "labels/ventanas/controlesdiseno.h"
#include "labels/ventanas/creaetiquetascuadros.h"
#include "mensajes.h"
#include "shell/estado.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class LienzoComoImpresion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        AbrirBasePrograma(dir.path());
        almacen = std::make_unique<AlmacenEtiquetas>(*Global().Conexion);
    }
    void TearDown() override {
        almacen.reset();
        Global().cerrarBaseDatos();
    }
    QTemporaryDir dir;
    std::unique_ptr<AlmacenEtiquetas> almacen;
};

PosicionObjeto Texto(int tipo, const QString& nombre, QRectF r, double puntos, int alineacion) {
    PosicionObjeto o;
    o.tipo = tipo;
    o.nombre = nombre;
    o.fuente = "Arial";
    o.tamano = puntos;
    o.x = r.x();
    o.y = r.y();
    o.ancho = r.width();
    o.alto = r.height();
    o.alineacion = alineacion;
    return o;
}

PosicionObjeto Trazo(int tipo, QRectF r, int ancho, int estilo, int forma = 0) {
    PosicionObjeto o;
    o.tipo = tipo;
    o.x = r.x();
    o.y = r.y();
    o.ancho = r.width();
    o.alto = r.height();
    o.anchoPluma = ancho;
    o.estiloPluma = estilo;
    o.forma = forma;
    return o;
}

PosicionObjeto Linea(QPointF a, QPointF b, int ancho, int estilo) {
    // A line keeps its second end point where the others keep their size.
    return Trazo(ObjLinea, QRectF(a.x(), a.y(), b.x(), b.y()), ancho, estilo);
}

PosicionObjeto Barras(int origen, const QString& contenido, QRectF r, int alineacion) {
    PosicionObjeto o = Trazo(ObjCodigoBarras, r, 1, 0);
    o.nombre = contenido;
    o.formatoBarras = 18; // Code 128: any of these contents, field names included
    o.origenBarras = origen;
    o.alineacion = alineacion;
    return o;
}

// The ink of a pixel painted over a background, channel by channel: 0 none, 1 full. The objects
// draw black over the canvas's white or a family's colour, so a channel keeps background x
// (1 - ink); a picture draws on white, where this is its own colour read backwards.
std::array<double, 3> Tinta(QRgb pixel, QRgb fondo) {
    const int c[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    const int f[3] = {qRed(fondo), qGreen(fondo), qBlue(fondo)};
    std::array<double, 3> r{};
    for (int i = 0; i < 3; ++i)
        r[i] = f[i] > 0 ? 1.0 - double(c[i]) / f[i] : 0;
    return r;
}

struct Comparacion {
    int distintos = 0;
    double mayor = 0;
    QString primeros;
};

} // namespace

TEST_F(LienzoComoImpresion, CadaClaseDeObjetoDejaLaMismaTinta) {
    // A small picture of four colours (read whole both ways: no reduction on either side).
    ASSERT_TRUE(QDir().mkpath(CarpetaImagenesPrograma()));
    QImage foto(16, 16, QImage::Format_RGB32);
    foto.fill(Qt::white);
    {
        QPainter p(&foto);
        p.fillRect(0, 0, 8, 8, QColor(200, 30, 30));
        p.fillRect(8, 0, 8, 8, QColor(30, 160, 30));
        p.fillRect(0, 8, 8, 8, QColor(30, 30, 200));
    }
    ASSERT_TRUE(foto.save(QDir(CarpetaImagenesPrograma()).filePath("foto.png")));

    FormatoEtiqueta fmt;
    fmt.Codigo = "L";
    fmt.Descripcion = "Lienzo";
    fmt.Ncolumnas = 1;
    fmt.NFilas = 1;
    fmt.AnchoEtiqueta = 95;
    fmt.AltoEtiqueta = 62;
    PosicionObjeto negrita = Texto(ObjTexto, "Hola, mundo", {40, 3, 45, 6}, 12, 1);
    negrita.negrita = true;
    PosicionObjeto cursiva = Texto(ObjVariable, "Anilla", {40, 10, 45, 5}, 9, 2);
    cursiva.cursiva = cursiva.subrayada = true;
    PosicionObjeto varias = Texto(ObjCampo, "Domicilio", {3, 10, 9, 14}, 10, 0);
    varias.multilinea = true;
    const QList<PosicionObjeto> objetos{
        // Under the field's coloured box: the box must not hide it.
        Linea({2, 5.5}, {36, 5.5}, 2, 0),
        Texto(ObjCampo, "Nombre", {3, 3, 30, 5}, 10, 0),
        negrita,
        cursiva,
        varias,
        Linea({14, 12}, {38, 24}, 3, 1),
        Linea({3, 36}, {40, 36}, 1, 4),
        Linea({3, 38}, {40, 38}, 1, 0),
        Trazo(ObjCuadro, {45, 18, 20, 10}, 2, 2, FormaRectangulo),
        Trazo(ObjCuadro, {67, 18, 20, 10}, 1, 3, FormaCuadrado),
        Trazo(ObjCuadro, {45, 30, 20, 10}, 4, 4, FormaElipse),
        Trazo(ObjCuadro, {67, 30, 20, 10}, 2, 0, FormaCirculo),
        Barras(OrigenTexto, "EQVR-2026", {3, 41, 38, 15}, 2),
        Barras(OrigenCampo, "Nombre", {45, 44, 30, 12}, 0),
        [] {
            PosicionObjeto o = Trazo(ObjImagen, {80, 46, 10, 10}, 1, 0);
            o.nombre = "foto.png";
            return o;
        }(),
    };
    almacen->grabar(fmt, objetos);

    MensajesGrabadora g;
    CreaEtiquetasCuadros f;
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    ASSERT_TRUE(f.abrirFormato("L"));
    f.EntrarModoDiseno();
    ASSERT_TRUE(f.enModoDiseno());
    ASSERT_EQ(f.modelo().visibles(), objetos.size());
    EXPECT_TRUE(g.mostrados.isEmpty());
    // The records as the designer holds them (what it would store and print).
    const QList<PosicionObjeto> registros = f.modelo().objetosParaGrabar();

    auto comparar = [&](double zoom) {
        f.ponerZoom(zoom);
        LienzoEtiqueta* lienzo = f.Picture2;
        // The margin guides are the canvas's own marks.
        lienzo->ponerGuias(0, 0, false);
        QApplication::processEvents();
        const double k = lienzo->pxPorMm();
        const QImage enLienzo = lienzo->grab().toImage().convertToFormat(QImage::Format_RGB32);

        // The same records through the label painter, as the preview paints a page.
        DibujoEtiqueta dibujo(fmt, registros, CarpetaImagenesPrograma());
        DatosEtiqueta datos;
        datos.campo = [](const QString& campo) { return campo; }; // the names, as the canvas
        datos.variables = dibujo.nombresVariables();
        QImage impreso(enLienzo.size(), QImage::Format_RGB32);
        impreso.fill(Qt::white);
        {
            QPainter p(&impreso);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(k, k);
            dibujo.dibujar(p, QPointF(0, 0), datos);
        }
        EXPECT_TRUE(dibujo.contenidosNoValidos().isEmpty());

        // What the canvas adds of its own: the families' colours under the texts and bar codes
        // (the last box over a pixel gives its colour), the handles of the selected object and
        // the label's border 0.3 mm inside its right and bottom edges.
        QList<QPair<QRect, QRgb>> fondos;
        for (const ClsObjEtiqueta& o : f.modelo().Objetos) {
            const auto* w = dynamic_cast<const ControlWidget*>(o.eObjeto);
            if (!w || !w->visible())
                continue;
            const int familia = o.TipoObjeto() != ObjCodigoBarras ? o.TipoObjeto()
                                : o.BarCodTipo == OrigenTexto     ? ObjTexto
                                : o.BarCodTipo == OrigenVariable  ? ObjVariable
                                                                  : ObjCampo;
            if (o.TipoObjeto() != ObjImagen)
                fondos << qMakePair(w->widget()->geometry(), Diseno::ColorFamilia(familia));
        }
        QList<QRect> tapados;
        for (const QWidget* h : lienzo->findChildren<PivoteDiseno*>())
            if (h->isVisible())
                tapados << h->geometry();
        const int ancho = static_cast<int>(std::floor((fmt.AnchoEtiqueta - 0.3) * k)) - 1;
        const int alto = static_cast<int>(std::floor((fmt.AltoEtiqueta - 0.3) * k)) - 1;

        Comparacion c;
        int tinta = 0;
        for (int y = 0; y < alto; ++y)
            for (int x = 0; x < ancho; ++x) {
                const QPoint pt(x, y);
                if (std::any_of(tapados.begin(), tapados.end(),
                                [&](const QRect& r) { return r.contains(pt); }))
                    continue;
                QRgb fondo = qRgb(255, 255, 255);
                for (const auto& [r, color] : fondos)
                    if (r.contains(pt))
                        fondo = color;
                const auto a = Tinta(enLienzo.pixel(pt), fondo);
                const auto b = Tinta(impreso.pixel(pt), qRgb(255, 255, 255));
                double d = 0;
                for (int i = 0; i < 3; ++i)
                    d = std::max(d, std::fabs(a[i] - b[i]));
                if (b[0] > 0.1 || b[1] > 0.1 || b[2] > 0.1)
                    ++tinta;
                c.mayor = std::max(c.mayor, d);
                if (d > 0.04) {
                    if (++c.distintos <= 10)
                        c.primeros += QStringLiteral(" (%1,%2) lienzo %3 impreso %4 fondo %5;")
                                          .arg(x)
                                          .arg(y)
                                          .arg(enLienzo.pixel(pt), 0, 16)
                                          .arg(impreso.pixel(pt), 0, 16)
                                          .arg(fondo, 0, 16);
                }
            }
        // Every object left ink where it stands (a blank canvas against a blank print proves
        // nothing).
        for (const PosicionObjeto& o : registros) {
            const QRectF mm = o.tipo == ObjLinea
                                  ? QRectF(QPointF(o.x, o.y), QPointF(o.ancho, o.alto)).normalized()
                                  : QRectF(o.x, o.y, o.ancho, o.alto);
            const QRect r =
                QRectF(mm.topLeft() * k, mm.size() * k).toAlignedRect().adjusted(-1, -1, 1, 1);
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (impreso.rect().contains(x, y) && qGray(impreso.pixel(x, y)) < 250)
                        ++n;
            EXPECT_GT(n, 5) << "zoom " << zoom << ": nothing drawn of kind " << o.tipo << " "
                            << o.nombre.toStdString();
        }
        EXPECT_GT(tinta, 500) << "zoom " << zoom;
        if (c.distintos > 0) {
            enLienzo.save(dir.filePath(QStringLiteral("lienzo-%1.png").arg(zoom)));
            impreso.save(dir.filePath(QStringLiteral("impreso-%1.png").arg(zoom)));
            dir.setAutoRemove(false);
        }
        EXPECT_EQ(c.distintos, 0) << "zoom " << zoom << ", greatest difference " << c.mayor
                                  << ", images kept in " << dir.path().toStdString() << ":"
                                  << c.primeros.toStdString();
    };
    comparar(1);
    comparar(2);
    comparar(0.75);
}
