#pragma once

#include "text/textkora.h"

// TextKora as a host creates it by ProgID: the same control with an invokable constructor, so
// that its QMetaObject serves as its factory. Used only while TextKora's own constructor is not
// invokable (the registration prefers TextKora itself as soon as it is).
class TextKoraCreable : public TextKora {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TextKoraCreable(QWidget* parent = nullptr) : TextKora(parent) {}
};
