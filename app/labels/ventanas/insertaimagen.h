#pragma once

#include <QDialog>
#include <QString>

class BotonKora;
class TextKora;
class QLabel;
class QListWidget;

// "Insertar Imagen": picks the picture of a new image object from the picture folder, or brings
// one from anywhere with "Examinar…" (it is copied into the folder). Only the bare file name is
// handed back: pictures are always loaded from the folder.
class InsertaImagen : public QDialog {
    Q_OBJECT
public:
    explicit InsertaImagen(const QString& carpetaImagenes, QWidget* parent = nullptr);

    // The chosen bare file name: "" when cancelled or emptied.
    QString nombre() const { return nombre_; }
    // Shows it modally and returns nombre().
    static QString Elegir(const QString& carpetaImagenes, QWidget* parent = nullptr);

    // A click on a file of the list: its picture in the preview and its name in "Nombre Imagen".
    void ElegirArchivo(const QString& archivo);
    // "Examinar…": a picture from any folder, copied into the picture folder.
    void Examinar();
    // "Aceptar": the typed name must be a bare file name; false (with a message) when it is not.
    bool Confirmar();
    // Reads the picture folder into the list again.
    void LeerCarpeta();

    QLabel* Carpeta = nullptr; // "Carpeta de Imágenes"
    QListWidget* Archivos = nullptr;
    QLabel* Vista = nullptr;
    TextKora* NombreImagen = nullptr; // its button ("<F2> Quitar Imagen") empties it
    BotonKora* BotonExaminar = nullptr;
    BotonKora* Aceptar = nullptr;
    BotonKora* Cancelar = nullptr;

private:
    void mostrar(const QString& ruta);

    void done(int resultado) override;

    QString carpeta_;
    QString nombre_;
};
