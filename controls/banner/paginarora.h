#pragma once

#include "button/paginasincampos.h"

// The own page of the banner panel: no fields, captioned "General".
class PaginaGeneralRora : public PaginaSinCampos {
    Q_OBJECT
public:
    Q_INVOKABLE explicit PaginaGeneralRora(QObject* control = nullptr, QWidget* padre = nullptr)
        : PaginaSinCampos(control, padre, QStringLiteral("General")) {}
    // Alone, by ProgID.
    Q_INVOKABLE explicit PaginaGeneralRora(QWidget* padre)
        : PaginaSinCampos(nullptr, padre, QStringLiteral("General")) {}
};
