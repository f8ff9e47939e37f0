#include "perfilini.h"

#include "texto1252.h"

#include <QFile>
#include <QSaveFile>

namespace {

// The lines of a file; a missing file has none. *leido becomes false when the file is there but
// cannot be read: a write must then leave it alone rather than replace it with what it knows.
QStringList lineasDe(const QString& archivo, bool* leido = nullptr) {
    QFile f(archivo);
    if (leido)
        *leido = true;
    if (!f.open(QIODevice::ReadOnly)) {
        if (leido)
            *leido = !f.exists();
        return {};
    }
    QString texto = Texto1252::decodificarUtf8O1252(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList l = texto.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.back().isEmpty())
        l.removeLast();
    return l;
}

// The name of a "[section]" line, or a null string for other lines. A "[" without its "]" (a
// line cut while editing the file by hand) is no section: it would hide the keys below it.
QString seccionDe(const QString& linea) {
    const QString t = linea.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const int fin = t.indexOf(QLatin1Char(']'));
    if (fin < 0)
        return {};
    return t.mid(1, fin - 1).trimmed();
}

bool igual(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct Clave {
    QString nombre;
    QString valor;
};

// "key = value" lines; comments (";") and lines without "=" give no key.
bool claveDe(const QString& linea, Clave& c) {
    const QString t = linea.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return false;
    const int igualPos = t.indexOf(QLatin1Char('='));
    if (igualPos < 0)
        return false;
    c.nombre = t.left(igualPos).trimmed();
    QString v = t.mid(igualPos + 1).trimmed();
    // A NUL inside a value is no text a field can hold: the line is refused.
    if (v.contains(QChar(0)) || c.nombre.contains(QChar(0)))
        return false;
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2);
    c.valor = v;
    return true;
}

// Index range [inicio, fin) of the lines of a section (inicio = its header), or -1.
std::pair<int, int> rangoSeccion(const QStringList& l, const QString& seccion) {
    for (int i = 0; i < l.size(); ++i) {
        const QString s = seccionDe(l[i]);
        if (!s.isNull() && igual(s, seccion)) {
            int j = i + 1;
            while (j < l.size() && seccionDe(l[j]).isNull())
                ++j;
            return {i, j};
        }
    }
    return {-1, -1};
}

bool buscar(const QString& archivo, const QString& seccion, const QString& clave, QString& valor) {
    const QStringList l = lineasDe(archivo);
    const auto [ini, fin] = rangoSeccion(l, seccion);
    if (ini < 0)
        return false;
    Clave c;
    for (int i = ini + 1; i < fin; ++i)
        if (claveDe(l[i], c) && igual(c.nombre, clave)) {
            valor = c.valor;
            return true;
        }
    return false;
}

bool guardar(const QString& archivo, const QStringList& lineas) {
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray datos;
    for (const QString& l : lineas)
        datos += l.toUtf8() + "\r\n";
    if (f.write(datos) != datos.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace

QString PerfilIni::leer(const QString& archivo, const QString& seccion, const QString& clave,
                        const QString& porDefecto) {
    QString v;
    if (!buscar(archivo, seccion, clave, v))
        v = porDefecto;
    return v.left(LargoMaximo);
}

int PerfilIni::leerEntero(const QString& archivo, const QString& seccion, const QString& clave,
                          int porDefecto) {
    QString v;
    if (!buscar(archivo, seccion, clave, v))
        return porDefecto;
    int i = 0;
    if (i < v.size() && (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+')))
        ++i;
    while (i < v.size() && v[i].isDigit() && v[i].unicode() < 128)
        ++i;
    bool ok = false;
    const qlonglong n = v.left(i).toLongLong(&ok);
    return ok ? static_cast<int>(n) : 0;
}

QStringList PerfilIni::lineasNoLeidas(const QString& archivo) {
    QStringList r;
    const QStringList l = lineasDe(archivo);
    Clave c;
    for (int i = 0; i < l.size(); ++i) {
        const QString t = l[i].trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || !seccionDe(l[i]).isNull() ||
            claveDe(l[i], c))
            continue;
        r << QStringLiteral("%1: %2").arg(i + 1).arg(QString(t).replace(QChar(0), QChar(0xFFFD)));
    }
    return r;
}

QStringList PerfilIni::secciones(const QString& archivo) {
    QStringList r;
    for (const QString& l : lineasDe(archivo)) {
        const QString s = seccionDe(l);
        if (!s.isNull())
            r << s;
    }
    return r;
}

QStringList PerfilIni::claves(const QString& archivo, const QString& seccion) {
    const QStringList l = lineasDe(archivo);
    const auto [ini, fin] = rangoSeccion(l, seccion);
    QStringList r;
    Clave c;
    for (int i = ini + 1; ini >= 0 && i < fin; ++i)
        if (claveDe(l[i], c))
            r << c.nombre;
    return r;
}

namespace {
// Sets (or adds) the key in the lines of a file; adds the section when missing.
void ponerClave(QStringList& l, const QString& seccion, const QString& clave,
                const QString& valor) {
    const QString nueva = clave + QLatin1Char('=') + valor;
    auto [ini, fin] = rangoSeccion(l, seccion);
    if (ini < 0) {
        if (!l.isEmpty() && !l.back().trimmed().isEmpty())
            l << QString();
        l << QLatin1Char('[') + seccion + QLatin1Char(']') << nueva;
        return;
    }
    Clave c;
    for (int i = ini + 1; i < fin; ++i)
        if (claveDe(l[i], c) && igual(c.nombre, clave)) {
            l[i] = nueva;
            return;
        }
    // After the section's last key, before the blank lines that separate it from the next one.
    int pos = fin;
    while (pos > ini + 1 && l[pos - 1].trimmed().isEmpty())
        --pos;
    l.insert(pos, nueva);
}
} // namespace

bool PerfilIni::escribir(const QString& archivo, const QString& seccion, const QString& clave,
                         const QString& valor) {
    return escribirVarias(archivo, seccion, {{clave, valor}});
}

bool PerfilIni::escribirVarias(const QString& archivo, const QString& seccion,
                               const QList<QPair<QString, QString>>& valores) {
    bool leido = false;
    QStringList l = lineasDe(archivo, &leido);
    if (!leido)
        return false;
    for (const auto& [clave, valor] : valores)
        ponerClave(l, seccion, clave, valor);
    return guardar(archivo, l);
}

bool PerfilIni::borrarClave(const QString& archivo, const QString& seccion, const QString& clave) {
    bool leido = false;
    QStringList l = lineasDe(archivo, &leido);
    if (!leido)
        return false;
    const auto [ini, fin] = rangoSeccion(l, seccion);
    Clave c;
    for (int i = ini + 1; ini >= 0 && i < fin; ++i)
        if (claveDe(l[i], c) && igual(c.nombre, clave)) {
            l.removeAt(i);
            return guardar(archivo, l);
        }
    return true;
}

bool PerfilIni::borrarSeccion(const QString& archivo, const QString& seccion) {
    bool leido = false;
    QStringList l = lineasDe(archivo, &leido);
    if (!leido)
        return false;
    const auto [ini, fin] = rangoSeccion(l, seccion);
    if (ini < 0)
        return true;
    l.erase(l.begin() + ini, l.begin() + fin);
    return guardar(archivo, l);
}
