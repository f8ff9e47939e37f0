/*
 * Turns the values of the two sheets into lists of FDF field names and values, and writes the FDF
 * that hands them to a PDF reader. CamposMascotas and CamposCesion build the list, and
 * EscribeDocumentoFdf then puts each pair into an FdfDocumento. It copies the template over
 * "<base>.PDF", points the FDF at that copy and saves it. The copy runs before anything is saved,
 * so a copy that throws leaves no FDF behind.
 */
#include "documents/fdfhojas.h"

#include "documents/camposhojas.h"

#include "errorqvr.h"
#include "rutas.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace {

// Adds a "True" field only for each chosen option, named from 1 and not from 0. For example,
// prefijo "T" with {false, true, false, false} adds just "T2". The caller must pass cuantas within
// the array.
void marcas(QList<FdfDocumento::Campo>& campos, const QString& prefijo, const bool* elegidas,
            int cuantas) {
    for (int i = 0; i < cuantas; ++i)
        if (elegidas[i])
            campos.append({prefijo + QString::number(i + 1), QStringLiteral("True")});
}

// Always adds all three fields, so an empty date sends empty texts. Day 5 of month 3 with n = 2
// gives Dia2 "05" and Mes2 "03".
void fecha(QList<FdfDocumento::Campo>& campos, const QDate& d, int n) {
    const QString sufijo = QString::number(n);
    const bool vale = d.isValid();
    campos.append(
        {QStringLiteral("Dia") + sufijo, vale ? d.toString(QStringLiteral("dd")) : QString()});
    campos.append(
        {QStringLiteral("Mes") + sufijo, vale ? d.toString(QStringLiteral("MM")) : QString()});
    campos.append(
        {QStringLiteral("Año") + sufijo, vale ? d.toString(QStringLiteral("yyyy")) : QString()});
}

// Copies the template over the file, replacing it in one step.
void copiar(const QString& origen, const QString& destino) {
    QFile entrada(origen);
    if (!entrada.exists())
        throw ErrorQVR(NumError::ArchivoNoEncontrado,
                       ErrorQVR::descripcionDe(NumError::ArchivoNoEncontrado) + " (" + origen +
                           ')');
    errno = 0;
    if (!entrada.open(QIODevice::ReadOnly))
        throw ErrorQVR::desdeArchivo(entrada.error(), origen);
    const QByteArray datos = entrada.readAll();
    // QSaveFile writes to a temporary file and replaces destino only on commit(), so a failed
    // write leaves the previous copy as it was.
    QSaveFile salida(destino);
    errno = 0;
    if (!salida.open(QIODevice::WriteOnly)) {
        // When the open fails because the folder does not exist, that is reported as a path not
        // found rather than as the file's own error.
        if (!QFileInfo(QFileInfo(destino).absolutePath()).isDir())
            throw ErrorQVR(NumError::RutaNoEncontrada,
                           ErrorQVR::descripcionDe(NumError::RutaNoEncontrada) + " (" + destino +
                               ')');
        throw ErrorQVR::desdeArchivo(salida.error(), destino);
    }
    errno = 0;
    // A short write and a failed commit both throw. Without commit the temporary file is dropped
    // and destino is not touched.
    if (salida.write(datos) != datos.size() || !salida.commit())
        throw ErrorQVR::desdeArchivo(salida.error(), destino);
}

} // namespace

QList<FdfDocumento::Campo> CamposMascotas(const HojaMascotas& h) {
    QList<FdfDocumento::Campo> campos;
    // Text fields are numbered from 0, unlike the option marks, and empty texts are not sent at
    // all.
    for (int i = 0; i < int(h.Pla.size()); ++i)
        if (!h.Pla[i].isEmpty())
            campos.append({QStringLiteral("Pla_") + QString::number(i), h.Pla[i]});
    fecha(campos, h.FPla[CampoFPla::FechaSalida], 1);
    marcas(campos, QStringLiteral("H"), h.Op.data(), 2);
    marcas(campos, QStringLiteral("T"), h.Esp.data(), 4);
    fecha(campos, h.FPla[CampoFPla::FechaNacimiento], 2);
    marcas(campos, QStringLiteral("Id"), h.Tat.data(), 3);
    marcas(campos, QStringLiteral("C"), h.Doc.data(), 7);
    // Doc holds two groups: entries 0..6 become C1-C7 and entries 7..11 become M1-M5. For example,
    // Doc[9] set gives "M3".
    marcas(campos, QStringLiteral("M"), h.Doc.data() + 7, 5);
    return campos;
}

QList<FdfDocumento::Campo> CamposCesion(const std::array<QString, CampoCes::Total>& Ces) {
    QList<FdfDocumento::Campo> campos;
    for (int i = 0; i < int(Ces.size()); ++i)
        if (!Ces[i].isEmpty())
            campos.append({QStringLiteral("Ces_") + QString::number(i), Ces[i]});
    return campos;
}

ArchivosFdf ArchivosDocumento(const QString& rutaPrograma, const QString& base) {
    return {Rutas::unir(Rutas::unir(rutaPrograma, QStringLiteral("PdfOriginales")),
                        base + QStringLiteral(".pdf")),
            Rutas::unir(rutaPrograma, base + QStringLiteral(".PDF")),
            Rutas::unir(rutaPrograma, base + QStringLiteral(".FDF"))};
}

QString EscribeDocumentoFdf(const QList<FdfDocumento::Campo>& campos, const QString& rutaPrograma,
                            const QString& base) {
    const ArchivosFdf a = ArchivosDocumento(rutaPrograma, base);
    FdfDocumento fdf;
    for (const auto& [nombre, valor] : campos)
        fdf.ponerCampo(nombre, valor);
    copiar(a.plantilla, a.copia);
    // The absolute path lets the reader find the copy whatever its working folder.
    fdf.ponerArchivo(QFileInfo(a.copia).absoluteFilePath());
    fdf.guardar(a.fdf);
    fdf.cerrar();
    return a.fdf;
}
