#pragma once

#include "shell/formulariokora.h"

#include <QStringList>
#include <functional>
#include <memory>

class ModeloFicha;

// A form over rows of a table whose first field, Alf(0), is the record's name (the recipients and
// the birds): the lookup, save and delete go through ModeloFicha; this holds what both forms do
// with their boxes around it. The name box's Tag says whether the name is a stored record ("SI")
// or not ("NO").
class FormularioFicha : public FormularioKora {
public:
    FormularioFicha(const QString& nombre, const QString& titulo, QWidget* padre = nullptr);
    ~FormularioFicha() override;

    // The box of the record's name, Alf(0).
    static constexpr int CampoNombre = 0;

protected:
    // Opens the model over `tabla` with its `columnas` (the first one the name) on the program's
    // connection; when that fails (no open database, a table that cannot be read) the form
    // stays, after the procedure error report ("Form_Load").
    void abrirFicha(const QString& tabla, const QStringList& columnas);
    // Looks the name typed up and sets the Tag, copying nothing into the boxes. A failure is
    // reported under `procedimiento` and leaves the Tag empty (not looked up).
    bool situar(const QString& procedimiento);
    // Leaving an empty name box sends the focus back to it: true when it was empty.
    bool nombreVacioVuelve();
    // Stores the boxes' texts under the name typed, looking the name up first when the model may
    // stand on another record; focus goes to the name box once stored. False when nothing was
    // stored (empty name, declined, or a failure already reported).
    bool grabarFicha();
    // Deletes the record named in the box (confirmed by the user); true when it was deleted.
    bool borrarFicha();
    // True (after telling the user `mensaje`) when the table holds no record to search; also true
    // when the table cannot be read, after the procedure error report under `procedimiento`.
    bool fichaVacia(const QString& mensaje, const QString& procedimiento);
    // Copies the row the model stands on into the boxes (each value trimmed; a null value empties
    // the box unless `conservar` says that field keeps what it holds). With soloVacios, only the
    // empty boxes receive it (what the user typed stays).
    void copiarFicha(const std::function<bool(int)>& conservar = {}, bool soloVacios = false);
    // Entering the name box starts a new record: the boxes are emptied, unless they hold typing
    // not yet saved, which is never thrown away.
    void vaciarAlEntrar();
    // After a search that chose nothing, the boxes come back as they were before entering the
    // name box emptied them.
    void restaurarTrasBusqueda();
    // The boxes now show what is stored (or nothing): nothing unsaved.
    void marcarSinCambios();
    // Whether a box holds typing not yet saved (sinNombre: any box but the name).
    bool hayCambiosSinGrabar(bool sinNombre = false) const;
    QStringList textos() const;

    std::unique_ptr<ModeloFicha> ficha_;

private:
    bool leido_ = false;        // the Tag belongs to the name the model looked up
    QStringList sinCambios_;    // the boxes' texts when they last matched the database
    QStringList antesDeVaciar_; // the boxes' texts before entering the name box emptied them
};
