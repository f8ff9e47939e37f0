// FDF to filled PDF: the median time of our merge (LectorPdf, libqpdf with appearances) on the
// pet shipment template, and the same fill through "pdftk fill_form" for reference when pdftk
// is installed. Prints the figures; never fails on time.
//
// Use: bench_fdf [runs]   (default 30; the template is bin/PdfOriginales/Mascota.pdf)

#include "fdfdocumento.h"
#include "lectorpdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes the vector by value, so sorting leaves the caller's times alone: an odd count gives the
// middle time, an even one the mean of the two middle times, e.g. 1, 2, 3, 10 gives 2.5. Callers
// always pass at least one time.
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Builds the form data: fields Pla_0 to Pla_24 from the list, with the empty entries (7, 18, 21
// and 22) left unset, so 21 are set, then the day, month and year pairs and five fields set to
// "True".
FdfDocumento documento(const QString& formulario) {
    FdfDocumento fdf;
    const QString valores[] = {"Pedro Ibáñez",
                               "12345678Z",
                               "C/ Mayor",
                               "1",
                               "Sevilla",
                               "Sevilla",
                               "955000000",
                               "",
                               "María Nuñez",
                               "X1234567L",
                               "Av. del Sol",
                               "3",
                               "Logroño",
                               "La Rioja",
                               "941000000",
                               "Canario",
                               "2",
                               "ES-123",
                               "",
                               "Sevilla",
                               "Logroño",
                               "",
                               "",
                               "41001",
                               "26001"};
    // The bound 25 is the length of valores.
    for (int i = 0; i < 25; ++i)
        if (!valores[i].isEmpty())
            fdf.ponerCampo(QStringLiteral("Pla_%1").arg(i), valores[i]);
    for (const char* n : {"Dia1", "Dia2"})
        fdf.ponerCampo(QString::fromUtf8(n), "07");
    for (const char* n : {"Mes1", "Mes2"})
        fdf.ponerCampo(QString::fromUtf8(n), "03");
    for (const char* n : {"Año1", "Año2"})
        fdf.ponerCampo(QString::fromUtf8(n), "2026");
    for (const char* n : {"H1", "T3", "Id3", "C5", "M2"})
        fdf.ponerCampo(QString::fromUtf8(n), "True");
    // The FDF names the form it applies to: the copy passed in here.
    fdf.ponerArchivo(formulario);
    return fdf;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // At least one run: no argument gives 30, and an argument atoi reads as 0 gives 1.
    const int vueltas = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    const QString plantilla =
        QDir(QCoreApplication::applicationDirPath()).filePath("PdfOriginales/Mascota.pdf");
    if (!QFile::exists(plantilla)) {
        std::printf("falta la plantilla %s\n", qPrintable(plantilla));
        return 1;
    }
    QTemporaryDir dir;
    // The runs work on a copy in the temporary folder, which the FDF names, and the FDF is saved
    // beside it.
    const QString copia = dir.filePath("Mascota.PDF");
    QFile::copy(plantilla, copia);
    const QString fdf = dir.filePath("Mascota.FDF");
    documento(copia).guardar(fdf);

    std::vector<double> propios;
    for (int i = 0; i < vueltas; ++i) {
        QElapsedTimer t;
        t.start();
        // Each run is timed on its own, in ms; only the FDF path is passed.
        LectorPdf::rellenar(fdf);
        propios.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("FDF -> PDF relleno (libqpdf, con apariencias): mediana %.2f ms en %d vueltas\n",
                mediana(propios), vueltas);

    // Without pdftk on the PATH only our figure is printed, and the program still ends with 0.
    const QString pdftk = QStandardPaths::findExecutable("pdftk");
    if (pdftk.isEmpty()) {
        std::printf("pdftk no está instalado (paquete Debian pdftk-java): sin referencia\n");
        return 0;
    }
    std::vector<double> ajenos;
    // With the default 30 runs pdftk gets 10; with 5 it gets 5, so at least one.
    const int vueltasPdftk = std::min(vueltas, 10); // a Java start-up per run
    for (int i = 0; i < vueltasPdftk; ++i) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(pdftk, {copia, "fill_form", fdf, "output", dir.filePath("pdftk.pdf")});
        p.waitForFinished(120000);
        // A pdftk failure prints its standard error and ends with 0, without a reference figure.
        if (p.exitCode() != 0) {
            std::printf("pdftk falla: %s\n", p.readAllStandardError().constData());
            return 0;
        }
        ajenos.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("pdftk fill_form (referencia): mediana %.2f ms en %d vueltas\n", mediana(ajenos),
                vueltasPdftk);
    return 0;
}
