// What a screen reader gets from the library's controls, asked through QAccessible as an assistive
// technology asks: roles, names, values as shown, states, actions and the events on change.
#include "banner/panelkorarora.h"
#include "button/botonkora.h"
#include "button/checkkora.h"
#include "button/optionkora.h"
#include "date/datekora.h"
#include "frame/framekora.h"
#include "num/numkora.h"
#include "panel/panelkora.h"
#include "text/textkora.h"
#include "time/timekora.h"

#include "accesibilidadprueba.h"
#include "ventanaprueba.h"
#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Fixture that turns on accessibility for each test and reads back the events its
// `AccesibilidadActiva` recorded.
class Accesible : public VentanaPrueba {
protected:
    void SetUp() override {
        // If the window setup fails fatally, SetUp returns here and `activa_` stays null;
        // resetting a null pointer in TearDown is harmless.
        ASSERT_NO_FATAL_FAILURE(VentanaPrueba::SetUp());
        activa_ = std::make_unique<AccesibilidadActiva>();
    }
    void TearDown() override {
        // Released before the window fixture tears down, the reverse of the order in SetUp.
        activa_.reset();
        VentanaPrueba::TearDown();
    }
    // A missing interface is only a non-fatal failure and null is still returned, so the case loop
    // asserts on it before use.
    static QAccessibleInterface* de(QWidget* w) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        EXPECT_NE(i, nullptr);
        return i;
    }
    bool hubo(QAccessible::Event tipo, QObject* o) const { return activa_->hubo(tipo, o); }
    // Mutable access so a test can clear the record and then look only at events after a given
    // step.
    std::vector<AccesibilidadActiva::Suceso>& sucesos() { return activa_->sucesos; }
    // Value strings of every `ValueChanged` event for `o`, in arrival order, so `last()` is the
    // most recently announced value.
    QStringList valores(QObject* o) const {
        QStringList r;
        for (const AccesibilidadActiva::Suceso& s : activa_->sucesos)
            if (s.tipo == QAccessible::ValueChanged && s.objeto == o)
                r << s.valor;
        return r;
    }
    // True only if a `StateChanged` event for `o` had the checked bit in its change set; other
    // state changes do not count.
    bool cambioMarca(QObject* o) const {
        for (const AccesibilidadActiva::Suceso& s : activa_->sucesos)
            if (s.tipo == QAccessible::StateChanged && s.objeto == o && s.cambio.checked)
                return true;
        return false;
    }

    // Owned by the fixture, created in SetUp and released in TearDown; every helper dereferences
    // it.
    std::unique_ptr<AccesibilidadActiva> activa_;
};

