#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class CampoEditKora;
class QWidget;
class TextKora;

// Small helpers every form of the program shares: captions, search buttons, keys of the fields,
// window size and tab order, the picture filter and dates typed in a field.

// A caption of a sheet or form.
QWidget* Rotulo(const QString& texto, QWidget* padre);
// The name a screen reader says for a field captioned `rotulo`: without access-key marks, the
// colon and the spaces around it ("&Código: " -> "Código").
QString NombreAccesible(const QString& rotulo);
// Gives a field its search button (a magnifier), shown whether or not the field has the focus, so
// a single click starts the search; with conF2, F2 in the field presses it.
void ConBotonBusqueda(TextKora* campo, bool conF2 = false);
// Ctrl+A selects the whole text of a field, as in any text box.
void SeleccionarTodoConCtrlA(CampoEditKora* campo);
// Typing into a full field beeps and says the field's limit through `avisar` (a status text),
// instead of dropping the key without a sign.
void AvisoDeLimite(TextKora* campo, std::function<void(const QString&)> avisar);
// A window of fixed size: neither a maximise button nor a size grip.
void TamanoFijo(QWidget* ventana);
// Sets the Tab and Enter order of a sheet or form to the given reading order.
void OrdenTabulacion(const QList<QWidget*>& orden);
// The file dialog's filter for JPEG pictures (any case, .jpg, .jpeg, .jpe), and whether a path
// names one.
QString FiltroFotosJpeg();
bool EsNombreJpeg(const QString& ruta);
// The date a date field holds (day/month/year), or a null date when it is empty or invalid.
QDate FechaDeCampo(const QString& texto);
