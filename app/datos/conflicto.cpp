/*
 * Builds the texts of the question asked when a save meets a record that another workstation
 * changed or deleted, shows it, and returns true only when the user answers Yes. Diferencias
 * prepares the "Field: value" list that Sobrescribir can append to the question.
 */
#include "datos/conflicto.h"

#include "mensajes.h"

QString Conflicto::TextoModificado() {
    return QString::fromUtf8("El registro ha sido modificado en otro puesto. ¿Sobrescribir?");
}

QString Conflicto::TextoBorrado() {
    return QString::fromUtf8("El registro ha sido borrado en otro puesto. ¿Grabarlo de nuevo?");
}

QString Conflicto::Diferencias(const QList<QPair<QString, QString>>& otraVersion,
                               const QList<QPair<QString, QString>>& aGrabar) {
    QStringList lineas;
    // Fields are paired by position, not by name. A shorter aGrabar counts its missing fields as
    // empty, and extra entries in aGrabar are ignored.
    for (qsizetype i = 0; i < otraVersion.size(); ++i) {
        const QString otro = otraVersion[i].second.trimmed();
        const QString mio = i < aGrabar.size() ? aGrabar[i].second.trimmed() : QString();
        // Values are compared trimmed, so "Ana " against "Ana" lists nothing, while "" against
        // "Ana" lists "Nombre: (vacío)".
        if (otro != mio)
            lineas << QStringLiteral("%1: %2").arg(
                otraVersion[i].first,
                otro.isEmpty() ? QString::fromUtf8("(vacío)") : QStringLiteral("«%1»").arg(otro));
    }
    return lineas.join(QLatin1Char('\n'));
}

bool Conflicto::Sobrescribir(const QString& titulo, const QString& otraVersion, bool borrado) {
    if (borrado)
        return Mensajes::actual().mostrar(TextoBorrado(), titulo, Mensajes::Icono::Pregunta,
                                          Mensajes::Botones::SiNo) == Mensajes::Si;
    QString texto = TextoModificado();
    // With no differences to show, only the bare question is asked, without the explanation of Yes
    // and No.
    if (!otraVersion.isEmpty())
        texto += QString::fromUtf8("\n\nLo que grabó el otro puesto:\n") + otraVersion +
                 QString::fromUtf8("\n\nSí: se graba lo escrito aquí.\nNo: no se graba nada; "
                                   "lo escrito sigue en el formulario.");
    // The second button (No) is the default.
    return Mensajes::actual().mostrar(texto, titulo, Mensajes::Icono::Pregunta,
                                      Mensajes::Botones::SiNo, 1) == Mensajes::Si;
}