// Every control of the library has its own role and a name a reader can say, whichever way the
// form names it: its caption, a QLabel that is its buddy, an explicit name, a tool tip.
TEST_F(Accesible, CadaControlTieneSuPapelYSuNombre) {
    auto* texto = poner(new TextKora);
    texto->setAccessibleName(QStringLiteral("Nombre del criador"));
    // The ampersand marks a mnemonic; the buddy gives the spin box the label's text as its name,
    // with the marker removed: "Peso:".
    auto* rotuloPeso = poner(new QLabel(QStringLiteral("&Peso:")));
    auto* numero = poner(new NumKora);
    rotuloPeso->setBuddy(numero);
    auto* fecha = poner(new DateKora);
    fecha->setAccessibleName(QStringLiteral("Fecha de envío"));
    auto* hora = poner(new TimeKora);
    hora->setAccessibleName(QStringLiteral("Hora de recogida"));
    auto* boton = poner(new BotonKora);
    boton->setCaption(QStringLiteral("&Guardar"));
    auto* soloIcono = poner(new BotonKora);
    // With no caption, the name falls back to the tool tip "Negrita".
    soloIcono->setCaption(QString());
    soloIcono->setToolTip(QStringLiteral("Negrita"));
    auto* casilla = poner(new CheckKORA);
    casilla->setCaption(QStringLiteral("Con &seguro"));
    auto* opcion = poner(new OptionKORA);
    // A doubled ampersand is one literal "&", not a mnemonic, so the name reads "Cesión & venta".
    opcion->setCaption(QStringLiteral("Cesión && venta"));
    auto* marco = poner(new FrameKora);
    marco->setCaption(QStringLiteral("Destinatario"));
    auto* panel = poner(new PanelKora);
    panel->setCaption(QStringLiteral("Código postal:"));
    auto* banner = poner(new PanelKoraRora);
    // The name joins the first two captions with ". "; the empty third caption adds nothing:
    // "EnvioQVR. Etiquetas".
    banner->setCaption(QStringLiteral("EnvioQVR"));
    banner->setCaption2(QStringLiteral("Etiquetas"));
    banner->setCaption3(QString());

    struct Caso {
        QWidget* w;
        QAccessible::Role papel;
        QString nombre;
    };
    const std::vector<Caso> casos = {
        {texto, QAccessible::EditableText, QStringLiteral("Nombre del criador")},
        {numero, QAccessible::SpinBox, QStringLiteral("Peso:")},
        {fecha, QAccessible::EditableText, QStringLiteral("Fecha de envío")},
        {hora, QAccessible::EditableText, QStringLiteral("Hora de recogida")},
        {boton, QAccessible::Button, QStringLiteral("Guardar")},
        {soloIcono, QAccessible::Button, QStringLiteral("Negrita")},
        {casilla, QAccessible::CheckBox, QStringLiteral("Con seguro")},
        {opcion, QAccessible::RadioButton, QStringLiteral("Cesión & venta")},
        {marco, QAccessible::Grouping, QStringLiteral("Destinatario")},
        {panel, QAccessible::StaticText, QStringLiteral("Código postal:")},
        {banner, QAccessible::Pane, QStringLiteral("EnvioQVR. Etiquetas")},
    };
    for (const Caso& c : casos) {
        // The class name labels any failure with the control that caused it.
        SCOPED_TRACE(c.w->metaObject()->className());
        QAccessibleInterface* i = de(c.w);
        // Stops the test on a missing interface, since `de` only reports it.
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->role(), c.papel);
        EXPECT_EQ(i->text(QAccessible::Name), c.nombre);
    }
    // Date and time fields say their kind in the description even when given an explicit name.
    EXPECT_EQ(de(fecha)->text(QAccessible::Description), QStringLiteral("Fecha"));
    EXPECT_EQ(de(hora)->text(QAccessible::Description), QStringLiteral("Hora"));
    // The accelerator comes from the caption's mnemonic: "&Guardar" gives "Alt+G" and "Con
    // &seguro" gives "Alt+S".
    EXPECT_EQ(de(boton)->text(QAccessible::Accelerator), QStringLiteral("Alt+G"));
    EXPECT_EQ(de(casilla)->text(QAccessible::Accelerator), QStringLiteral("Alt+S"));
    // The library's controls that take the focus say so; frames and panels never take it.
    for (QWidget* w : {static_cast<QWidget*>(texto), static_cast<QWidget*>(numero),
                       static_cast<QWidget*>(boton), static_cast<QWidget*>(casilla)})
        EXPECT_TRUE(de(w)->state().focusable) << w->metaObject()->className();
    EXPECT_FALSE(de(marco)->state().focusable);
    EXPECT_FALSE(de(panel)->state().focusable);
}

