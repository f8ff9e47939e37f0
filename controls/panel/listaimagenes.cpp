/*
 * Keeps at most MaxImagenes pictures with actual_ as the shown index, which setActual holds inside
 * the list.
 */
#include "listaimagenes.h"

#include <algorithm>

void ListaImagenes::setActual(int i) {
    actual_ = imagenes_.isEmpty() ? 0 : std::clamp(i, 0, numero() - 1);
}

QImage ListaImagenes::imagenActual() const {
    return imagen(actual_);
}

QImage ListaImagenes::imagen(int i) const {
    return i >= 0 && i < numero() ? imagenes_.at(i) : QImage();
}

bool ListaImagenes::asignar(const QImage& imagen) {
    if (imagen.isNull()) {
        // The shown slot is cleared and the others close up in their order.
        if (!imagenes_.isEmpty())
            imagenes_.removeAt(actual_);
        // Removing the last of three (index 2) shows index 1; an emptied list keeps 0.
        setActual(actual_);
        return true;
    }
    if (imagenes_.isEmpty()) {
        imagenes_.append(imagen);
        actual_ = 0;
        return true;
    }
    const int siguiente = actual_ + 1;
    // With 25 pictures and the last one shown the picture is refused; with the third of five
    // shown, slot 3 is overwritten, not inserted.
    if (siguiente >= numero()) {
        if (numero() >= MaxImagenes)
            return false;
        imagenes_.append(imagen);
    } else {
        imagenes_[siguiente] = imagen;
    }
    actual_ = siguiente;
    return true;
}

void ListaImagenes::avanzar() {
    if (imagenes_.isEmpty())
        return;
    actual_ = actual_ + 1 >= numero() ? 0 : actual_ + 1;
}

void ListaImagenes::limpiar() {
    imagenes_.clear();
    actual_ = 0;
}

void ListaImagenes::cargar(const QList<QImage>& imagenes, int actual) {
    // Longer stored lists are cut to the first 25 before the index is clamped.
    imagenes_ = imagenes.mid(0, MaxImagenes);
    setActual(actual);
}
