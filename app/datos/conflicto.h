#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The question asked when a save finds that another workstation changed (or deleted) what this
// one read. Its answer defaults to No, so Enter never throws the other change away, and the
// question shows what the other workstation stored, so the user sees it before choosing.
// Whatever the answer, the caller keeps what was typed.
namespace Conflicto {

// "Field: value" lines of the other version, for the fields whose stored value differs from the
// one about to be written (names and values in the same order).
QString Diferencias(const QList<QPair<QString, QString>>& otraVersion,
                    const QList<QPair<QString, QString>>& aGrabar);

// True when the user chooses to save over the other workstation's change. borrado: the record
// was deleted there (asks whether to store it again).
bool Sobrescribir(const QString& titulo, const QString& otraVersion = {}, bool borrado = false);

QString TextoModificado();
QString TextoBorrado();

} // namespace Conflicto