// The value is the string the field shows: the number with its thousands and decimals, the date
// in its display form; typing announces each new shown string.
TEST_F(Accesible, ElValorSeLeeComoSeMuestraYCadaCambioSeAnuncia) {
    auto* numero = poner(new NumKora);
    // With 6 integer and 2 decimal digits, 1234.5 is shown as "1.234,50": dot for thousands, comma
    // for decimals, padded to two decimals.
    numero->setNumEnteros(6);
    numero->setNumDecimales(2);
    auto* otro = poner(new TextKora);
    ASSERT_NO_FATAL_FAILURE(mostrar());
    // The focus is placed elsewhere so the number shows its display form, not its editing form.
    ASSERT_NO_FATAL_FAILURE(enfocar(otro));
    numero->setValue(1234.5);
    QAccessibleInterface* i = de(numero);
    EXPECT_EQ(i->text(QAccessible::Value), numero->Text());
    EXPECT_EQ(i->text(QAccessible::Value), QStringLiteral("1.234,50"));
    ASSERT_NE(i->valueInterface(), nullptr);
    EXPECT_DOUBLE_EQ(i->valueInterface()->currentValue().toDouble(), 1234.5);
    // One step is one unit of the last decimal place: with 2 decimals, 0.01.
    EXPECT_DOUBLE_EQ(i->valueInterface()->minimumStepSize().toDouble(), 0.01);
    ASSERT_NE(i->textInterface(), nullptr);
    // Read from offset 0 with -1 as the end; the whole display string is expected back.
    EXPECT_EQ(i->textInterface()->text(0, -1), QStringLiteral("1.234,50"));
    // The record was not cleared after setup, so `setValue` must already have announced the
    // display string.
    EXPECT_TRUE(valores(numero).contains(QStringLiteral("1.234,50")));

    // Entering the field shows its editing form; typing changes it and says so.
    sucesos().clear();
    ASSERT_NO_FATAL_FAILURE(enfocar(numero));
    EXPECT_TRUE(hubo(QAccessible::Focus, numero));
    EXPECT_TRUE(de(numero)->state().focused);
    const QString enEdicion = de(numero)->text(QAccessible::Value);
    // The editing form drops the thousands separator.
    EXPECT_EQ(enEdicion, QStringLiteral("1234,50")); // the editing form, as the field shows it
    // Cleared again, so only announcements caused by typing remain.
    sucesos().clear();
    QTest::keyClick(numero, Qt::Key_End);
    QTest::keyClick(numero, Qt::Key_Backspace);
    EXPECT_NE(de(numero)->text(QAccessible::Value), enEdicion);
    ASSERT_FALSE(valores(numero).isEmpty());
    // The last announcement must equal the current value, not an earlier stale string.
    EXPECT_EQ(valores(numero).last(), de(numero)->text(QAccessible::Value));
    // After deleting from the end, the caret stays at the end: position equals character count.
    EXPECT_EQ(de(numero)->textInterface()->cursorPosition(),
              de(numero)->textInterface()->characterCount());

    // Leaving shows the display form again, announced too.
    sucesos().clear();
    ASSERT_NO_FATAL_FAILURE(enfocar(otro));
    EXPECT_FALSE(de(numero)->state().focused);
    EXPECT_EQ(de(numero)->text(QAccessible::Value), numero->Text());
    ASSERT_FALSE(valores(numero).isEmpty());
    EXPECT_EQ(valores(numero).last(), numero->Text());
}

TEST_F(Accesible, SoloLecturaDeshabilitadoYFechaNoValida) {
    auto* texto = poner(new TextKora);
    texto->setText(QStringLiteral("Pérez"));
    auto* fecha = poner(new DateKora);
    auto* otro = poner(new TextKora);
    ASSERT_NO_FATAL_FAILURE(mostrar());
    // Editable and read-only are exclusive: setting read-only clears editable.
    EXPECT_TRUE(de(texto)->state().editable);
    EXPECT_FALSE(de(texto)->state().readOnly);
    // Cleared so the `StateChanged` checked below can only come from `setReadOnly`.
    sucesos().clear();
    texto->setReadOnly(true);
    EXPECT_TRUE(de(texto)->state().readOnly);
    EXPECT_FALSE(de(texto)->state().editable);
    EXPECT_TRUE(hubo(QAccessible::StateChanged, texto));
    // A read-only field refuses a value written through the reader too.
    de(texto)->setText(QAccessible::Value, QStringLiteral("Otro"));
    // The write through the reader is refused, so the text is still "Pérez".
    EXPECT_EQ(texto->Text(), QStringLiteral("Pérez"));
    texto->setEnabled(false);
    EXPECT_TRUE(de(texto)->state().disabled);

    // 31 February is no date: the reader hears it while the user is still in the field.
    ASSERT_NO_FATAL_FAILURE(enfocar(fecha));
    EXPECT_EQ(de(fecha)->text(QAccessible::Description), QStringLiteral("Fecha"));
    // The digits are typed key by key while the field has focus; the field is invalid before it is
    // ever left.
    QTest::keyClicks(fecha, QStringLiteral("31022024"));
    EXPECT_FALSE(fecha->EsValido());
    // The invalid state is appended to the plain description after ". ".
    EXPECT_EQ(de(fecha)->text(QAccessible::Description), QStringLiteral("Fecha. Fecha no válida"));
    fecha->setText(QString());
    // An emptied field is not reported as invalid; the plain description returns.
    EXPECT_EQ(de(fecha)->text(QAccessible::Description), QStringLiteral("Fecha"));
    Q_UNUSED(otro);
}

