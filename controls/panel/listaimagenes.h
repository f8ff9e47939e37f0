#pragma once

#include "common/exportakora.h"

#include <QImage>
#include <QList>

// PanelKora's list of pictures: up to 25 slots, NumPictures of them in use from slot 0, one of
// them shown. Assigning a picture puts it after the shown one (appending when the shown one is
// the last); assigning an empty picture removes the shown one. Only the user-interface thread
// touches it (the animation worker asks the panel to advance).
class KORA_OCX_EXPORT ListaImagenes {
public:
    static constexpr int MaxImagenes = 25;

    int numero() const { return static_cast<int>(imagenes_.size()); }
    int actual() const { return actual_; }
    // Below 0 gives 0, past the end the last one; an empty list keeps 0.
    void setActual(int i);
    QImage imagenActual() const;
    QImage imagen(int i) const;
    bool vacia() const { return imagenes_.isEmpty(); }

    // The setter's rule. Returns false when the picture was refused: a list full with its last
    // picture shown keeps its 25 pictures.
    bool asignar(const QImage& imagen);
    // The next picture, back to the first after the last (the animation's step).
    void avanzar();
    void limpiar();
    // Loading: the slots as stored.
    void cargar(const QList<QImage>& imagenes, int actual);

private:
    QList<QImage> imagenes_;
    int actual_ = 0;
};
