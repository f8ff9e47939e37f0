// The layering of the sources: platform <- libraries <- program, no arrows back, and inside the
// program datos (opening and searching the database) <- shell (the frame and what every form
// shares) <- documents and labels, side by side <- importar <- principal (the main window and the
// composition): the importer brings label formats and their pictures, found as the printer finds
// them. The labels are two floors: the model (formats, store, geometry, painter, bar codes,
// designer and print models, sheets, calibration) below the windows; the model includes no
// widget, neither directly nor through what it includes. Every quoted #include of a layer must be
// found in the layer's own folders or in the layers below it; one that names a file of another
// folder of the tree is an arrow the wrong way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Capa {
    const char* carpeta;                 // the layer's sources
    std::vector<const char*> incluibles; // folders its includes may be found in
};

// The platform library's include folders.
const std::vector<const char*> Plataforma = {"platform", "platform/basedatos", "platform/fdf",
                                             "platform/lectorpdf", "platform/jet"};

std::vector<const char*> mas(std::vector<const char*> a, const std::vector<const char*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

fs::path fuente() {
    const char* f = std::getenv("KORA_FUENTE");
    return f ? fs::path(f) : fs::path();
}

bool esFuente(const fs::path& p) {
    const auto e = p.extension();
    return e == ".h" || e == ".cpp";
}

// Every header and source of the tree's code folders, as paths relative to the tree.
std::vector<std::string> archivosDelArbol() {
    std::vector<std::string> r;
    for (const char* c : {"platform", "controls", "utilclasses", "app", "pdf"})
        for (const auto& e : fs::recursive_directory_iterator(fuente() / c))
            if (e.is_regular_file() && esFuente(e.path()))
                r.push_back(fs::relative(e.path(), fuente()).generic_string());
    return r;
}

// The name of a quoted #include line ("" for any other line). Read by hand: std::regex trips
// GCC's uninitialised-use warning in the sanitizer build.
std::string incluido(const std::string& linea) {
    std::size_t i = linea.find_first_not_of(" \t");
    if (i == std::string::npos || linea[i] != '#')
        return {};
    i = linea.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || linea.compare(i, 7, "include") != 0)
        return {};
    i = linea.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || linea[i] != '"')
        return {};
    const std::size_t fin = linea.find('"', i + 1);
    return fin == std::string::npos ? std::string() : linea.substr(i + 1, fin - i - 1);
}

// Whether `nombre` names a file of `carpeta`: found in it ("errores.h"), or named from a folder
// above it, with the folders between ("shell/errores.h", "labels/modelo/formatoetiqueta.h").
bool dentroDe(const fs::path& carpeta, const std::string& nombre) {
    if (fs::exists(carpeta / nombre))
        return true;
    const std::string dentro = carpeta.lexically_normal().generic_string() + "/";
    const fs::path raiz = fuente().lexically_normal();
    for (fs::path base = carpeta.lexically_normal().parent_path();
         base != raiz && base != base.parent_path(); base = base.parent_path()) {
        const fs::path p = (base / nombre).lexically_normal();
        if (p.generic_string().rfind(dentro, 0) == 0 && fs::exists(p))
            return true;
    }
    return false;
}

// The quoted includes of one layer that are not found where the layer may look, with the files of
// the tree they name.
std::vector<std::string> flechasHaciaArriba(const Capa& capa) {
    static const std::vector<std::string> arbol = archivosDelArbol();
    std::vector<std::string> flechas;
    for (const auto& e : fs::recursive_directory_iterator(fuente() / capa.carpeta)) {
        if (!e.is_regular_file() || !esFuente(e.path()))
            continue;
        std::ifstream in(e.path());
        std::string linea;
        while (std::getline(in, linea)) {
            const std::string nombre = incluido(linea);
            if (nombre.empty())
                continue;
            bool hallado = fs::exists(e.path().parent_path() / nombre);
            for (const char* d : capa.incluibles)
                hallado = hallado || dentroDe(fuente() / d, nombre);
            if (hallado)
                continue;
            for (const std::string& a : arbol)
                if (a == nombre ||
                    (a.size() > nombre.size() &&
                     a.compare(a.size() - nombre.size(), nombre.size(), nombre) == 0 &&
                     a[a.size() - nombre.size() - 1] == '/'))
                    flechas.push_back(fs::relative(e.path(), fuente()).generic_string() +
                                      " includes " + a);
        }
    }
    return flechas;
}

// The file of the tree a quoted include names (looked up from the including file's folder, then
// by its ending, as the include paths find it), or an empty path.
fs::path resolver(const fs::path& desde, const std::string& nombre) {
    if (fs::exists(desde.parent_path() / nombre))
        return (desde.parent_path() / nombre).lexically_normal();
    static const std::vector<std::string> arbol = archivosDelArbol();
    for (const std::string& a : arbol)
        if (a == nombre || (a.size() > nombre.size() &&
                            a.compare(a.size() - nombre.size(), nombre.size(), nombre) == 0 &&
                            a[a.size() - nombre.size() - 1] == '/'))
            return (fuente() / a).lexically_normal();
    return {};
}

