#pragma once

#include <QDialog>

class QTextBrowser;

// "Acerca de EnvioQVR": the version of the program and of the libraries it uses, with their
// licences.
class AcercaDe : public QDialog {
    Q_OBJECT
public:
    explicit AcercaDe(QWidget* padre = nullptr);
    QTextBrowser* Texto = nullptr;

    // The text shown (HTML), also for tests.
    static QString TextoAcercaDe();
};
