/*
 * A test double for an entry box: a plain widget whose fields are exposed as properties through
 * MEMBER. The grid manager sets them by name with setProperty and Move, and the tests read back
 * what it wrote. Defaults of -1 mark members the manager has not touched, so a test can tell an
 * unconfigured box, such as a check box's alignment, from a configured one.
 */
#pragma once

#include <QVariant>
#include <QWidget>

// An edit box with the members the grid manager drives by name, as the entry controls have them.
class CajaPrueba : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text MEMBER Text)
    Q_PROPERTY(QVariant Value MEMBER Value)
    Q_PROPERTY(int MaxLength MEMBER MaxLength)
    Q_PROPERTY(int NumDecimales MEMBER NumDecimales)
    Q_PROPERTY(int NumEnteros MEMBER NumEnteros)
    Q_PROPERTY(int Alineacion MEMBER Alineacion)
    Q_PROPERTY(qint64 BackColor MEMBER BackColor)
    Q_PROPERTY(qint64 BackColorTexto MEMBER BackColorTexto)
    Q_PROPERTY(qint64 BackColorTextoDisabled MEMBER BackColorTextoDisabled)
    Q_PROPERTY(qint64 ForeColor MEMBER ForeColor)
    Q_PROPERTY(qint64 ForeColorDisabled MEMBER ForeColorDisabled)
    Q_PROPERTY(int EstiloBorde MEMBER EstiloBorde)
    Q_PROPERTY(int EfectoBorde MEMBER EfectoBorde)
    Q_PROPERTY(bool BotonBusqueda MEMBER BotonBusqueda)
    Q_PROPERTY(int BotonWidth MEMBER BotonWidth)
    Q_PROPERTY(int BotonSeparacion MEMBER BotonSeparacion)
public:
    using QWidget::QWidget;
    // Left and top are always set, but a negative width or height keeps the earlier size, so the
    // box can be moved without being resized.
    Q_INVOKABLE void Move(int l, int t, int w, int h) {
        Left = l;
        Top = t;
        if (w >= 0)
            Width = w;
        if (h >= 0)
            Height = h;
    }

    QString Text;
    QVariant Value;
    int MaxLength = 0, NumDecimales = -1, NumEnteros = -1, Alineacion = -1;
    qint64 BackColor = -1, BackColorTexto = -1, BackColorTextoDisabled = -1, ForeColor = -1,
           ForeColorDisabled = -1;
    int EstiloBorde = -1, EfectoBorde = -1;
    bool BotonBusqueda = false;
    // Width and gap of the search button, read when BotonBusqueda widens the box's column.
    int BotonWidth = 20, BotonSeparacion = 0;
    // Written only by Move, in the grid's units, so the tests compare them with the grid's Left,
    // Top and ColPos.
    int Left = -1, Top = -1, Width = -1, Height = -1;
};
