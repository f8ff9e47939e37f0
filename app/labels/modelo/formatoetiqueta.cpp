#include "labels/modelo/formatoetiqueta.h"

#include "labels/modelo/codigobarras.h"

#include <QLocale>
#include <cmath>

namespace CodificacionEtiquetas {

double ValorNumero(const QString& texto) {
    // Leading blanks skipped, then an optional sign, digits and one decimal point; whatever
    // follows is ignored. Both "." and "," are taken as the decimal point, since old files may
    // hold either.
    const QString t = texto.trimmed();
    int i = 0;
    QString numero;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        numero += t[i++];
    bool punto = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128)
            numero += c;
        else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !punto) {
            punto = true;
            numero += QLatin1Char('.');
        } else
            break;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(numero, &ok);
    return ok && std::isfinite(v) ? v : 0;
}

double NumeroDe(const QVariant& valor) {
    if (valor.isNull() || !valor.isValid())
        return 0;
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const double v = valor.toDouble();
        return std::isfinite(v) ? v : 0;
    }
    default:
        return ValorNumero(valor.toString());
    }
}

int TipoDeLetra(const QString& letra) {
    const QString l = letra.trimmed().toUpper();
    if (l == QLatin1String("C"))
        return ObjCampo;
    if (l == QLatin1String("T"))
        return ObjTexto;
    if (l == QLatin1String("V"))
        return ObjVariable;
    if (l == QLatin1String("L"))
        return ObjLinea;
    if (l == QLatin1String("O"))
        return ObjCuadro;
    if (l == QLatin1String("I"))
        return ObjImagen;
    if (l == QLatin1String("B"))
        return ObjCodigoBarras;
    return -1;
}

QString LetraDeTipo(int tipo) {
    static const char* letras[] = {"C", "T", "V", "L", "O", "I", "B"};
    return tipo >= 0 && tipo <= 6 ? QString::fromLatin1(letras[tipo]) : QString();
}

bool FormatoGuardable(int formato) {
    return CodigoBarras::conocido(formato) || (formato >= 1 && formato <= 99);
}

Barras DecodificarEan(const QString& ean) {
    Barras b;
    // An older record is one whose whole value occurs in this text; so the empty value is one
    // too, whose format is not set by name and stays the new bar code's.
    static const QString antiguos = QStringLiteral("|EAN 8|EAN 13|CODE 39|CODE 128|");
    if (antiguos.contains(ean)) {
        b.antiguo = true;
        b.origen = OrigenCampo;
        if (ean == QLatin1String("EAN 8"))
            b.formato = 14;
        else if (ean == QLatin1String("EAN 13"))
            b.formato = 13;
        else if (ean == QLatin1String("CODE 39"))
            b.formato = 3;
        else if (ean == QLatin1String("CODE 128"))
            b.formato = 18;
        return b;
    }
    const int formato = static_cast<int>(ValorNumero(ean.left(2)));
    const int origen = static_cast<int>(ValorNumero(ean.mid(2, 1)));
    // A number this version does not know (a newer version's format) is kept as it is: the object
    // shows "formato desconocido" and is written back with the same number.
    b.formato = FormatoGuardable(formato) ? formato : CodigoBarras::FormatoNuevo;
    b.origen = origen >= 0 && origen <= 2 ? origen : OrigenCampo;
    return b;
}

QString CodificarEan(int formato, int origen) {
    if (!FormatoGuardable(formato))
        formato = CodigoBarras::FormatoNuevo;
    if (origen < 0 || origen > 2)
        origen = OrigenCampo;
    return QStringLiteral("%1%2").arg(formato, 2, 10, QLatin1Char('0')).arg(origen);
}

} // namespace CodificacionEtiquetas
