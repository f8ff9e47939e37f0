/*
 * Turns the fixed-width texts that describe grid columns into lists of numbers and letters, and
 * builds those texts from record-manager fields. Leer cuts each text into groups with enteros.
 * CamposTambor splits the pipe-separated field list. AnadirCampoTambor appends one entry to every
 * text at once, so the n-th group of each text keeps describing the same column.
 */
#include "columnasgrid.h"

#include <algorithm>

namespace ColumnasGrid {

namespace {

// Reads groups of ancho characters from the start; "12 3x" with ancho 2 gives 12 and 3, and the
// lone "x" is dropped.
QVector<int> enteros(const QString& texto, int ancho) {
    QVector<int> r;
    for (int i = 0; i + ancho <= texto.size(); i += ancho)
        r << texto.mid(i, ancho).trimmed().toInt();
    return r;
}

// Pads with leading zeros, e.g. 7 with 3 digits gives "007".
QString conCeros(int valor, int cifras) {
    return QStringLiteral("%1").arg(valor, cifras, 10, QLatin1Char('0'));
}

} // namespace

Columnas Leer(const Textos& textos, bool captura) {
    Columnas c;
    c.titulos = textos.titulos.split(QLatin1Char('|'));
    c.anchos = enteros(textos.numCar, captura ? 2 : 3);
    c.alineacion = enteros(textos.alinear, 1);
    c.alineacionCab = enteros(textos.alinearCab, 1);
    // Gives one entry per character; a blank becomes "".
    for (QChar ch : textos.tipoCampo)
        c.tipos << QString(ch).trimmed().toUpper();
    c.decimales = enteros(textos.decimales, 2);
    return c;
}

QList<Campo> CamposTambor(const QString& camposTambor) {
    QList<Campo> r;
    for (QString e : camposTambor.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        Campo c;
        c.sinDecimales = e.contains(QLatin1Char('N'), Qt::CaseInsensitive);
        // With an N, only the first two characters are the number: "03N" gives 3.
        if (c.sinDecimales)
            e = e.left(2);
        c.numero = e.trimmed().toInt();
        r << c;
    }
    return r;
}

void AnadirCampoTambor(Textos& t, int tipo, int tamano, int decimales, bool sinDecimales) {
    // Clamping keeps the size within the 3-digit group: 1200 becomes "999".
    const QString ancho = conCeros(std::clamp(tamano, 0, 999), 3);
    const auto anadir = [&t](char letra, char cabecera, char alineacion, const QString& decs,
                             const QString& caracteres) {
        t.tipoCampo += QLatin1Char(letra);
        t.alinearCab += QLatin1Char(cabecera);
        t.alinear += QLatin1Char(alineacion);
        t.decimales += decs;
        t.numCar += caracteres;
    };
    const QString sinDecs = QStringLiteral("00");
    switch (tipo) {
    case 0:
    case 10:
    case 11:
    case 12:
    case 13:
        anadir('A', '0', '0', sinDecs, ancho);
        break;
    case 3:
    case 244:
        // Dates always take 8 characters, whatever tamano says.
        anadir('F', '2', '2', sinDecs, QStringLiteral("008"));
        break;
    case 1:
    case 2:
    case 5:
    case 6:
    case 8:
    case 9:
    case 14:
    case 15:
    case 17:
    case 18:
    case 232:
        // Decimals are clamped to two digits, or forced to "00" when sinDecimales is set.
        anadir('N', '2', '1', sinDecimales ? sinDecs : conCeros(std::clamp(decimales, 0, 99), 2),
               ancho);
        break;
    default:
        anadir(' ', '0', '0', sinDecs, ancho);
        break;
    }
}

} // namespace ColumnasGrid