// The widget includes reached from the sources of `carpeta`: a QtWidgets header, a file of the
// entry controls or of the labels' windows, each with the chain of includes that reaches it.
std::vector<std::string> ventanasIncluidas(const char* carpeta) {
    const fs::path widgets = KORA_QTWIDGETS;
    const std::string controles = (fuente() / "controls").lexically_normal().generic_string() + "/";
    const std::string ventanas =
        (fuente() / "app/labels/ventanas").lexically_normal().generic_string() + "/";
    std::vector<std::string> halladas;
    std::set<std::string> vistos;
    std::function<void(const fs::path&, const std::string&)> recorrer =
        [&](const fs::path& archivo, const std::string& cadena) {
            if (!vistos.insert(archivo.generic_string()).second)
                return;
            std::ifstream in(archivo);
            std::string linea;
            while (std::getline(in, linea)) {
                const std::size_t a = linea.find("#include <");
                if (a != std::string::npos) {
                    const std::size_t b = linea.find('>', a);
                    const std::string h = linea.substr(a + 10, b - a - 10);
                    if (!h.empty() && fs::exists(widgets / h))
                        halladas.push_back(cadena + " includes <" + h + ">");
                    continue;
                }
                const std::string nombre = incluido(linea);
                if (nombre.empty())
                    continue;
                const fs::path p = resolver(archivo, nombre);
                if (p.empty())
                    continue;
                const std::string g = p.generic_string();
                const std::string paso =
                    cadena + " -> " + fs::relative(p, fuente()).generic_string();
                if (g.rfind(controles, 0) == 0 || g.rfind(ventanas, 0) == 0)
                    halladas.push_back(paso);
                else
                    recorrer(p, paso);
            }
        };
    for (const auto& e : fs::recursive_directory_iterator(fuente() / carpeta))
        if (e.is_regular_file() && esFuente(e.path()))
            recorrer(e.path().lexically_normal(),
                     fs::relative(e.path(), fuente()).generic_string());
    return halladas;
}

} // namespace

TEST(Capas, CadaCapaIncluyeSoloLoSuyoYLoDeAbajo) {
    ASSERT_FALSE(fuente().empty()) << "KORA_FUENTE is not set";
    const auto bibliotecas = mas({"controls", "utilclasses", "pdf"}, Plataforma);
    // The spreadsheet readers stand on the platform alone; every layer of the program may read.
    const auto hojas = mas({"app/hojascalculo"}, Plataforma);
    const auto datos = mas({"app/datos"}, bibliotecas);
    const auto shell = mas({"app/shell", "app/hojascalculo"}, datos);
    const auto documentos = mas({"app/documents"}, shell);
    const auto modelo = mas({"app/labels/modelo"}, shell);
    const std::vector<Capa> capas = {
        {"platform", Plataforma},
        {"pdf", {"pdf"}},
        {"controls", mas({"controls"}, Plataforma)},
        {"utilclasses", mas({"utilclasses"}, Plataforma)},
        {"app/datos", datos},
        {"app/hojascalculo", hojas},
        {"app/shell", shell},
        {"app/ayuda", mas({"app/ayuda"}, shell)},
        {"app/documents", documentos},
        {"app/labels/modelo", modelo},
        {"app/labels", mas({"app/labels"}, shell)},
        {"app/importar", mas({"app/importar", "app/labels"}, documentos)},
    };
    for (const Capa& c : capas) {
        SCOPED_TRACE(c.carpeta);
        const auto flechas = flechasHaciaArriba(c);
        for (const std::string& f : flechas)
            ADD_FAILURE() << f;
    }
}

// The labels' model includes no widget: no QtWidgets header, no entry control, no window of the
// labels, directly or through the headers it includes.
TEST(Capas, ElModeloDeEtiquetasNoIncluyeVentanas) {
    ASSERT_FALSE(fuente().empty()) << "KORA_FUENTE is not set";
    const auto ventanas = ventanasIncluidas("app/labels/modelo");
    for (const std::string& v : ventanas)
        ADD_FAILURE() << v;
}

// The widget check sees a window: the labels' windows include widgets.
TEST(Capas, UnaVentanaEnElModeloSeVe) {
    EXPECT_FALSE(ventanasIncluidas("app/labels/ventanas").empty());
}

// The check itself sees an arrow the wrong way: the labels include the documents and the shell.
TEST(Capas, UnaInclusionHaciaArribaSeVe) {
    const auto flechas = flechasHaciaArriba({"app/labels", mas({"app/labels"}, Plataforma)});
    EXPECT_FALSE(flechas.empty());
}
