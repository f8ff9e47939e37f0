// Makes a program folder for the label benchmark: ENVIOQVR.sqlite with the peer benchmark's
// label as format "BENCH" (A4, 3 x 8 labels of 70 x 37 mm, no gaps or margins, a bold 11-point
// "DejaVu Sans" name at (4, 3) mm and a Code 128 of the breeder's code at (4, 15) mm, 62 x 18
// mm) and one breeder per line of the peer's CSV (name,code; the code goes into Ncriador).
//   preparar_etiquetas CARPETA ESQUEMA.sql DATOS.csv

#include "conexion.h"
#include "labels/modelo/almacenetiquetas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "uso: preparar_etiquetas CARPETA ESQUEMA.sql DATOS.csv\n");
        return 2;
    }
    const QString carpeta = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(carpeta);
    const QString base = QDir(carpeta).filePath(QStringLiteral("ENVIOQVR.sqlite"));
    QFile::remove(base);
    QFile esquema(QString::fromLocal8Bit(argv[2]));
    QFile datos(QString::fromLocal8Bit(argv[3]));
    if (!esquema.open(QIODevice::ReadOnly) || !datos.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no se pueden leer el esquema o los datos\n");
        return 1;
    }
    Conexion c;
    c.abrir(base, QString::fromUtf8(esquema.readAll()));

    FormatoEtiqueta f;
    f.Codigo = QStringLiteral("BENCH");
    f.Descripcion = QStringLiteral("Zweckform 3474");
    f.Nombretabla = Etiquetas::TablaCriadores;
    f.Papel = 9;
    f.Ncolumnas = 3;
    f.NFilas = 8;
    f.AnchoEtiqueta = 70;
    f.AltoEtiqueta = 37;
    PosicionObjeto nombre;
    nombre.tipo = ObjCampo;
    nombre.nombre = QStringLiteral("Nombre");
    nombre.x = 4;
    nombre.y = 3;
    nombre.ancho = 62;
    nombre.alto = 10;
    nombre.fuente = QStringLiteral("DejaVu Sans");
    nombre.tamano = 11;
    nombre.negrita = true;
    PosicionObjeto barras;
    barras.tipo = ObjCodigoBarras;
    barras.nombre = QStringLiteral("Ncriador");
    barras.x = 4;
    barras.y = 15;
    barras.ancho = 62;
    barras.alto = 18;
    barras.formatoBarras = 18; // Code 128 (auto-select)
    barras.origenBarras = OrigenCampo;
    AlmacenEtiquetas(c).grabar(f, {nombre, barras});

    QTextStream in(&datos);
    in.setEncoding(QStringConverter::Utf8);
    in.readLine(); // name,code
    c.empezarTransaccion();
    int n = 0;
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        const qsizetype coma = linea.lastIndexOf(QLatin1Char(','));
        if (coma < 0)
            continue;
        QString nom = linea.left(coma);
        if (nom.startsWith(QLatin1Char('"')) && nom.endsWith(QLatin1Char('"')))
            nom = nom.mid(1, nom.size() - 2);
        c.ejecutar(QStringLiteral("INSERT INTO CRIADORES (Nombre, Ncriador) VALUES (?, ?)"),
                   {nom, linea.mid(coma + 1)});
        ++n;
    }
    c.confirmar();
    std::printf("%d criadores\n", n);
    return 0;
}