// A check box's state follows the key press, the reader hears the change, and its toggle action
// does what Space does; an option clears the others of its group, each one announced.
TEST_F(Accesible, CasillasYOpcionesSiguenALasTeclasYAcciones) {
    auto* casilla = poner(new CheckKORA);
    casilla->setCaption(QStringLiteral("Con seguro"));
    auto* a = poner(new OptionKORA);
    a->setCaption(QStringLiteral("Aves"));
    auto* b = poner(new OptionKORA);
    b->setCaption(QStringLiteral("Mascotas"));
    ASSERT_NO_FATAL_FAILURE(mostrar());
    // Counts `Click` for key presses and reader actions alike.
    QSignalSpy clics(casilla, &CheckKORA::Click);

    ASSERT_NO_FATAL_FAILURE(enfocar(casilla));
    EXPECT_TRUE(de(casilla)->state().checkable);
    EXPECT_FALSE(de(casilla)->state().checked);
    sucesos().clear();
    QTest::keyClick(casilla, Qt::Key_Space);
    EXPECT_TRUE(de(casilla)->state().checked);
    EXPECT_TRUE(cambioMarca(casilla));
    // One Space press gives exactly one `Click`.
    EXPECT_EQ(clics.count(), 1);

    QAccessibleActionInterface* acciones = de(casilla)->actionInterface();
    ASSERT_NE(acciones, nullptr);
    // The toggle action is the only one offered.
    EXPECT_EQ(acciones->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    // The second toggle unchecks the box and emits `Click` just as a key press does.
    acciones->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(casilla->Value());
    EXPECT_FALSE(de(casilla)->state().checked);
    EXPECT_EQ(clics.count(), 2);

    // Checked directly and before the record is cleared, so only the effects of toggling `b` are
    // recorded.
    a->setValue(true);
    sucesos().clear();
    de(b)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(b->Value());
    EXPECT_FALSE(a->Value());
    EXPECT_TRUE(de(b)->state().checked);
    EXPECT_FALSE(de(a)->state().checked);
    // Both options announce a checked-state change: `a` losing the mark, `b` gaining it.
    EXPECT_TRUE(cambioMarca(a));
    EXPECT_TRUE(cambioMarca(b));

    // A disabled control does nothing for the reader either.
    casilla->setEnabled(false);
    // The box is unchecked here, so a toggle that went through would leave it checked.
    acciones->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(casilla->Value());
}

TEST_F(Accesible, ElBotonSePulsaDesdeElLector) {
    auto* boton = poner(new BotonKora);
    boton->setCaption(QStringLiteral("&Imprimir"));
    ASSERT_NO_FATAL_FAILURE(mostrar());
    QSignalSpy clics(boton, &BotonKora::Click);
    QAccessibleActionInterface* acciones = de(boton)->actionInterface();
    ASSERT_NE(acciones, nullptr);
    EXPECT_EQ(acciones->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // The press action's key binding comes from the caption's mnemonic: "&Imprimir" gives "Alt+I".
    EXPECT_EQ(acciones->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList{QStringLiteral("Alt+I")});
    acciones->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clics.count(), 1);
    boton->setEnabled(false);
    acciones->doAction(QAccessibleActionInterface::pressAction());
    // A disabled button ignores the press action, so the count stays at 1.
    EXPECT_EQ(clics.count(), 1);
}

// The text interface reads the shown string, the caret and the selection as the field has them.
TEST_F(Accesible, ElTextoSeLeePorTramosConCursorYSeleccion) {
    auto* texto = poner(new TextKora);
    ASSERT_NO_FATAL_FAILURE(mostrar());
    ASSERT_NO_FATAL_FAILURE(enfocar(texto));
    // Cleared first, so the count is exactly the 7 typed letters.
    texto->setText(QString());
    QTest::keyClicks(texto, QStringLiteral("Canario"));
    QAccessibleTextInterface* t = de(texto)->textInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->characterCount(), 7);
    // Offsets are half-open: 0 to 3 gives the first three letters, "Can".
    EXPECT_EQ(t->text(0, 3), QStringLiteral("Can"));
    EXPECT_EQ(t->cursorPosition(), 7);
    QTest::keyClick(texto, Qt::Key_Home);
    // Home, then two Shift+Right presses, selects the first two letters: start 0, end 2 exclusive.
    QTest::keyClick(texto, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(texto, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(t->selectionCount(), 1);
    int inicio = -1, fin = -1;
    t->selection(0, &inicio, &fin);
    EXPECT_EQ(inicio, 0);
    EXPECT_EQ(fin, 2);
    // Replaces selection 0 with offsets 3 to 7 of "Canario", which are "ario".
    t->setSelection(0, 3, 7);
    EXPECT_EQ(texto->SelText(), QStringLiteral("ario"));
}

} // namespace
