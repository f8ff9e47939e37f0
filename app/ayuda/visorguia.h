#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;
class QUrl;

// The help viewer: the guide's pages in a browser with back and forward, the index, and a search
// over every page. One viewer for the whole program; F1 and "Guía de uso" bring it to the front
// at the page asked for.
class VisorGuia : public QWidget {
    Q_OBJECT
public:
    explicit VisorGuia(const QString& carpeta, QWidget* padre = nullptr);

    // The program's viewer at that page of the guide (the index when empty or unknown), shown
    // in front of `desde`'s window and usable while that window is modal. When the guide is
    // not installed it says so and answers nullptr.
    static VisorGuia* Mostrar(const QString& pagina, QWidget* desde = nullptr);
    // The program's viewer, if one is open.
    static VisorGuia* Actual();

    void abrir(const QString& pagina);
    void buscar(const QString& texto);
    QString pagina() const; // the file name of the page shown

    QTextBrowser* Pagina = nullptr;
    QLineEdit* TextoBuscar = nullptr;
    QListWidget* Resultados = nullptr;
    QAction* Atras = nullptr;
    QAction* Adelante = nullptr;
    QAction* Inicio = nullptr;

private:
    void fuenteCambiada(const QUrl& url);
    QString carpeta_;
    static QPointer<VisorGuia> actual_;
};
