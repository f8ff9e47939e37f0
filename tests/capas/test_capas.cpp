// The layering of the sources: platform <- libraries <- program, no arrows back, and inside the
// program shell <- documents <- labels <- importar <- principal (the main window and the
// composition): the importer brings label formats and their pictures, found as the printer finds
// them. Every quoted #include of a layer must be found in the layer's own folders or in the layers
// below it; one that names a file of another folder of the tree is an arrow the wrong way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
            for (const char* d : capa.incluibles) {
                // Found in the folder, or named with the folder's own name ("shell/errores.h").
                const fs::path carpeta = fuente() / d;
                const std::string propio = carpeta.filename().string() + "/";
                hallado =
                    hallado || fs::exists(carpeta / nombre) ||
                    (nombre.rfind(propio, 0) == 0 && fs::exists(carpeta.parent_path() / nombre));
            }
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

} // namespace

TEST(Capas, CadaCapaIncluyeSoloLoSuyoYLoDeAbajo) {
    ASSERT_FALSE(fuente().empty()) << "KORA_FUENTE is not set";
    const auto bibliotecas = mas({"controls", "utilclasses", "pdf"}, Plataforma);
    // The spreadsheet readers stand on the platform alone; every layer of the program may read.
    const auto hojas = mas({"app/hojascalculo"}, Plataforma);
    const auto shell = mas({"app/shell", "app/hojascalculo"}, bibliotecas);
    const auto documentos = mas({"app/documents"}, shell);
    const std::vector<Capa> capas = {
        {"platform", Plataforma},
        {"pdf", {"pdf"}},
        {"controls", mas({"controls"}, Plataforma)},
        {"utilclasses", mas({"utilclasses"}, Plataforma)},
        {"app/hojascalculo", hojas},
        {"app/shell", shell},
        {"app/documents", documentos},
        {"app/labels", mas({"app/labels"}, documentos)},
        {"app/importar", mas({"app/importar", "app/labels"}, documentos)},
    };
    for (const Capa& c : capas) {
        SCOPED_TRACE(c.carpeta);
        const auto flechas = flechasHaciaArriba(c);
        for (const std::string& f : flechas)
            ADD_FAILURE() << f;
    }
}

// The check itself sees an arrow the wrong way: the labels include the documents and the shell.
TEST(Capas, UnaInclusionHaciaArribaSeVe) {
    const auto flechas = flechasHaciaArriba({"app/labels", mas({"app/labels"}, Plataforma)});
    EXPECT_FALSE(flechas.empty());
}
