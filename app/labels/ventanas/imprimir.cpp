/*
 * Builds the printer choice dialog over a QPrinter it does not own and keeps that printer in step
 * with the list. Picking a row sets the printer's name and upright orientation at once, while
 * "&Aceptar" writes the selected name again and applies the orientation option. The device text
 * and the paper's height and width are read back from the printer after each change, through
 * refrescar. DialogoCancelado is set to "SI" when the dialog is shown and is cleared only by
 * aceptar, so a caller sees "SI" after Escape, "&Cancelar" or closing.
 */
#include "labels/ventanas/imprimir.h"

#include "button/botonkora.h"
#include "button/optionkora.h"
#include "frame/framekora.h"
#include "impresora.h"
#include "shell/comunes.h"
#include "shell/estado.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPrinter>
#include <QVBoxLayout>

Imprimir::Imprimir(QPrinter& impresora, QWidget* padre) : QDialog(padre), impresora_(impresora) {
    setObjectName(QStringLiteral("Imprimir"));
    setWindowTitle(QString::fromUtf8("Selección de Impresoras"));
    setModal(true);
    auto* principal = new QVBoxLayout(this);

    auto* rotuloLista = new QLabel(QStringLiteral("Seleccione &Impresora"), this);
    principal->addWidget(rotuloLista);
    Lista = new QListWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setMinimumSize(360, 140);
    rotuloLista->setBuddy(Lista);
    principal->addWidget(Lista, 1);
    Puerto = new QLabel(this);
    Puerto->setObjectName(QStringLiteral("Puerto"));
    Puerto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Puerto->setWordWrap(true);
    principal->addWidget(Puerto);

    auto* fila = new QHBoxLayout;
    auto* papel = new FrameKora(this);
    papel->setCaption(QString::fromUtf8("Tamaño del Papel"));
    papel->setMinimumSize(170, 80);
    auto* lp = new QVBoxLayout(papel);
    lp->setContentsMargins(12, 22, 12, 8);
    Alto = new QLabel(papel);
    Alto->setObjectName(QStringLiteral("Alto"));
    Ancho = new QLabel(papel);
    Ancho->setObjectName(QStringLiteral("Ancho"));
    lp->addWidget(Alto);
    lp->addWidget(Ancho);
    fila->addWidget(papel);
    auto* orientacion = new FrameKora(this);
    orientacion->setCaption(QString::fromUtf8("Orientación Papel"));
    orientacion->setMinimumSize(170, 80);
    auto* lo = new QVBoxLayout(orientacion);
    lo->setContentsMargins(12, 22, 12, 8);
    Vertical = new OptionKORA(orientacion);
    Vertical->setObjectName(QStringLiteral("Vertical"));
    Vertical->setCaption(QStringLiteral("&Vertical"));
    Vertical->setMinimumHeight(22);
    Vertical->setHAlign(OptionKORA::OptHA_Left);
    Apaisado = new OptionKORA(orientacion);
    Apaisado->setObjectName(QStringLiteral("Apaisado"));
    Apaisado->setCaption(QStringLiteral("A&paisado"));
    Apaisado->setMinimumHeight(22);
    Apaisado->setHAlign(OptionKORA::OptHA_Left);
    lo->addWidget(Vertical);
    lo->addWidget(Apaisado);
    fila->addWidget(orientacion);
    principal->addLayout(fila);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    Aceptar = new BotonKora(this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    Aceptar->setCaption(QStringLiteral("&Aceptar"));
    Aceptar->setFixedSize(100, 30);
    Cancelar = new BotonKora(this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->setCaption(QStringLiteral("&Cancelar"));
    Cancelar->setFixedSize(100, 30);
    botones->addWidget(Aceptar);
    botones->addWidget(Cancelar);
    principal->addLayout(botones);

    const QStringList nombres = Impresora::nombres();
    Lista->addItems(nombres);
    // The starting row is the printer's own name, else the system default, else the first name; it
    // stays -1 only when there are no printers, which also leaves "&Aceptar" disabled.
    int actual = static_cast<int>(nombres.indexOf(impresora_.printerName()));
    if (actual < 0)
        actual = static_cast<int>(nombres.indexOf(Impresora::porDefecto()));
    if (actual < 0 && !nombres.isEmpty())
        actual = 0;
    // It opens with the printer's current orientation, which the sheet picture set from the
    // format.
    (impresora_.pageLayout().orientation() == QPageLayout::Landscape ? Apaisado : Vertical)
        ->setValue(true);
    if (actual >= 0) {
        const QSignalBlocker sin(Lista);
        Lista->setCurrentRow(actual);
        // When the printer's name was not in the list, the printer of the chosen row becomes the
        // current one before refrescar reads its paper and device.
        if (impresora_.printerName() != nombres.at(actual))
            impresora_.setPrinterName(nombres.at(actual));
    }
    refrescar();
    connect(Lista, &QListWidget::currentRowChanged, this, &Imprimir::elegirImpresora);
    connect(Aceptar, &BotonKora::Click, this, &Imprimir::aceptar);
    connect(Cancelar, &BotonKora::Click, this, &Imprimir::cancelar);
    Aceptar->setEnabled(!nombres.isEmpty());
    setTabOrder(Lista, Vertical);
    setTabOrder(Vertical, Apaisado);
    setTabOrder(Apaisado, Aceptar);
    setTabOrder(Aceptar, Cancelar);
}

// Only one final colon is dropped, so "PRN:" becomes "Los datos se imprimirán en: PRN".
QString Imprimir::TextoPuerto(const QString& dispositivo) {
    QString d = dispositivo;
    if (d.endsWith(QLatin1Char(':')))
        d.chop(1);
    return QString::fromUtf8("Los datos se imprimirán en: ") + d;
}

void Imprimir::elegirImpresora(int fila) {
    if (fila < 0)
        return;
    // Another printer becomes the current one, upright.
    impresora_.setPrinterName(Lista->item(fila)->text());
    // Choosing another printer always resets it to portrait, dropping the orientation the sheet
    // picture set, and the option is set to match so the dialog and the printer agree.
    impresora_.setPageOrientation(QPageLayout::Portrait);
    Vertical->setValue(true);
    refrescar();
}

void Imprimir::refrescar() {
    Puerto->setText(TextoPuerto(Impresora::dispositivo(impresora_.printerName())));
    // The paper's full rectangle in millimetres, margins included, so A4 upright shows "Alto:
    // 297,00" and "Ancho: 210,00".
    const QRectF hoja = impresora_.pageLayout().fullRect(QPageLayout::Millimeter);
    const QLocale l(QLocale::Spanish, QLocale::Spain); // "297,00" as every number shown
    Alto->setText(QStringLiteral("Alto: ") + l.toString(hoja.height(), 'f', 2));
    Ancho->setText(QStringLiteral("Ancho: ") + l.toString(hoja.width(), 'f', 2));
}

void Imprimir::aceptar() {
    // No current row means the list is empty; Return then does nothing and the dialog stays open.
    if (Lista->currentRow() < 0)
        return;
    // This is the only place the flag stops being "SI", since showEvent set it on showing.
    Global().DialogoCancelado.clear();
    impresora_.setPrinterName(Lista->currentItem()->text());
    // The orientation option reaches the printer only here, so toggling it and then cancelling
    // leaves the printer's orientation as it was.
    impresora_.setPageOrientation(Apaisado->Value() ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
    accept();
}

void Imprimir::cancelar() {
    Global().DialogoCancelado = QStringLiteral("SI");
    reject();
}

void Imprimir::closeEvent(QCloseEvent* e) {
    Global().DialogoCancelado = QStringLiteral("SI");
    QDialog::closeEvent(e);
}

void Imprimir::keyPressEvent(QKeyEvent* e) {
    // Escape and Return go through cancelar and aceptar instead of QDialog's defaults, so the flag
    // is set the same way as with the buttons.
    if (e->key() == Qt::Key_Escape) {
        cancelar();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        aceptar();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Imprimir::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Set on every show, so a dialog shown again starts as cancelled until accepted once more.
    Global().DialogoCancelado = QStringLiteral("SI"); // until accepted
    // Centring and focusing the list happen only on the first show, so a dialog shown again stays
    // where the user moved it.
    if (!centrado_) {
        centrado_ = true;
        CentrarFormulario(this);
        Lista->setFocus();
    }
}
