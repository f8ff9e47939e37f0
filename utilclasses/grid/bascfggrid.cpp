#include "bascfggrid.h"

#include "components/tambor.h"
#include "mensajes.h"

#include <QLocale>

void BasCfgGrid::MensajeError(int numero, const QString& descripcion, const QString& modulo,
                              const QString& procedimiento, int linea) {
    QStringList l;
    l << QStringLiteral("Nº Error......................: ") + QString::number(numero)
      << QStringLiteral("Descripción Error.......: ") + descripcion
      << QStringLiteral("Modulo Error..............: ") + modulo
      << QStringLiteral("Procedimiento Error...: ") + procedimiento;
    if (linea > 0)
        l << QStringLiteral("Linea Error.................: ") + QString::number(linea);
    Mensajes::actual().mostrar(l.join(QLatin1Char('\n')), QStringLiteral("Control Errores"),
                               Mensajes::Icono::Critico, Mensajes::Botones::Aceptar);
}

QString BasCfgGrid::textoTambor(const Tambor& t) {
    QStringList l;
    l << QStringLiteral("Error_") + QString::number(t.Status())
      << QStringLiteral("PONGASE EN CONTACTO CON SU")
      << QStringLiteral("              DISTRIBUIDOR") << QString()
      << QStringLiteral("Fichero...: ") + t.TableName() << QStringLiteral("Op..........: ")
      << QStringLiteral("Clave......: ") + QString::number(t.IndexNumber()) << QString()
      << QStringLiteral("Location..: ") + t.Location()
      << QStringLiteral("DDFPath...: ") + t.DDFPath();
    return l.join(QLatin1Char('\n'));
}

void BasCfgGrid::MensajeTambor(const Tambor& t) {
    Mensajes::actual().mostrar(textoTambor(t), QStringLiteral("Control Errores"),
                               Mensajes::Icono::Critico, Mensajes::Botones::Aceptar);
}

double BasCfgGrid::TextoANumero(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    double d = QLocale().toDouble(t, &ok);
    if (!ok)
        d = QLocale::c().toDouble(t, &ok);
    if (!ok) {
        // "1.234,5" written with the Spanish separators whatever the session's locale is.
        d = QLocale(QLocale::Spanish, QLocale::Spain).toDouble(t, &ok);
    }
    return ok ? d : 0;
}

QStringList BasCfgGrid::Partir(const QString& texto, const QString& separador) {
    return texto.split(separador);
}
