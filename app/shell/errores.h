#pragma once

#include "shell/gancho.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <exception>
#include <functional>

class ErrorQVR;
class QObject;

// The two ways the program reports errors.

// The procedure error report: one critical box titled "Control Errores" with the number, the
// description, the module and the procedure (and the line when it is known); the procedure then
// goes on with its next step.
void InformeError(int numero, const QString& descripcion, const QString& modulo,
                  const QString& procedimiento, int linea = 0);
void InformeError(const ErrorQVR& e, const QString& modulo, const QString& procedimiento,
                  int linea = 0);
// The text of that box, for whoever needs it without the box.
QString TextoInformeError(int numero, const QString& descripcion, const QString& modulo,
                          const QString& procedimiento, int linea = 0);

// Runs one step of a procedure; when it fails, reports it with the procedure error report and
// returns false, so the caller simply goes on with its next step.
bool Paso(const QString& modulo, const QString& procedimiento, const std::function<void()>& paso);

// Sets properties of an object by name (a grid manager's settings), each on its own: one that is
// refused is reported as an invalid property value (380) in the procedure report, and the next
// still goes in.
void PonerPropiedades(QObject& objeto, const QList<QPair<const char*, QVariant>>& valores,
                      const QString& modulo, const QString& procedimiento);

// Runs one independent step whose failure is simply skipped, without a message (reading settings
// into fields, copying a row into fields, storing fields).
template <typename F> void SinMensaje(F&& paso) {
    try {
        paso();
    } catch (const std::exception&) {
    }
}

// The central error handler: a message chosen by the number; the answer is 0 (go on) or -1 (the
// caller must end the program, which FinPrograma() does).
int ControlErrores(int numero, const QString& descripcion, const QString& modulo,
                   const QString& control, const QString& procedimiento);
int ControlErrores(const ErrorQVR& e, const QString& modulo, const QString& control,
                   const QString& procedimiento);

// Ends the program (closes every window and leaves the event loop). Tests replace it.
extern Gancho<void()> FinPrograma;
